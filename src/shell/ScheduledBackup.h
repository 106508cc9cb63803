#pragma once

#include <QObject>
#include <QTimer>

class QWidget;
class TkvMessageBox;

// Runs the backups the manager scheduled (BackupSchedule): at the program's close, every few hours
// while it runs, and when the home screen's "back up now" is pressed. A failure is told in the
// program's message box and never stops the program or its close.
namespace ScheduledBackup {

// Makes a dated backup now; false after a failure, which msgBox has shown (when given).
bool runNow(TkvMessageBox *msgBox);
// At the close: backs up when the schedule says so.
void atExit(TkvMessageBox *msgBox);

// The failure's text for the user.
QString failureText(int reason, const QString &folder, const QString &error);

// While the program runs: looks every few minutes whether a backup is due (When::Hours). A failure
// is left to the home screen's warning rather than a box every few minutes.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr);

    // One look, as the timer takes it.
    void check();

private:
    QTimer m_timer;
};

} // namespace ScheduledBackup
