#include "settings/frmSetting.h"
#include "settings/BackupPicker.h"
#include "settings/BackupSchedulePanel.h"
#include "settings/ScaleSettingsPanel.h"

#include "app/Backup.h"
#include "app/DatabaseSettings.h"
#include "app/ErrorReport.h"
#include "app/ServerCopy.h"
#include "data/SettingsStore.h"
#include "util/BidiText.h"
#include "util/HijriDate.h"
#include "widgets/look/AppFonts.h"
#include "widgets/frames/DialogService.h"
#include "widgets/grid/GridLook.h"
#include "widgets/look/Look.h"
#include "widgets/look/PictureFile.h"
#include "widgets/frames/RoleGate.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/frames/GuardedSlot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString Warning = QStringLiteral("هشدار");
const int LabelWidth = 135;
const QString Understood = QStringLiteral("متوجه شدم");
const QString Message = QStringLiteral("پیام");
const QString Thanks = QStringLiteral("ممنون");

const QString BackupDone = QStringLiteral("پشتیانگیری به صورت کامل انجام شد.");
const QString BackupFailed = QStringLiteral("متاسفانه پشتیانگیری انجام نشد.");
const QString RestoreDone = QStringLiteral("بازیابی اطلاعات با موفقیت صورت گرفت.");
const QString RestoreFailed = QStringLiteral("متاسفانه بازیابی اطلاعات صورت نگرفت.");

// The first line says what failed, the second why and what to do; "try again" only where it helps.
QString failureText(const QString &headline, const Backup::Result &result, const QString &folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    QString why;
    switch (result.reason) {
    case Backup::Result::NotAllowed:
        return result.error;
    case Backup::Result::NoBackup:
        why = QStringLiteral("در پوشه «%1» فایل پشتیبان «%2» وجود ندارد. پوشه ای را انتخاب کنید که فایل پشتیبان در "
                             "آن است.")
                  .arg(where, Backup::fileName());
        break;
    case Backup::Result::FolderMissing:
        why = QStringLiteral("پوشه «%1» وجود ندارد.").arg(where);
        break;
    case Backup::Result::NotWritable:
        why = QStringLiteral("در پوشه مقصد اجازه نوشتن نیست یا پوشه فقط خواندنی است. پوشه دیگری انتخاب کنید یا "
                             "اجازه نوشتن بدهید.");
        break;
    case Backup::Result::DiskFull:
        why = QStringLiteral("دیسک مقصد جای کافی ندارد. فضای دیسک را آزاد کنید یا دیسک دیگری انتخاب کنید.");
        break;
    case Backup::Result::DamagedBackup:
        why = QStringLiteral("فایل پشتیبان در پوشه «%1» آسیب دیده یا ناقص است و بازیابی نشد؛ اطلاعات فعلی دست نخورده "
                             "ماند. نسخه پشتیبان دیگری را انتخاب کنید.")
                  .arg(where);
        break;
    case Backup::Result::ForeignBackup:
        why = QStringLiteral("فایل پشتیبان در پوشه «%1» چیزهایی دارد که این نرم افزار نمی سازد (جدول، تریگر یا نمای "
                             "دیگر) و پذیرفته نمی شود؛ اطلاعات فعلی دست نخورده ماند.")
                  .arg(where);
        break;
    case Backup::Result::DamagedDatabase:
        why = QStringLiteral("پایگاه داده آسیب دیده است و از آن پشتیبان گرفته نشد تا پشتیبان سالم قبلی از بین نرود. "
                             "آخرین نسخه پشتیبان سالم را بازیابی کنید.");
        break;
    case Backup::Result::Busy:
        why = QStringLiteral("ایستگاه دیگری در حال ذخیره اطلاعات است. چند لحظه صبر کنید و دوباره تلاش کنید.");
        break;
    case Backup::Result::Done:
    case Backup::Result::Failed:
        why = QStringLiteral("لطفاً دوباره سعی کنید.");
        break;
    }
    if (!result.error.isEmpty())
        why += QStringLiteral("\n\nمتن خطا: ") + result.error;
    return headline + QLatin1Char('\n') + why;
}

QString countText(qint64 count)
{
    return count < 0 ? QStringLiteral("نامعلوم") : QString::number(count);
}

// The restore question: the backup's date and time and what it holds against the live data.
QString restoreQuestion(const Backup::Contents &backup, const Backup::Contents &live)
{
    const QDateTime made = backup.made;
    return QStringLiteral("اطلاعات فعلی با نسخه پشتیبان تاریخ %1 ساعت %2 جایگزین می شود.\n"
                          "نسخه پشتیبان: %3 سفارش و %4 فاکتور\n"
                          "اطلاعات فعلی: %5 سفارش و %6 فاکتور\n"
                          "هر چه پس از این نسخه پشتیبان ثبت شده از دست می رود. آیا بازیابی انجام شود؟")
        .arg(THijriDate::DateText(made.date()), made.time().toString(QStringLiteral("HH:mm")),
             countText(backup.orders), countText(backup.invoices), countText(live.orders),
             countText(live.invoices));
}

struct Box
{
    const char *column;
    QString label;
    QString hint;
};

// Same order as SettingsStore::textColumns(); the first seven make the identity column.
const QList<Box> &boxes()
{
    static const QList<Box> all = {
        {"COMP_Name", QStringLiteral("عنوان شرکت"), QStringLiteral("عنوان شرکت ...")},
        {"COMP_EcoNo", QStringLiteral("کد اقتصادی"), QStringLiteral("کد اقتصادی ...")},
        {"COMP_MeliCode", QStringLiteral("شمار ثبت / شناسه ملی"), QStringLiteral("شمار ثبت / شناسه ملی ...")},
        {"COMP_State", QStringLiteral("استان"), QStringLiteral("استان ...")},
        {"COMP_City", QStringLiteral("شهر"), QStringLiteral("شهر ...")},
        {"COMP_Post", QStringLiteral("کدپستی"), QStringLiteral("کدپستی ...")},
        {"COMP_TEL", QStringLiteral("تلفن تماس"), QStringLiteral("تلفن تماس ...")},
        {"COMP_FAX", QStringLiteral("فکس"), QStringLiteral("شماره فکس ...")},
        {"COMP_Address", QStringLiteral("آدرس شرکت"), QStringLiteral("آدرس شرکت ...")},
        {"COMP_EMAIL", QStringLiteral("آدرس ایمیل"), QStringLiteral("آدرس ایمیل ...")},
        {"COMP_URL", QStringLiteral("آدرس سایت"), QStringLiteral("آدرس سایت ...")},
        {"COMP_Description", QStringLiteral("توضیحات (برای چاپ زیر فاکتورها)"),
         QStringLiteral("توضیحات ...")},
        {"COMP_MemoryID", QStringLiteral("شناسه یکتای حافظه مالیاتی"), QStringLiteral("شش حرف یا رقم ...")},
        {"COMP_TaxAddress", QStringLiteral("نشانی سامانه مودیان"),
         QStringLiteral("https://tp.tax.gov.ir/requestsmanager/api/v2")},
    };
    return all;
}

const QStringList IdentityColumns = {
    QStringLiteral("COMP_Name"),    QStringLiteral("COMP_EcoNo"), QStringLiteral("COMP_MeliCode"),
    QStringLiteral("COMP_State"),   QStringLiteral("COMP_City"),  QStringLiteral("COMP_Post"),
    QStringLiteral("COMP_Address"),
};

QWidget *column(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    Look::fill(panel, Look::DialogBackground);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(4);
    return panel;
}

GlyphLabel *caption(QWidget *parent, const QString &text, int size = 14)
{
    auto *label = new GlyphLabel(text, parent);
    label->setFont(AppFonts::melisa(size));
    label->setTextColor(QColor(0x80, 0x80, 0x80));
    label->setWordWrap(true);
    return label;
}

QLineEdit *textBox(QWidget *parent, const QString &name, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(AppFonts::melisa(14));
    edit->setMinimumHeight(30);
    edit->setPlaceholderText(hint);
    // Numbers, addresses and paths start at the right like the Persian text around them.
    edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    return edit;
}

TkvButton *commandButton(const char *name, const QString &text, QWidget *parent)
{
    TkvButton *button = ScreenParts::toolButton(name, text, parent);
    button->setFont(AppFonts::melisa(14));
    button->setMinimumSize(150, 34);
    return button;
}

} // namespace

TfrmSetting::TfrmSetting(QWidget *parent) : QWidget(parent)
{
    msgBox = ScreenParts::prepareScreen(this, QStringLiteral("frmSetting"), 15);

    GlyphLabel *title = nullptr;
    QWidget *pnlTitle = ScreenParts::titleBar(this, QStringLiteral("ќ تنظیمات"), &btnClose, &title);
    title->setFont(AppFonts::melisa(18, true));
    guardedConnect(btnClose, &TkvButton::OnClick, this, &TfrmSetting::btnCloseClick);

    btnSave = commandButton("btnSave", QStringLiteral("ذخیره تنظیمات ΁"), this);
    btnSave->setShortcut(QKeySequence::Save);
    guardedConnect(btnSave, &TkvButton::OnClick, this, &TfrmSetting::btnSaveClick);
    btnScale = commandButton("btnScale", QStringLiteral("نمایشگر باسکول"), this);
    btnScale->setFocusPolicy(Qt::StrongFocus);
    guardedConnect(btnScale, &TkvButton::OnClick, this, &TfrmSetting::btnScaleClick);
    auto *tools = new QHBoxLayout;
    tools->addWidget(btnSave); // first is rightmost
    tools->addWidget(btnScale);
    // The packets for the tax office, their answers, and the key and certificate they are signed with.
    TkvButton *btnTaxQueue = commandButton("btnTaxQueue", QStringLiteral("سامانه مودیان ӵ"), this);
    guardedConnect(btnTaxQueue, &TkvButton::OnClick, this, [] { ShowFrame(QStringLiteral("frmTaxQueue")); });
    tools->addWidget(btnTaxQueue);
    // Who wrote what and when, for the manager.
    TkvButton *btnAuditTrail = commandButton("btnAuditTrail", QStringLiteral("رد ممیزی Ѳ"), this);
    guardedConnect(btnAuditTrail, &TkvButton::OnClick, this, [] { ShowFrame(QStringLiteral("frmAuditTrail")); });
    tools->addWidget(btnAuditTrail);
    tools->addStretch();

    QWidget *pnlIdentity = column(this, "pnlIdentity");
    QWidget *pnlContact = column(this, "pnlContact");
    QWidget *pnlBackup = column(this, "pnlBackup");
    // Each label beside its box, so the profile and the logo show without scrolling at 1366 x 768.
    QHash<QWidget *, QGridLayout *> fieldGrids;
    for (QWidget *panel : {pnlIdentity, pnlContact}) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        grid->setColumnStretch(1, 1);
        static_cast<QVBoxLayout *>(panel->layout())->addLayout(grid);
        static_cast<QVBoxLayout *>(panel->layout())->addSpacing(12);
        fieldGrids.insert(panel, grid);
    }
    for (const Box &box : boxes()) {
        const QString name = QLatin1String(box.column);
        QWidget *panel = IdentityColumns.contains(name) ? pnlIdentity : pnlContact;
        GlyphLabel *label = caption(panel, box.label);
        label->setObjectName(QStringLiteral("lbl") + name);
        label->setWordWrap(label->fontMetrics().horizontalAdvance(box.label) > LabelWidth);
        label->setFixedWidth(LabelWidth);
        QLineEdit *edit = textBox(panel, QStringLiteral("edt") + name, box.hint);
        QGridLayout *grid = fieldGrids.value(panel);
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        m_labels << label;
        m_boxes << edit;
    }
    static_cast<QVBoxLayout *>(pnlIdentity->layout())->addStretch();

    // The logo under the contact boxes, with its rule beside the button.
    auto *contact = static_cast<QVBoxLayout *>(pnlContact->layout());
    GlyphLabel *lblLogo = caption(pnlContact, QStringLiteral("نشان شرکت"));
    lblLogo->setObjectName(QStringLiteral("lblCOMP_Logo"));
    imgCOMP_Logo = new QLabel(pnlContact);
    imgCOMP_Logo->setObjectName(QStringLiteral("imgCOMP_Logo"));
    imgCOMP_Logo->setFixedSize(PictureFile::MaxSide + 2, PictureFile::MaxSide + 2);
    imgCOMP_Logo->setAlignment(Qt::AlignCenter);
    imgCOMP_Logo->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #DADBDC; }"));
    btnInsertImage = commandButton("btnInsertImage", QStringLiteral("افزودن تصویر Է"), pnlContact);
    guardedConnect(btnInsertImage, &TkvButton::OnClick, this, &TfrmSetting::btnInsertImageClick);
    auto *rules = new QVBoxLayout;
    rules->setSpacing(4);
    for (const QString &text : {QStringLiteral("اندازه تصویر حداکثر 128×128 باشد."),
                                QStringLiteral("حجم فایل نباید بیشتر از 100 کیلوبایت باشد.")}) {
        GlyphLabel *rule = caption(pnlContact, text, 12);
        rule->setObjectName(rules->count() == 0 ? QStringLiteral("lblLogoSizeRule")
                                                : QStringLiteral("lblLogoBytesRule"));
        rules->addWidget(rule);
    }
    rules->addWidget(btnInsertImage, 0, Qt::AlignLeading);
    rules->addStretch();
    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(12);
    logoRow->addWidget(imgCOMP_Logo, 0, Qt::AlignTop);
    logoRow->addLayout(rules, 1);
    contact->addWidget(lblLogo);
    contact->addLayout(logoRow);
    contact->addStretch();

    // Backup and restore.
    auto *backup = static_cast<QVBoxLayout *>(pnlBackup->layout());
    const auto folderRow = [&](const char *editName, const QString &hint, TkvButton *button) {
        QLineEdit *edit = textBox(pnlBackup, QLatin1String(editName), hint);
        edit->setReadOnly(true);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(edit, 1);
        row->addWidget(button);
        backup->addLayout(row);
        return edit;
    };
    GlyphLabel *lblBackup =
        caption(pnlBackup, QStringLiteral("برای پشتیبان گیری مسیر ذخیره فایل پشتیبان را مشخص نمایید."));
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    backup->addWidget(lblBackup);
    btnBackup = commandButton("btnBackup", QStringLiteral("مسیر پشتیبان Բ"), pnlBackup);
    guardedConnect(btnBackup, &TkvButton::OnClick, this, &TfrmSetting::btnBackupClick);
    edtBackupDir = folderRow("edtBackupDir", QStringLiteral("مسیر ذخیره فایل پشتیبان ..."), btnBackup);
    backup->addSpacing(20);
    GlyphLabel *lblRestore =
        caption(pnlBackup, QStringLiteral("برای بازیابی اطلاعات مسیر ذخیره فایل پشتیبان را مشخص نمایید."));
    lblRestore->setObjectName(QStringLiteral("lblRestore"));
    backup->addWidget(lblRestore);
    btnRestore = commandButton("AdvSmoothToggleButton1", QStringLiteral("مسیر بازیابی Գ"), pnlBackup);
    guardedConnect(btnRestore, &TkvButton::OnClick, this, &TfrmSetting::btnRestoreClick);
    edtRestoreDir = folderRow("edtRestoreDir", QStringLiteral("مسیر فایل پشتیبان ..."), btnRestore);
    backup->addSpacing(8);
    pnlBackupSchedule = new BackupSchedulePanel(msgBox, pnlBackup);
    backup->addWidget(pnlBackupSchedule);
    backup->addSpacing(8);
    // Moving the yard to a database server that several stations share.
    GlyphLabel *lblServer = caption(
        pnlBackup, QStringLiteral("انتقال اطلاعات به سرور PostgreSQL (گذرواژه از PGPASSWORD یا فایل pgpass):"));
    lblServer->setObjectName(QStringLiteral("lblServer"));
    backup->addWidget(lblServer);
    const DatabaseSettings server = DatabaseSettingsFile::load();
    const QList<std::pair<const char *, std::pair<QString, QString>>> serverFields = {
        {"edtServerHost", {QStringLiteral("نشانی سرور"), server.host}},
        {"edtServerPort", {QStringLiteral("درگاه"), QString::number(server.port)}},
        {"edtServerDatabase", {QStringLiteral("نام پایگاه داده"), server.database}},
        {"edtServerUser", {QStringLiteral("نام کاربر"), server.user}},
    };
    for (const auto &[name, field] : serverFields) {
        QLineEdit *edit = textBox(pnlBackup, QLatin1String(name), field.first);
        edit->setText(field.second);
        backup->addWidget(edit);
        m_serverBoxes << edit;
    }
    btnCopyToServer = commandButton("btnCopyToServer", QStringLiteral("انتقال به سرور"), pnlBackup);
    guardedConnect(btnCopyToServer, &TkvButton::OnClick, this, &TfrmSetting::btnCopyToServerClick);
    // Only a manager moves the data, and only while the program runs on the file.
    for (QWidget *part : QList<QWidget *>{lblServer, btnCopyToServer} + QList<QWidget *>(m_serverBoxes.cbegin(), m_serverBoxes.cend()))
        part->setVisible(ServerCopy::canMoveOpenDatabase());
    backup->addWidget(btnCopyToServer, 0, Qt::AlignLeading);
    backup->addSpacing(20);
    lblBusy = caption(pnlBackup, QString(), 13);
    lblBusy->setObjectName(QStringLiteral("lblBusy"));
    pbBusy = new QProgressBar(pnlBackup);
    pbBusy->setObjectName(QStringLiteral("pbBusy"));
    pbBusy->setRange(0, 100);
    pbBusy->setTextVisible(false);
    pbBusy->setFixedHeight(14);
    backup->addWidget(lblBusy);
    backup->addWidget(pbBusy);
    lblBusy->hide();
    pbBusy->hide();
    backup->addStretch();

    auto *columns = new QHBoxLayout;
    columns->setSpacing(10);
    columns->addWidget(pnlIdentity, 1); // right to left: identity, contact, backup
    columns->addWidget(pnlContact, 1);
    columns->addWidget(pnlBackup, 1);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(10);
    body->addLayout(tools);
    // On a small screen the three columns scroll inside the screen instead of stretching the window.
    pnlScaleSettings = new ScaleSettingsPanel(msgBox);
    pnlScaleSettings->hide();
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    rows->addLayout(columns);
    rows->addWidget(pnlScaleSettings);
    auto *content = new QWidget;
    content->setLayout(rows);
    auto *scroll = new QScrollArea(this);
    scrlSettings = scroll;
    scroll->setObjectName(QStringLiteral("scrlSettings"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    body->addWidget(scroll, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTitle);
    layout->addLayout(body, 1);

    // Tab reads the columns one after the other, right to left, each top to bottom.
    QList<QWidget *> chain{btnClose, btnSave};
    for (QWidget *panel : {pnlIdentity, pnlContact}) {
        for (QLineEdit *box : std::as_const(m_boxes)) {
            if (panel->isAncestorOf(box))
                chain << box;
        }
    }
    chain << btnInsertImage << edtBackupDir << btnBackup << edtRestoreDir << btnRestore;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    edtBackupDir->setAccessibleName(QStringLiteral("مسیر ذخیره فایل پشتیبان"));
    edtRestoreDir->setAccessibleName(QStringLiteral("مسیر فایل پشتیبان برای بازیابی"));
    imgCOMP_Logo->setAccessibleName(QStringLiteral("نشان شرکت"));

    ApplyGridLook(this);
    BindQueries(this);
    loadProfile();
}

void TfrmSetting::loadProfile()
{
    const CompanyProfile profile = SettingsStore::load();
    const QVariantMap values = profile.toMap();
    const QStringList &columns = SettingsStore::textColumns();
    for (int i = 0; i < columns.size(); ++i)
        m_boxes.at(i)->setText(values.value(columns.at(i)).toString());
    ImageFilePath.clear();
    m_logo.clear();
    QImage picture;
    if (!profile.COMP_Logo_FileName.isEmpty() && !profile.COMP_Logo.isEmpty()) {
        ImageFilePath = profile.COMP_Logo_FileName;
        m_logo = profile.COMP_Logo;
        picture = QImage::fromData(m_logo);
    }
    showLogo(picture);
}

void TfrmSetting::showLogo(const QImage &picture)
{
    if (picture.isNull()) {
        imgCOMP_Logo->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    const QSize space = imgCOMP_Logo->contentsRect().size();
    if (pixmap.width() > space.width() || pixmap.height() > space.height())
        pixmap = pixmap.scaled(space, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgCOMP_Logo->setPixmap(pixmap);
}

void TfrmSetting::btnInsertImageClick()
{
    if (!RoleGate::check())
        return;
    const QString fileName = DialogService::choosePicture(this);
    if (fileName.isEmpty())
        return;
    const PictureFile picture = PictureFile::read(fileName);
    switch (picture.status) {
    case PictureFile::Unreadable:
        ShowErrorReport(picture.error);
        return;
    case PictureFile::TooLarge:
        // The logo shown (and stored) before stays the one the next save keeps.
        msgBox->Execute(maWarning, Warning, QStringLiteral("اندازه یا حجم تصویر بیشتر از استاندارد می باشد."),
                        Understood, QString());
        return;
    case PictureFile::Accepted:
        break;
    }
    ImageFilePath = QFileInfo(fileName).fileName();
    m_logo = picture.bytes;
    showLogo(picture.image);
}

void TfrmSetting::btnSaveClick()
{
    if (m_release.closing() || m_busy)
        return;
    if (RoleGate::check()) {
        CompanyProfile profile;
        profile.COMP_Name = m_boxes.at(0)->text();
        profile.COMP_EcoNo = m_boxes.at(1)->text();
        profile.COMP_MeliCode = m_boxes.at(2)->text();
        profile.COMP_State = m_boxes.at(3)->text();
        profile.COMP_City = m_boxes.at(4)->text();
        profile.COMP_Post = m_boxes.at(5)->text();
        profile.COMP_TEL = m_boxes.at(6)->text();
        profile.COMP_FAX = m_boxes.at(7)->text();
        profile.COMP_Address = m_boxes.at(8)->text();
        profile.COMP_EMAIL = m_boxes.at(9)->text();
        profile.COMP_URL = m_boxes.at(10)->text();
        profile.COMP_Description = m_boxes.at(11)->text();
        profile.COMP_MemoryID = m_boxes.at(12)->text();
        profile.COMP_TaxAddress = m_boxes.at(13)->text();
        if (!ImageFilePath.isEmpty()) {
            profile.COMP_Logo = m_logo;
            profile.COMP_Logo_FileName = ImageFilePath;
        }
        // The indicator's settings go with the profile; a refused one keeps the screen open.
        if (pnlScaleSettings->changed() && !pnlScaleSettings->save())
            return;
        const StoreResult result = SettingsStore::save(profile);
        if (!result.ok()) {
            // Too long for its column: the screen stays open with the text as typed.
            const int index = SettingsStore::textColumns().indexOf(result.field);
            const QString label = index >= 0 ? boxes().at(index).label : result.field;
            msgBox->Execute(maWarning, Warning, storeWarningText(result, label), Understood, QString());
            if (index >= 0)
                m_boxes.at(index)->setFocus();
            return;
        }
    }
    btnCloseClick();
}

void TfrmSetting::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keyboard starts on the company's name, not on the back button.
    if (!m_boxes.isEmpty() && !isAncestorOf(QApplication::focusWidget()))
        m_boxes.first()->setFocus(Qt::OtherFocusReason);
}

void TfrmSetting::btnScaleClick()
{
    const bool open = !pnlScaleSettings->isVisible();
    pnlScaleSettings->setVisible(open);
    btnScale->setDown(open);
    if (!open)
        return;
    scrlSettings->widget()->adjustSize();
    scrlSettings->ensureWidgetVisible(pnlScaleSettings);
    pnlScaleSettings->firstBox()->setFocus();
}

void TfrmSetting::btnCloseClick()
{
    if (!m_busy)
        m_release.release(this);
}

QString TfrmSetting::chooseFolder(QLineEdit *box)
{
    const QString folder = DialogService::chooseFolder(
        this, QStringLiteral("مسیر ذخیره فایل ها"),
        QStringLiteral("مسیری را که در آن فایل های شما ذخیره خواهد شد را انتخاب کنید:"));
    if (folder.isEmpty())
        return QString();
    box->setText(QDir::toNativeSeparators(folder + QLatin1Char('/')));
    // A folder that is not there (any more) is let go without a word.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void TfrmSetting::setBusy(bool busy, const QString &status)
{
    m_busy = busy;
    for (QWidget *widget : {static_cast<QWidget *>(btnBackup), static_cast<QWidget *>(btnRestore),
                            static_cast<QWidget *>(btnSave), static_cast<QWidget *>(btnClose),
                            static_cast<QWidget *>(btnInsertImage), static_cast<QWidget *>(btnCopyToServer)})
        widget->setEnabled(!busy);
    lblBusy->setText(status);
    lblBusy->setVisible(busy);
    pbBusy->setVisible(busy);
    pbBusy->setRange(0, 100);
    pbBusy->setValue(0);
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfrmSetting::showProgress(int percent)
{
    if (percent < 0) {
        pbBusy->setRange(0, 0); // a step of unknown length: the bar runs to and fro
        return;
    }
    pbBusy->setRange(0, 100);
    pbBusy->setValue(percent);
}

void TfrmSetting::btnBackupClick()
{
    if (m_busy)
        return;
    const QString folder = chooseFolder(edtBackupDir);
    if (folder.isEmpty())
        return;
    setBusy(true, QStringLiteral("در حال پشتیبان گیری ..."));
    const Backup::Result result = Backup::makeBackup(folder, [this](int percent) { showProgress(percent); });
    setBusy(false);
    pnlBackupSchedule->showLastBackup();
    if (result.ok)
        msgBox->Execute(maConfirm, Message, BackupDone, Thanks, QString());
    else
        msgBox->Execute(maWarning, Warning, failureText(BackupFailed, result, folder), Understood, QString());
}

void TfrmSetting::btnRestoreClick()
{
    if (m_busy)
        return;
    QString folder = chooseFolder(edtRestoreDir);
    if (folder.isEmpty())
        return;
    // A folder of dated backups (the schedule's): the manager picks one of them.
    const QList<BackupSchedule::Dated> dated = BackupSchedule::list(folder);
    if (!dated.isEmpty()) {
        folder = TfrmBackupPicker::choose(dated, this);
        if (folder.isEmpty())
            return;
    }
    // Nothing is replaced without a question that says what is given up for what.
    const Backup::Contents backup = Backup::describe(folder);
    if (backup.found &&
        !msgBox->Execute(maWarning, Warning, restoreQuestion(backup, Backup::describeLive()),
                         QStringLiteral("بازیابی شود"), QStringLiteral("انصراف")))
        return;
    setBusy(true, QStringLiteral("در حال بازیابی اطلاعات ..."));
    const Backup::Result result = Backup::restore(folder, [this](int percent) { showProgress(percent); });
    setBusy(false);
    if (!result.ok) {
        msgBox->Execute(maWarning, Warning, failureText(RestoreFailed, result, folder), Understood, QString());
        return;
    }
    // Nothing on screen may show rows of the database that was replaced.
    Screens::releaseOtherScreens(this);
    loadProfile();
    msgBox->Execute(maConfirm, Message, RestoreDone, Thanks, QString());
}

void TfrmSetting::btnCopyToServerClick()
{
    if (m_busy)
        return;
    DatabaseSettings target;
    target.host = m_serverBoxes.at(0)->text().trimmed();
    target.port = m_serverBoxes.at(1)->text().trimmed().toInt();
    target.database = m_serverBoxes.at(2)->text().trimmed();
    target.user = m_serverBoxes.at(3)->text().trimmed();
    if (target.database.isEmpty() || target.user.isEmpty() || target.port <= 0 || target.port > 65535) {
        msgBox->Execute(maWarning, Warning,
                        QStringLiteral("نشانی سرور، درگاه (عددی از 1 تا 65535)، نام پایگاه داده و نام کاربر را وارد کنید."),
                        Understood, QString());
        return;
    }
    if (!msgBox->Execute(maWarning, Warning,
                         QStringLiteral("همه اطلاعات این پایگاه داده در پایگاه داده خالی «%1» روی سرور کپی و بررسی "
                                        "می شود و از شروع بعدی، برنامه روی سرور کار می کند. ادامه می دهید؟")
                             .arg(target.describe()),
                         QStringLiteral("انتقال شود"), QStringLiteral("انصراف")))
        return;
    setBusy(true, QStringLiteral("در حال انتقال اطلاعات به سرور ..."));
    const ServerCopy::Result result =
        ServerCopy::moveOpenDatabase(target, [this](int percent) { showProgress(percent); });
    setBusy(false);
    if (!result.ok) {
        msgBox->Execute(maWarning, Warning, result.error, Understood, QString());
        return;
    }
    msgBox->Execute(maConfirm, Message,
                    QStringLiteral("اطلاعات به سرور کپی و بررسی شد. برنامه را ببندید و دوباره باز کنید تا روی "
                                   "سرور کار کند.\n%1")
                        .arg(BidiText::isolate(result.tables.join(QStringLiteral(", ")))),
                    Thanks, QString());
}
