#include "widgets/look/Glyphs.h"

#include "widgets/look/AppFonts.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSet>

namespace Glyphs {

namespace {
// Icon font code points (Material Design Icons 1.6).
constexpr char16_t Fallback = 0xF130; // checkbox-blank-circle-outline
} // namespace

const QList<Entry> &table()
{
    static const QList<Entry> entries = {
        // Glyphs of the program's captions.
        {0x02BE, 0xF00E, "users"},           // ʾ  "کاربرها", user management title       account-multiple
        {0x031E, 0xF53E, "orders"},          // ̞  "فروش ها", "حواله ها ̞", "هزینه ها"      truck-delivery
        {0x0359, 0xF215, "report"},          // ͙  "فاکتورها ͙", "گزارش فروش ͙"            file-chart
        {0x0376, 0xF5AF, "maximize"},        // Ͷ  title bar "بیشینه"                       window-maximize
        {0x0377, 0xF5B0, "minimize"},        // ͷ  title bar "کمینه"                        window-minimize
        {0x0381, 0xF193, "save"},            // ΁  "ذخیره ΁", "بروزرسانی ΁"                 content-save
        {0x0392, 0xF1C0, "delete"},          // Β  "پاک کردن Β"                             delete
        {0x0428, 0xF1B8, "basedata"},        // Ш  "اطلاعات پایه"                           database
        {0x0444, 0xF349, "find"},            // ф  "جستجو ф" (picker, list screen)          magnify
        {0x044A, 0xF116, "newdocument"},     // ъ  "صدور سند هزینه"                         cash-multiple
        {0x045C, 0xF493, "settings"},        // ќ  "تنظیمات"                                settings
        {0x047A, 0xF279, "list"},            // Ѻ  "Ѻ لیست مشتری ها", ...                   format-list-bulleted
        {0x0482, 0xF206, "exit"},            // ҂  "خــروج"                                 exit-to-app
        {0x048C, 0xF12C, "select"},          // Ҍ  "انتخاب Ҍ"                               check
        {0x04D2, 0xF06A, "update"},          // Ӓ  "بروز رسانی Ӓ"                           autorenew
        {0x04D3, 0xF2DC, "home"},            // ӓ  "خانه"                                   home
        {0x04E6, 0xF342, "login"},           // Ӧ  the login button                         login
        {0x04F5, 0xF449, "invoices"},        // ӵ  "فاکتورها" (menu)                         receipt
        {0x052B, 0xF3EB, "edit"},            // ԫ  "ویرایش ԫ"                               pencil
        {0x0537, 0xF415, "add"},             // Է  "افزودن Է", "افزودن تصویر Է"             plus
        {0x053F, 0xF42A, "print"},           // Կ  "چاپ Կ"                                  printer
        {0x0556, 0xF349, "search"},          // Ֆ  "جستجو Ֆ"                                magnify
        {0x056D, 0xF2FD, "about"},           // խ  "درباره ما ..."                          information-outline
        {0x057C, 0xF425, "close"},           // ռ  the login's close link "خروج"            power
        {0x058F, 0xF53D, "neworder"},        // ֏  "صدور حواله"                             truck
        {0x07DE, 0xF39C, "newinvoice"},      // ߞ  "صدور فاکتور فروش"                       note-plus
        {0xE13D, 0xF009, "avatar"},          //    the login's person symbol                account-circle
        // Actions whose captions leave the glyph to the screen.
        {0x0472, 0xF208, "view"},            // Ѳ  "مشاهده"                                 eye
        {0x0492, 0xF232, "filter"},          // Ғ  "فیلتر کردن", "فیلتر کن"                 filter
        {0x04A8, 0xF1D8, "pick"},            // Ҩ  the "..." beside a code box              dots-horizontal
        {0x0535, 0xF21B, "export"},          // Ե  "خروجی اکسل"                             file-excel
        {0x0532, 0xF194, "backup"},          // Բ  "مسیر پشتیبان"                           content-save-all
        {0x0533, 0xF06F, "restore"},         // Գ  "مسیر بازیابی"                           backup-restore
        {0x0534, 0xF2E9, "picture"},         // Դ  picture choosers                         image
    };
    return entries;
}

bool isGlyph(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 0x02B0 && u <= 0x058F) || (u >= 0x07C0 && u <= 0x07FF))
        return true;
    for (const Entry &entry : table())
        if (entry.glyph == u)
            return true;
    return false;
}

bool containsGlyph(const QString &text)
{
    for (QChar c : text)
        if (isGlyph(c))
            return true;
    return false;
}

QChar iconFor(QChar glyph)
{
    if (!isGlyph(glyph))
        return QChar();
    for (const Entry &entry : table())
        if (entry.glyph == glyph.unicode())
            return QChar(entry.icon);
    static QSet<char16_t> reported;
    if (!reported.contains(glyph.unicode())) {
        reported.insert(glyph.unicode());
        qWarning("no icon for the glyph U+%04X", unsigned(glyph.unicode()));
    }
    return QChar(Fallback);
}

QChar glyph(const QString &name)
{
    for (const Entry &entry : table())
        if (name == QLatin1String(entry.name))
            return QChar(entry.glyph);
    return QChar();
}

void showCaption(QLabel *label, const QString &caption, const QFont &baseFont)
{
    QString icons;
    bool onlyGlyphs = containsGlyph(caption);
    for (QChar c : caption) {
        if (isGlyph(c))
            icons += iconFor(c);
        else if (c.isSpace())
            icons += c;
        else
            onlyGlyphs = false;
    }
    QFont font = baseFont;
    if (onlyGlyphs) {
        font.setFamily(AppFonts::iconFamily());
        font.setBold(false);
    } else if (font.family() == AppFonts::iconFamily()) {
        font.setFamily(AppFonts::textFamily());
    }
    if (label->font() != font)
        label->setFont(font);
    if (onlyGlyphs) {
        label->setTextFormat(Qt::PlainText);
        label->setText(icons);
    } else if (containsGlyph(caption)) {
        label->setTextFormat(Qt::RichText);
        label->setText(toRichText(caption));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(caption);
    }
}

QString toRichText(const QString &caption)
{
    return toRichText(caption, QGuiApplication::layoutDirection());
}

QString toRichText(const QString &caption, Qt::LayoutDirection direction)
{
    const QString iconSpan = QStringLiteral("<span style=\"font-family:'%1'; font-weight:normal;\">&#x%2;</span>")
                                 .arg(AppFonts::iconFamily());
    QString html = QStringLiteral("<div dir=\"%1\" style=\"white-space:pre-wrap;\">")
                       .arg(direction == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    QString run;
    auto flush = [&] {
        html += run.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        run.clear();
    };
    for (QChar c : caption) {
        if (isGlyph(c)) {
            flush();
            html += iconSpan.arg(unsigned(iconFor(c).unicode()), 0, 16);
        } else {
            run += c;
        }
    }
    flush();
    return html + QStringLiteral("</div>");
}

QString plainText(const QString &caption)
{
    QString text;
    for (QChar c : caption)
        if (!isGlyph(c))
            text += c;
    return text.trimmed();
}

QIcon icon(QChar glyph, const QColor &color, int pixelSize)
{
    const QChar mapped = iconFor(glyph);
    return fontIcon(mapped.unicode(), color, pixelSize);
}

QIcon fontIcon(char16_t codePoint, const QColor &color, int pixelSize)
{
    QPixmap pixmap(pixelSize, pixelSize);
    pixmap.fill(Qt::transparent);
    if (codePoint) {
        QPainter painter(&pixmap);
        painter.setFont(AppFonts::icons(pixelSize));
        painter.setPen(color);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(codePoint)));
    }
    return QIcon(pixmap);
}

} // namespace Glyphs
