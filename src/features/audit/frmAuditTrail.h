#pragma once

#include "data/AuditStore.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/RegisterScreen.h"

#include <memory>

class QComboBox;
class QLineEdit;
class TkvButton;

// The manager's register of the audit trail ("frmAuditTrail"): every write, newest first, with the
// period filter and, in the same panel, the user, the table and a text found in the record's key or
// values. A row's record opens with all its versions side by side; the chain check names the first
// row that was removed or changed outside the program. Other roles see an empty list.
class TfrmAuditTrail : public RegisterScreen
{
    Q_OBJECT
public:
    explicit TfrmAuditTrail(QWidget *parent = nullptr);

    static const GridColumns &gridColumns();

public Q_SLOTS:
    void btnAuditHistoryClick();
    void btnAuditCheckClick();
    void btnAuditFilterClick();

private:
    TfrmAuditTrail(std::shared_ptr<AuditStore::Filter> filter, QWidget *parent);
    void fillChoices();

    std::shared_ptr<AuditStore::Filter> m_filter;
    QComboBox *cbbAuditUser = nullptr;
    QComboBox *cbbAuditTable = nullptr;
    QLineEdit *edtAuditText = nullptr;
    TkvButton *btnAuditFilter = nullptr;
    TkvButton *btnAuditHistory = nullptr;
    TkvButton *btnAuditCheck = nullptr;
    TkvButton *btnFilter = nullptr;
};
