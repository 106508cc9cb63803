#pragma once

#include <QList>
#include <QString>
#include <Qt>

// One column of a grid: its header, the field of the row it shows, its width (0 hides it: a code the
// actions read but the user does not see), how a number is shown, and whether and how the user may
// edit it.
struct GridColumn
{
    enum Format {
        AsStored, // a number as the database shows it ("12", "12.5"); text as it is
        Money,    // "%.0n": "," thousands separators, no decimals, halves away from zero
        Fixed2,   // "%.2f": two decimals, no separators
        Grouped,  // "," thousands separators with the decimals the value has: amounts of unrounded lines
    };
    enum Editor {
        ReadOnly,
        FreeText,
        Decimal, // digits (Persian ones too), one decimal point, a sign; stored as plain decimal text
    };

    QString header;
    QString field;
    int width = 100;
    Format format = AsStored;
    Editor editor = ReadOnly;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // leading side: right, right to left
    bool summed = false; // a weight or amount the list's printout and export total

    bool editable() const { return editor != ReadOnly; }
    bool hidden() const { return width <= 0; }
};

using GridColumns = QList<GridColumn>;

// A column whose values the list totals: {"وزن کل", "LoadWeight", 80, GridColumn::Money} as summed.
inline GridColumn totalled(GridColumn column)
{
    column.summed = true;
    return column;
}
