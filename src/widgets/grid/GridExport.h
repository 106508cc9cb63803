#pragma once

#include "widgets/grid/ListExport.h"

#include <QString>
#include <QStringList>

#include <functional>

class DataGrid;
class QWidget;
class TkvButton;

// The export every list has: what its grid shows (the columns in their order, the filter and the
// sort, every row, not only those read so far) to a spreadsheet, a CSV file or a PDF. Spreadsheet
// and CSV files are written on a thread of their own with a progress window that can cancel; a PDF
// is laid out by the report engine in steps, as the printouts are.
namespace GridExport {

// What heads the file and names it.
struct Subject
{
    QString title;  // the list's title: "فروش ها"
    QString period; // "حواله های سال جاری (1404/01/01 تا 1404/12/29)"; empty for a list without periods
    QString filter; // "مشتری « علی محمدی »"; empty when none
};

// The export button of a tool row: its caption, its key and its hint.
QString caption();
// Makes `button` export `grid` with the subject its screen gives at the moment of the click.
void connectButton(TkvButton *button, DataGrid *grid, const std::function<Subject()> &subject);

// Asks for the file in the folder used last (a name of the title and the period; the ending chooses
// the form), then writes it; when it is written the user may open it.
void exportGrid(QWidget *parent, DataGrid *grid, const Subject &subject);
// Writes to `path` without asking; the file is opened with the system's program when written.
void exportTo(QWidget *parent, DataGrid *grid, const Subject &subject, const QString &path);

// "فروش ها - حواله های سال جاری 1404-01-01 تا 1404-12-29", safe as a file name.
QString proposedName(const Subject &subject);

// The folder the last export was written to (the program's Export folder before the first one).
QString rememberedFolder();

// The table a grid's file is made of: its visible columns in the order shown, its fields.
ListExport::Table tableOf(const DataGrid *grid, const Subject &subject);

// True while an export is being written (tests wait for it).
bool isBusy();

} // namespace GridExport
