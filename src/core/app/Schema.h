#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The ten tables as the program defines them, in creation order, each with its columns in order.
namespace Schema {

enum class ColumnType { Number, Text, LongText, Image };

struct Column
{
    QString name;
    ColumnType type;
    int length = 0; // maximum characters of a Text column
};

struct Table
{
    QString name;
    QList<Column> columns;
};

const QList<Table> &tables();

// "CREATE TABLE ..." for one table, mapped onto SQLite: NUMBER -> REAL, TEXT(n) -> TEXT with a
// length check, LONGTEXT -> TEXT, IMAGE -> BLOB; every text column compares without letter case.
QString createStatement(const Table &table);

// Added since the ten tables' first form. A database made before them gains them when it is opened,
// so every open database has them, and a backup made before them still restores.
struct AddedColumn
{
    QString table;
    Column column;
};
const QList<AddedColumn> &addedColumns(); // added with ALTER TABLE where missing
const QList<Table> &addedTables();        // created where missing

// One column's definition as createStatement writes it.
QString columnDefinition(const Column &column);
// A table's column names in the order the schema makes them (the first tables and the added ones).
QStringList columnNames(const QString &table);

// The statements' text with the blanks around parentheses and commas taken out: ALTER TABLE moves
// them in the stored statement, which means nothing.
QString comparableStatement(const QString &sql);

struct Index
{
    QString name;
    QString table;
    QStringList columns;   // the indexed columns (all must exist)
    QString expression{}; // indexed instead of the columns when set (an expression of them)
    QString where{};      // a partial index: only the rows where this condition holds
};

// An order no invoice has taken: ORD_Invoiced anything but "TRUE" in any letter case (the column
// compares without it). Written as two ranges, the same rows as <> with empty values excluded alike,
// so the indexes on the flag serve it; the partial index of open orders carries the same text, which
// is how the engine knows a statement under it may use that index.
QString openOrderCondition();

// Non-unique indexes for the columns the lists filter, join and sort by. The program never relies
// on them; they are created where their table and columns exist.
const QList<Index> &indexes();

} // namespace Schema
