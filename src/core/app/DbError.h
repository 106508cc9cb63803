#pragma once

#include <QString>
#include <stdexcept>

// The one error a failing database statement (or a database file operation) raises. text() is what
// the user reads: for the engine's common failures a Persian message naming the file and what to
// do; detail() keeps the engine's own text.
class DbError : public std::runtime_error
{
public:
    enum Kind
    {
        Other,
        Locked,        // another station holds the write lock: try again
        ReadOnly,      // the file or its folder cannot be written
        DiskFull,
        NotADatabase,
        Damaged,       // restore a backup
        MissingSchema, // a table or column the program needs is not in the file
        CannotOpen,
        Replaced, // another station put a restored database in the file's place
    };

    explicit DbError(const QString &text, const QString &detail = QString(), Kind kind = Other)
        : std::runtime_error(text.toStdString()), m_text(text), m_detail(detail), m_kind(kind)
    {
    }

    const QString &text() const { return m_text; }
    const QString &detail() const { return m_detail; }
    Kind kind() const { return m_kind; }

    // The message with the engine's text under it, as the error report shows it.
    QString reportText() const;

    // Classifies the engine's text (and SQLite's result code, when known) for the database file.
    static DbError fromEngine(const QString &engineText, const QString &nativeCode, const QString &file);
    static Kind classify(const QString &engineText, const QString &nativeCode);

private:
    QString m_text;
    QString m_detail;
    Kind m_kind;
};
