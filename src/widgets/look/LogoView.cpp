#include "widgets/look/LogoView.h"

#include "app/AppInfo.h"
#include "widgets/look/Pictures.h"

#include <QPainter>

LogoView::LogoView(const QSize &size, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgLogo"));
    setFixedSize(size);
    setAccessibleName(AppInfo::ApplicationTitle());
}

void LogoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Pictures::paintProductLogo(painter, size());
}
