// The order list screen itself (TfrmOrders) on the yard, shown offscreen: each list operation as the
// user starts it from the event loop, with the time until its first screen, the time until the screen
// has read the list to its end in the background, and the longest stand-still of the event loop
// meanwhile (a zero-interval timer notes every turn). Once, in a fresh process.
#include "BenchHarness.h"

#include "app/HandOver.h"
#include "orders/frmOrders.h"
#include "util/Clock.h"
#include "util/HijriDate.h"
#include "util/PeriodFilter.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTimer>

#include <functional>

namespace {

struct Turns
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

// Runs `action` from the event loop and turns the loop until `done`; first screen, end and longest gap in ms.
QString measure(const QString &label, TfrmOrders &screen, const std::function<void()> &action,
                const std::function<bool()> &done)
{
    Turns turns;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&turns] {
        const qint64 now = turns.clock.elapsed();
        turns.longest = qMax(turns.longest, now - turns.last);
        turns.last = now;
    });
    qint64 firstScreen = -1;
    QTimer::singleShot(0, [&] {
        turns.clock.start();
        turns.last = 0;
        ticker.start();
        action();
        // The ticker also notes the turns of an event loop the action runs inside (the find bar's).
        firstScreen = turns.clock.elapsed();
        turns.longest = qMax(turns.longest, firstScreen - turns.last);
        turns.last = firstScreen;
    });
    while (firstScreen < 0 || !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 end = turns.clock.elapsed();
    ticker.stop();
    Q_UNUSED(screen);
    return QStringLiteral("%1: first screen %2 ms, done %3 ms, longest stand-still %4 ms")
        .arg(label)
        .arg(firstScreen)
        .arg(end)
        .arg(turns.longest);
}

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
    lines << measure(QStringLiteral("period All"), screen, [&] { screen.ApplyOrderFilter(PeriodFilter::All); },
                     loaded);
    lines << measure(QStringLiteral("scroll to the last row"), screen, [&] {
        grid->view()->scrollToBottom();
        grid->selectRow(grid->rowCount() - 1);
    }, always);
    lines << measure(QStringLiteral("scroll back to the first row"), screen, [&] {
        grid->view()->scrollToTop();
        grid->selectRow(0);
    }, always);
    lines << measure(QStringLiteral("header click on the driver"), screen, [&] {
        Q_EMIT grid->view()->horizontalHeader()->sectionClicked(6);
    }, loaded);
    lines << measure(QStringLiteral("header click on the customer"), screen, [&] {
        Q_EMIT grid->view()->horizontalHeader()->sectionClicked(11);
    }, loaded);
    const QString name = grid->text(qMin(grid->rowCount() - 1, 30000), 11);
    lines << measure(QStringLiteral("find a customer's name 30,000 rows down (\"%1\")").arg(name), screen,
                     [&] { grid->findNext(name); }, always);
    lines << measure(QStringLiteral("find a text the list does not hold"), screen,
                     [&] { grid->findNext(QStringLiteral("کلمه‌ای که نیست")); }, always);
    lines << measure(QStringLiteral("period ThisYear"), screen,
                     [&] { screen.ApplyOrderFilter(PeriodFilter::ThisYear); }, loaded);
    lines << measure(QStringLiteral("header click on the driver on ThisYear"), screen, [&] {
        Q_EMIT grid->view()->horizontalHeader()->sectionClicked(6);
    }, loaded);
    lines << measure(QStringLiteral("period Today"), screen, [&] { screen.ApplyOrderFilter(PeriodFilter::Today); },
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
