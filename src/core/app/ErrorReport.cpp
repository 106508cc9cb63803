#include "app/ErrorReport.h"

#include <QDebug>

namespace {
ErrorReportHandler &handler()
{
    static ErrorReportHandler current;
    return current;
}
} // namespace

void SetErrorReportHandler(ErrorReportHandler newHandler)
{
    handler() = std::move(newHandler);
}

void ShowErrorReport(const QString &text)
{
    if (handler())
        handler()(text);
    else
        qWarning().noquote() << text;
}
