#include "widgets/LineEntry.h"

#include "util/InvoiceMath.h"
#include "util/LineMath.h"
#include "util/NumberText.h"
#include "widgets/AppFonts.h"
#include "widgets/Look.h"
#include "widgets/Screens.h"
#include "widgets/DataGrid.h"
#include "widgets/FormParts.h"
#include "widgets/GlyphLabel.h"
#include "widgets/ScreenParts.h"
#include "widgets/kvButton.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

QString LineGrid::cellText(const DataGrid *grid, int row, int column)
{
    return NumberText::fromValue(grid->value(row, column)).trimmed();
}

QVariant LineGrid::numberCell(const QVariant &value)
{
    double number = 0;
    return LineMath::read(value, &number) == LineMath::Cell::Number ? QVariant(number) : QVariant(value);
}

void LineGrid::focusCell(DataGrid *grid, int row, int column)
{
    grid->view()->setFocus();
    grid->view()->setCurrentIndex(grid->model()->index(row, column));
}

void LineGrid::lockBox(QWidget *box, bool locked)
{
    FormParts::setLocked(box, locked);
    box->setStyleSheet(locked ? QStringLiteral("background: %1;").arg(Look::Background.name()) : QString());
}

QFrame *LineGrid::headerFrame(QWidget *screen, QGridLayout **grid)
{
    auto *frame = new QFrame(screen);
    frame->setObjectName(QStringLiteral("pnlHeader"));
    frame->setStyleSheet(QStringLiteral("QFrame#pnlHeader { background: white; border: 1px solid #D2D2D2; "
                                        "border-radius: 4px; }"));
    *grid = new QGridLayout(frame);
    (*grid)->setContentsMargins(12, 10, 12, 10);
    (*grid)->setHorizontalSpacing(8);
    return frame;
}

QWidget *LineGrid::headerSection(QWidget *screen, QFrame *frame)
{
    auto *outer = new QWidget(screen);
    auto *margins = new QVBoxLayout(outer);
    margins->setContentsMargins(8, 8, 8, 8);
    margins->addWidget(frame);
    return outer;
}

DataGrid *LineGrid::create(QWidget *screen, const QString &name, const GridColumns &columns)
{
    auto *grid = new DataGrid(screen);
    grid->setObjectName(name);
    grid->setColumns(columns);
    grid->setEditable(true);
    return grid;
}

void LineGrid::layOutPage(QWidget *screen, QWidget *title, QWidget *header, DataGrid *grid, QWidget *footer,
                          QWidget *buttons)
{
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(header);
    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(8, 0, 8, 0);
    lines->addWidget(grid);
    layout->addLayout(lines, 1);
    layout->addWidget(footer);
    layout->addWidget(buttons);
}

QWidget *LineGrid::saveBar(QWidget *screen, DataGrid *grid, TkvButton **save)
{
    auto *bar = new QWidget(screen);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    TkvButton *button = ScreenParts::toolButton("btnSave", QStringLiteral("ذخیره ΁"), bar);
    button->setColor(Look::Red);
    button->setTextColor(Qt::white);
    button->setHotColor(Look::Red.darker(115));
    button->setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 8);
    row->addWidget(button);
    row->addStretch();
    QWidget::setTabOrder(grid->view(), button);
    // Tab stays inside the grid, so the keyboard saves with Ctrl+S; taking the focus first commits
    // an open cell editor.
    auto *shortcut = new QShortcut(QKeySequence::Save, screen);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (!button->isVisible() || !button->isEnabled())
            return;
        button->setFocus();
        button->click();
    });
    *save = button;
    return bar;
}

AmountFooter::AmountFooter(int amountsPerRow, QWidget *parent) : QWidget(parent), m_perRow(qMax(1, amountsPerRow))
{
    setObjectName(QStringLiteral("pnlFooter"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(12, 8, 12, 8);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    for (int c = 0; c < m_perRow; ++c)
        m_grid->setColumnStretch(c * 2 + 1, 1);
}

QLineEdit *AmountFooter::box(const char *name, const QString &caption, int row, int column, int span)
{
    auto *label = new GlyphLabel(caption, this);
    label->setObjectName(QStringLiteral("lbl") + QLatin1String(name).mid(3));
    label->setFont(AppFonts::melisa(13));
    label->setTextColor(Look::Text);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFont(AppFonts::melisa(13, true));
    edit->setFixedHeight(30);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, Look::Background);
    edit->setPalette(p);
    m_grid->addWidget(label, row, column * 2);
    m_grid->addWidget(edit, row, column * 2 + 1, 1, span);
    return edit;
}

QLineEdit *AmountFooter::addAmount(const char *name, const QString &caption)
{
    const int index = m_amounts++;
    QLineEdit *edit = box(name, caption, index / m_perRow, index % m_perRow, 1);
    // Amounts read from the left end like the digits they are.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return edit;
}

QLineEdit *AmountFooter::addWords(const char *name, const QString &caption)
{
    const int row = (m_amounts + m_perRow - 1) / m_perRow;
    return box(name, caption, row, 0, m_perRow * 2 - 1);
}

void AmountFooter::showAmount(QLineEdit *box, const Decimal &exact)
{
    const std::optional<qint64> rials = InvoiceMath::rials(exact);
    box->setText(rials ? NumberText::money(double(*rials)) : QString());
}

void AmountFooter::showWords(QLineEdit *box, const Decimal &exact)
{
    box->setText(LineMath::rialWords(exact));
    box->setCursorPosition(0);
}

LinePicks::LinePicks(DataGrid *grid, QWidget *screen) : QObject(screen), m_grid(grid), m_screen(screen)
{
    connect(grid, &DataGrid::cellEdited, this, [this](int row, int column) { cellCommitted(row, column); });
    connect(HandOver::notifier(), &HandOverNotifier::raised, this, &LinePicks::handOverRaised);
    screen->installEventFilter(this);
}

void LinePicks::add(const Pick &pick)
{
    m_picks << pick;
}

void LinePicks::cellCommitted(int row, int column)
{
    for (int i = 0; i < m_picks.size(); ++i) {
        if (m_picks.at(i).column != column)
            continue;
        // After the editor has closed: the list screen then takes the keyboard from a quiet grid.
        QTimer::singleShot(0, this, [this, i, row] {
            const Pick &pick = m_picks.at(i);
            if (!pick.start(row))
                return;
            m_pending = i;
            m_row = row;
            PickKind = pick.kind;
            ShowFrame(QStringLiteral("List"));
        });
        return;
    }
}

void LinePicks::handOverRaised(HandOver::Flag flag)
{
    if (m_pending < 0)
        return;
    const Pick &pick = m_picks.at(m_pending);
    if (flag != pick.flag || PickKind != pick.kind || !HandOver::flag(flag).take())
        return;
    m_pending = -1;
    if (m_row >= m_grid->rowCount())
        return;
    pick.picked(m_row);
    // The list screen may still stand in front for a moment; the editor opens once this screen shows.
    if (m_screen->isVisible())
        editCurrentCell();
    else
        m_editOnShow = true;
}

void LinePicks::editCurrentCell()
{
    m_editOnShow = false;
    m_grid->view()->setFocus();
    const QModelIndex current = m_grid->view()->currentIndex();
    if (current.isValid() && m_grid->isEditable())
        m_grid->view()->edit(current);
}

bool LinePicks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && event->type() == QEvent::Show && m_editOnShow)
        QTimer::singleShot(0, this, [this] {
            if (m_screen->isVisible())
                editCurrentCell();
        });
    return QObject::eventFilter(watched, event);
}
