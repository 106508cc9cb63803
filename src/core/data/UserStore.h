#pragma once

#include "util/StoreResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A user as screens see it: never with the password or its hash.
struct UserRecord
{
    int USER_No = 0;
    QString USER_ID; // login name
    QString USER_Email;
    QString USER_Name;
    QString USER_Family;
    QString USER_Roll;           // the role digit as stored: "0" manager, "1" user, "2" viewer
    QString USER_Photo_FileName; // base name only (no folder); empty when the user has no photo
    QByteArray USER_Photo;

    // USER_Name + " " + USER_Family, as the login shows and remembers it.
    QString displayName() const { return USER_Name + QLatin1Char(' ') + USER_Family; }
};

// What the user entry panel saves.
struct UserInput
{
    int USER_No = 0; // the screen's USERNo, written as it is
    QString USER_ID;
    QString USER_Email;
    QString USER_Name;
    QString USER_Family;
    QString password;            // as typed; when editing, an empty password keeps the stored one
    int USER_Roll = 0;           // index of the role list: 0, 1 or 2
    QString USER_Photo_FileName; // the picture's file name (a folder part is dropped); empty: no photo
    QByteArray USER_Photo;
};

// Every statement on the Users table. Passwords are written only as Argon2id hashes; the login
// name and the password are stored trimmed, since the login trims what is typed and a name with
// blanks around it could never sign in.
class UserStore
{
public:
    static bool isEmpty();

    // The first login on an empty table: user 1, role "0", name "مدیریت". Refusals write nothing:
    // Missing (login name or password empty), TooLong (USER_ID), Duplicate (the table has a user).
    static StoreResult createFirstUser(const QString &loginName, const QString &password);

    // The first user with this login name, letter case ignored, blanks around the name trimmed.
    static std::optional<UserRecord> findByLoginName(const QString &loginName);

    // The normal login: the first user whose login name and password match (both trimmed; the name
    // without letter case). A stored password that is no hash is compared as before and, when it
    // matches, replaced by a hash. Throws DbError when the user's role is not a whole number.
    static std::optional<UserRecord> signIn(const QString &loginName, const QString &password);

    // Every user ordered by USER_ID, for the user grid.
    static QList<UserRecord> list();

    // True when a user has this login name (letter case ignored); with ignoredLoginName set, the
    // user of that name (the one under edit) does not count.
    static bool loginNameTaken(const QString &loginName, const QString &ignoredLoginName = QString());

    // Who manages whom, by the signed-in user's role (CurrentUserRoll): a viewer writes nothing; only
    // a manager adds a manager, gives anyone the manager role, or changes or deletes a manager; the
    // last manager is never deleted or demoted, by anyone. Such refusals are NotAllowed, with the
    // message in detail.

    // Adds a user. Refusals: NotAllowed, Missing (USER_ID or password), Duplicate (USER_ID), TooLong
    // (any text), NotANumber (USER_Roll outside 0..2).
    static StoreResult add(const UserInput &user);

    // Replaces the user taken into edit (originalLoginName) in one transaction. Renaming to another
    // user's login name is refused (Duplicate); an empty password keeps the stored one.
    static StoreResult update(const QString &originalLoginName, const UserInput &user);

    // Deletes the user with this login name and number: Done, NotFound, NotAllowed.
    static StoreResult remove(const QString &loginName, int userNo);

    // "مدیر", "کاربر", "بیننده" for "0", "1", "2"; empty for anything else.
    static QString roleName(const QString &roleDigit);
};
