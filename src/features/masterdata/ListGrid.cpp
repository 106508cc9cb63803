#include "masterdata/ListGrid.h"

#include "widgets/kvGrid.h"
#include "util/NumberText.h"

namespace ListGrid {

GridColumns columnsOf(const QList<ListColumn> &columns)
{
    GridColumns grid;
    for (const ListColumn &column : columns) {
        GridColumn c;
        c.header = column.header;
        c.field = column.field;
        c.width = column.width;
        c.format = column.money ? GridColumn::Money : GridColumn::AsStored;
        grid << c;
    }
    return grid;
}

void show(TkvGrid *grid, const ListResult &result)
{
    grid->setColumns(columnsOf(result.columns));
    grid->setRows(result.rows);
    if (result.selectedRow > 0)
        grid->selectRow(result.selectedRow);
}

QString selectedCode(const TkvGrid *grid)
{
    const int row = grid->selectedRow();
    if (row < 0 || grid->columns().isEmpty())
        return QString();
    return NumberText::fromValue(grid->value(row, 0));
}

} // namespace ListGrid
