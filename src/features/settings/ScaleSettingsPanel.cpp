#include "settings/ScaleSettingsPanel.h"

#include "scale/ScaleReader.h"
#include "scale/SerialPorts.h"
#include "util/BidiText.h"
#include "widgets/look/AppFonts.h"
#include "widgets/entry/FormParts.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/look/Look.h"
#include "widgets/look/ScaleLook.h"
#include "widgets/look/kvButton.h"
#include "widgets/frames/kvMessageBox.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Lines of bytes the diagnosis keeps: a minute of a chatty indicator.
const int RawLines = 600;

QComboBox *choice(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(AppFonts::melisa(13));
    box->setMinimumHeight(FormParts::BoxHeight);
    return box;
}

void select(QComboBox *box, const QVariant &value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

QString controlName(unsigned char byte)
{
    switch (byte) {
    case 0x02:
        return QStringLiteral("<STX>");
    case 0x03:
        return QStringLiteral("<ETX>");
    case 0x0D:
        return QStringLiteral("<CR>");
    case 0x0A:
        return QStringLiteral("<LF>");
    default:
        break;
    }
    return byte >= 0x20 && byte < 0x7F ? QString(QLatin1Char(char(byte))) : QStringLiteral(".");
}

} // namespace

ScaleSettingsPanel::ScaleSettingsPanel(TkvMessageBox *msgBox, QWidget *parent) : QWidget(parent), m_msgBox(msgBox)
{
    setObjectName(QStringLiteral("pnlScaleSettings"));
    Look::fill(this, Look::DialogBackground);

    cbbProtocol = choice("cbbScaleProtocol", this);
    for (const ScaleProtocol::Kind kind : ScaleProtocol::all())
        cbbProtocol->addItem(ScaleProtocol::caption(kind), ScaleProtocol::key(kind));
    cbbPort = choice("cbbScalePort", this);
    cbbPort->setEditable(true);
    cbbPort->setInsertPolicy(QComboBox::NoInsert);
    cbbPort->setLayoutDirection(Qt::LeftToRight); // a device path reads left to right
    QString unavailable; // without the module the port is typed in; reading it then says why
    if (const SerialPorts *ports = SerialPorts::module(&unavailable))
        cbbPort->addItems(ports->available());
    cbbBaudRate = choice("cbbScaleBaudRate", this);
    for (const int rate : ScaleSettingsFile::baudRates())
        cbbBaudRate->addItem(QString::number(rate), rate);
    cbbDataBits = choice("cbbScaleDataBits", this);
    for (const int bits : {7, 8})
        cbbDataBits->addItem(QString::number(bits), bits);
    cbbParity = choice("cbbScaleParity", this);
    cbbParity->addItem(QStringLiteral("بدون توازن (N)"), QStringLiteral("N"));
    cbbParity->addItem(QStringLiteral("زوج (E)"), QStringLiteral("E"));
    cbbParity->addItem(QStringLiteral("فرد (O)"), QStringLiteral("O"));
    cbbStopBits = choice("cbbScaleStopBits", this);
    for (const int bits : {1, 2})
        cbbStopBits->addItem(QString::number(bits), bits);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->setColumnStretch(1, 1);
    const struct
    {
        const char *name;
        QString caption;
        QComboBox *box;
    } rows[] = {
        {"lblScaleProtocol", QStringLiteral("نوع نمایشگر"), cbbProtocol},
        {"lblScalePort", QStringLiteral("درگاه سریال"), cbbPort},
        {"lblScaleBaudRate", QStringLiteral("سرعت (باود)"), cbbBaudRate},
        {"lblScaleDataBits", QStringLiteral("بیت های داده"), cbbDataBits},
        {"lblScaleParity", QStringLiteral("توازن"), cbbParity},
        {"lblScaleStopBits", QStringLiteral("بیت های توقف"), cbbStopBits},
    };
    QWidget *previous = nullptr;
    for (const auto &row : rows) {
        GlyphLabel *label = FormParts::label(QLatin1String(row.name), row.caption, this, 13);
        label->setBuddy(row.box);
        const int at = form->rowCount();
        form->addWidget(label, at, 0);
        form->addWidget(row.box, at, 1);
        if (previous)
            setTabOrder(previous, row.box);
        previous = row.box;
    }
    btnSaveScale = FormParts::primaryButton("btnSaveScale", QStringLiteral("ذخیره تنظیمات باسکول"), this);
    btnSaveScale->setFixedSize(190, 34);
    btnSaveScale->setFocusPolicy(Qt::StrongFocus);
    guardedConnect(btnSaveScale, &TkvButton::OnClick, this, [this] { save(); });
    setTabOrder(previous, btnSaveScale);
    form->addWidget(btnSaveScale, form->rowCount(), 1, Qt::AlignLeading);

    // The diagnosis: the reading as the order dialog would show it, the port, and the bytes.
    lblWeight = ScaleLook::weightLabel(QStringLiteral("lblScaleWeight"), 18, this);
    lblState = ScaleLook::stateLabel(QStringLiteral("lblScaleState"), this);
    lblPort = new QLabel(this);
    lblPort->setObjectName(QStringLiteral("lblScalePortState"));
    lblPort->setFont(AppFonts::melisa(12));
    lblPort->setWordWrap(true);
    GlyphLabel *lblRaw = FormParts::label(QStringLiteral("lblScaleRaw"),
                                          QStringLiteral("بایت های دریافتی (هگز و متن)"), this, 12);
    txtRaw = new QPlainTextEdit(this);
    txtRaw->setObjectName(QStringLiteral("txtScaleRaw"));
    txtRaw->setReadOnly(true);
    txtRaw->setLayoutDirection(Qt::LeftToRight);
    txtRaw->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtRaw->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRaw->setMaximumBlockCount(RawLines);
    txtRaw->setMinimumHeight(150);
    txtRaw->setTabChangesFocus(true);
    lblRaw->setBuddy(txtRaw);
    setTabOrder(btnSaveScale, txtRaw);

    auto *readingRow = new QHBoxLayout;
    readingRow->setSpacing(8);
    readingRow->addWidget(lblWeight);
    readingRow->addWidget(lblState);
    readingRow->addStretch();
    auto *diagnosis = new QVBoxLayout;
    diagnosis->setSpacing(6);
    diagnosis->addLayout(readingRow);
    diagnosis->addWidget(lblPort);
    diagnosis->addWidget(lblRaw);
    diagnosis->addWidget(txtRaw, 1);

    GlyphLabel *title = FormParts::label(QStringLiteral("lblScaleTitle"), QStringLiteral("نمایشگر باسکول"), this, 15);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(20);
    columns->addLayout(form, 1); // right to left: the settings, then what arrives
    columns->addLayout(diagnosis, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    layout->addWidget(title);
    layout->addLayout(columns);

    m_try.setSingleShot(true);
    m_try.setInterval(400);
    connect(&m_try, &QTimer::timeout, this, &ScaleSettingsPanel::tryEdited);
    m_stored = ScaleSettingsFile::load();
    showSettings(m_stored);
    for (QComboBox *box : {cbbProtocol, cbbBaudRate, cbbDataBits, cbbParity, cbbStopBits})
        connect(box, &QComboBox::currentIndexChanged, this, &ScaleSettingsPanel::boxesChanged);
    connect(cbbPort, &QComboBox::currentTextChanged, this, &ScaleSettingsPanel::boxesChanged);
}

ScaleSettingsPanel::~ScaleSettingsPanel()
{
    leaveDiagnosis();
}

QWidget *ScaleSettingsPanel::firstBox() const
{
    return cbbProtocol;
}

void ScaleSettingsPanel::showSettings(const ScaleSettings &settings)
{
    const QSignalBlocker blocks[] = {QSignalBlocker(cbbProtocol), QSignalBlocker(cbbPort),
                                     QSignalBlocker(cbbBaudRate), QSignalBlocker(cbbDataBits),
                                     QSignalBlocker(cbbParity),   QSignalBlocker(cbbStopBits)};
    select(cbbProtocol, ScaleProtocol::key(settings.protocol));
    cbbPort->setEditText(settings.port);
    select(cbbBaudRate, settings.baudRate);
    select(cbbDataBits, settings.dataBits);
    select(cbbParity, QString(settings.parity));
    select(cbbStopBits, settings.stopBits);
    boxesChanged();
}

ScaleSettings ScaleSettingsPanel::edited() const
{
    ScaleSettings settings;
    settings.protocol = ScaleProtocol::fromKey(cbbProtocol->currentData().toString());
    settings.port = cbbPort->currentText().trimmed();
    settings.baudRate = cbbBaudRate->currentData().toInt();
    settings.dataBits = cbbDataBits->currentData().toInt();
    settings.parity = cbbParity->currentData().toString().at(0);
    settings.stopBits = cbbStopBits->currentData().toInt();
    return settings;
}

void ScaleSettingsPanel::boxesChanged()
{
    // "No indicator" needs no port.
    const bool indicator = cbbProtocol->currentIndex() > 0;
    for (QComboBox *box : {cbbPort, cbbBaudRate, cbbDataBits, cbbParity, cbbStopBits})
        box->setEnabled(indicator);
    if (m_watching)
        m_try.start();
}

void ScaleSettingsPanel::tryEdited()
{
    ScaleReader *reader = ScaleReader::shared();
    const ScaleSettings settings = edited();
    if (settings != reader->settings()) {
        txtRaw->clear();
        reader->start(settings);
    }
    showPort();
}

bool ScaleSettingsPanel::save()
{
    const ScaleSettings settings = edited();
    if (settings.protocol != ScaleProtocol::Kind::None && settings.port.isEmpty()) {
        m_msgBox->Execute(maWarning, QStringLiteral("هشدار"), QStringLiteral("درگاه سریال نمایشگر باسکول را وارد کنید."),
                          QStringLiteral("متوجه شدم"), QString());
        cbbPort->setFocus();
        return false;
    }
    QString error;
    if (!ScaleSettingsFile::save(settings, &error)) {
        m_msgBox->Execute(maWarning, QStringLiteral("هشدار"), error, QStringLiteral("متوجه شدم"), QString());
        return false;
    }
    m_stored = settings;
    m_try.stop();
    if (ScaleReader::shared()->settings() != settings)
        ScaleReader::shared()->start(settings);
    showPort();
    return true;
}

void ScaleSettingsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_watching)
        return;
    m_watching = true;
    ScaleReader *reader = ScaleReader::shared();
    connect(reader, &ScaleReader::readingChanged, this, &ScaleSettingsPanel::showReading);
    connect(reader, &ScaleReader::bytesReceived, this, &ScaleSettingsPanel::showBytes);
    connect(reader, &ScaleReader::portChanged, this, &ScaleSettingsPanel::showPort);
    showReading(reader->reading());
    tryEdited();
}

void ScaleSettingsPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    leaveDiagnosis();
}

void ScaleSettingsPanel::leaveDiagnosis()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_try.stop();
    ScaleReader *reader = ScaleReader::shared();
    disconnect(reader, nullptr, this, nullptr);
    // What was only tried is not kept: the order dialog reads with the stored settings.
    if (reader->settings() != m_stored)
        reader->start(m_stored);
}

void ScaleSettingsPanel::showReading(const ScaleReading &reading)
{
    ScaleLook::show(reading, lblWeight, lblState);
}

void ScaleSettingsPanel::showBytes(const QByteArray &bytes)
{
    QScrollBar *bar = txtRaw->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    txtRaw->appendPlainText(describeBytes(bytes));
    if (atEnd)
        bar->setValue(bar->maximum());
}

void ScaleSettingsPanel::showPort()
{
    const ScaleReader *reader = ScaleReader::shared();
    QString text;
    if (!reader->enabled())
        text = QStringLiteral("بدون نمایشگر: وزن ها تایپ می شوند.");
    else if (reader->isOpen())
        text = QStringLiteral("درگاه %1 باز است؛ قاب های نادرست: %2")
                   .arg(BidiText::isolate(reader->settings().port))
                   .arg(reader->rejectedFrames());
    else
        text = QStringLiteral("درگاه %1 باز نیست: %2")
                   .arg(BidiText::isolate(reader->settings().port), BidiText::isolate(reader->portProblem()));
    lblPort->setText(text);
}

QString ScaleSettingsPanel::describeBytes(const QByteArray &bytes)
{
    QString hex;
    QString readable;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!hex.isEmpty())
            hex += QLatin1Char(' ');
        hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        readable += controlName(byte);
    }
    return hex + QStringLiteral("  ") + readable;
}
