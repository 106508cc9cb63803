#pragma once

#include "reportlayout/ReportLayout.h"

#include <QString>
#include <QStringList>

// Helpers of the printout tests.

// A template the build put beside the program (tests run one folder below it).
QString shippedTemplate(const QString &name);

// The whole report laid out; an empty document (and the reason as a warning) when it cannot be.
ReportDocument layOut(const ReportRequest &request);

// The texts of the items of that name on one page, top to bottom.
QStringList textsNamed(const ReportDocument &doc, int page, const QString &name);

// What a command prints (pdfinfo, pdftotext, unzip), waited for up to a minute.
QString commandOutput(const QString &program, const QStringList &arguments);
