#include "ui/shell/Screens.h"

#include "masterdata/frmBaseData.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/frmHome.h"
#include "users/frmUser.h"

// Every screen of the program under the name ShowFrame knows it by.
void Screens::registerAll()
{
    add(QStringLiteral("frmHome"), [](QWidget *parent) { return new TfrmHome(parent); });
    add(QStringLiteral("frmBaseData"), [](QWidget *parent) { return new TfrmBaseData(parent); });
    add(QStringLiteral("frmAbout"), [](QWidget *parent) { return new TfrmAbout(parent); });
    add(QStringLiteral("frmUser"), [](QWidget *parent) { return new TfrmUser(parent); });
}
