#pragma once

#include "masterdata/BaseDataTab.h"

class QComboBox;
class QLineEdit;

// The cost tab "هزینه ها": the costs that have a group, in sgCosts, beside the entry panel. The group
// is chosen by name in cmbCSTG_Description, kept in step with the hidden cmbCOST_CSTG_ID that holds
// the ids at the same positions. As on the group tab, the code of a cost that documents use stays
// read-only while edited.
class CostTab : public BaseDataTab
{
    Q_OBJECT
public:
    CostTab(TkvMessageBox *msgBox, QWidget *parent);

    // The code of the cost taken into edit.
    QString COST_ID;
    bool isEditing() const { return m_editing; }

public Q_SLOTS:
    void tabCostsShow();
    void btnCostsSaveClick();
    void btnCostsEditClick();
    void btnCostsDeleteClick();
    void btnCostsSearchClick();
    void btnCostsReportClick();

    void cmbCSTG_DescriptionChange();
    void cmbCOST_CSTG_IDChange();

    void InitCostGrid();
    void FillCostGroupCombos();
    void LoadCosts();

private:
    // Adds the entry panel as a new cost, or replaces the cost under edit.
    StoreResult StoreCost();
    void selectGroup(int index);
    void groupNameEdited(const QString &text);
    void endEdit();

    bool m_editing = false;
    TkvGrid *sgCosts = nullptr;
    TkvLabel *lblCOST_ID = nullptr;
    QLineEdit *edtCOST_ID = nullptr;
    QLineEdit *edtCOST_Name = nullptr;
    QComboBox *cmbCSTG_Description = nullptr;
    QComboBox *cmbCOST_CSTG_ID = nullptr;
    TkvButton *btnCostsSave = nullptr;
};
