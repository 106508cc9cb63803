#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The sums the home screen's dashboard shows: aggregate statements over ranges of the stored date
// texts, each finished before the next starts. Every statement runs on the named connection (a
// reader on another thread) or, with an empty name, on the shared one. Codes come back as the
// program shows them ("12"); sums of empty weights or amounts count as 0.
namespace DashboardStore {

// Orders of one day and article: trucks and their load (full minus empty weight, kilograms).
struct OrderSum
{
    QString date;
    QString article;
    qint64 orders = 0;
    double loadKg = 0;
};
// Orders dated from `from` to `to` (texts, both included), per day and article.
QList<OrderSum> ordersByDay(const QString &connection, const QString &from, const QString &to);

// Orders no invoice has taken yet, per customer and article.
struct OpenSum
{
    QString customer;
    QString article;
    qint64 orders = 0;
    double loadKg = 0;
};
QList<OpenSum> openOrders(const QString &connection);

// Invoices' totals (ILST_TotalPrice) per day, dated from `from` to `to`.
QHash<QString, double> invoicedByDay(const QString &connection, const QString &from, const QString &to);

// Cost documents' lines (DOC_Price) per day and cost group, dated from `from` to `to`.
struct CostSum
{
    QString date;
    QString group;
    double amount = 0;
};
QList<CostSum> costsByDay(const QString &connection, const QString &from, const QString &to);

// The fee of an article's most recently written invoice line (the highest invoice number, then the
// last line); a null value when no invoice line of the article has a fee.
QVariant lastInvoicedFee(const QString &connection, const QString &article);

// Article code -> name and price (null when it has none); the last stored row of a repeated code.
struct Article
{
    QString name;
    QVariant price;
};
QHash<QString, Article> articles(const QString &connection);
// Cost group code -> name.
QHash<QString, QString> costGroups(const QString &connection);
// Customer code -> name, for the given codes only.
QHash<QString, QString> customerNames(const QString &connection, const QStringList &codes);

} // namespace DashboardStore
