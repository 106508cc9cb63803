#include "invoices/frmInvoices.h"

#include "app/HandOver.h"
#include "data/CustomerStore.h"
#include "data/InvoiceStore.h"
#include "data/OrderStore.h"
#include "invoices/InvoiceExport.h"
#include "invoices/InvoicePrinting.h"
#include "util/NumberText.h"
#include "widgets/AppFonts.h"
#include "widgets/GridLook.h"
#include "widgets/Look.h"
#include "widgets/PeriodFilterPanel.h"
#include "widgets/RoleGate.h"
#include "widgets/ScreenParts.h"
#include "widgets/Screens.h"
#include "widgets/kvButton.h"
#include "widgets/DataGrid.h"
#include "widgets/kvMessageBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QList<PeriodChoice> &invoiceChoices()
{
    static const QList<PeriodChoice> choices = {
        {QStringLiteral("(همه فاکتورها)"), PeriodFilter::All},
        {QStringLiteral("فاکتورهای سال جاری"), PeriodFilter::ThisYear},
        {QStringLiteral("فاکتورهای سه ماهه اول"), PeriodFilter::FirstSeason},
        {QStringLiteral("فاکتورهای سه ماهه دوم"), PeriodFilter::SecondSeason},
        {QStringLiteral("فاکتورهای سه ماهه سوم"), PeriodFilter::ThirdSeason},
        {QStringLiteral("فاکتورهای سه ماهه چهارم"), PeriodFilter::ForthSeason},
        {QStringLiteral("انتخاب بر اساس تاریخ"), PeriodFilter::SelectedDate},
        {QStringLiteral("فاکتورهای مشتری"), PeriodFilter::CustomerSelected},
    };
    return choices;
}

std::optional<PeriodFilterPanel::CustomerCard> customerCard(const QString &code)
{
    if (const std::optional<Customer> customer = CustomerStore::get(code))
        return PeriodFilterPanel::CustomerCard{customer->CUST_ID, customer->CUST_Name, customer->CUST_Phone1};
    return std::nullopt;
}

} // namespace

const GridColumns &TfrmInvoices::gridColumns()
{
    static const GridColumns columns = {
        {QStringLiteral("شماره فاکتور"), QStringLiteral("ILST_Index"), 125},
        {QStringLiteral("تاریخ"), QStringLiteral("ILST_Date"), 125},
        {QStringLiteral("نام مشتری"), QStringLiteral("CUST_Name"), 220},
        {QStringLiteral("کد اقتصادی"), QStringLiteral("CUST_ECO_Code"), 150},
        {QStringLiteral("شناسه ملی"), QStringLiteral("CUST_MeliCode"), 125},
        // Wide enough for two phones and a fax.
        {QStringLiteral("تلفن/فاکس"), QStringLiteral("Phones"), 300},
        {QStringLiteral("مبلغ کل"), QStringLiteral("ILST_TotalPrice"), 125, GridColumn::Money},
        {QStringLiteral("شماره مشتری"), QStringLiteral("ILST_CUST_Code"), 0},
    };
    return columns;
}

TfrmInvoices::TfrmInvoices(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInvoices"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(13));
    Look::fill(this, Look::Background);
    msgBox = new TkvMessageBox(this);
    msgBox->setObjectName(QStringLiteral("msgBox"));

    QWidget *title = ScreenParts::titleBar(this, QStringLiteral("ӵ فاکتورها"), &btnClose);

    auto *tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("pnlTools"));
    btnInvoiceAdd = ScreenParts::toolButton("btnInvoiceAdd", QStringLiteral("ثبت فاکتور ߞ"), tools);
    btnInvoiceEdit = ScreenParts::toolButton("btnInvoiceEdit", QStringLiteral("ویرایش ԫ"), tools);
    btnInvoiceView = ScreenParts::toolButton("btnInvoiceView", QStringLiteral("مشاهده Ѳ"), tools);
    btnInvoiceDelete = ScreenParts::toolButton("btnInvoiceDelete", QStringLiteral("پاک کردن Β"), tools);
    btnInvoicePrint = ScreenParts::toolButton("btnInvoicePrint", QStringLiteral("چاپ فاکتور Կ"), tools);
    btnInvoiceListPrint = ScreenParts::toolButton("btnInvoiceListPrint", QStringLiteral("چاپ لیست Կ"), tools);
    btnExportExcel = ScreenParts::toolButton("btnExportExcel", QStringLiteral("خروجی اکسل Ե"), tools);
    btnFilter = ScreenParts::toolButton("btnFilter", QStringLiteral("فیلتر کردن Ғ"), tools);
    auto *toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(8, 6, 8, 6);
    toolRow->setSpacing(6);
    for (TkvButton *button : {btnInvoiceAdd, btnInvoiceEdit, btnInvoiceView, btnInvoiceDelete, btnInvoicePrint,
                              btnInvoiceListPrint, btnExportExcel, btnFilter})
        toolRow->addWidget(button);
    toolRow->addStretch();

    sgInvoices = new DataGrid(this);
    sgInvoices->setObjectName(QStringLiteral("sgInvoices"));
    sgInvoices->setColumns(gridColumns());
    sgInvoices->setRowHeight(28);

    m_filter = new PeriodFilterPanel(invoiceChoices(), QStringLiteral("نمایش فاکتورهای مشتری"), customerCard, this);
    m_filter->hide();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 8);
    body->setSpacing(8);
    body->addWidget(m_filter); // first is rightmost, right to left
    body->addWidget(sgInvoices, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(tools);
    layout->addLayout(body, 1);

    connect(btnClose, &TkvButton::OnClick, this, &TfrmInvoices::btnCloseClick);
    connect(btnInvoiceAdd, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceAddClick);
    connect(btnInvoiceEdit, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceEditClick);
    connect(btnInvoiceView, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceViewClick);
    connect(btnInvoiceDelete, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceDeleteClick);
    connect(btnInvoicePrint, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoicePrintClick);
    connect(btnInvoiceListPrint, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceListPrintClick);
    connect(btnExportExcel, &TkvButton::OnClick, this, &TfrmInvoices::btnExportExcelClick);
    connect(btnFilter, &TkvButton::OnClick, this, &TfrmInvoices::btnFilterClick);
    connect(sgInvoices, &DataGrid::rowActivated, this, &TfrmInvoices::btnInvoiceViewClick);
    connect(m_filter, &PeriodFilterPanel::filterRequested, this,
            [this](const QString &keyword, const QString &first, const QString &second) {
                ApplyInvoiceFilter(keyword, first, second);
            });
    // A save in the entry screen or a delete here: back to every invoice, whatever the drop-down shows.
    connect(HandOver::notifier(), &HandOverNotifier::raised, this, [this](HandOver::Flag flag) {
        if (flag == HandOver::Flag::InvoicesChanged && !m_closing && InvoicesChanged.take())
            ApplyInvoiceFilter(PeriodFilter::All);
    });

    ApplyGridLook(this);
    BindQueries(this);
    InvoicesChanged.lower();
    m_filter->setDatesToToday();
    ApplyInvoiceFilter(PeriodFilter::All);
}

void TfrmInvoices::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sgInvoices->view()->setFocus();
}

void TfrmInvoices::ApplyInvoiceFilter(const QString &keyword, const QString &first, const QString &second)
{
    // Today's year is taken anew at every application.
    sgInvoices->setRows(InvoiceStore::list(keyword, first, second, OrderStore::today()));
}

QString TfrmInvoices::selectedInvoiceNo() const
{
    const int row = sgInvoices->selectedRow();
    if (row < 0)
        return QString();
    return NumberText::fromValue(sgInvoices->value(row, QStringLiteral("ILST_Index"))).trimmed();
}

void TfrmInvoices::openInvoice(int mode)
{
    InvoiceFormMode = mode;
    ShowFrame(QStringLiteral("frmInvoice"));
}

void TfrmInvoices::btnInvoiceAddClick()
{
    openInvoice(0);
}

void TfrmInvoices::btnInvoiceEditClick()
{
    const QString number = selectedInvoiceNo();
    if (number.isEmpty())
        return;
    SelectedInvoiceNo = number;
    openInvoice(1);
}

void TfrmInvoices::btnInvoiceViewClick()
{
    const QString number = selectedInvoiceNo();
    if (number.isEmpty())
        return;
    SelectedInvoiceNo = number;
    openInvoice(3);
}

void TfrmInvoices::btnInvoiceDeleteClick()
{
    const QString number = selectedInvoiceNo();
    if (number.isEmpty())
        return;
    if (!RoleGate::check())
        return;
    if (!msgBox->Execute(maWarning, QStringLiteral("هشدار"), QStringLiteral("آیا مطمئن به حذف فاکتور فروش هستید؟"),
                         QStringLiteral("بله"), QStringLiteral("خیر")))
        return;
    const StoreResult result = InvoiceStore::remove(number);
    if (result.status == StoreResult::NotAllowed) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), result.detail, QStringLiteral("متوجه شدم"), QString());
        return;
    }
    if (!result.ok())
        return; // a number that is no invoice number names nothing to delete
    InvoicesChanged.raise();
    OrdersChanged.raise(); // its orders are open again
}

void TfrmInvoices::btnInvoicePrintClick()
{
    const QString number = selectedInvoiceNo();
    if (number.isEmpty())
        return;
    InvoicePrinting::printInvoice(number, this);
}

void TfrmInvoices::btnInvoiceListPrintClick()
{
    if (selectedInvoiceNo().isEmpty())
        return;
    InvoicePrinting::printList(sgInvoices, this);
}

void TfrmInvoices::btnExportExcelClick()
{
    if (selectedInvoiceNo().isEmpty())
        return;
    InvoiceExport::exportList(sgInvoices);
}

void TfrmInvoices::btnFilterClick()
{
    m_filter->setVisible(!m_filter->isVisible());
}

void TfrmInvoices::btnCloseClick()
{
    if (m_closing)
        return;
    m_closing = true;
    SelectedCustomerCode.clear();
    ReleaseScreen(this);
}
