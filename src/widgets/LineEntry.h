#pragma once

#include "app/HandOver.h"
#include "widgets/GridColumn.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class Decimal;
class QFrame;
class QGridLayout;
class QLineEdit;
class DataGrid;
class TkvButton;

// Pieces of the document entry screens (sales invoice, cost document): a header, an editable line
// grid whose code cells are picked through the list screen, and a footer of totals in rials.

// The line grid's cells and the screen's boxes, alike on every document entry screen.
namespace LineGrid {

// The header's white frame, its labels and boxes in *grid.
QFrame *headerFrame(QWidget *screen, QGridLayout **grid);
// The header frame with the margins it stands in on the page.
QWidget *headerSection(QWidget *screen, QFrame *frame);
// The screen's editable line grid.
DataGrid *create(QWidget *screen, const QString &name, const GridColumns &columns);
// The screen's page, top to bottom: title bar, header, the lines (taking the height left), footer
// and button bar.
void layOutPage(QWidget *screen, QWidget *title, QWidget *header, DataGrid *grid, QWidget *footer,
                QWidget *buttons);

// A cell as trimmed text; a number as the engine shows it ("12", "12.5").
QString cellText(const DataGrid *grid, int row, int column);
// A cell that reads as a number becomes that number (the column's format then shows it); any other
// text stays as typed, for the save to refuse.
QVariant numberCell(const QVariant &value);
// Makes a cell current and gives the grid the keyboard.
void focusCell(DataGrid *grid, int row, int column);
// Locks a header box (read-only, greyed); the header frame's style sheet would otherwise paint a box
// locked after it was styled white.
void lockBox(QWidget *box, bool locked);
// The bar under the footer with the red "btnSave" ("ذخیره"), after the grid in the tab order;
// Ctrl+S presses it.
QWidget *saveBar(QWidget *screen, DataGrid *grid, TkvButton **save);

} // namespace LineGrid

// The footer: read-only amount boxes with their labels, a given number per row, and under them the
// amount in words across the whole width.
class AmountFooter : public QWidget
{
    Q_OBJECT
public:
    explicit AmountFooter(int amountsPerRow, QWidget *parent = nullptr);

    // A read-only box named `name` (for example "edtSum") after its label.
    QLineEdit *addAmount(const char *name, const QString &caption);
    // The box of the amount in words, on a row of its own.
    QLineEdit *addWords(const char *name, const QString &caption);

    // Shows an exact sum rounded to whole rials with "," separators (empty past fifteen digits).
    static void showAmount(QLineEdit *box, const Decimal &exact);
    // Shows the rounded amount in words followed by " ریال".
    static void showWords(QLineEdit *box, const Decimal &exact);

private:
    QLineEdit *box(const char *name, const QString &caption, int row, int column, int span);

    QGridLayout *m_grid = nullptr;
    int m_perRow = 1;
    int m_amounts = 0;
};

// Picks for the code cells of a line grid. Committing a cell of a pick's column sets PickKind and the
// kind's slot from the line and shows the list screen ("List"); when the user chooses there, the line
// that asked is filled, and the grid gets the keyboard back with its cell editor open on the cell the
// fill made current. Closing the list without a choice leaves the line as it is.
class LinePicks : public QObject
{
    Q_OBJECT
public:
    struct Pick
    {
        int column = 0;      // committing a cell of this column asks for the pick
        int kind = 0;        // PickKind
        HandOver::Flag flag; // what the list screen raises with a choice
        // Sets the kind's slot(s) from the line; false asks for no pick (the function may move the
        // grid's current cell instead).
        std::function<bool(int row)> start;
        // Fills the line from the slot; may make another cell current.
        std::function<void(int row)> picked;
    };

    // The grid's screen gets the keyboard back when it shows again.
    LinePicks(DataGrid *grid, QWidget *screen);

    void add(const Pick &pick);

    // The line the pending pick is for; -1 when none is pending.
    int pendingRow() const { return m_pending >= 0 ? m_row : -1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cellCommitted(int row, int column);
    void handOverRaised(HandOver::Flag flag);
    void editCurrentCell();

    DataGrid *m_grid = nullptr;
    QWidget *m_screen = nullptr;
    QList<Pick> m_picks;
    int m_pending = -1; // index into m_picks
    int m_row = -1;
    bool m_editOnShow = false;
};
