#pragma once

#include "masterdata/BaseDataTab.h"

class QLineEdit;

// The cost-group tab "گروه هزینه ها": the groups in sgCostsGroup beside a two-field entry panel.
// Showing the tab or reloading the grid leaves the entry panel alone; only Edit fills it and only a
// stored save empties it. The code of a group that cost documents use stays read-only while edited.
class CostGroupTab : public BaseDataTab
{
    Q_OBJECT
public:
    CostGroupTab(TkvMessageBox *msgBox, QWidget *parent);

    // The code of the group taken into edit.
    QString CSTG_ID;
    bool isEditing() const { return m_editing; }

public Q_SLOTS:
    void tabCostGroupShow();
    void btnCostsGroupSaveClick();
    void btnCostsGroupEditClick();
    void btnCostsGroupDeleteClick();
    void btnCostsGroupSearchClick();

    void InitCostGroupGrid();
    void LoadCostGroups();

private:
    // Adds the entry panel as a new group, or replaces the group under edit.
    StoreResult StoreCostGroup();
    void endEdit();

    bool m_editing = false;
    TkvGrid *sgCostsGroup = nullptr;
    TkvLabel *lblCSTG_ID = nullptr;
    QLineEdit *edtCSTG_ID = nullptr;
    QLineEdit *edtCSTG_Description = nullptr;
    TkvButton *btnCostsGroupSave = nullptr;
};
