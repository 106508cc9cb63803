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
// Creates or replaces the file whole (WholeFile); false, with the reason in *error and the old file
// kept, when it cannot be written.
bool save(const UserInfo &info, QString *error = nullptr);

} // namespace UserInfoFile
