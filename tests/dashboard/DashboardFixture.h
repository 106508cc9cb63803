#pragma once

#include "app/Sql.h"

#include <QCalendar>
#include <QDate>

// A small yard over the last two days of the leap year 1403: customers 1 (Ali) and 2 (Bahar);
// articles 10 (Sand, price 100) and 20 (Gravel, price 200).
//   1403/12/29  order 1: Ali, Sand, 10,000 kg, invoiced on invoice 1 (Sand at 150)
//               order 2: Bahar, Gravel, 12,000 kg, open
//   1403/12/30  order 3: Ali, Sand, 8,000 kg, open; order 4: Ali, Gravel, 5,000 kg, open
// Invoice 2, written after invoice 1 but dated 1403/12/28, sells Sand at 170 without orders. Cost
// documents: 500,000 of group 1 (Fuel) on 1403/12/30 and 200,000 of group 2 (Repairs) on 1403/11/15.
inline void insertDashboardFixture()
{
    const char *statements[] = {
        "INSERT INTO Customers (CUST_ID, CUST_Name) VALUES (1, 'Ali'), (2, 'Bahar')",
        "INSERT INTO Articles (ARTC_Code, ARTC_Name, ARTC_Price) VALUES (10, 'Sand', 100), (20, 'Gravel', 200)",
        "INSERT INTO Orders (ORD_IND, ORD_Date, ORD_Article_Code, ORD_NetWeight, ORD_FullWeight, ORD_CUST_Code, "
        "ORD_Invoiced, ORD_Invoiced_No) VALUES "
        "(1, '1403/12/29', 10, 5000, 15000, 1, 'TRUE', '1'), (2, '1403/12/29', 20, 6000, 18000, 2, 'FALSE', ''), "
        "(3, '1403/12/30', 10, 5000, 13000, 1, 'FALSE', ''), (4, '1403/12/30', 20, 5000, 10000, 1, 'FALSE', '')",
        "INSERT INTO InvoiceList (ILST_Index, ILST_Date, ILST_TaxPrecent, ILST_TotalPrice, ILST_Mode, ILST_CUST_Code) "
        "VALUES (1, '1403/12/29', 9, 1635000, '1', 1), (2, '1403/12/28', 9, 185, '1', 2)",
        "INSERT INTO Invoice (Inv_ILST_Index, Inv_Row, Inv_ArticleCode, Inv_QTY, Inv_Fee, Inv_Discount, Inv_ILST_Mode) "
        "VALUES (1, 1, 10, 10000, 150, 0, '1'), (2, 1, 10, 1, 170, 0, '1')",
        "INSERT INTO CostsGroup (CSTG_ID, CSTG_Description) VALUES (1, 'Fuel'), (2, 'Repairs')",
        "INSERT INTO Documents (DOC_ID, DOC_No, DOC_Date, DOC_CSTG_ID, DOC_COST_ID, DOC_Price) VALUES "
        "(1, 1, '1403/12/30', 1, 11, 500000), (2, 2, '1403/11/15', 2, 21, 200000)",
    };
    Transaction transaction;
    for (const char *sql : statements)
        Sql::exec(QString::fromUtf8(sql));
    transaction.commit();
}

// The Gregorian day of a Solar Hijri date, as the clock would give it.
inline QDate hijriDay(int year, int month, int day)
{
    return QCalendar(QCalendar::System::Jalali).dateFromParts(year, month, day);
}
