/*
 * Shared helpers for the master data tabs. Factory methods give buttons, labels, entry boxes,
 * memos, grids and scrolling panels a common font, size and colour. Static helpers read the code
 * of a grid's selected row, compare typed codes, and read or write the text of an entry box.
 * layOut then installs the page layout on the tab, and warn and warnRefusal route notices through
 * the screen's shared message box. A tab builds its widgets with the factories first and calls
 * layOut once, from its constructor, with the finished panel, buttons and grid.
 */
#include "masterdata/BaseDataTab.h"

#include "widgets/AppFonts.h"
#include "widgets/Look.h"
#include "widgets/ScreenParts.h"
#include "widgets/kvButton.h"
#include "widgets/kvGrid.h"
#include "widgets/kvLabel.h"
#include "widgets/kvMessageBox.h"
#include "util/NumberText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Pixel width layOut fixes on every entry panel; the grid side gets the rest of the page because
// it is added with stretch 1.
const int EntryPanelWidth = 340;
}

BaseDataTab::BaseDataTab(TkvMessageBox *messageBox, QWidget *parent) : QWidget(parent), msgBox(messageBox)
{
    // Under right to left, the first widget in a horizontal layout is the rightmost one, which is
    // what puts the entry panel at the right in layOut.
    setLayoutDirection(Qt::RightToLeft);
}

QString BaseDataTab::selectedCode(const TkvGrid *grid)
{
    const int row = grid->selectedRow();
    // A negative row means nothing is selected; returning an empty string lets every caller stop
    // on isEmpty().
    if (row < 0)
        return QString();
    // The code is read from column 0 whatever that column's name, turned into text by NumberText
    // and trimmed so it compares with what the user types.
    return NumberText::fromValue(grid->value(row, 0)).trimmed();
}

bool BaseDataTab::sameCode(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const double x = NumberText::parse(a, &okA);
    const double y = NumberText::parse(b, &okB);
    // Numbers are compared only when both sides parse, so "12" and "12.0" match. If either side
    // fails, the trimmed texts are compared, so " 12 " matches "12" but "12" never matches "abc".
    return okA && okB ? x == y : a.trimmed() == b.trimmed();
}

QString BaseDataTab::textOf(const QWidget *edit)
{
    // Only QLineEdit and QPlainTextEdit are recognised; any other widget, or null, reads as empty
    // here and is left unchanged by setTextOf.
    if (auto *line = qobject_cast<const QLineEdit *>(edit))
        return line->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(edit))
        return memo->toPlainText();
    return QString();
}

void BaseDataTab::setTextOf(QWidget *edit, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(edit))
        memo->setPlainText(text);
}

TkvButton *BaseDataTab::commandButton(const char *name, const QString &caption, QWidget *parent)
{
    return ScreenParts::toolButton(name, caption, parent);
}

TkvLabel *BaseDataTab::fieldLabel(const char *name, const QString &caption, QWidget *parent)
{
    auto *label = new TkvLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(AppFonts::melisa(13));
    label->setTextColor(Look::Text);
    return label;
}

QLineEdit *BaseDataTab::lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(AppFonts::melisa(13));
    edit->setFixedHeight(30);
    return edit;
}

void BaseDataTab::setCodeReadOnly(QLineEdit *edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    QPalette p = edit->palette();
    // Read-only pairs the Background fill with MessageText; editable returns to a white fill with
    // the normal Text colour.
    p.setColor(QPalette::Base, readOnly ? Look::Background : QColor(Qt::white));
    p.setColor(QPalette::Text, readOnly ? Look::MessageText : Look::Text);
    edit->setPalette(p);
}

QPlainTextEdit *BaseDataTab::memo(const char *name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(AppFonts::melisa(13));
    edit->setTabChangesFocus(true); // Tab moves on through the panel, as in every other box
    edit->setFixedHeight(70);
    return edit;
}

TkvGrid *BaseDataTab::grid(const char *name)
{
    // Parented to the tab, so Qt deletes the grid with it.
    auto *grid = new TkvGrid(this);
    grid->setObjectName(QLatin1String(name));
    return grid;
}

QScrollArea *BaseDataTab::scrollingPanel(const char *name, QWidget *panel)
{
    auto *area = new QScrollArea(this);
    area->setObjectName(QLatin1String(name));
    area->setWidget(panel);
    // The panel stretches to the area's width and only scrolls up and down, because layOut gives
    // it a fixed width.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

void BaseDataTab::layOut(QWidget *entryPanel, const QList<TkvButton *> &buttons, TkvGrid *grid)
{
    // Installs a QHBoxLayout on the tab itself, so each tab calls this once, from its constructor.
    entryPanel->setFixedWidth(EntryPanelWidth);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(4);
    for (TkvButton *button : buttons)
        buttonRow->addWidget(button);
    // The stretch keeps the buttons packed at the start of the row, its right edge under right to
    // left.
    buttonRow->addStretch();

    auto *listSide = new QVBoxLayout;
    listSide->setSpacing(6);
    listSide->addLayout(buttonRow);
    // Stretch 1 gives the grid all spare height below the button row.
    listSide->addWidget(grid, 1);

    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(10);
    page->addWidget(entryPanel); // first is rightmost, right to left
    page->addLayout(listSide, 1);
}

void BaseDataTab::warn(const QString &message)
{
    msgBox->Execute(maWarning, QStringLiteral("هشدار"), message, QStringLiteral("متوجه شدم"), QString());
}

void BaseDataTab::warnRefusal(const StoreResult &result, const QString &fieldCaption, QWidget *edit,
                              QScrollArea *panel)
{
    warn(storeWarningText(result, fieldCaption));
    // Without a box, only the warning is shown and the caller moves the focus itself.
    if (!edit)
        return;
    // Focus is set only after the warning call has returned, and only on the box that was passed
    // in.
    if (panel)
        panel->ensureWidgetVisible(edit);
    edit->setFocus();
}
