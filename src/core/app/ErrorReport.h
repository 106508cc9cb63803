#pragma once

#include <QString>
#include <functional>

// The application's standard error report: shows an error's own text to the user. The widget layer
// installs the window that shows it; without one (tools, tests) the text goes to the log.
using ErrorReportHandler = std::function<void(const QString &text)>;

void SetErrorReportHandler(ErrorReportHandler handler);
void ShowErrorReport(const QString &text);

// The question after a wait for another station's lock ran out: true to try the action again.
// Without a handler the text goes to the standard error report and the answer is no.
using RetryQuestionHandler = std::function<bool(const QString &text)>;

void SetRetryQuestionHandler(RetryQuestionHandler handler);
bool AskRetry(const QString &text);
