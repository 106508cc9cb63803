/*
 * Opens the charts module's kvBarPlots entry and calls it; on failure it returns null, with the
 * message left in `error`.
 */
#include "dashboard/BarPlot.h"

#include "app/RuntimeLibrary.h"

const BarPlots *BarPlots::module(QString *error)
{
    auto plots = reinterpret_cast<KvBarPlots>(RuntimeLibrary::moduleEntry(
        QStringLiteral("charts"), "kvBarPlots", QStringLiteral("بخش نمودارها"), error));
    return plots ? plots() : nullptr;
}
