#pragma once

#include "app/Sql.h"
#include "util/NumberText.h"

#include <QStringList>

// A small yard for the invoice tests: customers 5 (Ali, every field of the header) and 6 (Sara);
// articles 5 (Sand, 1000 a ton), 7 (Gravel, 2500 a kilogram) and 9 (Cement, no price). Customer 5 has
// open orders 1, 2, 3 of Sand (loads 10, 12, 8) and 4 of Gravel (load 20), and order 5 of Sand
// invoiced under 3; customer 6 has open order 6 of Sand (load 40).
inline void insertInvoiceFixture()
{
    const char *statements[] = {
        "INSERT INTO Customers (CUST_ID, CUST_Name, CUST_ECO_Code, CUST_MeliCode, CUST_Phone1, CUST_Phone2, "
        "CUST_FAX, CUST_State, CUST_City, CUST_ZIP, CUST_Address) VALUES "
        "(5, ' Ali ', '411', '0071', ' 111 ', '333', '222', 'Tehran', 'Rey', '1234567890', 'Road 1'), "
        "(6, 'Sara', NULL, NULL, '444', NULL, NULL, NULL, NULL, NULL, NULL)",
        "INSERT INTO Articles (ARTC_Code, ARTC_Name, ARTC_Scale, ARTC_Price) VALUES "
        "(5, 'Sand', 'تن', 1000), (7, 'Gravel', 'کیلوگرم', 2500), (9, 'Cement', 'کیسه', NULL)",
        "INSERT INTO Orders (ORD_IND, ORD_Date, ORD_Article_Code, ORD_NetWeight, ORD_FullWeight, ORD_CUST_Code, "
        "ORD_Invoiced, ORD_Invoiced_No) VALUES "
        "(1, '1402/01/10', 5, 100, 110, 5, 'FALSE', ''), (2, '1402/01/10', 5, 100, 112, 5, 'FALSE', ''), "
        "(3, '1402/01/11', 5, 100, 108, 5, 'FALSE', ''), (4, '1402/01/11', 7, 100, 120, 5, 'FALSE', ''), "
        "(5, '1402/01/01', 5, 100, 150, 5, 'TRUE', '3'), (6, '1402/01/11', 5, 100, 140, 6, 'FALSE', '')",
    };
    Transaction transaction;
    for (const char *sql : statements)
        Sql::exec(QString::fromUtf8(sql));
    transaction.commit();
}

// "ORD_IND:state:number" for every order, by number: "1:FALSE:", "5:TRUE:3".
inline QStringList orderStates()
{
    QStringList states;
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT ORD_IND, ORD_Invoiced, ORD_Invoiced_No FROM Orders ORDER BY ORD_IND"));
    for (const QVariantList &row : rows.rows)
        states << NumberText::fromValue(row.at(0)) + QLatin1Char(':') + NumberText::fromValue(row.at(1)) +
                      QLatin1Char(':') + NumberText::fromValue(row.at(2));
    return states;
}

inline int rowCount(const char *table)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}
