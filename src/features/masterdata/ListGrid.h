#pragma once

#include "masterdata/ListKinds.h"

class DataGrid;

// The picker and the list screen show a ListKinds result the same way.
namespace ListGrid {

// Columns, rows and the preselected row (the first when nothing matched) into the grid.
void show(DataGrid *grid, const ListResult &result);

// The first column's text of the selected row, as the database shows it ("12", not "12.0");
// empty when the list has no rows.
QString selectedCode(const DataGrid *grid);

} // namespace ListGrid
