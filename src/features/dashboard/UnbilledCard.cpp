#include "dashboard/UnbilledCard.h"

#include "dashboard/DashboardText.h"
#include "widgets/look/Look.h"

#include <QGridLayout>
#include <QLabel>

UnbilledCard::UnbilledCard(QWidget *parent)
    : DashboardCard(QStringLiteral("pnlUnbilled"), QStringLiteral("تحویل شده، فاکتور نشده"), parent)
{
    m_orders = addFigure(0, QStringLiteral("حواله باز"), QStringLiteral("lblOpenOrders"), true);
    m_tonnes = addFigure(1, QStringLiteral("تناژ"), QStringLiteral("lblOpenTonnes"));
    m_value = addFigure(2, QStringLiteral("ارزش تقریبی"), QStringLiteral("lblOpenValue"));
    m_value->setToolTip(QStringLiteral("به آخرین فی فاکتور شده هر کالا، بدون مالیات"));
    grid()->setColumnStretch(1, 0);
    grid()->setColumnStretch(2, 1);
    for (int i = 0; i < Dashboard::Largest; ++i) {
        const QString n = QString::number(i + 1);
        QLabel *name = addLabel(QStringLiteral("lblUnbilled") + n, 13);
        name->setTextFormat(Qt::RichText);
        name->setMaximumWidth(NameWidth);
        connect(name, &QLabel::linkActivated, this, &UnbilledCard::customerChosen);
        QLabel *tonnes = addLabel(QStringLiteral("lblUnbilledTonnes") + n, 13);
        QLabel *value = addLabel(QStringLiteral("lblUnbilledValue") + n, 13);
        grid()->addWidget(name, 3 + i, 0);
        grid()->addWidget(tonnes, 3 + i, 1);
        grid()->addWidget(value, 3 + i, 2);
        m_names << name;
        m_tonnesOf << tonnes;
        m_valueOf << value;
    }
}

void UnbilledCard::showFigures(const Dashboard::Reading &reading)
{
    const bool amounts = reading.withAmounts;
    m_orders->setText(DashboardText::count(reading.openOrders));
    m_tonnes->setText(DashboardText::tonnes(reading.openKg));
    m_value->setVisible(amounts);
    findChild<QLabel *>(QStringLiteral("lblOpenValueCaption"))->setVisible(amounts);
    m_value->setText(amounts && reading.openValue ? DashboardText::rials(double(*reading.openValue)) : QString());
    for (int i = 0; i < Dashboard::Largest; ++i) {
        const bool shown = i < reading.unbilled.size();
        const Dashboard::UnbilledCustomer customer = shown ? reading.unbilled.at(i) : Dashboard::UnbilledCustomer();
        const QString name =
            m_names.at(i)
                ->fontMetrics()
                .elidedText(customer.name.isEmpty() ? customer.code : customer.name, Qt::ElideRight, NameWidth)
                .toHtmlEscaped();
        // Only the roles that may write an invoice get the link.
        m_names.at(i)->setText(!shown ? QString()
                               : amounts ? QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
                                               .arg(customer.code.toHtmlEscaped(), Look::Red.name(), name)
                                         : name);
        m_names.at(i)->setToolTip(shown ? customer.name : QString());
        // A link takes Tab and Enter as well as the mouse; a plain name is no stop on the way.
        const bool link = shown && amounts;
        m_names.at(i)->setTextInteractionFlags(link ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                                    : Qt::NoTextInteraction);
        m_names.at(i)->setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
        m_tonnesOf.at(i)->setText(shown ? DashboardText::tonnes(customer.kg) : QString());
        m_valueOf.at(i)->setText(shown && amounts && customer.value ? DashboardText::rials(double(*customer.value))
                                                                      : QString());
    }
}
