#include "widgets/look/kvButton.h"

#include "widgets/look/Look.h"

#include "widgets/look/Glyphs.h"
#include "widgets/frames/Shortcuts.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>

namespace {
constexpr int GlyphMargin = 5;
constexpr int SlideStep = 5;
constexpr int SlideMax = 10;

void setTextColorOf(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}
} // namespace

TkvButton::TkvButton(QWidget *parent) : QWidget(parent)
{
    const QColor windowText = palette().color(QPalette::WindowText);
    m_color = palette().color(QPalette::Button);
    m_textColor = m_hotTextColor = m_downTextColor = windowText;
    m_hotColor = m_downColor = QColor(Qt::white);
    m_left = {QStringLiteral("»"), windowText, windowText, windowText, true, -1};
    m_right = {QStringLiteral("«"), windowText, windowText, windowText, false, -1};

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("ButtonPanel"));
    m_panel->setAutoFillBackground(true);
    m_captionLabel = new QLabel(m_panel);
    m_captionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    m_captionLabel->setAlignment(Qt::AlignCenter);
    m_leftLabel = new QLabel(m_panel);
    m_leftLabel->setObjectName(QStringLiteral("LeftLabel"));
    m_leftLabel->setAlignment(Qt::AlignCenter);
    m_rightLabel = new QLabel(m_panel);
    m_rightLabel->setObjectName(QStringLiteral("RightLabel"));
    m_rightLabel->setAlignment(Qt::AlignCenter);
    // The button itself takes every mouse event, like the invisible label laid over the original.
    for (QWidget *part : {static_cast<QWidget *>(m_panel), static_cast<QWidget *>(m_captionLabel),
                          static_cast<QWidget *>(m_leftLabel), static_cast<QWidget *>(m_rightLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_slideTimer.setSingleShot(true);
    connect(&m_slideTimer, &QTimer::timeout, this, &TkvButton::slideStep);

    setFocusPolicy(Qt::StrongFocus);
    resize(200, 32);
    applyGlyph(m_leftLabel, m_left);
    applyGlyph(m_rightLabel, m_right);
    applyLook();
}

TkvButton::TkvButton(const QString &caption, QWidget *parent) : TkvButton(parent)
{
    setCaption(caption);
}

void TkvButton::setCaption(const QString &caption)
{
    m_caption = caption;
    Glyphs::showCaption(m_captionLabel, caption, font());
    setAccessibleName(Glyphs::plainText(caption));
    layoutParts();
    updateGeometry();
}

void TkvButton::setColor(const QColor &color)
{
    m_color = color;
    applyLook();
}

void TkvButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyLook();
}

void TkvButton::setHotColor(const QColor &color)
{
    m_hotColor = color;
    applyLook();
}

void TkvButton::setHotTextColor(const QColor &color)
{
    m_hotTextColor = color;
    applyLook();
}

void TkvButton::setDownColor(const QColor &color)
{
    m_downColor = color;
    applyLook();
}

void TkvButton::setDownTextColor(const QColor &color)
{
    m_downTextColor = color;
    applyLook();
}

void TkvButton::setDown(bool down)
{
    m_down = down;
    applyLook();
}

void TkvButton::setFlat(bool flat)
{
    m_flat = flat;
    applyLook();
}

void TkvButton::setAnimate(bool animate)
{
    m_animate = animate;
    if (!animate)
        m_slideTimer.stop();
}

void TkvButton::setAnimateInterval(int interval)
{
    m_animateInterval = qMax(0, interval);
}

void TkvButton::setLeftLabelAppearance(const TCustomApearance &appearance)
{
    m_left = appearance;
    applyGlyph(m_leftLabel, m_left);
    applyLook();
}

void TkvButton::setRightLabelAppearance(const TCustomApearance &appearance)
{
    m_right = appearance;
    applyGlyph(m_rightLabel, m_right);
    applyLook();
}

void TkvButton::setCaptionAlignment(Qt::Alignment alignment)
{
    m_captionLabel->setAlignment(alignment);
}

TkvButton::State TkvButton::state() const
{
    if (m_down || m_pressed)
        return DownState;
    return m_hot ? HotState : NormalState;
}

namespace {
// A button that cannot be pressed looks it: grey face, dark grey caption (5:1).
const QColor DisabledFace(0xDC, 0xDC, 0xDC);
const QColor DisabledText(0x59, 0x59, 0x59);
} // namespace

QColor TkvButton::currentColor() const
{
    if (!isEnabled())
        return DisabledFace;
    switch (state()) {
    case DownState:
        return m_downColor;
    case HotState:
        return m_hotColor;
    default:
        return m_color;
    }
}

QColor TkvButton::currentTextColor() const
{
    if (!isEnabled())
        return DisabledText;
    switch (state()) {
    case DownState:
        return m_downTextColor;
    case HotState:
        return m_hotTextColor;
    default:
        return m_textColor;
    }
}

QColor TkvButton::glyphColor(const TCustomApearance &appearance, State state)
{
    switch (state) {
    case DownState:
        return appearance.DownTextColor;
    case HotState:
        return appearance.HotTextColor;
    default:
        return appearance.TextColor;
    }
}

QColor TkvButton::currentLeftTextColor() const
{
    return isEnabled() ? glyphColor(m_left, state()) : DisabledText;
}

QColor TkvButton::currentRightTextColor() const
{
    return isEnabled() ? glyphColor(m_right, state()) : DisabledText;
}

void TkvButton::applyLook()
{
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, currentColor());
    m_panel->setPalette(p);
    if (hasFocus()) {
        // Keyboard users see which button Enter or Space will press: a red frame, white on a red
        // or dark button, where red would not show.
        const QColor back = currentColor();
        const bool redOrDark = back.lightness() < 90 ||
                               (back.red() > 150 && back.green() < 130 && back.blue() < 140);
        m_panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_panel->setLineWidth(2);
        p.setColor(QPalette::WindowText, redOrDark ? QColor(Qt::white) : Look::Red);
        m_panel->setPalette(p);
    } else if (m_flat) {
        m_panel->setFrameStyle(QFrame::NoFrame);
    } else {
        m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        m_panel->setLineWidth(1);
    }
    setTextColorOf(m_captionLabel, currentTextColor());
    setTextColorOf(m_leftLabel, currentLeftTextColor());
    setTextColorOf(m_rightLabel, currentRightTextColor());
}

void TkvButton::applyGlyph(QLabel *label, const TCustomApearance &appearance)
{
    Glyphs::showCaption(label, appearance.Caption, font());
    label->setVisible(appearance.Visible);
    layoutParts();
}

void TkvButton::layoutParts()
{
    if (!m_panel)
        return;
    m_panel->setGeometry(rect());
    const int h = height();
    auto glyphWidth = [](QLabel *label, const TCustomApearance &appearance) {
        return appearance.Width < 0 ? label->sizeHint().width() : appearance.Width;
    };
    int left = 0;
    int right = width();
    if (m_left.Visible) {
        const int w = glyphWidth(m_leftLabel, m_left);
        m_leftLabel->setGeometry(GlyphMargin, 0, w, h);
        left = GlyphMargin + w + GlyphMargin;
    }
    if (m_right.Visible) {
        const int w = glyphWidth(m_rightLabel, m_right);
        m_rightLabel->setGeometry(width() - GlyphMargin - w, 0, w, h);
        right = width() - GlyphMargin - w - GlyphMargin;
    }
    m_captionLabel->setGeometry(left, 0, qMax(0, right - left), h);
}

QSize TkvButton::sizeHint() const
{
    int w = m_captionLabel->sizeHint().width() + 2 * SlideMax + 10;
    if (m_left.Visible)
        w += m_leftLabel->sizeHint().width() + 2 * GlyphMargin;
    if (m_right.Visible)
        w += m_rightLabel->sizeHint().width() + 2 * GlyphMargin;
    return QSize(w, 32);
}

void TkvButton::setCaptionMargin(int margin)
{
    m_margin = margin;
    if (layoutDirection() == Qt::RightToLeft)
        m_captionLabel->setContentsMargins(0, 0, margin, 0);
    else
        m_captionLabel->setContentsMargins(margin, 0, 0, 0);
    m_captionLabel->update();
    Q_EMIT captionMarginChanged(margin);
}

void TkvButton::startSlide(int direction)
{
    m_slideTimer.stop();
    m_slideDirection = direction;
    m_slideNext = m_margin;
    slideStep();
}

void TkvButton::slideStep()
{
    const bool done = m_slideDirection > 0 ? m_slideNext > SlideMax : m_slideNext < 0;
    if (done) {
        update();
        return;
    }
    setCaptionMargin(m_slideNext);
    m_slideNext += SlideStep * m_slideDirection;
    m_slideTimer.start(m_animateInterval * 20);
}

void TkvButton::setShortcut(const QKeySequence &key)
{
    m_shortcut = key;
    QShortcut *shortcut = Shortcuts::add(this, key);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (isEnabled())
            click();
    });
    const QString action = toolTip().isEmpty() ? Glyphs::plainText(m_caption).trimmed() : toolTip();
    setToolTip(Shortcuts::hint(action, key));
}

void TkvButton::click()
{
    Q_EMIT OnClick();
    Q_EMIT OnButtonClick(this, m_buttonIndex);
}

void TkvButton::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    applyLook();
    if (m_animate)
        startSlide(+1);
    QWidget::enterEvent(event);
}

void TkvButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    applyLook();
    if (m_animate)
        startSlide(-1);
    QWidget::leaveEvent(event);
}

void TkvButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    applyLook();
    event->accept();
}

void TkvButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    applyLook();
    event->accept();
    if (rect().contains(event->position().toPoint()))
        click();
}

void TkvButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    applyLook();
}

void TkvButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    applyLook();
}

void TkvButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TkvButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void TkvButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The parts take the button's font (an icon caption in the icon font); sizes and colours follow.
        Glyphs::showCaption(m_captionLabel, m_caption, font());
        Glyphs::showCaption(m_leftLabel, m_left.Caption, font());
        Glyphs::showCaption(m_rightLabel, m_right.Caption, font());
        layoutParts();
        applyLook();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        setCaptionMargin(m_margin);
    } else if (event->type() == QEvent::EnabledChange) {
        applyLook();
    }
}
