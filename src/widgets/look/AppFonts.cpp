#include "widgets/look/AppFonts.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QResource>

namespace {
QString &iconFamilyName()
{
    static QString name;
    return name;
}
QString &textFamilyName()
{
    static QString name;
    return name;
}

QString registerFont(const QString &resource)
{
    // The fonts are stored uncompressed: the font engine reads the program's own pages as it needs
    // them, instead of a decompressed copy of each whole file made at every start.
    const QResource stored(resource);
    const int id = stored.isValid() && stored.compressionAlgorithm() == QResource::NoCompression
                       ? QFontDatabase::addApplicationFontFromData(
                             QByteArray::fromRawData(reinterpret_cast<const char *>(stored.data()), stored.size()))
                       : QFontDatabase::addApplicationFont(resource);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning().noquote() << "font not registered:" << resource;
        return QString();
    }
    return families.first();
}
} // namespace

// The fonts are compiled into the static widget library; nothing else references them, so the
// resource must be pulled in by name or the linker drops it.
static void initFontResources()
{
    Q_INIT_RESOURCE(fonts);
}

bool LoadAppFonts()
{
    static bool loaded = false;
    static bool complete = false;
    if (loaded)
        return complete;
    loaded = true;
    initFontResources();
    // The system's fonts are listed first (the first text would list them anyway): a family listed
    // after the program's own would take its place, and the icon font is also installed system-wide
    // as a web font, which would then be read from disk and unpacked at the first icon drawn.
    QFontDatabase::families();

    const QString regular = registerFont(QStringLiteral(":/fonts/Vazirmatn-Regular.ttf"));
    const QString bold = registerFont(QStringLiteral(":/fonts/Vazirmatn-Bold.ttf"));
    iconFamilyName() = registerFont(QStringLiteral(":/fonts/icons.ttf"));
    textFamilyName() = regular;
    complete = !regular.isEmpty() && !bold.isEmpty() && !iconFamilyName().isEmpty();

    if (!regular.isEmpty()) {
        QFont::insertSubstitution(AppFonts::Melisa, regular);
        QFont::insertSubstitution(QStringLiteral("Tahoma"), regular);
    }
    QApplication::setFont(AppFonts::melisa(13));
    return complete;
}

namespace AppFonts {

QString iconFamily()
{
    return iconFamilyName();
}

QString textFamily()
{
    return textFamilyName();
}

QFont melisa(int pixelSize, bool bold)
{
    QFont font(Melisa);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // With kerning on, Qt breaks Vazirmatn lines narrower than it draws them, so wrapped Persian text
    // ran past its box (the last word of a line was cut off).
    font.setKerning(false);
    return font;
}

QFont icons(int pixelSize)
{
    QFont font(iconFamilyName());
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace AppFonts
