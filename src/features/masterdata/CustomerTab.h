#pragma once

#include "masterdata/BaseDataTab.h"
#include "data/CustomerStore.h"

#include <QList>

class QScrollArea;

// The customer tab "مشتری ها": every customer in sgCustomers beside the entry panel "مشخصات مشتری ها".
// The tab keeps its own record under edit (CUST_ID): the add button updates that customer while it is
// under edit and adds otherwise, whatever another screen has left in EditMode.
class CustomerTab : public BaseDataTab
{
    Q_OBJECT
public:
    CustomerTab(TkvMessageBox *msgBox, QWidget *parent);

    // The code of the customer taken into edit (kept after the edit ends, as it always was).
    QString CUST_ID;
    bool isEditing() const { return m_editing; }

    void scrollToTop();

public Q_SLOTS:
    void tabCustomersShow();
    void btnCustomerAddClick();
    void btnCustomerEditClick();
    void btnCustomerDeleteClick();
    void btnCustomerSearchClick();
    void btnCustomerInvoicesClick();
    void btnCustomerOrdersClick();

    void InitCustomerGrid();
    void ClearCustomerFields();
    void LoadCustomers();

private:
    struct Field
    {
        QString column;
        QString Customer::*member;
        QString label;
        QString header;
        int width;
        QWidget *edit; // QLineEdit or QPlainTextEdit; null for CUST_Author
    };

    QWidget *buildEntryPanel();
    Customer entered() const;
    void showCustomer(const Customer &customer);
    void fillGrid();
    void endEdit();
    void openList(int kind);
    const Field *field(const QString &column) const;

    QList<Field> m_fields;
    bool m_editing = false;
    QScrollArea *sbxCustomer = nullptr;
    TkvGrid *sgCustomers = nullptr;
    TkvButton *btnCustomerAdd = nullptr;
};
