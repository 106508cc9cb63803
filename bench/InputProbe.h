#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

class QWidget;

// Times how long the user's input waits. A thread of its own hands the window system a mouse move
// over the window every 10 ms, the way the platform hands over a real pointer, and the probe notes
// when each one reaches the window. An event loop that holds back user input
// (ExcludeUserInputEvents) holds these moves back exactly as it holds a real click or key, where a
// timer's ticks would still go through.
class InputProbe : public QObject
{
public:
    explicit InputProbe(QWidget *window);
    ~InputProbe() override;

    void start();
    // Stops sending, lets the moves still queued arrive (those that never do count until now) and
    // gives the figures.
    void stop();
    qint64 longestWaitMs() const { return m_longestNs / 1000000; }
    int sent() const { return int(m_sent); }
    int over100ms() const { return m_over100; }
    QString summary() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QElapsedTimer m_clock;
    std::vector<qint64> m_sentAt; // by sequence number, nanoseconds on m_clock
    std::vector<bool> m_arrived;
    std::atomic<int> m_sent{0};
    std::atomic_bool m_stop{false};
    std::thread m_thread;
    qint64 m_longestNs = 0;
    int m_over100 = 0;
};
