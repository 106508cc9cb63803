#include "shell/frmMainForm.h"
#include "shell/ScheduledBackup.h"
#include "widgets/frames/ScreenParts.h"

#include "app/AppInfo.h"
#include "app/ErrorReport.h"
#include "app/HandOver.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/Look.h"
#include "widgets/look/kvButton.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/TitleBar.h"
#include "widgets/look/LogoView.h"
#include "widgets/look/Pictures.h"
#include "widgets/frames/Screens.h"
#include "widgets/frames/RoleGate.h"
#include "users/frmLogin.h"
#include "tax/TaxSender.h"
#include "shell/frmHome.h"
#include "widgets/grid/RegisterScreen.h"
#include "widgets/frames/Shortcuts.h"
#include "util/SearchText.h"
#include "widgets/frames/GuardedSlot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

TfrmMainForm *frmMainForm = nullptr;

namespace {
QStackedLayout *stackOf(QWidget *area)
{
    return static_cast<QStackedLayout *>(area->layout());
}
} // namespace

TfrmMainForm::TfrmMainForm(QWidget *parent) : FramelessWindow(parent)
{
    frmMainForm = this;
    Screens::installFrameShower([this](const QString &name) { ShowFrame(name); });
    Screens::installScreenReleaser([this](QWidget *keep) {
        const QList<QWidget *> open = m_screens;
        for (QWidget *screen : open)
            if (screen != keep && screen->objectName() != QLatin1String("frmHome1"))
                retire(screen);
        if (keep && m_screens.contains(keep))
            bringToFront(keep);
    });
    setObjectName(QStringLiteral("frmMainForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Invoices waiting for the tax office go out while the program is open.
    auto *taxSender = new TaxSender(this);
    QTimer::singleShot(0, taxSender, &TaxSender::wake);
    // The backups the manager scheduled every few hours.
    new ScheduledBackup::Timer(this);
    setCaption(AppInfo::ApplicationTitle());
    titleBar()->setCaptionBold(true);
    msgBox = new TkvMessageBox(this);
    msgBox->setObjectName(QStringLiteral("msgBox"));
    guardedConnect(this, &FramelessWindow::closeRequested, this, &TfrmMainForm::btnCloseClick);

    pnlHeader = new QWidget(body());
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setFixedHeight(70);
    pnlHeader->setAttribute(Qt::WA_StyledBackground);
    pnlHeader->setStyleSheet(QStringLiteral("#pnlHeader { background: white; border-bottom: 1px solid #D6D6D6; }"));
    auto *header = new QHBoxLayout(pnlHeader);
    header->setContentsMargins(10, 10, 10, 10);
    header->setSpacing(6);

    imgUserImage = new QLabel(pnlHeader);
    imgUserImage->setObjectName(QStringLiteral("imgUserImage"));
    imgUserImage->setFixedSize(45, 46);
    imgUserImage->setAlignment(Qt::AlignCenter);

    pnlTopMenu = new QWidget(pnlHeader);
    pnlTopMenu->setObjectName(QStringLiteral("pnlTopMenu"));
    auto *menu = new QHBoxLayout(pnlTopMenu);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->setSpacing(0);

    imgLogo = new LogoView(QSize(200, 50), pnlHeader);
    imgUserImage->setAccessibleName(QStringLiteral("تصویر کاربر"));

    // Right to left: photo at the right end, then the menu, the logo at the left.
    header->addWidget(imgUserImage);
    header->addWidget(pnlTopMenu);
    header->addStretch();
    header->addWidget(imgLogo);

    addMenuButton("btnHome", QStringLiteral("خانه"), QChar(0x04D3), &TfrmMainForm::btnHomeClick, Shortcuts::Home);
    addMenuButton("btnOrders", QStringLiteral("فروش ها"), QChar(0x031E), &TfrmMainForm::btnOrdersClick,
                  Shortcuts::Orders);
    addMenuButton("btnInvoices", QStringLiteral("فاکتورها"), QChar(0x04F5), &TfrmMainForm::btnInvoicesClick,
                  Shortcuts::Invoices);
    addMenuButton("btnCosts", QStringLiteral("هزینه ها"), QChar(0x031E), &TfrmMainForm::btnCostsClick,
                  Shortcuts::Documents);
    addMenuButton("btnBaseData", QStringLiteral("اطلاعات پایه"), QChar(0x0428), &TfrmMainForm::btnBaseDataClick,
                  Shortcuts::BaseData);
    addMenuButton("btnUsers", QStringLiteral("کاربرها"), QChar(0x02BE), &TfrmMainForm::btnUsersClick,
                  Shortcuts::Users);
    addMenuButton("btnSetting", QStringLiteral("تنظیمات"), QChar(0x045C), &TfrmMainForm::btnSettingClick,
                  Shortcuts::Settings);
    addMenuButton("btnAbout", QStringLiteral("درباره ما ..."), QChar(0x056D), &TfrmMainForm::btnAboutClick, {});
    addMenuButton("btnClose", QStringLiteral("خــروج"), QChar(0x0482), &TfrmMainForm::btnCloseClick,
                  Shortcuts::SignOut);

    // The quick actions of the home screen and the guide, from any screen of the window.
    const auto globalKey = [this](const QKeySequence &key, auto action) {
        guardedConnect(Shortcuts::add(this, key), &QShortcut::activated, this, action);
    };
    // A list's statement is finished first, as its own add buttons do.
    globalKey(Shortcuts::NewOrder, [this] {
        RegisterScreen::finishAllCursors();
        TfrmHome::newOrder(this);
    });
    globalKey(Shortcuts::NewInvoice, [] { TfrmHome::newInvoice(); });
    globalKey(Shortcuts::NewDocument, [] { TfrmHome::newDocument(); });
    globalKey(Shortcuts::Help, [this] { Screens::openDialog(QStringLiteral("frmGuide"), this); });

    pnlParent = new QWidget(body());
    pnlParent->setObjectName(QStringLiteral("pnlParent"));
    auto *stack = new QStackedLayout(pnlParent);
    stack->setContentsMargins(0, 0, 0, 0);

    pnlFooter = new QWidget(body());
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    pnlFooter->setFixedHeight(55);
    ScreenParts::fillMakerFooter(pnlFooter);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlHeader);
    layout->addWidget(pnlParent, 1);
    layout->addWidget(pnlFooter);

    // The home screen comes in front once the window is on screen.
    QTimer::singleShot(0, this, [this] { ShowFrame(QStringLiteral("frmHome")); });
}

TfrmMainForm::~TfrmMainForm()
{
    // The screens die with the window's children, after this body: they must not call back.
    for (QWidget *screen : std::as_const(m_screens))
        disconnect(screen, nullptr, this, nullptr);
    m_screens.clear();
    if (frmMainForm == this) {
        frmMainForm = nullptr;
        Screens::installFrameShower({});
        Screens::installScreenReleaser({});
    }
}

TkvButton *TfrmMainForm::addMenuButton(const char *name, const QString &caption, QChar glyph,
                                      void (TfrmMainForm::*slot)(), const QKeySequence &key)
{
    auto *button = new TkvButton(caption, pnlTopMenu);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFont(AppFonts::melisa(13));
    button->setColor(Qt::white);
    button->setTextColor(Look::Text);
    button->setHotColor(Look::Red);
    button->setHotTextColor(Qt::white);
    button->setDownColor(Look::Red);
    button->setDownTextColor(Qt::white);
    TCustomApearance separator;
    separator.Caption = QStringLiteral("|");
    separator.TextColor = Look::Text;
    separator.HotTextColor = Look::Red;
    separator.DownTextColor = Look::Red;
    separator.Visible = true;
    button->setLeftLabelAppearance(separator);
    TCustomApearance icon;
    icon.Caption = QString(glyph);
    icon.TextColor = Look::Red;
    icon.HotTextColor = Qt::white;
    icon.DownTextColor = Qt::white;
    icon.Visible = true;
    button->setRightLabelAppearance(icon);
    button->setFixedHeight(40);
    button->setMinimumWidth(button->sizeHint().width());
    pnlTopMenu->layout()->addWidget(button);
    guardedConnect(button, &TkvButton::OnClick, this, slot);
    if (!key.isEmpty())
        button->setShortcut(key);
    return button;
}

void TfrmMainForm::showEvent(QShowEvent *event)
{
    FramelessWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    TitleBar::maximizeToScreen(this);
    // The keyboard comes here after sign-in, with or without a window manager to hand it over.
    activateWindow();
    // The header photo is taken when the window first shows and again when another user signs in.
    showUserPhoto();
}

void TfrmMainForm::ShowFrame(const QString &FrameName)
{
    const QString objectName = FrameName + QLatin1Char('1');
    for (QWidget *screen : std::as_const(m_screens)) {
        if (screen->objectName() == objectName) {
            const Screens::KeepCheck keep = Screens::keepCheck(FrameName);
            if (!keep || keep(screen)) {
                bringToFront(screen);
                return;
            }
            retire(screen);
            break;
        }
    }
    const Screens::Factory factory = Screens::factory(FrameName);
    if (!factory) {
        ShowErrorReport(QStringLiteral("Class T%1 not found").arg(FrameName));
        return;
    }
    QWidget *screen = factory(pnlParent);
    screen->setObjectName(objectName);
    guardedConnect(screen, &QObject::destroyed, this, &TfrmMainForm::screenGone);
    m_screens << screen;
    stackOf(pnlParent)->addWidget(screen);
    bringToFront(screen);
}

QWidget *TfrmMainForm::currentScreen() const
{
    return m_screens.isEmpty() ? nullptr : m_screens.last();
}

void TfrmMainForm::bringToFront(QWidget *screen)
{
    m_screens.removeOne(screen);
    m_screens << screen;
    stackOf(pnlParent)->setCurrentWidget(screen);
    // The keyboard follows into the screen in front (a menu key or button left it in the header),
    // once the screen has placed it itself on showing.
    QTimer::singleShot(0, screen, [screen] {
        QWidget *focus = QApplication::focusWidget();
        if (!screen->isVisible() || (focus && screen->isAncestorOf(focus)))
            return;
        if (QWidget *kept = screen->focusWidget(); kept && kept->isVisible() && kept->isEnabled()) {
            kept->setFocus(Qt::OtherFocusReason);
            return;
        }
        for (QWidget *next = screen->nextInFocusChain(); next != screen; next = next->nextInFocusChain()) {
            if (screen->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() &&
                next->isEnabled() && next->objectName() != QLatin1String("btnClose")) {
                next->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

void TfrmMainForm::retire(QWidget *screen)
{
    // Out of the list and nameless at once, so the new screen of that name is the only one.
    disconnect(screen, nullptr, this, nullptr);
    m_screens.removeOne(screen);
    stackOf(pnlParent)->removeWidget(screen);
    screen->hide();
    screen->setObjectName(QString());
    ReleaseScreen(screen);
}

void TfrmMainForm::screenGone(QObject *screen)
{
    m_screens.removeIf([screen](QWidget *w) { return static_cast<QObject *>(w) == screen; });
    if (!m_screens.isEmpty())
        stackOf(pnlParent)->setCurrentWidget(m_screens.last());
}

void TfrmMainForm::gatedShow(const QString &FrameName)
{
    if (!RoleGate::check())
        return;
    EditMode = 0;
    ShowFrame(FrameName);
}

void TfrmMainForm::btnHomeClick() { ShowFrame(QStringLiteral("frmHome")); }
void TfrmMainForm::btnOrdersClick() { gatedShow(QStringLiteral("frmOrders")); }
void TfrmMainForm::btnInvoicesClick() { gatedShow(QStringLiteral("frmInvoices")); }
void TfrmMainForm::btnCostsClick() { gatedShow(QStringLiteral("frmDocuments")); }
void TfrmMainForm::btnBaseDataClick() { gatedShow(QStringLiteral("frmBaseData")); }
void TfrmMainForm::btnUsersClick() { gatedShow(QStringLiteral("frmUser")); }
void TfrmMainForm::btnAboutClick() { ShowFrame(QStringLiteral("frmAbout")); }

void TfrmMainForm::btnSettingClick()
{
    if (CurrentUserRoll == 0) {
        ShowFrame(QStringLiteral("frmSetting"));
        return;
    }
    msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                    QStringLiteral("گزینه تنظیمات فقط برای مدیران سیستم قابل دسترسی می باشد."),
                    QStringLiteral("متوجه شدم"), QString());
}

void TfrmMainForm::btnCloseClick()
{
    const QString previousUser = CurrentUserID;
    const int previousRole = CurrentUserRoll;
    if (!TfrmLogin::Execute()) {
        ScheduledBackup::atExit(msgBox);
        close();
        return;
    }
    // Compared as the database compares names: it tells "ÉMILE" from "émile", so must this.
    if (SearchText::foldLatinCase(CurrentUserID) == SearchText::foldLatinCase(previousUser) &&
        CurrentUserRoll == previousRole)
        return;
    // Another user: nothing the previous one had open stays usable.
    const QList<QWidget *> open = m_screens;
    for (QWidget *screen : open)
        retire(screen);
    showUserPhoto();
    ShowFrame(QStringLiteral("frmHome"));
}

void TfrmMainForm::showUserPhoto()
{
    if (CurrentUserPhoto.isNull())
        imgUserImage->clear();
    else
        imgUserImage->setPixmap(QPixmap::fromImage(CurrentUserPhoto)
                                    .scaled(imgUserImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
