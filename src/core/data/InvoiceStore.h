#pragma once

#include "app/RowSet.h"

#include <QString>

// Statements on the invoice tables (InvoiceList, Invoice).
class InvoiceStore
{
public:
    // A customer's invoices for the list screen, oldest first (then by number): ILST_Index, ILST_Date,
    // CUST_Name, CUST_ECO_Code, CUST_MeliCode, Phones (telephoneText), ILST_TotalPrice, ILST_CUST_Code.
    static RowSet customerInvoices(double customerCode);

    // The same invoices with every column of InvoiceList and Customers, as the invoice list report
    // reads them.
    static RowSet customerInvoicesForPrint(double customerCode);

    // The invoice lists' telephone cell: first and second telephone each followed by " - " when not
    // empty, then the fax (all trimmed).
    static QString telephoneText(const QString &phone1, const QString &phone2, const QString &fax);
};
