#include "data/CostStore.h"

#include "app/Sql.h"
#include "app/TableRecord.h"
#include "util/NumberText.h"

namespace {

const QString Table = QStringLiteral("Costs");
const QString Key = QStringLiteral("COST_ID");

bool onDocuments(double code)
{
    return TableRecord::keyExists(QStringLiteral("Documents"), QStringLiteral("DOC_COST_ID"), code);
}

QList<TableRecord::Field> fieldsOf(const Cost &cost)
{
    return {{Key, cost.COST_ID},
            {QStringLiteral("COST_Name"), cost.COST_Name},
            {QStringLiteral("COST_CSTG_ID"), cost.COST_CSTG_ID}};
}

// The cost list joins each cost to its group, so a cost without a stored group would vanish from it
// and could never be edited or deleted again.
StoreResult checkGroup(const Cost &cost)
{
    double group = 0;
    StoreResult result = TableRecord::parseCode(QStringLiteral("COST_CSTG_ID"), cost.COST_CSTG_ID, &group);
    if (result.ok() && !TableRecord::keyExists(QStringLiteral("CostsGroup"), QStringLiteral("CSTG_ID"), group))
        result = StoreResult::refuse(StoreResult::NotFound, QStringLiteral("COST_CSTG_ID"));
    return result;
}

} // namespace

RowSet CostStore::list()
{
    return Sql::rows(QStringLiteral(
        "SELECT Costs.COST_ID, Costs.COST_Name, Costs.COST_CSTG_ID, CostsGroup.CSTG_Description "
        "FROM Costs INNER JOIN CostsGroup ON Costs.COST_CSTG_ID = CostsGroup.CSTG_ID ORDER BY COST_ID"));
}

RowSet CostStore::groupCosts(double groupId)
{
    return Sql::rows(
        QStringLiteral("SELECT Costs.COST_ID, Costs.COST_Name, Costs.COST_CSTG_ID, CostsGroup.CSTG_Description "
                       "FROM Costs INNER JOIN CostsGroup ON Costs.COST_CSTG_ID = CostsGroup.CSTG_ID "
                       "WHERE CSTG_ID = ? ORDER BY COST_ID"),
        {groupId});
}

std::optional<Cost> CostStore::get(const QString &code)
{
    const std::optional<double> key = TableRecord::codeValue(code);
    if (!key)
        return std::nullopt;
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT COST_ID, COST_Name, COST_CSTG_ID FROM Costs WHERE COST_ID = ?"), {*key});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &row = rows.rows[0];
    return Cost{NumberText::fromValue(row[0]), NumberText::fromValue(row[1]), NumberText::fromValue(row[2])};
}

bool CostStore::exists(const QString &code)
{
    const std::optional<double> key = TableRecord::codeValue(code);
    return key && TableRecord::keyExists(Table, Key, *key);
}

StoreResult CostStore::add(const Cost &cost)
{
    double code = 0;
    StoreResult result = TableRecord::parseCode(Key, cost.COST_ID, &code);
    if (!result.ok())
        return result;
    Transaction transaction;
    result = checkGroup(cost);
    if (!result.ok())
        return result;
    result = TableRecord::saveKeyed(Table, fieldsOf(cost), QVariant());
    if (result.ok())
        transaction.commit();
    return result;
}

StoreResult CostStore::update(const QString &originalCode, const Cost &cost)
{
    double original = 0;
    StoreResult result = TableRecord::parseCode(Key, originalCode, &original);
    if (!result.ok())
        return result;
    double code = 0;
    result = TableRecord::parseCode(Key, cost.COST_ID, &code);
    if (!result.ok())
        return result;
    Transaction transaction;
    if (code != original && onDocuments(original))
        return StoreResult::refuse(StoreResult::InUse, Key);
    result = checkGroup(cost);
    if (!result.ok())
        return result;
    result = TableRecord::saveKeyed(Table, fieldsOf(cost), original);
    if (result.ok())
        transaction.commit();
    return result;
}

bool CostStore::isUsedByDocuments(const QString &code)
{
    const std::optional<double> key = TableRecord::codeValue(code);
    return key && onDocuments(*key);
}

StoreResult CostStore::remove(const QString &code)
{
    return TableRecord::removeKeyed(Table, Key, code, onDocuments);
}
