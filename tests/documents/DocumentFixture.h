#pragma once

#include "app/Sql.h"
#include "data/DocumentStore.h"
#include "util/NumberText.h"

#include <QStringList>

// Cost groups 1 (Fuel) and 2 (Repairs); costs 11 (Diesel) and 12 (Petrol) of group 1 and 21 (Tyres)
// of group 2.
inline void insertCostFixture()
{
    Transaction transaction;
    Sql::exec(QStringLiteral(
        "INSERT INTO CostsGroup (CSTG_ID, CSTG_Description) VALUES (1, 'Fuel'), (2, 'Repairs')"));
    Sql::exec(QStringLiteral("INSERT INTO Costs (COST_ID, COST_Name, COST_CSTG_ID) VALUES "
                             "(11, 'Diesel', 1), (12, 'Petrol', 1), (21, 'Tyres', 2)"));
    transaction.commit();
}

inline DocumentLine docLine(const QString &group, const QString &cost, const QString &price,
                            const QString &description = QString())
{
    DocumentLine line;
    line.groupId = group;
    line.costId = cost;
    line.price = price;
    line.description = description;
    return line;
}

inline DocumentDraft docDraft(const QString &number, const QList<DocumentLine> &lines)
{
    DocumentDraft d;
    d.number = number;
    d.date = QStringLiteral("1402/05/01");
    d.lines = lines;
    for (int i = 0; i < d.lines.size(); ++i)
        d.lines[i].row = QString::number(i + 1);
    return d;
}

// Documents 3, 10 and 7, saved in that order, each of 1,000,000 (Diesel) and 250,000 (Tyres);
// false when a save was refused.
inline bool saveThreeDocuments()
{
    for (const QString &number : {QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("7")}) {
        const DocumentDraft draft =
            docDraft(number, {docLine(QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("1000000")),
                              docLine(QStringLiteral("2"), QStringLiteral("21"), QStringLiteral("250000"))});
        if (!DocumentStore::save(draft, true).ok())
            return false;
    }
    return true;
}

// "DOC_ID:DOC_No:DOC_Price" for every stored line, by line id.
inline QStringList storedLines()
{
    QStringList lines;
    const RowSet rows =
        Sql::rows(QStringLiteral("SELECT DOC_ID, DOC_No, DOC_Price FROM Documents ORDER BY DOC_ID"));
    for (const QVariantList &row : rows.rows)
        lines << NumberText::fromValue(row.at(0)) + QLatin1Char(':') + NumberText::fromValue(row.at(1)) +
                     QLatin1Char(':') + NumberText::fromValue(row.at(2));
    return lines;
}
