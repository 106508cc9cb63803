#include "reportlayout/ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

QString fileMessage(const QString &fileName, const QString &what)
{
    return QStringLiteral("فایل گزارش « ") + fileName + QStringLiteral(" » ") + what;
}

qreal number(const QXmlStreamAttributes &a, const char *name, qreal fallback, bool *ok)
{
    const QStringView value = a.value(QLatin1String(name));
    if (value.isEmpty())
        return fallback;
    bool valid = false;
    const qreal n = value.toDouble(&valid);
    if (!valid)
        *ok = false;
    return valid ? n : fallback;
}

bool flag(const QXmlStreamAttributes &a, const char *name, bool fallback)
{
    const QStringView value = a.value(QLatin1String(name));
    if (value.isEmpty())
        return fallback;
    return value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes");
}

QSizeF paper(QStringView name)
{
    if (name.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return {210, 297};
    if (name.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0)
        return {148, 210};
    if (name.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
        return {297, 420};
    return {};
}

int sides(QStringView value)
{
    if (value == QLatin1String("all"))
        return ReportObject::AllSides;
    int result = ReportObject::NoSide;
    for (QStringView part : value.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part == QLatin1String("left"))
            result |= ReportObject::LeftSide;
        else if (part == QLatin1String("right"))
            result |= ReportObject::RightSide;
        else if (part == QLatin1String("top"))
            result |= ReportObject::TopSide;
        else if (part == QLatin1String("bottom"))
            result |= ReportObject::BottomSide;
    }
    return result;
}

struct PageDefaults
{
    QString fontFamily;
    qreal fontSize = 9;
};

bool readObject(QXmlStreamReader &xml, const PageDefaults &defaults, ReportObject *object)
{
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView tag = xml.name();
    bool ok = true;
    if (tag == QLatin1String("text"))
        object->kind = ReportObject::Text;
    else if (tag == QLatin1String("picture"))
        object->kind = ReportObject::Picture;
    else if (tag == QLatin1String("line"))
        object->kind = ReportObject::Line;
    else if (tag == QLatin1String("box"))
        object->kind = ReportObject::Box;
    else {
        xml.skipCurrentElement();
        return false;
    }
    object->name = a.value(QLatin1String("name")).toString();
    object->rect = QRectF(number(a, "x", 0, &ok), number(a, "y", 0, &ok), number(a, "w", 0, &ok),
                          number(a, "h", 0, &ok));
    object->fontFamily = a.hasAttribute(QLatin1String("font")) ? a.value(QLatin1String("font")).toString()
                                                               : defaults.fontFamily;
    object->fontSize = number(a, "size", defaults.fontSize, &ok);
    object->bold = flag(a, "bold", false);
    if (a.hasAttribute(QLatin1String("color")))
        object->color = QColor(a.value(QLatin1String("color")));
    const QStringView align = a.value(QLatin1String("align"));
    Qt::Alignment h = Qt::AlignRight;
    if (align == QLatin1String("left"))
        h = Qt::AlignLeft;
    else if (align == QLatin1String("center"))
        h = Qt::AlignHCenter;
    const QStringView valign = a.value(QLatin1String("valign"));
    Qt::Alignment v = Qt::AlignVCenter;
    if (valign == QLatin1String("top"))
        v = Qt::AlignTop;
    else if (valign == QLatin1String("bottom"))
        v = Qt::AlignBottom;
    object->align = h | v;
    object->rightToLeft = a.value(QLatin1String("dir")) != QLatin1String("ltr");
    object->wrap = flag(a, "wrap", false);
    object->format = a.value(QLatin1String("format")).toString();
    object->frame = sides(a.value(QLatin1String("frame")));
    object->frameWidth = number(a, "frameWidth", 0.2, &ok);
    if (a.hasAttribute(QLatin1String("fill")))
        object->fill = QColor(a.value(QLatin1String("fill")));
    const QStringView style = a.value(QLatin1String("style"));
    if (style == QLatin1String("dash"))
        object->lineStyle = ReportObject::Dash;
    else if (style == QLatin1String("dashdot"))
        object->lineStyle = ReportObject::DashDot;
    else if (style == QLatin1String("double"))
        object->lineStyle = ReportObject::Double;
    object->lineWidth = number(a, "width", 0.3, &ok);
    object->field = a.value(QLatin1String("field")).toString();
    if (object->kind == ReportObject::Text)
        object->text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    else
        xml.skipCurrentElement();
    return ok;
}

ReportBand::Kind bandKind(QStringView type, bool *ok)
{
    static const struct
    {
        const char *name;
        ReportBand::Kind kind;
    } kinds[] = {{"pageHeader", ReportBand::PageHeader},
                 {"columnHeader", ReportBand::ColumnHeader},
                 {"data", ReportBand::Data},
                 {"summary", ReportBand::Summary},
                 {"pageFooter", ReportBand::PageFooter},
                 {"overlay", ReportBand::Overlay}};
    for (const auto &k : kinds)
        if (type == QLatin1String(k.name))
            return k.kind;
    *ok = false;
    return ReportBand::Data;
}

} // namespace

const ReportBand *ReportPage::band(ReportBand::Kind kind) const
{
    for (const ReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

ReportObject *ReportPage::findObject(const QString &objectName)
{
    for (ReportBand &b : bands)
        for (ReportObject &o : b.objects)
            if (o.name == objectName)
                return &o;
    return nullptr;
}

const ReportObject *ReportPage::findObject(const QString &objectName) const
{
    return const_cast<ReportPage *>(this)->findObject(objectName);
}

ReportPage *ReportTemplate::page(const QString &pageName)
{
    for (ReportPage &p : pages)
        if (p.name == pageName)
            return &p;
    return nullptr;
}

std::shared_ptr<ReportTemplate> ReportTemplate::load(const QString &path, QString *error)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists()) {
        *error = fileMessage(fileName, QStringLiteral("در پوشه برنامه پیدا نشد:\n") + path);
        return nullptr;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileMessage(fileName, QStringLiteral("خوانده نشد: ") + file.errorString());
        return nullptr;
    }
    return parse(file.readAll(), fileName, error);
}

std::shared_ptr<ReportTemplate> ReportTemplate::parse(const QByteArray &data, const QString &fileName,
                                                      QString *error)
{
    auto report = std::make_shared<ReportTemplate>();
    report->fileName = fileName;
    QXmlStreamReader xml(data);
    bool ok = true;
    QString problem;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("report")) {
        problem = QStringLiteral("یک قالب گزارش نیست.");
    } else {
        while (problem.isEmpty() && xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("page")) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            ReportPage page;
            page.name = a.value(QLatin1String("name")).toString();
            page.visible = flag(a, "visible", false);
            QSizeF size = paper(a.value(QLatin1String("paper")));
            if (size.isEmpty())
                size = QSizeF(number(a, "width", 210, &ok), number(a, "height", 297, &ok));
            page.landscape = a.value(QLatin1String("orientation")) == QLatin1String("landscape");
            page.paperSize = page.landscape ? size.transposed() : size;
            const qreal all = number(a, "margin", 10, &ok);
            page.margins = QMarginsF(number(a, "marginLeft", all, &ok), number(a, "marginTop", all, &ok),
                                     number(a, "marginRight", all, &ok), number(a, "marginBottom", all, &ok));
            PageDefaults defaults;
            defaults.fontFamily = a.hasAttribute(QLatin1String("font"))
                                      ? a.value(QLatin1String("font")).toString()
                                      : QStringLiteral("Vazirmatn");
            defaults.fontSize = number(a, "size", 9, &ok);
            while (problem.isEmpty() && xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("band")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes b = xml.attributes();
                ReportBand band;
                band.kind = bandKind(b.value(QLatin1String("type")), &ok);
                band.height = number(b, "height", 0, &ok);
                band.dataset = b.value(QLatin1String("dataset")).toString();
                band.copies = qMax(1, int(number(b, "copies", 1, &ok)));
                while (xml.readNextStartElement()) {
                    ReportObject object;
                    if (readObject(xml, defaults, &object))
                        band.objects << object;
                    else
                        ok = false;
                }
                if (!ok)
                    problem =
                        QStringLiteral("مقدار نادرستی در صفحه « ") + page.name + QStringLiteral(" » دارد.");
                page.bands << band;
            }
            report->pages << page;
        }
    }
    if (problem.isEmpty() && xml.hasError())
        problem = QStringLiteral("خوانده نشد (سطر %1): %2").arg(xml.lineNumber()).arg(xml.errorString());
    if (!problem.isEmpty()) {
        *error = fileMessage(fileName, problem);
        return nullptr;
    }
    return report;
}
