/*
 * Builds the list screen's content for each kind from 0 to 8: a title, the grid columns, the rows
 * and a preselected row. load() dispatches on the kind. Kinds 1 to 4 take whole tables from the
 * article, customer and cost-group stores. Kinds 0 and 5 to 8 first turn their listed code from
 * ListInput into a number; when that fails they get an empty RowSet that still has the kind's
 * columns. After the rows are read, load() picks the preselected row by keyField and adds a name
 * from the last row by nameField. printRows() and printHeadingName() give the report kinds their
 * printed rows and heading.
 */
#include "data/ListStore.h"

#include "app/HandOver.h"
#include "app/Sql.h"
#include "app/TableRecord.h"
#include "data/ArticleStore.h"
#include "data/CostGroupStore.h"
#include "data/CustomerStore.h"
#include "data/OrderStore.h"
#include "util/NumberText.h"

namespace {

// Kinds 2 and 3 share these columns. CUST_Author has width 0, so it stays in the row set but is
// hidden in the grid.
QList<ListColumn> customerColumns()
{
    return {
        {QStringLiteral("CUST_ID"), QStringLiteral("کد مشتری"), 80},
        {QStringLiteral("CUST_Name"), QStringLiteral("نام مشتری"), 180},
        {QStringLiteral("CUST_Reg_Code"), QStringLiteral("شماره ثبت"), 100},
        {QStringLiteral("CUST_ECO_Code"), QStringLiteral("کد اقتصادی"), 100},
        {QStringLiteral("CUST_MeliCode"), QStringLiteral("کد/شناسه ملی"), 100},
        {QStringLiteral("CUST_Phone1"), QStringLiteral("تلفن تماس"), 100},
        {QStringLiteral("CUST_Phone2"), QStringLiteral("تلفن ثابت"), 100},
        {QStringLiteral("CUST_FAX"), QStringLiteral("دورنگار"), 100},
        {QStringLiteral("CUST_Mail"), QStringLiteral("آدرس ایمیل"), 150},
        {QStringLiteral("CUST_State"), QStringLiteral("استان"), 100},
        {QStringLiteral("CUST_City"), QStringLiteral("شهر"), 100},
        {QStringLiteral("CUST_ZIP"), QStringLiteral("کد پستی"), 90},
        {QStringLiteral("CUST_Address"), QStringLiteral("آدرس"), 250},
        {QStringLiteral("CUST_URL"), QStringLiteral("آدرس سایت"), 150},
        {QStringLiteral("CUST_Comment"), QStringLiteral("توضیحات"), 200},
        {QStringLiteral("CUST_Author"), QStringLiteral("کاربر"), 0},
    };
}

// Kind 1's columns; only ARTC_Price is flagged as money.
QList<ListColumn> articleColumns()
{
    return {
        {QStringLiteral("ARTC_Code"), QStringLiteral("کد کالا"), 80},
        {QStringLiteral("ARTC_Name"), QStringLiteral("نام کالا"), 200},
        {QStringLiteral("ARTC_Consumable"), QStringLiteral("مورد مصرف"), 200},
        {QStringLiteral("ARTC_Specifications"), QStringLiteral("مشخصات فنی"), 200},
        {QStringLiteral("ARTC_Scale"), QStringLiteral("مقیاس"), 80},
        {QStringLiteral("ARTC_Price"), QStringLiteral("قیمت محصول"), 100, true},
    };
}

// Shared by kinds 6 and 7. Plate and LoadWeight are not columns of Orders but cells built for each
// row. The invoiced state and number have width 0, so they are read but hidden.
QList<ListColumn> orderColumns()
{
    return {
        {QStringLiteral("ORD_IND"), QStringLiteral("شماره حواله"), 70},
        {QStringLiteral("ORD_Date"), QStringLiteral("تاریخ حواله"), 80},
        {QStringLiteral("ORD_Time"), QStringLiteral("ساعت حواله"), 70},
        {QStringLiteral("ORD_Car_Name"), QStringLiteral("نام خودرو"), 100},
        {QStringLiteral("ORD_Car_Type"), QStringLiteral("نوع خودرو "), 100},
        {QStringLiteral("Plate"), QStringLiteral("شماره ماشین"), 100},
        {QStringLiteral("ORD_Driver_Name"), QStringLiteral("نام راننده"), 150},
        {QStringLiteral("ARTC_Name"), QStringLiteral("نام کالا"), 150},
        {QStringLiteral("ORD_NetWeight"), QStringLiteral("وزن خالی"), 80, true},
        {QStringLiteral("ORD_FullWeight"), QStringLiteral("وزن پر"), 80, true},
        {QStringLiteral("LoadWeight"), QStringLiteral("وزن کل"), 80, true},
        {QStringLiteral("CUST_Name"), QStringLiteral("نام مشتری"), 150},
        {QStringLiteral("ORD_Invoiced"), QStringLiteral("فاکتور شد"), 0},
        {QStringLiteral("ORD_Invoiced_No"), QStringLiteral("شماره فاکتور"), 0},
    };
}

// Kind 8's select list. The inner joins leave out a document whose cost or cost group no longer
// exists. loadRows adds a WHERE on the cost, while printRows uses the list with no WHERE; both
// then append DocumentOrder.
const QString DocumentColumns = QStringLiteral(
    "SELECT Documents.DOC_No, Documents.DOC_Date, Documents.DOC_ID, Documents.DOC_CSTG_ID, "
    "CostsGroup.CSTG_Description, Documents.DOC_COST_ID, Costs.COST_Name, Documents.DOC_Description, "
    "Documents.DOC_Price FROM (Documents INNER JOIN Costs ON Documents.DOC_COST_ID = Costs.COST_ID) "
    "INNER JOIN CostsGroup ON Documents.DOC_CSTG_ID = CostsGroup.CSTG_ID");
const QString DocumentOrder = QStringLiteral(" ORDER BY Documents.DOC_No ASC, Documents.DOC_ID ASC");

// Used only by printRows for kinds 6 and 7, which select every column of the three tables. Because
// the joins are inner joins, an order whose article or customer is gone is not printed.
const QString OrderJoins =
    QStringLiteral(" FROM (Orders INNER JOIN Articles ON Orders.ORD_Article_Code = Articles.ARTC_Code)"
                   " INNER JOIN Customers ON Orders.ORD_CUST_Code = Customers.CUST_ID");

// Takes one bound value, the customer code, and carries its own ORDER BY, so callers only put a
// select list in front of it: customerInvoices names ten columns, printRows uses SELECT *.
const QString InvoiceJoins =
    QStringLiteral(" FROM InvoiceList INNER JOIN Customers ON InvoiceList.ILST_CUST_Code = Customers.CUST_ID"
                   " WHERE InvoiceList.ILST_CUST_Code = Customers.CUST_ID AND Customers.CUST_ID = ?"
                   " ORDER BY InvoiceList.ILST_Date ASC, InvoiceList.ILST_Index ASC");

// The field names of a column list, in the same order, so a RowSet's columns line up with the
// grid's.
QStringList fieldsOf(const QList<ListColumn> &columns)
{
    QStringList fields;
    for (const ListColumn &column : columns)
        fields << column.field;
    return fields;
}

// Kind 0's rows. The query reads ten columns, and each row is reshaped into the eight of
// columns(0): CUST_Phone1, CUST_Phone2 and CUST_FAX (positions 5 to 7) are folded into the single
// Phones cell. Cells are copied by position, so the select list and columns(0) must keep the same
// order.
RowSet customerInvoices(double code)
{
    const RowSet found =
        Sql::rows(QStringLiteral("SELECT InvoiceList.ILST_Index, InvoiceList.ILST_Date, Customers.CUST_Name, "
                                 "Customers.CUST_ECO_Code, Customers.CUST_MeliCode, Customers.CUST_Phone1, "
                                 "Customers.CUST_Phone2, Customers.CUST_FAX, InvoiceList.ILST_TotalPrice, "
                                 "InvoiceList.ILST_CUST_Code") +
                      InvoiceJoins,
                  {code});
    RowSet rows;
    rows.columns = fieldsOf(ListStore::columns(0));
    for (const QVariantList &row : found.rows) {
        rows.rows << QVariantList{row[0],
                                  row[1],
                                  row[2],
                                  row[3],
                                  row[4],
                                  ListStore::telephoneText(NumberText::fromValue(row[5]),
                                                           NumberText::fromValue(row[6]),
                                                           NumberText::fromValue(row[7])),
                                  row[8],
                                  row[9]};
    }
    return rows;
}

// The field whose code a chooser kind preselects, and the field the report kinds take the title's
// name from.
QString keyField(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("ARTC_Code");
    case 2:
    case 3:
        return QStringLiteral("CUST_ID");
    case 4:
        return QStringLiteral("CSTG_ID");
    case 5:
        return QStringLiteral("COST_ID");
    }
    return QString();
}

// Only the report kinds 0, 6, 7 and 8 have a name field. load() reads it from the last row of the
// result to complete the title.
QString nameField(int kind)
{
    switch (kind) {
    case 0:
    case 6:
        return QStringLiteral("CUST_Name");
    case 7:
        return QStringLiteral("ARTC_Name");
    case 8:
        return QStringLiteral("COST_Name");
    }
    return QString();
}

// The ListInput code that the chooser kinds 1 to 5 try to select; for each kind it pairs with the
// field keyField names.
QString preselectInput(int kind, const ListInput &input)
{
    switch (kind) {
    case 1:
        return input.articleCode;
    case 2:
    case 3:
        return input.customerCode;
    case 4:
        return input.costGroupId;
    case 5:
        return input.costId;
    }
    return QString();
}

// The code a report kind (or kind 5) lists rows for.
QString listedCode(int kind, const ListInput &input)
{
    switch (kind) {
    case 0:
    case 6:
        return input.customerCode;
    // Kind 5 lists the costs of a group, so its listed code is the group, while the cost it
    // preselects comes from preselectInput.
    case 5:
        return input.costGroupId;
    case 7:
        return input.articleCode;
    case 8:
        return input.costId;
    }
    return QString();
}

// Kinds 1 to 4 ignore the input and list whole tables. Kinds 0 and 5 to 8 need their listed code
// as a number first.
RowSet loadRows(int kind, const ListInput &input)
{
    switch (kind) {
    case 1:
        return ArticleStore::list();
    case 2:
    case 3:
        return CustomerStore::list();
    case 4:
        return CostGroupStore::list();
    default:
        break;
    }
    // Returned whenever the code is not a number, so the grid keeps its columns and the title
    // stays bare, because load() finds no row to take a name from.
    RowSet empty;
    empty.columns = fieldsOf(ListStore::columns(kind));
    const std::optional<double> code = TableRecord::codeValue(listedCode(kind, input));
    if (!code)
        return empty;
    switch (kind) {
    case 0:
        return customerInvoices(*code);
    case 5:
        return Sql::rows(
            QStringLiteral("SELECT Costs.COST_ID, Costs.COST_Name, Costs.COST_CSTG_ID, "
                           "CostsGroup.CSTG_Description FROM Costs INNER JOIN CostsGroup ON "
                           "Costs.COST_CSTG_ID = CostsGroup.CSTG_ID WHERE CSTG_ID = ? ORDER BY COST_ID"),
            {*code});
    // Kinds 6 and 7 pass the code text on and read the cursor to its end; here the numeric value
    // only serves to reject a code that is not a number.
    case 6:
        return OrderStore::openCustomerOrders(listedCode(kind, input)).fetchAll();
    case 7:
        return OrderStore::openArticleOrders(listedCode(kind, input)).fetchAll();
    case 8:
        return Sql::rows(DocumentColumns + QStringLiteral(" WHERE Documents.DOC_COST_ID = ?") + DocumentOrder,
                         {*code});
    }
    return empty;
}

} // namespace

ListInput ListInput::fromHandOver()
{
    return {SelectedCustomerCode, SelectedArticleCode, SelectedCostGroupID, SelectedCostID};
}

// Kinds 5 and 8 share one caption text.
QString ListStore::caption(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Ѻ فاکتورهای مشتری");
    case 1:
        return QStringLiteral("Ѻ لیست محصولات");
    case 2:
    case 3:
        return QStringLiteral("Ѻ لیست مشتری ها");
    case 4:
        return QStringLiteral("Ѻ لیست گروه هزینه ها");
    case 5:
        return QStringLiteral("Ѻ لیست هزینه ها");
    case 6:
        return QStringLiteral("Ѻ حواله های مشتری");
    case 7:
        return QStringLiteral("Ѻ لیست فروش محصول");
    case 8:
        return QStringLiteral("Ѻ لیست هزینه ها");
    }
    return QString();
}

QList<ListColumn> ListStore::columns(int kind)
{
    switch (kind) {
    case 0:
        return {
            {QStringLiteral("ILST_Index"), QStringLiteral("شماره فاکتور"), 125},
            {QStringLiteral("ILST_Date"), QStringLiteral("تاریخ"), 125},
            {QStringLiteral("CUST_Name"), QStringLiteral("نام مشتری"), 125},
            {QStringLiteral("CUST_ECO_Code"), QStringLiteral("کد اقتصادی"), 150},
            {QStringLiteral("CUST_MeliCode"), QStringLiteral("شناسه ملی"), 125},
            {QStringLiteral("Phones"), QStringLiteral("تلفن/فاکس"), 125},
            {QStringLiteral("ILST_TotalPrice"), QStringLiteral("مبلغ کل"), 125, true},
            {QStringLiteral("ILST_CUST_Code"), QStringLiteral("شماره مشتری"), 0},
        };
    case 1:
        return articleColumns();
    case 2:
    case 3:
        return customerColumns();
    case 4:
        return {
            {QStringLiteral("CSTG_ID"), QStringLiteral("کد گروه هزینه ها"), 125},
            {QStringLiteral("CSTG_Description"), QStringLiteral("نام گروه هزینه ها"), 200},
        };
    case 5:
        return {
            {QStringLiteral("COST_ID"), QStringLiteral("کد هزینه"), 125},
            {QStringLiteral("COST_Name"), QStringLiteral("نام هزینه"), 200},
            {QStringLiteral("COST_CSTG_ID"), QStringLiteral("کد گروه هزینه ها"), 0},
            {QStringLiteral("CSTG_Description"), QStringLiteral("نام گروه هزینه ها"), 200},
        };
    case 6:
    case 7:
        return orderColumns();
    case 8:
        return {
            {QStringLiteral("DOC_No"), QStringLiteral("شماره سند"), 80},
            {QStringLiteral("DOC_Date"), QStringLiteral("تاریخ"), 80},
            {QStringLiteral("DOC_ID"), QStringLiteral("ردیف"), 60},
            {QStringLiteral("DOC_CSTG_ID"), QStringLiteral("کد گروه هزینه ها"), 100},
            {QStringLiteral("CSTG_Description"), QStringLiteral("نام گروه هزینه ها"), 200},
            {QStringLiteral("DOC_COST_ID"), QStringLiteral("کد هزینه"), 100},
            {QStringLiteral("COST_Name"), QStringLiteral("نام هزینه"), 200},
            {QStringLiteral("DOC_Description"), QStringLiteral("شرح"), 250},
            {QStringLiteral("DOC_Price"), QStringLiteral("مبلغ"), 100, true},
        };
    }
    return {};
}

bool ListStore::isReport(int kind)
{
    return kind == 0 || kind == 6 || kind == 7 || kind == 8;
}

// Kind 5 reads two inputs: the group it lists and the cost it preselects. Every other kind in
// range reads one. For example, kind 5 with group "3" and cost "12" gives {"3", "12"}.
QStringList ListStore::inputsOf(int kind, const ListInput &input)
{
    switch (kind) {
    case 5:
        return {input.costGroupId, input.costId};
    case 1:
    case 2:
    case 3:
    case 4:
        return {preselectInput(kind, input)};
    case 0:
    case 6:
    case 7:
    case 8:
        return {listedCode(kind, input)};
    }
    return {};
}

ListResult ListStore::load(int kind, const ListInput &input)
{
    ListResult result;
    // An unknown kind returns the default ListResult: empty title, no columns, no rows, selected
    // row 0.
    if (kind < 0 || kind > 8)
        return result;
    result.title = caption(kind);
    result.columns = columns(kind);
    result.report = isReport(kind);
    result.rows = loadRows(kind, input);

    // Only the chooser kinds 1 to 5 have a key field, so the report kinds always keep selectedRow
    // at 0.
    const QString key = keyField(kind);
    if (!key.isEmpty()) {
        const QString wanted = preselectInput(kind, input);
        // Articles and customers compare only a code that was given; groups and costs always.
        if (kind > 3 || !wanted.isEmpty()) {
            // The first row whose key cell reads as the same text as the input is chosen; with no
            // match, selectedRow stays 0. For example, kind 1 with article code "12" selects the
            // first row whose ARTC_Code reads "12".
            for (int row = 0; row < result.rows.size(); ++row) {
                if (NumberText::fromValue(result.rows.value(row, key)) == wanted) {
                    result.selectedRow = row;
                    break;
                }
            }
        }
    }
    // The name comes from the last row; an empty result keeps the bare caption.
    const QString name = nameField(kind);
    if (!name.isEmpty() && !result.rows.isEmpty()) {
        result.title += QStringLiteral(" « ") +
                        NumberText::fromValue(result.rows.value(result.rows.size() - 1, name)).trimmed() +
                        QStringLiteral(" »");
    }
    return result;
}

RowSet ListStore::printRows(int kind, const ListInput &input)
{
    // Kind 8 prints every document of every cost, whatever cost the input names; its statement
    // takes no bound value.
    if (kind == 8)
        return Sql::rows(DocumentColumns + DocumentOrder);
    if (!isReport(kind))
        return RowSet();
    const std::optional<double> code = TableRecord::codeValue(listedCode(kind, input));
    if (!code)
        return RowSet();
    // Kind 0 reuses the invoice join with every column, in the same date-then-number order as the
    // grid.
    if (kind == 0)
        return Sql::rows(QStringLiteral("SELECT *") + InvoiceJoins, {*code});
    // Kind 6 filters on the order's customer column and kind 7 on the joined article's code; both
    // print oldest first.
    const QString where = kind == 6 ? QStringLiteral(" WHERE Orders.ORD_CUST_Code = ?")
                                    : QStringLiteral(" WHERE Articles.ARTC_Code = ?");
    return Sql::rows(QStringLiteral("SELECT *") + OrderJoins + where +
                         QStringLiteral(" ORDER BY Orders.ORD_Date ASC, Orders.ORD_IND ASC"),
                     {*code});
}

QString ListStore::printHeadingName(int kind, const ListInput &input)
{
    // Kinds 6 and 7 look up the trimmed code. A code that names no row, and every other kind, give
    // an empty name.
    if (kind == 6) {
        const std::optional<Customer> customer = CustomerStore::get(input.customerCode.trimmed());
        return customer ? customer->CUST_Name : QString();
    }
    if (kind == 7) {
        const std::optional<Article> article = ArticleStore::get(input.articleCode.trimmed());
        return article ? article->ARTC_Name : QString();
    }
    return QString();
}

// Trims each part, follows each non-empty telephone with " - " and puts the fax last. For example
// "111", "222", "333" gives "111 - 222 - 333", and "111", "", "333" gives "111 - 333".
QString ListStore::telephoneText(const QString &phone1, const QString &phone2, const QString &fax)
{
    QString text;
    for (const QString &phone : {phone1.trimmed(), phone2.trimmed()}) {
        if (!phone.isEmpty())
            text += phone + QStringLiteral(" - ");
    }
    return text + fax.trimmed();
}
