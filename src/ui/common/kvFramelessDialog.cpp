#include "ui/common/kvFramelessDialog.h"

#include "ui/common/AppFonts.h"
#include "ui/common/Glyphs.h"
#include "ui/common/Look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TkvFramelessDialog::TkvFramelessDialog(QWidget *parent, TkvTitleBar::Buttons buttons)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(13));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Look::DialogBackground);
    setPalette(p);

    m_titleBar = new TkvTitleBar(this, buttons);
    m_body = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_body, 1);
    connect(m_titleBar, &TkvTitleBar::closeClicked, this, &QDialog::reject);
    connect(m_titleBar, &TkvTitleBar::minimizeClicked, this, &QWidget::showMinimized);
    connect(m_titleBar, &TkvTitleBar::maximizeClicked, this, [this] { TkvTitleBar::maximizeToScreen(this); });
}

void TkvFramelessDialog::setCaption(const QString &caption)
{
    m_titleBar->setCaption(caption);
    setWindowTitle(Glyphs::plainText(caption));
}

QString TkvFramelessDialog::caption() const
{
    return m_titleBar->caption();
}

void TkvFramelessDialog::setClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TkvFramelessDialog::centerOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
