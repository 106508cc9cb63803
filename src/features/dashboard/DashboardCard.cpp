/*
 * Builds a white card with a border, a red title and a grid below the title. Subclasses call
 * addFigure to put caption and figure pairs in the grid's rows, and addLabel when they need a bare
 * styled label.
 */
#include "dashboard/DashboardCard.h"

#include "widgets/look/AppFonts.h"
#include "widgets/look/Look.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

DashboardCard::DashboardCard(const QString &objectName, const QString &title, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    // Needed so the style sheet's background and border are painted for this subclass.
    setAttribute(Qt::WA_StyledBackground);
    // Scoped to "#objectName" so only the frame itself gets the white box, not its child labels.
    setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #D6D6D6; }").arg(objectName));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto *caption = new QLabel(title, this);
    caption->setObjectName(objectName + QStringLiteral("Title"));
    caption->setFont(AppFonts::melisa(15, true));
    QPalette red = caption->palette();
    red.setColor(QPalette::WindowText, Look::Red);
    caption->setPalette(red);
    column->addWidget(caption);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(2);
    // Column 1 holds the figures and takes the spare width; the captions in column 0 keep their
    // size.
    m_grid->setColumnStretch(1, 1);
    column->addLayout(m_grid);
    // Keeps the grid at the top when the card is taller than its contents.
    column->addStretch();
}

// The label is only parented to the card; the caller places it in a layout.
QLabel *DashboardCard::addLabel(const QString &objectName, int pixelSize, bool bold)
{
    auto *label = new QLabel(this);
    label->setObjectName(objectName);
    label->setFont(AppFonts::melisa(pixelSize, bold));
    // Figures of digits only would otherwise take the left edge, away from their captions.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, Look::Text);
    label->setPalette(text);
    return label;
}

// Rows are chosen by the caller; giving the same row twice puts both pairs in the same cells.
QLabel *DashboardCard::addFigure(int row, const QString &caption, const QString &figureName, bool large)
{
    QLabel *name = addLabel(figureName + QStringLiteral("Caption"), 13);
    name->setText(caption);
    QLabel *figure = addLabel(figureName, large ? 18 : 14, true);
    // Screen readers announce the figure by its caption, since the caption is a separate label.
    figure->setAccessibleName(caption);
    grid()->addWidget(name, row, 0);
    grid()->addWidget(figure, row, 1);
    return figure;
}
