#include "data/CostGroupStore.h"

#include "app/Sql.h"
#include "app/TableRecord.h"
#include "util/NumberText.h"

namespace {

const QString Table = QStringLiteral("CostsGroup");
const QString Key = QStringLiteral("CSTG_ID");

bool onDocuments(double code)
{
    return TableRecord::keyExists(QStringLiteral("Documents"), QStringLiteral("DOC_CSTG_ID"), code);
}

bool inUse(double code)
{
    return TableRecord::keyExists(QStringLiteral("Costs"), QStringLiteral("COST_CSTG_ID"), code) ||
           onDocuments(code);
}

QList<TableRecord::Field> fieldsOf(const CostGroup &group)
{
    return {{Key, group.CSTG_ID}, {QStringLiteral("CSTG_Description"), group.CSTG_Description}};
}

} // namespace

RowSet CostGroupStore::list()
{
    return Sql::rows(QStringLiteral("SELECT CSTG_ID, CSTG_Description FROM CostsGroup ORDER BY CSTG_ID"));
}

std::optional<CostGroup> CostGroupStore::get(const QString &code)
{
    const std::optional<double> key = TableRecord::codeValue(code);
    if (!key)
        return std::nullopt;
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT CSTG_ID, CSTG_Description FROM CostsGroup WHERE CSTG_ID = ?"), {*key});
    if (rows.isEmpty())
        return std::nullopt;
    return CostGroup{NumberText::fromValue(rows.rows[0][0]), NumberText::fromValue(rows.rows[0][1])};
}

bool CostGroupStore::exists(const QString &code)
{
    const std::optional<double> key = TableRecord::codeValue(code);
    return key && TableRecord::keyExists(Table, Key, *key);
}

StoreResult CostGroupStore::add(const CostGroup &group)
{
    return TableRecord::saveKeyed(Table, fieldsOf(group), QVariant());
}

StoreResult CostGroupStore::update(const QString &originalCode, const CostGroup &group)
{
    double original = 0;
    const StoreResult result = TableRecord::parseCode(Key, originalCode, &original);
    if (!result.ok())
        return result;
    // Documents and costs name the group by its code: it must not change under them (the costs
    // would drop out of the cost list).
    return TableRecord::saveKeyed(Table, fieldsOf(group), original, inUse);
}

bool CostGroupStore::isUsedByDocuments(const QString &code)
{
    const std::optional<double> key = TableRecord::codeValue(code);
    return key && onDocuments(*key);
}

bool CostGroupStore::isInUse(const QString &code)
{
    const std::optional<double> key = TableRecord::codeValue(code);
    return key && inUse(*key);
}

StoreResult CostGroupStore::remove(const QString &code)
{
    return TableRecord::removeKeyed(Table, Key, code, inUse);
}
