#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The indicator simulator program (tools/kvscalesim) driven by commands, for tests that need a
// weighbridge on a serial port. The port is a link in a folder of its own that stays valid across
// a pulled cable.
class ScaleSimProcess
{
public:
    ScaleSimProcess() = default;
    ~ScaleSimProcess();

    // Starts the simulator; false with the reason in error() when it cannot.
    bool start(const QString &protocol = QStringLiteral("toledo"), int rate = 10);
    // Sends one command ("weight 24360 stable", "pull", ...) and waits for its answer.
    bool command(const QString &line);
    QString port() const { return m_link; }
    QString error() const { return m_error; }

private:
    bool awaitLine(const QByteArray &prefix);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_link;
    QString m_error;
};
