#pragma once

#include "util/StoreResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

// Shared steps of the stores that keep one record per typed code: turning an entry panel's texts
// into values to bind, checked against the table's columns before anything is written.
namespace TableRecord {

using Field = std::pair<QString, QString>; // column, text as the entry panel gives it

// A code or number typed by the user: Missing when empty, NotANumber when it does not read as a
// number (Persian digits and thousands separators are read as the number they show), OutOfRange
// outside what the column's rule allows (ValueRules).
StoreResult parseCode(const QString &column, const QString &text, double *code);

// The same reading for look-ups: nullopt when the code is empty or not a number, so that the
// look-up finds nothing.
std::optional<double> codeValue(const QString &text);

// One column's value to bind: a number column reads the text as a typed number by the column's rule
// (empty text gives null), a text column refuses more characters than the column holds. The text is taken as it is.
StoreResult toValue(const QString &table, const QString &column, const QString &text, QVariant *value);

// Every field in order; the first refusal stops and names its column.
StoreResult toValues(const QString &table, const QList<Field> &fields, QVariantList *values);

// Characters as the engine counts them (a character outside the basic plane counts once).
int characterCount(const QString &text);

// INSERT INTO table (columns) VALUES (?, ...).
void insert(const QString &table, const QStringList &columns, const QVariantList &values);

// True when a row of the table has the key; with ignoredKey set, rows holding that key do not count.
bool keyExists(const QString &table, const QString &keyColumn, double key, const QVariant &ignoredKey = {});

// Add (originalKey null) or replace the record of originalKey by fields, in one transaction:
// the signed-in user must be allowed to write (NotAllowed), the key field (the first) must be a
// number, the other values must fit their columns, a key that another record holds is refused.
// With inUse set, a replace that changes the code of a record in use is refused (InUse), checked
// inside the transaction. Replacing removes only the rows of originalKey.
StoreResult saveKeyed(const QString &table, const QList<Field> &fields, const QVariant &originalKey,
                      const std::function<bool(double)> &inUse = {});

// Deletes the rows of a typed code in one transaction, unless inUse(code) says that other rows refer
// to it: Done, NotAllowed, InUse, NotFound, or Missing/NotANumber for the code.
StoreResult removeKeyed(const QString &table, const QString &keyColumn, const QString &code,
                        const std::function<bool(double)> &inUse);

} // namespace TableRecord
