#pragma once

#include "widgets/grid/ListExport.h"
#include "widgets/grid/RowTableModel.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

// Writes a list to a spreadsheet or CSV file on a thread of its own, so the window keeps answering
// however long the list is. A paged list is read from its cursor a page at a time on the thread's own
// connection; rows already in memory are read where they are. Cancelling, or deleting the job, stops
// it within a page and leaves no file.
class ExportJob : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        ListExport::Format format = ListExport::Format::Xlsx;
        QString path;
        ListExport::Table table;
        RowTableModel::Snapshot rows;
    };

    explicit ExportJob(Request request, QObject *parent = nullptr);
    ~ExportJob() override;

    // Stops the thread and waits for it (a page at most); no file is left, not even one that was
    // finished in the same moment.
    void cancel();
    bool isRunning() const { return m_running; }
    // Read from any thread: rows written so far, and the list's length once counted (-1 before).
    qint64 rowsDone() const { return m_state->done.load(std::memory_order_relaxed); }
    qint64 rowsTotal() const { return m_state->total.load(std::memory_order_relaxed); }

    // Rows read from the cursor per statement.
    static constexpr int PageRows = 2000;

Q_SIGNALS:
    // ok: the file is in place. Otherwise error says why, or is empty when the job was cancelled.
    void finished(bool ok, const QString &error);

private:
    struct State
    {
        std::atomic_bool stop{false};
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{-1};
        std::atomic_bool committed{false};
    };
    QString m_path;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_thread;
    bool m_running = true;
};
