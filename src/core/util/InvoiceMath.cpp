#include "util/InvoiceMath.h"

namespace InvoiceMath {

LineAmounts line(double quantity, double fee, double discount, double vatPercent)
{
    LineAmounts amounts;
    amounts.total = quantity * fee;
    amounts.afterDiscount = amounts.total - discount;
    amounts.tax = amounts.afterDiscount * vatPercent / 100;
    amounts.grandTotal = amounts.afterDiscount + amounts.tax;
    return amounts;
}

Totals totals(const QList<LineSums> &lines)
{
    Totals sums;
    for (const LineSums &l : lines) {
        sums.total += l.amounts.total;
        sums.discount += l.discount;
        sums.afterDiscount += l.amounts.afterDiscount;
        sums.tax += l.amounts.tax;
        sums.grandTotal += l.amounts.grandTotal;
    }
    return sums;
}

} // namespace InvoiceMath
