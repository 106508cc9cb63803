#pragma once

#include "reportlayout/ReportTemplate.h"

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

struct ReportDocument
{
    std::shared_ptr<const ReportTemplate> source;
    QString pageName;
    std::vector<PlacedPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }

    // The items of a page made from the named template object, in placing order.
    std::vector<const PlacedItem *> itemsNamed(int page, const QString &objectName) const;
    // Every text of a page in placing order (tests and the preview's search read it).
    QStringList texts(int page) const;
};
