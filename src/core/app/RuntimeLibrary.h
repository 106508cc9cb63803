#pragma once

#include <QString>

class QLibrary;

// Libraries the first window does not need are opened at their first use. Every library a process
// links is mapped and relocated before main() runs; the spreadsheet writer, the cipher library, the
// plots, the network and the serial port together added about a sixth to the program's start.
// A library opened here stays open for the life of the process.
namespace RuntimeLibrary {

// A system library by its file name with the major version the program was built against
// ("libcrypto.so.3"). Null, with the reason in *error, when it cannot be opened.
QLibrary *system(const QString &file, QString *error);

// One of the program's own modules, libkvNAME.so: from the program's folder, or from the build's when
// the program runs where it was built (the tests). Its symbols are all resolved on opening.
QLibrary *module(const QString &name, QString *error);

// The entry point `symbol` of module NAME, or null with the message to show, which calls the module
// `what` (a part of the program, in Persian).
void *moduleEntry(const QString &name, const char *symbol, const QString &what, QString *error);

// The address of symbol in library, or null with the reason in *error.
void *address(QLibrary *library, const char *symbol, QString *error);

// The message a screen shows when a part of the program cannot be opened.
QString missingText(const QString &what, const QString &error);

// A table of a system library's functions (declared with KV_RUNTIME_TABLE), opened and filled once
// per process. Null, with the message to show (which calls the part `what`), when it cannot be.
template <class Table> const Table *functions(const QString &file, const QString &what, QString *error)
{
    static QString failure;
    static const Table *const table = [&]() -> const Table * {
        static Table opened;
        return Table::resolve(system(file, &failure), opened, &failure) ? &opened : nullptr;
    }();
    if (!table)
        *error = missingText(what, failure);
    return table;
}

} // namespace RuntimeLibrary

// A table of C functions taken from a library opened at run time, each pointer with its function's own
// type (only the declaration is used, so the build does not link the library):
//   #define SHEET_FUNCTIONS(F) F(workbook_new_opt) F(workbook_close)
//   KV_RUNTIME_TABLE(SheetLibrary, SHEET_FUNCTIONS)
//   ... RuntimeLibrary::functions<SheetLibrary>(QStringLiteral("libxlsxwriter.so.4"), what, &error)
#define KV_RUNTIME_POINTER(function) decltype(&::function) function = nullptr;
#define KV_RUNTIME_RESOLVE_ONE(function)                                                                     \
    if (resolved)                                                                                            \
        resolved = (table.function = reinterpret_cast<decltype(&::function)>(                                \
                        RuntimeLibrary::address(library, #function, error))) != nullptr;
#define KV_RUNTIME_TABLE(Table, list)                                                                        \
    struct Table                                                                                             \
    {                                                                                                        \
        list(KV_RUNTIME_POINTER) static bool resolve(QLibrary *library, Table &table, QString *error)        \
        {                                                                                                    \
            bool resolved = library != nullptr;                                                              \
            list(KV_RUNTIME_RESOLVE_ONE) return resolved;                                                    \
        }                                                                                                    \
    };
