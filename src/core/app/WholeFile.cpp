#include "app/WholeFile.h"

#include <QDir>
#include <QSaveFile>

namespace WholeFile {

bool write(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk) shows in write()'s count: a buffered flush at
    // commit() takes a partial write as success and would rename a cut-off file into place.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok)
        ok = file.write(content) == content.size();
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (!ok && error)
        *error = QStringLiteral("فایل «%1» ذخیره نشد و فایل قبلی دست نخورده ماند. فضای دیسک و اجازه نوشتن در "
                                "پوشه را بررسی کنید.\n\nمتن خطا: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    return ok;
}

} // namespace WholeFile
