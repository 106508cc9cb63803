#include "widgets/frames/ScreenParts.h"

#include "app/AppInfo.h"
#include "widgets/look/AppFonts.h"
#include "widgets/frames/DialogService.h"
#include "widgets/look/Look.h"
#include "widgets/look/kvButton.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/frames/Screens.h"
#include "widgets/frames/Shortcuts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ScreenParts {

TkvMessageBox *prepareScreen(QWidget *screen, const QString &name, int fontSize)
{
    screen->setObjectName(name);
    screen->setLayoutDirection(Qt::RightToLeft);
    screen->setFont(AppFonts::melisa(fontSize));
    Look::fill(screen, Look::Background);
    auto *messages = new TkvMessageBox(screen);
    messages->setObjectName(QStringLiteral("msgBox"));
    return messages;
}

QWidget *titleBar(QWidget *screen, const QString &caption, TkvButton **back, GlyphLabel **title)
{
    auto *bar = new QWidget(screen);
    bar->setObjectName(QStringLiteral("pnlTitle"));
    bar->setFixedHeight(50);
    Look::fill(bar, Look::Red);

    auto *label = new GlyphLabel(caption, bar);
    label->setObjectName(QStringLiteral("lblTitle"));
    label->setFont(AppFonts::melisa(22, true));
    label->setTextColor(Qt::white);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *btnClose = new TkvButton(QStringLiteral("بازگشت"), bar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFont(AppFonts::melisa(14));
    btnClose->setFlat(true);
    btnClose->setColor(Look::Red);
    btnClose->setTextColor(Qt::white);
    btnClose->setHotColor(Qt::white);
    btnClose->setHotTextColor(Look::Red);
    btnClose->setDownColor(Look::PaleRed);
    btnClose->setDownTextColor(Qt::white);
    TCustomApearance noGlyph = btnClose->leftLabelAppearance();
    noGlyph.Visible = false;
    btnClose->setLeftLabelAppearance(noGlyph);
    btnClose->setFixedSize(120, 34);
    btnClose->setShortcut(Shortcuts::Back);

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 12, 0);
    row->addWidget(label, 1);
    row->addWidget(btnClose); // last is leftmost, right to left
    if (back)
        *back = btnClose;
    if (title)
        *title = label;
    return bar;
}

TkvButton *toolButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new TkvButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(AppFonts::melisa(13));
    button->setFlat(true);
    button->setColor(Qt::white);
    button->setTextColor(Look::Text);
    button->setHotColor(Look::Red);
    button->setHotTextColor(Qt::white);
    button->setDownColor(Look::PaleRed);
    button->setDownTextColor(Qt::white);
    TCustomApearance none = button->leftLabelAppearance(); // the caption carries its own glyph
    none.Visible = false;
    button->setLeftLabelAppearance(none);
    button->setFixedHeight(34);
    button->setMinimumWidth(qMax(110, button->sizeHint().width()));
    return button;
}

TkvButton *barButton(const char *name, const QString &caption, const QColor &barColor, QWidget *parent)
{
    TkvButton *button = toolButton(name, caption, parent);
    button->setColor(barColor);
    button->setFixedSize(110, 29);
    return button;
}

} // namespace ScreenParts

void ScreenParts::fillMakerFooter(QWidget *footer)
{
    auto *row = new QHBoxLayout(footer);
    row->setSpacing(16);
    auto *notice = new QLabel(AppInfo::ApplicationTitle(), footer);
    notice->setObjectName(QStringLiteral("lblMakerNotice"));
    notice->setFont(AppFonts::melisa(12));
    Look::setTextColor(notice, QColor(0x80, 0x80, 0x80));
    auto *link = new GlyphLabel(QStringLiteral("راهنما و پرسش ها"), footer);
    link->setObjectName(QStringLiteral("lblMakerLink"));
    link->setFont(AppFonts::melisa(12));
    link->setTextColor(QColor(0x15, 0x1C, 0x55));
    link->setHotTextColor(QColor(0x07, 0x4A, 0xE5));
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(Shortcuts::hint(QStringLiteral("راهنمای برنامه"), Shortcuts::Help));
    link->setAccessibleName(QStringLiteral("راهنمای برنامه"));
    QObject::connect(link, &GlyphLabel::clicked, footer,
                     [footer] { Screens::openDialog(QStringLiteral("frmGuide"), footer->window()); });
    row->addStretch();
    row->addWidget(notice);
    row->addWidget(link);
    row->addStretch();
}
