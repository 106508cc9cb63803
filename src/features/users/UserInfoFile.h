#pragma once

#include <QString>

// The remembered last user: "UserInfo.ini" in the user-info folder, section "kvUserInfo", four keys.
// Written as UTF-8 so Persian display names survive. No secret is ever written here.
struct UserInfo
{
    QString userId;
    QString userName;
    QString userEmail;
    QString userPhoto; // file name (no folder) of the photo beside the file, empty when none
};

namespace UserInfoFile {

QString path(); // UserInfoPath + "UserInfo.ini"

// Missing file or keys read as empty.
UserInfo load();
// Creates the file when missing; false when it cannot be written.
bool save(const UserInfo &info);

} // namespace UserInfoFile
