#include "dashboard/DashboardPanel.h"

#include "app/HandOver.h"
#include "dashboard/DashboardCharts.h"
#include "dashboard/DashboardLoader.h"
#include "dashboard/FigureCard.h"
#include "dashboard/UnbilledCard.h"
#include "util/Clock.h"
#include "widgets/frames/GuardedSlot.h"
#include "widgets/frames/RoleGate.h"
#include "widgets/frames/Screens.h"
#include "widgets/look/AppFonts.h"
#include "widgets/look/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DashboardPanel::DashboardPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlDashboard"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(AppFonts::melisa(13));

    m_today = new FigureCard(QStringLiteral("Today"), QStringLiteral("امروز"), this);
    m_month = new FigureCard(QStringLiteral("Month"), QStringLiteral("این ماه"), this);
    m_unbilled = new UnbilledCard(this);
    m_charts = new DashboardCharts(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblDashboardStatus"));
    m_status->setFont(AppFonts::melisa(11));
    QPalette grey = m_status->palette();
    grey.setColor(QPalette::WindowText, Look::MessageText);
    m_status->setPalette(grey);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(8);
    cards->addWidget(m_today, 1);
    cards->addWidget(m_month, 1);
    cards->addWidget(m_unbilled, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 4);
    column->setSpacing(6);
    column->addLayout(cards);
    column->addWidget(m_charts, 1);
    column->addWidget(m_status);

    m_loader = new DashboardLoader(this);
    connect(m_loader, &DashboardLoader::loaded, this, &DashboardPanel::showReading);
    connect(m_loader, &DashboardLoader::failed, this, &DashboardPanel::showFailure);
    connect(m_charts, &DashboardCharts::shown, this, &DashboardPanel::shown);
    guardedConnect(m_unbilled, &UnbilledCard::customerChosen, this, &DashboardPanel::openInvoice);
}

void DashboardPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_loader->setActive(true);
}

void DashboardPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_loader->setActive(false);
}

void DashboardPanel::showReading(const Dashboard::Reading &reading)
{
    m_today->showFigures(reading.today, reading.withAmounts);
    m_month->showFigures(reading.month, reading.withAmounts);
    m_unbilled->showFigures(reading);
    m_charts->showReading(reading);
    m_status->setText(QStringLiteral("ارقام %1، خوانده شده در %2")
                          .arg(reading.period.today, Clock::time().toString(QStringLiteral("HH:mm"))));
}

void DashboardPanel::showFailure(const QString &error)
{
    // Quietly, where the figures are: the panel reads again at the next change, and the screens that
    // write say themselves what went wrong with the database.
    m_status->setText(QStringLiteral("خواندن ارقام ممکن نشد: ") + error);
}

void DashboardPanel::openInvoice(const QString &customer)
{
    if (!RoleGate::check())
        return;
    InvoiceFormMode = FormMode::New;
    ShowFrame(QStringLiteral("frmInvoice"));
    // Handed over as the customer list hands a choice: the new invoice fills its lines from the
    // customer's open orders. An invoice entry that was open already takes it only if it is a new one.
    HandOver::handBack(Pick::Customers, customer);
}
