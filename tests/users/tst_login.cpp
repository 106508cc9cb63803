#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/HandOver.h"
#include "app/Sql.h"
#include "widgets/kvButton.h"
#include "widgets/kvLabel.h"
#include "widgets/kvMessageBox.h"
#include "users/UserInfoFile.h"
#include "data/UserStore.h"
#include "users/frmLogin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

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
    void init() { TkvMessageBox::scriptAnswers({}); }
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
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
