#include "dashboard/DashboardCharts.h"

#include "dashboard/DashboardText.h"
#include "util/NumberText.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/Look.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QStackedBarSeries>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// The program's colours for the series, the largest first; "the rest" in a quiet grey.
QColor seriesColor(int index, bool rest)
{
    static const QList<QColor> colors = {Look::Red, Look::Text, Look::Blue, Look::HomeButton, QColor(0x1F, 0x49, 0x7C)};
    return rest ? QColor(0xBD, 0xBD, 0xBD) : colors.at(index % colors.size());
}

// Amounts on an axis in a unit that keeps its labels short.
struct AmountUnit
{
    double size;
    QString name;
};

AmountUnit amountUnit(double largest)
{
    if (largest >= 1e10)
        return {1e9, QStringLiteral("میلیارد ریال")};
    if (largest >= 1e7)
        return {1e6, QStringLiteral("میلیون ریال")};
    return {1, QStringLiteral("ریال")};
}

// A round step (1, 2 or 5 times a power of ten, never below 1) for about four steps up to `largest`.
double roundStep(double largest)
{
    const double rough = largest / 4;
    if (rough <= 1)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / power;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setLayoutDirection(Qt::RightToLeft);
    chart->setTitle(title);
    chart->setTitleFont(AppFonts::melisa(14, true));
    chart->setTitleBrush(Look::Text);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    return chart;
}

// Categories along the bottom, the first at the right; every `every`-th is named, counted back from
// the last, so the labels stand upright and the latest day or month always has its name.
void addCategoryAxis(QChart *chart, QAbstractBarSeries *series, const QStringList &categories, int every)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (qsizetype i = 0; i < categories.size(); ++i)
        if ((categories.size() - 1 - i) % every == 0)
            axis->append(categories.at(i), double(i));
    // A category of room at either end, where the outermost names stand.
    axis->setRange(-1.5, double(categories.size()) + 0.5);
    axis->setReverse(true);
    axis->setLabelsFont(AppFonts::melisa(11));
    axis->setLabelsColor(Look::Text);
    axis->setGridLineVisible(false);
    chart->addAxis(axis, Qt::AlignBottom);
    series->attachAxis(axis);
}

// Values from 0 up in round steps at the right edge, each label the program's way.
void addValueAxis(QChart *chart, QAbstractBarSeries *series, double largest, const std::function<QString(double)> &label)
{
    const double step = roundStep(largest);
    const double top = qMax(step, step * std::ceil(largest / step));
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i * step <= top + step / 2; ++i)
        axis->append(label(i * step), i * step);
    axis->setRange(0, top);
    axis->setLabelsFont(AppFonts::melisa(11));
    axis->setLabelsColor(Look::Text);
    axis->setGridLineColor(QColor(0xE0, 0xE0, 0xE0));
    chart->addAxis(axis, Qt::AlignRight);
    series->attachAxis(axis);
}

QBarSet *newSet(const QString &name, const QList<double> &values, double scale, const QColor &color)
{
    auto *set = new QBarSet(name);
    for (double value : values)
        set->append(value / scale);
    set->setColor(color);
    set->setBorderColor(color);
    return set;
}

// A series' sets in the program's colours, the largest first.
void appendSets(QAbstractBarSeries *bars, const QList<Dashboard::Series> &series, double scale)
{
    for (int i = 0; i < series.size(); ++i) {
        const Dashboard::Series &one = series.at(i);
        bars->append(newSet(one.rest ? DashboardText::rest() : one.name, one.values, scale, seriesColor(i, one.rest)));
    }
}

// The exact figure of a bar under the mouse.
void explainBars(QAbstractBarSeries *series, const QStringList &categories, const std::function<QString(double)> &figure)
{
    QObject::connect(series, &QAbstractBarSeries::hovered, series, [categories, figure](bool on, int index, QBarSet *set) {
        if (!on) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), QStringLiteral("%1\n%2: %3").arg(categories.value(index), set->label(),
                                                                           figure(set->at(index))));
    });
}

// The largest stack (or bar) of a series.
double largestOf(const QList<Dashboard::Series> &series, bool stacked)
{
    double largest = 0;
    const qsizetype categories = series.isEmpty() ? 0 : series.first().values.size();
    for (qsizetype i = 0; i < categories; ++i) {
        double stack = 0;
        for (const Dashboard::Series &one : series)
            stack = stacked ? stack + one.values.at(i) : qMax(stack, one.values.at(i));
        largest = qMax(largest, stack);
    }
    return largest;
}

QChart *tonnesChart(const Dashboard::Reading &reading)
{
    QChart *chart = newChart(QStringLiteral("تناژ روزانه در %1 روز اخیر (تن)").arg(Dashboard::PlotDays));
    QStringList days;
    for (const QString &day : reading.period.days)
        days << DashboardText::day(day);
    auto *series = new QStackedBarSeries;
    series->setBarWidth(0.75);
    appendSets(series, reading.tonnesPerDay, 1);
    chart->addSeries(series);
    addCategoryAxis(chart, series, days, 5);
    const auto label = [](double tonnes) { return NumberText::money(tonnes); };
    addValueAxis(chart, series, largestOf(reading.tonnesPerDay, true), label);
    explainBars(series, days, [](double tonnes) { return DashboardText::tonnes(tonnes * 1000); });
    return chart;
}

QStringList monthNames(const Dashboard::Reading &reading)
{
    QStringList names;
    for (const HijriMonths::Month &month : reading.period.months)
        names << DashboardText::month(month);
    return names;
}

QChart *invoicedChart(const Dashboard::Reading &reading)
{
    const QList<Dashboard::Series> both = {reading.invoicedPerMonth, reading.invoicedYearBefore};
    const AmountUnit unit = amountUnit(largestOf(both, false));
    QChart *chart = newChart(QStringLiteral("فروش ماهانه و سال قبل (%1)").arg(unit.name));
    const HijriMonths::Month first = reading.period.months.first();
    const HijriMonths::Month last = reading.period.months.last();
    auto *series = new QBarSeries;
    series->setBarWidth(0.8);
    series->append(newSet(DashboardText::monthSpan(first, last), reading.invoicedPerMonth.values, unit.size,
                          seriesColor(0, false)));
    series->append(newSet(DashboardText::monthSpan(HijriMonths::add(first, -12), HijriMonths::add(last, -12)),
                          reading.invoicedYearBefore.values, unit.size, seriesColor(0, true)));
    chart->addSeries(series);
    const QStringList months = monthNames(reading);
    addCategoryAxis(chart, series, months, 2);
    addValueAxis(chart, series, largestOf(both, false) / unit.size, [](double value) { return NumberText::money(value); });
    explainBars(series, months, [unit](double value) { return DashboardText::rials(value * unit.size); });
    return chart;
}

QChart *costsChart(const Dashboard::Reading &reading)
{
    const AmountUnit unit = amountUnit(largestOf(reading.costsPerMonth, true));
    QChart *chart = newChart(QStringLiteral("هزینه ماهانه به تفکیک گروه (%1)").arg(unit.name));
    auto *series = new QStackedBarSeries;
    series->setBarWidth(0.75);
    appendSets(series, reading.costsPerMonth, unit.size);
    chart->addSeries(series);
    const QStringList months = monthNames(reading);
    addCategoryAxis(chart, series, months, 2);
    addValueAxis(chart, series, largestOf(reading.costsPerMonth, true) / unit.size,
                 [](double value) { return NumberText::money(value); });
    explainBars(series, months, [unit](double value) { return DashboardText::rials(value * unit.size); });
    return chart;
}

} // namespace

DashboardCharts::DashboardCharts(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlCharts"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
}

DashboardCharts::Plot &DashboardCharts::plot(Plot &slot, const QString &name)
{
    if (slot.box)
        return slot;
    slot.box = new QFrame(this);
    slot.box->setObjectName(QStringLiteral("pnl%1Plot").arg(name));
    Look::fill(slot.box, Look::White);
    slot.view = new QChartView(slot.box);
    slot.view->setObjectName(QStringLiteral("cht%1").arg(name));
    slot.view->setRenderHint(QPainter::Antialiasing);
    slot.view->setFrameShape(QFrame::NoFrame);
    slot.view->setFocusPolicy(Qt::NoFocus);
    slot.legend = new QLabel(slot.box);
    slot.legend->setObjectName(QStringLiteral("lbl%1Legend").arg(name));
    slot.legend->setFont(AppFonts::melisa(11));
    slot.legend->setTextFormat(Qt::RichText);
    slot.legend->setWordWrap(true);
    slot.legend->setContentsMargins(8, 0, 8, 6);
    auto *column = new QVBoxLayout(slot.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(slot.view, 1);
    column->addWidget(slot.legend);
    layout()->addWidget(slot.box);
    return slot;
}

void DashboardCharts::setChart(Plot &plot, QChart *chart)
{
    chart->legend()->hide();
    QStringList entries;
    for (QAbstractSeries *series : chart->series()) {
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets())
                entries << QStringLiteral("<span style=\"color: %1;\">&#9632;</span>&nbsp;%2")
                               .arg(set->color().name(), set->label().toHtmlEscaped());
        }
    }
    plot.legend->setText(QStringLiteral("<span style=\"color: %1;\">%2</span>")
                             .arg(Look::Text.name(), entries.join(QStringLiteral(" &nbsp;&nbsp; "))));
    plot.view->setAccessibleName(chart->title());
    QChart *old = plot.view->chart();
    plot.view->setChart(chart);
    delete old;
}

void DashboardCharts::showReading(const Dashboard::Reading &reading)
{
    m_reading = reading;
    m_next = 0;
    // A plot a turn of the event loop: put on its view, a plot costs the window a while (the chart's
    // layout and its texts), and three at once would hold it three times as long.
    if (!m_stepping) {
        m_stepping = true;
        QTimer::singleShot(0, this, &DashboardCharts::showNextPlot);
    }
}

void DashboardCharts::showNextPlot()
{
    const bool amounts = m_reading.withAmounts;
    switch (m_next++) {
    case 0:
        setChart(plot(m_tonnes, QStringLiteral("Tonnes")), tonnesChart(m_reading));
        break;
    case 1:
        if (amounts)
            setChart(plot(m_invoiced, QStringLiteral("Invoiced")), invoicedChart(m_reading));
        break;
    case 2:
        if (amounts)
            setChart(plot(m_costs, QStringLiteral("Costs")), costsChart(m_reading));
        break;
    default:
        break;
    }
    for (QWidget *box : {m_invoiced.box, m_costs.box})
        if (box)
            box->setVisible(amounts);
    if (m_next > 2) {
        m_stepping = false;
        Q_EMIT shown();
        return;
    }
    QTimer::singleShot(0, this, &DashboardCharts::showNextPlot);
}
