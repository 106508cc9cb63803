#pragma once

#include <QFrame>

class QGridLayout;
class QLabel;

// The frame every block of the dashboard sits in: white, a thin border, its title in the program's
// red, the figures in a grid below it.
class DashboardCard : public QFrame
{
    Q_OBJECT
public:
    DashboardCard(const QString &objectName, const QString &title, QWidget *parent);

protected:
    QGridLayout *grid() const { return m_grid; }
    // A caption in the first column of `row` and its figure beside it; the figure is returned.
    QLabel *addFigure(int row, const QString &caption, const QString &figureName, bool large = false);
    QLabel *addLabel(const QString &objectName, int pixelSize, bool bold = false);

private:
    QGridLayout *m_grid = nullptr;
};
