#include "widgets/look/Pictures.h"

#include <QFont>
#include <QImage>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor Red(0xE2, 0x00, 0x1A);
const QColor Text(0x4B, 0x4B, 0x4B);
const QColor Sand(0xD9, 0xB3, 0x6C);
const QColor SandDark(0xB8, 0x8E, 0x45);

QFont melisa(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Melisa"));
    font.setPixelSize(qMax(1, pixelSize));
    font.setBold(bold);
    return font;
}

// The largest size up to maxPixels at which the text fits the width. Every size tried is a font of
// its own to load, so the first guess scales the width measured at the largest size.
QFont fitted(const QString &text, qreal width, int maxPixels, bool bold)
{
    QFont font = melisa(maxPixels, bold);
    const qreal largest = QFontMetricsF(font).horizontalAdvance(text);
    if (largest <= width)
        return font;
    font.setPixelSize(qMax(6, int(maxPixels * width / largest)));
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

namespace Pictures {

void paintProductLogo(QPainter &p, const QSize &size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    // Sand pile on the left third.
    const QRectF pile(0, h * 0.3, h * 1.0, h * 0.6);
    QPainterPath mound;
    mound.moveTo(pile.left(), pile.bottom());
    mound.cubicTo(pile.left() + pile.width() * 0.3, pile.top() - pile.height() * 0.1,
                  pile.left() + pile.width() * 0.7, pile.top() - pile.height() * 0.1, pile.right(), pile.bottom());
    mound.closeSubpath();
    QLinearGradient sand(pile.topLeft(), pile.bottomLeft());
    sand.setColorAt(0, Sand);
    sand.setColorAt(1, SandDark);
    p.fillPath(mound, sand);
    p.setPen(Qt::NoPen);
    p.setBrush(SandDark.darker(115));
    for (int i = 0; i < 9; ++i) {
        const qreal x = pile.left() + pile.width() * (0.25 + 0.06 * i);
        const qreal y = pile.bottom() - pile.height() * (0.15 + 0.05 * (i % 3));
        p.drawEllipse(QPointF(x, y), h * 0.025, h * 0.02);
    }

    // Red banner with the name, white text.
    const QRectF banner(h * 1.1, h * 0.18, w - h * 1.1, h * 0.5);
    p.setBrush(Red);
    p.drawRoundedRect(banner, h * 0.08, h * 0.08);
    p.setPen(Qt::white);
    const QString name = QStringLiteral("فاکتور شن و ماسه");
    p.setFont(fitted(name, banner.width() * 0.9, int(banner.height() * 0.45), true));
    p.setLayoutDirection(Qt::RightToLeft);
    p.drawText(banner, Qt::AlignCenter, name);
    p.setPen(Text);
    p.setFont(fitted(QStringLiteral("حواله، فاکتور و هزینه"), banner.width() * 0.9, int(h * 0.17), false));
    p.drawText(QRectF(banner.left(), banner.bottom() + h * 0.02, banner.width(), h * 0.28), Qt::AlignCenter,
               QStringLiteral("حواله، فاکتور و هزینه"));
    p.restore();
}

void paintBackground(QPainter &p, const QSize &size)
{
    // The gradient runs down only: each row is one grey, a solid line, rather than a gradient worked
    // out for every pixel of a window the size of the screen.
    const int height = qMax(1, size.height());
    for (int y = 0; y < height; ++y) {
        const int grey = 0xF5 - (0xF5 - 0xE6) * y / qMax(1, height - 1);
        p.fillRect(0, y, size.width(), 1, QColor(grey, grey, grey));
    }
    // A low band of sand along the bottom edge.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath dunes;
    const qreal h = size.height();
    const qreal w = size.width();
    dunes.moveTo(0, h);
    dunes.lineTo(0, h * 0.92);
    dunes.cubicTo(w * 0.25, h * 0.86, w * 0.5, h * 0.97, w * 0.75, h * 0.9);
    dunes.cubicTo(w * 0.85, h * 0.88, w * 0.95, h * 0.9, w, h * 0.91);
    dunes.lineTo(w, h);
    dunes.closeSubpath();
    QColor sand = Sand;
    sand.setAlpha(70);
    p.fillPath(dunes, sand);
    p.restore();
}

QPixmap background(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    paintBackground(p, size);
    return pixmap;
}

QPixmap loginIllustration(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xEF, 0xEF, 0xEF));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(Qt::RightToLeft);
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF panel(w * 0.06, h * 0.08, w * 0.88, h * 0.84);
    p.setPen(QColor(0xD0, 0xD0, 0xD0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(panel, 6, 6);

    // Avatar at the right.
    const qreal avatar = panel.height() * 0.6;
    const QRectF face(panel.right() - avatar - 12, panel.top() + (panel.height() - avatar) / 2, avatar, avatar);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawEllipse(QRectF(face.center().x() - avatar * 0.18, face.top() + avatar * 0.1, avatar * 0.36, avatar * 0.36));
    p.drawPie(QRectF(face.left() + avatar * 0.12, face.top() + avatar * 0.5, avatar * 0.76, avatar * 0.8), 0, 180 * 16);

    // The two fields, outlined in red as the ones to fill.
    const qreal fieldHeight = panel.height() * 0.24;
    const qreal fieldRight = face.left() - 14;
    const qreal fieldLeft = panel.left() + 52;
    p.setFont(melisa(int(fieldHeight * 0.5)));
    const QString hints[2] = {QStringLiteral("نام کاربری ..."), QStringLiteral("رمز عبور ...")};
    for (int i = 0; i < 2; ++i) {
        const QRectF field(fieldLeft, panel.top() + panel.height() * (0.18 + 0.36 * i), fieldRight - fieldLeft,
                           fieldHeight);
        p.setPen(QPen(Red, 2));
        p.setBrush(QColor(0xFA, 0xFA, 0xFA));
        p.drawRect(field);
        p.setPen(QColor(0x9A, 0x9A, 0x9A));
        p.drawText(field.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute, hints[i]);
    }
    // The sign-in button at the left end of the password field.
    const QRectF button(panel.left() + 14, panel.top() + panel.height() * 0.54, 30, fieldHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawRect(button);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(button.left() + 8, button.center().y()), QPointF(button.right() - 8, button.center().y()));
    p.drawLine(QPointF(button.left() + 8, button.center().y()), QPointF(button.left() + 14, button.center().y() - 5));
    p.drawLine(QPointF(button.left() + 8, button.center().y()), QPointF(button.left() + 14, button.center().y() + 5));
    return pixmap;
}

} // namespace Pictures
