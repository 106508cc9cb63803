#pragma once

#include "data/Dashboard.h"

#include <QObject>
#include <QTimer>

#include <memory>

class BackgroundRead;

// When the dashboard reads its figures, and the reading itself, on a thread of its own. It reads
// when it becomes active (the home screen shown) with anything changed since: orders, invoices or
// cost documents saved here or at another station, the day turned over at midnight, another user
// signed in. While it is not active a change only marks the figures old. A change during a reading
// reads once more when that one is done.
class DashboardLoader : public QObject
{
    Q_OBJECT
public:
    explicit DashboardLoader(QObject *parent = nullptr);
    ~DashboardLoader() override;

    void setActive(bool active);
    // The figures are old: read again (now when active).
    void changed();
    bool isReading() const;

Q_SIGNALS:
    void loaded(const Dashboard::Reading &reading);
    void failed(const QString &error);

private:
    void start();
    void finished(const QString &error);
    void armDayTimer();
    bool stale() const;

    std::unique_ptr<BackgroundRead> m_read;
    std::shared_ptr<Dashboard::Reading> m_result;
    QTimer m_dayTimer;
    bool m_active = false;
    bool m_old = true;
    bool m_again = false;
    QString m_readDay;   // the day the figures are of
    bool m_readAmounts = false;
};
