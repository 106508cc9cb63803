#include "ui/common/ErrorReportWindow.h"

#include "app/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

void InstallErrorReportWindow()
{
    SetErrorReportHandler([](const QString &text) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    });
}
