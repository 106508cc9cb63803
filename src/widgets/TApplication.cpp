#include "widgets/TApplication.h"

#include "app/DbError.h"
#include "app/ErrorReport.h"
#include "app/Sql.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setLayoutDirection(Qt::RightToLeft);
    // While a statement waits for another station's lock, the window shows it is busy.
    Sql::setWaitHook([](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

bool TApplication::guarded(const std::function<void()> &step)
{
    for (;;) {
        try {
            step();
            return true;
        } catch (const DbError &error) {
            Sql::rollbackIfOpen();
            // Another station was saving: the whole action may simply run again.
            if (error.kind() == DbError::Locked) {
                if (AskRetry(error.reportText()))
                    continue;
                return false;
            }
            ShowErrorReport(error.reportText());
            return false;
        }
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
