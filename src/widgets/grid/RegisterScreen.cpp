/*
 * Builds a register screen from its Setup and feeds its grid from a store cursor chosen by the
 * applied period. The constructor lays out the title bar, the tool row, the optional period filter
 * panel and the grid, then applies the first keyword. applyFilter swaps the cursor, and
 * scheduleReading with readNextBatch pulls one batch per event-loop turn until the model can fetch
 * no more. finishLoading drains a non-paged cursor at once; writing() and finishAllCursors rely on
 * it so no statement stays open. A file-wide list of open registers lets finishAllCursors reach
 * every live screen.
 */
#include "widgets/grid/RegisterScreen.h"

#include "app/DataModule.h"

#include "util/NumberText.h"
#include "widgets/look/AppFonts.h"
#include "widgets/grid/GridLook.h"
#include "widgets/look/Look.h"
#include "widgets/frames/ScreenParts.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/kvButton.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/frames/kvMessageBox.h"
#include "widgets/look/Glyphs.h"
#include "widgets/frames/Shortcuts.h"

#include <QComboBox>

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A function-local static, so the list exists before the first register is built; the constructor
// appends each screen and the destructor removes it, so finishAllCursors only visits screens that
// still exist.
QList<RegisterScreen *> &openRegisters()
{
    static QList<RegisterScreen *> registers;
    return registers;
}

} // namespace

RegisterScreen::RegisterScreen(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    openRegisters().append(this);
    // Backup and restore have the list read to its end first, so no statement of it stays open.
    RegisterOpenStatement(this, [this] { finishLoading(); });
    m_msgBox = ScreenParts::prepareScreen(this, m_setup.name, 13);

    QWidget *title = ScreenParts::titleBar(this, m_setup.caption, &m_btnClose);

    m_tools = new QWidget(this);
    m_tools->setObjectName(QStringLiteral("pnlTools"));
    auto *toolRow = new QHBoxLayout(m_tools);
    toolRow->setContentsMargins(8, 6, 8, 6);
    toolRow->setSpacing(6);
    // The stretch comes before every button, so the buttons gather at the row's far end.
    toolRow->addStretch();
    // Every register exports its list; the button closes the row, after the screen's own tools.
    m_btnExport = ScreenParts::toolButton("btnExport", GridExport::caption(), m_tools);
    toolRow->addWidget(m_btnExport);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 0, 8, 8);
    body->setSpacing(8);
    // Made before the grid: Tab reaches the panel at the right first, as it reads.
    if (!m_setup.periods.isEmpty()) {
        m_filter = new PeriodFilterPanel(m_setup.periods, m_setup.customerHeading, m_setup.customerLookup, this);
        // Hidden until toggleFilter shows it; the register opens showing only the grid.
        m_filter->hide();
        body->addWidget(m_filter); // first is rightmost, right to left
        // The panel never reads the list itself: each request comes back here and reads the list
        // anew for that period.
        connect(m_filter, &PeriodFilterPanel::filterRequested, this,
                [this](const QString &keyword, const QString &first, const QString &second) {
                    applyFilter(keyword, first, second);
                });
    }
    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_setup.gridName);
    m_grid->setColumns(m_setup.columns);
    m_grid->setRowHeight(m_setup.rowHeight);
    m_grid->view()->setAccessibleName(Glyphs::plainText(m_setup.caption));
    // Stretch factor 1 gives the grid all the width the filter panel leaves.
    body->addWidget(m_grid, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(m_tools);
    layout->addLayout(body, 1);

    connect(m_btnClose, &TkvButton::OnClick, this, &RegisterScreen::btnCloseClick);
    GridExport::connectButton(m_btnExport, m_grid, [this] { return exportSubject(); });
    // The chain starts as close then export; addTool threads each new button between these two.
    setTabOrder(m_btnClose, m_btnExport);
    if (m_setup.changed) {
        // Only this register's flag counts, nothing happens while the screen is closing, and
        // take() must succeed, so a flag taken already by another handler does not reload twice.
        // afterReload gets every row read first, so it can find and select a row anywhere in the
        // list.
        connect(HandOver::notifier(), &HandOverNotifier::raised, this, [this](HandOver::Flag flag) {
            if (flag != m_setup.changed->id() || m_release.closing() || !m_setup.changed->take())
                return;
            applyFilter(m_setup.reloadKeyword);
            if (m_setup.afterReload) {
                finishLoading();
                m_setup.afterReload(this);
            }
            if (m_setup.focusAfterReload)
                m_grid->view()->setFocus();
        });
    }

    // A header click reads a paged list anew: its rows come in the background again.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        // Deferred by one turn so the reset has been fully announced before scheduleReading asks
        // the model whether more rows can come.
        QTimer::singleShot(0, this, &RegisterScreen::scheduleReading);
    });

    ApplyGridLook(this);
    BindQueries(this);
    // Lowered before the first read, so a later rise means a change made after the screen opened.
    if (m_setup.changed)
        m_setup.changed->lower();
    // The date boxes hold today before the first filter is applied.
    if (m_filter)
        m_filter->setDatesToToday();
    applyFilter(m_setup.firstKeyword);
}

RegisterScreen::~RegisterScreen()
{
    openRegisters().removeAll(this);
    // Closes the cursor of a non-paged list, which may still have rows unread.
    m_cursor.close();
}

TkvButton *RegisterScreen::addTool(const char *name, const QString &caption, const QKeySequence &key)
{
    // Each new button goes in just before the export button, so the export button stays last.
    TkvButton *button = ScreenParts::toolButton(name, caption, m_tools);
    auto *row = static_cast<QHBoxLayout *>(m_tools->layout());
    row->insertWidget(row->count() - 1, button); // before the closing stretch
    // Tab order example: with tools A then B, the chain becomes close, A, B, export; m_lastTool
    // remembers B for the next call.
    setTabOrder(m_lastTool ? m_lastTool : m_btnClose, button);
    setTabOrder(button, m_btnExport);
    m_lastTool = button;
    // An empty key leaves the button without a shortcut.
    if (!key.isEmpty())
        button->setShortcut(key);
    return button;
}

TkvButton *RegisterScreen::addFilterTool(const QString &caption)
{
    // Every filter button uses the shared Filter shortcut and toggles the panel.
    TkvButton *button = addTool("btnFilter", caption, Shortcuts::Filter);
    connect(button, &TkvButton::OnClick, this, &RegisterScreen::toggleFilter);
    return button;
}

void RegisterScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The grid takes focus each time the screen is shown, so keys go to the list at once.
    m_grid->view()->setFocus();
}

void RegisterScreen::applyFilter(const QString &keyword, const QString &first, const QString &second)
{
    // The old statement is finished before the store is asked for a new cursor.
    m_cursor.close();
    m_applied = PeriodFilter::Period::asOfNow(keyword, first, second);
    QueryCursor cursor = m_setup.source(m_applied);
    // A paged cursor is handed to the grid, and m_cursor is emptied; otherwise m_cursor keeps the
    // cursor and the grid pulls batches of up to maxRows through the lambda, which captures this
    // screen.
    if (cursor.isPaged()) {
        // Every page is a statement of its own: nothing stays open while the list is on screen.
        m_cursor = QueryCursor();
        m_grid->setCursor(std::move(cursor), m_setup.batchRows);
    } else {
        m_cursor = std::move(cursor);
        m_grid->setRowSource(
            m_cursor.columns(), [this](int maxRows) { return m_cursor.fetch(maxRows).rows; }, m_setup.batchRows);
    }
    // The grid has already read its first batch; the rest comes a batch per event-loop turn.
    scheduleReading();
}

void RegisterScreen::scheduleReading()
{
    // At most one readNextBatch is pending at a time, and none is queued once the model can fetch
    // no more.
    if (m_readingScheduled || !isLoading())
        return;
    m_readingScheduled = true;
    QTimer::singleShot(0, this, &RegisterScreen::readNextBatch);
}

bool RegisterScreen::isLoading() const
{
    return m_grid->model()->canFetchMore(QModelIndex());
}

void RegisterScreen::readNextBatch()
{
    // Cleared first, so the scheduleReading below can queue the next batch.
    m_readingScheduled = false;
    if (!isLoading())
        return;
    m_grid->model()->fetchMore(QModelIndex());
    scheduleReading();
}

void RegisterScreen::finishLoading()
{
    if (m_grid->model()->isPaged())
        return; // its pages hold no statement open
    // Ends for a non-paged model because its source is dropped once a batch comes back shorter
    // than asked.
    while (isLoading())
        m_grid->model()->fetchMore(QModelIndex());
}

void RegisterScreen::writing(const std::function<void()> &action)
{
    // Every row is read before the action, so the list's statement is finished when it writes.
    finishLoading();
    action();
}

GridExport::Subject RegisterScreen::exportSubject() const
{
    GridExport::Subject subject;
    // The caption's glyph is stripped, leaving plain text.
    subject.title = Glyphs::plainText(m_setup.caption).trimmed();
    if (m_setup.periods.isEmpty())
        return subject;
    const PeriodFilter::Period &period = m_applied;
    QString caption;
    // The caption of the matching choice; if none matches it stays empty.
    for (const PeriodChoice &choice : m_setup.periods) {
        if (choice.keyword == period.keyword)
            caption = choice.caption;
    }
    // A caption such as "Month (current)" becomes "Month current", so it can be wrapped in the
    // parentheses of the formats below without nesting.
    caption.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const PeriodFilter::Selection selection = PeriodFilter::selection(period);
    switch (selection.kind) {
    case PeriodFilter::Selection::Kind::Day:
        subject.period = QStringLiteral("%1 (%2)").arg(caption, selection.from);
        break;
    case PeriodFilter::Selection::Kind::Dates:
        // A chosen date range shows only its two dates; a named period with dates shows its
        // caption and the dates in parentheses.
        subject.period = period.keyword == PeriodFilter::SelectedDate
                             ? QStringLiteral("از %1 تا %2").arg(selection.from, selection.to)
                             : QStringLiteral("%1 (%2 تا %3)").arg(caption, selection.from, selection.to);
        break;
    case PeriodFilter::Selection::Kind::Customer: {
        subject.period = caption;
        QString name;
        // The customer's name comes from the lookup; with no lookup, no card or a blank name, the
        // code held in period.first is shown.
        if (m_setup.customerLookup) {
            if (const auto card = m_setup.customerLookup(period.first))
                name = card->name.trimmed();
        }
        subject.filter = QStringLiteral("مشتری « %1 »").arg(name.isEmpty() ? period.first.trimmed() : name);
        break;
    }
    case PeriodFilter::Selection::Kind::Everything:
        subject.period = caption;
        break;
    }
    return subject;
}

QString RegisterScreen::selectedField(const QString &field) const
{
    // A negative row means no selection, which gives empty text.
    const int row = m_grid->selectedRow();
    if (row < 0)
        return QString();
    return NumberText::fromValue(m_grid->value(row, field)).trimmed();
}

QString RegisterScreen::customerOfSelected() const
{
    const QString name = selectedField(QStringLiteral("CUST_Name"));
    // A selected row with a blank CUST_Name gets a generic phrase instead of empty quotation
    // marks.
    return name.isEmpty() ? QStringLiteral("مشتری بی نام") : QStringLiteral("مشتری « %1 »").arg(name);
}

void RegisterScreen::finishAllCursors()
{
    for (RegisterScreen *screen : openRegisters())
        screen->finishLoading();
}

void RegisterScreen::toggleFilter()
{
    // A register without periods has no panel, so its filter button does nothing.
    if (!m_filter)
        return;
    // Showing the panel moves focus to the period drop-down; hiding it returns focus to the grid.
    m_filter->setVisible(!m_filter->isVisible());
    if (m_filter->isVisible())
        m_filter->dateSelect()->setFocus(Qt::ShortcutFocusReason);
    else
        m_grid->view()->setFocus();
}

void RegisterScreen::btnCloseClick()
{
    // A second click while the screen is already being released is ignored.
    if (m_release.closing())
        return;
    m_cursor.close();
    // The chosen customer code is cleared only for screens that have a filter panel.
    if (m_filter)
        SelectedCustomerCode.clear();
    m_release.release(this);
}
