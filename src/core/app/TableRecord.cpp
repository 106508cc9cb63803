#include "app/TableRecord.h"

#include "app/Access.h"
#include "app/AuditTrail.h"
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/Sql.h"
#include "util/NumberText.h"
#include "util/ValueRules.h"

namespace TableRecord {

namespace {

const Schema::Column &schemaColumn(const QString &table, const QString &column)
{
    for (const QList<Schema::Table> *tables : {&Schema::tables(), &Schema::addedTables()}) {
        for (const Schema::Table &t : *tables) {
            if (t.name != table)
                continue;
            for (const Schema::Column &c : t.columns) {
                if (c.name == column)
                    return c;
            }
        }
    }
    for (const Schema::AddedColumn &added : Schema::addedColumns())
        if (added.table == table && added.column.name == column)
            return added.column;
    throw DbError(QStringLiteral("Unknown column %1.%2").arg(table, column));
}

} // namespace

StoreResult parseCode(const QString &column, const QString &text, double *code)
{
    return ValueRules::read(column, text, code);
}

std::optional<double> codeValue(const QString &text)
{
    bool ok = false;
    const double value = NumberText::parse(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

int characterCount(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

StoreResult toValue(const QString &table, const QString &column, const QString &text, QVariant *value)
{
    const Schema::Column &c = schemaColumn(table, column);
    switch (c.type) {
    case Schema::ColumnType::Number: {
        if (text.trimmed().isEmpty()) {
            *value = QVariant(QMetaType::fromType<double>());
            return StoreResult::done();
        }
        double number = 0;
        const StoreResult result = ValueRules::read(column, text, &number);
        if (!result.ok())
            return result;
        *value = number;
        return StoreResult::done();
    }
    case Schema::ColumnType::Text:
        if (characterCount(text) > c.length)
            return StoreResult::refuse(StoreResult::TooLong, column, c.length);
        *value = text;
        return StoreResult::done();
    case Schema::ColumnType::LongText:
        *value = text;
        return StoreResult::done();
    case Schema::ColumnType::Image:
        break;
    }
    throw DbError(QStringLiteral("Column %1.%2 takes no text").arg(table, column));
}

StoreResult toValues(const QString &table, const QList<Field> &fields, QVariantList *values)
{
    values->clear();
    for (const Field &field : fields) {
        QVariant value;
        const StoreResult result = toValue(table, field.first, field.second, &value);
        if (!result.ok())
            return result;
        values->append(value);
    }
    return StoreResult::done();
}

void insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    Sql::exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
}

bool keyExists(const QString &table, const QString &keyColumn, double key, const QVariant &ignoredKey)
{
    if (ignoredKey.isNull())
        return !Sql::scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, keyColumn),
                            {key})
                    .isNull();
    return !Sql::scalar(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %2 <> ? LIMIT 1").arg(table, keyColumn),
                {key, ignoredKey})
                .isNull();
}

StoreResult saveKeyed(const QString &table, const QList<Field> &fields, const QVariant &originalKey,
                      const std::function<bool(double)> &inUse)
{
    StoreResult result = Access::checkWrite();
    if (!result.ok())
        return result;
    const QString keyColumn = fields.first().first;
    double key = 0;
    result = parseCode(keyColumn, fields.first().second, &key);
    if (!result.ok())
        return result;
    QVariantList values;
    result = toValues(table, fields, &values);
    if (!result.ok())
        return result;
    values[0] = key;

    QStringList columns;
    for (const Field &field : fields)
        columns << field.first;

    Transaction transaction;
    // Rows elsewhere name the record by its code: the code must not change under them.
    if (!originalKey.isNull() && inUse && key != originalKey.toDouble() && inUse(originalKey.toDouble()))
        return StoreResult::refuse(StoreResult::InUse, keyColumn);
    if (keyExists(table, keyColumn, key, originalKey))
        return StoreResult::refuse(StoreResult::Duplicate, keyColumn);
    AuditTrail::Change change(table, NumberText::fromDouble(key),
                              {{table, QStringLiteral("%1 = ? OR %1 = ?").arg(keyColumn),
                                {originalKey.isNull() ? QVariant(key) : originalKey, key}}});
    if (!originalKey.isNull())
        Sql::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {originalKey});
    insert(table, columns, values);
    change.record();
    transaction.commit();
    return StoreResult::done();
}

StoreResult removeKeyed(const QString &table, const QString &keyColumn, const QString &code,
                        const std::function<bool(double)> &inUse)
{
    StoreResult result = Access::checkWrite();
    if (!result.ok())
        return result;
    double key = 0;
    result = parseCode(keyColumn, code, &key);
    if (!result.ok())
        return result;
    Transaction transaction;
    if (inUse(key))
        return StoreResult::refuse(StoreResult::InUse, keyColumn);
    if (!keyExists(table, keyColumn, key))
        return StoreResult::refuse(StoreResult::NotFound, keyColumn);
    AuditTrail::Change change(table, NumberText::fromDouble(key), {{table, keyColumn + QStringLiteral(" = ?"), {key}}});
    Sql::exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key});
    change.record();
    transaction.commit();
    return StoreResult::done();
}

} // namespace TableRecord
