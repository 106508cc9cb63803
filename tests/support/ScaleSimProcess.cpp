#include "ScaleSimProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>

ScaleSimProcess::~ScaleSimProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(2000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool ScaleSimProcess::start(const QString &protocol, int rate)
{
    const QString program = QStringLiteral(KV_SCALESIM);
    if (!QFileInfo(program).isExecutable()) {
        m_error = QStringLiteral("The simulator %1 is not built").arg(program);
        return false;
    }
    m_link = m_dir.filePath(QStringLiteral("scale"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, {QStringLiteral("--protocol"), protocol, QStringLiteral("--link"), m_link,
                              QStringLiteral("--rate"), QString::number(rate), QStringLiteral("--commands")});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("The simulator did not start: %1").arg(m_process.errorString());
        return false;
    }
    return awaitLine("PORT ");
}

bool ScaleSimProcess::command(const QString &line)
{
    m_process.write(line.toLocal8Bit() + '\n');
    return awaitLine(line == QLatin1String("plug") ? QByteArray("PORT ") : QByteArray("OK"));
}

bool ScaleSimProcess::awaitLine(const QByteArray &prefix)
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith(prefix))
                return true;
            if (line.startsWith("ERROR")) {
                m_error = QString::fromLocal8Bit(line);
                return false;
            }
        }
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("The simulator stopped");
            return false;
        }
        m_process.waitForReadyRead(100);
    }
    m_error = QStringLiteral("The simulator did not answer");
    return false;
}
