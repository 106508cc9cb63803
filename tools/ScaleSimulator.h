#pragma once

#include "scale/ScaleProtocol.h"
#include "scale/ScaleReading.h"

#include <QObject>
#include <QTimer>

// A weighbridge indicator on a pseudo-terminal: the reader opens the terminal's other end as it would
// a serial port. Used by the simulator program, the tests and the benchmarks.
class ScaleSimulator : public QObject
{
    Q_OBJECT
public:
    // link: a path kept pointing at the current terminal, so a reader finds the port again after a
    // pulled cable (the terminal comes back under another name).
    explicit ScaleSimulator(ScaleProtocol::Kind kind, const QString &link = QString(), QObject *parent = nullptr);
    ~ScaleSimulator() override;

    bool plug(QString *error = nullptr);
    void pull(); // the terminal goes away, as an unplugged adapter does
    bool plugged() const { return m_master >= 0; }
    // The name a reader opens: the link when there is one.
    QString portName() const;
    QString terminalPath() const { return m_terminal; }

    void setReading(const ScaleReading &reading) { m_reading = reading; }
    const ScaleReading &reading() const { return m_reading; }
    void setProtocol(ScaleProtocol::Kind kind) { m_kind = kind; }

    // Frames of the current reading, perSecond of them (0 stops).
    void stream(int perSecond);
    bool writeFrame();
    bool writeRaw(const QByteArray &bytes);

private:
    ScaleProtocol::Kind m_kind;
    QString m_link;
    QString m_terminal;
    int m_master = -1;
    int m_slave = -1; // held open so the terminal stays up between a reader's closes and opens
    ScaleReading m_reading;
    QTimer m_timer;
};
