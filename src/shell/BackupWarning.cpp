#include "shell/BackupWarning.h"

#include "shell/ScheduledBackup.h"

#include "app/BackupSchedule.h"
#include "util/BidiText.h"
#include "util/HijriDate.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/kvButton.h"

#include <QHBoxLayout>
#include <QLabel>

BackupWarning::BackupWarning(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlBackupWarning"));
    setStyleSheet(QStringLiteral("#pnlBackupWarning { background: #FFF4CC; border: 1px solid #E0B000; }"));
    msgBox = new TkvMessageBox(this);
    lblBackupWarning = new QLabel(this);
    lblBackupWarning->setObjectName(QStringLiteral("lblBackupWarning"));
    lblBackupWarning->setFont(AppFonts::melisa(13, true));
    lblBackupWarning->setStyleSheet(QStringLiteral("color: #5A3A00;"));
    lblBackupWarning->setWordWrap(true);
    btnBackupNow = ScreenParts::toolButton("btnBackupNow", QStringLiteral("پشتیبان گیری اکنون Բ"), this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->addWidget(lblBackupWarning, 1);
    row->addWidget(btnBackupNow);
    guardedConnect(btnBackupNow, &TkvButton::OnClick, this, &BackupWarning::btnBackupNowClick);
    refresh();
}

void BackupWarning::refresh()
{
    const BackupSchedule::Settings settings = BackupSchedule::load();
    const QString folder = BidiText::path(settings.folder);
    switch (BackupSchedule::warning(settings)) {
    case BackupSchedule::Warning::None:
        hide();
        return;
    case BackupSchedule::Warning::FolderMissing:
        lblBackupWarning->setText(
            QStringLiteral("مسیر پشتیبان « %1 » در دسترس نیست (حافظه USB وصل نیست؟).").arg(folder));
        break;
    case BackupSchedule::Warning::Old: {
        const QDateTime last = BackupSchedule::lastGood(settings);
        lblBackupWarning->setText(last.isValid()
                                      ? QStringLiteral("آخرین پشتیبان سالم در « %1 » مربوط به %2 است؛ بیش از دو روز پیش.")
                                            .arg(folder, THijriDate::DateText(last.date()))
                                      : QStringLiteral("هنوز پشتیبانی در « %1 » گرفته نشده است.").arg(folder));
        break;
    }
    }
    show();
    raise();
}

void BackupWarning::btnBackupNowClick()
{
    if (ScheduledBackup::runNow(msgBox))
        msgBox->Execute(maConfirm, QStringLiteral("پیام"), QStringLiteral("پشتیبان گیری با موفقیت انجام شد."),
                        QStringLiteral("متشکرم"), QString());
    refresh();
}
