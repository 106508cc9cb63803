#pragma once

#include <QColor>
#include <QLabel>

// A label that shows a caption with its glyphs drawn as icons (Glyphs.h), optionally changes colour
// while the mouse is over it, and reports clicks: the title bars' close glyphs, screen titles, links.
// caption() keeps the full text as given; QLabel::text() holds what is drawn.
class GlyphLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit GlyphLabel(QWidget *parent = nullptr);
    explicit GlyphLabel(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    // The colour under the mouse; invalid (the default) keeps the text colour.
    QColor hotTextColor() const { return m_hotTextColor; }
    void setHotTextColor(const QColor &color);
    // The colour the label shows now.
    QColor currentTextColor() const;
    bool isHot() const { return m_hot; }

    // A glyph that acts as a button (the title bars' close, minimise and maximise): the
    // accessibility interface reports a button named by its tooltip. Other clickable labels (with a
    // hot colour) are links.
    bool isButtonLike() const { return m_buttonLike; }
    void setButtonLike(bool buttonLike);
    // A clickable label (hot colour or button-like) takes the keyboard focus; Enter and Space click it.
    bool isClickable() const { return m_buttonLike || m_hotTextColor.isValid(); }

public Q_SLOTS:
    // Emits clicked(), as a click with the mouse does.
    void click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColor();
    void updateFocusPolicy();

    QString m_caption;
    QColor m_textColor;
    QColor m_hotTextColor;
    bool m_hot = false;
    bool m_pressed = false;
    bool m_buttonLike = false;
};
