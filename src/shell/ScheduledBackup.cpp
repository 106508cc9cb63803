#include "shell/ScheduledBackup.h"

#include "app/BackupSchedule.h"
#include "util/BidiText.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/kvMessageBox.h"

#include <QApplication>

namespace ScheduledBackup {

namespace {

constexpr int CheckMinutes = 10;

Backup::Result backUp()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const Backup::Result result = BackupSchedule::backupNow(BackupSchedule::load());
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace

QString failureText(int reason, const QString &folder, const QString &error)
{
    const QString where = BidiText::path(folder);
    switch (reason) {
    case Backup::Result::FolderMissing:
        return QStringLiteral("مسیر پشتیبان گیری خودکار « %1 » در دسترس نیست. اگر حافظه USB است، آن را وصل کنید "
                              "یا در تنظیمات مسیر دیگری انتخاب کنید.")
            .arg(where);
    case Backup::Result::NotWritable:
        return QStringLiteral("در مسیر « %1 » نمی توان نوشت. پشتیبان گیری خودکار انجام نشد.").arg(where);
    case Backup::Result::DiskFull:
        return QStringLiteral("جای خالی مسیر « %1 » کافی نیست. پشتیبان گیری خودکار انجام نشد.").arg(where);
    default:
        return QStringLiteral("پشتیبان گیری خودکار انجام نشد.\n%1").arg(error);
    }
}

bool runNow(TkvMessageBox *msgBox)
{
    const Backup::Result result = backUp();
    if (!result.ok && msgBox)
        msgBox->Execute(maWarning, QStringLiteral("هشدار"),
                        failureText(result.reason, BackupSchedule::load().folder, result.error),
                        QStringLiteral("متوجه شدم"), QString());
    return result.ok;
}

void atExit(TkvMessageBox *msgBox)
{
    if (BackupSchedule::dueAtExit(BackupSchedule::load()))
        runNow(msgBox);
}

Timer::Timer(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(CheckMinutes * 60 * 1000);
    guardedConnect(&m_timer, &QTimer::timeout, this, &Timer::check);
    m_timer.start();
}

void Timer::check()
{
    if (BackupSchedule::dueWhileRunning(BackupSchedule::load()))
        backUp();
}

} // namespace ScheduledBackup
