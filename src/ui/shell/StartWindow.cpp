#include "ui/shell/StartWindow.h"

#include "app/AppInfo.h"

#include <QLabel>
#include <QVBoxLayout>

StartWindow::StartWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(AppInfo::ApplicationTitle());
    setObjectName(QStringLiteral("frmStart"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(AppInfo::ApplicationTitle(), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    resize(640, 360);
}
