#pragma once

#include "reportlayout/ReportLayout.h"

#include <QString>

class QWidget;
class DataGrid;
struct ListInput;

// The sales invoice and the invoice list, printed through the report templates beside the program.
// Each print reads its template afresh and ends when the (modal) preview is closed.
namespace InvoicePrinting {

inline const QString InvoiceTemplate = QStringLiteral("kvrptInvoice.fr3");
inline const QString InvoicePage = QStringLiteral("pgInvoice");
inline const QString ListTemplate = QStringLiteral("kvrptInvoiceList.fr3");
inline const QString ListPage = QStringLiteral("pgInvoiceList");

// What the ticks of the payment terms hold.
inline const QString Tick = QStringLiteral("×");

// The invoice: frxdsReport its lines, frxdsInvoice its header with the customer, "PriceText" the
// payable amount in words (an invoice without lines pays "صفر ریال"), and the tick of its payment
// terms. No datasets when the number names no invoice.
ReportRequest invoiceRequest(const QString &number);
// The invoice list of the rows given (the columns of InvoiceStore::listColumns).
ReportRequest listRequest(const RowSet &rows);

// The rows of a list grid as they stand: every field of its model, in the order shown.
RowSet gridRows(const DataGrid *grid);

// A number that names no invoice is reported instead of printing an empty form.
void printInvoice(const QString &number, QWidget *parent);
// The invoices the list grid shows, in its order.
void printList(const DataGrid *grid, QWidget *parent);
// The list screen's report of one customer's invoices (kind 0).
void printCustomerInvoices(const ListInput &input, QWidget *parent);

} // namespace InvoicePrinting
