#include "users/UserInfoFile.h"

#include "app/AppFolders.h"
#include "app/IniSection.h"
#include "app/WholeFile.h"

#include <QStringList>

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
    const QHash<QString, QString> values = IniSection::read(path(), Section);
    info.userId = values.value(QStringLiteral("userid"));
    info.userName = values.value(QStringLiteral("username"));
    info.userEmail = values.value(QStringLiteral("useremail"));
    info.userPhoto = values.value(QStringLiteral("userphoto"));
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
