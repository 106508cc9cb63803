#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Statements read on a thread of their own, through a read-only connection of their own, so the
// window goes on answering however long they take. The work gets the connection's name and a flag it
// checks between statements; it keeps what it read where its owner finds it (shared state it captured).
// finished() comes on the object's thread once the work has returned, with the error text when a
// statement failed; a read that was stopped reports nothing. Deleting the object stops the read and
// waits for the statement that is running.
class BackgroundRead : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(const QString &connection, const std::atomic_bool &stop)>;

    explicit BackgroundRead(Work work, QObject *parent = nullptr);
    ~BackgroundRead() override;

    void stop();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void finished(const QString &error);

private:
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    std::thread m_thread;
    bool m_running = true;
};
