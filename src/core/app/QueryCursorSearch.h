#pragma once

#include "app/QueryCursor.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

// A search through a paged list on a thread of its own, with a read-only connection of its own to the
// database file, so the window keeps answering the user however far down the text is. The rows come
// in legs: the first from the cursor's position on, and when that finds nothing, optionally the wrap
// from the list's first (or, backwards, last) row for a number of rows. Deleting the search, or
// cancel(), stops it within a few hundred rows; a stopped search reports nothing.
class QueryCursorSearch : public QObject
{
    Q_OBJECT
public:
    struct Leg
    {
        QueryCursor cursor; // positioned where the leg starts
        qint64 skipRows = 0;
        qint64 limit = -1;
        int pageRows = 0; // tell where every page of this many rows begins on the way (QueryCursor::findFirst)
    };
    struct Request
    {
        QStringList fields;
        QString foldedText;
        bool backward = false;
        Leg first;
        bool wrap = false;
        // Rows of the wrap. With countForWrap (a backward wrap, whose rows count from the end) the
        // list's length is counted first and the wrap stops at row wrapLimit from the top.
        qint64 wrapLimit = -1;
        bool countForWrap = false;
    };

    explicit QueryCursorSearch(Request request, QObject *parent = nullptr);
    ~QueryCursorSearch() override;

    void cancel();
    bool isRunning() const { return m_running; }
    // Rows stepped over so far (read from any thread).
    qint64 scanned() const { return m_state->scanned.load(std::memory_order_relaxed); }

Q_SIGNALS:
    // leg 0 or 1 (-1: nothing found); the offset within that leg; the list's length when counted
    // (-1 otherwise); where the pages of the first leg begin, as far as it went; an error text when
    // the search failed.
    void finished(int leg, qint64 offset, qint64 listRows, const QList<QVariantList> &pageStarts,
                  const QString &error);

private:
    struct State
    {
        std::atomic_bool stop{false};
        std::atomic<qint64> scanned{0};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_thread;
    bool m_running = true;
};
