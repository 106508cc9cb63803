#pragma once

#include "app/StoreResult.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class TkvButton;
class TkvGrid;
class TkvLabel;
class TkvMessageBox;

// The label of a required code: dark grey as designed, dark red after a refused save, grey after a
// stored one.
namespace CodeLabelColor {
inline const QColor Refused = QColor(0x80, 0x00, 0x00);
inline const QColor Stored = QColor(0x80, 0x80, 0x80);
} // namespace CodeLabelColor

// What the four tabs of the master data screen share: the screen's message box, the look of their
// buttons, labels and entry boxes, and the page layout (entry panel at the right, the buttons and
// the grid beside it).
class BaseDataTab : public QWidget
{
    Q_OBJECT
public:
    BaseDataTab(TkvMessageBox *msgBox, QWidget *parent);

    // The text in the first column of the grid's selected row ("12" for the number 12); empty for
    // the blank row of an empty list.
    static QString selectedCode(const TkvGrid *grid);
    // Two typed codes name the same record ("12", "12.0" and "۱۲" do).
    static bool sameCode(const QString &a, const QString &b);

    // The text of a single-line or several-line entry box.
    static QString textOf(const QWidget *edit);
    static void setTextOf(QWidget *edit, const QString &text);

protected:
    // A button of the row above the grid, or the panel's add/save button.
    TkvButton *commandButton(const char *name, const QString &caption, QWidget *parent);
    TkvLabel *fieldLabel(const char *name, const QString &caption, QWidget *parent);
    QLineEdit *lineEdit(const char *name, QWidget *parent);
    QPlainTextEdit *memo(const char *name, QWidget *parent);
    TkvGrid *grid(const char *name);

    // A code that must not change shows greyed while it is read-only.
    static void setCodeReadOnly(QLineEdit *edit, bool readOnly);

    // A panel that scrolls when the screen is too low for its fields.
    QScrollArea *scrollingPanel(const char *name, QWidget *panel);

    // Entry panel at the right, then the buttons (right to left as given) over the grid.
    void layOut(QWidget *entryPanel, const QList<TkvButton *> &buttons, TkvGrid *grid);

    // The program's notice: warning, "هشدار", one "متوجه شدم" button.
    void warn(const QString &message);
    // The warning for a value the store refused (empty or non-numeric code, text too long, ...);
    // then the refused box, when given, is scrolled into view in its panel and takes the focus, so
    // the user corrects it and presses again.
    void warnRefusal(const StoreResult &result, const QString &fieldCaption, QWidget *edit = nullptr,
                     QScrollArea *panel = nullptr);

    TkvMessageBox *msgBox = nullptr;
};
