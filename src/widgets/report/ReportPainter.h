#pragma once

#include "reportlayout/ReportDocument.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Paints laid-out report pages. Painting is repeatable: the preview paints the same document
// again for every print or export.
namespace ReportPainter {

// Paints one page with the painter's origin at the paper's top-left corner and `dotsPerMm` device
// pixels to the millimetre.
void paintPage(QPainter &painter, const PlacedPage &page, qreal dotsPerMm);

// Called after each page with (pages done, page count); false stops.
using Progress = std::function<bool(int, int)>;

// Sets the paper of the first page on the device before the job starts (a printer cannot change
// it in the middle), then paints every page. False when the device could not be painted on or the
// progress stopped it.
bool print(QPrinter *printer, const ReportDocument &document, const Progress &progress = {});
// The paper layout the document asks for, set on a printer that has not begun a job.
void applyPageLayout(QPrinter *printer, const ReportDocument &document);

// Writes a PDF, whole or not at all. False with the reason in *error; when the progress stopped it,
// false with *error empty and no file written.
bool writePdf(const QString &path, const ReportDocument &document, QString *error,
              const Progress &progress = {});

// One page as a picture, white paper, at `dpi` dots per inch.
QImage pageImage(const ReportDocument &document, int page, int dpi);
// The same at `dotsPerMm` pixels to the millimetre (the preview's zoom).
QImage pageImage(const PlacedPage &page, qreal dotsPerMm);

// One JPEG per page: for "x.jpg" the files "x.jpg" for a single page, else "x-1.jpg", "x-2.jpg", ...
// The names written go to *written. False with the reason in *error; when the progress stopped it,
// false with *error empty (the pages written so far stay).
bool writeJpegs(const QString &path, const ReportDocument &document, int dpi, QStringList *written,
                QString *error, const Progress &progress = {});

} // namespace ReportPainter
