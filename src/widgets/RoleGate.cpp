#include "widgets/RoleGate.h"

#include "app/HandOver.h"
#include "widgets/kvMessageBox.h"

namespace RoleGate {

bool allows(int role)
{
    return role == 0 || role == 1;
}

bool check()
{
    if (allows(CurrentUserRoll))
        return true;
    ShowError();
    return false;
}

void ShowError()
{
    TkvMessageBox msgBox;
    msgBox.Execute(maWarning, QStringLiteral("هشدار"),
                   QStringLiteral("شما به عنوان کاربر بیننده حق هیچگونه تغییرات در سیستم را ندارید."),
                   QStringLiteral("متوجه شدم"), QString());
}

} // namespace RoleGate
