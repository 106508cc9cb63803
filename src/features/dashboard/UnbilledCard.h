#pragma once

#include "dashboard/DashboardCard.h"
#include "data/Dashboard.h"

#include <QList>

class QLabel;

// What was delivered and not yet billed: the open orders, their tonnes and (for the roles that see
// amounts) their estimated value, and the largest customers among them. For those roles each
// customer is a link that starts a new invoice for them (customerChosen).
class UnbilledCard : public DashboardCard
{
    Q_OBJECT
public:
    explicit UnbilledCard(QWidget *parent);

    void showFigures(const Dashboard::Reading &reading);

Q_SIGNALS:
    void customerChosen(const QString &code);

private:
    static constexpr int NameWidth = 170; // a longer name is cut short, whole in its tool tip

    QLabel *m_orders = nullptr;
    QLabel *m_tonnes = nullptr;
    QLabel *m_value = nullptr;
    QList<QLabel *> m_names;
    QList<QLabel *> m_tonnesOf;
    QList<QLabel *> m_valueOf;
};
