/*
 * Runs one search on a thread started by the constructor, with a ReaderConnection opened inside
 * that thread: the first leg from the cursor's position on, then, only when that finds nothing,
 * the wrap leg from the list's start. The thread shares nothing with the object but the State it
 * holds its own copy of, whose stop flag the loops poll. The result comes back as a queued call on
 * the object's thread, where m_running drops any result that arrives after cancel(). The
 * destructor cancels, then joins the thread.
 */
#include "app/QueryCursorSearch.h"

#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/ReaderConnection.h"

#include <QMetaObject>

QueryCursorSearch::QueryCursorSearch(Request request, QObject *parent) : QObject(parent)
{
    const QString file = DM ? DM->databaseFile() : QString();
    // The cursors go to the thread without the shared connection's statements.
    request.first.cursor = request.first.cursor.detached();
    // The thread uses `this` only to queue the result, and the destructor joins before the object
    // goes.
    m_thread = std::thread([this, request = std::move(request), state = m_state, file] {
        int leg = -1;
        qint64 offset = -1;
        qint64 listRows = -1;
        QList<QVariantList> pageStarts;
        QString error;
        try {
            const ReaderConnection connection(file);
            const Leg &first = request.first;
            offset = first.cursor.findFirst(connection.name(), request.fields, request.foldedText, request.backward,
                                            first.skipRows, first.limit, state->stop, state->scanned,
                                            first.pageRows, &pageStarts);
            if (offset >= 0) {
                leg = 0;
            } else if (request.wrap && !state->stop) {
                // The wrap scans the same statement from its first row, whatever the first leg's
                // position was.
                QueryCursor top = first.cursor.detached();
                top.setPosition({});
                qint64 limit = request.wrapLimit;
                if (request.countForWrap) {
                    listRows = top.count(connection.name());
                    if (limit >= 0)
                        limit = qMax<qint64>(0, listRows - limit);
                }
                offset = top.findFirst(connection.name(), request.fields, request.foldedText, request.backward, 0,
                                       limit, state->stop, state->scanned);
                if (offset >= 0)
                    leg = 1;
            }
        } catch (const DbError &e) {
            error = e.text();
        }
        // A stopped search reports nothing, not even an error.
        if (state->stop)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, leg, offset, listRows, pageStarts, error] {
                // cancel() may have come after the thread queued this call.
                if (!m_running)
                    return;
                m_running = false;
                Q_EMIT finished(leg, offset, listRows, pageStarts, error);
            },
            Qt::QueuedConnection);
    });
}

QueryCursorSearch::~QueryCursorSearch()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void QueryCursorSearch::cancel()
{
    m_state->stop = true;
    m_running = false;
}
