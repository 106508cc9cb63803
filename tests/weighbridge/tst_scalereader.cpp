// The reader on a real pseudo-terminal with the simulator writing frames: what it shows, a pulled
// cable noticed and the port opened again, and stability judged for frames without a motion flag.
#include "ScaleSimProcess.h"
#include "scale/ScaleReader.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestScaleReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsWhatTheIndicatorSays();
    void pulledCableNoticedAndReopened();
    void stableOnlyAfterRepeatsWithoutMotionFlag();
};

namespace {

ScaleSettings settingsFor(const ScaleSimProcess &sim, ScaleProtocol::Kind kind)
{
    ScaleSettings settings;
    settings.protocol = kind;
    settings.port = sim.port();
    return settings;
}

} // namespace

void TestScaleReader::showsWhatTheIndicatorSays()
{
    ScaleSimProcess sim;
    QVERIFY2(sim.start(QStringLiteral("toledo-checksum")), qPrintable(sim.error()));
    ScaleReader reader;
    QSignalSpy raw(&reader, &ScaleReader::bytesReceived);
    reader.start(settingsFor(sim, ScaleProtocol::Kind::ToledoChecksum));
    QVERIFY(reader.isOpen());

    QVERIFY(sim.command(QStringLiteral("weight 24360 moving")));
    QTRY_COMPARE(reader.reading().state, ScaleState::Moving);
    QCOMPARE(reader.reading().weight, 24360.0);
    QVERIFY(!reader.reading().takeable());

    QVERIFY(sim.command(QStringLiteral("weight 24380 stable")));
    QTRY_COMPARE(reader.reading().state, ScaleState::Stable);
    QCOMPARE(reader.reading().weight, 24380.0);
    QVERIFY(reader.reading().takeable());
    QVERIFY(!raw.isEmpty());

    // Noise and frames split across writes change nothing; an overload is never a weight.
    QVERIFY(sim.command(QStringLiteral("noise")));
    QVERIFY(sim.command(QStringLiteral("split")));
    QSignalSpy readings(&reader, &ScaleReader::readingChanged);
    QTRY_VERIFY(readings.size() >= 5);
    for (const QList<QVariant> &signal : readings)
        QCOMPARE(signal.at(0).value<ScaleReading>().weight, 24380.0);
    QVERIFY(sim.command(QStringLiteral("overload")));
    QTRY_COMPARE(reader.reading().state, ScaleState::Overload);
    QVERIFY(!reader.reading().takeable());
}

void TestScaleReader::pulledCableNoticedAndReopened()
{
    ScaleSimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    ScaleReader reader;
    reader.start(settingsFor(sim, ScaleProtocol::Kind::Toledo));
    QVERIFY(sim.command(QStringLiteral("weight 15000 stable")));
    QTRY_VERIFY(reader.reading().takeable());

    QVERIFY(sim.command(QStringLiteral("pull")));
    QTRY_VERIFY_WITH_TIMEOUT(reader.reading().state == ScaleState::NoSignal, 2000);
    QVERIFY(!reader.reading().takeable());
    QVERIFY(!reader.portProblem().isEmpty());

    QVERIFY(sim.command(QStringLiteral("plug")));
    QTRY_VERIFY_WITH_TIMEOUT(reader.reading().takeable(), 5000);
    QCOMPARE(reader.reading().weight, 15000.0);
    QVERIFY(reader.isOpen());
}

void TestScaleReader::stableOnlyAfterRepeatsWithoutMotionFlag()
{
    ScaleSimProcess sim;
    QVERIFY2(sim.start(QStringLiteral("xk3190"), 20), qPrintable(sim.error()));
    QVERIFY(sim.command(QStringLiteral("weight 5000 stable")));
    ScaleReader reader;
    QSignalSpy readings(&reader, &ScaleReader::readingChanged);
    reader.start(settingsFor(sim, ScaleProtocol::Kind::Xk3190));
    QTRY_VERIFY(reader.reading().takeable());
    // Frames of the empty bridge written before the reader opened may come first.
    QString states;
    for (const QList<QVariant> &signal : readings) {
        const ScaleReading r = signal.at(0).value<ScaleReading>();
        if (r.weight == 5000)
            states += r.state == ScaleState::Stable ? QLatin1Char('S') : QLatin1Char('M');
    }
    QCOMPARE(states.left(ScaleReader::RepeatsForStable),
             QString(ScaleReader::RepeatsForStable - 1, QLatin1Char('M')) + QLatin1Char('S'));

    // A changed weight starts the count again.
    QVERIFY(sim.command(QStringLiteral("weight 5020 stable")));
    QTRY_COMPARE(reader.reading().weight, 5020.0);
    QCOMPARE(reader.reading().state, ScaleState::Moving);
    QTRY_VERIFY(reader.reading().takeable());
}

QTEST_GUILESS_MAIN(TestScaleReader)
#include "tst_scalereader.moc"
