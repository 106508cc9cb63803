#include "widgets/grid/ListExport.h"

#include "app/RuntimeLibrary.h"
#include "util/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ListExport {

namespace {

// libxlsxwriter is opened at the first spreadsheet written, not at the program's start.
#define SHEET_FUNCTIONS(F)                                                                                        \
    F(workbook_new_opt) F(workbook_add_worksheet) F(workbook_add_format) F(workbook_close) F(lxw_workbook_free)    \
    F(lxw_strerror) F(format_set_font_name) F(format_set_font_size) F(format_set_bold) F(format_set_num_format)    \
    F(format_set_align) F(format_set_bg_color) F(format_set_border) F(format_set_top) F(worksheet_right_to_left)   \
    F(worksheet_write_string) F(worksheet_write_number) F(worksheet_freeze_panes) F(worksheet_set_column)
KV_RUNTIME_TABLE(SheetLibrary, SHEET_FUNCTIONS)

const SheetLibrary *sheetLibrary(QString *error)
{
    return RuntimeLibrary::functions<SheetLibrary>(QStringLiteral(KV_XLSXWRITER_FILE),
                                                   QStringLiteral("بخش ساختن فایل اکسل"), error);
}

// The limit of a sheet in every spreadsheet program that reads .xlsx.
constexpr qint64 SheetRows = 1048576;
const char *const AmountFormat = "#,###,##0";
const char *const GroupedFormat = "#,##0.###";
const char *const FixedFormat = "0.00";

bool isNumber(const QVariant &value)
{
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
           type == QMetaType::UInt || type == QMetaType::ULongLong;
}

QString plainText(const QVariant &value)
{
    return value.isNull() ? QString() : NumberText::fromValue(value);
}

// Where each column's value sits in a row (-1: the rows lack it).
QList<int> fieldPositions(const Table &table)
{
    QList<int> positions;
    for (const GridColumn &column : table.columns)
        positions << int(table.fields.indexOf(column.field));
    return positions;
}

// A sheet's name: at most 31 characters, none of those a spreadsheet refuses.
QByteArray sheetName(const QString &title)
{
    QString name = title;
    for (const QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.replace(c, QLatin1Char(' '));
    name = name.simplified().left(31).trimmed();
    return (name.isEmpty() ? QStringLiteral("Sheet1") : name).toUtf8();
}

// libxlsxwriter has no autofit: a character of the font is about one unit of width, the padding
// keeps the text off the grid lines.
double fittedWidth(int characters)
{
    return std::clamp(characters * 1.15 + 3.0, 8.0, 80.0);
}

// The shown width of a number without formatting it: digits, and separators every three.
int numberWidth(double value, GridColumn::Format format)
{
    const QString text = NumberText::fromDouble(value);
    if (format == GridColumn::Money || format == GridColumn::Grouped) {
        const int dot = int(text.indexOf(QLatin1Char('.')));
        const int whole = int(dot < 0 ? text.size() : dot) - (value < 0 ? 1 : 0);
        const int shown = format == GridColumn::Money ? whole : int(text.size());
        return shown + (whole - 1) / 3;
    }
    return int(text.size());
}

class XlsxWriter : public Writer
{
public:
    XlsxWriter(const QString &path, const Table &table) : m_path(path), m_table(table)
    {
        const QFileInfo target(path);
        m_draft = target.dir().filePath(QStringLiteral(".%1.%2.part")
                                            .arg(target.fileName())
                                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        m_positions = fieldPositions(table);
        m_widths.resize(table.columns.size());
        for (int c = 0; c < table.columns.size(); ++c)
            m_widths[c] = int(table.columns[c].header.size());
        m_sums.resize(table.columns.size(), 0);
    }
    ~XlsxWriter() override
    {
        if (m_workbook) {
            // Dropped before commit (cancelled): freed without packing the rows written so far into a
            // file nobody wants, which would take as long as a finished export's last step.
            if (m_sheet && m_sheet->optimize_tmpfile) {
                std::fclose(m_sheet->optimize_tmpfile);
                m_sheet->optimize_tmpfile = nullptr;
            }
            if (m_workbook->file) {
                std::fclose(m_workbook->file);
                m_workbook->file = nullptr;
            }
            m_lib->lxw_workbook_free(m_workbook);
        }
        if (!m_committed)
            QFile::remove(m_draft);
    }

    bool open(QString *error) override
    {
        // The file itself is only made at the end: a folder that cannot take it is told at once.
        const QFileInfo folder(QFileInfo(m_path).absolutePath());
        if (!folder.isDir() || !folder.isWritable()) {
            *error = failureText(m_path, QString());
            return false;
        }
        m_lib = sheetLibrary(error);
        if (!m_lib)
            return false;
        const QByteArray font = (m_table.fontFamily.isEmpty() ? QStringLiteral("Vazirmatn") : m_table.fontFamily).toUtf8();
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE; // each row goes to disk as it is written
        m_workbook = m_lib->workbook_new_opt(QFile::encodeName(m_draft).constData(), &options);
        if (m_workbook)
            m_sheet = m_lib->workbook_add_worksheet(m_workbook, sheetName(m_table.title).constData());
        if (!m_workbook || !m_sheet) {
            *error = failureText(m_path, QString());
            return false;
        }
        auto format = [&](double size, bool bold, const char *numbers) {
            lxw_format *f = m_lib->workbook_add_format(m_workbook);
            m_lib->format_set_font_name(f, font.constData());
            m_lib->format_set_font_size(f, size);
            if (bold)
                m_lib->format_set_bold(f);
            if (numbers)
                m_lib->format_set_num_format(f, numbers);
            return f;
        };
        m_titleFormat = format(14, true, nullptr);
        m_noteFormat = format(11, false, nullptr);
        m_heading = format(12, true, nullptr);
        m_lib->format_set_align(m_heading, LXW_ALIGN_CENTER);
        m_lib->format_set_bg_color(m_heading, 0xD9D9D9);
        m_lib->format_set_border(m_heading, LXW_BORDER_THIN);
        m_plain = format(11, false, nullptr);
        m_amount = format(11, false, AmountFormat);
        m_grouped = format(11, false, GroupedFormat);
        m_fixed = format(11, false, FixedFormat);
        m_sumLabel = format(11, true, nullptr);
        m_lib->format_set_top(m_sumLabel, LXW_BORDER_DOUBLE);
        m_sumAmount = format(11, true, AmountFormat);
        m_lib->format_set_top(m_sumAmount, LXW_BORDER_DOUBLE);

        m_lib->worksheet_right_to_left(m_sheet);
        bool ok = m_lib->worksheet_write_string(m_sheet, 0, 0, m_table.title.toUtf8().constData(), m_titleFormat) ==
                  LXW_NO_ERROR;
        m_row = 1;
        for (const QString &note : m_table.notes)
            ok = ok && m_lib->worksheet_write_string(m_sheet, m_row++, 0, note.toUtf8().constData(), m_noteFormat) ==
                           LXW_NO_ERROR;
        ++m_row; // a blank row before the header
        for (int c = 0; c < m_table.columns.size(); ++c)
            ok = ok && m_lib->worksheet_write_string(m_sheet, m_row, lxw_col_t(c),
                                              m_table.columns[c].header.toUtf8().constData(),
                                              m_heading) == LXW_NO_ERROR;
        m_lib->worksheet_freeze_panes(m_sheet, m_row + 1, 0);
        ++m_row;
        if (!ok)
            *error = failureText(m_path, QString());
        return ok;
    }

    bool write(const QVariantList &row) override
    {
        if (m_row >= SheetRows - 1)
            return false;
        for (int c = 0; c < m_table.columns.size(); ++c) {
            const int at = m_positions[c];
            const QVariant value = at < 0 || at >= row.size() ? QVariant() : row.at(at);
            if (value.isNull())
                continue;
            const GridColumn &column = m_table.columns[c];
            lxw_error result = LXW_NO_ERROR;
            if (isNumber(value)) {
                const double number = value.toDouble();
                result = m_lib->worksheet_write_number(m_sheet, m_row, lxw_col_t(c), number, numberFormat(column));
                m_widths[c] = std::max(m_widths[c], numberWidth(number, column.format));
                if (column.summed)
                    m_sums[c] += number;
            } else {
                const QString text = value.toString();
                result = m_lib->worksheet_write_string(m_sheet, m_row, lxw_col_t(c), text.toUtf8().constData(), m_plain);
                m_widths[c] = std::max(m_widths[c], int(text.size()));
            }
            if (result != LXW_NO_ERROR)
                return false;
        }
        ++m_row;
        return (m_row & 1023) != 0 || rowsKept();
    }

    bool commit(QString *error) override
    {
        bool ok = writeSums() && rowsKept();
        for (int c = 0; c < m_table.columns.size(); ++c)
            m_lib->worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), fittedWidth(m_widths[c]), nullptr);
        errno = 0;
        const lxw_error closed = m_lib->workbook_close(m_workbook);
        const int closeErrno = errno;
        m_workbook = nullptr;
        if (!ok || closed != LXW_NO_ERROR) {
            QString system = QString::fromUtf8(m_lib->lxw_strerror(closed != LXW_NO_ERROR ? closed : LXW_ERROR_MEMORY_MALLOC_FAILED));
            if (closeErrno != 0)
                system += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(closeErrno)) + QLatin1Char(')');
            *error = failureText(m_path, system);
            return false;
        }
        std::error_code failed;
        std::filesystem::rename(QFile::encodeName(m_draft).constData(), QFile::encodeName(m_path).constData(),
                                failed);
        if (failed) {
            *error = failureText(m_path, QString::fromStdString(failed.message()));
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    lxw_format *numberFormat(const GridColumn &column) const
    {
        switch (column.format) {
        case GridColumn::Money:
            return m_amount;
        case GridColumn::Grouped:
            return m_grouped;
        case GridColumn::Fixed2:
            return m_fixed;
        case GridColumn::AsStored:
            break;
        }
        return m_plain;
    }

    // The rows go to a scratch file as they are written, and libxlsxwriter does not check those
    // writes: a disk that fills up would cut the sheet short without a word.
    bool rowsKept() const
    {
        FILE *rows = m_sheet->optimize_tmpfile;
        return !rows || (std::fflush(rows) == 0 && !std::ferror(rows));
    }

    bool writeSums()
    {
        const bool any = std::any_of(m_table.columns.cbegin(), m_table.columns.cend(),
                                     [](const GridColumn &c) { return c.summed; });
        if (!any)
            return true;
        bool ok = true;
        bool labelled = false;
        for (int c = 0; c < m_table.columns.size(); ++c) {
            if (m_table.columns[c].summed) {
                const double sum = double(m_sums[c]);
                ok = ok && m_lib->worksheet_write_number(m_sheet, m_row, lxw_col_t(c), sum, m_sumAmount) == LXW_NO_ERROR;
                m_widths[c] = std::max(m_widths[c], numberWidth(sum, GridColumn::Money));
            } else {
                const char *text = labelled ? "" : "جمع";
                ok = ok && m_lib->worksheet_write_string(m_sheet, m_row, lxw_col_t(c), text, m_sumLabel) == LXW_NO_ERROR;
                labelled = true;
            }
        }
        ++m_row;
        return ok;
    }

    QString m_path;
    QString m_draft;
    Table m_table;
    QList<int> m_positions;
    std::vector<int> m_widths;
    std::vector<long double> m_sums; // whole rials and kilograms stay exact far past a double's 2^53
    const SheetLibrary *m_lib = nullptr;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_titleFormat = nullptr, *m_noteFormat = nullptr, *m_heading = nullptr, *m_plain = nullptr,
               *m_amount = nullptr, *m_grouped = nullptr, *m_fixed = nullptr, *m_sumLabel = nullptr,
               *m_sumAmount = nullptr;
    lxw_row_t m_row = 0;
    bool m_committed = false;
};

class CsvWriter : public Writer
{
public:
    CsvWriter(const QString &path, const Table &table) : m_path(path), m_table(table), m_file(path)
    {
        m_positions = fieldPositions(table);
    }

    bool open(QString *error) override
    {
        // Unbuffered, so a short write (a full disk) shows in write()'s count; the rows gather here.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            *error = failureText(m_path, m_file.errorString());
            return false;
        }
        m_buffer.reserve(BufferBytes + 4096);
        m_buffer.append("\xEF\xBB\xBF"); // spreadsheet programs then read the Persian as UTF-8
        QStringList headers;
        for (const GridColumn &column : m_table.columns)
            headers << column.header;
        appendLine(headers);
        return true;
    }

    bool write(const QVariantList &row) override
    {
        QStringList cells;
        cells.reserve(m_table.columns.size());
        for (int c = 0; c < m_table.columns.size(); ++c) {
            const int at = m_positions[c];
            cells << (at < 0 || at >= row.size() ? QString() : plainText(row.at(at)));
        }
        appendLine(cells);
        return m_buffer.size() < BufferBytes || flush();
    }

    bool commit(QString *error) override
    {
        if (!flush() || !m_file.commit()) {
            *error = failureText(m_path, m_file.errorString());
            m_file.cancelWriting();
            return false;
        }
        return true;
    }

private:
    static constexpr qsizetype BufferBytes = 256 * 1024;

    static QString quoted(const QString &cell)
    {
        static const QString special = QStringLiteral(",\"\r\n");
        if (std::none_of(cell.cbegin(), cell.cend(), [](QChar c) { return special.contains(c); }))
            return cell;
        QString text = cell;
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }

    void appendLine(const QStringList &cells)
    {
        for (int c = 0; c < cells.size(); ++c) {
            if (c > 0)
                m_buffer.append(',');
            m_buffer.append(quoted(cells[c]).toUtf8());
        }
        m_buffer.append("\r\n");
    }

    bool flush()
    {
        if (m_buffer.isEmpty())
            return true;
        const bool ok = m_file.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
        return ok;
    }

    QString m_path;
    Table m_table;
    QSaveFile m_file; // a temporary twin, renamed into place by commit()
    QList<int> m_positions;
    QByteArray m_buffer;
};

} // namespace

Format formatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return Format::Xlsx;
}

QString extensionOf(Format format)
{
    switch (format) {
    case Format::Csv:
        return QStringLiteral(".csv");
    case Format::Pdf:
        return QStringLiteral(".pdf");
    case Format::Xlsx:
        break;
    }
    return QStringLiteral(".xlsx");
}

qint64 sheetRowLimit(const Table &table)
{
    // Title, notes, a blank row, the header and the sum row.
    return SheetRows - (3 + table.notes.size() + 1);
}

std::unique_ptr<Writer> writer(Format format, const QString &path, const Table &table)
{
    if (format == Format::Csv)
        return std::make_unique<CsvWriter>(path, table);
    return std::make_unique<XlsxWriter>(path, table);
}

QString failureText(const QString &path, const QString &systemText)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    QString reason;
    const QFileInfo folderInfo(file.absolutePath());
    const QStorageInfo storage(file.absolutePath());
    if (!folderInfo.exists())
        reason = QStringLiteral("پوشه «%1» وجود ندارد.").arg(folder);
    else if (!folderInfo.isWritable())
        reason = QStringLiteral("در پوشه «%1» اجازه نوشتن نیست؛ پوشه دیگری انتخاب کنید.").arg(folder);
    else if (storage.isValid() && (storage.isReadOnly() || storage.bytesAvailable() < 1024 * 1024))
        reason = storage.isReadOnly()
                     ? QStringLiteral("دیسک پوشه «%1» فقط خواندنی است؛ پوشه دیگری انتخاب کنید.").arg(folder)
                     : QStringLiteral("دیسک پوشه «%1» پر است؛ جا باز کنید یا پوشه دیگری انتخاب کنید.").arg(folder);
    else
        reason = QStringLiteral("فضای دیسک و اجازه نوشتن در پوشه «%1» را بررسی کنید.").arg(folder);
    QString text = QStringLiteral("فایل «%1» ذخیره نشد؛ فایل ناقصی هم باقی نماند. ")
                       .arg(QDir::toNativeSeparators(file.fileName())) +
                   reason;
    if (!systemText.isEmpty())
        text += QStringLiteral("\n\nمتن خطا: ") + systemText;
    return text;
}

} // namespace ListExport
