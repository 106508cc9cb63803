#include "widgets/look/GlyphLabel.h"

#include "widgets/look/Glyphs.h"

#include <QKeyEvent>
#include <QMouseEvent>

GlyphLabel::GlyphLabel(QWidget *parent) : QLabel(parent)
{
    m_textColor = palette().color(QPalette::WindowText);
}

GlyphLabel::GlyphLabel(const QString &caption, QWidget *parent) : GlyphLabel(parent)
{
    setCaption(caption);
}

void GlyphLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    Glyphs::showCaption(this, caption, font());
}

void GlyphLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A font given later (its size, usually) keeps an icon caption in the icon font. The font that
    // sets is already the label's when its own change comes back here, so nothing changes again.
    if (event->type() == QEvent::FontChange)
        Glyphs::showCaption(this, m_caption, font());
}

void GlyphLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyColor();
}

void GlyphLabel::setHotTextColor(const QColor &color)
{
    m_hotTextColor = color;
    applyColor();
    updateFocusPolicy();
}

void GlyphLabel::setButtonLike(bool buttonLike)
{
    m_buttonLike = buttonLike;
    updateFocusPolicy();
}

void GlyphLabel::updateFocusPolicy()
{
    setFocusPolicy(isClickable() ? Qt::StrongFocus : Qt::NoFocus);
}

void GlyphLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isClickable() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

QColor GlyphLabel::currentTextColor() const
{
    return m_hot && m_hotTextColor.isValid() ? m_hotTextColor : m_textColor;
}

void GlyphLabel::applyColor()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentTextColor());
    setPalette(p);
}

void GlyphLabel::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    applyColor();
    Q_EMIT mouseEntered();
    QLabel::enterEvent(event);
}

void GlyphLabel::leaveEvent(QEvent *event)
{
    m_hot = false;
    applyColor();
    Q_EMIT mouseLeft();
    QLabel::leaveEvent(event);
}

void GlyphLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept(); // so the release comes back here
    }
}

void GlyphLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
