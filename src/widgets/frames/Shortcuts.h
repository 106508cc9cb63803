#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QShortcut;
class QWidget;

// The program's keyboard shortcuts in one table: the buttons show their key in the hint, and the
// user's guide lists them all from here, so the two never disagree.
namespace Shortcuts {

// Frequent actions; the screens bind these keys. A list opens with Ctrl and its digit, a new entry
// of the same kind with Alt and that digit (F2 stays the grids' "edit this cell").
inline const QKeySequence Help{Qt::Key_F1};
inline const QKeySequence NewOrder{Qt::ALT | Qt::Key_1};
inline const QKeySequence NewInvoice{Qt::ALT | Qt::Key_2};
inline const QKeySequence NewDocument{Qt::ALT | Qt::Key_3};
inline const QKeySequence Home{Qt::CTRL | Qt::Key_0};
inline const QKeySequence Orders{Qt::CTRL | Qt::Key_1};
inline const QKeySequence Invoices{Qt::CTRL | Qt::Key_2};
inline const QKeySequence Documents{Qt::CTRL | Qt::Key_3};
inline const QKeySequence BaseData{Qt::CTRL | Qt::Key_4};
inline const QKeySequence Users{Qt::CTRL | Qt::Key_5};
inline const QKeySequence Settings{Qt::CTRL | Qt::Key_6};
inline const QKeySequence SignOut{Qt::CTRL | Qt::Key_Q};
inline const QKeySequence Back{Qt::Key_Escape};
inline const QKeySequence Print{Qt::CTRL | Qt::Key_P};
inline const QKeySequence PrintList{Qt::CTRL | Qt::SHIFT | Qt::Key_P};
inline const QKeySequence Delete{Qt::Key_Delete};
inline const QKeySequence Filter{Qt::CTRL | Qt::SHIFT | Qt::Key_F};
inline const QKeySequence Edit{Qt::CTRL | Qt::Key_E};
// Ctrl+E already edits the selected row: the export of a list takes Shift with it, as the list's
// printout does beside the single print.
inline const QKeySequence Export{Qt::CTRL | Qt::SHIFT | Qt::Key_E};

struct Entry
{
    QString keys; // as the user reads them: "Ctrl+P"
    QString action;
};

// Every shortcut of the program with what it does, in the order the guide lists them.
QList<Entry> all();

// "Ctrl+P", the same on every keyboard layout.
QString text(const QKeySequence &key);
// A hint with its key: "چاپ حواله (Ctrl+P)".
QString hint(const QString &action, const QKeySequence &key);

// A shortcut of `owner`'s window that acts while `owner` is on screen and enabled.
QShortcut *add(QWidget *owner, const QKeySequence &key);

} // namespace Shortcuts
