#include "users/UserEntryPanel.h"

#include "widgets/look/AppFonts.h"
#include "widgets/entry/FormParts.h"
#include "widgets/look/Glyphs.h"
#include "widgets/look/Look.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/look/kvButton.h"
#include "widgets/look/GlyphLabel.h"
#include "data/UserStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QSize PhotoSize(128, 128);
const QColor AvatarColour(0xC0, 0xC0, 0xC0);

QLineEdit *makeEdit(QWidget *parent, const char *name)
{
    return FormParts::lineBox(QLatin1String(name), parent, QString(), 14);
}
} // namespace

const QColor UserEntryPanel::NormalLabel = FormParts::QuietLabel;
const QColor UserEntryPanel::RefusedLabel = FormParts::RefusedLabel;

QPixmap defaultUserAvatar(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int side = qMin(size.width(), size.height());
    const QPixmap icon = Glyphs::icon(QChar(0xE13D), AvatarColour, side).pixmap(side, side);
    painter.drawPixmap((size.width() - icon.width()) / 2, (size.height() - icon.height()) / 2, icon);
    return pixmap;
}

QString UserEntryPanel::saveCaption()
{
    return QStringLiteral("ذخیره کاربر جدید ΁");
}

QString UserEntryPanel::updateCaption()
{
    return QStringLiteral("بروزرسانی کاربر ΁");
}

TkvButton *UserEntryPanel::commandButton(const char *name, const QString &caption, QWidget *parent)
{
    TkvButton *button = FormParts::toolButton(name, caption, parent);
    button->setFont(AppFonts::melisa(14));
    button->setMinimumWidth(130);
    // Reachable with Tab and pressed with Enter or Space, as the master data buttons are.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

UserEntryPanel::UserEntryPanel(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("pnlEntry"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("pnlEntryBody"));
    Look::fill(m_body, Look::DialogBackground);
    setWidget(m_body);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);

    int row = 0;
    auto addField = [&](GlyphLabel *label, QWidget *field) {
        grid->addWidget(label, row, 0, Qt::AlignVCenter);
        grid->addWidget(field, row, 1);
        ++row;
    };

    lblUSER_ID = addLabel("lblUSER_ID", QStringLiteral("شناسه (لازم)"));
    edtUSER_ID = makeEdit(m_body, "edtUSER_ID");
    edtUSER_ID->setPlaceholderText(QStringLiteral("شناسه ..."));
    addField(lblUSER_ID, edtUSER_ID);

    lblUSER_Email = addLabel("lblUSER_Email", QStringLiteral("ایمیل (لازم)"));
    edtUSER_Email = makeEdit(m_body, "edtUSER_Email");
    addField(lblUSER_Email, edtUSER_Email);

    lblUSER_Name = addLabel("lblUSER_Name", QStringLiteral("نام"));
    edtUSER_Name = makeEdit(m_body, "edtUSER_Name");
    addField(lblUSER_Name, edtUSER_Name);

    lblUSER_Family = addLabel("lblUSER_Family", QStringLiteral("نام خانوادگی"));
    edtUSER_Family = makeEdit(m_body, "edtUSER_Family");
    addField(lblUSER_Family, edtUSER_Family);

    lblUSER_Password = addLabel("lblUSER_Password", QStringLiteral("رمز (لازم)"));
    edtUSER_Password = makeEdit(m_body, "edtUSER_Password");
    addField(lblUSER_Password, edtUSER_Password);

    lblUSER_RePassword = addLabel("lblUSER_RePassword", QStringLiteral("تکرار رمز (لازم)"));
    edtUSER_RePassword = makeEdit(m_body, "edtUSER_RePassword");
    addField(lblUSER_RePassword, edtUSER_RePassword);

    for (QLineEdit *password : {edtUSER_Password, edtUSER_RePassword}) {
        password->setEchoMode(QLineEdit::Password);
    }

    lblUSER_Roll = addLabel("lblUSER_Roll", QStringLiteral("نقش"));
    cmbUSER_Roll = new QComboBox(m_body);
    cmbUSER_Roll->setObjectName(QStringLiteral("cmbUSER_Roll"));
    cmbUSER_Roll->setFont(AppFonts::melisa(14));
    cmbUSER_Roll->setMinimumHeight(28);
    // The item's index is the role digit stored; the names are the user list's, so "writer" never
    // stands for a read-only viewer.
    for (const char *digit : {"0", "1", "2"})
        cmbUSER_Roll->addItem(UserStore::roleName(QLatin1String(digit)));
    cmbUSER_Roll->setCurrentIndex(0);
    addField(lblUSER_Roll, cmbUSER_Roll);

    lblUSER_Photo = addLabel("lblUSER_Photo", QStringLiteral("تصویر کاربر"));
    imgUSER_Photo = new QLabel(m_body);
    imgUSER_Photo->setAccessibleName(QStringLiteral("تصویر کاربر"));
    imgUSER_Photo->setObjectName(QStringLiteral("imgUSER_Photo"));
    imgUSER_Photo->setFixedSize(PhotoSize + QSize(2, 2));
    imgUSER_Photo->setAlignment(Qt::AlignCenter);
    imgUSER_Photo->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #DADBDC; }"));

    auto *notes = new QVBoxLayout;
    notes->setSpacing(4);
    for (const QString &text : {QStringLiteral("اندازه تصویر حداکثر 128×128 باشد."),
                                QStringLiteral("حجم فایل نباید بیشتر از 100 کیلوبایت باشد.")}) {
        auto *note = new QLabel(text, m_body);
        note->setObjectName(notes->count() == 0 ? QStringLiteral("lblPhotoSizeNote")
                                                : QStringLiteral("lblPhotoBytesNote"));
        note->setFont(AppFonts::melisa(12));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: #808080;"));
        notes->addWidget(note);
    }
    btnInsertImage = commandButton("btnInsertImage", QStringLiteral("افزودن تصویر Է"), m_body);
    notes->addWidget(btnInsertImage, 0, Qt::AlignLeading);
    notes->addStretch();

    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(12);
    photoRow->addWidget(imgUSER_Photo, 0, Qt::AlignTop);
    photoRow->addLayout(notes, 1);
    grid->addWidget(lblUSER_Photo, row, 0, Qt::AlignTop);
    grid->addLayout(photoRow, row, 1);
    ++row;

    btnSave = commandButton("btnSave", saveCaption(), m_body);
    btnSave->setMinimumSize(180, 36);

    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(16);
    layout->addLayout(grid);
    layout->addWidget(btnSave, 0, Qt::AlignLeading);
    layout->addStretch();

    setTabOrder(edtUSER_ID, edtUSER_Email);
    setTabOrder(edtUSER_Email, edtUSER_Name);
    setTabOrder(edtUSER_Name, edtUSER_Family);
    setTabOrder(edtUSER_Family, edtUSER_Password);
    setTabOrder(edtUSER_Password, edtUSER_RePassword);
    setTabOrder(edtUSER_RePassword, cmbUSER_Roll);
    setTabOrder(cmbUSER_Roll, btnInsertImage);
    setTabOrder(btnInsertImage, btnSave);

    showPhoto(QImage());
}

GlyphLabel *UserEntryPanel::addLabel(const char *name, const QString &caption)
{
    GlyphLabel *label = FormParts::label(QLatin1String(name), caption, m_body, 14);
    label->setTextColor(NormalLabel);
    return label;
}

void UserEntryPanel::markRefused(GlyphLabel *label)
{
    label->setTextColor(RefusedLabel);
}

void UserEntryPanel::reset()
{
    for (QLineEdit *edit :
         {edtUSER_ID, edtUSER_Email, edtUSER_Name, edtUSER_Family, edtUSER_Password, edtUSER_RePassword})
        edit->clear();
    cmbUSER_Roll->setCurrentIndex(0);
    showPhoto(QImage());
    for (GlyphLabel *label : {lblUSER_ID, lblUSER_Email, lblUSER_Name, lblUSER_Family, lblUSER_Password,
                            lblUSER_RePassword, lblUSER_Roll, lblUSER_Photo})
        label->setTextColor(NormalLabel);
    edtUSER_ID->setFocus();
    btnSave->setCaption(saveCaption());
}

void UserEntryPanel::showPhoto(const QImage &picture)
{
    m_defaultPhoto = picture.isNull();
    if (m_defaultPhoto) {
        imgUSER_Photo->setPixmap(defaultUserAvatar(PhotoSize));
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    if (pixmap.width() > PhotoSize.width() || pixmap.height() > PhotoSize.height())
        pixmap = pixmap.scaled(PhotoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgUSER_Photo->setPixmap(pixmap);
}
