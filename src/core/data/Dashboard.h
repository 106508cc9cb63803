#pragma once

#include "util/HijriMonths.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// The figures of the home screen's dashboard, read together from the stores' sums: today and this
// month, the orders no invoice has taken yet, and the series of its three plots.
namespace Dashboard {

constexpr int PlotDays = 30;
constexpr int PlotMonths = 12;
// Customers listed among the orders not yet invoiced, and series a plot shows before "the rest".
constexpr int Largest = 5;

struct Period
{
    QString today;                    // "YYYY/MM/DD"
    QStringList days;                 // PlotDays date texts, oldest first, ending today
    HijriMonths::Month month;         // this month
    QList<HijriMonths::Month> months; // PlotMonths months, oldest first, ending with this month

    // The period of a Gregorian day, as the clock gives it.
    static Period ending(const QDate &day);
};

struct ArticleLoad
{
    QString article; // code
    QString name;
    double kg = 0;
};

struct Figures
{
    qint64 trucks = 0; // orders
    double kg = 0;
    QList<ArticleLoad> articles; // by load, largest first
    double invoiced = 0;         // amounts: 0 unless read with them
    double costs = 0;
};

struct UnbilledCustomer
{
    QString code;
    QString name; // empty when the customer is gone
    qint64 orders = 0;
    double kg = 0;
    std::optional<qint64> value; // rials; only read with amounts
};

// One plotted series: a value per category of its plot. `rest` marks the sum of every series past
// the largest.
struct Series
{
    QString name;
    QList<double> values;
    bool rest = false;
};

struct Reading
{
    Period period;
    bool withAmounts = false;
    Figures today;
    Figures month;
    qint64 openOrders = 0;
    double openKg = 0;
    std::optional<qint64> openValue; // rials; only read with amounts
    QList<UnbilledCustomer> unbilled; // the Largest customers: by value with amounts, else by load
    QList<Series> tonnesPerDay;       // per article (tonnes), a value per day of period.days
    Series invoicedPerMonth;          // rials, a value per month of period.months
    Series invoicedYearBefore;        // the same months a year earlier
    QList<Series> costsPerMonth;      // per cost group (rials), a value per month of period.months
};

// Reads every figure on the named connection (empty: the shared one). Without amounts no statement
// touches invoices or cost documents: the amounts stay 0 and the value of the open orders unknown.
// Open orders are valued at the fee of each article's most recent invoice line, or the article's
// price when it was never invoiced. `stop` is looked at between statements; a stopped reading is
// incomplete.
Reading read(const QString &connection, const Period &period, bool withAmounts,
             const std::atomic_bool *stop = nullptr);

} // namespace Dashboard
