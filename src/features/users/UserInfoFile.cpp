#include "users/UserInfoFile.h"

#include "app/AppFolders.h"
#include "app/WholeFile.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {
const QString Section = QStringLiteral("kvUserInfo");
}

namespace UserInfoFile {

QString path()
{
    return UserInfoPath + QStringLiteral("UserInfo.ini");
}

UserInfo load()
{
    UserInfo info;
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    bool inSection = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (key.compare(QLatin1String("UserID"), Qt::CaseInsensitive) == 0)
            info.userId = value;
        else if (key.compare(QLatin1String("UserName"), Qt::CaseInsensitive) == 0)
            info.userName = value;
        else if (key.compare(QLatin1String("UserEmail"), Qt::CaseInsensitive) == 0)
            info.userEmail = value;
        else if (key.compare(QLatin1String("UserPhoto"), Qt::CaseInsensitive) == 0)
            info.userPhoto = value;
    }
    return info;
}

bool save(const UserInfo &info, QString *error)
{
    // One line per key: line breaks inside a value would start a new key.
    auto clean = [](QString value) {
        value.replace(QLatin1Char('\r'), QLatin1Char(' '));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return value;
    };
    const QString text = QStringLiteral("[%1]\nUserID=%2\nUserName=%3\nUserEmail=%4\nUserPhoto=%5\n")
                             .arg(Section, clean(info.userId), clean(info.userName), clean(info.userEmail),
                                  clean(info.userPhoto));
    return WholeFile::write(path(), text.toUtf8(), error);
}

} // namespace UserInfoFile
