#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QFormLayout;
class QFrame;
class QVBoxLayout;
class QLineEdit;
class TkvButton;
class DateEdit;

// One item of the period drop-down: its caption and the period keyword it stands for. The keywords
// SelectedDate and CustomerSelected show their sub-panel instead of applying anything.
struct PeriodChoice
{
    QString caption;
    QString keyword;
};

// The filter panel of the order and invoice lists (objectName scrlbxFilter, 300 pixels wide): the
// period drop-down, a date range with two Solar Hijri date boxes, and a customer chosen through the
// list screen. It asks its screen to apply a filter with filterRequested; the screen owns the list.
// Enter in a date box applies the date range, Enter in the customer code box that customer.
class PeriodFilterPanel : public QScrollArea
{
    Q_OBJECT
public:
    // What the panel shows of a chosen customer; the screen that owns the panel reads it from its store.
    struct CustomerCard
    {
        QString code;
        QString name;
        QString phone;
    };
    using CustomerLookup = std::function<std::optional<CustomerCard>(const QString &code)>;

    // customerHeading: the heading over the customer choice.
    PeriodFilterPanel(const QList<PeriodChoice> &choices, const QString &customerHeading,
                       CustomerLookup lookup, QWidget *parent);

    void setDatesToToday();

    QComboBox *dateSelect() const { return cbbDateSelect; }
    DateEdit *fromDate() const { return dtpckrFromDate; }
    DateEdit *toDate() const { return dtpckrToDate; }

    // A further framed section under a heading, below the panel's own, for a register's other
    // filters; the register fills its form.
    QFormLayout *addSection(const QString &title);

public Q_SLOTS:
    void cbbDateSelectChange(int index);
    void btnApplyFilterClick();
    void btnCUST_Code_SelectClick();

Q_SIGNALS:
    void filterRequested(const QString &keyword, const QString &first, const QString &second);

private:
    void customerPicked();
    void applyTypedCustomer();

    QList<PeriodChoice> m_choices;
    CustomerLookup m_lookup;
    QComboBox *cbbDateSelect = nullptr;
    QFrame *pnlSelectionDate = nullptr;
    DateEdit *dtpckrFromDate = nullptr;
    DateEdit *dtpckrToDate = nullptr;
    TkvButton *btnApplyFilter = nullptr;
    QFrame *pnlCustomerSelect = nullptr;
    QLineEdit *edtCUST_Code = nullptr;
    TkvButton *btnCUST_Code_Select = nullptr;
    QLineEdit *edtCUST_Name = nullptr;
    QLineEdit *edtCUST_Tel1 = nullptr;
    QVBoxLayout *m_column = nullptr;
};
