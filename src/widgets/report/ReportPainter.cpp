/*
 * Paints placed report items (text, pictures, lines and boxes) given in millimetres onto any
 * QPainter, scaling each rectangle by a dots-per-millimetre factor. paintPage is the single
 * drawing path. Printing, PDF export and page pictures each turn their device resolution into that
 * factor and call it once per page, and a Progress callback after each page can stop the run.
 * Files go through CheckedFile over QSaveFile, so a failed or stopped write leaves no file behind.
 * Text that is too wide is first set smaller and then cut short. Text widths are cached per
 * thread.
 */
#include "widgets/report/ReportPainter.h"

#include "util/BidiText.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextOption>

namespace {

// Text keeps this much room from its frame on the left and right.
constexpr qreal TextPaddingMm = 0.8;
// Text that does not fit is set smaller down to this share of its size, and only then cut short.
constexpr qreal SmallestTextScale = 0.65;

QRectF toDevice(const QRectF &mm, qreal dpm)
{
    // Scales every edge, so 10 mm at 600 dpi (23.62 dots/mm) becomes 236.2 dots.
    return QRectF(mm.x() * dpm, mm.y() * dpm, mm.width() * dpm, mm.height() * dpm);
}

QPageLayout pageLayout(const PlacedPage &page)
{
    // The paper size is stored as it lies, but QPageSize wants the portrait form. A 297×210
    // landscape page becomes 210×297 plus the Landscape orientation.
    const QSizeF portrait = page.landscape ? page.paperSize.transposed() : page.paperSize;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QFont fontOf(const ReportObject &object)
{
    QFont font(object.fontFamily);
    font.setPointSizeF(object.fontSize);
    font.setBold(object.bold);
    return font;
}

void paintFrame(QPainter &painter, const ReportObject &object, const QRectF &r, qreal dpm)
{
    // The fill goes first so that the frame lines are drawn over its edges.
    if (object.fill.isValid())
        painter.fillRect(r, object.fill);
    if (object.frame == ReportObject::NoSide)
        return;
    // The pen is at least one device pixel wide, so thin frames still show on a coarse screen
    // scale.
    QPen pen(Qt::black, qMax(1.0, object.frameWidth * dpm));
    // Square caps make separately drawn sides meet fully at the corners.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (object.frame == ReportObject::AllSides) {
        painter.drawRect(r);
        return;
    }
    if (object.frame & ReportObject::LeftSide)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (object.frame & ReportObject::RightSide)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (object.frame & ReportObject::TopSide)
        painter.drawLine(r.topLeft(), r.topRight());
    if (object.frame & ReportObject::BottomSide)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// The print preview records pages as pictures, which replay each run of text on its own, left to
// right: a blank or colon at the edge of a right-to-left run would land on the wrong side. Right-to-
// left marks around the text and around every blank tie them to their run; they take no room.
QString markedForPicture(const QString &text)
{
    const QChar mark(0x200F);
    QString marked;
    // Each blank becomes three characters, and two marks go around the text, so 2n+2 is the most
    // needed.
    marked.reserve(text.size() * 2 + 2);
    marked += mark;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            marked += mark;
            marked += c;
            marked += mark;
        } else {
            marked += c;
        }
    }
    marked += mark;
    return marked;
}

// A text's width in a font on a device, measured once: a list printout repeats its names, dates and
// units on every page, and measuring shapes the text as drawing it does again.
qreal textWidth(const QFont &font, const QPaintDevice *device, const QString &text)
{
    constexpr qsizetype MostKept = 50000;
    thread_local QHash<QString, qreal> widths;
    // Font, device resolution and text are joined with a control character that ordinary text does
    // not use, so two different triples cannot make one key.
    const QString key = font.key() + QChar(0x1F) + QString::number(device->logicalDpiX()) + QChar(0x1F) + text;
    if (const auto found = widths.constFind(key); found != widths.constEnd())
        return found.value();
    // When the cache is full it is emptied whole rather than trimmed, so its memory stays bounded.
    if (widths.size() >= MostKept)
        widths.clear();
    // QFontMetricsF takes a non-const device, but the device is only measured here.
    const qreal width = QFontMetricsF(font, const_cast<QPaintDevice *>(device)).horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

void paintText(QPainter &painter, const PlacedItem &item, const QRectF &r, qreal dpm)
{
    const ReportObject &object = *item.object;
    paintFrame(painter, object, r, dpm);
    if (item.text.isEmpty())
        return;
    // The padding applies only on the left and right; the text uses the full height.
    const QRectF box = r.adjusted(TextPaddingMm * dpm, 0, -TextPaddingMm * dpm, 0);
    // AlignAbsolute keeps left and right meaning the page's sides for right-to-left text as well.
    QTextOption option(object.align | Qt::AlignAbsolute);
    option.setTextDirection(object.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(object.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    QFont font = fontOf(object);
    // Latin names and paths inside a Persian text keep their own order ("Gravel 'A' Co." with its dot).
    QString text = object.rightToLeft ? BidiText::isolateLatinRuns(item.text) : item.text;
    if (!object.wrap) {
        const qreal width = textWidth(font, painter.device(), text);
        if (width > box.width() && width > 0) {
            // The 0.98 leaves 2% room. A box 30 mm wide with text 40 mm wide gives 0.735. Text 60
            // mm wide would give 0.49, so it is held at 0.65 and then cut short with an ellipsis.
            const qreal scale = qMax(SmallestTextScale, box.width() / width * 0.98);
            font.setPointSizeF(object.fontSize * scale);
            const QFontMetricsF metrics(font, painter.device());
            if (metrics.horizontalAdvance(text) > box.width())
                text = metrics.elidedText(text, Qt::ElideRight, box.width());
        }
    } else {
        // Shrinks by 5% steps until the wrapped text fits the box height. If none fits, the last
        // size tried stays.
        for (qreal scale = 1.0; scale >= SmallestTextScale; scale -= 0.05) {
            font.setPointSizeF(object.fontSize * scale);
            const QFontMetricsF metrics(font, painter.device());
            const QRectF needed = metrics.boundingRect(box, int(object.align) | Qt::TextWordWrap, text);
            if (needed.height() <= box.height())
                break;
        }
    }
    painter.setFont(font);
    painter.setPen(object.color);
    // The marks are added only when the painter records into a QPicture, as the preview does, and
    // not on a printer or image.
    const bool recorded = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    painter.drawText(box, recorded && object.rightToLeft ? markedForPicture(text) : text, option);
}

void paintLine(QPainter &painter, const ReportObject &object, const QRectF &r, qreal dpm)
{
    QPen pen(Qt::black, qMax(1.0, object.lineWidth * dpm));
    if (object.lineStyle == ReportObject::Dash)
        pen.setStyle(Qt::DashLine);
    else if (object.lineStyle == ReportObject::DashDot)
        pen.setStyle(Qt::DashDotLine);
    // A line runs corner to corner of its rectangle, so a horizontal rule has zero height.
    const QPointF from = r.topLeft();
    const QPointF to = r.bottomRight();
    if (object.lineStyle != ReportObject::Double) {
        painter.setPen(pen);
        painter.drawLine(from, to);
        return;
    }
    // Two thin rules 0.8 mm apart, across the line's direction.
    pen.setWidthF(qMax(1.0, object.lineWidth * 0.6 * dpm));
    painter.setPen(pen);
    const bool horizontal = qAbs(r.width()) >= qAbs(r.height());
    const QPointF offset = horizontal ? QPointF(0, 0.4 * dpm) : QPointF(0.4 * dpm, 0);
    painter.drawLine(from - offset, to - offset);
    painter.drawLine(from + offset, to + offset);
}

void paintPicture(QPainter &painter, const PlacedItem &item, const QRectF &r, qreal dpm)
{
    paintFrame(painter, *item.object, r, dpm);
    if (item.image.isNull())
        return;
    // An image keeps its proportions and is centred. A 400×200 image in a 50×50 mm box is drawn
    // 50×25 mm, 12.5 mm below the top.
    const QSizeF size = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, item.image);
}

} // namespace

namespace ReportPainter {

void paintPage(QPainter &painter, const PlacedPage &page, qreal dpm)
{
    // Save and restore leave the caller's painter state as it was after the page.
    painter.save();
    painter.setLayoutDirection(Qt::LeftToRight); // positions are page positions
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedItem &item : page.items) {
        const QRectF r = toDevice(item.rect, dpm);
        switch (item.object->kind) {
        case ReportObject::Text:
            paintText(painter, item, r, dpm);
            break;
        case ReportObject::Picture:
            paintPicture(painter, item, r, dpm);
            break;
        case ReportObject::Line:
            paintLine(painter, *item.object, r, dpm);
            break;
        case ReportObject::Box:
            paintFrame(painter, *item.object, r, dpm);
            break;
        }
    }
    painter.restore();
}

void applyPageLayout(QPrinter *printer, const ReportDocument &document)
{
    // Full page puts the origin at the paper's corner, not at the printable area, matching the
    // page coordinates.
    printer->setFullPage(true);
    if (!document.isEmpty())
        printer->setPageLayout(pageLayout(document.page(0)));
}

bool print(QPrinter *printer, const ReportDocument &document, const Progress &progress)
{
    if (document.isEmpty())
        return false;
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Printer dots per inch become dots per millimetre, so 600 dpi gives 23.62.
    const qreal dpm = printer->resolution() / 25.4;
    const int count = document.pageCount();
    for (int i = 0; i < count; ++i) {
        // Pages after the first need a new sheet first.
        if (i > 0 && !printer->newPage())
            return false;
        paintPage(painter, document.page(i), dpm);
        if (progress && !progress(i + 1, count)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

namespace {

// A QSaveFile for writers that ignore write()'s count (QPdfWriter, QImage::save): every byte goes
// straight to the temporary file, and a write that did not take them all (a full disk) fails the
// whole file, so commit() never renames a cut-off file into place.
class CheckedFile : public QIODevice
{
public:
    explicit CheckedFile(const QString &path) : m_file(path) {}

    bool open()
    {
        // Both layers are unbuffered, so every byte reaches writeData and then the temporary file
        // at once.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool commit()
    {
        QIODevice::close();
        // A write that failed earlier discards the temporary file instead of renaming it.
        if (m_failed) {
            m_file.cancelWriting();
            return false;
        }
        return m_file.commit();
    }
    void cancelWriting()
    {
        QIODevice::close();
        m_file.cancelWriting();
    }
    // The reason in the user's words, with the system's text.
    QString failure(const QString &path) const
    {
        return QStringLiteral("فایل «%1» ذخیره نشد؛ فایل ناقصی هم باقی نماند. فضای دیسک و اجازه نوشتن در پوشه را "
                              "بررسی کنید.\n\nمتن خطا: %2")
            .arg(QDir::toNativeSeparators(path), m_error.isEmpty() ? m_file.errorString() : m_error);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 done = 0;
        while (!m_failed && done < length) {
            const qint64 written = m_file.write(data + done, length - done);
            // A write returning zero or less stops the loop and keeps the system's reason. The -1
            // returned below reports the failure to the writer.
            if (written <= 0) {
                m_failed = true;
                m_error = m_file.errorString();
            } else {
                done += written;
            }
        }
        return m_failed ? -1 : length;
    }

private:
    QSaveFile m_file;
    bool m_failed = false;
    QString m_error;
};

} // namespace

bool writePdf(const QString &path, const ReportDocument &document, QString *error, const Progress &progress)
{
    if (document.isEmpty()) {
        *error = QStringLiteral("گزارش صفحه ای ندارد.");
        return false;
    }
    CheckedFile file(path);
    if (!file.open()) {
        *error = file.failure(path);
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("KalvorSandInvoice"));
        writer.setTitle(document.pageName);
        writer.setPageLayout(pageLayout(document.page(0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            *error = QStringLiteral("PDF writer");
            return false;
        }
        const qreal dpm = writer.resolution() / 25.4;
        const int count = document.pageCount();
        for (int i = 0; i < count; ++i) {
            const PlacedPage page = document.page(i);
            if (i > 0) {
                // Unlike a printer, a PDF can change paper between pages; the layout is set before
                // newPage() so that the new page uses it.
                writer.setPageLayout(pageLayout(page));
                writer.newPage();
            }
            paintPage(painter, page, dpm);
            if (progress && !progress(i + 1, count)) {
                painter.end();
                file.cancelWriting();
                // A stop by the progress callback clears *error, so callers can tell it apart from
                // a failure.
                error->clear();
                return false;
            }
        }
        painter.end();
    }
    if (!file.commit()) {
        *error = file.failure(path);
        return false;
    }
    return true;
}

QImage pageImage(const ReportDocument &document, int page, int dpi)
{
    // 150 dpi gives 5.91 dots/mm, so an A4 page becomes 1240×1754 pixels.
    return pageImage(document.page(page), dpi / 25.4);
}

QImage pageImage(const PlacedPage &page, qreal dotsPerMm)
{
    // Each side is at least one pixel, and the format has no alpha channel, so pages are opaque
    // white.
    QImage image(qMax(1, qRound(page.paperSize.width() * dotsPerMm)),
                 qMax(1, qRound(page.paperSize.height() * dotsPerMm)), QImage::Format_RGB32);
    // Text sizes in points follow the picture's resolution.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dotsPerMm);
    painter.end();
    return image;
}

bool writeJpegs(const QString &path, const ReportDocument &document, int dpi, QStringList *written,
                QString *error, const Progress &progress)
{
    const QFileInfo info(path);
    QString suffix = info.suffix();
    if (suffix.isEmpty())
        suffix = QStringLiteral("jpg");
    // completeBaseName keeps inner dots: "a.b.jpg" gives the base "a.b".
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    const int count = document.pageCount();
    for (int i = 0; i < count; ++i) {
        const QString name =
            count == 1 ? base + QLatin1Char('.') + suffix
                       : base + QLatin1Char('-') + QString::number(i + 1) + QLatin1Char('.') + suffix;
        CheckedFile file(name);
        // JPEG at quality 92 is written whatever the file's suffix. A failed open or save cancels
        // the temporary file.
        bool saved = file.open() && pageImage(document, i, dpi).save(&file, "JPG", 92);
        if (saved) {
            saved = file.commit();
        } else {
            file.cancelWriting();
        }
        if (!saved) {
            *error = file.failure(name);
            return false;
        }
        // A name is listed only after its file has been committed.
        written->append(name);
        if (progress && !progress(i + 1, count)) {
            error->clear();
            return false;
        }
    }
    return true;
}

} // namespace ReportPainter
