#include "ui/common/kvFramelessWindow.h"

#include "ui/common/AppFonts.h"
#include "ui/common/Glyphs.h"
#include "ui/common/Look.h"

#include <QVBoxLayout>

TkvFramelessWindow::TkvFramelessWindow(QWidget *parent, TkvTitleBar::Buttons buttons)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(15));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Look::Background);
    setPalette(p);

    m_titleBar = new TkvTitleBar(this, buttons);
    m_body = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_body, 1);
    connect(m_titleBar, &TkvTitleBar::closeClicked, this, &TkvFramelessWindow::closeRequested);
    connect(m_titleBar, &TkvTitleBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(m_titleBar, &TkvTitleBar::maximizeClicked, this, [this] { TkvTitleBar::maximizeToScreen(this); });
}

void TkvFramelessWindow::setCaption(const QString &caption)
{
    m_titleBar->setCaption(caption);
    setWindowTitle(Glyphs::plainText(caption));
}

QString TkvFramelessWindow::caption() const
{
    return m_titleBar->caption();
}
