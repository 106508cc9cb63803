#include "app/Schema.h"
#include "app/SqlDialect.h"

#include <QRegularExpression>

namespace Schema {

namespace {
Column num(const char *name) { return {QLatin1String(name), ColumnType::Number, 0}; }
Column text(const char *name, int length) { return {QLatin1String(name), ColumnType::Text, length}; }
Column memo(const char *name) { return {QLatin1String(name), ColumnType::LongText, 0}; }
Column image(const char *name) { return {QLatin1String(name), ColumnType::Image, 0}; }
} // namespace

const QList<Table> &tables()
{
    static const QList<Table> all = {
        {QStringLiteral("Articles"),
         {num("ARTC_Code"), text("ARTC_Name", 100), memo("ARTC_Consumable"), memo("ARTC_Specifications"),
          text("ARTC_Scale", 60), num("ARTC_Price")}},
        {QStringLiteral("Customers"),
         {num("CUST_ID"), text("CUST_Name", 255), text("CUST_Reg_Code", 25), text("CUST_ECO_Code", 25),
          text("CUST_MeliCode", 25), text("CUST_Phone1", 150), text("CUST_Phone2", 150),
          text("CUST_FAX", 100), text("CUST_Mail", 150), text("CUST_State", 100), text("CUST_City", 100),
          text("CUST_ZIP", 20), memo("CUST_Address"), text("CUST_URL", 150), memo("CUST_Comment"),
          text("CUST_Author", 50)}},
        {QStringLiteral("Costs"), {num("COST_ID"), text("COST_Name", 255), num("COST_CSTG_ID")}},
        {QStringLiteral("Documents"),
         {num("DOC_ID"), num("DOC_No"), text("DOC_Date", 10), num("DOC_CSTG_ID"), num("DOC_COST_ID"),
          text("DOC_Description", 255), num("DOC_Price"), text("DOC_ECost_No", 255),
          text("DOC_ECost_Date", 10), text("DOC_EDoc_Description", 255)}},
        {QStringLiteral("CostsGroup"), {num("CSTG_ID"), text("CSTG_Description", 255)}},
        {QStringLiteral("Invoice"),
         {num("Inv_ILST_Index"), num("Inv_Row"), num("Inv_ArticleCode"), num("Inv_QTY"), num("Inv_Fee"),
          num("Inv_Discount"), text("Inv_ILST_Mode", 2)}},
        {QStringLiteral("InvoiceList"),
         {num("ILST_Index"), text("ILST_Date", 10), num("ILST_TaxPrecent"), text("ILST_SellMode", 1),
          text("ILST_Credit", 255), text("ILST_Comment", 255), num("ILST_TotalPrice"), text("ILST_Mode", 2),
          num("ILST_CUST_Code")}},
        {QStringLiteral("Orders"),
         {num("ORD_IND"), text("ORD_Date", 10), text("ORD_Time", 10), text("ORD_Car_Name", 50),
          text("ORD_Car_Type", 5), text("ORD_Car_P1", 3), text("ORD_Car_P2", 3), text("ORD_Car_P3", 3),
          text("ORD_Car_P4", 3), text("ORD_Driver_Name", 100), num("ORD_Article_Code"), num("ORD_NetWeight"),
          num("ORD_FullWeight"), num("ORD_CUST_Code"), memo("ORD_Target"), text("ORD_Invoiced", 5),
          text("ORD_Invoiced_No", 30)}},
        {QStringLiteral("Settings"),
         {text("COMP_Name", 100), text("COMP_EcoNo", 25), text("COMP_MeliCode", 20), text("COMP_State", 50),
          text("COMP_City", 50), text("COMP_Post", 10), text("COMP_TEL", 50), text("COMP_FAX", 20),
          text("COMP_Address", 255), text("COMP_EMAIL", 255), text("COMP_URL", 255),
          text("COMP_Description", 150), image("COMP_Logo"), text("COMP_Logo_FileName", 255),
          memo("COMP_ProductListComment")}},
        {QStringLiteral("Users"),
         {num("USER_No"), text("USER_ID", 50), text("USER_Email", 255), text("USER_Name", 255),
          text("USER_Family", 255), text("USER_Password", 255), text("USER_Roll", 1),
          text("USER_Photo_FileName", 255), image("USER_Photo")}},
    };
    return all;
}

const QList<AddedColumn> &addedColumns()
{
    // Where each order's weights came from: two letters, the empty weight's then the full weight's,
    // "S" taken from the weighbridge indicator, "T" typed. Empty on orders saved before.
    static const QList<AddedColumn> all = {
        {QStringLiteral("Orders"), text("ORD_WeightSource", 2)},
        // For the tax office: the article's 13-digit goods or service id and its unit of measure's code,
        // the buyer's kind (1 natural person, 2 legal person, 3 civil partnership, 4 foreign national),
        // the seller's tax memory ID and the address of the taxpayers' system.
        {QStringLiteral("Articles"), text("ARTC_TaxServiceID", 13)},
        {QStringLiteral("Articles"), text("ARTC_TaxUnit", 8)},
        {QStringLiteral("Customers"), text("CUST_BuyerKind", 1)},
        {QStringLiteral("Settings"), text("COMP_MemoryID", 6)},
        {QStringLiteral("Settings"), text("COMP_TaxAddress", 255)},
    };
    return all;
}

const QList<Table> &addedTables()
{
    static const QList<Table> all = {
        // Trucks weighed empty on the way in, waiting to be weighed full on the way out.
        {QStringLiteral("PendingWeighings"),
         {num("PW_ID"), text("PW_Date", 10), text("PW_Time", 10), text("PW_Car_Name", 50), text("PW_Car_Type", 5),
          text("PW_Car_P1", 3), text("PW_Car_P2", 3), text("PW_Car_P3", 3), text("PW_Car_P4", 3),
          text("PW_Driver_Name", 100), num("PW_CUST_Code"), num("PW_Article_Code"), num("PW_EmptyWeight"),
          text("PW_WeightSource", 1), memo("PW_Target")}},
        // Invoices on their way to the tax office: one row per packet (original, correction or
        // cancellation), kept after it is answered. TQ_ID is also the packet's serial in its tax ID.
        {QStringLiteral("TaxQueue"),
         {num("TQ_ID"), num("TQ_ILST_Index"), text("TQ_Subject", 1), text("TQ_TaxID", 22), text("TQ_RefTaxID", 22),
          memo("TQ_Packet"), text("TQ_Status", 10), memo("TQ_Reason"), text("TQ_Reference", 64), text("TQ_Uid", 40),
          num("TQ_Tries"), text("TQ_NextTry", 19), text("TQ_Created", 19)}},
        // The audit trail: one row per write, never changed or deleted by the program. Each row's
        // hash covers the row and the hash of the row before it.
        {QStringLiteral("AuditTrail"),
         {num("AUD_ID"), text("AUD_Date", 10), text("AUD_Time", 8), text("AUD_User", 50), text("AUD_Station", 255),
          text("AUD_Table", 30), text("AUD_Key", 255), text("AUD_Action", 30), memo("AUD_Old"), memo("AUD_New"),
          text("AUD_Hash", 64)}},
    };
    return all;
}

QStringList columnNames(const QString &table)
{
    QStringList names;
    for (const QList<Table> *list : {&tables(), &addedTables()}) {
        for (const Table &t : *list) {
            if (t.name != table)
                continue;
            for (const Column &c : t.columns)
                names << c.name;
        }
    }
    return names;
}

QString columnDefinition(const Column &c)
{
    switch (c.type) {
    case ColumnType::Number:
        return c.name + QLatin1Char(' ') + SqlDialect::numberType();
    case ColumnType::Text:
        return c.name + QLatin1Char(' ') + SqlDialect::textType(c.name, c.length);
    case ColumnType::LongText:
        return c.name + QLatin1Char(' ') + SqlDialect::longTextType();
    case ColumnType::Image:
        return c.name + QLatin1Char(' ') + SqlDialect::imageType();
    }
    return c.name;
}

QString createStatement(const Table &table)
{
    QStringList parts;
    for (const Column &c : table.columns)
        parts << columnDefinition(c);
    return QStringLiteral("CREATE TABLE %1 ( %2 )").arg(table.name, parts.join(QStringLiteral(", ")));
}

QString comparableStatement(const QString &sql)
{
    static const QRegularExpression blanks(QStringLiteral("\\s*([(),])\\s*"));
    return sql.simplified().replace(blanks, QStringLiteral("\\1"));
}

QString openOrderCondition()
{
    return QStringLiteral("(ORD_Invoiced < 'TRUE' OR ORD_Invoiced > 'TRUE')");
}

const QList<Index> &indexes()
{
    auto idx = [](const char *table, QStringList columns) {
        return Index{QStringLiteral("ix_%1_%2").arg(QLatin1String(table), columns.join(QLatin1Char('_'))),
                     QLatin1String(table), columns};
    };
    static const QList<Index> all = {
        idx("Orders", {QStringLiteral("ORD_IND")}),
        // Date first, number second: serves both the date ranges and the list's sort order.
        idx("Orders", {QStringLiteral("ORD_Date"), QStringLiteral("ORD_IND")}),
        idx("Orders", {QStringLiteral("ORD_CUST_Code"), QStringLiteral("ORD_Invoiced")}),
        // One customer's orders come out newest first without sorting them.
        idx("Orders", {QStringLiteral("ORD_CUST_Code"), QStringLiteral("ORD_Date"), QStringLiteral("ORD_IND")}),
        idx("Orders", {QStringLiteral("ORD_Article_Code")}),
        // The order list sorts by a header click on any column: an index each, so that the first page
        // of a million orders comes without a sort.
        idx("Orders", {QStringLiteral("ORD_Time")}),
        idx("Orders", {QStringLiteral("ORD_Car_Name")}),
        idx("Orders", {QStringLiteral("ORD_Car_Type")}),
        idx("Orders", {QStringLiteral("ORD_Driver_Name")}),
        idx("Orders", {QStringLiteral("ORD_Car_P4"), QStringLiteral("ORD_Car_P3"), QStringLiteral("ORD_Car_P2"),
                       QStringLiteral("ORD_Car_P1")}),
        idx("Orders", {QStringLiteral("ORD_NetWeight")}),
        idx("Orders", {QStringLiteral("ORD_FullWeight")}),
        Index{QStringLiteral("ix_Orders_LoadWeight"), QStringLiteral("Orders"),
              {QStringLiteral("ORD_FullWeight"), QStringLiteral("ORD_NetWeight")},
              QStringLiteral("(ORD_FullWeight - ORD_NetWeight)")},
        idx("Orders", {QStringLiteral("ORD_Invoiced")}),
        // Deleting or editing an invoice finds its orders by the number they carry.
        idx("Orders", {QStringLiteral("ORD_Invoiced_No")}),
        idx("InvoiceList", {QStringLiteral("ILST_Index")}),
        idx("InvoiceList", {QStringLiteral("ILST_Date")}),
        idx("InvoiceList", {QStringLiteral("ILST_Date"), QStringLiteral("ILST_Index")}),
        idx("InvoiceList", {QStringLiteral("ILST_CUST_Code")}),
        idx("Invoice", {QStringLiteral("Inv_ILST_Index")}),
        idx("Invoice", {QStringLiteral("Inv_ArticleCode")}),
        // An article's most recent invoice line, for the fee its open orders are valued at.
        idx("Invoice", {QStringLiteral("Inv_ArticleCode"), QStringLiteral("Inv_ILST_Index"), QStringLiteral("Inv_Row")}),
        // The orders no invoice has taken yet, summed per customer and article: only those rows.
        Index{QStringLiteral("ix_Orders_Open"), QStringLiteral("Orders"),
              {QStringLiteral("ORD_CUST_Code"), QStringLiteral("ORD_Article_Code")}, QString(),
              openOrderCondition()},
        idx("Documents", {QStringLiteral("DOC_No")}),
        idx("Documents", {QStringLiteral("DOC_Date")}),
        idx("Documents", {QStringLiteral("DOC_CSTG_ID")}),
        idx("Documents", {QStringLiteral("DOC_COST_ID")}),
        idx("Articles", {QStringLiteral("ARTC_Code")}),
        idx("Articles", {QStringLiteral("ARTC_Name")}),
        idx("Customers", {QStringLiteral("CUST_ID")}),
        idx("Customers", {QStringLiteral("CUST_Name")}),
        idx("Costs", {QStringLiteral("COST_ID")}),
        idx("Costs", {QStringLiteral("COST_CSTG_ID")}),
        idx("CostsGroup", {QStringLiteral("CSTG_ID")}),
        idx("Users", {QStringLiteral("USER_ID")}),
        // The last weighing of a plate, for its stored tare.
        idx("Orders", {QStringLiteral("ORD_Car_P1"), QStringLiteral("ORD_Car_P2"), QStringLiteral("ORD_Car_P3"),
                       QStringLiteral("ORD_Car_P4"), QStringLiteral("ORD_Date"), QStringLiteral("ORD_IND")}),
        // The invoice list's status column and the sender's next packet.
        idx("TaxQueue", {QStringLiteral("TQ_ILST_Index"), QStringLiteral("TQ_ID")}),
        idx("TaxQueue", {QStringLiteral("TQ_Status"), QStringLiteral("TQ_ID")}),
        // The trail: its order and a record's history. Every index is one more page each save writes,
        // so none for its dates: they rise with AUD_ID, and a recent period comes first in that order.
        idx("AuditTrail", {QStringLiteral("AUD_ID")}),
        idx("AuditTrail", {QStringLiteral("AUD_Table"), QStringLiteral("AUD_Key"), QStringLiteral("AUD_ID")}),
    };
    return all;
}

} // namespace Schema
