/*
 * Runs the owner's read work on a thread with its own reader connection on the open database file,
 * then queues the error text back to the object's thread. The stop flag is shared, so the thread
 * can still read it after the object goes, and the destructor joins the thread.
 */
#include "app/BackgroundRead.h"

#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/ReaderConnection.h"

#include <QMetaObject>

BackgroundRead::BackgroundRead(Work work, QObject *parent) : QObject(parent)
{
    const QString file = DM ? DM->databaseFile() : QString();
    m_thread = std::thread([this, work = std::move(work), stop = m_stop, file] {
        QString error;
        try {
            const ReaderConnection connection(file);
            work(connection.name(), *stop);
        } catch (const DbError &e) {
            error = e.text();
        }
        if (*stop)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                // stop() clears m_running, so a result already queued before the stop is dropped
                // here.
                if (!m_running)
                    return;
                m_running = false;
                Q_EMIT finished(error);
            },
            Qt::QueuedConnection);
    });
}

BackgroundRead::~BackgroundRead()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundRead::stop()
{
    *m_stop = true;
    m_running = false;
}
