#include "dashboard/DashboardLoader.h"

#include "app/Access.h"
#include "app/BackgroundRead.h"
#include "app/HandOver.h"
#include "util/Clock.h"

DashboardLoader::DashboardLoader(QObject *parent) : QObject(parent)
{
    connect(HandOver::notifier(), &HandOverNotifier::raised, this, [this](HandOver::Flag flag) {
        // Only looked at, never lowered: the lists take these flags.
        if (flag == HandOver::Flag::OrdersChanged || flag == HandOver::Flag::InvoicesChanged ||
            flag == HandOver::Flag::DocumentsChanged)
            changed();
    });
    m_dayTimer.setSingleShot(true);
    connect(&m_dayTimer, &QTimer::timeout, this, [this] {
        armDayTimer();
        changed();
    });
    armDayTimer();
}

DashboardLoader::~DashboardLoader() = default;

void DashboardLoader::setActive(bool active)
{
    m_active = active;
    if (m_active)
        start();
}

void DashboardLoader::changed()
{
    if (m_active)
        start();
}

bool DashboardLoader::isReading() const
{
    return m_read && m_read->isRunning();
}

void DashboardLoader::start()
{
    if (isReading()) {
        m_again = true;
        return;
    }
    m_again = false;
    const Dashboard::Period period = Dashboard::Period::ending(Clock::today());
    const bool amounts = Access::maySeeAmounts(CurrentUserRoll);
    // The last reading may be the one whose finished() is running: it goes once that has returned.
    if (m_read)
        m_read.release()->deleteLater();
    auto result = std::make_shared<Dashboard::Reading>();
    m_result = result;
    m_read = std::make_unique<BackgroundRead>(
        [result, period, amounts](const QString &connection, const std::atomic_bool &stop) {
            *result = Dashboard::read(connection, period, amounts, &stop);
        });
    connect(m_read.get(), &BackgroundRead::finished, this, &DashboardLoader::finished);
}

void DashboardLoader::finished(const QString &error)
{
    if (!error.isEmpty())
        Q_EMIT failed(error); // read again at the next change or showing
    else if (!m_again)
        Q_EMIT loaded(*m_result);
    if (m_again && m_active)
        start();
}

void DashboardLoader::armDayTimer()
{
    const QDateTime now = Clock::now();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    // A second past midnight, so the clock reads the new day when the timer comes.
    m_dayTimer.start(int(qBound(qint64(1000), now.msecsTo(midnight) + 1000, qint64(24 * 3600 * 1000))));
}
