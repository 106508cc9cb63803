// The order list printout: the rows read with every column, laid out into pages of placed items,
// painted into a PDF, and the time until the preview window shows its first page.
#include "BenchHarness.h"

#include "data/OrderStore.h"
#include "orders/OrderPrinting.h"
#include "reportlayout/ReportLayout.h"
#include "widgets/AppFonts.h"
#include "widgets/report/ReportPainter.h"
#include "widgets/report/ReportPreview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <memory>

namespace {

struct Printout
{
    QString label;
    QString keyword;
    int limit; // rows kept of the period's list; -1 all
};

ReportRequest request(const Bench::Context &context, const RowSet &rows)
{
    ReportRequest r = OrderPrinting::listRequest(rows, OrderPrinting::periodCaption(2, {}, {}, {}));
    r.templateFile =
        QFileInfo(context.programFile).absolutePath() + QLatin1Char('/') + OrderPrinting::ListTemplate;
    return r;
}

ReportDocument layOut(const Bench::Context &context, const RowSet &rows)
{
    QString error;
    std::unique_ptr<ReportLayout> layout = ReportLayout::open(request(context, rows), &error);
    if (!layout)
        qFatal("%s", qPrintable(error));
    return layout->run();
}

Bench::Register cases(60, "reports", [](const Bench::Context &context) {
    LoadAppFonts();
    auto folder = std::make_shared<QTemporaryDir>();
    const QList<Printout> printouts = {
        {QStringLiteral("10,000 rows"), PeriodFilter::ThisYear, 10000},
        {QStringLiteral("one year (ThisYear)"), PeriodFilter::ThisYear, -1},
    };
    QList<Bench::Case> list;
    for (const Printout &p : printouts) {
        auto rows = std::make_shared<RowSet>();
        auto load = [rows, p, context] {
            if (!rows->isEmpty())
                return;
            *rows = OrderStore::printRows(p.keyword, {}, {}, {context.year, context.today});
            if (p.limit >= 0 && rows->size() > p.limit)
                rows->rows.resize(p.limit);
        };
        const bool big = p.limit < 0;

        Bench::Case query;
        query.name = QStringLiteral("order list printout %1: rows with every column").arg(p.label);
        query.program = [p, context] {
            RowSet r = OrderStore::printRows(p.keyword, {}, {}, {context.year, context.today});
            return qint64(p.limit >= 0 ? qMin(p.limit, r.size()) : r.size());
        };
        query.runs = big ? 3 : 5;
        query.warmUp = !big;
        list << query;

        Bench::Case layout;
        layout.name = QStringLiteral("order list printout %1: layout into pages").arg(p.label);
        layout.prepare = load;
        layout.program = [rows, context] { return qint64(layOut(context, *rows).pageCount()); };
        layout.runs = big ? 3 : 5;
        layout.warmUp = !big;
        layout.note = QStringLiteral("returns pages");
        list << layout;

        Bench::Case pdf;
        pdf.name = QStringLiteral("order list printout %1: layout + PDF").arg(p.label);
        pdf.prepare = load;
        pdf.program = [rows, context, folder] {
            const ReportDocument doc = layOut(context, *rows);
            QString error;
            if (!ReportPainter::writePdf(folder->filePath(QStringLiteral("list.pdf")), doc, &error))
                qFatal("%s", qPrintable(error));
            return qint64(doc.pageCount());
        };
        pdf.runs = big ? 2 : 3;
        pdf.warmUp = false;
        pdf.note = QStringLiteral("returns pages");
        list << pdf;

        Bench::Case memory;
        memory.name = QStringLiteral("order list printout %1: memory and preview").arg(p.label);
        memory.figure = [load, rows, context, folder] {
            load();
            const qint64 before = Bench::residentBytes();
            QElapsedTimer timer;
            timer.start();
            ReportDocument doc = layOut(context, *rows);
            const qint64 layoutMs = timer.elapsed();
            const qint64 after = Bench::residentBytes();
            const int pages = doc.pageCount();
            timer.restart();
            ReportPreview preview(std::move(doc), QStringLiteral("bench"));
            preview.show();
            while (preview.view()->pageCount() == 0 && timer.elapsed() < 600000)
                QCoreApplication::processEvents();
            const qint64 firstPageMs = timer.elapsed();
            return QStringLiteral("%1 rows, %2 pages: layout %3 ms, %4 MB for the laid-out pages; "
                                  "preview shows its first page after %5 ms")
                .arg(rows->size())
                .arg(pages)
                .arg(layoutMs)
                .arg((after - before) / 1048576.0, 0, 'f', 0)
                .arg(firstPageMs);
        };
        list << memory;
    }
    return list;
});

} // namespace
