#pragma once

#include "data/OrderStore.h"
#include "widgets/GridColumn.h"

#include <QWidget>

class TkvButton;
class TkvGrid;
class TkvMessageBox;
class TPeriodFilterPanel;

// The register of delivery orders: the orders of a chosen period (today's at first) newest first,
// with view, new, edit, delete and the period filter panel. Shown in the main window as "frmOrders".
//
// A long list shows its first rows at once and reads the rest a batch per turn of the event loop,
// so the window never freezes and the statement is finished soon after.
class TfrmOrders : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmOrders(QWidget *parent = nullptr);
    ~TfrmOrders() override;

    TkvGrid *grid() const { return sgOrders; }
    TPeriodFilterPanel *filterPanel() const { return m_filter; }

    // Reloads the grid with the orders of a period keyword (first/second: the from and to dates of
    // SelectedDate, or the customer code of CustomerSelected).
    void ApplyOrderFilter(const QString &keyword, const QString &first = QString(),
                          const QString &second = QString());
    // True while rows are still being read into the grid.
    bool isLoading() const;
    // Reads every row that is still to come (before the list is written to or printed).
    void finishLoading();

    // The grid's columns: the fourteen of the order register, 12 and 13 hidden.
    static const GridColumns &gridColumns();

public Q_SLOTS:
    void btnInvoiceViewClick();
    void btnInvoiceAddClick();
    void btnInvoiceEditClick();
    void btnInvoiceDeleteClick();
    void btnOrderPrintClick();
    void btnOrderListPrintClick();
    void btnFilterClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Column 0 of the current row; empty when there is no order there.
    QString selectedOrderNo() const;
    QString selectedField(const QString &field) const;
    bool selectedIsInvoiced() const;
    void openOrderForm();
    void warnInvoiced(const QString &invoiceNo, const QString &tail);
    void readNextBatch();

    TkvGrid *sgOrders = nullptr;
    TkvButton *btnInvoiceView = nullptr;
    TkvButton *btnInvoiceAdd = nullptr;
    TkvButton *btnInvoiceEdit = nullptr;
    TkvButton *btnFilter = nullptr;
    TkvButton *btnOrderPrint = nullptr;
    TkvButton *btnOrderListPrint = nullptr;
    TkvButton *btnInvoiceDelete = nullptr;
    TkvButton *btnClose = nullptr;
    TPeriodFilterPanel *m_filter = nullptr;
    TkvMessageBox *msgBox = nullptr;

    OrderListCursor m_cursor;
    QStringList m_printFilter{QString(), QString(), QString()}; // the filter last applied: keyword, first, second
    bool m_closing = false;
};
