/*
 * Turns a Dashboard::Reading into up to three BarPlot descriptions and puts them on views from the
 * charts module. Each builder picks a unit for amounts, divides the values by it, computes round
 * steps for the value axis, and sets a figure function that multiplies back for the text shown
 * under the mouse. plot() makes a box on its first use and keeps it. When the module cannot be
 * opened, a label with the reason takes the view's place and only the legend is filled.
 * showReading resets a step counter, and showNextPlot chains zero-delay timers until the third
 * step, then emits shown().
 */
#include "dashboard/DashboardCharts.h"

#include "dashboard/BarPlot.h"

#include "dashboard/DashboardText.h"
#include "util/NumberText.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/Look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// The program's colours for the series, the largest first; "the rest" in a quiet grey.
QColor seriesColor(int index, bool rest)
{
    static const QList<QColor> colors = {Look::Red, Look::Text, Look::Blue, Look::HomeButton,
                                         QColor(0x1F, 0x49, 0x7C)};
    // The index wraps around the five colours: index 5 gets the first colour again.
    return rest ? QColor(0xBD, 0xBD, 0xBD) : colors.at(index % colors.size());
}

// Amounts on an axis in a unit that keeps its labels short.
struct AmountUnit
{
    double size;
    QString name;
};

// Example: a largest amount of 2.5e10 gives billions, 5e7 gives millions, and anything below 1e7
// stays in rials with size 1.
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
    // Example: largest 1700 gives rough 425, power 100 and f 4.25, so the step is 5 × 100 = 500.
    // Largest 3 gives rough 0.75, so the step is 1.
    const double rough = largest / 4;
    if (rough <= 1)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / power;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
}

// A plot with the program's fonts and colours.
BarPlot newPlot(const QString &title)
{
    BarPlot plot;
    plot.title = title;
    plot.titleFont = AppFonts::melisa(14, true);
    plot.labelFont = AppFonts::melisa(11);
    plot.textColor = Look::Text;
    plot.gridColor = QColor(0xE0, 0xE0, 0xE0);
    return plot;
}

// Values from 0 up in round steps at the right edge, each label the program's way.
void setValueSteps(BarPlot &plot, double largest, const std::function<QString(double)> &label)
{
    const double step = roundStep(largest);
    // Rounds the top up to a whole number of steps. Largest 1700 with step 500 gives top 2000;
    // largest 0 gives step 1 and top 1, so the axis is never empty.
    plot.top = qMax(step, step * std::ceil(largest / step));
    // The half-step slack keeps the top step even when i * step misses it by a floating-point
    // error. With top 2000, the labels are at 0, 500, 1000, 1500 and 2000.
    for (int i = 0; i * step <= plot.top + step / 2; ++i)
        plot.steps.append({i * step, label(i * step)});
}

BarPlot::Set newSet(const QString &name, const QList<double> &values, double scale, const QColor &color)
{
    BarPlot::Set set{name, {}, color};
    set.values.reserve(values.size());
    // Values are stored in the axis' unit; the figure function multiplies them back.
    for (double value : values)
        set.values.append(value / scale);
    return set;
}

// A series' sets in the program's colours, the largest first.
void appendSets(BarPlot &plot, const QList<Dashboard::Series> &series, double scale)
{
    for (int i = 0; i < series.size(); ++i) {
        const Dashboard::Series &one = series.at(i);
        // The colour follows the position in the list, so the series' order decides each set's
        // colour.
        plot.sets.append(
            newSet(one.rest ? DashboardText::rest() : one.name, one.values, scale, seriesColor(i, one.rest)));
    }
}

// The largest stack (or bar) of a series.
double largestOf(const QList<Dashboard::Series> &series, bool stacked)
{
    double largest = 0;
    // The count of categories comes from the first series; every other series must have at least
    // as many values, or at() goes out of range. With no series the result is 0.
    const qsizetype categories = series.isEmpty() ? 0 : series.first().values.size();
    for (qsizetype i = 0; i < categories; ++i) {
        double stack = 0;
        for (const Dashboard::Series &one : series)
            stack = stacked ? stack + one.values.at(i) : qMax(stack, one.values.at(i));
        largest = qMax(largest, stack);
    }
    return largest;
}

BarPlot tonnesPlot(const Dashboard::Reading &reading)
{
    BarPlot plot = newPlot(QStringLiteral("تناژ روزانه در %1 روز اخیر (تن)").arg(Dashboard::PlotDays));
    for (const QString &day : reading.period.days)
        plot.categories << DashboardText::day(day);
    // Labels every fifth day, counted back from the last.
    plot.nameEvery = 5;
    plot.stacked = true;
    // Scale 1: the tonnes go on the axis as they are.
    appendSets(plot, reading.tonnesPerDay, 1);
    setValueSteps(plot, largestOf(reading.tonnesPerDay, true),
                  [](double tonnes) { return NumberText::money(tonnes); });
    plot.figure = [](double tonnes) { return DashboardText::tonnes(tonnes * 1000); };
    return plot;
}

QStringList monthNames(const Dashboard::Reading &reading)
{
    QStringList names;
    for (const HijriMonths::Month &month : reading.period.months)
        names << DashboardText::month(month);
    return names;
}

BarPlot invoicedPlot(const Dashboard::Reading &reading)
{
    // Both series together pick a single unit, so their bars share one axis.
    const QList<Dashboard::Series> both = {reading.invoicedPerMonth, reading.invoicedYearBefore};
    const AmountUnit unit = amountUnit(largestOf(both, false));
    BarPlot plot = newPlot(QStringLiteral("فروش ماهانه و سال قبل (%1)").arg(unit.name));
    // Needs at least one month in the period, since first() and last() on an empty list are
    // undefined.
    const HijriMonths::Month first = reading.period.months.first();
    const HijriMonths::Month last = reading.period.months.last();
    plot.barWidth = 0.8;
    plot.sets.append(newSet(DashboardText::monthSpan(first, last), reading.invoicedPerMonth.values, unit.size,
                            seriesColor(0, false)));
    // The year before is the same span shifted back twelve months and drawn in the grey used for
    // "the rest".
    plot.sets.append(
        newSet(DashboardText::monthSpan(HijriMonths::add(first, -12), HijriMonths::add(last, -12)),
               reading.invoicedYearBefore.values, unit.size, seriesColor(0, true)));
    plot.categories = monthNames(reading);
    plot.nameEvery = 2;
    // Example: a largest amount of 3e8 gives the millions unit, so the axis is built for 300.
    setValueSteps(plot, largestOf(both, false) / unit.size,
                  [](double value) { return NumberText::money(value); });
    // The unit is captured by value. A bar of 2.5 in millions shows 2,500,000 rials.
    plot.figure = [unit](double value) { return DashboardText::rials(value * unit.size); };
    return plot;
}

BarPlot costsPlot(const Dashboard::Reading &reading)
{
    // Stacked, so the unit is chosen by the tallest month's total, not its largest single group.
    const AmountUnit unit = amountUnit(largestOf(reading.costsPerMonth, true));
    BarPlot plot = newPlot(QStringLiteral("هزینه ماهانه به تفکیک گروه (%1)").arg(unit.name));
    plot.stacked = true;
    appendSets(plot, reading.costsPerMonth, unit.size);
    plot.categories = monthNames(reading);
    plot.nameEvery = 2;
    setValueSteps(plot, largestOf(reading.costsPerMonth, true) / unit.size,
                  [](double value) { return NumberText::money(value); });
    plot.figure = [unit](double value) { return DashboardText::rials(value * unit.size); };
    return plot;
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
    // Already made: the existing box is returned as it is.
    if (slot.box)
        return slot;
    slot.box = new QFrame(this);
    slot.box->setObjectName(QStringLiteral("pnl%1Plot").arg(name));
    Look::fill(slot.box, Look::White);
    QString unavailable;
    // Each slot asks for the module on its own.
    slot.plots = BarPlots::module(&unavailable);
    if (slot.plots) {
        slot.view = slot.plots->newView(slot.box);
    } else {
        auto *reason = new QLabel(unavailable, slot.box);
        reason->setWordWrap(true);
        reason->setAlignment(Qt::AlignCenter);
        slot.view = reason;
    }
    slot.view->setObjectName(QStringLiteral("cht%1").arg(name));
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
    // Boxes join the row in the order they are first made, which follows the order in which
    // showNextPlot steps.
    layout()->addWidget(slot.box);
    return slot;
}

// The legend holds one coloured square per set. Names are HTML-escaped so that a "<" or "&" in a
// name shows as written. The view's accessible name is the title even when it is the fallback
// label.
void DashboardCharts::show(Plot &slot, const BarPlot &plot)
{
    QStringList entries;
    for (const BarPlot::Set &set : plot.sets)
        entries << QStringLiteral("<span style=\"color: %1;\">&#9632;</span>&nbsp;%2")
                       .arg(set.color.name(), set.name.toHtmlEscaped());
    slot.legend->setText(QStringLiteral("<span style=\"color: %1;\">%2</span>")
                             .arg(Look::Text.name(), entries.join(QStringLiteral(" &nbsp;&nbsp; "))));
    slot.view->setAccessibleName(plot.title);
    // Without the module only the legend changes.
    if (slot.plots)
        slot.plots->show(slot.view, plot);
}

void DashboardCharts::showReading(const Dashboard::Reading &reading)
{
    // A reading that arrives while stepping replaces the old one and restarts from the first plot.
    // No second timer is started, so only one chain runs.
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
    // Read at every step, because showReading may have swapped the reading in between.
    const bool amounts = m_reading.withAmounts;
    // Post-increment: the case uses the old value, so after the costs case m_next is 3.
    switch (m_next++) {
    case 0:
        show(plot(m_tonnes, QStringLiteral("Tonnes")), tonnesPlot(m_reading));
        break;
    case 1:
        if (amounts)
            show(plot(m_invoiced, QStringLiteral("Invoiced")), invoicedPlot(m_reading));
        break;
    case 2:
        if (amounts)
            show(plot(m_costs, QStringLiteral("Costs")), costsPlot(m_reading));
        break;
    default:
        break;
    }
    // Runs at every step, so boxes made for a role that sees amounts are hidden when a reading
    // without amounts comes.
    for (QWidget *box : {m_invoiced.box, m_costs.box})
        if (box)
            box->setVisible(amounts);
    // After the costs step, m_next is 3.
    if (m_next > 2) {
        m_stepping = false;
        Q_EMIT shown();
        return;
    }
    QTimer::singleShot(0, this, &DashboardCharts::showNextPlot);
}
