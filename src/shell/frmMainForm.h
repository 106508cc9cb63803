#pragma once

#include "widgets/frames/FramelessWindow.h"

#include <QKeySequence>
#include <QList>

class QLabel;
class LogoView;
class TkvButton;
class TkvMessageBox;

// The one top-level window after sign-in: red title bar, header with logo, menu and the user's photo,
// the screen area where one screen at a time is in front, and a footer.
class TfrmMainForm : public FramelessWindow
{
    Q_OBJECT
public:
    explicit TfrmMainForm(QWidget *parent = nullptr);
    ~TfrmMainForm() override;

    // Brings the screen of that name to the front, creating it on first use (named FrameName + "1").
    // A screen registered with a keep check that refuses the open one is replaced by a new one.
    void ShowFrame(const QString &FrameName);
    // The screen in front, or null.
    QWidget *currentScreen() const;

public Q_SLOTS:
    void btnHomeClick();
    void btnOrdersClick();
    void btnInvoicesClick();
    void btnCostsClick();
    void btnBaseDataClick();
    void btnUsersClick();
    void btnSettingClick();
    void btnAboutClick();
    // The exit action: the sign-in again; the program ends when nobody signs in. When another user
    // signs in, every open screen is released and home comes to the front.
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TkvButton *addMenuButton(const char *name, const QString &caption, QChar glyph, void (TfrmMainForm::*slot)(),
                             const QKeySequence &key);
    void gatedShow(const QString &FrameName);
    void bringToFront(QWidget *screen);
    void screenGone(QObject *screen);
    // Releases an open screen that no longer serves a request for its name (Screens::KeepCheck).
    void retire(QWidget *screen);
    void showUserPhoto();

    TkvMessageBox *msgBox = nullptr;
    QWidget *pnlHeader = nullptr;
    QWidget *pnlTopMenu = nullptr;
    LogoView *imgLogo = nullptr;
    QLabel *imgUserImage = nullptr;
    QWidget *pnlParent = nullptr;
    QWidget *pnlFooter = nullptr;
    QList<QWidget *> m_screens; // front last
    bool m_shownOnce = false;
};

// The running main window, or null before sign-in and after it closed.
extern TfrmMainForm *frmMainForm;
