#include "widgets/report/ReportPreview.h"

#include "app/AppFolders.h"
#include "util/SearchText.h"
#include "widgets/DialogService.h"
#include "widgets/Glyphs.h"
#include "widgets/kvMessageBox.h"
#include "widgets/report/ReportPainter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ReportPreview::ReportPreview(ReportDocument document, const QString &title, QWidget *parent)
    : QDialog(parent), m_document(std::move(document)), m_title(Glyphs::plainText(title)),
      m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(m_title.isEmpty() ? QStringLiteral("پیش نمایش چاپ") : m_title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    m_printer.setDocName(m_title);
    ReportPainter::applyPageLayout(&m_printer, m_document);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbPreview"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);

    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("pvReport"));
    // The pages are laid out on paper; the view itself is not mirrored.
    m_view->setLayoutDirection(Qt::LeftToRight);
    m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_view->setZoomMode(QPrintPreviewWidget::FitInView);
    layout->addWidget(m_view, 1);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::pageChanged);

    auto action = [&](const char *name, const QString &text, auto slot, const QKeySequence &key = {}) {
        QAction *a = tools->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("actPrint", QStringLiteral("چاپ"), &ReportPreview::printReport, QKeySequence::Print);
    action("actPageSetup", QStringLiteral("تنظیم صفحه"), &ReportPreview::pageSetup);
    action("actExportPdf", QStringLiteral("خروجی PDF"), &ReportPreview::exportPdf);
    action("actExportJpeg", QStringLiteral("خروجی JPEG"), &ReportPreview::exportJpeg);
    tools->addSeparator();
    action(
        "actZoomIn", QStringLiteral("بزرگنمایی"), [this] { m_view->zoomIn(); }, QKeySequence::ZoomIn);
    action(
        "actZoomOut", QStringLiteral("کوچک نمایی"), [this] { m_view->zoomOut(); }, QKeySequence::ZoomOut);
    action("actFitWidth", QStringLiteral("هم عرض"), [this] { m_view->fitToWidth(); });
    action("actFitPage", QStringLiteral("تمام صفحه"), [this] { m_view->fitInView(); });
    tools->addSeparator();
    action(
        "actFirstPage", QStringLiteral("اول"), [this] { goToPage(1); }, QKeySequence(Qt::Key_Home));
    action(
        "actPreviousPage", QStringLiteral("قبلی"), [this] { goToPage(currentPage() - 1); },
        QKeySequence(Qt::Key_PageUp));
    m_pageBox = new QSpinBox(tools);
    m_pageBox->setObjectName(QStringLiteral("sePage"));
    m_pageBox->setRange(1, qMax(1, m_document.pageCount()));
    m_pageBox->setLayoutDirection(Qt::LeftToRight);
    tools->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" از %1 ").arg(m_document.pageCount()), tools);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    tools->addWidget(m_pageCount);
    connect(m_pageBox, &QSpinBox::valueChanged, this, &ReportPreview::goToPage);
    action(
        "actNextPage", QStringLiteral("بعدی"), [this] { goToPage(currentPage() + 1); },
        QKeySequence(Qt::Key_PageDown));
    action(
        "actLastPage", QStringLiteral("آخر"), [this] { goToPage(m_document.pageCount()); },
        QKeySequence(Qt::Key_End));
    tools->addSeparator();
    m_findBox = new QLineEdit(tools);
    m_findBox->setObjectName(QStringLiteral("edtFind"));
    m_findBox->setPlaceholderText(QStringLiteral("جستجو ..."));
    m_findBox->setMaximumWidth(180);
    tools->addWidget(m_findBox);
    connect(m_findBox, &QLineEdit::returnPressed, this, &ReportPreview::findNext);
    action("actFind", QStringLiteral("پیدا کن"), &ReportPreview::findNext, QKeySequence::Find);
    m_findState = new QLabel(tools);
    m_findState->setObjectName(QStringLiteral("lblFindState"));
    tools->addWidget(m_findState);
    tools->addSeparator();
    action("actClose", QStringLiteral("بستن"), &QDialog::reject);

    resize(1100, 800);
}

int ReportPreview::currentPage() const
{
    return m_view->currentPage();
}

void ReportPreview::goToPage(int page)
{
    page = qBound(1, page, qMax(1, m_document.pageCount()));
    if (page != m_view->currentPage())
        m_view->setCurrentPage(page);
    pageChanged();
}

void ReportPreview::pageChanged()
{
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_view->currentPage());
}

void ReportPreview::paintPages(QPrinter *printer)
{
    // A long report: show how far painting is, and let the window repaint meanwhile.
    QProgressDialog progress(QStringLiteral("آماده سازی صفحه ها ..."), QString(), 0, m_document.pageCount(),
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(700);
    ReportPainter::print(printer, m_document, [&progress](int done, int) {
        if (done % 20 == 0) {
            progress.setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return true;
    });
}

void ReportPreview::printReport()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle(QStringLiteral("چاپ"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!ReportPainter::print(&m_printer, m_document))
        warn(QStringLiteral("چاپ گزارش انجام نشد."));
}

void ReportPreview::pageSetup()
{
    QPageSetupDialog dialog(&m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_view->updatePreview();
}

QString ReportPreview::exportStartPath(const QString &suffix) const
{
    InitAppFolders();
    QString name = m_document.pageName;
    if (name.startsWith(QLatin1String("pg")))
        name = name.mid(2);
    return ExportPath + name + suffix;
}

void ReportPreview::warn(const QString &text)
{
    TkvMessageBox box;
    box.Execute(maWarning, QStringLiteral("هشدار"), text, QStringLiteral("متوجه شدم"), QString());
}

void ReportPreview::exportPdf()
{
    const QString path =
        DialogService::saveFileName(this, QStringLiteral("ذخیره به صورت PDF"),
                                    exportStartPath(QStringLiteral(".pdf")), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ReportPainter::writePdf(path, m_document, &error))
        warn(QStringLiteral("فایل PDF ذخیره نشد: ") + error);
}

void ReportPreview::exportJpeg()
{
    const QString path =
        DialogService::saveFileName(this, QStringLiteral("ذخیره به صورت JPEG"),
                                    exportStartPath(QStringLiteral(".jpg")), QStringLiteral("JPEG (*.jpg)"));
    if (path.isEmpty())
        return;
    QString error;
    QStringList written;
    if (!ReportPainter::writeJpegs(path, m_document, 150, &written, &error))
        warn(QStringLiteral("فایل تصویر ذخیره نشد: ") + error);
}

bool ReportPreview::findNext()
{
    const QString needle = SearchText::fold(m_findBox->text().trimmed());
    m_findState->clear();
    if (needle.isEmpty() || m_document.isEmpty())
        return false;
    const int count = m_document.pageCount();
    const int start = currentPage(); // from 1; the search begins on the page after it
    for (int k = 1; k <= count; ++k) {
        const int page = (start - 1 + k) % count;
        for (const QString &text : m_document.texts(page))
            if (SearchText::containsFolded(text, needle)) {
                goToPage(page + 1);
                return true;
            }
    }
    m_findState->setText(QStringLiteral(" پیدا نشد"));
    return false;
}
