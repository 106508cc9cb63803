#include "app/ErrorReport.h"

#include <QDebug>

namespace {
ErrorReportHandler &handler()
{
    static ErrorReportHandler current;
    return current;
}

RetryQuestionHandler &retryHandler()
{
    static RetryQuestionHandler current;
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

void SetRetryQuestionHandler(RetryQuestionHandler newHandler)
{
    retryHandler() = std::move(newHandler);
}

bool AskRetry(const QString &text)
{
    if (retryHandler())
        return retryHandler()(text);
    ShowErrorReport(text);
    return false;
}
