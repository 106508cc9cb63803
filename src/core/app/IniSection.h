#pragma once

#include <QHash>
#include <QString>

// Reads one [section] of a small initialisation file the program writes beside the user's data:
// its keys in lower case (keys compare without letter case) and their values as written after the
// "=". A missing file or section gives nothing.
namespace IniSection {

QHash<QString, QString> read(const QString &path, const QString &section);

} // namespace IniSection
