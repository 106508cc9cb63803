#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: written under a temporary name and renamed over
// the old file only after a complete, checked write, so a full disk or a read-only folder leaves the
// old file as it was.
namespace WholeFile {

// True when the whole content is in place; otherwise false with the reason in *error (in Persian,
// naming the file, the system's text after it).
bool write(const QString &path, const QByteArray &content, QString *error = nullptr);

} // namespace WholeFile
