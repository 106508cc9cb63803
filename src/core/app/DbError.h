#pragma once

#include <QString>
#include <stdexcept>

// The one error a failing database statement (or a database file operation) raises. It carries the
// engine's own text, which the standard error report shows as it is.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
