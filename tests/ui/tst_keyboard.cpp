/*
 * Drives the program's widgets with simulated key presses and checks where the keyboard focus ends
 * up and what gets pressed: leaving and walking a line grid, a read-only grid as a single tab
 * stop, flat buttons, clickable labels and their shortcuts, a borderless dialog's title-bar
 * glyphs, and the focus ring's colours and placement. GridWindow builds the window of two boxes
 * around a grid that both grid tests share. focusName turns the focused widget into "grid" or an
 * object name, so each data row can say where focus must land. Each test shows its window and
 * waits until it is active before sending keys, since focus moves and shortcuts act only in the
 * active window.
 */
#include "widgets/grid/DataGrid.h"
#include "widgets/look/FocusRing.h"
#include "widgets/frames/FramelessDialog.h"
#include "widgets/look/GlyphLabel.h"
#include "widgets/look/Look.h"
#include "widgets/frames/Shortcuts.h"
#include "widgets/frames/TitleBar.h"
#include "widgets/look/kvButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Registers the type, which QTest::addColumn and QFETCH need before a data column can hold a
// Qt::KeyboardModifiers value.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    // Each channel, 0 to 1, is made linear before it is weighted: white gives 1 in every channel,
    // so its luminance is 0.2126 + 0.7152 + 0.0722 = 1, and black gives 0.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, each plus 0.05: white against black is 1.05 / 0.05 = 21, and a colour
    // against itself is 1, so the ratio is never below 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A line grid between two boxes, as on the invoice screen: "before", the grid, "after".
struct GridWindow
{
    // The window is declared first because the members after it are built with it as their parent;
    // it owns and deletes them.
    QWidget window;
    // The three widgets are created in the order before, grid, after, which is also the default
    // tab order that leaving the grid with Tab or Shift+Tab walks.
    QLineEdit *before = new QLineEdit(&window);
    DataGrid *grid = new DataGrid(&window);
    QLineEdit *after = new QLineEdit(&window);

    GridWindow()
    {
        before->setObjectName(QStringLiteral("before"));
        after->setObjectName(QStringLiteral("after"));
        grid->setEditable(true);
        // Column 0 holds the row number, column 1 the code as free text, and column 2 the quantity
        // as a decimal; column 2 is the last cell of a line.
        grid->setColumns({{QStringLiteral("ردیف"), QStringLiteral("row"), 60},
                          {QStringLiteral("کد"), QStringLiteral("code"), 100, GridColumn::AsStored, GridColumn::FreeText},
                          {QStringLiteral("مقدار"), QStringLiteral("qty"), 100, GridColumn::Grouped, GridColumn::Decimal}});
        // The grid is the connection's context, so the connection goes away with it.
        QObject::connect(grid, &DataGrid::rowAppended, grid,
                         [this](int row) { grid->setValue(row, 2, 0.0); }); // a line starts at zero
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
    }
};

// Walks up the parents, so any focused widget inside a DataGridView, such as an open cell editor,
// reads as "grid". Any other widget gives its object name, and no focus at all gives an empty
// string.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QString();
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<DataGridView *>(w))
            return QStringLiteral("grid");
    }
    return focus->objectName();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setLayoutDirection(Qt::RightToLeft); }

    // Where the keyboard goes from a line grid, and whether a line is added.
    void lineGridLetsTheFocusOut_data()
    {
        QTest::addColumn<QString>("code");   // of the only line; empty: an empty line
        QTest::addColumn<int>("column");     // the current cell
        QTest::addColumn<bool>("editing");   // its editor open, "9" typed into it
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("focus");  // where the keyboard is afterwards
        QTest::addColumn<int>("rows");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("Ctrl+Tab") << "A" << 1 << false << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier) << "after" << 1;
        QTest::newRow("Ctrl+Shift+Tab") << "A" << 2 << false << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << "before" << 1;
        QTest::newRow("Ctrl+Tab in the editor keeps the value") << "A" << 2 << true << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier) << "after" << 1;
        QTest::newRow("Tab walks the cells") << "A" << 1 << false << int(Qt::Key_Tab) << none << "grid" << 1;
        // These three rows set the last cell apart. A line with a code gains a line on Tab, an
        // empty line lets the focus leave, and a line that just had 9 typed into its last cell
        // gains a line.
        QTest::newRow("Tab past a filled last line adds one") << "A" << 2 << false << int(Qt::Key_Tab) << none << "grid" << 2;
        QTest::newRow("Tab past an empty last line leaves") << "" << 2 << false << int(Qt::Key_Tab) << none << "after" << 1;
        QTest::newRow("Tab from the editor of a line just filled adds one") << "" << 2 << true << int(Qt::Key_Tab) << none << "grid" << 2;
        QTest::newRow("Down on an empty last line adds none") << "" << 1 << false << int(Qt::Key_Down) << none << "grid" << 1;
        QTest::newRow("Shift+Tab before the first cell") << "A" << 1 << false << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "before" << 1;
    }

    void lineGridLetsTheFocusOut()
    {
        QFETCH(QString, code);
        QFETCH(int, column);
        QFETCH(bool, editing);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, focus);
        QFETCH(int, rows);
        GridWindow w;
        // An empty code goes in as a null QVariant, so the cell holds nothing rather than an empty
        // string.
        w.grid->appendRow({1.0, code.isEmpty() ? QVariant() : QVariant(code), 0.0});
        w.window.show();
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // The view gets the focus before the current index is set, so the keys below start from
        // the chosen cell with the grid focused.
        w.grid->view()->setFocus();
        w.grid->view()->setCurrentIndex(w.grid->model()->index(0, column));
        QWidget *target = w.grid->view();
        if (editing) {
            // The editor that opens holds the focus from here on, so the data row's key goes to
            // it, as a user's would.
            QTest::keyClick(w.grid->view(), Qt::Key_9); // typing opens the editor
            target = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit *>(target));
        }
        // The key and modifiers go to whichever widget has the focus: the view, or the open
        // editor.
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCOMPARE(focusName(), focus);
        QCOMPARE(w.grid->rowCount(), rows);
        // The 9 typed into the editor must have been written to the cell, whether the key moved on
        // inside the grid or left it.
        if (editing)
            QCOMPARE(w.grid->value(0, column).toString(), QStringLiteral("9"));
    }

    // A list is one stop of the tab order, not a trap.
    void readOnlyGridIsOneTabStop()
    {
        GridWindow w;
        // GridWindow made the grid editable; it is made read-only again before any rows go in.
        w.grid->setEditable(false);
        w.grid->appendRows({{1.0, QStringLiteral("A"), 1.0}, {2.0, QStringLiteral("B"), 2.0}});
        w.window.show();
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("grid"));
        // A single Tab leaves the list, even though it has two rows of three cells.
        QTest::keyClick(w.grid->view(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("after"));
    }

    // The flat buttons and clickable labels take Tab; Enter and Space press them; a button's key
    // presses it while it is on screen, and its hint names the key.
    void buttonsAndLinksWorkFromTheKeyboard()
    {
        QWidget window;
        auto *box = new QLineEdit(&window);
        auto *button = new TkvButton(QStringLiteral("چاپ حواله Կ"), &window);
        auto *link = new GlyphLabel(QStringLiteral("راهنما"), &window);
        link->setHotTextColor(Qt::blue);
        auto *text = new GlyphLabel(QStringLiteral("کد مشتری :"), &window);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{box, button, text, link})
            layout->addWidget(w);
        // The shortcut is set before the window shows. The tooltip checks below expect the hint to
        // name the key after the caption's Persian words.
        button->setShortcut(Shortcuts::Print);
        // pressed counts the button's OnClick and followed counts the link's clicked.
        QSignalSpy pressed(button, &TkvButton::OnClick);
        QSignalSpy followed(link, &GlyphLabel::clicked);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+P")));
        QVERIFY(button->toolTip().startsWith(QStringLiteral("چاپ حواله")));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        // Return on the button is one press, and Enter and Space on the link are two follows,
        // which gives the counts 1 and 2 below.
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Tab); // the plain label is no stop
        QCOMPARE(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key_Enter);
        QTest::keyClick(link, Qt::Key_Space);
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(followed.size(), 2);

        // Ctrl+P is sent to the box, not the button, so this press can only come through the
        // shortcut.
        QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(pressed.size(), 2);
        button->hide(); // a screen behind another does not act on its keys
        QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(pressed.size(), 2);
    }

    // A borderless dialog opens on its first box; Tab reaches its title-bar glyphs and Enter on the
    // close glyph closes it.
    void titleBarGlyphsAreLastStops()
    {
        // The dialog is asked for a close and a minimize glyph. The Tab walk below expects them
        // after the body's box, with close first.
        FramelessDialog dialog(nullptr, TitleBar::Close | TitleBar::Minimize);
        auto *first = new QLineEdit(dialog.body());
        auto *layout = new QVBoxLayout(dialog.body());
        layout->addWidget(first);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // On show, the focus lands on the body's first box rather than on a title-bar glyph.
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.titleBar()->closeGlyph());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.titleBar()->minimizeGlyph());
        // Backtab from the minimize glyph goes back to close, so the glyphs are in the focus chain
        // in both directions.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), dialog.titleBar()->closeGlyph());
        // Return on the close glyph must reject the dialog exactly once.
        QTest::keyClick(dialog.titleBar()->closeGlyph(), Qt::Key_Return);
        QCOMPARE(rejected.size(), 1);
    }

    // The focus ring goes round the focused control and reads on every colour of the program.
    void focusRingShowsOnEveryBackground()
    {
        // Every background must reach a ratio of 3.0 against at least one of the two ring colours;
        // taking the larger of the two lets either colour carry it.
        for (const QColor &back : {Look::Background, Look::DialogBackground, Look::White, Look::Red,
                                   Look::PaleRed, Look::HomeButton, Look::ButtonFace, Look::Blue, Look::Text})
            QVERIFY2(std::max(contrast(FocusRing::Outer, back), contrast(FocusRing::Inner, back)) >= 3.0,
                     qPrintable(back.name()));

        // The ring can follow the focus only once events have been handled, so the checks on it
        // below retry with QTRY_VERIFY.
        FocusRing::install();
        QWidget window;
        auto *box = new QLineEdit(&window);
        auto *button = new TkvButton(QStringLiteral("ذخیره"), &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTRY_VERIFY(FocusRing::ringAround(button));
        const QRect ring = FocusRing::ringAround(button)->geometry();
        // The ring must enclose the button and be larger than it. A zero focus policy,
        // Qt::NoFocus, means the ring can never take the focus itself.
        QVERIFY(ring.contains(button->geometry()) && ring != button->geometry());
        QVERIFY(!FocusRing::ringAround(button)->focusPolicy());
        box->setFocus();
        QTRY_VERIFY(FocusRing::ringAround(box));
        // Once the box has the focus, the button's ring is gone.
        QVERIFY(!FocusRing::ringAround(button));

        // A box scrolled out of its area: no ring floats over the rest of the window, and one
        // scrolled back into view gets it again.
        auto *area = new QScrollArea(&window);
        area->setFixedHeight(100);
        auto *content = new QWidget;
        // The content is 600 pixels high inside an area 100 high, with the box at y 500. At scroll
        // value 0 the box lies outside the viewport; at the maximum it lies inside.
        content->setFixedSize(200, 600);
        auto *deep = new QLineEdit(content);
        deep->setGeometry(10, 500, 150, 24);
        area->setWidget(content);
        layout->addWidget(area);
        deep->setFocus();
        area->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(!FocusRing::ringAround(deep));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTRY_VERIFY(FocusRing::ringAround(deep));
        const QRect viewport(area->viewport()->mapTo(&window, QPoint(0, 0)), area->viewport()->size());
        QWidget *ringNow = FocusRing::ringAround(deep);
        // The ring's mask is moved by the ring's position and must lie within the viewport
        // rectangle, so no part of the ring is drawn over the area's frame or the rest of the
        // window.
        QVERIFY(viewport.contains(ringNow->mask().boundingRect().translated(ringNow->pos())));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
