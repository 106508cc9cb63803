#include "widgets/grid/PeriodFilterPanel.h"

#include "app/HandOver.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/Glyphs.h"
#include "widgets/look/Look.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/look/kvButton.h"
#include "widgets/entry/DateEdit.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/Screens.h"
#include "util/NumberText.h"
#include "util/PeriodFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The panel that asked the list screen for a customer last: the pick answers that one only.
QPointer<PeriodFilterPanel> customerRequester;

GlyphLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new GlyphLabel(text, parent);
    label->setFont(AppFonts::melisa(14, true));
    label->setTextColor(Look::Red);
    return label;
}

QFrame *section(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QFormLayout *formOf(QFrame *frame, const QString &title)
{
    auto *outer = new QVBoxLayout(frame);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->addWidget(heading(title, frame));
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    outer->addLayout(form);
    return form;
}

QLineEdit *lineEdit(const char *name, QWidget *parent, bool readOnly)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    if (readOnly) {
        edit->setFocusPolicy(Qt::ClickFocus);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, Look::Background);
        edit->setPalette(p);
    }
    return edit;
}

} // namespace

PeriodFilterPanel::PeriodFilterPanel(const QList<PeriodChoice> &choices, const QString &customerHeading,
                                       CustomerLookup lookup, QWidget *parent)
    : QScrollArea(parent), m_choices(choices), m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("scrlbxFilter"));
    setFixedWidth(300);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus); // its boxes take the keyboard, not the scrolling frame

    auto *content = new QWidget(this);
    Look::fill(content, Qt::white);

    auto *period = section("pnlDateSelect", content);
    QFormLayout *periodForm = formOf(period, QStringLiteral("بازه زمانی فیلتر کردن"));
    cbbDateSelect = new QComboBox(period);
    cbbDateSelect->setObjectName(QStringLiteral("cbbDateSelect"));
    cbbDateSelect->setEditable(false);
    for (const PeriodChoice &choice : choices)
        cbbDateSelect->addItem(choice.caption);
    cbbDateSelect->setCurrentIndex(-1);
    periodForm->addRow(QStringLiteral("انتخاب بازه :"), cbbDateSelect);

    pnlSelectionDate = section("pnlSelectionDate", content);
    QFormLayout *dateForm = formOf(pnlSelectionDate, QStringLiteral("انتخاب تاریخ"));
    dtpckrFromDate = new DateEdit(pnlSelectionDate);
    dtpckrFromDate->setObjectName(QStringLiteral("dtpckrFromDate"));
    dtpckrToDate = new DateEdit(pnlSelectionDate);
    dtpckrToDate->setObjectName(QStringLiteral("dtpckrToDate"));
    btnApplyFilter =
        ScreenParts::toolButton("btnApplyFilter", QStringLiteral("فیلتر کن Ғ"), pnlSelectionDate);
    // On the white panel a white flat button would not show until the mouse is over it.
    btnApplyFilter->setFlat(false);
    btnApplyFilter->setColor(Look::ButtonFace);
    dateForm->addRow(QStringLiteral("از تاریخ : "), dtpckrFromDate);
    dateForm->addRow(QStringLiteral("تا تاریخ : "), dtpckrToDate);
    dateForm->addRow(btnApplyFilter);
    pnlSelectionDate->hide();

    pnlCustomerSelect = section("pnlCustomerSelect", content);
    QFormLayout *customerForm = formOf(pnlCustomerSelect, customerHeading);
    edtCUST_Code = lineEdit("edtCUST_Code", pnlCustomerSelect, false);
    edtCUST_Code->setPlaceholderText(QStringLiteral("انتخاب مشتری..."));
    btnCUST_Code_Select = ScreenParts::toolButton(
        "btnCUST_Code_Select", QString(Glyphs::glyph(QStringLiteral("pick"))), pnlCustomerSelect);
    btnCUST_Code_Select->setFlat(false);
    btnCUST_Code_Select->setColor(Look::ButtonFace);
    btnCUST_Code_Select->setMinimumWidth(0);
    btnCUST_Code_Select->setFixedSize(34, 28);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(4);
    codeRow->addWidget(edtCUST_Code, 1);
    codeRow->addWidget(btnCUST_Code_Select);
    edtCUST_Name = lineEdit("edtCUST_Name", pnlCustomerSelect, true);
    edtCUST_Tel1 = lineEdit("edtCUST_Tel1", pnlCustomerSelect, true);
    customerForm->addRow(QStringLiteral("کد مشتری :"), codeRow);
    customerForm->addRow(QStringLiteral("نام مشتری :"), edtCUST_Name);
    customerForm->addRow(QStringLiteral("تلفن ثابت :"), edtCUST_Tel1);
    pnlCustomerSelect->hide();

    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(8);
    m_column->addWidget(period);
    m_column->addWidget(pnlSelectionDate);
    m_column->addWidget(pnlCustomerSelect);
    m_column->addStretch();
    setWidget(content);

    connect(cbbDateSelect, qOverload<int>(&QComboBox::activated), this,
            &PeriodFilterPanel::cbbDateSelectChange);
    connect(btnApplyFilter, &TkvButton::OnClick, this, &PeriodFilterPanel::btnApplyFilterClick);
    connect(btnCUST_Code_Select, &TkvButton::OnClick, this, &PeriodFilterPanel::btnCUST_Code_SelectClick);
    btnCUST_Code_Select->setAccessibleName(QStringLiteral("انتخاب مشتری از فهرست"));
    btnCUST_Code_Select->setToolTip(QStringLiteral("انتخاب مشتری از فهرست"));
    // Enter applies what the box holds: the dates, or the customer of the typed code.
    connect(edtCUST_Code, &QLineEdit::returnPressed, this, &PeriodFilterPanel::applyTypedCustomer);
    for (DateEdit *box : {dtpckrFromDate, dtpckrToDate})
        connect(box, &DateEdit::entered, this, &PeriodFilterPanel::btnApplyFilterClick);
    connect(HandOver::notifier(), &HandOverNotifier::raised, this, [this](HandOver::Flag flag) {
        if (flag == HandOver::Flag::FilterCustomerPicked)
            customerPicked();
    });
}

void PeriodFilterPanel::setDatesToToday()
{
    dtpckrFromDate->setToday();
    dtpckrToDate->setToday();
}

void PeriodFilterPanel::cbbDateSelectChange(int index)
{
    pnlSelectionDate->hide();
    pnlCustomerSelect->hide();
    if (index < 0 || index >= m_choices.size())
        return;
    const QString &keyword = m_choices.at(index).keyword;
    if (keyword == PeriodFilter::SelectedDate)
        pnlSelectionDate->show();
    else if (keyword == PeriodFilter::CustomerSelected)
        pnlCustomerSelect->show();
    else
        Q_EMIT filterRequested(keyword, QString(), QString());
}

void PeriodFilterPanel::btnApplyFilterClick()
{
    // A from-date after the to-date simply lists nothing.
    Q_EMIT filterRequested(PeriodFilter::SelectedDate, dtpckrFromDate->hijriText(),
                           dtpckrToDate->hijriText());
}

void PeriodFilterPanel::applyTypedCustomer()
{
    const QString code = NumberText::asciiDigits(edtCUST_Code->text().trimmed());
    edtCUST_Name->clear();
    edtCUST_Tel1->clear();
    if (code.isEmpty())
        return;
    if (const std::optional<CustomerCard> customer = m_lookup ? m_lookup(code) : std::nullopt) {
        edtCUST_Name->setText(customer->name.trimmed());
        edtCUST_Tel1->setText(customer->phone.trimmed());
    } else {
        edtCUST_Name->setText(QStringLiteral("مشتری با این کد پیدا نشد"));
    }
    Q_EMIT filterRequested(PeriodFilter::CustomerSelected, code, QString());
}

void PeriodFilterPanel::btnCUST_Code_SelectClick()
{
    PickKind = Pick::FilterCustomers;
    SelectedCustomerCode = NumberText::asciiDigits(edtCUST_Code->text());
    customerRequester = this;
    ShowFrame(QStringLiteral("List"));
}

void PeriodFilterPanel::customerPicked()
{
    if (customerRequester != this || PickKind != Pick::FilterCustomers || !FilterCustomerPicked.take())
        return;
    customerRequester = nullptr;
    if (const std::optional<CustomerCard> customer = m_lookup ? m_lookup(SelectedCustomerCode) : std::nullopt) {
        edtCUST_Code->setText(customer->code.trimmed());
        edtCUST_Name->setText(customer->name.trimmed());
        edtCUST_Tel1->setText(customer->phone.trimmed());
    }
    Q_EMIT filterRequested(PeriodFilter::CustomerSelected,
                           NumberText::asciiDigits(edtCUST_Code->text().trimmed()), QString());
}

QFormLayout *PeriodFilterPanel::addSection(const QString &title)
{
    QFrame *frame = section("pnlMoreFilters", widget());
    QFormLayout *form = formOf(frame, title);
    m_column->insertWidget(m_column->count() - 1, frame);
    return form;
}
