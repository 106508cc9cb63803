#pragma once

#include <QPixmap>
#include <QSize>

class QPainter;

// The program's own pictures, drawn in its colours rather than shipped as files.
namespace Pictures {

// The product logo: a sand pile under a red banner with the program's name, painted straight onto a
// widget (LogoView), with no picture to fill and copy first.
void paintProductLogo(QPainter &painter, const QSize &size);

// The soft background behind the login and home screens.
QPixmap background(const QSize &size);
// The same painted straight onto a window: the login paints it once at start, where a picture the
// size of the screen would be memory to fill first.
void paintBackground(QPainter &painter, const QSize &size);

// The login panel as the first user sees it, with the two fields to fill marked (welcome screen).
QPixmap loginIllustration(const QSize &size);

} // namespace Pictures
