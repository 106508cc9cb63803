#pragma once

#include "widgets/grid/GridColumn.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// A list as a file for the accountant: a spreadsheet (.xlsx), a CSV file or a PDF. The writers here
// take the rows one at a time, in any thread, and keep none of them: a list of a million rows costs
// the memory of one. Each writes under a temporary name beside the file and renames it into place
// only when the file is complete; a writer dropped before commit() leaves nothing behind.
namespace ListExport {

enum class Format { Xlsx, Csv, Pdf };

// By the file's extension; anything else is a spreadsheet.
Format formatOf(const QString &path);
QString extensionOf(Format format); // ".xlsx"

// What the file is made of.
struct Table
{
    QString title;       // the sheet's name and its first row
    QStringList notes;   // the period and the filter, a row each under the title
    GridColumns columns; // the columns shown, in their order
    QStringList fields;  // what each value of a row is
    QString fontFamily;  // the spreadsheet's font
};

// The rows a sheet takes under its title rows, header and sum row.
qint64 sheetRowLimit(const Table &table);

class Writer
{
public:
    virtual ~Writer() = default;
    // False with a Persian sentence in *error (the folder not writable, the disk full).
    virtual bool open(QString *error) = 0;
    virtual bool write(const QVariantList &row) = 0;
    // Finishes the file and renames it into place; false with the reason in *error, and nothing left.
    virtual bool commit(QString *error) = 0;
};

// .xlsx: a right-to-left sheet, the title rows, the header frozen, numbers as numbers (amounts with
// thousands separators), dates as their text, the summed columns' totals in a last row, widths to
// fit. .csv: UTF-8 with a byte-order mark, the header and the rows, quoted as RFC 4180 says.
std::unique_ptr<Writer> writer(Format format, const QString &path, const Table &table);

// Why a file could not be written into its folder, in the user's words, with the system's text.
QString failureText(const QString &path, const QString &systemText);

} // namespace ListExport
