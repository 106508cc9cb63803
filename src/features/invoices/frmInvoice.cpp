#include "invoices/frmInvoice.h"

#include "data/ArticleStore.h"
#include "data/OrderStore.h"
#include "tax/TaxSender.h"
#include "util/InvoiceMath.h"
#include "util/LineMath.h"
#include "util/NumberText.h"
#include "widgets/look/AppFonts.h"
#include "widgets/entry/FormParts.h"
#include "widgets/look/Glyphs.h"
#include "widgets/grid/GridLook.h"
#include "widgets/entry/AmountFooter.h"
#include "widgets/entry/LineGrid.h"
#include "widgets/entry/LinePicks.h"
#include "widgets/look/Look.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/entry/DateEdit.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/GuardedSlot.h"

#include <QComboBox>
#include <cmath>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString WarningCaption = QStringLiteral("هشدار");
const QString WarningOK = QStringLiteral("متوجه شدم!");
const int FieldHeight = FormParts::BoxHeight;

// The VAT percent: steps of a half, a whole percent a page; Persian digits are taken as ASCII.
class VatSpinBox : public QDoubleSpinBox
{
public:
    explicit VatSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
    {
        setLocale(QLocale::c());
        setRange(0, 100);
        setDecimals(2);
        setSingleStep(0.5);
        setValue(9);
        setLayoutDirection(Qt::LeftToRight);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    QValidator::State validate(QString &input, int &pos) const override
    {
        input = NumberText::asciiDigits(input);
        input.replace(QChar(0x066B), QLatin1Char('.'));
        return QDoubleSpinBox::validate(input, pos);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
            stepBy(event->key() == Qt::Key_PageUp ? 2 : -2);
            event->accept();
            return;
        }
        QDoubleSpinBox::keyPressEvent(event);
    }
};

using LineGrid::cellText;
using LineGrid::numberCell;

void setLocked(QWidget *edit, bool locked)
{
    LineGrid::lockBox(edit, locked);
}

} // namespace

const GridColumns &TfrmInvoice::gridColumns()
{
    static const GridColumns columns = {
        {QStringLiteral("ردیف"), QStringLiteral("Inv_Row"), 45},
        {QStringLiteral("کد کالا"), QStringLiteral("Inv_ArticleCode"), 90, GridColumn::AsStored, GridColumn::FreeText},
        {QStringLiteral("شرح کالا"), QStringLiteral("ARTC_Name"), 190, GridColumn::AsStored, GridColumn::FreeText},
        {QStringLiteral("تعداد / مقدار"), QStringLiteral("Inv_QTY"), 95, GridColumn::Grouped, GridColumn::Decimal},
        {QStringLiteral("واحد"), QStringLiteral("ARTC_Scale"), 60, GridColumn::AsStored, GridColumn::FreeText},
        {QStringLiteral("فی (ریال)"), QStringLiteral("Inv_Fee"), 95, GridColumn::Grouped, GridColumn::Decimal},
        {QStringLiteral("مبلغ کل (ریال)"), QStringLiteral("Total"), 110, GridColumn::Grouped},
        {QStringLiteral("مبلغ تخفیف"), QStringLiteral("Inv_Discount"), 95, GridColumn::Grouped, GridColumn::Decimal},
        {QStringLiteral("مبلغ کل پس از تخفیف (ريال)"), QStringLiteral("AfterDiscount"), 165, GridColumn::Grouped},
        {QStringLiteral("جمع مالیات و عوارض (ريال)"), QStringLiteral("Tax"), 155, GridColumn::Grouped},
        {QStringLiteral("جمع کل مبلغ، مالیات و عوارض (ريال)"), QStringLiteral("GrandTotal"), 210, GridColumn::Grouped},
    };
    return columns;
}

TfrmInvoice::TfrmInvoice(QWidget *parent) : LineEntryScreen(parent)
{
    msgBox = ScreenParts::prepareScreen(this, QStringLiteral("frmInvoice"), 13);

    QWidget *title = ScreenParts::titleBar(this, QStringLiteral("ߞ فاکتور فروش"), &btnClose);

    sgInvoiceData = LineGrid::create(this, QStringLiteral("sgInvoiceData"), gridColumns());
    setGrid(sgInvoiceData);

    m_footer = new AmountFooter(5, this);
    edtSum = m_footer->addAmount("edtSum", QStringLiteral("جمع مبلغ کل (ریال) :"));
    edtDiscountSum = m_footer->addAmount("edtDiscountSum", QStringLiteral("جمع مبلغ تخفیف (ریال) :"));
    edtAfterDiscountSum =
        m_footer->addAmount("edtAfterDiscountSum", QStringLiteral("جمع مبلغ پس از تخفیف (ریال) :"));
    edtTaxSum = m_footer->addAmount("edtTaxSum", QStringLiteral("جمع مالیات و عوارض (ریال) :"));
    edtTotalPrice = m_footer->addAmount("edtTotalPrice", QStringLiteral(" مبلغ قابل پرداخت (ریال) :"));
    edtTotalSumStr = m_footer->addWords("edtTotalSumStr", QStringLiteral("مبلغ قابل پرداخت به حروف :"));

    // Made in this order, which is the tab order: header boxes, lines, buttons.
    QWidget *header = headerSection();
    QWidget *buttons = buttonBar();
    LineGrid::layOutPage(this, title, header, sgInvoiceData, m_footer, buttons);

    guardedConnect(btnClose, &TkvButton::OnClick, this, &TfrmInvoice::btnCloseClick);
    guardedConnect(sgInvoiceData, &DataGrid::cellEdited, this, [this](int row, int column) { cellEdited(row, column); });
    guardedConnect(sgInvoiceData, &DataGrid::rowAppended, this, [this](int row) {
        startLine(row);
        UpdateInvoiceTotals();
    });
    guardedConnect(HandOver::notifier(), &HandOverNotifier::raised, this, &TfrmInvoice::handOverRaised);

    m_picks = new LinePicks(sgInvoiceData, this);
    m_picks->add({ColArticleCode, 1, HandOver::Flag::ArticlePicked,
                  [this](int row) {
                      SelectedArticleCode = cellText(sgInvoiceData, row, ColArticleCode);
                      return true;
                  },
                  [this](int row) { SetLineArticle(row, SelectedArticleCode); }});

    ApplyGridLook(this);
    BindQueries(this);
    PrepareInvoiceForm();
}

QWidget *TfrmInvoice::headerSection()
{
    QGridLayout *grid = nullptr;
    QFrame *frame = LineGrid::headerFrame(this, &grid);
    grid->setVerticalSpacing(8);

    edtILST_Index = FormParts::lineBox(QStringLiteral("edtILST_Index"), frame);
    edtILST_Index->setPlaceholderText(QStringLiteral("شماره فاکتور..."));
    FormParts::takeAsciiDigits(edtILST_Index);
    dtpckrILST_Date = FormParts::dateBox(QStringLiteral("dtpckrILST_Date"), frame);

    cbbILST_SellMode = new QComboBox(frame);
    cbbILST_SellMode->setObjectName(QStringLiteral("cbbILST_SellMode"));
    cbbILST_SellMode->addItems({QStringLiteral("نقدی"), QStringLiteral("غیرنقدی")});
    cbbILST_SellMode->setFixedHeight(FieldHeight);
    cbbILST_SellMode_Index = new QComboBox(frame);
    cbbILST_SellMode_Index->setObjectName(QStringLiteral("cbbILST_SellMode_Index"));
    cbbILST_SellMode_Index->addItems({QStringLiteral("0"), QStringLiteral("1")});
    cbbILST_SellMode_Index->hide();
    guardedConnect(cbbILST_SellMode, &QComboBox::currentIndexChanged, cbbILST_SellMode_Index, &QComboBox::setCurrentIndex);
    guardedConnect(cbbILST_SellMode_Index, &QComboBox::currentIndexChanged, cbbILST_SellMode, &QComboBox::setCurrentIndex);

    edtILST_TaxPrecent = new VatSpinBox(frame);
    edtILST_TaxPrecent->setObjectName(QStringLiteral("edtILST_TaxPrecent"));
    edtILST_TaxPrecent->setFixedHeight(FieldHeight);
    guardedConnect(edtILST_TaxPrecent, &QDoubleSpinBox::valueChanged, this, &TfrmInvoice::RecalcInvoiceLines);

    edtSTRD_CUST_Code = FormParts::lineBox(QStringLiteral("edtSTRD_CUST_Code"), frame);
    edtSTRD_CUST_Code->setPlaceholderText(QStringLiteral("انتخاب مشتری..."));
    FormParts::takeAsciiDigits(edtSTRD_CUST_Code);
    edtSTRD_CUST_Code->installEventFilter(this);
    // A code typed over a picked customer no longer names that customer.
    guardedConnect(edtSTRD_CUST_Code, &QLineEdit::textEdited, this, &TfrmInvoice::clearCustomer);
    // A code typed and left with Tab is looked up as a picked one is.
    guardedConnect(edtSTRD_CUST_Code, &QLineEdit::editingFinished, this, &TfrmInvoice::lookUpTypedCustomer);
    btnSearchCustomer = FormParts::searchButton("btnSearchCustomer", frame);
    guardedConnect(btnSearchCustomer, &TkvButton::OnClick, this, &TfrmInvoice::btnSearchCustomerClick);
    auto *code = new QHBoxLayout;
    code->setSpacing(4);
    code->addWidget(edtSTRD_CUST_Code, 1);
    code->addWidget(btnSearchCustomer);

    edtILST_CoName = FormParts::lineBox(QStringLiteral("edtILST_CoName"), frame);
    edtILST_CoEcoNo = FormParts::lineBox(QStringLiteral("edtILST_CoEcoNo"), frame);
    edtILST_MeliCode = FormParts::lineBox(QStringLiteral("edtILST_MeliCode"), frame);
    edtILST_State = FormParts::lineBox(QStringLiteral("edtILST_State"), frame);
    edtILST_Unite = FormParts::lineBox(QStringLiteral("edtILST_Unite"), frame);
    edtILST_City = FormParts::lineBox(QStringLiteral("edtILST_City"), frame);
    edtILST_Post = FormParts::lineBox(QStringLiteral("edtILST_Post"), frame);
    edtILST_TelFax = FormParts::lineBox(QStringLiteral("edtILST_TelFax"), frame);
    edtILST_Address = FormParts::lineBox(QStringLiteral("edtILST_Address"), frame);
    for (QLineEdit *edit : {edtILST_CoName, edtILST_CoEcoNo, edtILST_MeliCode, edtILST_State, edtILST_Unite,
                            edtILST_City, edtILST_Post, edtILST_TelFax, edtILST_Address}) {
        setLocked(edit, true);
        edit->setFocusPolicy(Qt::ClickFocus); // readable and copyable, not a tab stop
    }

    // Phones and fax joined by dashes read left to right, as they are written.
    edtILST_TelFax->setLayoutDirection(Qt::LeftToRight);
    edtILST_TelFax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    edtILST_Comment = new QPlainTextEdit(frame);
    edtILST_Comment->setObjectName(QStringLiteral("edtILST_Comment"));
    edtILST_Comment->setFont(AppFonts::melisa(13));
    edtILST_Comment->setTabChangesFocus(true);
    edtILST_Comment->setFixedHeight(FieldHeight * 2);

    auto label = [frame](const char *name, const QString &caption) {
        return FormParts::label(QLatin1String(name), caption, frame);
    };
    // Four label/box pairs a row; the first pair stands rightmost.
    grid->addWidget(label("lblILST_Index", QStringLiteral("شماره فاکتور :")), 0, 0);
    grid->addWidget(edtILST_Index, 0, 1);
    grid->addWidget(label("lblILST_Date", QStringLiteral("تاریخ :")), 0, 2);
    grid->addWidget(dtpckrILST_Date, 0, 3);
    grid->addWidget(label("lblILST_SellMode", QStringLiteral("شرایط پرداخت :")), 0, 4);
    grid->addWidget(cbbILST_SellMode, 0, 5);
    grid->addWidget(label("lblILST_TaxPrecent", QStringLiteral("درصد ارزش افزوده :")), 0, 6);
    grid->addWidget(edtILST_TaxPrecent, 0, 7);

    grid->addWidget(label("lblSTRD_CUST_Code", QStringLiteral("کد مشتری :")), 1, 0);
    grid->addLayout(code, 1, 1);
    grid->addWidget(label("lblILST_CoName", QStringLiteral("نام شخص حقیقی/حقوقی :")), 1, 2);
    grid->addWidget(edtILST_CoName, 1, 3);
    grid->addWidget(label("lblILST_CoEcoNo", QStringLiteral("شماره اقتصادی :")), 1, 4);
    grid->addWidget(edtILST_CoEcoNo, 1, 5);
    grid->addWidget(label("lblILST_MeliCode", QStringLiteral(" شماره ثبت/شماره ملی :")), 1, 6);
    grid->addWidget(edtILST_MeliCode, 1, 7);

    grid->addWidget(label("lblILST_State", QStringLiteral("نشانی کامل: استان :")), 2, 0);
    grid->addWidget(edtILST_State, 2, 1);
    grid->addWidget(label("lblILST_Unite", QStringLiteral("شهرستان :")), 2, 2);
    grid->addWidget(edtILST_Unite, 2, 3);
    grid->addWidget(label("lblILST_City", QStringLiteral("شهر :")), 2, 4);
    grid->addWidget(edtILST_City, 2, 5);
    grid->addWidget(label("lblILST_Post", QStringLiteral("کد پستی 10 رقمی :")), 2, 6);
    grid->addWidget(edtILST_Post, 2, 7);

    grid->addWidget(label("lblILST_TelFax", QStringLiteral("شماره تلفن/نمابر :")), 3, 0);
    // Two phones and a fax side by side need more room than one column.
    grid->addWidget(edtILST_TelFax, 3, 1, 1, 3);
    grid->addWidget(label("lblILST_Address", QStringLiteral("نشانی :")), 3, 4);
    grid->addWidget(edtILST_Address, 3, 5, 1, 3);

    grid->addWidget(label("lblILST_Comment", QStringLiteral("توضیحات :")), 4, 0, Qt::AlignTop);
    grid->addWidget(edtILST_Comment, 4, 1, 1, 7);
    for (int column : {1, 3, 5, 7})
        grid->setColumnStretch(column, 1);

    QWidget *outer = LineGrid::headerSection(this, frame);

    setTabOrder(edtILST_Index, dtpckrILST_Date);
    setTabOrder(dtpckrILST_Date, cbbILST_SellMode);
    setTabOrder(cbbILST_SellMode, edtILST_TaxPrecent);
    setTabOrder(edtILST_TaxPrecent, edtSTRD_CUST_Code);
    setTabOrder(edtSTRD_CUST_Code, edtILST_Comment);
    setTabOrder(edtILST_Comment, sgInvoiceData->view()); // the lines come after the header
    return outer;
}

QWidget *TfrmInvoice::buttonBar()
{
    QWidget *bar = LineGrid::saveBar(this, sgInvoiceData, &btnSave);
    guardedConnect(btnSave, &TkvButton::OnClick, this, &TfrmInvoice::btnSaveClick);
    return bar;
}

void TfrmInvoice::PrepareInvoiceForm()
{
    ArticlePicked.lower();
    CustomerPicked.lower();
    SelectedArticleCode.clear();
    SelectedCustomerCode.clear();
    resetLines();
    dtpckrILST_Date->setToday();
    setMode(InvoiceFormMode);
    switch (mode()) {
    case FormMode::New:
        edtILST_Index->setText(QString::number(InvoiceStore::nextNumber()));
        if (const std::optional<double> vat = InvoiceStore::largestVat())
            edtILST_TaxPrecent->setValue(*vat);
        break;
    case FormMode::Edit:
    case FormMode::View:
        edtILST_Index->setText(SelectedInvoiceNo);
        LoadInvoice(SelectedInvoiceNo);
        setLocked(edtILST_Index, true);
        setLocked(edtSTRD_CUST_Code, true);
        dtpckrILST_Date->setEnabled(false);
        btnSearchCustomer->setEnabled(false);
        if (viewOnly()) {
            cbbILST_SellMode->setEnabled(false);
            setLocked(edtILST_TaxPrecent, true);
            setLocked(edtILST_Comment, true);
            sgInvoiceData->setEditable(false);
            btnSave->hide();
        }
        break;
    default:
        break;
    }
    UpdateInvoiceTotals();
    markUnchanged();
}

void TfrmInvoice::LoadInvoice(const QString &number)
{
    const std::optional<Invoice> invoice = InvoiceStore::load(number);
    resetLines();
    if (!invoice)
        return;
    edtILST_Index->setText(invoice->ILST_Index);
    m_keptDate = dtpckrILST_Date->setHijriText(invoice->ILST_Date) ? QString() : invoice->ILST_Date;
    const int sellMode = cbbILST_SellMode_Index->findText(invoice->ILST_SellMode);
    if (sellMode >= 0)
        cbbILST_SellMode_Index->setCurrentIndex(sellMode);
    edtILST_TaxPrecent->blockSignals(true); // the lines are computed once they are in
    edtILST_TaxPrecent->setValue(LineMath::number(invoice->ILST_TaxPrecent));
    edtILST_TaxPrecent->blockSignals(false);
    edtILST_Comment->setPlainText(invoice->ILST_Comment);
    edtSTRD_CUST_Code->setText(invoice->ILST_CUST_Code);
    ShowInvoiceCustomer(invoice->ILST_CUST_Code);
    if (!invoice->lines.isEmpty()) {
        RowSet rows;
        rows.columns = sgInvoiceData->model()->fields();
        for (const InvoiceLine &line : invoice->lines) {
            QVariantList row(rows.columns.size());
            row[ColRow] = numberCell(line.row);
            row[ColArticleCode] = line.articleCode;
            row[ColArticleName] = line.articleName;
            row[ColQuantity] = numberCell(line.quantity);
            row[ColScale] = line.scale;
            row[ColFee] = numberCell(line.fee);
            row[ColDiscount] = numberCell(line.discount);
            rows.rows << row;
        }
        sgInvoiceData->setRows(rows);
    }
    RecalcInvoiceLines();
}

void TfrmInvoice::ShowInvoiceCustomer(const QString &code)
{
    const std::optional<InvoiceCustomer> customer = InvoiceStore::customer(code);
    if (!customer)
        return;
    edtSTRD_CUST_Code->setText(customer->code);
    edtILST_CoName->setText(customer->name);
    edtILST_CoEcoNo->setText(customer->ecoCode);
    edtILST_MeliCode->setText(customer->meliCode);
    edtILST_State->setText(customer->state);
    edtILST_Unite->setText(customer->city); // no county column: the city stands in
    edtILST_City->setText(customer->city);
    edtILST_Post->setText(customer->zip);
    edtILST_TelFax->setText(customer->telFax);
    edtILST_Address->setText(customer->address);
    // Long texts show from their start.
    for (QLineEdit *edit : {edtILST_CoName, edtILST_Address, edtILST_TelFax})
        edit->setCursorPosition(0);
}

void TfrmInvoice::lookUpTypedCustomer()
{
    if (closing() || !isNew() || FormParts::isLocked(edtSTRD_CUST_Code))
        return;
    const QString code = NumberText::asciiDigits(edtSTRD_CUST_Code->text().trimmed());
    if (code.isEmpty() || !edtILST_CoName->text().isEmpty())
        return;
    ShowInvoiceCustomer(code);
    if (edtILST_CoName->text().isEmpty())
        return; // no such customer: the save names the code
    // Lines the user already typed stay; an empty grid is filled from the customer's open orders.
    bool typedLines = false;
    for (int row = 0; row < sgInvoiceData->rowCount(); ++row)
        typedLines = typedLines || !sgInvoiceData->view()->isEmptyLine(row);
    if (!typedLines)
        FillLinesFromOrders(code);
}

void TfrmInvoice::clearCustomer()
{
    for (QLineEdit *edit : {edtILST_CoName, edtILST_CoEcoNo, edtILST_MeliCode, edtILST_State, edtILST_Unite,
                            edtILST_City, edtILST_Post, edtILST_TelFax, edtILST_Address})
        edit->clear();
}

void TfrmInvoice::resetLines()
{
    RowSet empty;
    empty.columns = sgInvoiceData->model()->fields();
    sgInvoiceData->setRows(empty);
    sgInvoiceData->appendRow();
    startLine(0);
}

void TfrmInvoice::startLine(int row)
{
    // After the largest number in use: an edited invoice may keep numbers with gaps (1 and 3).
    double largest = 0;
    for (int other = 0; other < sgInvoiceData->rowCount(); ++other) {
        if (other != row)
            largest = std::max(largest, LineMath::number(sgInvoiceData->value(other, ColRow)));
    }
    sgInvoiceData->setValue(row, ColRow, std::floor(largest) + 1);
    for (int column : {ColQuantity, ColFee, ColTotal, ColDiscount, ColAfterDiscount, ColTax, ColGrandTotal})
        sgInvoiceData->setValue(row, column, 0.0);
}

void TfrmInvoice::SetLineArticle(int row, const QString &code)
{
    const std::optional<Article> article = ArticleStore::get(code);
    if (!article)
        return;
    sgInvoiceData->setValue(row, ColArticleCode, article->ARTC_Code.trimmed());
    sgInvoiceData->setValue(row, ColArticleName, article->ARTC_Name.trimmed());
    sgInvoiceData->setValue(row, ColScale, article->ARTC_Scale.trimmed());
    sgInvoiceData->setValue(row, ColFee, numberCell(article->ARTC_Price.trimmed()));
    // The fee changed: the line and the footer follow at once.
    RecalcInvoiceLine(row);
    UpdateInvoiceTotals();
    focusCell(row, ColQuantity);
}

InvoiceMath::LineCells TfrmInvoice::lineCells(int row) const
{
    return {sgInvoiceData->value(row, ColQuantity), sgInvoiceData->value(row, ColFee),
            sgInvoiceData->value(row, ColDiscount)};
}

Decimal TfrmInvoice::vatPercent() const
{
    return Decimal::fromDouble(edtILST_TaxPrecent->value()).value_or(Decimal());
}

void TfrmInvoice::RecalcInvoiceLine(int row)
{
    const std::optional<InvoiceMath::LineAmounts> amounts = InvoiceMath::line(lineCells(row), vatPercent());
    // The cells show the exact amounts; the footer sums them exactly from the same cells.
    const auto shown = [](const Decimal &exact) { return exact.isValid() ? QVariant(exact.toDouble()) : QVariant(); };
    // A line without quantity or fee has no amounts.
    sgInvoiceData->setValue(row, ColTotal, amounts ? shown(amounts->total) : QVariant());
    sgInvoiceData->setValue(row, ColAfterDiscount, amounts ? shown(amounts->afterDiscount) : QVariant());
    sgInvoiceData->setValue(row, ColTax, amounts ? shown(amounts->tax) : QVariant());
    sgInvoiceData->setValue(row, ColGrandTotal, amounts ? shown(amounts->grandTotal) : QVariant());
}

void TfrmInvoice::RecalcInvoiceLines()
{
    for (int row = 0; row < sgInvoiceData->rowCount(); ++row)
        RecalcInvoiceLine(row);
    UpdateInvoiceTotals();
}

void TfrmInvoice::UpdateInvoiceTotals()
{
    QList<InvoiceMath::LineCells> lines;
    for (int row = 0; row < sgInvoiceData->rowCount(); ++row)
        lines << lineCells(row);
    const InvoiceMath::Totals sums = InvoiceMath::totals(lines, vatPercent());
    AmountFooter::showAmount(edtSum, sums.total);
    AmountFooter::showAmount(edtDiscountSum, sums.discount);
    AmountFooter::showAmount(edtAfterDiscountSum, sums.afterDiscount);
    AmountFooter::showAmount(edtTaxSum, sums.tax);
    AmountFooter::showAmount(edtTotalPrice, sums.grandTotal);
    AmountFooter::showWords(edtTotalSumStr, sums.grandTotal);
}

void TfrmInvoice::cellEdited(int row, int column)
{
    if (column == ColQuantity || column == ColFee || column == ColDiscount)
        sgInvoiceData->setValue(row, column, numberCell(sgInvoiceData->value(row, column)));
    RecalcInvoiceLine(row);
    UpdateInvoiceTotals();
}

void TfrmInvoice::FillLinesFromOrders(const QString &code)
{
    const OpenOrders open = OrderStore::openOrdersOf(code.trimmed());
    if (open.isEmpty())
        return;
    RowSet rows;
    rows.columns = sgInvoiceData->model()->fields();
    for (int n = 0; n < open.lines.size(); ++n) {
        const OpenOrderLine &line = open.lines.at(n);
        QVariantList row(rows.columns.size());
        row[ColRow] = double(n + 1);
        row[ColArticleCode] = line.articleCode;
        row[ColArticleName] = line.articleName;
        row[ColQuantity] = line.loadSum;
        row[ColScale] = line.articleScale;
        row[ColFee] = line.articlePrice;
        row[ColDiscount] = 0.0;
        rows.rows << row;
    }
    sgInvoiceData->setRows(rows);
    m_filledOrders = open.orderNumbers;
    RecalcInvoiceLines();
}

void TfrmInvoice::btnSearchCustomerClick()
{
    if (!isNew())
        return;
    PickKind = Pick::Customers;
    SelectedCustomerCode = edtSTRD_CUST_Code->text();
    ShowFrame(QStringLiteral("List"));
}

void TfrmInvoice::handOverRaised(HandOver::Flag)
{
    // A stored invoice keeps its customer, whoever hands one over.
    if (closing() || !isNew() || !(PickKind == Pick::Customers && CustomerPicked.take()))
        return;
    edtSTRD_CUST_Code->setText(SelectedCustomerCode);
    ShowInvoiceCustomer(SelectedCustomerCode);
    FillLinesFromOrders(SelectedCustomerCode);
    cbbILST_SellMode->setFocus();
}

bool TfrmInvoice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSTRD_CUST_Code && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnSearchCustomerClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmInvoice::focusFirstLine()
{
    sgInvoiceData->view()->setFocus();
    sgInvoiceData->view()->setCurrentIndex(sgInvoiceData->model()->index(0, ColArticleCode));
}

void TfrmInvoice::focusCell(int row, int column)
{
    LineGrid::focusCell(sgInvoiceData, row, column);
}

InvoiceDraft TfrmInvoice::draft() const
{
    InvoiceDraft d;
    d.number = edtILST_Index->text();
    d.date = m_keptDate.isEmpty() ? dtpckrILST_Date->hijriText() : m_keptDate;
    d.vatPercent = edtILST_TaxPrecent->value();
    d.sellMode = cbbILST_SellMode_Index->currentText();
    d.comment = edtILST_Comment->toPlainText();
    d.customerCode = edtSTRD_CUST_Code->text();
    for (int row = 0; row < sgInvoiceData->rowCount(); ++row) {
        InvoiceLine line;
        line.row = cellText(sgInvoiceData, row, ColRow);
        line.articleCode = cellText(sgInvoiceData, row, ColArticleCode);
        line.articleName = cellText(sgInvoiceData, row, ColArticleName);
        line.quantity = cellText(sgInvoiceData, row, ColQuantity);
        line.scale = cellText(sgInvoiceData, row, ColScale);
        line.fee = cellText(sgInvoiceData, row, ColFee);
        line.discount = cellText(sgInvoiceData, row, ColDiscount);
        d.lines << line;
    }
    d.filledOrders = m_filledOrders;
    return d;
}

void TfrmInvoice::warnRefusal(const InvoiceCheck &check, const InvoiceDraft &d)
{
    const StoreResult &result = check.result;
    const QString digits = [](const QString &text) { return NumberText::asciiDigits(text.trimmed()); }(
        result.field == QLatin1String("ILST_Index") ? d.number : d.customerCode);
    const QString lineNo = check.line >= 0 ? d.lines.at(check.line).row : QString();
    QString text;
    QWidget *focus = nullptr;
    int column = -1;
    if (result.status == StoreResult::NotAllowed) {
        text = result.detail;
    } else if (result.field == QLatin1String("ILST_CUST_Code")) {
        text = result.status == StoreResult::Missing
                   ? QStringLiteral("متاسفانه مشتری برای این فاکتور مشخص نشده است. لطفا آن را انتخاب نمایید.")
                   : QStringLiteral("مشتری با کد « %1 » در اطلاعات پایه ثبت نشده است.").arg(digits);
        focus = edtSTRD_CUST_Code;
    } else if (result.field == QLatin1String("ILST_Index")) {
        text = result.status == StoreResult::Duplicate
                   ? QStringLiteral("فاکتوری با شماره « %1 » قبلاً ثبت شده است. لطفاً برای این فاکتور شماره "
                                    "دیگری وارد نمایید.")
                         .arg(digits)
               : result.status == StoreResult::OutOfRange && !result.detail.isEmpty()
                   ? result.detail
                   : QStringLiteral("شماره فاکتور باید یک عدد صحیح مثبت باشد.");
        focus = edtILST_Index;
    } else if (result.field == QLatin1String("Inv_ArticleCode")) {
        text = result.status == StoreResult::Missing
                   ? QStringLiteral("در ردیف %1 کالا مشخص نشده است. لطفاً کد کالا را وارد نمایید.").arg(lineNo)
                   : QStringLiteral("کالایی با کد « %1 » (ردیف %2) در اطلاعات پایه ثبت نشده است.")
                         .arg(NumberText::asciiDigits(d.lines.at(check.line).articleCode), lineNo);
        column = ColArticleCode;
    } else if (check.line >= 0) {
        column = result.field == QLatin1String("Inv_QTY")         ? ColQuantity
                 : result.field == QLatin1String("Inv_Fee")       ? ColFee
                 : result.field == QLatin1String("Inv_LineTotal") ? ColTotal
                                                                  : ColDiscount;
        text = QStringLiteral("در ردیف %1، ").arg(lineNo) +
               storeWarningText(result, gridColumns().at(column).header.trimmed());
    } else if (result.field == QLatin1String("lines")) {
        text = QStringLiteral("این فاکتور ردیفی با مبلغ برای ذخیره ندارد. لطفاً کالا، مقدار و فی را وارد نمایید.");
        focus = sgInvoiceData->view();
    } else if (result.field == QLatin1String("ILST_TaxPrecent")) {
        text = storeWarningText(result, QStringLiteral("مالیات و عوارض"));
        focus = edtILST_TaxPrecent;
    } else if (result.field == QLatin1String("ILST_TotalPrice")) {
        text = storeWarningText(result, QStringLiteral("مبلغ قابل پرداخت"));
    } else if (result.field == QLatin1String("ILST_Comment")) {
        text = storeWarningText(result, QStringLiteral("توضیحات"));
        focus = edtILST_Comment;
    } else {
        text = storeWarningText(result, QStringLiteral("تاریخ"));
        focus = dtpckrILST_Date;
    }
    msgBox->Execute(maWarning, WarningCaption, text, WarningOK, QString());
    if (column >= 0)
        focusCell(check.line, column);
    else if (focus)
        focus->setFocus();
}

bool TfrmInvoice::confirmDroppedLines(const InvoiceCheck &check, const InvoiceDraft &d)
{
    if (check.droppedLines.isEmpty())
        return true;
    QStringList rows;
    for (int i : check.droppedLines)
        rows << d.lines.at(i).row;
    const QString text =
        rows.size() == 1
            ? QStringLiteral("ردیف %1 جمع کل مثبت ندارد و ذخیره نمی شود. آیا فاکتور بدون آن ذخیره شود؟")
                  .arg(rows.first())
            : QStringLiteral("ردیف های %1 جمع کل مثبت ندارند و ذخیره نمی شوند. آیا فاکتور بدون آنها ذخیره شود؟")
                  .arg(rows.join(QStringLiteral("، ")));
    if (msgBox->Execute(maWarning, WarningCaption, text, QStringLiteral("بله"), QStringLiteral("خیر")))
        return true;
    focusCell(check.droppedLines.first(), ColGrandTotal);
    return false;
}

void TfrmInvoice::offerRefill(const InvoiceCheck &check)
{
    QStringList numbers;
    for (const double order : check.takenOrders)
        numbers << NumberText::fromDouble(order);
    const QString text =
        QStringLiteral("حواله های شماره %1 پس از پر شدن این فاکتور در فاکتور دیگری ثبت شده اند (یا حذف شده اند)؛ "
                       "فاکتور ذخیره نشد تا بار آنها دو بار فاکتور نشود. آیا ردیف ها دوباره از حواله های باز "
                       "مشتری پر شود؟")
            .arg(numbers.join(QStringLiteral("، ")));
    if (msgBox->Execute(maWarning, WarningCaption, text, QStringLiteral("بله"), QStringLiteral("خیر")))
    {
        // The billed lines go: what is still open is all the invoice may bill.
        resetLines();
        m_filledOrders.clear();
        FillLinesFromOrders(edtSTRD_CUST_Code->text());
        UpdateInvoiceTotals();
    }
}

void TfrmInvoice::btnSaveClick()
{
    if (closing() || viewOnly())
        return;
    const InvoiceDraft d = draft();
    const bool creating = isNew();
    const InvoiceCheck check = InvoiceStore::check(d, creating);
    if (!check.ok()) {
        warnRefusal(check, d);
        return;
    }
    if (!confirmDroppedLines(check, d))
        return;
    // Checked again inside the transaction: another copy of the program may have written meanwhile.
    const InvoiceCheck saved = InvoiceStore::save(d, creating);
    if (!saved.takenOrders.isEmpty()) {
        offerRefill(saved);
        return;
    }
    if (!saved.ok()) {
        warnRefusal(saved, d);
        return;
    }
    InvoicesChanged.raise();
    TaxSender::nudge(); // the tax office hears of it without waiting for the sender's next look
    close();
}

void TfrmInvoice::btnCloseClick()
{
    closeAsking(msgBox);
}

