// The home screen's dashboard on the yard: every statement of its figures together (on a read-only
// connection of its own, as its thread reads them), and once, in a fresh process, the home screen
// itself: its first paint with and without the dashboard, the time until the figures and plots are
// shown, and how long the window was held meanwhile (the longest stand-still of the event loop and the
// longest wait of the user's input, InputProbe), at its opening and after a saved order.
#include "BenchHarness.h"
#include "InputProbe.h"

#include "app/HandOver.h"
#include "app/ReaderConnection.h"
#include "dashboard/DashboardLoader.h"
#include "dashboard/DashboardPanel.h"
#include "data/Dashboard.h"
#include "shell/frmHome.h"
#include "util/Clock.h"
#include "util/HijriDate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The Gregorian day of the yard's "today".
QDate dayOf(const Bench::Context &context)
{
    for (QDate day = QDate::currentDate(); day.year() > 2010; day = day.addDays(-1))
        if (THijriDate::DateText(day) == context.today)
            return day;
    return QDate::currentDate();
}

// Notes when a widget is painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The event loop's turns: the longest time between two of them.
class Turns
{
public:
    Turns()
    {
        m_ticker.setInterval(0);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestEnd = now;
            }
            m_last = now;
        });
        m_clock.start();
        m_ticker.start();
    }
    qint64 longest() const { return m_longest; }
    qint64 longestEnd() const { return m_longestEnd; } // ms from the start, when it ended

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
};

// A home screen shown until its first paint; ms.
qint64 firstPaint(bool withDashboard)
{
    QElapsedTimer clock;
    clock.start();
    TfrmHome home;
    if (!withDashboard) {
        // The home screen as it was: the logo, no dashboard painted (made it is: see "the panel made").
        home.findChild<DashboardPanel *>()->hide();
        home.findChild<QLabel *>(QStringLiteral("imgLogo"))->show();
    }
    home.resize(1366, 620);
    PaintWatch watch(&home);
    home.show();
    while (!watch.painted)
        QCoreApplication::processEvents();
    return clock.elapsed();
}

// From `action` until the dashboard has shown a reading and painted it: ms, and the window's holds.
QString untilShown(const QString &label, TfrmHome &home, const std::function<void()> &action)
{
    auto *panel = home.findChild<DashboardPanel *>();
    bool loaded = false;
    bool plotted = false;
    const QMetaObject::Connection read =
        QObject::connect(panel->loader(), &DashboardLoader::loaded, [&loaded] { loaded = true; });
    const QMetaObject::Connection done = QObject::connect(panel, &DashboardPanel::shown, [&plotted] { plotted = true; });
    InputProbe probe(&home);
    QElapsedTimer clock;
    Turns turns;
    clock.start();
    action();
    // The probe needs the window: started once the action has shown it.
    probe.start();
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 readAt = clock.elapsed();
    while (!plotted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    PaintWatch watch(panel);
    panel->update();
    while (!watch.painted)
        QCoreApplication::processEvents();
    const qint64 shown = clock.elapsed();
    probe.stop();
    QObject::disconnect(read);
    QObject::disconnect(done);
    return QStringLiteral("%1: figures read %2 ms, shown and painted %3 ms, event loop's longest stand-still %4 ms "
                          "(ending at %5 ms), %6")
        .arg(label)
        .arg(readAt)
        .arg(shown)
        .arg(turns.longest())
        .arg(turns.longestEnd())
        .arg(probe.summary());
}

QString homeScreen(const Bench::Context &context)
{
    Clock::set(QDateTime(dayOf(context), QTime(12, 0)));
    CurrentUserRoll = 0;
    QStringList lines;
    // Alternately, five times each: the first paint of a home screen made anew.
    QList<qint64> with;
    QList<qint64> without;
    for (int i = 0; i < 5; ++i) {
        without << firstPaint(false);
        with << firstPaint(true);
    }
    // What the dashboard adds before that paint: the panel and its cards made (the plots come later).
    QList<double> made;
    for (int i = 0; i < 5; ++i) {
        QWidget parent;
        QElapsedTimer clock;
        clock.start();
        new DashboardPanel(&parent);
        made << clock.nsecsElapsed() / 1e6;
    }
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    std::sort(made.begin(), made.end());
    lines << QStringLiteral("home screen's first paint, median of 5: %1 ms with the dashboard, %2 ms with it "
                            "hidden before the show (the logo instead); the panel made in %3 ms")
                 .arg(with.at(2))
                 .arg(without.at(2))
                 .arg(made.at(2), 0, 'f', 1);
    TfrmHome home;
    home.resize(1366, 620);
    lines << untilShown(QStringLiteral("home screen opened"), home, [&home] { home.show(); });
    lines << untilShown(QStringLiteral("an order saved (OrdersChanged)"), home, [] { OrdersChanged.raise(); });
    // The same measures over a second in which nothing happens: what the machine itself holds back.
    {
        InputProbe probe(&home);
        probe.start();
        Turns turns;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        probe.stop();
        lines << QStringLiteral("a second of nothing: event loop's longest stand-still %1 ms, %2")
                     .arg(turns.longest())
                     .arg(probe.summary());
    }
    Clock::reset();
    return lines.join(QStringLiteral("; "));
}

Bench::Register cases(18, "dashboard", [](const Bench::Context &context) {
    auto reader = std::make_shared<std::unique_ptr<ReaderConnection>>();
    QDate day = dayOf(context);
    const Dashboard::Period period = Dashboard::Period::ending(day);
    auto statements = [reader, period](bool amounts) {
        return [reader, period, amounts]() -> qint64 {
            const Dashboard::Reading reading = Dashboard::read((*reader)->name(), period, amounts);
            return reading.today.trucks;
        };
    };
    Bench::Case all;
    all.name = QStringLiteral("every statement of the figures (Dashboard::read, a manager)");
    all.program = statements(true);
    all.prepare = [reader, context] { *reader = std::make_unique<ReaderConnection>(context.databaseFile); };
    all.finish = [reader] { reader->reset(); };
    all.note = QStringLiteral("rows: today's trucks");
    Bench::Case viewer = all;
    viewer.name = QStringLiteral("every statement of the figures (Dashboard::read, a viewer: no amounts)");
    viewer.program = statements(false);
    Bench::Case screen;
    screen.name = QStringLiteral("home screen on the yard: first paint, figures shown, window held");
    screen.figure = [context] { return homeScreen(context); };
    return QList<Bench::Case>{all, viewer, screen};
});

} // namespace
