#pragma once

#include "reportlayout/ReportDocument.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>

// The pages of a report one under the other, right to left: the vertical scroll bar on the left,
// and a page wider than the window starts at its right edge. Only the pages in sight are painted,
// and the last few painted are kept as pictures, so a report of thousands of pages shows at once.
// The document may still grow while a long list is laid out: pages appear as they are added. All
// pages of a report share the paper of its template page.
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum ZoomMode
    {
        FitInView,
        FitToWidth,
        CustomZoom
    };

    explicit ReportPageView(QWidget *parent = nullptr);

    // `complete` is false while the layout still adds pages: the page count ("page 3 of ...") is not
    // known yet, so the pages are painted again once the document is complete.
    void setDocument(const ReportDocument *document, bool complete);
    // The layout added pages to the document given.
    void pagesAdded();

    int pageCount() const;   // the pages shown
    int currentPage() const; // from 1; 0 without pages
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);
    // 1.0 is the paper's real size on this screen.
    qreal zoomFactor() const;
    void setZoomFactor(qreal factor);
    void zoomIn();
    void zoomOut();

    // Pages turned into pictures for the screen so far (each again after a zoom).
    int renderedPages() const { return m_rendered; }

Q_SIGNALS:
    void currentPageChanged(int page);
    // A page (from 1) was turned into a picture and painted: the first time it is seen, and again
    // after a zoom or once the document is complete.
    void pageShown(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QSizeF paperSize() const; // millimetres
    qreal pixelsPerMm() const;
    int pageTop(int index) const;
    int pageHeightPx() const;
    int pageIndexAt(int y) const;
    void updateScrollRanges();
    void zoomChanged();
    QImage pageImage(int index);
    void dropCache();

    const ReportDocument *m_document = nullptr;
    bool m_complete = true;
    ZoomMode m_zoomMode = FitInView;
    qreal m_zoom = 1.0; // CustomZoom
    int m_current = 0;  // from 0
    bool m_scrolling = false;
    QHash<int, QImage> m_cache; // by page index, at m_cacheScale
    QList<int> m_recent;        // least recently painted first
    qint64 m_cacheBytes = 0;
    qreal m_cacheScale = 0;
    int m_rendered = 0;
};
