#pragma once

#include <QList>
#include <QString>
#include <functional>

// A synthetic yard: years of delivery orders, invoices and cost documents written into the database
// of the open shared connection, for benchmarks and for looking at the program with realistic data.
namespace Yard {

struct Sizes
{
    int orders = 1'000'000;
    int customers = 5'000;
    int articles = 20;
    int costGroups = 30;
    int costs = 200;
    int invoices = 60'000;
    int documents = 20'000; // cost documents, each with one to four lines
    int firstYear = 1395;   // Solar Hijri years, both included
    int lastYear = 1404;
    int openDays = 21; // orders of the last days that no invoice has taken yet
    quint32 seed = 1402;
};

struct Summary
{
    qint64 orders = 0;
    qint64 invoicedOrders = 0;
    qint64 invoices = 0;
    qint64 invoiceLines = 0;
    qint64 documents = 0;
    qint64 documentLines = 0;
    QString firstDate;
    QString lastDate;
};

// One Solar Hijri day by the program's own date rule.
struct Day
{
    QString text; // "YYYY/MM/DD"
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0; // 1 Monday .. 7 Sunday; Friday (5) is the yard's day off
};

// Every day from firstYear/01/01 to the last day of lastYear, in order.
QList<Day> days(int firstYear, int lastYear);

// Fills the empty tables of the open database in one transaction. Sizes are clamped to what makes
// sense (at least one customer, article, cost group and cost). Throws DbError when the database
// already holds orders or a statement fails; then nothing is written.
Summary generate(const Sizes &sizes, const std::function<void(const QString &)> &progress = {});

} // namespace Yard
