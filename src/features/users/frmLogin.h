#pragma once

#include "users/UserInfoFile.h"

#include <QDialog>
#include <QPixmap>

class QLabel;
class LogoView;
class QLineEdit;
class GlyphLabel;
class TkvMessageBox;
class TkvButton;

// The sign-in: identifies the user against the Users table, sets the current user, remembers the last
// user in "UserInfo.ini". On an empty table the first name and password typed become the manager.
// Creating it runs the start-up steps (folders, database, connection); at the program's start they
// wait until the window's first frame is drawn, so the sign-in shows before the database is opened.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    enum class Connect { AtOnce, AfterFirstFrame };
    explicit TfrmLogin(QWidget *parent = nullptr, Connect connect = Connect::AtOnce);

    // Shows the sign-in modally; true exactly when a user signed in.
    static bool Execute();

    void LoadUserInfo();
    bool SaveUserInfo(); // false (and reported) when the file could not be written

    // Where the logo and the panel go for a window of this size.
    static QRect logoGeometry(const QSize &window);
    static QRect panelGeometry(const QSize &window);

public Q_SLOTS:
    void btnLoginClick();
    void lblNewUserClick();
    void lblCloseClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void showRememberedLook(bool remembered);
    void finishStart();
    void showWelcomeOnce();
    void signInFirstUser();
    void signIn();

    UserInfo m_info; // the remembered user while open, then the signed-in one
    TkvMessageBox *msgBox = nullptr;
    LogoView *imgLogo = nullptr;
    QWidget *pnlLogin = nullptr;
    QLabel *imgUserImage = nullptr;
    GlyphLabel *lblAvatar = nullptr;
    QLabel *lblUSER_Name = nullptr;
    QLabel *lblUSER_Email = nullptr;
    QLineEdit *edtUSER_ID = nullptr;
    QLineEdit *edtUSER_Password = nullptr;
    TkvButton *btnLogin = nullptr;
    QLabel *Label3 = nullptr;
    GlyphLabel *lblNewUser = nullptr;
    GlyphLabel *lblClose = nullptr;
    QWidget *pnlFooter = nullptr;
    bool m_connectAfterFrame = false;
    bool m_startFinished = false; // finishStart has been queued
};
