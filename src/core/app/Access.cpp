#include "app/Access.h"

#include "app/HandOver.h"

namespace Access {

bool mayWrite(int role)
{
    return role == 0 || role == 1;
}

bool isManager(int role)
{
    return role == 0;
}

bool maySeeAmounts(int role)
{
    return mayWrite(role);
}

QString viewerMessage()
{
    return QStringLiteral("شما به عنوان کاربر بیننده حق هیچگونه تغییرات در سیستم را ندارید.");
}

StoreResult checkWrite()
{
    if (mayWrite(CurrentUserRoll))
        return StoreResult::done();
    StoreResult result = StoreResult::refuse(StoreResult::NotAllowed, QString());
    result.detail = viewerMessage();
    return result;
}

QString settingsManagersOnlyMessage()
{
    return QStringLiteral("گزینه تنظیمات فقط برای مدیران سیستم قابل دسترسی می باشد.");
}

QString managersOnlyMessage()
{
    return QStringLiteral("فقط مدیر می تواند کاربر مدیر را ایجاد، ویرایش یا حذف کند یا نقش مدیر به کسی بدهد.");
}

QString lastManagerMessage()
{
    return QStringLiteral("این کاربر تنها مدیر نرم افزار است و نمی توان آن را حذف کرد یا نقش آن را تغییر داد.");
}

} // namespace Access
