#pragma once

#include <QWidget>

class DashboardCharts;
class DashboardLoader;
class FigureCard;
class QLabel;
class UnbilledCard;

namespace Dashboard {
struct Reading;
}

// The yard at a glance, beside the home screen's quick actions: today's and this month's trucks,
// tonnes, sales and costs, what was delivered and not yet billed, and three plots. The figures are
// read on a thread of their own while the panel is shown, and again after every change
// (DashboardLoader); what the signed-in role may not see is neither read nor shown.
class DashboardPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardPanel(QWidget *parent);

    DashboardLoader *loader() const { return m_loader; }

Q_SIGNALS:
    // A reading's figures and plots are all up.
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showReading(const Dashboard::Reading &reading);
    void showFailure(const QString &error);
    // A new invoice for the customer, filled from their open orders.
    void openInvoice(const QString &customer);

    DashboardLoader *m_loader = nullptr;
    FigureCard *m_today = nullptr;
    FigureCard *m_month = nullptr;
    UnbilledCard *m_unbilled = nullptr;
    DashboardCharts *m_charts = nullptr;
    QLabel *m_status = nullptr;
};
