#pragma once

#include "reportlayout/ReportTemplate.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

// A laid-out report: pages of placed items, ready to paint. Positions are millimetres from the
// paper's top-left corner. Each item points at the template object it came from for its look
// (font, alignment, frame, line style), so the document keeps its template alive.
struct PlacedItem
{
    const ReportObject *object = nullptr;
    QRectF rect;
    QString text; // text objects: the evaluated text
    QImage image; // pictures: null when the field holds no picture
};

struct PlacedPage
{
    QSizeF paperSize;
    bool landscape = false;
    std::vector<PlacedItem> items;
};

// The pages are kept packed and compressed, a few kilobytes each, so that a list of tens of
// thousands of pages fits in memory; page() unpacks one when it is painted, printed or searched.
struct ReportDocument
{
    std::shared_ptr<const ReportTemplate> source;
    QString pageName;

    int pageCount() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }

    void addPage(const PlacedPage &page);
    // The page unpacked. A "page N of M" text shows the count once setPageTotal() has told it, an
    // ellipsis before (while a long list is still being laid out).
    PlacedPage page(int index) const;
    QSizeF paperSize(int index) const { return m_pages.at(size_t(index)).paperSize; }
    bool landscape(int index) const { return m_pages.at(size_t(index)).landscape; }
    void setPageTotal(int total);
    bool hasPageTotal() const { return m_pageTotal > 0; }
    // The bytes the packed pages hold.
    qint64 packedBytes() const;

    // The items of a page made from the named template object, in placing order. They point into the
    // last few pages unpacked, so they stay valid while a handful of other pages are asked for.
    std::vector<const PlacedItem *> itemsNamed(int page, const QString &objectName) const;
    // Every text of a page in placing order (tests and the preview's search read it).
    QStringList texts(int page) const;

private:
    struct Packed
    {
        QSizeF paperSize;
        bool landscape = false;
        QByteArray bytes;
        QList<QImage> images;
    };
    std::vector<Packed> m_pages;
    std::vector<const ReportObject *> m_objects;
    QHash<const ReportObject *, int> m_objectIndex;
    std::vector<QPointF> m_shifts;
    QHash<std::pair<qreal, qreal>, qint32> m_shiftIndex;
    int m_pageTotal = 0;
    // Pages unpacked for itemsNamed, most recent last.
    mutable std::vector<std::pair<int, std::shared_ptr<const PlacedPage>>> m_unpacked;
};
