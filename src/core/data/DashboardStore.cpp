#include "data/DashboardStore.h"

#include "app/Schema.h"
#include "app/Sql.h"
#include "app/SqlDialect.h"
#include "app/TableRecord.h"
#include "util/NumberText.h"

#include <QSqlQuery>

namespace DashboardStore {

namespace {

QString code(const QVariant &value)
{
    return NumberText::fromValue(value).trimmed();
}

// Code -> text of a two-column statement; a repeated code keeps the last row.
QHash<QString, QString> namesOf(const QString &connection, const QString &sql, const QVariantList &values = {})
{
    QHash<QString, QString> names;
    QSqlQuery query = Sql::execOn(connection, sql, values);
    while (query.next())
        names.insert(code(query.value(0)), query.value(1).toString().trimmed());
    Sql::checkRowsRead(query);
    return names;
}

} // namespace

QList<OrderSum> ordersByDay(const QString &connection, const QString &from, const QString &to)
{
    QSqlQuery query = Sql::execOn(
        connection,
        QStringLiteral("SELECT ORD_Date, ORD_Article_Code, COUNT(*), SUM(ORD_FullWeight - ORD_NetWeight) "
                       "FROM Orders WHERE ORD_Date >= ? AND ORD_Date <= ? GROUP BY ORD_Date, ORD_Article_Code"),
        {from, to});
    QList<OrderSum> sums;
    while (query.next())
        sums << OrderSum{query.value(0).toString(), code(query.value(1)), query.value(2).toLongLong(),
                         query.value(3).toDouble()};
    Sql::checkRowsRead(query);
    return sums;
}

QList<OpenSum> openOrders(const QString &connection)
{
    // The condition exactly as the partial index of open orders has it, so the engine reads only those.
    QSqlQuery query = Sql::execOn(
        connection, QStringLiteral("SELECT ORD_CUST_Code, ORD_Article_Code, COUNT(*), "
                                   "SUM(ORD_FullWeight - ORD_NetWeight) FROM Orders WHERE ") +
                        Schema::openOrderCondition() + QStringLiteral(" GROUP BY ORD_CUST_Code, ORD_Article_Code"));
    QList<OpenSum> sums;
    while (query.next())
        sums << OpenSum{code(query.value(0)), code(query.value(1)), query.value(2).toLongLong(),
                        query.value(3).toDouble()};
    Sql::checkRowsRead(query);
    return sums;
}

QHash<QString, double> invoicedByDay(const QString &connection, const QString &from, const QString &to)
{
    QSqlQuery query = Sql::execOn(connection,
                                  QStringLiteral("SELECT ILST_Date, SUM(ILST_TotalPrice) FROM InvoiceList "
                                                 "WHERE ILST_Date >= ? AND ILST_Date <= ? GROUP BY ILST_Date"),
                                  {from, to});
    QHash<QString, double> sums;
    while (query.next())
        sums.insert(query.value(0).toString(), query.value(1).toDouble());
    Sql::checkRowsRead(query);
    return sums;
}

QList<CostSum> costsByDay(const QString &connection, const QString &from, const QString &to)
{
    QSqlQuery query = Sql::execOn(
        connection,
        QStringLiteral("SELECT DOC_Date, DOC_CSTG_ID, SUM(DOC_Price) FROM Documents "
                       "WHERE DOC_Date >= ? AND DOC_Date <= ? GROUP BY DOC_Date, DOC_CSTG_ID"),
        {from, to});
    QList<CostSum> sums;
    while (query.next())
        sums << CostSum{query.value(0).toString(), code(query.value(1)), query.value(2).toDouble()};
    Sql::checkRowsRead(query);
    return sums;
}

QVariant lastInvoicedFee(const QString &connection, const QString &article)
{
    const std::optional<double> number = TableRecord::codeValue(article);
    if (!number)
        return QVariant();
    const QString descending = SqlDialect::sortDirection(true);
    QSqlQuery query = Sql::execOn(connection,
                                  QStringLiteral("SELECT Inv_Fee FROM Invoice WHERE Inv_ArticleCode = ? "
                                                 "AND Inv_Fee IS NOT NULL ORDER BY Inv_ILST_Index") +
                                      descending + QStringLiteral(", Inv_Row") + descending +
                                      QStringLiteral(" LIMIT 1"),
                                  {*number});
    if (query.next())
        return query.value(0);
    Sql::checkRowsRead(query);
    return QVariant();
}

QHash<QString, Article> articles(const QString &connection)
{
    QSqlQuery query = Sql::execOn(connection, QStringLiteral("SELECT ARTC_Code, ARTC_Name, ARTC_Price FROM Articles ORDER BY ") +
                                                  SqlDialect::rowKey(QStringLiteral("Articles")));
    QHash<QString, Article> all;
    while (query.next())
        all.insert(code(query.value(0)), Article{query.value(1).toString().trimmed(), query.value(2)});
    Sql::checkRowsRead(query);
    return all;
}

QHash<QString, QString> costGroups(const QString &connection)
{
    return namesOf(connection, QStringLiteral("SELECT CSTG_ID, CSTG_Description FROM CostsGroup ORDER BY ") +
                                   SqlDialect::rowKey(QStringLiteral("CostsGroup")));
}

QHash<QString, QString> customerNames(const QString &connection, const QStringList &codes)
{
    QVariantList values;
    QStringList marks;
    for (const QString &customer : codes) {
        if (const std::optional<double> number = TableRecord::codeValue(customer)) {
            values << *number;
            marks << QStringLiteral("?");
        }
    }
    if (values.isEmpty())
        return {};
    return namesOf(connection,
                   QStringLiteral("SELECT CUST_ID, CUST_Name FROM Customers WHERE CUST_ID IN (%1) ORDER BY ")
                           .arg(marks.join(QStringLiteral(", "))) +
                       SqlDialect::rowKey(QStringLiteral("Customers")),
                   values);
}

} // namespace DashboardStore
