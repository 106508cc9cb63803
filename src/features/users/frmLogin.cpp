#include "users/frmLogin.h"
#include "widgets/frames/ScreenParts.h"

#include "app/AppFolders.h"
#include "app/AppInfo.h"
#include "app/DataModule.h"
#include "app/ErrorReport.h"
#include "app/HandOver.h"
#include "app/LoginThrottle.h"
#include "app/WholeFile.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/Glyphs.h"
#include "widgets/look/Look.h"
#include "widgets/frames/Application.h"
#include "widgets/look/kvButton.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/TitleBar.h"
#include "widgets/look/LogoView.h"
#include "widgets/look/Pictures.h"
#include "users/frmWellcome.h"
#include "data/UserStore.h"
#include "widgets/frames/GuardedSlot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QSize LogoSize(500, 180);
const QSize PanelSize(460, 175);
// The background picture's own height, which the placement rule centres on.
const int BackgroundPictureHeight = 200;

QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setFont(AppFonts::melisa(14));
    edit->setMinimumHeight(28);
    return edit;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget *parent, Connect connect)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_connectAfterFrame(connect == Connect::AfterFirstFrame)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("نرم افزار فاکتور ارزش افزوده") + QStringLiteral(" - ") +
                   AppInfo::MakerWebAddress);
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(15));
    msgBox = new TkvMessageBox(this);
    msgBox->setObjectName(QStringLiteral("msgBox"));

    InitAppFolders();

    imgLogo = new LogoView(LogoSize, this);
    buildPanel();

    pnlFooter = new QWidget(this);
    pnlFooter->setObjectName(QStringLiteral("pnlFooter"));
    ScreenParts::fillMakerFooter(pnlFooter);

    lblAvatar->hide();
    edtUSER_ID->hide();

    // When the connection fails the error is shown and the dialog still opens as a normal login
    // (which then refuses with the same error) with its close link.
    if (!m_connectAfterFrame)
        Application::guarded([] { ConnectDataBase(); });
    m_info = UserInfo();
    LoadUserInfo();

    TitleBar::maximizeToScreen(this);
}

void TfrmLogin::buildPanel()
{
    pnlLogin = new QWidget(this);
    pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
    pnlLogin->resize(PanelSize);
    Look::fill(pnlLogin, Qt::white);

    imgUserImage = new QLabel(pnlLogin);
    imgUserImage->setObjectName(QStringLiteral("imgUserImage"));
    imgUserImage->setFixedSize(78, 78);
    imgUserImage->setAlignment(Qt::AlignCenter);

    lblAvatar = new GlyphLabel(QString(QChar(0xE13D)), pnlLogin);
    lblAvatar->setObjectName(QStringLiteral("lblAvatar"));
    lblAvatar->setFont(AppFonts::melisa(67));
    lblAvatar->setTextColor(QColor(0xC0, 0xC0, 0xC0));
    lblAvatar->setFixedSize(78, 78);
    lblAvatar->setAlignment(Qt::AlignCenter);

    lblUSER_Name = new QLabel(pnlLogin);
    lblUSER_Name->setObjectName(QStringLiteral("lblUSER_Name"));
    lblUSER_Name->setFont(AppFonts::melisa(16));
    Look::setTextColor(lblUSER_Name, Qt::gray);

    lblUSER_Email = new QLabel(pnlLogin);
    lblUSER_Email->setObjectName(QStringLiteral("lblUSER_Email"));
    lblUSER_Email->setFont(AppFonts::melisa(13));
    Look::setTextColor(lblUSER_Email, QColor(0x3F, 0x9C, 0xD8));

    edtUSER_ID = makeEdit(pnlLogin, "edtUSER_ID", QStringLiteral("نام کاربری ..."));
    edtUSER_Password = makeEdit(pnlLogin, "edtUSER_Password", QStringLiteral("رمز عبور ..."));
    edtUSER_Password->setEchoMode(QLineEdit::Password);
    edtUSER_ID->installEventFilter(this);
    edtUSER_Password->installEventFilter(this);

    btnLogin = new TkvButton(QString(QChar(0x04E6)), pnlLogin);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setFixedSize(30, 28);
    btnLogin->setFlat(true);
    btnLogin->setAnimate(false);
    btnLogin->setColor(Look::Red);
    btnLogin->setHotColor(Look::Red.darker(115));
    btnLogin->setDownColor(Look::PaleRed);
    btnLogin->setTextColor(Qt::white);
    btnLogin->setHotTextColor(Qt::white);
    btnLogin->setDownTextColor(Qt::white);
    TCustomApearance noGlyph;
    noGlyph.Visible = false;
    btnLogin->setLeftLabelAppearance(noGlyph);
    btnLogin->setRightLabelAppearance(noGlyph);
    btnLogin->setFont(AppFonts::melisa(18));
    guardedConnect(btnLogin, &TkvButton::OnClick, this, &TfrmLogin::btnLoginClick);

    Label3 = new QLabel(QStringLiteral("برای ورود با نام کاربری دیگر"), pnlLogin);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(AppFonts::melisa(12));
    lblNewUser = new GlyphLabel(QStringLiteral("کلیک کنید"), pnlLogin);
    lblNewUser->setObjectName(QStringLiteral("lblNewUser"));
    lblNewUser->setFont(AppFonts::melisa(12));
    lblNewUser->setTextColor(QColor(0x15, 0x1C, 0x55));
    lblNewUser->setHotTextColor(QColor(0x07, 0x4A, 0xE5));
    lblNewUser->setCursor(Qt::PointingHandCursor);
    guardedConnect(lblNewUser, &GlyphLabel::clicked, this, &TfrmLogin::lblNewUserClick);

    lblClose = new GlyphLabel(QString(QChar(0x057C)), pnlLogin);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setToolTip(QStringLiteral("خروج"));
    lblClose->setFont(AppFonts::melisa(18));
    lblClose->setTextColor(Qt::gray);
    lblClose->setHotTextColor(Qt::black);
    lblClose->setCursor(Qt::PointingHandCursor);
    guardedConnect(lblClose, &GlyphLabel::clicked, this, &TfrmLogin::lblCloseClick);

    // Right to left: the photo (or avatar) at the right, the fields beside it.
    auto *layout = new QHBoxLayout(pnlLogin);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->setSpacing(14);
    auto *photo = new QVBoxLayout;
    photo->addStretch();
    photo->addWidget(imgUserImage);
    photo->addWidget(lblAvatar);
    photo->addStretch();
    layout->addLayout(photo);

    auto *fields = new QVBoxLayout;
    fields->setSpacing(4);
    fields->addStretch();
    fields->addWidget(lblUSER_Name);
    fields->addWidget(lblUSER_Email);
    fields->addWidget(edtUSER_ID);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->setSpacing(0);
    passwordRow->addWidget(edtUSER_Password, 1);
    passwordRow->addWidget(btnLogin);
    fields->addLayout(passwordRow);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(Label3);
    linkRow->addWidget(lblNewUser);
    linkRow->addStretch();
    fields->addLayout(linkRow);
    fields->addStretch();
    layout->addLayout(fields, 1);

    auto *closeColumn = new QVBoxLayout;
    closeColumn->addWidget(lblClose);
    closeColumn->addStretch();
    layout->addLayout(closeColumn);

    // A screen reader names each part; the keyboard reaches them in reading order.
    edtUSER_ID->setAccessibleName(QStringLiteral("نام کاربری"));
    edtUSER_Password->setAccessibleName(QStringLiteral("رمز عبور"));
    btnLogin->setAccessibleName(QStringLiteral("ورود"));
    btnLogin->setToolTip(QStringLiteral("ورود"));
    lblNewUser->setAccessibleName(QStringLiteral("ورود با نام کاربری دیگر"));
    lblClose->setButtonLike(true);
    lblClose->setAccessibleName(QStringLiteral("خروج از برنامه"));
    lblAvatar->setAccessibleName(QStringLiteral("تصویر کاربر"));
    imgUserImage->setAccessibleName(QStringLiteral("تصویر کاربر"));
    setTabOrder(edtUSER_ID, edtUSER_Password);
    setTabOrder(edtUSER_Password, btnLogin);
    setTabOrder(btnLogin, lblNewUser);
    setTabOrder(lblNewUser, lblClose);
}

QRect TfrmLogin::logoGeometry(const QSize &window)
{
    const int h = window.height() / 2 - BackgroundPictureHeight / 2;
    return QRect(QPoint(window.width() / 2 - LogoSize.width() / 2, h - LogoSize.height() / 2 - 20), LogoSize);
}

QRect TfrmLogin::panelGeometry(const QSize &window)
{
    const int h = window.height() / 2 - BackgroundPictureHeight / 2;
    return QRect(QPoint(window.width() / 2 - PanelSize.width() / 2, h + PanelSize.height() / 2 + 25),
                 PanelSize);
}

void TfrmLogin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    imgLogo->setGeometry(logoGeometry(size()));
    pnlLogin->setGeometry(panelGeometry(size()));
    pnlFooter->setGeometry(0, height() - 40, width(), 40);
}

void TfrmLogin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Pictures::paintBackground(painter, size());
    if (!m_startFinished) {
        m_startFinished = true;
        // Queued behind what the frame's own drawing posted: runs once the frame is on the screen.
        QMetaObject::invokeMethod(this, &TfrmLogin::finishStart, Qt::QueuedConnection);
    }
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_startFinished && !m_connectAfterFrame) {
        m_startFinished = true;
        QTimer::singleShot(0, this, &TfrmLogin::finishStart);
    }
    (edtUSER_ID->isVisible() ? edtUSER_ID : edtUSER_Password)->setFocus();
}

void TfrmLogin::finishStart()
{
    // A sign-in tried before this came (Enter typed at once) has opened the database already.
    if (m_connectAfterFrame && (!DM || !DM->isOpen()))
        Application::guarded([] { ConnectDataBase(); });
    showWelcomeOnce();
}

// FirstRun is set only while the database is opened for this dialog, so one look after that suffices.
void TfrmLogin::showWelcomeOnce()
{
    if (!FirstRun)
        return;
    FirstRun = false;
    TfrmWellcome welcome(this);
    welcome.exec();
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!edtUSER_ID->text().isEmpty()) {
                if (watched == edtUSER_ID)
                    edtUSER_Password->setFocus();
                else if (watched == edtUSER_Password)
                    btnLogin->click();
            }
            return true; // Enter never closes the dialog
        }
        if (key == Qt::Key_Escape)
            return true; // nor does Esc: only the close link ends the program here
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmLogin::LoadUserInfo()
{
    if (QFileInfo::exists(UserInfoFile::path())) {
        m_info = UserInfoFile::load();
        edtUSER_ID->setText(m_info.userId);
    }
    if (m_info.userId.isEmpty()) {
        showRememberedLook(false);
        return;
    }
    lblUSER_Name->setText(m_info.userName);
    lblUSER_Email->setText(m_info.userEmail);
    const QString photo = UserInfoPath + QFileInfo(m_info.userPhoto).fileName();
    if (!m_info.userPhoto.isEmpty() && QFileInfo::exists(photo))
        imgUserImage->setPixmap(
            QPixmap(photo).scaled(imgUserImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    showRememberedLook(true);
}

bool TfrmLogin::SaveUserInfo()
{
    QString error;
    if (UserInfoFile::save(m_info, &error))
        return true;
    ShowErrorReport(error);
    return false;
}

void TfrmLogin::showRememberedLook(bool remembered)
{
    lblUSER_Name->setVisible(remembered);
    lblUSER_Email->setVisible(remembered);
    imgUserImage->setVisible(remembered);
    lblAvatar->setVisible(!remembered);
    edtUSER_ID->setVisible(!remembered);
}

void TfrmLogin::lblNewUserClick()
{
    showRememberedLook(false);
    edtUSER_ID->clear();
    edtUSER_ID->setFocus();
}

void TfrmLogin::lblCloseClick()
{
    const QDir temp(TempPath);
    const QStringList files = temp.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : files) {
        QFile file(temp.filePath(name));
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        file.remove();
    }
    reject();
}

void TfrmLogin::btnLoginClick()
{
    if (!DM || !DM->isOpen()) {
        // The database did not open: say so again rather than pretend to check the password.
        Application::guarded([] { ConnectDataBase(); });
        if (!DM || !DM->isOpen())
            return;
    }
    const QString loginName = edtUSER_ID->text();
    if (const qint64 wait = LoginThrottle::instance().remainingWait(loginName); wait > 0) {
        msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                        QStringLiteral("پس از چند ورود ناموفق، ورود با این نام کاربری تا %1 ثانیه دیگر ممکن نیست. "
                                       "لطفا صبر کنید و دوباره تلاش کنید.")
                            .arg((wait + 999) / 1000),
                        QStringLiteral("متوجه شدم"), QString());
        edtUSER_Password->clear();
        edtUSER_Password->setFocus();
        return;
    }
    CurrentUserPhoto = QImage();
    if (UserStore::isEmpty())
        signInFirstUser();
    else
        signIn();
}

void TfrmLogin::signInFirstUser()
{
    if (edtUSER_ID->text().isEmpty() || edtUSER_Password->text().isEmpty())
        return;
    // A name or password of blanks only could never sign in again: the store refuses it silently,
    // as an empty field is; a name too long for its column is worth a word.
    const StoreResult created = UserStore::createFirstUser(edtUSER_ID->text(), edtUSER_Password->text());
    if (created.status == StoreResult::TooLong)
        msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                        storeWarningText(created, QStringLiteral("نام کاربری")), QStringLiteral("متوجه شدم"),
                        QString());
    if (!created.ok())
        return;
    m_info = UserInfo{edtUSER_ID->text().trimmed(), QStringLiteral("مدیریت"), QString(), QString()};
    CurrentUserID = m_info.userId;
    CurrentUserName = m_info.userName;
    CurrentUserRoll = 0;
    msgBox->Execute(
        maConfirm, QStringLiteral("خوش آمدید!"),
        QStringLiteral("کاربر گرامی: از اینکه این نرم افزار را انتخاب نموده اید، متشکریم. نام کاربری و "
                       "رمز عبور درج شده به عنوان اطلاعات مدیریت ثبت گردید. لطفاً در قسمت کاربرها "
                       "اطلاعات کامل خود را ثبت نمایید."),
        QStringLiteral("متشکرم"), QString());
    accept();
}

void TfrmLogin::signIn()
{
    const std::optional<UserRecord> user =
        UserStore::signIn(edtUSER_ID->text().trimmed(), edtUSER_Password->text().trimmed());
    if (!user) {
        LoginThrottle::instance().failed(edtUSER_ID->text());
        msgBox->Execute(
            maWarning, QStringLiteral("هشدار"),
            QStringLiteral("مشخصات کاربری یا رمز عبور اشتباه است. لطفا با مدیریت نرم افزار تماس بگیرید."),
            QStringLiteral("متوجه شدم"), QString());
        edtUSER_Password->clear();
        edtUSER_Password->setFocus();
        return;
    }
    LoginThrottle::instance().succeeded(edtUSER_ID->text());
    // The remembered file is replaced whole by the save below; the previous user's photo goes once
    // the new file no longer names it.
    const QString previousPhoto =
        m_info.userId != user->USER_ID ? QFileInfo(m_info.userPhoto).fileName() : QString();
    m_info.userId = user->USER_ID;
    m_info.userName = user->displayName();
    m_info.userEmail = user->USER_Email;

    // Only the base name of a stored file name is used, so it cannot point outside the folder.
    const QString photoName = QFileInfo(user->USER_Photo_FileName.trimmed()).fileName();
    QImage photo;
    if (!photoName.isEmpty()) {
        QString error;
        if (!WholeFile::write(UserInfoPath + photoName, user->USER_Photo, &error))
            ShowErrorReport(error);
        photo.loadFromData(user->USER_Photo);
        imgUserImage->setPixmap(QPixmap::fromImage(photo).scaled(imgUserImage->size(), Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation));
        m_info.userPhoto = photoName;
    } else {
        imgUserImage->clear();
        m_info.userPhoto.clear();
    }
    bool ok = false;
    const int role = user->USER_Roll.trimmed().toInt(&ok);
    CurrentUserID = m_info.userId;
    CurrentUserName = m_info.userName;
    CurrentUserRoll = ok ? role : 2; // a role that is no number gets the least rights
    CurrentUserPhoto = photo;
    if (SaveUserInfo() && !previousPhoto.isEmpty() && previousPhoto != m_info.userPhoto)
        QFile::remove(UserInfoPath + previousPhoto);
    accept();
}

bool TfrmLogin::Execute()
{
    TfrmLogin dialog(nullptr, Connect::AfterFirstFrame);
    return dialog.exec() == QDialog::Accepted;
}
