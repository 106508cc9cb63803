#pragma once

#include "data/Dashboard.h"

#include <QWidget>

class QLabel;
struct BarPlot;
class BarPlots;

// The dashboard's three plots, side by side: tonnes per day of the last thirty days by article,
// sales per month of the last twelve against the year before, and costs per month by cost group.
// Time runs right to left, as the screens read; the roles that do not see amounts get the first only.
// The plots are made at the first reading, so they cost the home screen's first paint nothing.
class DashboardCharts : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardCharts(QWidget *parent);

    // Shows the reading's plots, one at each turn of the event loop; shown() once all are up.
    void showReading(const Dashboard::Reading &reading);
    bool isShowing() const { return m_stepping; }

Q_SIGNALS:
    void shown();

private:
    void showNextPlot();

    // A plot in its white box, its legend below it (wrapped, so no name is cut short).
    struct Plot
    {
        QWidget *box = nullptr;
        QWidget *view = nullptr; // the plot, or why plots cannot be drawn
        QLabel *legend = nullptr;
        const BarPlots *plots = nullptr; // what draws on the view; null when it could not be opened
    };
    Plot &plot(Plot &slot, const QString &name);
    static void show(Plot &slot, const BarPlot &plot);

    Plot m_tonnes;
    Plot m_invoiced;
    Plot m_costs;
    Dashboard::Reading m_reading; // the one being put on the plots
    int m_next = 0;
    bool m_stepping = false;
};
