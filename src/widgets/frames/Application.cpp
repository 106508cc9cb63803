#include "widgets/frames/Application.h"

#include "widgets/look/ProgramStyle.h"
#include "app/DbError.h"
#include "app/ErrorReport.h"
#include "app/Sql.h"
#include "widgets/look/AccessibleControls.h"
#include "widgets/look/Look.h"
#include "widgets/look/TextDirection.h"
#include "widgets/look/FocusRing.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setLayoutDirection(Qt::RightToLeft);
    setStyle(new ProgramStyle);
    TextDirection::installForAllBoxes(this);
    Look::applyReadableDisabledText(this);
    AccessibleControls::install();
    FocusRing::install();
    // Qt's own dialogs (file choosers, print set-up) in Persian, from Debian's Qt translations.
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    // While a statement waits for another station's lock, the window shows it is busy.
    Sql::setWaitHook([](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

bool Application::guarded(const std::function<void()> &step)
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

bool Application::notify(QObject *receiver, QEvent *event)
{
    // The last boundary, for an action not connected through guardedConnect: delivering the event
    // again would not repeat the action (a click is over once its release was taken), so there is
    // no "try again" here, only the report.
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &error) {
        Sql::rollbackIfOpen();
        ShowErrorReport(error.reportText());
        return false;
    }
}
