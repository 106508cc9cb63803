#include "app/DbError.h"

#include "app/Backup.h"

#include <QDir>
#include <QFileInfo>

QString DbError::reportText() const
{
    if (m_detail.isEmpty() || m_detail == m_text)
        return m_text;
    return m_text + QStringLiteral("\n\nمتن خطا: ") + m_detail;
}

DbError::Kind DbError::classify(const QString &engineText, const QString &nativeCode)
{
    const QString text = engineText.toLower();
    // SQLite's primary result codes: 5 busy, 6 locked, 8 read-only, 11 corrupt, 13 full, 14 cannot
    // open, 26 not a database.
    const int code = nativeCode.toInt();
    if (code == 5 || code == 6 || text.contains(QLatin1String("database is locked")) ||
        text.contains(QLatin1String("database table is locked")))
        return Locked;
    if (code == 8 || text.contains(QLatin1String("readonly")) || text.contains(QLatin1String("read-only")))
        return ReadOnly;
    if (code == 13 || text.contains(QLatin1String("disk is full")) || text.contains(QLatin1String("no space")))
        return DiskFull;
    if (code == 26 || text.contains(QLatin1String("not a database")))
        return NotADatabase;
    if (code == 11 || text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("corrupt")))
        return Damaged;
    if (text.contains(QLatin1String("no such table")) || text.contains(QLatin1String("no such column")) ||
        text.contains(QLatin1String("has no column named")))
        return MissingSchema;
    if (code == 14 || text.contains(QLatin1String("unable to open")))
        return CannotOpen;
    return Other;
}

DbError DbError::fromEngine(const QString &engineText, const QString &nativeCode, const QString &file)
{
    const QString name = QDir::toNativeSeparators(file);
    const Kind kind = classify(engineText, nativeCode);
    QString message;
    switch (kind) {
    case Locked:
        if (Backup::isRunning(file)) {
            message = QStringLiteral("در ایستگاه دیگری از پایگاه داده «%1» نسخه پشتیبان گرفته می شود و تا پایان آن "
                                     "اطلاعات ذخیره نمی شود. چند لحظه صبر کنید و دوباره تلاش کنید.")
                          .arg(name);
            break;
        }
        message = QStringLiteral("پایگاه داده «%1» در این لحظه در اختیار ایستگاه دیگری است که در حال ذخیره "
                                 "اطلاعات است. چند لحظه صبر کنید و دوباره تلاش کنید.")
                      .arg(name);
        break;
    case ReadOnly:
        message = QStringLiteral("پایگاه داده «%1» یا پوشه آن فقط خواندنی است و اطلاعات در آن ذخیره نمی شود. "
                                 "اجازه نوشتن در پوشه برنامه را بدهید و دوباره تلاش کنید.")
                      .arg(name);
        break;
    case DiskFull:
        message = QStringLiteral("دیسکی که پایگاه داده «%1» روی آن است پر شده است و اطلاعات ذخیره نشد. "
                                 "فضای دیسک را آزاد کنید و دوباره تلاش کنید.")
                      .arg(name);
        break;
    case NotADatabase:
        message = QStringLiteral("فایل «%1» پایگاه داده این نرم افزار نیست. فایل درست را در پوشه پایگاه داده "
                                 "قرار دهید یا نسخه پشتیبان را بازیابی کنید.")
                      .arg(name);
        break;
    case Damaged:
        message = QStringLiteral("پایگاه داده «%1» آسیب دیده است. آخرین نسخه پشتیبان را بازیابی کنید.").arg(name);
        break;
    case MissingSchema:
        message = QStringLiteral("در پایگاه داده «%1» جدول یا ستونی که نرم افزار لازم دارد وجود ندارد. "
                                 "نسخه پشتیبان سالم را بازیابی کنید.")
                      .arg(name);
        break;
    case CannotOpen: {
        const QFileInfo folder(QFileInfo(file).absolutePath());
        if (folder.exists() && !folder.isWritable())
            return DbError(QStringLiteral("پوشه «%1» فقط خواندنی است و پایگاه داده در آن باز یا ساخته نمی شود. "
                                          "اجازه نوشتن در پوشه برنامه را بدهید.")
                               .arg(QDir::toNativeSeparators(folder.absoluteFilePath())),
                           engineText, ReadOnly);
        message = QStringLiteral("پایگاه داده «%1» باز نشد. وجود فایل و اجازه دسترسی به آن را بررسی کنید.").arg(name);
        break;
    }
    case Other:
    case Replaced:
        return DbError(engineText, engineText, Other);
    }
    return DbError(message, engineText, kind);
}
