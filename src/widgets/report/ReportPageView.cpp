/*
 * Lays a report's pages out one under another in a scroll area, with Gap pixels around and between
 * them, and sizes each page from the paper of page 0. pixelsPerMm() turns the zoom mode into a
 * scale, and the scroll ranges, page positions and the page under a point all follow from that
 * scale. paintEvent draws only the pages that meet the exposed area. It keeps their pictures in
 * m_cache, and evicts them least recently painted first through m_recent. m_scrolling is set
 * around scroll bar moves made here, so scrollContentsBy leaves the current page alone while the
 * view itself moves.
 */
#include "widgets/report/ReportPageView.h"

#include "widgets/report/ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Room around and between the pages, in pixels.
constexpr int Gap = 12;
constexpr qreal ZoomStep = 1.25;
constexpr qreal SmallestZoom = 0.1;
constexpr qreal LargestZoom = 6.0;
// Pictures of pages kept for repainting (a dozen screen-sized pages); a page wider than a quarter of
// this is painted again when needed.
constexpr qint64 CacheBytes = 32 * 1024 * 1024;

} // namespace

// The 40-pixel single steps apply to arrow keys and scroll bar arrows on both axes.
ReportPageView::ReportPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Always there, so that fitting the width does not make it appear and disappear.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void ReportPageView::setDocument(const ReportDocument *document, bool complete)
{
    m_document = document;
    m_complete = complete;
    // The old document's pictures must go before anything is painted, since cache entries are
    // keyed only by page index.
    dropCache();
    updateScrollRanges();
    // A shorter new document would leave the current index past its end: a current page of 5 with
    // 3 new pages becomes 3, and no pages gives 0.
    if (m_current >= pageCount())
        m_current = qMax(0, pageCount() - 1);
    viewport()->update();
}

void ReportPageView::pagesAdded()
{
    // Pictures already cached stay valid because earlier pages are unchanged; only the scroll
    // range grows.
    updateScrollRanges();
    viewport()->update();
}

int ReportPageView::pageCount() const
{
    if (!m_document)
        return 0;
    return m_document->pageCount();
}

int ReportPageView::currentPage() const
{
    return pageCount() == 0 ? 0 : m_current + 1;
}

void ReportPageView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    const int index = qBound(0, page - 1, pageCount() - 1);
    // The flag stops scrollContentsBy from picking the page in the middle of the viewport. Near
    // the end of the range the page in the middle could differ from the page asked for.
    m_scrolling = true;
    verticalScrollBar()->setValue(pageTop(index) - Gap);
    m_scrolling = false;
    if (index != m_current) {
        m_current = index;
        Q_EMIT currentPageChanged(m_current + 1);
    }
}

void ReportPageView::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    zoomChanged();
}

qreal ReportPageView::zoomFactor() const
{
    // Divides the scale in use by the screen's real pixels per millimetre. At 96 dpi that is 3.78
    // px/mm, so 7.56 px/mm reads as 2.0, in every mode.
    return pixelsPerMm() / (logicalDpiX() / 25.4);
}

void ReportPageView::setZoomFactor(qreal factor)
{
    m_zoom = qBound(SmallestZoom, factor, LargestZoom);
    m_zoomMode = CustomZoom;
    zoomChanged();
}

void ReportPageView::zoomIn()
{
    // Steps from the factor in use, so leaving a fit mode continues from the size on screen: 0.8
    // becomes 1.0.
    setZoomFactor(zoomFactor() * ZoomStep);
}

void ReportPageView::zoomOut()
{
    setZoomFactor(zoomFactor() / ZoomStep);
}

void ReportPageView::zoomChanged()
{
    // The current page stays in sight, from its top (not the page a shrunk range would show).
    const int page = currentPage();
    m_scrolling = true;
    updateScrollRanges();
    m_scrolling = false;
    setCurrentPage(page);
    viewport()->update();
}

QSizeF ReportPageView::paperSize() const
{
    // With no pages, an A4 portrait sheet in millimetres keeps the sizes defined.
    if (pageCount() == 0)
        return QSizeF(210, 297);
    return m_document->paperSize(0);
}

qreal ReportPageView::pixelsPerMm() const
{
    const QSizeF paper = paperSize();
    // Fit modes measure against the viewport less the Gap on each side. A viewport 618 px wide
    // leaves 594 px, and 594 / 210 gives 2.83 px/mm for A4.
    const QSize room = viewport()->size() - QSize(2 * Gap, 2 * Gap);
    qreal scale = m_zoom * logicalDpiX() / 25.4;
    if (m_zoomMode == FitToWidth)
        scale = room.width() / paper.width();
    else if (m_zoomMode == FitInView)
        scale = qMin(room.width() / paper.width(), room.height() / paper.height());
    // The floor keeps the scale positive when the viewport is narrower than two gaps.
    return qMax(scale, 0.2);
}

int ReportPageView::pageHeightPx() const
{
    return qMax(1, qRound(paperSize().height() * pixelsPerMm()));
}

int ReportPageView::pageTop(int index) const
{
    return Gap + index * (pageHeightPx() + Gap);
}

int ReportPageView::pageIndexAt(int y) const
{
    if (pageCount() == 0)
        return 0;
    // Pages repeat every pageHeightPx() + Gap pixels, with the boundary in the middle of each gap.
    // With 840 px pages, page 0 ends at 852 and page 1 starts at 864, so y = 858 and below count
    // as page 0.
    return qBound(0, (y - Gap / 2) / (pageHeightPx() + Gap), pageCount() - 1);
}

void ReportPageView::updateScrollRanges()
{
    const int width = qRound(paperSize().width() * pixelsPerMm()) + 2 * Gap;
    // Computed in 64 bits because thousands of tall pages can pass INT_MAX; the range is clamped
    // to it.
    const qint64 height = qint64(pageCount()) * (pageHeightPx() + Gap) + Gap;
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, width - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, int(qBound(qint64(0), height - room.height(), qint64(INT_MAX))));
    verticalScrollBar()->setPageStep(room.height());
}

void ReportPageView::dropCache()
{
    m_cache.clear();
    m_recent.clear();
    m_cacheBytes = 0;
}

QImage ReportPageView::pageImage(int index)
{
    const qreal ratio = devicePixelRatioF();
    // A "page N of M" text reads an ellipsis until the layout has ended (the document says so).
    QImage image = ReportPainter::pageImage(m_document->page(index), pixelsPerMm() * ratio);
    // Setting the ratio makes drawImage place the picture at its size in logical pixels.
    image.setDevicePixelRatio(ratio);
    ++m_rendered;
    return image;
}

void ReportPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (pageCount() == 0)
        return;
    const qreal scale = pixelsPerMm();
    // Pictures made at another scale are dropped. m_cacheScale starts at 0, which never matches a
    // scale of at least 0.2.
    if (!qFuzzyCompare(scale, m_cacheScale)) {
        dropCache();
        m_cacheScale = scale;
    }
    const QSizeF paper = paperSize();
    const int pageWidth = qRound(paper.width() * scale);
    const int pageHeight = pageHeightPx();
    const QSize room = viewport()->size();
    // Positions are in the paper's left-to-right terms; a right-to-left scroll bar starts at the
    // right edge of the strip.
    const QScrollBar *h = horizontalScrollBar();
    // Turns the scroll value into a distance from the strip's left edge when the layout runs right
    // to left.
    const int shift = isRightToLeft() ? h->maximum() - h->value() : h->value();
    // A page narrower than the viewport is centred and ignores horizontal scrolling.
    const int left = pageWidth + 2 * Gap <= room.width() ? (room.width() - pageWidth) / 2 : Gap - shift;
    const int top = verticalScrollBar()->value();
    const int first = pageIndexAt(top);
    const int last = pageIndexAt(top + room.height());
    QList<int> shown;
    for (int index = first; index <= last; ++index) {
        const QRect area(left, pageTop(index) - top, pageWidth, pageHeight);
        if (!area.intersects(event->rect()))
            continue;
        // The shadow is drawn 3 px down and right before the page, so only its offset edge shows.
        painter.fillRect(area.translated(3, 3), palette().color(QPalette::Shadow));
        auto cached = m_cache.find(index);
        if (cached == m_cache.end()) {
            const QImage image = pageImage(index);
            const qint64 bytes = image.sizeInBytes();
            painter.drawImage(area.topLeft(), image);
            // Only pages rendered in this pass are reported; pages taken from the cache emit
            // nothing.
            shown << index + 1;
            // A page larger than 8 MB is drawn but not kept, so one huge page cannot push out the
            // whole cache.
            if (bytes <= CacheBytes / 4) {
                m_cache.insert(index, image);
                m_recent.append(index);
                m_cacheBytes += bytes;
            }
        } else {
            painter.drawImage(area.topLeft(), *cached);
            m_recent.removeOne(index);
            m_recent.append(index);
        }
    }
    // Eviction runs after painting, so the pages drawn in this pass are the last to go.
    while (m_cacheBytes > CacheBytes && !m_recent.isEmpty()) {
        const int oldest = m_recent.takeFirst();
        m_cacheBytes -= m_cache.take(oldest).sizeInBytes();
    }
    painter.end();
    // The signals are sent after the viewport painter has ended.
    for (int page : shown)
        Q_EMIT pageShown(page);
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A fixed zoom keeps its scale, so only the ranges change. Fit modes change scale with the
    // size, so the current page is placed at the top again.
    if (m_zoomMode == CustomZoom)
        updateScrollRanges();
    else
        zoomChanged();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_scrolling || pageCount() == 0)
        return;
    // The page at the viewport's vertical middle becomes the current page.
    const int index = pageIndexAt(verticalScrollBar()->value() + viewport()->height() / 2);
    if (index != m_current) {
        m_current = index;
        Q_EMIT currentPageChanged(m_current + 1);
    }
}

void ReportPageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each Ctrl+wheel event zooms by one step, whatever the size of its delta.
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
