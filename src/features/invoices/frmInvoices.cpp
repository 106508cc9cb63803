#include "invoices/frmInvoices.h"

#include "app/HandOver.h"
#include "widgets/entry/CustomerCard.h"
#include "widgets/frames/Shortcuts.h"
#include "data/InvoiceStore.h"
#include "tax/TaxSender.h"
#include "data/OrderStore.h"
#include "invoices/InvoiceExport.h"
#include "invoices/InvoicePrinting.h"
#include "widgets/grid/PeriodFilterPanel.h"
#include "widgets/frames/RoleGate.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/GuardedSlot.h"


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

RegisterScreen::Setup setup()
{
    RegisterScreen::Setup setup;
    setup.name = QStringLiteral("frmInvoices");
    setup.caption = QStringLiteral("ӵ فاکتورها");
    setup.gridName = QStringLiteral("sgInvoices");
    setup.columns = TfrmInvoices::gridColumns();
    // Today's year is taken anew at every application.
    setup.source = [](const PeriodFilter::Period &period) { return InvoiceStore::openList(period); };
    setup.periods = invoiceChoices();
    setup.customerHeading = QStringLiteral("نمایش فاکتورهای مشتری");
    setup.customerLookup = customerCard;
    setup.firstKeyword = PeriodFilter::All;
    // A save in the entry screen or a delete here: back to every invoice, whatever the drop-down shows.
    setup.changed = &InvoicesChanged;
    setup.reloadKeyword = PeriodFilter::All;
    return setup;
}

} // namespace

const GridColumns &TfrmInvoices::gridColumns()
{
    // Every column beside the filter panel at 1366 x 768; the tax office's full answer is on the
    // manager's queue screen.
    static const GridColumns columns = {
        {QStringLiteral("شماره فاکتور"), QStringLiteral("ILST_Index"), 80},
        {QStringLiteral("تاریخ"), QStringLiteral("ILST_Date"), 90},
        {QStringLiteral("نام مشتری"), QStringLiteral("CUST_Name"), 170},
        {QStringLiteral("کد اقتصادی"), QStringLiteral("CUST_ECO_Code"), 100},
        {QStringLiteral("شناسه ملی"), QStringLiteral("CUST_MeliCode"), 100},
        {QStringLiteral("تلفن/فاکس"), QStringLiteral("Phones"), 210},
        totalled({QStringLiteral("مبلغ کل"), QStringLiteral("ILST_TotalPrice"), 120, GridColumn::Money}),
        {QStringLiteral("شماره مشتری"), QStringLiteral("ILST_CUST_Code"), 0},
        {QStringLiteral("سامانه مودیان"), QStringLiteral("TaxStatus"), 150},
    };
    return columns;
}

TfrmInvoices::TfrmInvoices(QWidget *parent) : RegisterScreen(setup(), parent)
{
    // The tax office's answers show in the list once the sender has nothing more to do.
    if (TaxSender *sender = TaxSender::instance()) {
        connect(sender, &TaxSender::changed, this, [this] { m_taxChanged = true; });
        guardedConnect(sender, &TaxSender::idle, this, &TfrmInvoices::showTaxAnswers);
    }
    sgInvoices = grid();
    m_filter = filterPanel();
    msgBox = messageBox();

    btnInvoiceAdd = addTool("btnInvoiceAdd", QStringLiteral("ثبت فاکتور ߞ"));
    btnInvoiceEdit = addTool("btnInvoiceEdit", QStringLiteral("ویرایش ԫ"), Shortcuts::Edit);
    btnInvoiceView = addTool("btnInvoiceView", QStringLiteral("مشاهده Ѳ"));
    btnInvoiceDelete = addTool("btnInvoiceDelete", QStringLiteral("پاک کردن Β"), Shortcuts::Delete);
    btnInvoicePrint = addTool("btnInvoicePrint", QStringLiteral("چاپ فاکتور Կ"), Shortcuts::Print);
    btnInvoiceListPrint = addTool("btnInvoiceListPrint", QStringLiteral("چاپ لیست Կ"), Shortcuts::PrintList);
    btnInvoiceAdd->setToolTip(Shortcuts::hint(QStringLiteral("ثبت فاکتور"), Shortcuts::NewInvoice));
    btnExportExcel = addTool("btnExportExcel", QStringLiteral("خروجی اکسل Ե"));
    btnFilter = addTool("btnFilter", QStringLiteral("فیلتر کردن Ғ"), Shortcuts::Filter);

    guardedConnect(btnInvoiceAdd, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceAddClick);
    guardedConnect(btnInvoiceEdit, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceEditClick);
    guardedConnect(btnInvoiceView, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceViewClick);
    guardedConnect(btnInvoiceDelete, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceDeleteClick);
    guardedConnect(btnInvoicePrint, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoicePrintClick);
    guardedConnect(btnInvoiceListPrint, &TkvButton::OnClick, this, &TfrmInvoices::btnInvoiceListPrintClick);
    guardedConnect(btnExportExcel, &TkvButton::OnClick, this, &TfrmInvoices::btnExportExcelClick);
    guardedConnect(btnFilter, &TkvButton::OnClick, this, &TfrmInvoices::btnFilterClick);
    guardedConnect(sgInvoices, &DataGrid::rowActivated, this, &TfrmInvoices::btnInvoiceViewClick);
}

void TfrmInvoices::ApplyInvoiceFilter(const QString &keyword, const QString &first, const QString &second)
{
    applyFilter(keyword, first, second);
}

QString TfrmInvoices::selectedInvoiceNo() const
{
    return selectedField(QStringLiteral("ILST_Index"));
}

void TfrmInvoices::openInvoice(int mode)
{
    InvoiceFormMode = mode;
    writing([] { ShowFrame(QStringLiteral("frmInvoice")); });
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
    if (!msgBox->Execute(maWarning, QStringLiteral("هشدار"), QStringLiteral("آیا مطمئن به حذف فاکتور فروش شماره « %1 » به تاریخ %2 برای %3 هستید؟")
                             .arg(number, selectedField(QStringLiteral("ILST_Date")), customerOfSelected()),
                         QStringLiteral("بله"), QStringLiteral("خیر")))
        return;
    StoreResult result;
    writing([&result, &number] { result = InvoiceStore::remove(number); });
    if (result.status == StoreResult::NotAllowed) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), result.detail, QStringLiteral("متوجه شدم"), QString());
        return;
    }
    if (!result.ok())
        return; // a number that is no invoice number names nothing to delete
    InvoicesChanged.raise();
    TaxSender::nudge();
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
    finishLoading(); // every row of the filter, not only those read so far
    InvoicePrinting::printList(sgInvoices, this);
}

void TfrmInvoices::btnExportExcelClick()
{
    if (selectedInvoiceNo().isEmpty())
        return;
    InvoiceExport::exportList(this);
}

void TfrmInvoices::btnFilterClick()
{
    toggleFilter();
}

void TfrmInvoices::showTaxAnswers()
{
    if (!m_taxChanged || closing() || isLoading())
        return;
    m_taxChanged = false;
    const PeriodFilter::Period &period = appliedPeriod();
    applyFilter(period.keyword, period.first, period.second);
}
