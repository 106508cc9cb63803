#pragma once

#include <QList>
#include <QString>
#include <functional>

// The benchmark registry of kvbench. Each file under bench/cases registers a provider that turns
// the context (the yard database and a few facts about its data) into cases. A timed case runs the
// program's own code path and, beside it, the same statement straight on SQLite; the report gives
// both medians and their ratio. A figure case measures something once (memory) in a fresh process.
//
// Adding a case: create bench/cases/<Something>Cases.cpp (picked up by CMake) with
//
//     static Bench::Register cases(40, "orderstore", [](const Bench::Context &context) {
//         return QList<Bench::Case>{{...}};
//     });
//
// A case that writes removes what it wrote (cleanup, rawCleanup, finish), so every run meets the
// yard as generated.
namespace Bench {

// What every case may use. The database is open on the shared connection when a provider runs.
struct Context
{
    QString programFolder; // the yard's program folder; the database is under DataBase/
    QString databaseFile;
    QString benchFolder;     // where the bench programs are (build/bench)
    QString programFile;     // the built program (build/KalvorSandInvoice)
    QString today;           // the busiest of the last days of the data, standing in for today
    int year = 0;            // today's Solar Hijri year
    double customerCode = 0; // the customer with the most orders
    qint64 customerOrders = 0;
    double typicalCustomerCode = 0; // the median customer by number of orders
    qint64 typicalCustomerOrders = 0;
    qint64 orders = 0;
};

using Path = std::function<qint64()>; // one run; returns the rows it read (or 1)

struct Case
{
    QString name;
    Path program;                  // the program's own code path
    Path raw;                      // the same statement on SQLite's C API, read-only connection
    Path loop;                     // optional: the statement in a plain QSqlQuery loop, reading every value
    int runs = 7;                  // timed samples of each path, after one warm-up run
    int repeat = 1;                // calls per sample, for paths far below a millisecond
    bool warmUp = true;            // one untimed run of each path first; pointless for runs of many seconds
    std::function<void()> cleanup; // after each program run, untimed (releases rows it holds)
    std::function<void()> rawCleanup; // after each raw run, untimed (undoes a raw write)
    std::function<void()> prepare;    // once before the first run, untimed (test data, a widget)
    std::function<void()> finish;     // once after the last run, untimed (removes what prepare added)
    // A figure case has only this: measured once, in a fresh process, and reported as text.
    std::function<QString()> figure;
    QString note;
};

using Provider = std::function<QList<Case>(const Context &)>;

// Registers a provider; rank orders the groups in the report.
struct Register
{
    Register(int rank, const char *group, Provider provider);
};

struct Entry
{
    int rank;
    QString group;
    Provider provider;
};
QList<Entry> registered();

// Resident memory of this process in bytes.
qint64 residentBytes();

// Reads up to limit rows (all when negative) of a statement through a plain forward-only QSqlQuery,
// touching every value: the Qt driver's share of a list, without the program's row storage.
qint64 qtLoop(const QString &sql, const QVariantList &values = {}, qint64 limit = -1);

} // namespace Bench
