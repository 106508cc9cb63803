#include "widgets/grid/GridExport.h"

#include "app/AppFolders.h"
#include "app/IniSection.h"
#include "app/WholeFile.h"
#include "reportlayout/ReportData.h"
#include "util/NumberText.h"
#include "widgets/frames/DialogService.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/Shortcuts.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/ExportJob.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/kvButton.h"
#include "widgets/report/ListReport.h"
#include "widgets/report/ReportPainter.h"
#include "widgets/report/ReportRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>

namespace GridExport {

namespace {

const QString IniSectionName = QStringLiteral("kvExport");

int &busyCount()
{
    static int count = 0;
    return count;
}

QString iniPath()
{
    return UserInfoPath + QStringLiteral("Export.ini");
}

void rememberFolder(const QString &folder)
{
    if (folder == rememberedFolder())
        return;
    // Not being able to remember the folder is no reason to bother the user: the file is written.
    WholeFile::write(iniPath(), QStringLiteral("[%1]\nFolder=%2\n").arg(IniSectionName, folder).toUtf8());
}

void warn(const QString &text)
{
    TkvMessageBox box;
    box.Execute(maWarning, QStringLiteral("هشدار"), text, QStringLiteral("متوجه شدم"), QString());
}

// A written file: opened at once (the invoice list's fixed file), or when the user asks.
void written(const QString &path, bool openAtOnce)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!openAtOnce) {
        // The name and the folder apart: a whole path wraps into a jumble in a Persian sentence.
        const QFileInfo file(path);
        TkvMessageBox box;
        if (!box.Execute(maConfirm, QStringLiteral("پیام"),
                         QStringLiteral("فهرست در فایل « %1 » ذخیره شد.\n\nپوشه: %2")
                             .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
                         QStringLiteral("باز کردن فایل"), QStringLiteral("ممنون")))
            return;
    }
    if (!DialogService::openWithSystem(path))
        warn(QStringLiteral("فایل در « ") + shown + QStringLiteral(" » ذخیره شد، ولی برنامه ای برای باز کردن آن پیدا نشد."));
}

// A spreadsheet or CSV file being written: the job on its thread and the progress window that can
// cancel it. Lives as long as the job, or as the screen that started it.
class ExportRun : public QObject
{
public:
    ExportRun(QWidget *parent, ExportJob::Request request, bool openAtOnce)
        : QObject(parent), m_path(request.path), m_openAtOnce(openAtOnce)
    {
        ++busyCount();
        m_dialog = new QProgressDialog(label(-1, -1), QStringLiteral("انصراف"), 0, 0, parent);
        m_dialog->setObjectName(QStringLiteral("dlgExportProgress"));
        m_dialog->setWindowTitle(QStringLiteral("ذخیره فهرست"));
        m_dialog->setLayoutDirection(Qt::RightToLeft);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(400);
        m_dialog->setMinimumWidth(420);
        // Not modal: a modal progress window's setValue would spin the event loop from inside a slot.
        m_dialog->setWindowModality(Qt::NonModal);
        m_job = new ExportJob(std::move(request), this);
        connect(m_job, &ExportJob::finished, this, [this](bool ok, const QString &error) { finish(ok, error); });
        // The cancel button, and Esc, which only hides the window.
        connect(m_dialog, &QProgressDialog::canceled, this, &ExportRun::cancel);
        connect(m_dialog, &QDialog::rejected, this, &ExportRun::cancel);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &ExportRun::showProgress);
        timer->start(100);
    }
    ~ExportRun() override
    {
        --busyCount();
        delete m_dialog;
    }

private:
    void cancel()
    {
        m_job->cancel();
        finish(false, QString());
    }

    // The file's name isolated, so its own direction does not scramble the sentence around it.
    QString label(qint64 done, qint64 total) const
    {
        QString text = QStringLiteral("ذخیره در « \u2068%1\u2069 »").arg(QFileInfo(m_path).fileName());
        if (total >= 0 && done < total)
            text += QStringLiteral("\n%1 از %2 ردیف").arg(NumberText::money(double(done)), NumberText::money(double(total)));
        else if (total >= 0) // a spreadsheet is packed into its file last, which takes a while
            text += QStringLiteral("\n%1 ردیف؛ بستن فایل ...").arg(NumberText::money(double(total)));
        return text;
    }

    void showProgress()
    {
        if (!m_dialog)
            return;
        const qint64 total = m_job->rowsTotal();
        const qint64 done = m_job->rowsDone();
        if (total > 0) {
            m_dialog->setMaximum(int(total));
            m_dialog->setValue(int(std::min(done, total)));
            m_dialog->setLabelText(label(done, total));
        }
    }

    void finish(bool ok, const QString &error)
    {
        if (m_finished)
            return;
        m_finished = true;
        // reset() also stops the timer that would show the window after its minimum duration.
        if (m_dialog) {
            m_dialog->reset();
            m_dialog->hide();
        }
        deleteLater();
        if (ok)
            written(m_path, m_openAtOnce);
        else if (!error.isEmpty())
            warn(error);
    }

    QString m_path;
    bool m_openAtOnce = false;
    bool m_finished = false;
    ExportJob *m_job = nullptr;
    QPointer<QProgressDialog> m_dialog;
};

// A PDF through the report engine, laid out and written in steps with a progress window.
void writePdf(QWidget *parent, DataGrid *grid, const ListExport::Table &table, const QString &path,
              bool openAtOnce)
{
    RowTableModel::Snapshot snapshot = grid->model()->snapshot();
    ReportDataset rows;
    rows.rows.columns = table.fields;
    if (snapshot.paged) {
        auto cursor = std::make_shared<QueryCursor>(snapshot.cursor);
        rows.expectedRows = cursor->count();
        rows.more = [cursor](int maxRows) { return cursor->fetch(maxRows).rows; };
    } else {
        rows.rows.rows = snapshot.rows;
    }
    std::optional<ReportDocument> document =
        ReportRunner::prepare(parent, ListReport::listTemplate(table), ListReport::request(table, std::move(rows)));
    if (!document)
        return;
    QProgressDialog progress(QStringLiteral("ذخیره PDF ..."), QStringLiteral("انصراف"), 0, document->pageCount(),
                             parent);
    progress.setObjectName(QStringLiteral("dlgExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setLayoutDirection(Qt::RightToLeft);
    QElapsedTimer clock;
    clock.start();
    ++busyCount();
    QString error;
    const bool ok = ReportPainter::writePdf(path, *document, &error, [&](int done, int) {
        if (clock.elapsed() >= 40) {
            progress.setValue(done);
            QCoreApplication::processEvents();
            clock.restart();
        }
        return !progress.wasCanceled();
    });
    --busyCount();
    progress.hide();
    if (ok)
        written(path, openAtOnce);
    else if (!error.isEmpty())
        warn(ListExport::failureText(path, error));
}

void start(QWidget *parent, DataGrid *grid, const Subject &subject, const QString &path, bool openAtOnce)
{
    const ListExport::Format format = ListExport::formatOf(path);
    const ListExport::Table table = tableOf(grid, subject);
    if (format == ListExport::Format::Pdf) {
        writePdf(parent, grid, table, path, openAtOnce);
        return;
    }
    ExportJob::Request request;
    request.format = format;
    request.path = path;
    request.table = table;
    request.rows = grid->model()->snapshot();
    new ExportRun(parent, std::move(request), openAtOnce);
}

QString safeFileName(QString name)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(unsafe, QStringLiteral("-"));
    return name.simplified();
}

} // namespace

QString caption()
{
    return QStringLiteral("خروجی Ե");
}

void connectButton(TkvButton *button, DataGrid *grid, const std::function<Subject()> &subject)
{
    button->setShortcut(Shortcuts::Export);
    button->setToolTip(Shortcuts::hint(QStringLiteral("خروجی اکسل، CSV یا PDF"), Shortcuts::Export));
    guardedConnect(button, &TkvButton::OnClick, grid, [button, grid, subject] {
        exportGrid(button->window(), grid, subject());
    });
}

void exportGrid(QWidget *parent, DataGrid *grid, const Subject &subject)
{
    const QString proposed = QDir(rememberedFolder()).filePath(proposedName(subject) + QStringLiteral(".xlsx"));
    QString path = DialogService::saveFileName(
        parent, QStringLiteral("خروجی فهرست"), proposed,
        QStringLiteral("اکسل \u2066(*.xlsx);;CSV \u2066(*.csv);;PDF \u2066(*.pdf)"));
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv") && suffix != QLatin1String("pdf"))
        path += ListExport::extensionOf(ListExport::Format::Xlsx);
    rememberFolder(QFileInfo(path).absolutePath());
    start(parent, grid, subject, path, false);
}

void exportTo(QWidget *parent, DataGrid *grid, const Subject &subject, const QString &path)
{
    start(parent, grid, subject, path, true);
}

QString proposedName(const Subject &subject)
{
    QString name = subject.title.trimmed();
    if (!subject.period.trimmed().isEmpty())
        name += QStringLiteral(" - ") + subject.period.trimmed();
    if (!subject.filter.trimmed().isEmpty())
        name += QStringLiteral(" - ") + subject.filter.trimmed();
    name.remove(QChar(u'«')).remove(QChar(u'»')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    name = safeFileName(name);
    return name.isEmpty() ? QStringLiteral("فهرست") : name.left(150);
}

QString rememberedFolder()
{
    const QString folder = IniSection::read(iniPath(), IniSectionName).value(QStringLiteral("folder")).trimmed();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    InitAppFolders();
    return QDir::cleanPath(ExportPath);
}

ListExport::Table tableOf(const DataGrid *grid, const Subject &subject)
{
    ListExport::Table table;
    table.title = subject.title;
    if (!subject.period.isEmpty())
        table.notes << QStringLiteral("دوره: ") + subject.period;
    if (!subject.filter.isEmpty())
        table.notes << QStringLiteral("فیلتر: ") + subject.filter;
    const QHeaderView *header = grid->view()->horizontalHeader();
    const GridColumns &columns = grid->columns();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= columns.size() || columns[logical].hidden() || header->isSectionHidden(logical))
            continue;
        table.columns << columns[logical];
    }
    const int sorted = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
    if (sorted >= 0 && sorted < columns.size() && !columns[sorted].hidden())
        table.notes << QStringLiteral("مرتب بر اساس: %1 (%2)")
                           .arg(columns[sorted].header.trimmed(),
                                header->sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral("صعودی")
                                                                                   : QStringLiteral("نزولی"));
    table.fields = grid->model()->fields();
    table.fontFamily = AppFonts::textFamily().isEmpty() ? QStringLiteral("Vazirmatn") : AppFonts::textFamily();
    return table;
}

bool isBusy()
{
    return busyCount() > 0;
}

} // namespace GridExport
