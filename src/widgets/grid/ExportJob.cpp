#include "widgets/grid/ExportJob.h"

#include "app/DataModule.h"
#include "app/DbError.h"
#include "app/ReaderConnection.h"

#include <QFile>
#include <QMetaObject>

#include <limits>

namespace {

QString tooLong(qint64 rows, qint64 limit)
{
    return QStringLiteral("این فهرست %1 ردیف دارد و یک برگه اکسل بیش از %2 ردیف نمی گیرد. فهرست را با دوره "
                          "کوتاه تری بگیرید یا آن را به صورت CSV ذخیره کنید.")
        .arg(rows)
        .arg(limit);
}

} // namespace

ExportJob::ExportJob(Request request, QObject *parent) : QObject(parent)
{
    const QString file = DM ? DM->databaseFile() : QString();
    m_path = request.path;
    request.rows.cursor = request.rows.cursor.detached();
    m_thread = std::thread([this, request = std::move(request), state = m_state, file]() mutable {
        bool ok = false;
        QString error;
        try {
            std::unique_ptr<ListExport::Writer> writer =
                ListExport::writer(request.format, request.path, request.table);
            const qint64 limit = request.format == ListExport::Format::Xlsx
                                     ? ListExport::sheetRowLimit(request.table)
                                     : std::numeric_limits<qint64>::max();
            auto writeAll = [&](const QList<QVariantList> &rows) {
                for (const QVariantList &row : rows) {
                    if (state->stop.load(std::memory_order_relaxed))
                        return false;
                    if (!writer->write(row)) {
                        error = ListExport::failureText(request.path, QString());
                        return false;
                    }
                    state->done.fetch_add(1, std::memory_order_relaxed);
                }
                return true;
            };
            if (request.rows.paged) {
                const ReaderConnection connection(file, QStringLiteral("kvExport"));
                QueryCursor cursor = request.rows.cursor;
                cursor.setConnection(connection.name());
                const qint64 total = cursor.count(connection.name());
                state->total = total;
                if (total > limit)
                    error = tooLong(total, limit);
                else if (writer->open(&error)) {
                    bool more = true;
                    while (more && !state->stop) {
                        const RowSet page = cursor.fetch(PageRows);
                        more = writeAll(page.rows) && !cursor.atEnd();
                    }
                    if (!state->stop && error.isEmpty())
                        ok = writer->commit(&error);
                }
            } else {
                const qint64 total = request.rows.rows.size();
                state->total = total;
                if (total > limit)
                    error = tooLong(total, limit);
                else if (writer->open(&error) && writeAll(request.rows.rows) && !state->stop)
                    ok = writer->commit(&error);
            }
        } catch (const DbError &e) {
            error = e.text();
        }
        state->committed = ok;
        if (state->stop)
            return; // cancel() takes away a file finished in the same moment
        QMetaObject::invokeMethod(
            this,
            [this, ok, error] {
                if (!m_running)
                    return;
                m_running = false;
                Q_EMIT finished(ok, error);
            },
            Qt::QueuedConnection);
    });
}

ExportJob::~ExportJob()
{
    if (m_running)
        cancel();
    else if (m_thread.joinable())
        m_thread.join();
}

void ExportJob::cancel()
{
    m_state->stop = true;
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_state->committed.exchange(false))
        QFile::remove(m_path);
}
