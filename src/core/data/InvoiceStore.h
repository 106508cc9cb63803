#pragma once

#include "app/QueryCursor.h"
#include "app/RowSet.h"
#include "util/StoreResult.h"
#include "util/PeriodFilter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The kind of every invoice this program writes (ILST_Mode, Inv_ILST_Mode).
inline const QString InvoiceMode = QStringLiteral("1");

// One line of an invoice as the entry screen's grid holds it: every cell as text.
struct InvoiceLine
{
    QString row;         // Inv_Row, the line's number cell
    QString articleCode; // Inv_ArticleCode
    QString articleName; // ARTC_Name: read back, never stored
    QString quantity;    // Inv_QTY
    QString scale;       // ARTC_Scale: read back, never stored
    QString fee;         // Inv_Fee
    QString discount;    // Inv_Discount
};

// A stored invoice as the entry screen shows it; numbers as the engine shows them.
struct Invoice
{
    QString ILST_Index;
    QString ILST_Date;
    QString ILST_TaxPrecent;
    QString ILST_SellMode;
    QString ILST_Comment;
    QString ILST_TotalPrice;
    QString ILST_CUST_Code;
    QList<InvoiceLine> lines; // by Inv_Row; a line whose article is gone is not read
};

// The customer block of the invoice header.
struct InvoiceCustomer
{
    QString code;    // CUST_ID
    QString name;    // CUST_Name
    QString ecoCode; // CUST_ECO_Code
    QString meliCode;
    QString state;
    QString city;
    QString zip;
    QString telFax; // CUST_Phone1 + "-" + CUST_FAX + "-" + CUST_Phone2, each trimmed
    QString address;
};

// What the entry screen hands over to be saved.
struct InvoiceDraft
{
    QString number; // ILST_Index as typed
    QString date;   // "YYYY/MM/DD"
    double vatPercent = 9;
    QString sellMode; // "0" cash, "1" non-cash
    QString comment;
    QString customerCode;     // as typed
    QList<InvoiceLine> lines; // every line of the grid, in grid order
    // ORD_IND of the open orders the lines were filled from; saving marks those of them whose article
    // is on a stored line (and that are still open and the customer's).
    QList<double> filledOrders;
};

// The answer to checking or saving a draft.
struct InvoiceCheck
{
    // Done, or the refusal: field is ILST_Index (Missing, NotANumber, Duplicate), ILST_CUST_Code
    // (Missing, NotFound, OutOfRange), ILST_Date (Missing, BadDate), ILST_Comment (TooLong),
    // ILST_TaxPrecent (OutOfRange), or a line's Inv_ArticleCode (Missing, NotFound, OutOfRange),
    // Inv_QTY, Inv_Fee, Inv_Discount (NotANumber, OutOfRange: detail says the rule; a discount above
    // the line's total too), Inv_LineTotal (OutOfRange: past fifteen digits); `line` is then that
    // line's index.
    // Then ILST_TotalPrice (OutOfRange) and "lines" (Missing) for an invoice with no line to store.
    StoreResult result;
    int line = -1;
    QList<int> storedLines;  // indexes of the lines with a positive total: the ones stored
    QList<int> droppedLines; // lines not stored that hold an article code or a non-zero number
    double totalPrice = 0;   // ILST_TotalPrice: the stored lines' total, rounded to whole rials
    // save(): Invoiced with field ORD_IND when filled orders were taken by another invoice (or
    // deleted) since the fill; these are their numbers, and nothing was written.
    QList<double> takenOrders;

    bool ok() const { return result.ok(); }
};

// Every statement of the invoice screens: numbers, the VAT proposal, load, save and delete of an
// invoice of kind "1" with the marking and release of its delivery orders, the customer block of
// the header and the invoice list.
class InvoiceStore
{
public:
    // Largest ILST_Index of kind "1" + 1; 1 when there is none.
    static qint64 nextNumber();

    // The largest VAT percent among invoices of kind "1"; nullopt when none has one.
    static std::optional<double> largestVat();

    // The header and lines of invoice `number` of kind "1"; nullopt when there is no such header.
    static std::optional<Invoice> load(const QString &number);

    // The customer block for a code; nullopt when the code names no customer.
    static std::optional<InvoiceCustomer> customer(const QString &code);

    // Checks a draft without writing (save() also refuses a viewer: NotAllowed): the refusals of InvoiceCheck in the order listed there, and
    // which lines would be stored. isNew: a number that a stored invoice of kind "1" has is refused.
    static InvoiceCheck check(const InvoiceDraft &draft, bool isNew);

    // check() and, when it passes, in one transaction: replaces the invoice's header and lines (only
    // the stored lines, keeping their numbers), releases the orders of this number whose article is no
    // longer on a stored line (an edit), and marks the filled orders. Any failure leaves the invoice
    // and the orders as they were.
    static InvoiceCheck save(const InvoiceDraft &draft, bool isNew);

    // Deletes invoice `number` of kind "1" with its lines and opens again the orders that carry its
    // number, in one transaction. Missing/NotANumber for a number that is not a whole number,
    // NotAllowed for a viewer.
    static StoreResult remove(const QString &number);

    // The invoice list's columns: ILST_Index, ILST_Date, CUST_Name, CUST_ECO_Code, CUST_MeliCode,
    // Phones, ILST_TotalPrice, ILST_CUST_Code, TaxStatus (the tax office's state of the invoice in words).
    static const QStringList &listColumns();

    // Invoices of kinds "1" and "2" with their customers for a period, newest date first and the
    // highest number first within a date. The period's condition applies to both kinds. The cursor
    // lists listColumns(); list() reads it to its end.
    static QueryCursor openList(const PeriodFilter::Period &period);
    static RowSet list(const PeriodFilter::Period &period);

    // A customer's invoices for the list screen, oldest first (then by number): ILST_Index, ILST_Date,
    // CUST_Name, CUST_ECO_Code, CUST_MeliCode, Phones (telephoneText), ILST_TotalPrice, ILST_CUST_Code.
    static RowSet customerInvoices(double customerCode);

    // The invoice lists' telephone cell: the first and second telephone and the fax that are not
    // empty, trimmed, between " - " (no dash left hanging when one is missing).
    static QString telephoneText(const QString &phone1, const QString &phone2, const QString &fax);
};

// ---- Printing ----

// One invoice as its printout reads it.
struct InvoicePrint
{
    RowSet header; // the header with its customer: every column of InvoiceList and Customers
    RowSet lines;  // every column of Invoice, InvoiceList, Customers and Articles, by Inv_Row
};

namespace InvoicePrintStatements {

// Invoice `number`, kind "1" before any other kind of the same number. A line whose article is gone
// still comes (with its code), so the printed lines add up to the printed total. No header when
// the number names no invoice.
InvoicePrint invoice(const QString &number);

} // namespace InvoicePrintStatements
