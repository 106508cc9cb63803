#include "widgets/kvFramelessDialog.h"

#include "widgets/AppFonts.h"
#include "widgets/Glyphs.h"
#include "widgets/Look.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>

TkvFramelessDialog::TkvFramelessDialog(QWidget *parent, TkvTitleBar::Buttons buttons)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(13));
    Look::fill(this, Look::DialogBackground);

    m_titleBar = new TkvTitleBar(this, buttons);
    m_body = m_titleBar->frameWindow();
    // A one-pixel dark edge, so the dialog's red title bar stands out from a red strip behind it.
    layout()->setContentsMargins(1, 1, 1, 1);
    connect(m_titleBar, &TkvTitleBar::closeClicked, this, &QDialog::reject);
}

void TkvFramelessDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0x3C, 0x3C, 0x3C));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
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

void TkvFramelessDialog::done(int result)
{
    QDialog::done(result);
    if (QWidget *opener = parentWidget())
        opener->window()->activateWindow();
}
