#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// Rows of one query held in memory: what a store hands to a screen's grid or form.
struct RowSet
{
    QStringList columns;
    QList<QVariantList> rows; // each row holds one value per column, in column order

    int columnIndex(const QString &column) const { return columns.indexOf(column); }
    QVariant value(int row, const QString &column) const
    {
        const int c = columnIndex(column);
        return c < 0 ? QVariant() : rows.at(row).at(c);
    }
    // A column more, its value in each row computed from the row as it was.
    template <typename ValueOf>
    void addColumn(const QString &column, ValueOf valueOf)
    {
        QVariantList values;
        for (int row = 0; row < size(); ++row)
            values.append(QVariant(valueOf(row)));
        for (int row = 0; row < size(); ++row)
            rows[row].append(values.at(row));
        columns.append(column);
    }
    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
};
