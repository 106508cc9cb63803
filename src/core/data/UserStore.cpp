/*
 * Reads and writes the Users table through Sql and TableRecord, turning rows into UserRecord
 * values and checked UserInput into inserted rows. Every write follows the same order: Access and
 * field checks first, any password hashed before the Transaction opens, the existence or duplicate
 * test repeated inside it, then an AuditTrail::Change built before the statement and recorded
 * before commit. An update deletes the old row and inserts a new one, carrying the stored hash
 * over when no password was typed. The manager guards test role "0" as stored, and first ask
 * whether the rows touched hold a manager at all.
 */
#include "data/UserStore.h"

#include "app/DbError.h"
#include "app/Access.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "app/SqlDialect.h"
#include "app/TableRecord.h"
#include "app/AuditTrail.h"
#include "data/PasswordHash.h"
#include "util/NumberText.h"

namespace {

// The users' rows in the order they were stored: the first of a login name that data made
// elsewhere holds twice is the one that signs in.
QString RowKey()
{
    // Used as the ORDER BY key wherever several rows may share a login name, so findByLoginName,
    // signIn and update all settle on the same row.
    return SqlDialect::rowKey(QStringLiteral("Users"));
}

const QString Table = QStringLiteral("Users");
const QString Columns = QStringLiteral(
    "USER_No, USER_ID, USER_Email, USER_Name, USER_Family, USER_Roll, USER_Photo_FileName, USER_Photo");

// Photo names come back from the database and are joined to folders: keep the file name only.
QString baseName(const QString &fileName)
{
    const QString trimmed = fileName.trimmed();
    // When neither separator occurs, lastIndexOf gives -1 and mid(0) keeps the whole trimmed name.
    // For "C:\pics/a.png" the later slash, at 7, wins and "a.png" remains.
    const int slash = qMax(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\')));
    return trimmed.mid(slash + 1);
}

// A row read with the columns above (after any leading columns).
UserRecord recordOf(const QVariantList &row, int first = 0)
{
    UserRecord user;
    user.USER_No = static_cast<int>(row.at(first).toDouble());
    user.USER_ID = NumberText::fromValue(row.at(first + 1));
    user.USER_Email = NumberText::fromValue(row.at(first + 2));
    user.USER_Name = NumberText::fromValue(row.at(first + 3));
    user.USER_Family = NumberText::fromValue(row.at(first + 4));
    user.USER_Roll = NumberText::fromValue(row.at(first + 5));
    // Stripped again on read, so a folder part stored by other data never reaches the screens.
    user.USER_Photo_FileName = baseName(NumberText::fromValue(row.at(first + 6)));
    user.USER_Photo = row.at(first + 7).toByteArray();
    return user;
}

// One user's write in the audit trail, under the login name before and after it (the password
// shows only as changed).
AuditTrail::Change userChange(const QString &before, const QString &after)
{
    // The condition matches both the old and the new login name, so the trail sees the row under
    // either one. An insert passes the same name twice.
    return AuditTrail::Change(Table, after,
                              {{Table, QStringLiteral("USER_ID = ? OR USER_ID = ?"), {before, after}}});
}

StoreResult checkTexts(const UserInput &user, const QString &loginName)
{
    const QList<TableRecord::Field> texts = {
        {QStringLiteral("USER_ID"), loginName},
        {QStringLiteral("USER_Email"), user.USER_Email},
        {QStringLiteral("USER_Name"), user.USER_Name},
        {QStringLiteral("USER_Family"), user.USER_Family},
        {QStringLiteral("USER_Photo_FileName"), baseName(user.USER_Photo_FileName)},
    };
    QVariantList values;
    // Only whether TableRecord::toValues accepts every text for its column matters here; the
    // converted values are thrown away.
    return TableRecord::toValues(Table, texts, &values);
}

StoreResult check(const UserInput &user)
{
    const QString loginName = user.USER_ID.trimmed();
    if (loginName.isEmpty())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("USER_ID"));
    // The role must be one of the three indexes that roleName knows; anything else is refused as
    // NotANumber before any text is checked.
    if (user.USER_Roll < 0 || user.USER_Roll > 2)
        return StoreResult::refuse(StoreResult::NotANumber, QStringLiteral("USER_Roll"));
    return checkTexts(user, loginName);
}

void insertUser(const UserInput &user, const QString &passwordValue)
{
    const QString photoName = baseName(user.USER_Photo_FileName);
    TableRecord::insert(
        Table,
        {QStringLiteral("USER_No"), QStringLiteral("USER_ID"), QStringLiteral("USER_Email"),
         QStringLiteral("USER_Name"), QStringLiteral("USER_Family"), QStringLiteral("USER_Password"),
         QStringLiteral("USER_Roll"), QStringLiteral("USER_Photo_FileName"), QStringLiteral("USER_Photo")},
        {double(user.USER_No), user.USER_ID.trimmed(), user.USER_Email, user.USER_Name, user.USER_Family,
         passwordValue, QString::number(user.USER_Roll), photoName,
         photoName.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(user.USER_Photo)});
}

} // namespace

bool UserStore::isEmpty()
{
    // A null scalar means the query returned no row.
    return Sql::scalar(QStringLiteral("SELECT 1 FROM Users LIMIT 1")).isNull();
}

namespace {

StoreResult notAllowed(const QString &message)
{
    // The refusal is tied to the USER_Roll field, with the caller's message in detail.
    StoreResult result = StoreResult::refuse(StoreResult::NotAllowed, QStringLiteral("USER_Roll"));
    result.detail = message;
    return result;
}

bool signedInAsManager()
{
    return Access::isManager(CurrentUserRoll);
}

// Whether another manager than the rows under the condition remains.
bool otherManagerThan(const QString &condition, const QVariantList &values)
{
    // The caller's condition is pasted in with its ? placeholders bound from values, and NOT (...)
    // leaves out the rows about to change. True therefore means a manager would remain after the
    // write.
    return !Sql::scalar(QStringLiteral("SELECT 1 FROM Users WHERE USER_Roll = '0' AND NOT (%1) LIMIT 1").arg(condition),
                        values)
                .isNull();
}

bool anyManager(const QString &condition, const QVariantList &values)
{
    return !Sql::scalar(QStringLiteral("SELECT 1 FROM Users WHERE USER_Roll = '0' AND (%1) LIMIT 1").arg(condition),
                        values)
                .isNull();
}

} // namespace

StoreResult UserStore::createFirstUser(const QString &loginName, const QString &password)
{
    const QString name = loginName.trimmed();
    if (name.isEmpty())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("USER_ID"));
    if (password.isEmpty())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("USER_Password"));
    QVariant value;
    const StoreResult result = TableRecord::toValue(Table, QStringLiteral("USER_ID"), name, &value);
    if (!result.ok())
        return result;
    // Trimmed because signIn trims what is typed; a hash of the untrimmed text would never verify.
    const QString hashed = PasswordHash::hash(password.trimmed());
    Transaction transaction;
    // Checked again inside the transaction, so a user stored between the caller's check and this
    // point turns the call into a Duplicate refusal.
    if (!isEmpty())
        return StoreResult::refuse(StoreResult::Duplicate, QStringLiteral("USER_ID"));
    AuditTrail::Change change = userChange(name, name);
    TableRecord::insert(Table,
                        {QStringLiteral("USER_No"), QStringLiteral("USER_ID"), QStringLiteral("USER_Name"),
                         QStringLiteral("USER_Password"), QStringLiteral("USER_Roll")},
                        {1.0, name, QStringLiteral("مدیریت"), hashed, QStringLiteral("0")});
    change.record();
    transaction.commit();
    return StoreResult::done();
}

std::optional<UserRecord> UserStore::findByLoginName(const QString &loginName)
{
    // LIMIT 1 after ordering by the row key returns the earliest-stored of any rows with this
    // name.
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT %1 FROM Users WHERE USER_ID = ? ORDER BY %2 LIMIT 1").arg(Columns, RowKey()),
        {loginName.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return recordOf(rows.rows.first());
}

std::optional<UserRecord> UserStore::signIn(const QString &loginName, const QString &password)
{
    const QString typed = password.trimmed();
    // The row key comes back at 0 and the password at 1, and the shared columns start at 2, which
    // is why recordOf is given 2.
    const RowSet rows = Sql::rows(
        QStringLiteral("SELECT %2, USER_Password, %1 FROM Users WHERE USER_ID = ? ORDER BY %2")
            .arg(Columns, RowKey()),
        {loginName.trimmed()});
    // Every row with the name is tried in stored order, so for a repeated login name the first row
    // whose password matches signs in.
    for (const QVariantList &row : rows.rows) {
        // A missing password never matched any typed text.
        if (row.at(1).isNull())
            continue;
        const QString stored = NumberText::fromValue(row.at(1));
        if (!PasswordHash::verify(stored, typed))
            continue;
        UserRecord user = recordOf(row, 2);
        bool wholeNumber = false;
        // A role such as "x" fails the parse and throws instead of returning a user; the parsed
        // value itself is not kept.
        user.USER_Roll.trimmed().toInt(&wholeNumber);
        if (!wholeNumber)
            throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(user.USER_Roll));
        if (PasswordHash::needsRehash(stored)) {
            Transaction transaction;
            AuditTrail::Change change = userChange(user.USER_ID, user.USER_ID);
            // Keyed by the row key at index 0, so only the matched row is rehashed even when the
            // name repeats. The new hash comes from the trimmed text that just verified.
            Sql::exec(QStringLiteral("UPDATE Users SET USER_Password = ? WHERE %1 = ?").arg(RowKey()),
                      {PasswordHash::hash(typed), row.at(0)});
            change.record();
            transaction.commit();
        }
        return user;
    }
    return std::nullopt;
}

QList<UserRecord> UserStore::list()
{
    QList<UserRecord> users;
    const RowSet rows = Sql::rows(QStringLiteral("SELECT %1 FROM Users ORDER BY USER_ID").arg(Columns));
    for (const QVariantList &row : rows.rows)
        users << recordOf(row);
    return users;
}

bool UserStore::loginNameTaken(const QString &loginName, const QString &ignoredLoginName)
{
    const QString name = loginName.trimmed();
    // A null QString means that no name is excluded. An empty but non-null string takes the second
    // query, where loginNameTaken("ali", "ali") is false when only ali exists.
    if (ignoredLoginName.isNull())
        return !Sql::scalar(QStringLiteral("SELECT 1 FROM Users WHERE USER_ID = ? LIMIT 1"), {name}).isNull();
    return !Sql::scalar(QStringLiteral("SELECT 1 FROM Users WHERE USER_ID = ? AND USER_ID <> ? LIMIT 1"),
                        {name, ignoredLoginName.trimmed()})
                .isNull();
}

namespace {

// The refusals an add and an update share: the signed-in user's rights, then the record itself.
StoreResult mayWrite(const UserInput &user)
{
    // Run first so that a user without write rights is refused before any field is checked.
    if (StoreResult result = Access::checkWrite(); !result.ok())
        return result;
    // Giving the manager role, whether on add or on update, needs a signed-in manager.
    if (Access::isManager(user.USER_Roll) && !signedInAsManager())
        return notAllowed(Access::managersOnlyMessage());
    return check(user);
}

} // namespace

StoreResult UserStore::add(const UserInput &user)
{
    if (const StoreResult result = mayWrite(user); !result.ok())
        return result;
    if (user.password.trimmed().isEmpty())
        return StoreResult::refuse(StoreResult::Missing, QStringLiteral("USER_Password"));
    const QString hashed = PasswordHash::hash(user.password.trimmed());
    Transaction transaction;
    // Repeated inside the transaction so that the insert sees the same table as the test.
    if (loginNameTaken(user.USER_ID))
        return StoreResult::refuse(StoreResult::Duplicate, QStringLiteral("USER_ID"));
    AuditTrail::Change change = userChange(user.USER_ID.trimmed(), user.USER_ID.trimmed());
    insertUser(user, hashed);
    change.record();
    transaction.commit();
    return StoreResult::done();
}

StoreResult UserStore::update(const QString &originalLoginName, const UserInput &user)
{
    if (const StoreResult result = mayWrite(user); !result.ok())
        return result;
    const QString original = originalLoginName.trimmed();
    const bool newPassword = !user.password.trimmed().isEmpty();
    // Hashing takes a moment: done before the transaction starts.
    const QString hashed = newPassword ? PasswordHash::hash(user.password.trimmed()) : QString();

    Transaction transaction;
    const QString condition = QStringLiteral("USER_ID = ?");
    // When the edited name holds a manager, only a manager may change it, and removing the manager
    // role needs another manager outside that name.
    if (anyManager(condition, {original})) {
        if (!signedInAsManager())
            return notAllowed(Access::managersOnlyMessage());
        if (!Access::isManager(user.USER_Roll) && !otherManagerThan(condition, {original}))
            return notAllowed(Access::lastManagerMessage());
    }
    // The original name is excluded, so keeping the login name unchanged is never a Duplicate.
    if (loginNameTaken(user.USER_ID, original))
        return StoreResult::refuse(StoreResult::Duplicate, QStringLiteral("USER_ID"));
    QVariant password = hashed;
    if (!newPassword) {
        // The first stored hash, by row key, is carried into the new row; a null one leaves
        // nothing to carry, so the update is refused.
        password = Sql::scalar(
            QStringLiteral("SELECT USER_Password FROM Users WHERE USER_ID = ? ORDER BY %1").arg(RowKey()), {original});
        if (password.isNull())
            return StoreResult::refuse(StoreResult::Missing, QStringLiteral("USER_Password"));
    }
    AuditTrail::Change change = userChange(original, user.USER_ID.trimmed());
    // Deletes every row with the original name, so duplicates of it become the single inserted
    // row.
    Sql::exec(QStringLiteral("DELETE FROM Users WHERE USER_ID = ?"), {original});
    insertUser(user, NumberText::fromValue(password));
    change.record();
    transaction.commit();
    return StoreResult::done();
}

StoreResult UserStore::remove(const QString &loginName, int userNo)
{
    if (StoreResult allowed = Access::checkWrite(); !allowed.ok())
        return allowed;
    const QString condition = QStringLiteral("USER_ID = ? AND USER_No = ?");
    // Name and number together pick the row, so among repeated names only the one with this
    // USER_No goes. The number is bound as a double, the form insertUser stores.
    const QVariantList key = {loginName, double(userNo)};
    Transaction transaction;
    // NotFound is decided inside the transaction, before the manager checks run on the same key.
    if (Sql::scalar(QStringLiteral("SELECT 1 FROM Users WHERE %1 LIMIT 1").arg(condition), key).isNull())
        return StoreResult::refuse(StoreResult::NotFound, QStringLiteral("USER_ID"));
    if (anyManager(condition, key)) {
        if (!signedInAsManager())
            return notAllowed(Access::managersOnlyMessage());
        if (!otherManagerThan(condition, key))
            return notAllowed(Access::lastManagerMessage());
    }
    AuditTrail::Change change(Table, loginName, {{Table, condition, key}});
    Sql::exec(QStringLiteral("DELETE FROM Users WHERE %1").arg(condition), key);
    change.record();
    transaction.commit();
    return StoreResult::done();
}

QString UserStore::roleName(const QString &roleDigit)
{
    const QString digit = roleDigit.trimmed();
    // Compared after trimming, so " 1 " also gives "کاربر".
    if (digit == QLatin1String("0"))
        return QStringLiteral("مدیر");
    if (digit == QLatin1String("1"))
        return QStringLiteral("کاربر");
    if (digit == QLatin1String("2"))
        return QStringLiteral("بیننده");
    return QString();
}
