#pragma once

#include "scale/ScaleProtocol.h"
#include "scale/ScaleReading.h"
#include "scale/ScaleSettings.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QIODevice;

// Reads the weighbridge indicator on its serial port and says what it shows. A port that fails or
// falls silent shows "no signal" within two seconds and is opened again every second until frames
// come back (a pulled cable, an adapter unplugged, the indicator switched off).
class ScaleReader : public QObject
{
    Q_OBJECT
public:
    // Frames without a motion flag count as stable after this many equal ones in a row.
    static constexpr int RepeatsForStable = 5;
    static constexpr int SilenceMs = 1500;
    static constexpr int ReopenMs = 1000;

    explicit ScaleReader(QObject *parent = nullptr);
    ~ScaleReader() override;

    // The program's one reader, started from the settings file on first use.
    static ScaleReader *shared();

    // Closes any open port and reads with these settings (nothing, for "no indicator").
    void start(const ScaleSettings &settings);
    void stop();

    const ScaleSettings &settings() const { return m_settings; }
    bool enabled() const { return m_settings.enabled(); }
    const ScaleReading &reading() const { return m_reading; }
    bool isOpen() const;
    QString portProblem() const { return m_problem; }
    int rejectedFrames() const { return m_rejected; }

Q_SIGNALS:
    // Every parsed frame, and every fall to "no signal".
    void readingChanged(const ScaleReading &reading);
    // The bytes as they came, for the settings screen's diagnosis.
    void bytesReceived(const QByteArray &bytes);
    void portChanged(bool open, const QString &problem);

private:
    void tryOpen();
    void readAvailable();
    void portFailed(const QString &problem);
    void silent();
    void offer(ScaleReading reading);

    ScaleSettings m_settings;
    QIODevice *m_port = nullptr; // a serial port, from SerialPorts
    QByteArray m_pending; // an unfinished frame
    ScaleReading m_reading;
    ScaleReading m_lastRaw;
    int m_repeats = 0;
    int m_rejected = 0;
    QString m_problem;
    QTimer m_silence;
    QTimer m_reopen;
};
