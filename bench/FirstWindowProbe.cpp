// Loaded into a Qt program with LD_PRELOAD: ends the process as soon as its first window has been
// exposed and painted, after printing the peak memory, so that a whole start can be timed from
// outside without changing the program.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

namespace {

class FirstWindowWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                m_seen = true;
                // Queued: the window paints while this expose event is delivered; end after that.
                QMetaObject::invokeMethod(this, &FirstWindowWatch::finish, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void finish()
    {
        QByteArray peak = "?";
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("VmHWM:"))
                    peak = line.mid(6).simplified();
            }
        }
        std::fprintf(stderr, "first window shown; peak memory %s\n", peak.constData());
        std::fflush(stderr);
        _exit(0);
    }

    bool m_seen = false;
};

void watchFirstWindow()
{
    QCoreApplication::instance()->installEventFilter(new FirstWindowWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstWindow)
