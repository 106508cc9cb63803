#pragma once

#include "data/Dashboard.h"

#include <QObject>
#include <QTimer>

#include <memory>

class BackgroundRead;

// When the dashboard reads its figures, and the reading itself, on a thread of its own. It reads each
// time it becomes active (the home screen shown: the user back from another screen, another user
// signed in, a database restored), and while active after every change: orders, invoices or cost
// documents saved here or at another station, and the day turned over at midnight. A change during a
// reading reads once more when that one is done.
class DashboardLoader : public QObject
{
    Q_OBJECT
public:
    explicit DashboardLoader(QObject *parent = nullptr);
    ~DashboardLoader() override;

    void setActive(bool active);
    // The figures are old: read again when active.
    void changed();
    bool isReading() const;

Q_SIGNALS:
    void loaded(const Dashboard::Reading &reading);
    void failed(const QString &error);

private:
    void start();
    void finished(const QString &error);
    void armDayTimer();

    std::unique_ptr<BackgroundRead> m_read;
    std::shared_ptr<Dashboard::Reading> m_result;
    QTimer m_dayTimer;
    bool m_active = false;
    bool m_again = false;
};
