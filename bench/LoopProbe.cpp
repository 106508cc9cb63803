#include "LoopProbe.h"

#include "InputProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace LoopProbe {

namespace {

struct Turns
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

} // namespace

QString measure(const QString &label, QWidget &window, const std::function<void()> &action,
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
    InputProbe probe(&window);
    probe.start();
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
    probe.stop();
    return QStringLiteral("%1: first screen %2 ms, done %3 ms, %4, timer's longest stand-still %5 ms")
        .arg(label)
        .arg(firstScreen)
        .arg(end)
        .arg(probe.summary())
        .arg(turns.longest);
}

} // namespace LoopProbe
