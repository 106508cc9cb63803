#include "data/InvoiceStore.h"

#include "app/Sql.h"
#include "util/NumberText.h"

namespace {

const QString CustomerInvoices =
    QStringLiteral(" FROM InvoiceList INNER JOIN Customers ON InvoiceList.ILST_CUST_Code = Customers.CUST_ID"
                   " WHERE InvoiceList.ILST_CUST_Code = Customers.CUST_ID AND Customers.CUST_ID = ?"
                   " ORDER BY InvoiceList.ILST_Date ASC, InvoiceList.ILST_Index ASC");

} // namespace

RowSet InvoiceStore::customerInvoices(double customerCode)
{
    const RowSet found =
        Sql::rows(QStringLiteral("SELECT InvoiceList.ILST_Index, InvoiceList.ILST_Date, Customers.CUST_Name, "
                                 "Customers.CUST_ECO_Code, Customers.CUST_MeliCode, Customers.CUST_Phone1, "
                                 "Customers.CUST_Phone2, Customers.CUST_FAX, InvoiceList.ILST_TotalPrice, "
                                 "InvoiceList.ILST_CUST_Code") +
                      CustomerInvoices,
                  {customerCode});
    RowSet rows;
    rows.columns = QStringList{QStringLiteral("ILST_Index"),      QStringLiteral("ILST_Date"),
                               QStringLiteral("CUST_Name"),       QStringLiteral("CUST_ECO_Code"),
                               QStringLiteral("CUST_MeliCode"),   QStringLiteral("Phones"),
                               QStringLiteral("ILST_TotalPrice"), QStringLiteral("ILST_CUST_Code")};
    for (const QVariantList &row : found.rows) {
        rows.rows << QVariantList{row[0],
                                  row[1],
                                  row[2],
                                  row[3],
                                  row[4],
                                  telephoneText(NumberText::fromValue(row[5]), NumberText::fromValue(row[6]),
                                                NumberText::fromValue(row[7])),
                                  row[8],
                                  row[9]};
    }
    return rows;
}

RowSet InvoiceStore::customerInvoicesForPrint(double customerCode)
{
    return Sql::rows(QStringLiteral("SELECT *") + CustomerInvoices, {customerCode});
}

QString InvoiceStore::telephoneText(const QString &phone1, const QString &phone2, const QString &fax)
{
    QString text;
    for (const QString &phone : {phone1.trimmed(), phone2.trimmed()}) {
        if (!phone.isEmpty())
            text += phone + QStringLiteral(" - ");
    }
    return text + fax.trimmed();
}
