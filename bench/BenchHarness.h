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
// Planned cases, to be added by whoever builds the code they measure:
//  - the order list through OrderStore into the grid model: program = the store's list call for a
//    period keyword plus the model reset, raw = RawSqlite::readAll of the same statement;
//  - the picker's customer list: the picker's store call (5,000 customers) against its statement;
//  - saving one order: the order store's save (delete and append in one transaction) against the
//    same two statements on RawSqlite; run it on a copy of the yard so the data stays as generated;
//  - filling the grid with 100,000 rows: a RowSet of 100,000 orders into the grid model and one
//    offscreen paint of the view (a figure with the time to the first painted screen, and the
//    memory the model holds per row).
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

} // namespace Bench
