#include "widgets/report/ReportRunner.h"

#include "widgets/frames/DialogService.h"
#include "widgets/frames/kvMessageBox.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace ReportRunner {

namespace {
// Rows laid out between two looks at the event loop.
constexpr int RowsPerStep = 400;

std::unique_ptr<ReportLayout> open(const ReportRequest &request, std::shared_ptr<ReportTemplate> report = {})
{
    QString error;
    std::unique_ptr<ReportLayout> layout =
        report ? ReportLayout::open(std::move(report), request, &error) : ReportLayout::open(request, &error);
    if (!layout) {
        TkvMessageBox box;
        box.Execute(maWarning, QStringLiteral("هشدار"), error, QStringLiteral("متوجه شدم"), QString());
    }
    return layout;
}
} // namespace

std::optional<ReportDocument> prepare(QWidget *parent, const ReportRequest &request)
{
    return prepare(parent, nullptr, request);
}

std::optional<ReportDocument> prepare(QWidget *parent, std::shared_ptr<ReportTemplate> report,
                                      const ReportRequest &request)
{
    std::unique_ptr<ReportLayout> layout = open(request, std::move(report));
    if (!layout)
        return std::nullopt;
    if (layout->rowCount() <= RowsPerStep)
        return layout->run();

    QProgressDialog progress(QStringLiteral("آماده سازی گزارش ..."), QStringLiteral("انصراف"), 0,
                             layout->rowCount(), parent);
    progress.setObjectName(QStringLiteral("dlgReportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setLayoutDirection(Qt::RightToLeft);
    while (!layout->step(RowsPerStep)) {
        progress.setValue(layout->rowsDone());
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            return std::nullopt;
    }
    progress.setValue(layout->rowCount());
    return layout->takeDocument();
}

bool preview(QWidget *parent, const ReportRequest &request)
{
    std::unique_ptr<ReportLayout> layout = open(request);
    if (!layout)
        return false;
    DialogService::showPreview(parent, request.title, std::move(layout));
    return true;
}

} // namespace ReportRunner
