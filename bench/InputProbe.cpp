#include "InputProbe.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>

// Qt's platform interface (qpa) is not among the installed headers. The probe needs one entry of it,
// declared here as Qt declares it; Qt's own library holds the code.
class QWindowSystemInterface
{
public:
    class AsynchronousDelivery;
    template<typename Delivery>
    static bool handleMouseEvent(QWindow *window, ulong timestamp, const QPointF &local, const QPointF &global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods, Qt::MouseEventSource source);
};

namespace {
// Moves carry their sequence number above this in the event's time stamp.
constexpr ulong StampBase = 3000000000UL;
constexpr int MaxMoves = 200000; // 33 minutes at one every 10 ms
} // namespace

InputProbe::InputProbe(QWidget *window) : m_window(window), m_sentAt(MaxMoves, 0), m_arrived(MaxMoves, false) {}

InputProbe::~InputProbe()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    qApp->removeEventFilter(this);
}

void InputProbe::start()
{
    qApp->installEventFilter(this);
    m_clock.start();
    QWindow *window = m_window->window()->windowHandle();
    const QPointF inside(m_window->width() / 2.0, m_window->height() / 2.0);
    // Qt drops a move to where the pointer already is: carry on from the previous probe's side.
    static int side = 0;
    m_thread = std::thread([this, window, inside] {
        for (int n = 0; n < MaxMoves && !m_stop; ++n) {
            m_sentAt[size_t(n)] = m_clock.nsecsElapsed();
            m_sent = n + 1;
            // Two points a pixel apart, so every move is a move.
            const QPointF at = inside + QPointF(++side % 2, 0);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, StampBase + ulong(n), at, window->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                QEvent::MouseMove, Qt::NoModifier, Qt::MouseEventNotSynthesized);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

bool InputProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const ulong stamp = static_cast<QMouseEvent *>(event)->timestamp();
        if (stamp >= StampBase && stamp < StampBase + ulong(m_sent)) {
            const size_t n = size_t(stamp - StampBase);
            if (!m_arrived[n]) {
                m_arrived[n] = true;
                const qint64 waited = m_clock.nsecsElapsed() - m_sentAt[n];
                m_longestNs = qMax(m_longestNs, waited);
                if (waited > 100000000)
                    ++m_over100;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void InputProbe::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const qint64 now = m_clock.nsecsElapsed();
    for (int n = 0; n < m_sent; ++n) {
        if (!m_arrived[size_t(n)]) {
            const qint64 waited = now - m_sentAt[size_t(n)];
            m_longestNs = qMax(m_longestNs, waited);
            if (waited > 100000000)
                ++m_over100;
        }
    }
    qApp->removeEventFilter(this);
}

QString InputProbe::summary() const
{
    return QStringLiteral("input waited at most %1 ms (%2 of %3 pointer moves over 100 ms)")
        .arg(longestWaitMs())
        .arg(m_over100)
        .arg(int(m_sent));
}
