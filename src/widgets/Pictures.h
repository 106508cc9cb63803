#pragma once

#include <QPixmap>
#include <QSize>

// The program's own pictures, drawn in its colours rather than shipped as files.
namespace Pictures {

// The product logo: a sand pile under a red banner with the program's name.
QPixmap productLogo(const QSize &size);

// The soft background behind the login and home screens.
QPixmap background(const QSize &size);

// The login panel as the first user sees it, with the two fields to fill marked (welcome screen).
QPixmap loginIllustration(const QSize &size);

} // namespace Pictures
