#include "widgets/TApplication.h"

#include "app/DbError.h"
#include "app/ErrorReport.h"
#include "app/Sql.h"
#include "widgets/TextDirection.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setLayoutDirection(Qt::RightToLeft);
    TextDirection::installForAllBoxes(this);
    // Qt's own dialogs (file choosers, print set-up) in Persian, from Debian's Qt translations.
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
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
