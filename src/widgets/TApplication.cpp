#include "widgets/TApplication.h"

#include "app/DbError.h"
#include "app/ErrorReport.h"
#include "app/Sql.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setLayoutDirection(Qt::RightToLeft);
}

bool TApplication::guarded(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const DbError &error) {
        Sql::rollbackIfOpen();
        ShowErrorReport(error.text());
        return false;
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
