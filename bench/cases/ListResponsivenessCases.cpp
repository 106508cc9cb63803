// The order list screen itself (TfrmOrders) on the yard, shown offscreen: each list operation as the
// user starts it from the event loop, with the time until its first screen, the time until the screen
// has read the list to its end in the background (or a search has ended), how long the user's input
// waited meanwhile (InputProbe: pointer moves through the window system's queue every 10 ms), and the
// longest stand-still of the event loop (a zero-interval timer notes every turn, also inside a nested
// loop that holds input back). Once, in a fresh process.
#include "BenchHarness.h"
#include "LoopProbe.h"

#include "app/Sql.h"

#include "app/HandOver.h"
#include "orders/frmOrders.h"
#include "util/Clock.h"
#include "util/HijriDate.h"
#include "util/PeriodFilter.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/DataGridFindBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlQuery>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace {

QString run(const Bench::Context &context)
{
    // The screen's "today" is the yard's last busy day.
    for (QDate day = QDate::currentDate(); day.year() > 2010; day = day.addDays(-1)) {
        if (THijriDate::DateText(day) == context.today) {
            Clock::set(QDateTime(day, QTime(12, 0)));
            break;
        }
    }
    TfrmOrders screen;
    screen.resize(1400, 900);
    screen.show();
    DataGrid *grid = screen.grid();
    auto loaded = [&screen] { return !screen.isLoading(); };
    auto always = [] { return true; };
    QStringList lines;
    while (screen.isLoading())
        QCoreApplication::processEvents();
    lines << LoopProbe::measure(QStringLiteral("period All"), screen, [&] { screen.ApplyOrderFilter(PeriodFilter::All); },
                     loaded);
    lines << LoopProbe::measure(QStringLiteral("scroll to the last row"), screen, [&] {
        grid->view()->scrollToBottom();
        grid->selectRow(grid->rowCount() - 1);
    }, always);
    lines << LoopProbe::measure(QStringLiteral("scroll back to the first row"), screen, [&] {
        grid->view()->scrollToTop();
        grid->selectRow(0);
    }, always);
    lines << LoopProbe::measure(QStringLiteral("header click on the driver"), screen, [&] {
        Q_EMIT grid->view()->horizontalHeader()->sectionClicked(6);
    }, loaded);
    lines << LoopProbe::measure(QStringLiteral("header click on the customer"), screen, [&] {
        Q_EMIT grid->view()->horizontalHeader()->sectionClicked(11);
    }, loaded);
    // Find: a search runs on its own thread; done once it has moved to the row or said it found none.
    auto found = [grid] { return !grid->isFinding(); };
    auto find = [&](const QString &label, const QString &text) {
        grid->selectRow(0);
        const QString line = LoopProbe::measure(label, screen, [&] { grid->findNext(text); }, found);
        return line + (grid->findBar()->state().isEmpty()
                           ? QStringLiteral(", found at row %1").arg(grid->selectedRow())
                           : QStringLiteral(", ") + grid->findBar()->state());
    };
    const QString absent = QStringLiteral("کلمه‌ای که نیست");
    const QString sortedFar = grid->text(qMin(grid->rowCount() - 1, 500000), 11);
    lines << find(QStringLiteral("sorted by customer, find a customer's name about 500,000 rows down (\"%1\")")
                      .arg(sortedFar),
                  sortedFar);
    lines << find(QStringLiteral("sorted by customer, find a text the list does not hold"), absent);
    lines << LoopProbe::measure(QStringLiteral("period All again (date order)"), screen,
                     [&] { screen.ApplyOrderFilter(PeriodFilter::All); }, loaded);
    const QString near = grid->text(qMin(grid->rowCount() - 1, 30000), 11);
    // The order number on row 500,000: a number of six digits, held by no other cell of the list.
    const QString far = grid->text(500000, 0);
    lines << find(QStringLiteral("find the name on row 30,000 (\"%1\")").arg(near), near);
    lines << find(QStringLiteral("find the order number on row 500,000 (\"%1\")").arg(far), far);
    lines << find(QStringLiteral("find a text the list does not hold"), absent);
    // Esc in the find bar while a search through every row runs.
    lines << LoopProbe::measure(QStringLiteral("Esc 300 ms into a search through every row"), screen, [&] {
        grid->showFindBar();
        grid->findNext(absent);
        QTimer::singleShot(300, grid, [grid] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(grid->findBar()->edit(), &escape);
        });
    }, found);
    lines << LoopProbe::measure(QStringLiteral("period ThisYear"), screen,
                     [&] { screen.ApplyOrderFilter(PeriodFilter::ThisYear); }, loaded);
    lines << LoopProbe::measure(QStringLiteral("header click on the driver on ThisYear"), screen, [&] {
        Q_EMIT grid->view()->horizontalHeader()->sectionClicked(6);
    }, loaded);
    lines << LoopProbe::measure(QStringLiteral("period Today"), screen, [&] { screen.ApplyOrderFilter(PeriodFilter::Today); },
                     loaded);
    Clock::reset();
    return lines.join(QStringLiteral("; "));
}

Bench::Register cases(16, "screen", [](const Bench::Context &context) {
    Bench::Case c;
    c.name = QStringLiteral("order list screen on the yard: first screen, end, longest stand-still");
    c.figure = [context] {
        CurrentUserRoll = 0;
        return run(context);
    };
    return QList<Bench::Case>{c};
});

} // namespace
