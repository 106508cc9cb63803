#include "TestSupport.h"

#include "app/DbError.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "data/PasswordHash.h"
#include "data/UserStore.h"

#include <QtTest>

class TestUserStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    static QString storedPassword(const QString &loginName)
    {
        return Sql::scalar(QStringLiteral("SELECT USER_Password FROM Users WHERE USER_ID = ?"), {loginName})
            .toString();
    }

    static int count() { return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(); }

    static UserInput input(const QString &loginName, const QString &password, int role = 1)
    {
        UserInput user;
        user.USER_No = 0;
        user.USER_ID = loginName;
        user.USER_Email = loginName + QStringLiteral("@yard.ir");
        user.USER_Name = QStringLiteral("علی");
        user.USER_Family = QStringLiteral("رضایی");
        user.password = password;
        user.USER_Roll = role;
        return user;
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->connect();
    }
    void cleanup() { m_folder.reset(); }

    void firstUserIsAHashedManager()
    {
        QVERIFY(UserStore::isEmpty());
        QCOMPARE(int(UserStore::createFirstUser(QStringLiteral("admin"), QString()).status),
                 int(StoreResult::Missing));
        QCOMPARE(int(UserStore::createFirstUser(QStringLiteral("  "), QStringLiteral("x")).status),
                 int(StoreResult::Missing));
        QVERIFY(UserStore::isEmpty());
        QVERIFY(UserStore::createFirstUser(QStringLiteral(" Admin "), QStringLiteral("Secret1")).ok());
        QCOMPARE(int(UserStore::createFirstUser(QStringLiteral("other"), QStringLiteral("x")).status),
                 int(StoreResult::Duplicate));
        QCOMPARE(count(), 1);

        const QString stored = storedPassword(QStringLiteral("Admin"));
        QVERIFY2(stored.startsWith(QLatin1String("$argon2id$")), qPrintable(stored));
        QVERIFY(!stored.contains(QLatin1String("Secret1")));

        // The name ignores letter case and blanks; the password is exact apart from the blanks.
        const std::optional<UserRecord> user =
            UserStore::signIn(QStringLiteral("admin "), QStringLiteral(" Secret1"));
        QVERIFY(user);
        QCOMPARE(user->USER_No, 1);
        QCOMPARE(user->USER_ID, QStringLiteral("Admin"));
        QCOMPARE(user->USER_Name, QStringLiteral("مدیریت"));
        QCOMPARE(user->USER_Roll, QStringLiteral("0"));
        QVERIFY(!UserStore::signIn(QStringLiteral("admin"), QStringLiteral("secret1")));
        QVERIFY(!UserStore::signIn(QStringLiteral("nobody"), QStringLiteral("Secret1")));
        QCOMPARE(storedPassword(QStringLiteral("Admin")), stored); // a good hash is left alone
    }

    // Rows made elsewhere keep the password itself: accepted once as before, then hashed.
    void legacyPasswordIsAcceptedOnceAndRewritten()
    {
        Sql::exec(QStringLiteral("INSERT INTO Users (USER_No, USER_ID, USER_Password, USER_Roll, USER_Name, "
                                 "USER_Family) VALUES (1, 'reza', 'Pass ', '1', 'رضا', 'احمدی')"));
        QVERIFY(!UserStore::signIn(QStringLiteral("reza"), QStringLiteral("wrong")));
        QCOMPARE(storedPassword(QStringLiteral("reza")), QStringLiteral("Pass "));

        const std::optional<UserRecord> user =
            UserStore::signIn(QStringLiteral("REZA"), QStringLiteral("pass"));
        QVERIFY(user);
        QCOMPARE(user->displayName(), QStringLiteral("رضا احمدی"));
        const QString stored = storedPassword(QStringLiteral("reza"));
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("pass")));
        QVERIFY(UserStore::signIn(QStringLiteral("reza"), QStringLiteral("pass")));
    }

    void roleThatIsNoNumberIsAnError()
    {
        Sql::exec(QStringLiteral("INSERT INTO Users (USER_No, USER_ID, USER_Password, USER_Roll) "
                                 "VALUES (1, 'sara', 'x', 'a')"));
        QVERIFY_THROWS_EXCEPTION(DbError, UserStore::signIn(QStringLiteral("sara"), QStringLiteral("x")));
    }

    void addUpdateAndDelete_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("field");

        QTest::newRow("add") << "add"
                             << "sara"
                             << "pw" << int(StoreResult::Done) << "";
        QTest::newRow("add duplicate in other case") << "add"
                                                     << "ALI"
                                                     << "pw" << int(StoreResult::Duplicate) << "USER_ID";
        QTest::newRow("add without name") << "add"
                                          << "  "
                                          << "pw" << int(StoreResult::Missing) << "USER_ID";
        QTest::newRow("add without password") << "add"
                                              << "sara"
                                              << " " << int(StoreResult::Missing) << "USER_Password";
        QTest::newRow("add name too long")
            << "add" << QString(51, QLatin1Char('n')) << "pw" << int(StoreResult::TooLong) << "USER_ID";
        QTest::newRow("edit keeping the name") << "edit"
                                               << "ali"
                                               << "new" << int(StoreResult::Done) << "";
        QTest::newRow("edit renaming") << "edit"
                                       << "alireza"
                                       << "" << int(StoreResult::Done) << "";
        QTest::newRow("edit renaming to another user") << "edit"
                                                       << "Maryam"
                                                       << "" << int(StoreResult::Duplicate) << "USER_ID";
    }

    void addUpdateAndDelete()
    {
        QFETCH(QString, action);
        QFETCH(QString, loginName);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, field);

        QVERIFY(UserStore::add(input(QStringLiteral("ali"), QStringLiteral("old"))).ok());
        QVERIFY(UserStore::add(input(QStringLiteral("maryam"), QStringLiteral("m"))).ok());
        const QString oldHash = storedPassword(QStringLiteral("ali"));

        UserInput user = input(loginName, password, 2);
        const StoreResult result = action == QLatin1String("add")
                                       ? UserStore::add(user)
                                       : UserStore::update(QStringLiteral("ali"), user);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.field, field);

        if (!result.ok()) {
            QCOMPARE(count(), 2); // nothing lost, nothing added
            QCOMPARE(storedPassword(QStringLiteral("ali")), oldHash);
            return;
        }
        QCOMPARE(count(), action == QLatin1String("add") ? 3 : 2);
        const QString stored = storedPassword(loginName);
        QVERIFY(PasswordHash::isHash(stored));
        if (password.isEmpty()) {
            // An edit without a new password keeps the stored one.
            QCOMPARE(stored, oldHash);
            QVERIFY(UserStore::signIn(loginName, QStringLiteral("old")));
        } else {
            QVERIFY(UserStore::signIn(loginName, password));
        }
        QCOMPARE(UserStore::findByLoginName(loginName)->USER_Roll, QStringLiteral("2"));
    }

    void listHasNoPasswordAndKeepsPhotos()
    {
        UserInput user = input(QStringLiteral("ali"), QStringLiteral("pw"));
        user.USER_No = 4;
        user.USER_Photo_FileName = QStringLiteral("C:\\Photos\\ali.png");
        user.USER_Photo = QByteArray("\x89PNG\0data", 9);
        QVERIFY(UserStore::add(user).ok());
        QVERIFY(UserStore::add(input(QStringLiteral("Babak"), QStringLiteral("pw"))).ok());

        const QList<UserRecord> users = UserStore::list();
        QCOMPARE(users.size(), 2);
        QCOMPARE(users[0].USER_ID, QStringLiteral("ali"));
        QCOMPARE(users[1].USER_ID, QStringLiteral("Babak"));
        QCOMPARE(users[0].USER_No, 4);
        QCOMPARE(users[0].USER_Photo_FileName, QStringLiteral("ali.png"));
        QCOMPARE(users[0].USER_Photo, user.USER_Photo);
        QVERIFY(users[1].USER_Photo_FileName.isEmpty());
        QVERIFY(users[1].USER_Photo.isNull());
        QCOMPARE(UserStore::roleName(users[0].USER_Roll), QStringLiteral("کاربر"));

        // An edit that passes the photo it was given keeps it.
        UserInput edit = input(QStringLiteral("ali"), QString());
        edit.USER_No = 4;
        edit.USER_Photo_FileName = users[0].USER_Photo_FileName;
        edit.USER_Photo = users[0].USER_Photo;
        QVERIFY(UserStore::update(QStringLiteral("ali"), edit).ok());
        QCOMPARE(UserStore::findByLoginName(QStringLiteral("ali"))->USER_Photo, user.USER_Photo);

        QCOMPARE(UserStore::remove(QStringLiteral("ali"), 5).status, StoreResult::NotFound);
        QVERIFY(UserStore::remove(QStringLiteral("ali"), 4).ok());
        QCOMPARE(count(), 1);
    }

    // Who manages whom. Stored: "boss" the only manager, "clerk" a user; the signed-in role acts.
    void managerRules_data()
    {
        QTest::addColumn<int>("signedIn");
        QTest::addColumn<QString>("action"); // add, update, remove
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("newRole");
        QTest::addColumn<bool>("secondManager"); // another manager is stored
        QTest::addColumn<int>("status");

        const int done = StoreResult::Done;
        const int refused = StoreResult::NotAllowed;
        QTest::newRow("user adds a user") << 1 << "add" << "new" << 1 << false << done;
        QTest::newRow("user adds a manager") << 1 << "add" << "new" << 0 << false << refused;
        QTest::newRow("user promotes a user") << 1 << "update" << "clerk" << 0 << false << refused;
        QTest::newRow("user changes a manager") << 1 << "update" << "boss" << 0 << true << refused;
        QTest::newRow("user deletes a manager") << 1 << "remove" << "boss" << 0 << true << refused;
        QTest::newRow("user changes a user") << 1 << "update" << "clerk" << 2 << false << done;
        QTest::newRow("viewer adds a viewer") << 2 << "add" << "new" << 2 << false << refused;
        QTest::newRow("viewer deletes a user") << 2 << "remove" << "clerk" << 0 << false << refused;
        QTest::newRow("manager adds a manager") << 0 << "add" << "new" << 0 << false << done;
        QTest::newRow("manager demotes the last manager") << 0 << "update" << "boss" << 1 << false << refused;
        QTest::newRow("manager deletes the last manager") << 0 << "remove" << "boss" << 0 << false << refused;
        QTest::newRow("manager demotes one of two") << 0 << "update" << "boss" << 1 << true << done;
        QTest::newRow("manager deletes one of two") << 0 << "remove" << "boss" << 0 << true << done;
        QTest::newRow("manager keeps the last manager a manager") << 0 << "update" << "boss" << 0 << false << done;
    }

    void managerRules()
    {
        QFETCH(int, signedIn);
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(int, newRole);
        QFETCH(bool, secondManager);
        QFETCH(int, status);

        const QString insert =
            QStringLiteral("INSERT INTO Users (USER_No, USER_ID, USER_Password, USER_Roll) VALUES (?, ?, ?, ?)");
        Sql::exec(insert,
                  {1, QStringLiteral("boss"), PasswordHash::hash(QStringLiteral("b")), QStringLiteral("0")});
        Sql::exec(insert,
                  {2, QStringLiteral("clerk"), PasswordHash::hash(QStringLiteral("c")), QStringLiteral("1")});
        if (secondManager)
            Sql::exec(insert, {3, QStringLiteral("boss2"), PasswordHash::hash(QStringLiteral("d")),
                               QStringLiteral("0")});
        const QString before = storedPassword(target);
        const int users = count();

        CurrentUserRoll = signedIn;
        UserInput user = input(target, action == QLatin1String("add") ? QStringLiteral("pw") : QString(), newRole);
        user.USER_No = target == QLatin1String("boss") ? 1 : 2;
        StoreResult result;
        if (action == QLatin1String("add"))
            result = UserStore::add(user);
        else if (action == QLatin1String("update"))
            result = UserStore::update(target, user);
        else
            result = UserStore::remove(target, user.USER_No);
        CurrentUserRoll = 0;

        QCOMPARE(int(result.status), status);
        if (status == StoreResult::NotAllowed) {
            QVERIFY(!result.detail.isEmpty());
            QCOMPARE(count(), users);
            QCOMPARE(storedPassword(target), before);
        }
    }
};

QTEST_GUILESS_MAIN(TestUserStore)
#include "tst_userstore.moc"
