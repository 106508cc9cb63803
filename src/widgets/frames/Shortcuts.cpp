#include "widgets/frames/Shortcuts.h"

#include <QShortcut>
#include <QWidget>

namespace Shortcuts {

QList<Entry> all()
{
    const auto entry = [](const QKeySequence &key, const char16_t *action) {
        return Entry{text(key), QString::fromUtf16(action)};
    };
    return {
        entry(Help, u"راهنمای برنامه (همین صفحه)"),
        entry(NewOrder, u"صدور حواله تازه"),
        entry(NewInvoice, u"صدور فاکتور فروش تازه"),
        entry(NewDocument, u"صدور سند هزینه تازه"),
        entry(Home, u"صفحه خانه"),
        entry(Orders, u"فهرست فروش ها (حواله ها)"),
        entry(Invoices, u"فهرست فاکتورها"),
        entry(Documents, u"فهرست اسناد هزینه"),
        entry(BaseData, u"اطلاعات پایه"),
        entry(Users, u"کاربرها"),
        entry(Settings, u"تنظیمات"),
        entry(SignOut, u"خروج از حساب کاربری (ورود دوباره یا بستن برنامه)"),
        entry(Back, u"بازگشت از صفحه یا بستن پنجره (اگر چیزی تغییر کرده باشد، پیش از آن می پرسد)"),
        entry(QKeySequence::Save, u"ذخیره"),
        entry(Edit, u"ویرایش ردیف انتخاب شده فهرست"),
        entry(Print, u"چاپ ردیف انتخاب شده (حواله، فاکتور یا سند)"),
        entry(PrintList, u"چاپ فهرست"),
        entry(Export, u"خروجی فهرست به اکسل، CSV یا PDF"),
        entry(Delete, u"پاک کردن ردیف انتخاب شده فهرست (پس از پرسش)"),
        entry(Filter, u"نمایش و پنهان کردن پنل فیلتر"),
        entry(QKeySequence::Find, u"جستجو در جدول"),
        {QStringLiteral("Enter"), QStringLiteral("در فهرست: باز کردن ردیف؛ در کادر کد: جستجوی کد؛ در پنل فیلتر: اعمال فیلتر")},
        {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("کادر بعدی و قبلی")},
        {QStringLiteral("F2"), QStringLiteral("در جدول ردیف ها: ویرایش خانه جاری")},
        {QStringLiteral("Ctrl+Tab / Ctrl+Shift+Tab"),
         QStringLiteral("خروج از جدول ردیف های فاکتور یا سند به کادر بعدی و قبلی")},
        {QStringLiteral("F7 / F8"), QStringLiteral("در حواله: خواندن وزن خالی و وزن پر از باسکول")},
    };
}

QString text(const QKeySequence &key)
{
    return key.toString(QKeySequence::PortableText);
}

QString hint(const QString &action, const QKeySequence &key)
{
    // The key reads left to right inside the Persian hint.
    return QStringLiteral("%1 (\u2066%2\u2069)").arg(action, text(key));
}

QShortcut *add(QWidget *owner, const QKeySequence &key)
{
    auto *shortcut = new QShortcut(key, owner);
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

} // namespace Shortcuts
