#include "widgets/look/FocusRing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int Width = 2; // of each tone

class Ring : public QWidget
{
public:
    explicit Ring(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("kvFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QString());
    }

    QPointer<QWidget> target;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        const QRect outer = rect();
        const QRect inner = outer.adjusted(Width, Width, -Width, -Width);
        const QRect hole = inner.adjusted(Width, Width, -Width, -Width);
        QRegion dark = QRegion(outer).subtracted(QRegion(inner));
        QRegion light = QRegion(inner).subtracted(QRegion(hole));
        painter.setClipRegion(dark);
        painter.fillRect(outer, FocusRing::Outer);
        painter.setClipRegion(light);
        painter.fillRect(inner, FocusRing::Inner);
    }
};

// Moves the ring with its control and hides it when the control goes.
class Follower : public QObject
{
public:
    using QObject::QObject;

    void focusTo(QWidget *widget)
    {
        for (QObject *watched : std::as_const(m_watched))
            if (watched)
                watched->removeEventFilter(this);
        m_watched.clear();
        if (!widget || !shows(widget)) {
            if (m_ring)
                m_ring->hide();
            return;
        }
        QWidget *top = widget->window();
        if (!m_ring || m_ring->parentWidget() != top) {
            delete m_ring;
            m_ring = new Ring(top);
        }
        m_ring->target = widget;
        for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            w->installEventFilter(this);
            m_watched << w;
        }
        place();
    }

    QWidget *ring() const { return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A control that is itself a window or the cell editor inside a grid (the grid's current cell
    // shows where the user is) gets no ring.
    static bool shows(QWidget *widget)
    {
        if (widget->isWindow())
            return false;
        for (QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w); area && widget->parentWidget() == area->viewport())
                return false;
        }
        return true;
    }

    void place()
    {
        QWidget *target = m_ring ? m_ring->target.data() : nullptr;
        if (!target || !target->isVisible() || target->window() != m_ring->parentWidget()) {
            if (m_ring)
                m_ring->hide();
            return;
        }
        const int margin = 2 * Width;
        QWidget *window = target->window();
        const QRect ringArea =
            QRect(target->mapTo(window, QPoint(0, 0)), target->size()).adjusted(-margin, -margin, margin, margin);
        // A control scrolled partly or wholly out of its scroll area keeps the ring to the part
        // that shows, never drawn over what lies beside the area.
        QRect shown = ringArea;
        for (QWidget *w = target->parentWidget(); w && w != window; w = w->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea *>(w->parentWidget()) &&
                static_cast<QAbstractScrollArea *>(w->parentWidget())->viewport() == w)
                shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
        }
        // The inside shows the control itself.
        const QRect outer(QPoint(0, 0), ringArea.size());
        const QRegion band = QRegion(outer)
                                 .subtracted(QRegion(outer.adjusted(margin, margin, -margin, -margin)))
                                 .intersected(shown.translated(-ringArea.topLeft()));
        if (band.isEmpty()) { // an empty mask would show the whole square
            m_ring->hide();
            return;
        }
        m_ring->setGeometry(ringArea);
        m_ring->setMask(band);
        m_ring->show();
        m_ring->raise();
    }

    QPointer<Ring> m_ring;
    QList<QPointer<QObject>> m_watched;
};

Follower *follower = nullptr;

} // namespace

namespace FocusRing {

void install()
{
    if (follower)
        return;
    follower = new Follower(qApp);
    QObject::connect(qApp, &QApplication::focusChanged, follower,
                     [](QWidget *, QWidget *now) { follower->focusTo(now); });
}

QWidget *ringAround(const QWidget *focused)
{
    if (!follower)
        return nullptr;
    QWidget *ring = follower->ring();
    return ring && static_cast<Ring *>(ring)->target == focused ? ring : nullptr;
}

} // namespace FocusRing
