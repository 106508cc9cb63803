#pragma once

#include "masterdata/ListKinds.h"
#include "widgets/frames/Screens.h"

#include <QWidget>

class TkvButton;
class DataGrid;
class GlyphLabel;
class TkvMessageBox;

// The list screen "List": a chooser (PickKind 1 articles, 2 and 3 customers, 4 cost groups, 5 the
// costs of SelectedCostGroupID) or a read-only report (0 a customer's invoices, 6 a customer's
// delivery orders, 7 an article's sales, 8 a cost's documents), shown in the main window over the
// screen that asked for it. The caller sets PickKind and the kind's slot, then ShowFrame("List").
// Choosing in a chooser kind writes the code into the kind's slot and raises its flag(s), as the
// picker does; every kind closes after choosing or on the back button, and closing raises nothing.
// Opening sets EditMode to 3.
//
// The rows are read once, when the screen is made. Asked for again while open, the main window
// keeps this screen when serves() is true for the new request and otherwise replaces it.
class TList : public QWidget
{
    Q_OBJECT
public:
    explicit TList(QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    DataGrid *grid() const { return sgList; }
    // True when a request for this kind with these inputs would show the same list.
    bool serves(int kind, const ListInput &input) const;

public Q_SLOTS:
    void btnSelectClick();
    void btnSearchClick();
    void btnPrintClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void close();

    int m_kind = 0;
    ListInput m_input;
    ScreenRelease m_release;

    TkvMessageBox *msgBox = nullptr;
    GlyphLabel *lblListName = nullptr;
    TkvButton *btnClose = nullptr;
    DataGrid *sgList = nullptr;
    TkvButton *btnSelect = nullptr;
    TkvButton *btnSearch = nullptr;
    TkvButton *btnPrint = nullptr;
    TkvButton *btnExport = nullptr;
};
