#include "ui/shell/Screens.h"

#include "masterdata/frmExList.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/frmHome.h"

// Every screen of the program under the name ShowFrame knows it by.
void Screens::registerAll()
{
    add(QStringLiteral("frmHome"), [](QWidget *parent) { return new TfrmHome(parent); });
    add(QStringLiteral("frmAbout"), [](QWidget *parent) { return new TfrmAbout(parent); });
    addDialog(QStringLiteral("frmExList"), [](QWidget *parent) {
        TfrmExList picker(parent);
        return picker.exec();
    });
}
