#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/HandOver.h"
#include "app/LoginThrottle.h"
#include "app/Sql.h"
#include "widgets/look/kvButton.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/kvMessageBox.h"
#include "users/UserInfoFile.h"

#include <QFile>
#include <QTemporaryDir>
#include "data/UserStore.h"
#include "users/frmLogin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString WrongLogin = QStringLiteral("مشخصات کاربری یا رمز عبور اشتباه است. لطفا با مدیریت نرم افزار تماس بگیرید.");

// A small valid PNG to stand for a user's photo.
QByteArray photoBytes(Qt::GlobalColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void type(TfrmLogin &login, const QString &loginName, const QString &password)
{
    login.findChild<QLineEdit *>(QStringLiteral("edtUSER_ID"))->setText(loginName);
    login.findChild<QLineEdit *>(QStringLiteral("edtUSER_Password"))->setText(password);
}

void addUser(const QString &loginName, const QString &password, int role, const QString &photoName = {},
             const QByteArray &photo = {})
{
    UserInput user;
    user.USER_No = int(Sql::nextNumber(QStringLiteral("Users"), QStringLiteral("USER_No")));
    user.USER_ID = loginName;
    user.USER_Name = QStringLiteral("نام ") + loginName;
    user.USER_Family = QStringLiteral("خانواده");
    user.USER_Email = loginName + QStringLiteral("@yard.test");
    user.password = password;
    user.USER_Roll = role;
    user.USER_Photo_FileName = photoName;
    user.USER_Photo = photo;
    QVERIFY(UserStore::add(user).ok());
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        TkvMessageBox::scriptAnswers({});
        CurrentUserRoll = 0;
        LoginThrottle::instance() = LoginThrottle();
    }
    void cleanup() { TkvMessageBox::clearScript(); }

    void firstLoginCreatesTheManager()
    {
        TestProgramFolder folder;
        TfrmLogin login; // creates the database
        QVERIFY(FirstRun);
        bool closedByEnter = false;
        ModalHandler welcome(QStringLiteral("frmWellcome"), [&closedByEnter](QWidget *w) {
            if (QWidget *button = w->focusWidget()) // its button takes the keyboard
                QTest::keyClick(button, Qt::Key_Return);
            closedByEnter = !w->isVisible();
            w->close();
        });
        login.show();
        QTRY_VERIFY(welcome.seen());
        QVERIFY(closedByEnter);
        QVERIFY(!FirstRun);

        // Either field empty: nothing at all happens.
        type(login, QStringLiteral("admin"), QString());
        login.btnLoginClick();
        QVERIFY(UserStore::isEmpty());
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 0);

        TkvMessageBox::scriptAnswers({true});
        type(login, QStringLiteral(" admin "), QStringLiteral("secret"));
        login.btnLoginClick();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(TkvMessageBox::scriptedUses().size(), 1);
        QCOMPARE(TkvMessageBox::scriptedUses().first().caption, QStringLiteral("خوش آمدید!"));
        QCOMPARE(TkvMessageBox::scriptedUses().first().okText, QStringLiteral("متشکرم"));
        QCOMPARE(CurrentUserID, QStringLiteral("admin"));
        QCOMPARE(CurrentUserName, QStringLiteral("مدیریت"));
        QCOMPARE(CurrentUserRoll, 0);
        QVERIFY(!QFileInfo::exists(UserInfoFile::path()));

        const RowSet users = Sql::rows(QStringLiteral("SELECT USER_No, USER_Roll, USER_Password FROM Users"));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.value(0, QStringLiteral("USER_No")).toInt(), 1);
        QCOMPARE(users.value(0, QStringLiteral("USER_Roll")).toString(), QStringLiteral("0"));
        QVERIFY(users.value(0, QStringLiteral("USER_Password")).toString().startsWith(QStringLiteral("$argon2id$")));
    }

    // At the program's start the window comes first: the database opens (and a new one is made) only
    // once its first frame is drawn, and the welcome follows; Enter typed before that opens it itself.
    void programStartOpensTheDatabaseAfterTheFirstFrame()
    {
        {
            TestProgramFolder folder;
            TfrmLogin login(nullptr, TfrmLogin::Connect::AfterFirstFrame);
            QVERIFY(!DM->isOpen());
            QVERIFY(!FirstRun);
            ModalHandler welcome(QStringLiteral("frmWellcome"), [](QWidget *w) { w->close(); });
            login.show();
            QVERIFY(QTest::qWaitForWindowExposed(&login));
            QTRY_VERIFY(welcome.seen());
            QVERIFY(DM->isOpen());
            QVERIFY(!FirstRun);
            QVERIFY(UserStore::isEmpty());
        }
        {
            TestProgramFolder folder;
            TfrmLogin login(nullptr, TfrmLogin::Connect::AfterFirstFrame);
            TkvMessageBox::scriptAnswers({true});
            type(login, QStringLiteral("admin"), QStringLiteral("secret"));
            login.btnLoginClick(); // before any frame
            QVERIFY(DM->isOpen());
            QCOMPARE(login.result(), int(QDialog::Accepted));
            QVERIFY(!UserStore::isEmpty());
        }
    }

    void laterLoginsRememberTheUser()
    {
        TestProgramFolder folder;
        folder.connect();
        QVERIFY(UserStore::createFirstUser(QStringLiteral("admin"), QStringLiteral("secret")).ok());
        FirstRun = false;

        {
            TfrmLogin login;
            QVERIFY(!login.findChild<QLineEdit *>(QStringLiteral("edtUSER_ID"))->isHidden()); // new-user look
            TkvMessageBox::scriptAnswers({true});
            type(login, QStringLiteral("admin"), QStringLiteral("wrong"));
            login.btnLoginClick();
            QCOMPARE(login.result(), int(QDialog::Rejected));
            QCOMPARE(TkvMessageBox::scriptedUses().last().message, WrongLogin);
            QVERIFY(login.findChild<QLineEdit *>(QStringLiteral("edtUSER_Password"))->text().isEmpty());

            // Letter case of the name and blanks around both are ignored.
            type(login, QStringLiteral("  ADMIN "), QStringLiteral(" secret  "));
            login.btnLoginClick();
            QCOMPARE(login.result(), int(QDialog::Accepted));
        }
        const UserInfo saved = UserInfoFile::load();
        QCOMPARE(saved.userId, QStringLiteral("admin"));
        QCOMPARE(saved.userName, QStringLiteral("مدیریت")); // values are read trimmed, as ini readers do
        QVERIFY(saved.userPhoto.isEmpty());
        const QString ini = QString::fromUtf8([] {
            QFile f(UserInfoFile::path());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        for (const char *key : {"[kvUserInfo]", "UserID=admin", "UserName=مدیریت", "UserEmail=", "UserPhoto="})
            QVERIFY2(ini.contains(QString::fromUtf8(key)), key);
        QVERIFY(!ini.contains(QStringLiteral("secret")));

        // Next start: the remembered look asks only for the password.
        TfrmLogin again;
        QVERIFY(again.findChild<QLineEdit *>(QStringLiteral("edtUSER_ID"))->isHidden());
        QCOMPARE(again.findChild<QLabel *>(QStringLiteral("lblUSER_Name"))->text(), QStringLiteral("مدیریت"));
        again.findChild<QLineEdit *>(QStringLiteral("edtUSER_Password"))->setText(QStringLiteral("secret"));
        again.btnLoginClick();
        QCOMPARE(again.result(), int(QDialog::Accepted));
    }

    void anotherUserReplacesTheRememberedFiles()
    {
        TestProgramFolder folder;
        folder.connect();
        FirstRun = false;
        QVERIFY(UserStore::createFirstUser(QStringLiteral("admin"), QStringLiteral("secret")).ok());
        addUser(QStringLiteral("ali"), QStringLiteral("pw-ali"), 1, QStringLiteral("ali.png"), photoBytes(Qt::red));
        addUser(QStringLiteral("reza"), QStringLiteral("pw-reza"), 2);

        {
            TfrmLogin login;
            type(login, QStringLiteral("ali"), QStringLiteral("pw-ali"));
            login.btnLoginClick();
            QCOMPARE(login.result(), int(QDialog::Accepted));
        }
        QVERIFY(QFileInfo::exists(UserInfoPath + QStringLiteral("ali.png")));
        QCOMPARE(UserInfoFile::load().userPhoto, QStringLiteral("ali.png"));
        QVERIFY(!CurrentUserPhoto.isNull());
        QCOMPARE(CurrentUserRoll, 1);

        TfrmLogin login;
        QVERIFY(!login.findChild<QLabel *>(QStringLiteral("imgUserImage"))->isHidden());
        login.lblNewUserClick();
        QVERIFY(login.findChild<QLineEdit *>(QStringLiteral("edtUSER_ID"))->text().isEmpty());
        type(login, QStringLiteral("reza"), QStringLiteral("pw-reza"));
        login.btnLoginClick();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(!QFileInfo::exists(UserInfoPath + QStringLiteral("ali.png")));
        const UserInfo saved = UserInfoFile::load();
        QCOMPARE(saved.userId, QStringLiteral("reza"));
        QVERIFY(saved.userPhoto.isEmpty());
        QVERIFY(CurrentUserPhoto.isNull());
        QCOMPARE(CurrentUserRoll, 2);
    }

    void closeLinkEmptiesTheTemporaryFolder()
    {
        TestProgramFolder folder;
        TfrmLogin login;
        for (const char *name : {"a.png", "b.jpg"}) {
            QFile file(TempPath + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QDir(TempPath).mkdir(QStringLiteral("keep"));
        login.lblCloseClick();
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QCOMPARE(QDir(TempPath).entryList(QDir::Files), QStringList());
        QVERIFY(QDir(TempPath + QStringLiteral("keep")).exists());
    }

    void enterKeys()
    {
        TestProgramFolder folder;
        folder.connect();
        FirstRun = false;
        QVERIFY(UserStore::createFirstUser(QStringLiteral("admin"), QStringLiteral("secret")).ok());
        TfrmLogin login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        auto *id = login.findChild<QLineEdit *>(QStringLiteral("edtUSER_ID"));
        auto *password = login.findChild<QLineEdit *>(QStringLiteral("edtUSER_Password"));
        id->setFocus();
        QTest::keyClick(id, Qt::Key_Return); // empty name: stays
        QVERIFY(id->hasFocus());
        for (QWidget *box : {static_cast<QWidget *>(id), static_cast<QWidget *>(password)}) {
            QTest::keyClick(box, Qt::Key_Escape); // Esc keeps the window
            QVERIFY(login.isVisible());
            QCOMPARE(login.result(), 0);
        }
        QTest::keyClicks(id, QStringLiteral("admin"));
        QTest::keyClick(id, Qt::Key_Return);
        QVERIFY(password->hasFocus());
        QTest::keyClicks(password, QStringLiteral("secret"));
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(login.result(), int(QDialog::Accepted));
    }

    void throttleDelays_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("none") << 0 << qint64(0);
        QTest::newRow("two") << 2 << qint64(0);
        QTest::newRow("three") << 3 << qint64(1000);
        QTest::newRow("four") << 4 << qint64(2000);
        QTest::newRow("six") << 6 << qint64(8000);
        QTest::newRow("capped") << 12 << LoginThrottle::LongestWait;
        QTest::newRow("no overflow") << 200 << LoginThrottle::LongestWait;
    }

    void throttleDelays()
    {
        QFETCH(int, failures);
        QFETCH(qint64, delay);
        QCOMPARE(LoginThrottle::delayAfter(failures), delay);
    }

    void throttleCountsPerNameAndForgetsOnSuccess()
    {
        qint64 now = 1000;
        LoginThrottle throttle([&now] { return now; });
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(throttle.remainingWait(QStringLiteral("ali")), qint64(0));
            throttle.failed(QStringLiteral("ali"));
        }
        QCOMPARE(throttle.remainingWait(QStringLiteral(" ALI ")), qint64(1000)); // the same name
        QCOMPARE(throttle.remainingWait(QStringLiteral("reza")), qint64(0));
        now += 400;
        QCOMPARE(throttle.remainingWait(QStringLiteral("ali")), qint64(600));
        now += 600;
        throttle.failed(QStringLiteral("ali"));
        QCOMPARE(throttle.remainingWait(QStringLiteral("ali")), qint64(2000));
        throttle.succeeded(QStringLiteral("Ali"));
        QCOMPARE(throttle.remainingWait(QStringLiteral("ali")), qint64(0));
    }

    // A restart keeps the count; the file names no one, and A-Z fold as the database folds them.
    void throttleOutlivesARestart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(LoginThrottle::FileName);
        qint64 now = 5000;
        {
            LoginThrottle before([&now] { return now; });
            before.setFile(file);
            for (int i = 0; i < 4; ++i)
                before.failed(QStringLiteral("ÉMILE"));
        }
        LoginThrottle after([&now] { return now; });
        after.setFile(file);
        QCOMPARE(after.remainingWait(QStringLiteral("ÉMILE")), qint64(2000));
        QCOMPARE(after.remainingWait(QStringLiteral("Émile")), qint64(2000));
        QCOMPARE(after.remainingWait(QStringLiteral("émile")), qint64(0)); // another user to the database
        QFile content(file);
        QVERIFY(content.open(QIODevice::ReadOnly));
        const QByteArray bytes = content.readAll();
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains("MILE") && !bytes.contains("mile"));
        now -= 60 * 60 * 1000; // a clock set back: never a longer wait than the rule
        QCOMPARE(after.remainingWait(QStringLiteral("ÉMILE")), qint64(2000));
        now += LoginThrottle::Memory + 2 * 60 * 60 * 1000;
        QCOMPARE(after.remainingWait(QStringLiteral("ÉMILE")), qint64(0));
    }

    // After a few wrong passwords the dialog refuses to check until the wait is over, and says so.
    void loginWaitsAfterRepeatedFailures()
    {
        TestProgramFolder folder;
        folder.connect();
        FirstRun = false;
        QVERIFY(UserStore::createFirstUser(QStringLiteral("admin"), QStringLiteral("secret")).ok());
        qint64 now = 0;
        LoginThrottle::instance().setClock([&now] { return now; });
        TfrmLogin login;
        TkvMessageBox::scriptAnswers({true, true, true, true, true});
        for (int i = 0; i < 3; ++i) {
            type(login, QStringLiteral("admin"), QStringLiteral("guess"));
            login.btnLoginClick();
        }
        type(login, QStringLiteral("admin"), QStringLiteral("secret"));
        login.btnLoginClick(); // right password, but too soon
        QCOMPARE(login.result(), 0);
        const QList<MessageUse> uses = TkvMessageBox::scriptedUses();
        QCOMPARE(uses.size(), 4);
        QCOMPARE(uses.at(2).message, WrongLogin);
        QVERIFY2(uses.at(3).message.contains(QStringLiteral(" 1 ثانیه")), qPrintable(uses.at(3).message));
        now += 1000;
        type(login, QStringLiteral("admin"), QStringLiteral("secret"));
        login.btnLoginClick();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(LoginThrottle::instance().remainingWait(QStringLiteral("admin")), qint64(0));
        LoginThrottle::instance().setClock({});
    }

    // A database that cannot be opened: the error is shown, then the normal login with its field for
    // the login name, which refuses with the same error, and the close link.
    void failedOpenLeavesAUsableLogin()
    {
        TestProgramFolder folder;
        InitAppFolders();
        QVERIFY(QDir(DataBasePath).removeRecursively());
        {
            QFile blocker(folder.path() + QStringLiteral("DataBase"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        ErrorReportRecorder reports;
        TfrmLogin login;
        QVERIFY(!reports.texts.isEmpty());
        QVERIFY2(reports.texts.first().contains(QStringLiteral("فقط خواندنی")), qPrintable(reports.texts.first()));
        QVERIFY(!reports.texts.first().startsWith(QStringLiteral("No such file")));
        auto *id = login.findChild<QLineEdit *>(QStringLiteral("edtUSER_ID"));
        QVERIFY(!id->isHidden());
        const int before = reports.texts.size();
        type(login, QStringLiteral("admin"), QStringLiteral("secret"));
        login.btnLoginClick();
        QCOMPARE(login.result(), 0);
        QVERIFY(reports.texts.size() > before);
        QVERIFY(login.findChild<QWidget *>(QStringLiteral("lblClose")));
        login.lblCloseClick();
        QCOMPARE(login.result(), int(QDialog::Rejected));
    }

    // A write that fails half way (here: the file size limit, as on a full disk) leaves the old file.
    void rememberedUserFileIsKeptWholeWhenTheWriteFails()
    {
        TestProgramFolder folder;
        InitAppFolders();
        const UserInfo old{QStringLiteral("ali"), QStringLiteral("علی رضایی"), QStringLiteral("ali@yard.ir"), {}};
        QVERIFY(UserInfoFile::save(old));
        const QByteArray before = [] {
            QFile file(UserInfoFile::path());
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();

        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool written = UserInfoFile::save(
            {QStringLiteral("reza"), QString(200, QChar(0x0631)), QStringLiteral("reza@yard.ir"), {}}, &error);
        setrlimit(RLIMIT_FSIZE, &saved);

        QVERIFY(!written);
        QVERIFY(error.contains(QStringLiteral("UserInfo.ini")));
        QFile file(UserInfoFile::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(UserInfoFile::load().userId, QStringLiteral("ali"));
        QCOMPARE(QDir(UserInfoPath).entryList(QDir::Files), QStringList{QStringLiteral("UserInfo.ini")});
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
