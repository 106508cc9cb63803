#include "widgets/kvFramelessWindow.h"

#include "widgets/AppFonts.h"
#include "widgets/Glyphs.h"
#include "widgets/Look.h"

TkvFramelessWindow::TkvFramelessWindow(QWidget *parent, TkvTitleBar::Buttons buttons)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(15));
    Look::fill(this, Look::Background);

    m_titleBar = new TkvTitleBar(this, buttons);
    m_body = m_titleBar->frameWindow();
    connect(m_titleBar, &TkvTitleBar::closeClicked, this, &TkvFramelessWindow::closeRequested);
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
