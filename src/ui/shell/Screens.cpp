#include "ui/shell/Screens.h"

#include "app/ErrorReport.h"
#include "ui/shell/frmMainForm.h"

#include <QHash>
#include <QWidget>

namespace Screens {

static QHash<QString, Factory> &table()
{
    static QHash<QString, Factory> screens;
    return screens;
}

void add(const QString &name, Factory factory)
{
    table().insert(name, std::move(factory));
}

Factory factory(const QString &name)
{
    return table().value(name);
}

static QHash<QString, DialogFactory> &dialogs()
{
    static QHash<QString, DialogFactory> table;
    return table;
}

void addDialog(const QString &name, DialogFactory factory)
{
    dialogs().insert(name, std::move(factory));
}

DialogFactory dialogFactory(const QString &name)
{
    return dialogs().value(name);
}

} // namespace Screens

void ShowFrame(const QString &FrameName)
{
    if (!frmMainForm) {
        ShowErrorReport(QStringLiteral("Class T%1 not found").arg(FrameName));
        return;
    }
    frmMainForm->ShowFrame(FrameName);
}

void ReleaseScreen(QWidget *screen)
{
    if (screen)
        screen->deleteLater();
}
