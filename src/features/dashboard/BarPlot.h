#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A bar plot as the dashboard draws it, every text and colour decided: drawn by Qt Charts, which lives
// in a module of its own (libkvcharts, modules/charts) opened when the dashboard first shows its plots,
// so the program starts without it. The module sees only this header.
struct BarPlot
{
    struct Set
    {
        QString name;
        QList<double> values; // one per category, in the axis' unit
        QColor color;
    };

    QString title;
    QStringList categories; // the first at the right
    int nameEvery = 1;      // every n-th category is named, counted back from the last
    bool stacked = false;
    double barWidth = 0.75;
    QList<Set> sets;
    QList<QPair<double, QString>> steps; // the value axis' round steps and their labels, from 0 up
    double top = 1;
    std::function<QString(double)> figure; // the exact figure of a value, for the bar under the mouse
    QFont titleFont;
    QFont labelFont;
    QColor textColor;
    QColor gridColor;
};

class BarPlots
{
public:
    virtual ~BarPlots() = default;
    // An empty plot view: antialiased, no frame, never takes the focus.
    virtual QWidget *newView(QWidget *parent) const = 0;
    // Puts `plot` on a view newView() made, in place of what it showed.
    virtual void show(QWidget *view, const BarPlot &plot) const = 0;

    // Null, with the message to show, when the module cannot be opened.
    static const BarPlots *module(QString *error);
};

extern "C" {
using KvBarPlots = const BarPlots *(*)();
}
