#include "data/Dashboard.h"

#include "data/DashboardStore.h"
#include "util/Decimal.h"
#include "util/InvoiceMath.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <numeric>

namespace Dashboard {

Period Period::ending(const QDate &day)
{
    Period period;
    period.days = HijriMonths::daysEndingWith(day, PlotDays);
    period.today = period.days.last();
    period.month = HijriMonths::of(period.today);
    period.months = HijriMonths::endingWith(period.month, PlotMonths);
    return period;
}

namespace {

bool stopped(const std::atomic_bool *stop)
{
    return stop && *stop;
}

using Articles = QHash<QString, DashboardStore::Article>;

QString articleName(const Articles &articles, const QString &code)
{
    const QString name = articles.value(code).name;
    return name.isEmpty() ? code : name;
}

// Keys by their total, largest first (then by key, so equal totals keep one order).
template <typename Value>
QStringList byTotal(const QHash<QString, Value> &totals)
{
    QStringList keys = totals.keys();
    std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        const Value x = totals.value(a);
        const Value y = totals.value(b);
        return x != y ? x > y : a < b;
    });
    return keys;
}

// The Largest series by their sum, then one that sums all the rest (when there is any).
QList<Series> largestSeries(const QHash<QString, QList<double>> &values, int categories,
                            const std::function<QString(const QString &)> &name)
{
    QHash<QString, double> totals;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        totals.insert(it.key(), std::accumulate(it.value().cbegin(), it.value().cend(), 0.0));
    QList<Series> series;
    Series rest{QString(), QList<double>(categories, 0.0), true};
    bool anyRest = false;
    for (const QString &key : byTotal(totals)) {
        if (series.size() < Largest) {
            series << Series{name(key), values.value(key), false};
            continue;
        }
        anyRest = true;
        const QList<double> &these = values.value(key);
        for (int i = 0; i < categories; ++i)
            rest.values[i] += these.at(i);
    }
    if (anyRest)
        series << rest;
    return series;
}

QList<ArticleLoad> loads(const QHash<QString, double> &kg, const Articles &articles)
{
    QList<ArticleLoad> list;
    for (const QString &code : byTotal(kg))
        list << ArticleLoad{code, articleName(articles, code), kg.value(code)};
    return list;
}

void readOrders(const QString &connection, const Articles &articles, Reading &reading)
{
    const Period &period = reading.period;
    QHash<QString, int> dayIndex;
    for (int i = 0; i < period.days.size(); ++i)
        dayIndex.insert(period.days.at(i), i);
    const QString monthKey = period.month.key();
    QHash<QString, double> todayKg;
    QHash<QString, double> monthKg;
    QHash<QString, QList<double>> perDay;
    const QString from = qMin(period.days.first(), period.month.firstDay());
    for (const DashboardStore::OrderSum &sum : DashboardStore::ordersByDay(connection, from, period.month.lastDay())) {
        if (sum.date == period.today) {
            reading.today.trucks += sum.orders;
            reading.today.kg += sum.loadKg;
            todayKg[sum.article] += sum.loadKg;
        }
        if (sum.date.left(7) == monthKey) {
            reading.month.trucks += sum.orders;
            reading.month.kg += sum.loadKg;
            monthKg[sum.article] += sum.loadKg;
        }
        const auto day = dayIndex.constFind(sum.date);
        if (day != dayIndex.cend()) {
            QList<double> &tonnes = perDay[sum.article];
            if (tonnes.isEmpty())
                tonnes.resize(PlotDays, 0.0);
            tonnes[*day] += sum.loadKg / 1000;
        }
    }
    reading.today.articles = loads(todayKg, articles);
    reading.month.articles = loads(monthKg, articles);
    reading.tonnesPerDay = largestSeries(perDay, PlotDays, [&](const QString &code) { return articleName(articles, code); });
}

void readOpenOrders(const QString &connection, const Articles &articles, Reading &reading, const std::atomic_bool *stop)
{
    const QList<DashboardStore::OpenSum> open = DashboardStore::openOrders(connection);
    QHash<QString, UnbilledCustomer> customers;
    QHash<QString, Decimal> values;
    QHash<QString, std::optional<Decimal>> fees; // by article, read once each
    Decimal total;
    for (const DashboardStore::OpenSum &sum : open) {
        reading.openOrders += sum.orders;
        reading.openKg += sum.loadKg;
        UnbilledCustomer &customer = customers[sum.customer];
        customer.code = sum.customer;
        customer.orders += sum.orders;
        customer.kg += sum.loadKg;
        if (!reading.withAmounts)
            continue;
        if (stopped(stop))
            return;
        if (!fees.contains(sum.article)) {
            QVariant fee = DashboardStore::lastInvoicedFee(connection, sum.article);
            if (fee.isNull())
                fee = articles.value(sum.article).price;
            fees.insert(sum.article, Decimal::fromValue(fee));
        }
        const std::optional<Decimal> fee = fees.value(sum.article);
        const std::optional<Decimal> kg = Decimal::fromDouble(sum.loadKg);
        if (!fee || !kg)
            continue; // an article without a fee or price adds nothing to the estimate
        const Decimal value = *kg * *fee;
        values[sum.customer] += value;
        total += value;
    }
    QHash<QString, double> ranks;
    for (UnbilledCustomer &customer : customers) {
        if (reading.withAmounts)
            customer.value = InvoiceMath::rials(values.value(customer.code));
        ranks.insert(customer.code, reading.withAmounts ? values.value(customer.code).toDouble() : customer.kg);
    }
    if (reading.withAmounts)
        reading.openValue = InvoiceMath::rials(total);
    const QStringList largest = byTotal(ranks).mid(0, Largest);
    if (stopped(stop))
        return;
    const QHash<QString, QString> names = DashboardStore::customerNames(connection, largest);
    for (const QString &code : largest) {
        UnbilledCustomer customer = customers.value(code);
        customer.name = names.value(code);
        reading.unbilled << customer;
    }
}

void readInvoices(const QString &connection, Reading &reading)
{
    const Period &period = reading.period;
    QHash<QString, int> thisYear;
    QHash<QString, int> yearBefore;
    for (int i = 0; i < period.months.size(); ++i) {
        thisYear.insert(period.months.at(i).key(), i);
        yearBefore.insert(HijriMonths::add(period.months.at(i), -12).key(), i);
    }
    reading.invoicedPerMonth.values = QList<double>(PlotMonths, 0.0);
    reading.invoicedYearBefore.values = QList<double>(PlotMonths, 0.0);
    const QString from = HijriMonths::add(period.months.first(), -12).firstDay();
    const QHash<QString, double> days = DashboardStore::invoicedByDay(connection, from, period.month.lastDay());
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const QString month = it.key().left(7);
        if (it.key() == period.today)
            reading.today.invoiced += it.value();
        if (month == period.month.key())
            reading.month.invoiced += it.value();
        if (thisYear.contains(month))
            reading.invoicedPerMonth.values[thisYear.value(month)] += it.value();
        else if (yearBefore.contains(month))
            reading.invoicedYearBefore.values[yearBefore.value(month)] += it.value();
    }
}

void readCosts(const QString &connection, Reading &reading)
{
    const Period &period = reading.period;
    QHash<QString, int> monthIndex;
    for (int i = 0; i < period.months.size(); ++i)
        monthIndex.insert(period.months.at(i).key(), i);
    QHash<QString, QList<double>> perGroup;
    const QList<DashboardStore::CostSum> sums =
        DashboardStore::costsByDay(connection, period.months.first().firstDay(), period.month.lastDay());
    for (const DashboardStore::CostSum &sum : sums) {
        const QString month = sum.date.left(7);
        if (sum.date == period.today)
            reading.today.costs += sum.amount;
        if (month == period.month.key())
            reading.month.costs += sum.amount;
        const auto at = monthIndex.constFind(month);
        if (at == monthIndex.cend())
            continue;
        QList<double> &amounts = perGroup[sum.group];
        if (amounts.isEmpty())
            amounts.resize(PlotMonths, 0.0);
        amounts[*at] += sum.amount;
    }
    const QHash<QString, QString> groups = DashboardStore::costGroups(connection);
    reading.costsPerMonth = largestSeries(perGroup, PlotMonths, [&](const QString &code) {
        const QString name = groups.value(code);
        return name.isEmpty() ? code : name;
    });
}

} // namespace

Reading read(const QString &connection, const Period &period, bool withAmounts, const std::atomic_bool *stop)
{
    Reading reading;
    reading.period = period;
    reading.withAmounts = withAmounts;
    const Articles articles = DashboardStore::articles(connection);
    if (stopped(stop))
        return reading;
    readOrders(connection, articles, reading);
    if (stopped(stop))
        return reading;
    readOpenOrders(connection, articles, reading, stop);
    if (!withAmounts || stopped(stop))
        return reading;
    readInvoices(connection, reading);
    if (stopped(stop))
        return reading;
    readCosts(connection, reading);
    return reading;
}

} // namespace Dashboard
