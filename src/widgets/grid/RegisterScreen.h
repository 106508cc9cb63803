#pragma once

#include "app/HandOver.h"
#include "app/QueryCursor.h"
#include "util/PeriodFilter.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridExport.h"
#include "widgets/grid/PeriodFilterPanel.h"
#include "widgets/frames/Screens.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TkvButton;
class DataGrid;
class TkvMessageBox;

// A register of the main window's screen area: the red title bar with its back button, a bar of tool
// buttons, the grid and, when the register has periods, the period filter panel at its side.
//
// The rows come from a store's cursor. A long list shows its first rows at once and reads the rest a
// batch per turn of the event loop, so the window never freezes. A paged cursor keeps only a window
// of pages in memory and holds no statement open between pages; sorting and finding run in SQL. An
// older cursor's open statement holds a read lock: every action that writes (or opens a screen or
// dialog that writes) goes through writing(), which reads the rest of such a list first.
class RegisterScreen : public QWidget
{
    Q_OBJECT
public:
    // The store's cursor for a period. A register without periods ignores it.
    using CursorSource = std::function<QueryCursor(const PeriodFilter::Period &period)>;

    struct Setup
    {
        QString name;     // the screen's objectName, its name in the main window ("frmOrders")
        QString caption;  // the title bar's text, glyph included
        QString gridName; // "sgOrders"
        GridColumns columns;
        int rowHeight = 28;
        CursorSource source;
        // Empty: no filter panel and no "btnFilter". Otherwise the drop-down's items, the heading of
        // the customer choice and how a chosen customer is looked up.
        QList<PeriodChoice> periods;
        QString customerHeading;
        PeriodFilterPanel::CustomerLookup customerLookup;
        QString firstKeyword = PeriodFilter::All; // the period shown when the screen opens
        // The register's "changed" flag: lowered when the screen opens; when it rises the list is
        // read anew with reloadKeyword (the drop-down keeps whatever it showed).
        HandOverFlag *changed = nullptr;
        QString reloadKeyword = PeriodFilter::All;
        bool focusAfterReload = false; // the grid takes the focus after such a reload
        // Runs after such a reload, every row read (to make a row current again).
        std::function<void(RegisterScreen *screen)> afterReload;
        int batchRows = 500;           // enough rows for the first screen of a tall window
    };

    explicit RegisterScreen(Setup setup, QWidget *parent = nullptr);
    ~RegisterScreen() override;

    DataGrid *grid() const { return m_grid; }
    PeriodFilterPanel *filterPanel() const { return m_filter; }
    TkvMessageBox *messageBox() const { return m_msgBox; }

    // A tool bar button, placed after the ones added before it (first is rightmost) and next in the
    // tab order; a key (Shortcuts.h) presses it while the screen is in front.
    TkvButton *addTool(const char *name, const QString &caption, const QKeySequence &key = {});
    // The "btnExport" button at the end of the tool row: the list to a spreadsheet, CSV or PDF.
    TkvButton *exportButton() const { return m_btnExport; }
    // What heads an export of the list: the title, the period applied and the chosen customer.
    GridExport::Subject exportSubject() const;
    // The "btnFilter" tool button, which shows and hides the filter panel.
    TkvButton *addFilterTool(const QString &caption);

    // Reads the list anew for a period keyword; today's date is taken at every call.
    void applyFilter(const QString &keyword, const QString &first = QString(), const QString &second = QString());
    // The period the list shows now (printing lists the same rows).
    const PeriodFilter::Period &appliedPeriod() const { return m_applied; }
    // True while rows are still being read into the grid.
    bool isLoading() const;
    // Reads every row that is still to come; the statement is finished afterwards.
    void finishLoading();

    // Runs an action that writes, or opens what writes, after the list's statement is finished.
    void writing(const std::function<void()> &action);

    // The selected row's value of a field, trimmed; empty when no row with a value is selected.
    QString selectedField(const QString &field) const;
    // "مشتری « name »" of the selected row (CUST_Name), for a question that names its record.
    QString customerOfSelected() const;

    // Every open register finishes its statement (before a backup or a restore copies the file).
    static void finishAllCursors();

public Q_SLOTS:
    void toggleFilter();
    // The back button: forgets the filter's chosen customer and releases the screen.
    virtual void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool closing() const { return m_release.closing(); }

private:
    void readNextBatch();
    void scheduleReading();

    Setup m_setup;
    DataGrid *m_grid = nullptr;
    QWidget *m_tools = nullptr;
    TkvButton *m_btnClose = nullptr;
    TkvButton *m_btnExport = nullptr;
    QWidget *m_lastTool = nullptr;
    PeriodFilterPanel *m_filter = nullptr;
    TkvMessageBox *m_msgBox = nullptr;
    QueryCursor m_cursor;
    PeriodFilter::Period m_applied;
    ScreenRelease m_release;
    bool m_readingScheduled = false;
};
