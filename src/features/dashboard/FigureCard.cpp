#include "dashboard/FigureCard.h"

#include "dashboard/DashboardText.h"

#include <QGridLayout>
#include <QLabel>

FigureCard::FigureCard(const QString &name, const QString &title, QWidget *parent)
    : DashboardCard(QStringLiteral("pnl") + name, title, parent)
{
    const QString prefix = QStringLiteral("lbl") + name;
    m_trucks = addFigure(0, QStringLiteral("کامیون (حواله)"), prefix + QStringLiteral("Trucks"), true);
    m_tonnes = addFigure(1, QStringLiteral("تناژ"), prefix + QStringLiteral("Tonnes"), true);
    for (int i = 0; i < ArticleRows; ++i) {
        QLabel *article = addLabel(prefix + QStringLiteral("Article%1").arg(i + 1), 12);
        QLabel *tonnes = addLabel(prefix + QStringLiteral("ArticleTonnes%1").arg(i + 1), 12);
        article->setContentsMargins(12, 0, 0, 0);
        grid()->addWidget(article, 2 + i, 0);
        grid()->addWidget(tonnes, 2 + i, 1);
        m_articleNames << article;
        m_articleTonnes << tonnes;
    }
    m_invoiced = addFigure(2 + ArticleRows, QStringLiteral("فروش"), prefix + QStringLiteral("Invoiced"));
    m_costs = addFigure(3 + ArticleRows, QStringLiteral("هزینه"), prefix + QStringLiteral("Costs"));
}

void FigureCard::showFigures(const Dashboard::Figures &figures, bool withAmounts)
{
    m_trucks->setText(DashboardText::count(figures.trucks));
    m_tonnes->setText(DashboardText::tonnes(figures.kg));
    for (int i = 0; i < ArticleRows; ++i) {
        const bool shown = i < figures.articles.size();
        // Past the rows there is room for, the last row sums the rest.
        const bool rest = shown && i == ArticleRows - 1 && figures.articles.size() > ArticleRows;
        double kg = 0;
        for (qsizetype a = i; shown && a < (rest ? figures.articles.size() : i + 1); ++a)
            kg += figures.articles.at(a).kg;
        m_articleNames.at(i)->setText(!shown ? QString() : rest ? DashboardText::rest() : figures.articles.at(i).name);
        m_articleTonnes.at(i)->setText(shown ? DashboardText::tonnes(kg) : QString());
    }
    for (QLabel *amount : {m_invoiced, m_costs}) {
        amount->setVisible(withAmounts);
        if (QWidget *caption = findChild<QLabel *>(amount->objectName() + QStringLiteral("Caption")))
            caption->setVisible(withAmounts);
    }
    m_invoiced->setText(withAmounts ? DashboardText::rials(figures.invoiced) : QString());
    m_costs->setText(withAmounts ? DashboardText::rials(figures.costs) : QString());
}
