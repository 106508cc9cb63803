#include "util/StoreResult.h"

QString storeWarningText(const StoreResult &result, const QString &fieldCaption)
{
    switch (result.status) {
    case StoreResult::Done:
        return QString();
    case StoreResult::Missing:
        return QStringLiteral("«%1» درج نشده است.").arg(fieldCaption);
    case StoreResult::NotANumber:
        return QStringLiteral("«%1» باید عدد باشد.").arg(fieldCaption);
    case StoreResult::TooLong:
        return QStringLiteral("«%1» نباید بیشتر از %2 حرف باشد.").arg(fieldCaption).arg(result.maxLength);
    case StoreResult::Duplicate:
        return QStringLiteral("«%1» تکراری می باشد.").arg(fieldCaption);
    case StoreResult::NotFound:
        return QStringLiteral("«%1» در اطلاعات پایه ثبت نشده است.").arg(fieldCaption);
    case StoreResult::InUse:
        return QStringLiteral("«%1» گردش مالی دارد و قابل تغییر نیست.").arg(fieldCaption);
    case StoreResult::Invoiced:
        return QStringLiteral("برای این حواله فاکتور به شماره « %1 » صادر شده است.").arg(result.detail);
    case StoreResult::OutOfRange:
        return QStringLiteral("«%1» باید %2 باشد.").arg(fieldCaption, result.detail);
    case StoreResult::BadDate:
        return QStringLiteral("«%1» باید تاریخی معتبر به شکل 1402/01/15 باشد.").arg(fieldCaption);
    case StoreResult::StoredOutOfRange:
        return QStringLiteral("بزرگترین «%1» ثبت شده (%2) خارج از محدوده 1 تا 999,999,999,999,999 است؛ "
                              "شماره بعدی را نمی توان پیشنهاد کرد. شماره را خودتان درج کنید.")
            .arg(fieldCaption, result.detail);
    case StoreResult::NotAllowed:
        return result.detail;
    }
    return QString();
}
