#pragma once

#include "dashboard/DashboardCard.h"
#include "data/Dashboard.h"

#include <QList>

class QLabel;

// Today's or this month's figures: trucks, tonnes with the largest articles, and (for the roles that
// see amounts) sales and costs. Its labels are named after the card: lblTodayTrucks, lblMonthTonnes...
class FigureCard : public DashboardCard
{
    Q_OBJECT
public:
    // name: "Today" or "Month".
    FigureCard(const QString &name, const QString &title, QWidget *parent);

    void showFigures(const Dashboard::Figures &figures, bool withAmounts);

    static constexpr int ArticleRows = 3;

private:
    QLabel *m_trucks = nullptr;
    QLabel *m_tonnes = nullptr;
    QLabel *m_invoiced = nullptr;
    QLabel *m_costs = nullptr;
    QList<QLabel *> m_articleNames;
    QList<QLabel *> m_articleTonnes;
};
