#include "masterdata/CustomerTab.h"

#include "app/HandOver.h"
#include "widgets/AppFonts.h"
#include "widgets/Look.h"
#include "widgets/kvButton.h"
#include "widgets/kvGrid.h"
#include "widgets/kvLabel.h"
#include "widgets/kvMessageBox.h"
#include "widgets/Screens.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString AddCaption = QStringLiteral("افزودن Է");
const QString UpdateCaption = QStringLiteral("بروز رسانی Ӓ");

} // namespace

CustomerTab::CustomerTab(TkvMessageBox *messageBox, QWidget *parent) : BaseDataTab(messageBox, parent)
{
    setObjectName(QStringLiteral("tabCustomers"));
    // Entry order, grid order and table order are one.
    m_fields = {
        {QStringLiteral("CUST_ID"), &Customer::CUST_ID, QStringLiteral("کد مشتری :"),
         QStringLiteral("کد مشتری"), 80, nullptr},
        {QStringLiteral("CUST_Name"), &Customer::CUST_Name, QStringLiteral("نام مشتری :"),
         QStringLiteral("نام مشتری"), 180, nullptr},
        {QStringLiteral("CUST_Reg_Code"), &Customer::CUST_Reg_Code, QStringLiteral("شماره ثبت :"),
         QStringLiteral("شماره ثبت"), 100, nullptr},
        {QStringLiteral("CUST_ECO_Code"), &Customer::CUST_ECO_Code, QStringLiteral("کد اقتصادی :"),
         QStringLiteral("کد اقتصادی"), 100, nullptr},
        {QStringLiteral("CUST_MeliCode"), &Customer::CUST_MeliCode, QStringLiteral("کد/شناسه ملی :"),
         QStringLiteral("کد/شناسه ملی"), 100, nullptr},
        {QStringLiteral("CUST_Phone1"), &Customer::CUST_Phone1, QStringLiteral("تلفن تماس :"),
         QStringLiteral("تلفن تماس"), 100, nullptr},
        {QStringLiteral("CUST_Phone2"), &Customer::CUST_Phone2, QStringLiteral("تلفن ثابت :"),
         QStringLiteral("تلفن ثابت"), 100, nullptr},
        {QStringLiteral("CUST_FAX"), &Customer::CUST_FAX, QStringLiteral("دورنگار :"),
         QStringLiteral("دورنگار"), 100, nullptr},
        {QStringLiteral("CUST_Mail"), &Customer::CUST_Mail, QStringLiteral("آدرس ایمیل :"),
         QStringLiteral("آدرس ایمیل"), 150, nullptr},
        {QStringLiteral("CUST_State"), &Customer::CUST_State, QStringLiteral("استان :"),
         QStringLiteral("استان"), 100, nullptr},
        {QStringLiteral("CUST_City"), &Customer::CUST_City, QStringLiteral("شهر :"), QStringLiteral("شهر"),
         100, nullptr},
        {QStringLiteral("CUST_ZIP"), &Customer::CUST_ZIP, QStringLiteral("کد پستی :"),
         QStringLiteral("کد پستی"), 90, nullptr},
        {QStringLiteral("CUST_Address"), &Customer::CUST_Address, QStringLiteral("آدرس :"),
         QStringLiteral("آدرس"), 250, nullptr},
        {QStringLiteral("CUST_URL"), &Customer::CUST_URL, QStringLiteral("آدرس سایت :"),
         QStringLiteral("آدرس سایت"), 150, nullptr},
        {QStringLiteral("CUST_Comment"), &Customer::CUST_Comment, QStringLiteral("توضیحات :"),
         QStringLiteral("توضیحات"), 200, nullptr},
        {QStringLiteral("CUST_Author"), &Customer::CUST_Author, QString(), QStringLiteral("کاربر"), 0,
         nullptr},
    };

    sgCustomers = grid("sgCustomers");
    auto *btnCustomerEdit = commandButton("btnCustomerEdit", QStringLiteral("ویرایش ԫ"), this);
    auto *btnCustomerInvoices = commandButton("btnCustomerInvoices", QStringLiteral("فاکتورها ͙"), this);
    auto *btnCustomerOrders = commandButton("btnCustomerOrders", QStringLiteral("حواله ها ̞"), this);
    auto *btnCustomerSearch = commandButton("btnCustomerSearch", QStringLiteral("جستجو Ֆ"), this);
    auto *btnCustomerDelete = commandButton("btnCustomerDelete", QStringLiteral("پاک کردن Β"), this);
    connect(btnCustomerEdit, &TkvButton::OnClick, this, &CustomerTab::btnCustomerEditClick);
    connect(btnCustomerInvoices, &TkvButton::OnClick, this, &CustomerTab::btnCustomerInvoicesClick);
    connect(btnCustomerOrders, &TkvButton::OnClick, this, &CustomerTab::btnCustomerOrdersClick);
    connect(btnCustomerSearch, &TkvButton::OnClick, this, &CustomerTab::btnCustomerSearchClick);
    connect(btnCustomerDelete, &TkvButton::OnClick, this, &CustomerTab::btnCustomerDeleteClick);

    sbxCustomer = scrollingPanel("sbxCustomer", buildEntryPanel());
    layOut(sbxCustomer,
           {btnCustomerEdit, btnCustomerInvoices, btnCustomerOrders, btnCustomerSearch, btnCustomerDelete},
           sgCustomers);
    InitCustomerGrid();
}

QWidget *CustomerTab::buildEntryPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlCustomer"));
    auto *title = fieldLabel("lblCustomerTitle", QStringLiteral("مشخصات مشتری ها"), panel);
    title->setFont(AppFonts::melisa(16, true));
    title->setTextColor(Look::Red);

    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(6);
    QWidget *previous = nullptr;
    for (Field &f : m_fields) {
        if (f.label.isEmpty())
            continue; // the author comes from the signed-in user
        const bool several =
            f.column == QLatin1String("CUST_Address") || f.column == QLatin1String("CUST_Comment");
        f.edit = several
                     ? static_cast<QWidget *>(memo(qPrintable(QStringLiteral("mmo") + f.column), panel))
                     : static_cast<QWidget *>(lineEdit(qPrintable(QStringLiteral("edt") + f.column), panel));
        const int row = rows->rowCount();
        rows->addWidget(fieldLabel(qPrintable(QStringLiteral("lbl") + f.column), f.label, panel), row, 0,
                        several ? Qt::AlignTop : Qt::AlignVCenter);
        rows->addWidget(f.edit, row, 1);
        if (previous)
            setTabOrder(previous, f.edit);
        previous = f.edit;
    }

    btnCustomerAdd = commandButton("btnCustomerAdd", AddCaption, panel);
    btnCustomerAdd->setColor(Look::Red);
    btnCustomerAdd->setTextColor(Qt::white);
    btnCustomerAdd->setHotColor(Look::Red.darker(115));
    btnCustomerAdd->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(previous, btnCustomerAdd);
    connect(btnCustomerAdd, &TkvButton::OnClick, this, &CustomerTab::btnCustomerAddClick);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 12, 4);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addLayout(rows);
    layout->addSpacing(8);
    layout->addWidget(btnCustomerAdd);
    layout->addStretch();
    return panel;
}

const CustomerTab::Field *CustomerTab::field(const QString &column) const
{
    for (const Field &f : m_fields) {
        if (f.column == column)
            return &f;
    }
    return nullptr;
}

void CustomerTab::scrollToTop()
{
    sbxCustomer->verticalScrollBar()->setValue(0);
}

void CustomerTab::tabCustomersShow()
{
    EditMode = 0;
    m_editing = false;
    LoadCustomers();
}

void CustomerTab::InitCustomerGrid()
{
    GridColumns columns;
    for (const Field &f : m_fields)
        columns.append({f.header, f.column, f.width});
    sgCustomers->setColumns(columns);
    sgCustomers->setRows(RowSet{});
}

void CustomerTab::ClearCustomerFields()
{
    for (const Field &f : m_fields) {
        if (f.edit)
            setTextOf(f.edit, QString());
    }
}

void CustomerTab::fillGrid()
{
    InitCustomerGrid();
    sgCustomers->setRows(CustomerStore::list());
}

void CustomerTab::LoadCustomers()
{
    InitCustomerGrid();
    ClearCustomerFields();
    sgCustomers->setRows(CustomerStore::list());
}

Customer CustomerTab::entered() const
{
    Customer customer;
    for (const Field &f : m_fields) {
        if (f.edit)
            customer.*f.member = textOf(f.edit);
    }
    return customer;
}

void CustomerTab::showCustomer(const Customer &customer)
{
    for (const Field &f : m_fields) {
        if (f.edit)
            setTextOf(f.edit, customer.*f.member);
    }
}

void CustomerTab::btnCustomerEditClick()
{
    const QString code = selectedCode(sgCustomers);
    // A row without a code leaves whatever edit is going on as it is.
    if (code.isEmpty())
        return;
    CUST_ID = code;
    m_editing = true;
    EditMode = 1;
    if (const std::optional<Customer> customer = CustomerStore::get(code)) {
        showCustomer(*customer);
        btnCustomerAdd->setCaption(UpdateCaption);
    }
}

void CustomerTab::btnCustomerAddClick()
{
    const Customer customer = entered();
    const StoreResult result = m_editing ? CustomerStore::update(CUST_ID, customer, CurrentUserID)
                                         : CustomerStore::add(customer, CurrentUserID);
    if (result.status == StoreResult::Duplicate) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), QStringLiteral("کد کاربری تکراری می باشد."),
                        QStringLiteral("فهمیدم"), QString());
    } else if (!result.ok()) {
        // Nothing was written: the user corrects the value and presses again.
        const Field *f = field(result.field);
        warnRefusal(result, f ? f->header : result.field, f ? f->edit : nullptr, sbxCustomer);
        return;
    }
    endEdit();
}

void CustomerTab::endEdit()
{
    btnCustomerAdd->setCaption(AddCaption);
    EditMode = 0;
    m_editing = false;
    LoadCustomers();
    scrollToTop();
    field(QStringLiteral("CUST_ID"))->edit->setFocus();
}

void CustomerTab::btnCustomerDeleteClick()
{
    const QString code = selectedCode(sgCustomers);
    if (code.isEmpty())
        return;
    const QString inUse = QStringLiteral("مشتری انتخاب شده دارای گردش مالی می باشد و قابل پاک شدن نیست.");
    if (CustomerStore::isInUse(code)) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), inUse, QString(), QStringLiteral("خروج"));
        return;
    }
    if (!msgBox->Execute(
            maWarning, QStringLiteral("هشدار"),
            QStringLiteral("در صورت حذف مشتری، کلیه اطلاعات آن از بین خواهد رفت. آیا مطمئن هستید؟"),
            QStringLiteral("حذف کن!"), QStringLiteral("خروج")))
        return;
    if (CustomerStore::remove(code).status == StoreResult::InUse)
        msgBox->Execute(maWarning, QStringLiteral("هشدار"), inUse, QString(), QStringLiteral("خروج"));

    if (m_editing && sameCode(code, CUST_ID))
        endEdit(); // the customer under edit is gone: nothing left to update
    else if (m_editing)
        fillGrid(); // another customer: the edit and its typed data stay
    else
        LoadCustomers();
}

void CustomerTab::btnCustomerSearchClick()
{
    sgCustomers->toggleFindBar();
}

void CustomerTab::openList(int kind)
{
    const QString code = selectedCode(sgCustomers);
    if (code.isEmpty())
        return;
    PickKind = kind;
    SelectedCustomerCode = code;
    ShowFrame(QStringLiteral("List"));
}

void CustomerTab::btnCustomerInvoicesClick()
{
    openList(Pick::CustomerInvoices);
}

void CustomerTab::btnCustomerOrdersClick()
{
    openList(Pick::CustomerOrders);
}
