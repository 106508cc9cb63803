#include "orders/frmOrders.h"

#include "app/HandOver.h"
#include "orders/OrderPrinting.h"
#include "data/CustomerStore.h"
#include "widgets/AppFonts.h"
#include "widgets/GridLook.h"
#include "widgets/Look.h"
#include "widgets/PeriodFilterPanel.h"
#include "widgets/ScreenParts.h"
#include "widgets/kvButton.h"
#include "widgets/kvGrid.h"
#include "widgets/kvMessageBox.h"
#include "widgets/Screens.h"
#include "widgets/RoleGate.h"
#include "util/NumberText.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Enough rows for the first screen of a tall window; the rest follow a batch per event-loop turn.
constexpr int BatchRows = 500;

const QString Invoiced = QStringLiteral("ORD_Invoiced");
const QString InvoiceNo = QStringLiteral("ORD_Invoiced_No");
const QString CannotDelete = QStringLiteral(" صادر شده است. شما نمی توانید آن را حذف کنید.");

const QList<PeriodChoice> &orderChoices()
{
    static const QList<PeriodChoice> choices = {
        {QStringLiteral("(همه حواله ها)"), PeriodFilter::All},
        {QStringLiteral("حواله های روز جاری"), PeriodFilter::Today},
        {QStringLiteral("حواله های سال جاری"), PeriodFilter::ThisYear},
        {QStringLiteral("حواله های سه ماهه اول"), PeriodFilter::FirstSeason},
        {QStringLiteral("حواله های سه ماهه دوم"), PeriodFilter::SecondSeason},
        {QStringLiteral("حواله های سه ماهه سوم"), PeriodFilter::ThirdSeason},
        {QStringLiteral("حواله های سه ماهه چهارم"), PeriodFilter::ForthSeason},
        {QStringLiteral("انتخاب بر اساس تاریخ"), PeriodFilter::SelectedDate},
        {QStringLiteral("حواله های مشتری"), PeriodFilter::CustomerSelected},
    };
    return choices;
}


std::optional<TPeriodFilterPanel::CustomerCard> customerCard(const QString &code)
{
    if (const std::optional<Customer> customer = CustomerStore::get(code))
        return TPeriodFilterPanel::CustomerCard{customer->CUST_ID, customer->CUST_Name, customer->CUST_Phone1};
    return std::nullopt;
}
} // namespace

const GridColumns &TfrmOrders::gridColumns()
{
    static const GridColumns columns = {
        {QStringLiteral("شماره حواله"), QStringLiteral("ORD_IND"), 70},
        {QStringLiteral("تاریخ حواله"), QStringLiteral("ORD_Date"), 80},
        {QStringLiteral("ساعت حواله"), QStringLiteral("ORD_Time"), 70},
        {QStringLiteral("نام خودرو"), QStringLiteral("ORD_Car_Name"), 100},
        {QStringLiteral("نوع خودرو "), QStringLiteral("ORD_Car_Type"), 100},
        {QStringLiteral("شماره ماشین"), QStringLiteral("Plate"), 100},
        {QStringLiteral("نام راننده"), QStringLiteral("ORD_Driver_Name"), 150},
        {QStringLiteral("نام کالا"), QStringLiteral("ARTC_Name"), 150},
        {QStringLiteral("وزن خالی"), QStringLiteral("ORD_NetWeight"), 80, GridColumn::Money},
        {QStringLiteral("وزن پر"), QStringLiteral("ORD_FullWeight"), 80, GridColumn::Money},
        {QStringLiteral("وزن کل"), QStringLiteral("LoadWeight"), 80, GridColumn::Money},
        {QStringLiteral("نام مشتری"), QStringLiteral("CUST_Name"), 150},
        {QStringLiteral("فاکتور شد"), Invoiced, 0},
        {QStringLiteral("شماره فاکتور"), InvoiceNo, 0},
    };
    return columns;
}

TfrmOrders::TfrmOrders(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOrders"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(13));
    Look::fill(this, Look::Background);
    msgBox = new TkvMessageBox(this);
    msgBox->setObjectName(QStringLiteral("msgBox"));

    QWidget *title = ScreenParts::titleBar(this, QStringLiteral("̞ فروش ها"), &btnClose);

    auto *tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("pnlTools"));
    btnInvoiceView = ScreenParts::toolButton("btnInvoiceView", QStringLiteral("مشاهده Ѳ"), tools);
    btnInvoiceAdd = ScreenParts::toolButton("btnInvoiceAdd", QStringLiteral("ثبت حواله ֏"), tools);
    btnInvoiceEdit = ScreenParts::toolButton("btnInvoiceEdit", QStringLiteral("ویرایش ԫ"), tools);
    btnFilter = ScreenParts::toolButton("btnFilter", QStringLiteral("فیلتر کردن Ғ"), tools);
    btnOrderPrint = ScreenParts::toolButton("btnOrderPrint", QStringLiteral("چاپ حواله Կ"), tools);
    btnOrderListPrint = ScreenParts::toolButton("btnOrderListPrint", QStringLiteral("چاپ لیست Կ"), tools);
    btnInvoiceDelete = ScreenParts::toolButton("btnInvoiceDelete", QStringLiteral("پاک کردن Β"), tools);
    auto *toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(8, 6, 8, 6);
    toolRow->setSpacing(6);
    for (TkvButton *button : {btnInvoiceView, btnInvoiceAdd, btnInvoiceEdit, btnFilter, btnOrderPrint,
                              btnOrderListPrint, btnInvoiceDelete})
        toolRow->addWidget(button);
    toolRow->addStretch();

    sgOrders = new TkvGrid(this);
    sgOrders->setObjectName(QStringLiteral("sgOrders"));
    sgOrders->setColumns(gridColumns());
    sgOrders->setRowHeight(28);

    m_filter = new TPeriodFilterPanel(orderChoices(), QStringLiteral("نمایش فاکتورهای مشتری"),
                                      customerCard, this);
    m_filter->hide();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 8);
    body->setSpacing(8);
    body->addWidget(m_filter); // first is rightmost, right to left
    body->addWidget(sgOrders, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(tools);
    layout->addLayout(body, 1);

    connect(btnClose, &TkvButton::OnClick, this, &TfrmOrders::btnCloseClick);
    connect(btnInvoiceView, &TkvButton::OnClick, this, &TfrmOrders::btnInvoiceViewClick);
    connect(btnInvoiceAdd, &TkvButton::OnClick, this, &TfrmOrders::btnInvoiceAddClick);
    connect(btnInvoiceEdit, &TkvButton::OnClick, this, &TfrmOrders::btnInvoiceEditClick);
    connect(btnFilter, &TkvButton::OnClick, this, &TfrmOrders::btnFilterClick);
    connect(btnOrderPrint, &TkvButton::OnClick, this, &TfrmOrders::btnOrderPrintClick);
    connect(btnOrderListPrint, &TkvButton::OnClick, this, &TfrmOrders::btnOrderListPrintClick);
    connect(btnInvoiceDelete, &TkvButton::OnClick, this, &TfrmOrders::btnInvoiceDeleteClick);
    connect(sgOrders, &TkvGrid::rowActivated, this, &TfrmOrders::btnInvoiceViewClick);
    connect(m_filter, &TPeriodFilterPanel::filterRequested, this,
            [this](const QString &keyword, const QString &first, const QString &second) {
                ApplyOrderFilter(keyword, first, second);
            });
    // A save in the entry dialog or a delete here: back to today's orders, whatever was chosen.
    connect(HandOver::notifier(), &HandOverNotifier::raised, this, [this](HandOver::Flag flag) {
        if (flag == HandOver::Flag::OrdersChanged && !m_closing && OrdersChanged.take())
            ApplyOrderFilter(PeriodFilter::Today);
    });

    ApplyGridLook(this);
    BindQueries(this);
    OrdersChanged.lower();
    m_filter->setDatesToToday();
    ApplyOrderFilter(PeriodFilter::Today);
}

TfrmOrders::~TfrmOrders()
{
    m_cursor.close();
}

void TfrmOrders::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    sgOrders->view()->setFocus();
}

void TfrmOrders::ApplyOrderFilter(const QString &keyword, const QString &first, const QString &second)
{
    m_cursor.close();
    m_printFilter = {keyword, first, second};
    // Today's date and year are taken anew at every application: after midnight "Today" is the new day.
    m_cursor = OrderStore::openList(keyword, first, second);
    sgOrders->setRowSource(
        m_cursor.columns(), [this](int maxRows) { return m_cursor.fetch(maxRows).rows; }, BatchRows);
    if (isLoading())
        QTimer::singleShot(0, this, &TfrmOrders::readNextBatch);
}

bool TfrmOrders::isLoading() const
{
    return sgOrders->model()->canFetchMore(QModelIndex());
}

void TfrmOrders::readNextBatch()
{
    if (!isLoading())
        return;
    sgOrders->model()->fetchMore(QModelIndex());
    if (isLoading())
        QTimer::singleShot(0, this, &TfrmOrders::readNextBatch);
}

void TfrmOrders::finishLoading()
{
    while (isLoading())
        sgOrders->model()->fetchMore(QModelIndex());
}

QString TfrmOrders::selectedField(const QString &field) const
{
    const int row = sgOrders->selectedRow();
    if (row < 0)
        return QString();
    return NumberText::fromValue(sgOrders->value(row, field)).trimmed();
}

QString TfrmOrders::selectedOrderNo() const
{
    return selectedField(QStringLiteral("ORD_IND"));
}

bool TfrmOrders::selectedIsInvoiced() const
{
    return selectedField(Invoiced) != QLatin1String("FALSE");
}

void TfrmOrders::warnInvoiced(const QString &invoiceNo, const QString &tail)
{
    msgBox->Execute(maWarning, QStringLiteral("هشدار!"),
                    QStringLiteral("برای این حواله فاکتور به شماره « ") + invoiceNo + QStringLiteral(" »") +
                        tail,
                    QStringLiteral("متوجه شدم!"), QString());
}

void TfrmOrders::openOrderForm()
{
    // The dialog writes: no statement of this list may still be reading.
    finishLoading();
    Screens::openDialog(QStringLiteral("frmOrder"), this);
}

void TfrmOrders::btnInvoiceAddClick()
{
    OrderFormMode = 0;
    openOrderForm();
}

void TfrmOrders::btnInvoiceEditClick()
{
    const QString number = selectedOrderNo();
    if (number.isEmpty())
        return;
    SelectedOrderNo = number;
    if (!selectedIsInvoiced()) {
        OrderFormMode = 1;
    } else {
        OrderFormMode = 3;
        warnInvoiced(selectedField(InvoiceNo),
                     QStringLiteral(" صادر شده است. شما نمی توانید آن را ویرایش نمایید."));
    }
    openOrderForm();
}

void TfrmOrders::btnInvoiceViewClick()
{
    const QString number = selectedOrderNo();
    if (number.isEmpty())
        return;
    OrderFormMode = 3;
    SelectedOrderNo = number;
    openOrderForm();
}

void TfrmOrders::btnInvoiceDeleteClick()
{
    const QString number = selectedOrderNo();
    if (number.isEmpty())
        return;
    if (!RoleGate::check())
        return;
    if (selectedIsInvoiced()) {
        warnInvoiced(selectedField(InvoiceNo), CannotDelete);
        return;
    }
    if (!msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                         QStringLiteral("آیا مطمئن به حذف حواله فروش هستید؟"), QStringLiteral("بله"),
                         QStringLiteral("خیر")))
        return;
    finishLoading();
    const StoreResult result = OrderStore::remove(number);
    if (result.status == StoreResult::Invoiced) {
        // Another copy of the program invoiced it after this list was read.
        warnInvoiced(result.detail, CannotDelete);
        return;
    }
    OrdersChanged.raise();
}

void TfrmOrders::btnOrderPrintClick()
{
    const QString number = selectedOrderNo();
    if (number.isEmpty())
        return;
    OrderPrinting::printTicket(number, this);
}

void TfrmOrders::btnOrderListPrintClick()
{
    if (selectedOrderNo().isEmpty())
        return;
    OrderPrinting::printList(m_printFilter.at(0), m_printFilter.at(1), m_printFilter.at(2), m_filter, this);
}

void TfrmOrders::btnFilterClick()
{
    m_filter->setVisible(!m_filter->isVisible());
}

void TfrmOrders::btnCloseClick()
{
    if (m_closing)
        return;
    m_closing = true;
    m_cursor.close();
    SelectedCustomerCode.clear();
    ReleaseScreen(this);
}
