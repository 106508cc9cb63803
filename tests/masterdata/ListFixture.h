#pragma once

#include "app/Sql.h"

// A small yard for the list tests: customers 12 (" Ali ", telephone 111 and fax 222), 13 (two
// telephones) and 14 (nothing); articles 1 and 2; two cost groups with three costs and their
// documents; invoices of 12 and 13; orders of 12 (one of 30,000 full and 12,000 empty) and one of 13
// without its empty weight.
inline void insertListFixture()
{
    const char *statements[] = {
        "INSERT INTO Customers (CUST_ID, CUST_Name, CUST_Phone1, CUST_Phone2, CUST_FAX) VALUES "
        "(12, ' Ali ', '111', '', '222'), (13, 'Sara', ' 111', '333 ', NULL), (14, 'Nima', NULL, NULL, NULL)",
        "INSERT INTO Articles (ARTC_Code, ARTC_Name, ARTC_Price) VALUES (1, 'Sand', 250000), "
        "(2, ' Gravel ', 1500000)",
        "INSERT INTO CostsGroup (CSTG_ID, CSTG_Description) VALUES (1, 'Vehicles'), (2, 'Office'), (3, "
        "'Empty')",
        "INSERT INTO Costs (COST_ID, COST_Name, COST_CSTG_ID) VALUES (10, 'Diesel', 1), (11, 'Tyres', 1), "
        "(20, 'Paper', 2)",
        "INSERT INTO Documents (DOC_ID, DOC_No, DOC_Date, DOC_CSTG_ID, DOC_COST_ID, DOC_Price) VALUES "
        "(1, 1, '1397/01/01', 1, 10, 5000), (2, 1, '1397/01/01', 1, 11, 7000), (3, 2, '1397/01/02', 2, 20, "
        "100)",
        "INSERT INTO InvoiceList (ILST_Index, ILST_Date, ILST_TotalPrice, ILST_Mode, ILST_CUST_Code) VALUES "
        "(1, '1397/02/01', 100000, '1', 12), (2, '1397/01/15', 5000, '1', 12), (3, '1397/01/20', 9, '1', 13)",
        "INSERT INTO Orders (ORD_IND, ORD_Date, ORD_Car_P1, ORD_Car_P2, ORD_Car_P3, ORD_Car_P4, "
        "ORD_Article_Code, ORD_NetWeight, ORD_FullWeight, ORD_CUST_Code, ORD_Invoiced) VALUES "
        "(1, '1397/05/20', '12', 'ب', '345', '67', 1, 12000, 30000, 12, 'FALSE'), "
        "(2, '1397/05/19', '1', 'ج', '2', '3', 2, 1000, 3000, 12, 'FALSE'), "
        "(3, '1397/05/21', '1', 'ج', '2', '3', 1, NULL, 3000, 13, 'FALSE')",
    };
    Transaction transaction;
    for (const char *sql : statements)
        Sql::exec(QString::fromUtf8(sql));
    transaction.commit();
}
