// The bar plots of dashboard/BarPlot.h over Qt Charts.
#include "dashboard/BarPlot.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLegend>
#include <QStackedBarSeries>
#include <QToolTip>

namespace {

QChart *newChart(const BarPlot &plot)
{
    auto *chart = new QChart;
    chart->setLayoutDirection(Qt::RightToLeft);
    chart->setTitle(plot.title);
    chart->setTitleFont(plot.titleFont);
    chart->setTitleBrush(plot.textColor);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->hide(); // the dashboard writes its own, wrapped under the plot
    return chart;
}

// Categories along the bottom, the first at the right; every n-th is named, counted back from the
// last, so the labels stand upright and the latest day or month always has its name.
void addCategoryAxis(QChart *chart, QAbstractBarSeries *series, const BarPlot &plot)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const QStringList &categories = plot.categories;
    const int every = qMax(1, plot.nameEvery);
    for (qsizetype i = 0; i < categories.size(); ++i)
        if ((categories.size() - 1 - i) % every == 0)
            axis->append(categories.at(i), double(i));
    // A category of room at either end, where the outermost names stand.
    axis->setRange(-1.5, double(categories.size()) + 0.5);
    axis->setReverse(true);
    axis->setLabelsFont(plot.labelFont);
    axis->setLabelsColor(plot.textColor);
    axis->setGridLineVisible(false);
    chart->addAxis(axis, Qt::AlignBottom);
    series->attachAxis(axis);
}

void addValueAxis(QChart *chart, QAbstractBarSeries *series, const BarPlot &plot)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const auto &step : plot.steps)
        axis->append(step.second, step.first);
    axis->setRange(0, plot.top);
    axis->setLabelsFont(plot.labelFont);
    axis->setLabelsColor(plot.textColor);
    axis->setGridLineColor(plot.gridColor);
    chart->addAxis(axis, Qt::AlignRight);
    series->attachAxis(axis);
}

class QtBarPlots : public BarPlots
{
public:
    QWidget *newView(QWidget *parent) const override
    {
        auto *view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        view->setFrameShape(QFrame::NoFrame);
        view->setFocusPolicy(Qt::NoFocus);
        return view;
    }

    void show(QWidget *widget, const BarPlot &plot) const override
    {
        auto *view = static_cast<QChartView *>(widget);
        QChart *chart = newChart(plot);
        QAbstractBarSeries *series = nullptr;
        if (plot.stacked)
            series = new QStackedBarSeries;
        else
            series = new QBarSeries;
        series->setBarWidth(plot.barWidth);
        for (const BarPlot::Set &one : plot.sets) {
            auto *set = new QBarSet(one.name);
            for (double value : one.values)
                set->append(value);
            set->setColor(one.color);
            set->setBorderColor(one.color);
            series->append(set);
        }
        chart->addSeries(series);
        addCategoryAxis(chart, series, plot);
        addValueAxis(chart, series, plot);
        // The exact figure of a bar under the mouse.
        const QStringList categories = plot.categories;
        const std::function<QString(double)> figure = plot.figure;
        QObject::connect(series, &QAbstractBarSeries::hovered, series,
                         [categories, figure](bool on, int index, QBarSet *set) {
                             if (!on) {
                                 QToolTip::hideText();
                                 return;
                             }
                             QToolTip::showText(
                                 QCursor::pos(),
                                 QStringLiteral("%1\n%2: %3")
                                     .arg(categories.value(index), set->label(),
                                          figure ? figure(set->at(index)) : QString::number(set->at(index))));
                         });
        QChart *old = view->chart();
        view->setChart(chart);
        delete old;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const BarPlots *kvBarPlots()
{
    static const QtBarPlots plots;
    return &plots;
}
