// Every order of the yard ("All") exported from the order list screen, shown offscreen, to .xlsx and to
// CSV as the export button does it: the time to the file, the memory the export took at its peak, how
// long the user's input waited and the longest stand-still of the window's event loop meanwhile. Once
// each, in a fresh process.
#include "BenchHarness.h"
#include "LoopProbe.h"

#include "app/HandOver.h"
#include "orders/frmOrders.h"
#include "util/PeriodFilter.h"
#include "widgets/frames/DialogService.h"
#include "widgets/grid/GridExport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The process's peak resident memory since start, or since resetPeak().
qint64 peakBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QString mb(qint64 bytes)
{
    return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString run(const QString &suffix)
{
    TfrmOrders screen;
    screen.resize(1400, 900);
    screen.show();
    screen.ApplyOrderFilter(PeriodFilter::All);
    // The list learns its length in the background first, so the export is measured on its own.
    while (screen.isLoading())
        QCoreApplication::processEvents();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orders") + suffix);
    DialogService::setScripted(true); // the written file is not opened
    const qint64 before = Bench::residentBytes();
    resetPeak();
    const QString line = LoopProbe::measure(
        QStringLiteral("All to ") + suffix, screen,
        [&] { GridExport::exportTo(&screen, screen.grid(), screen.exportSubject(), path); },
        [] { return !GridExport::isBusy(); });
    const qint64 peak = peakBytes();
    const bool written = DialogService::openedWithSystem() == QStringList{path};
    return line + QStringLiteral(", %1 %2, resident before %3, peak during the export %4 (+%5)")
                      .arg(written ? QStringLiteral("file") : QStringLiteral("NOT WRITTEN, file"))
                      .arg(mb(QFileInfo(path).size()), mb(before), mb(peak), mb(peak - before));
}

Bench::Register cases(17, "export", [](const Bench::Context &) {
    QList<Bench::Case> list;
    for (const QString &suffix : {QStringLiteral(".xlsx"), QStringLiteral(".csv")}) {
        Bench::Case c;
        c.name = QStringLiteral("All orders to ") + suffix;
        c.figure = [suffix] {
            CurrentUserRoll = 0;
            return run(suffix);
        };
        list << c;
    }
    return list;
});

} // namespace
