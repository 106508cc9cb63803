#pragma once

#include <QList>

// The amounts of an invoice. Lines are computed without rounding; only the footer rounds, to whole
// rials with halves away from zero.
namespace InvoiceMath {

struct LineAmounts
{
    double total = 0;         // quantity x fee
    double afterDiscount = 0; // total - discount
    double tax = 0;           // afterDiscount x VAT percent / 100
    double grandTotal = 0;    // afterDiscount + tax
};

LineAmounts line(double quantity, double fee, double discount, double vatPercent);

struct Totals
{
    double total = 0;
    double discount = 0;
    double afterDiscount = 0;
    double tax = 0;
    double grandTotal = 0; // the payable amount
};

// A line that takes part in the totals: its discount and its computed amounts.
struct LineSums
{
    double discount = 0;
    LineAmounts amounts;
};

// The exact sums of the lines; round them with LineMath::roundRial to show or store them.
Totals totals(const QList<LineSums> &lines);

} // namespace InvoiceMath
