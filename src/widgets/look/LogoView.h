#pragma once

#include <QWidget>

// The product logo at a fixed size, painted straight onto the window when shown.
class LogoView : public QWidget
{
public:
    LogoView(const QSize &size, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
