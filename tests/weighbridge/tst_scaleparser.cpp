// The indicators' frames, fed as a serial port delivers them: whole, split at any byte, glued
// together, with noise between. Only what a frame really says comes out.
#include "scale/ScaleProtocol.h"

#include <QtTest>

using ScaleProtocol::Kind;
Q_DECLARE_METATYPE(ScaleProtocol::Kind)

namespace {

// "stable 12340 kg", "moving -1.5 t net", "overload", with "?" when the frame says nothing of motion.
QString describe(const ScaleReading &r)
{
    if (r.state == ScaleState::Overload)
        return QStringLiteral("overload");
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(r.state == ScaleState::Stable ? QStringLiteral("stable") : QStringLiteral("moving"))
                       .arg(QString::number(r.weight, 'f', r.decimals))
                       .arg(r.unit);
    if (r.net)
        text += QStringLiteral(" net");
    if (!r.motionKnown)
        text += QStringLiteral(" ?");
    return text.trimmed();
}

// Feeds the chunks one by one, keeping the unfinished rest as the reader does.
QStringList feed(Kind kind, const QList<QByteArray> &chunks, int *rejected)
{
    QStringList readings;
    QByteArray pending;
    *rejected = 0;
    for (const QByteArray &chunk : chunks) {
        pending += chunk;
        const ScaleProtocol::Parsed parsed = ScaleProtocol::parse(kind, pending);
        [&] { QVERIFY2(parsed.consumed >= 0 && parsed.consumed <= pending.size(), "consumed out of range"); }();
        pending.remove(0, parsed.consumed);
        *rejected += parsed.rejected;
        for (const ScaleReading &r : parsed.readings)
            readings << describe(r);
    }
    // What is left may only be the start of a frame still coming.
    [&] { QVERIFY2(pending.size() < 80, "the unfinished rest grows without bound"); }();
    return readings;
}

const QByteArray Toledo12340("\x02*0 012340000000\r");   // whole kg, gross, stable
const QByteArray Toledo12340Checked("\x02*0 012340000000\r-"); // with its checksum
const QByteArray Xk12340("\x02+01234001F\x03");
const QByteArray Line12345("ST,GS,+0012345kg\r\n");

} // namespace

class TestScaleParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
    void everySplitPoint_data();
    void everySplitPoint();
    void roundTrip();
};

void TestScaleParser::frames_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QByteArray>("readings"); // "; " between readings
    QTest::addColumn<int>("rejected");

    using L = QList<QByteArray>;
    const QByteArray noise("\x15\xff#noise\x7f\x0d", 10);

    // Toledo: status A's low bits place the point, status B carries net, sign, range, motion, kg.
    QTest::newRow("toledo whole") << Kind::Toledo << L{Toledo12340} << QByteArray("stable 12340 kg") << 0;
    QTest::newRow("toledo split in three") << Kind::Toledo << L{"\x02*0", " 0123", "40000000\r"}
                                           << QByteArray("stable 12340 kg") << 0;
    QTest::newRow("toledo glued, noise between")
        << Kind::Toledo << L{noise + Toledo12340 + noise + QByteArray("\x02*8 012360000000\r")}
        << QByteArray("stable 12340 kg; moving 12360 kg") << 0;
    QTest::newRow("toledo flags") << Kind::Toledo
                                  << L{"\x02*1 008000004340\r\x02*2 000150000000\r\x02*4 999999000000\r"
                                       "\x02*  026000000000\r"}
                                  << QByteArray("stable 8000 kg net; stable -150 kg; overload; stable 26000 lb") << 0;
    QTest::newRow("toledo decimal places") << Kind::Toledo
                                           << L{"\x02(0 000123000000\r\x02)0 000123000000\r\x02+0 012345000000\r"
                                                "\x02-0 012345000000\r"}
                                           << QByteArray("stable 12300 kg; stable 1230 kg; stable 1234.5 kg; stable 12.345 kg")
                                           << 0;
    QTest::newRow("toledo blanked zeros") << Kind::Toledo << L{"\x02*0    340     0\r"} << QByteArray("stable 340 kg") << 0;
    QTest::newRow("toledo cut off, next frame read")
        << Kind::Toledo << L{"\x02*0 0123", Toledo12340} << QByteArray("stable 12340 kg") << 1;
    QTest::newRow("toledo digit broken") << Kind::Toledo << L{"\x02*0 01a340000000\r" + Toledo12340}
                                         << QByteArray("stable 12340 kg") << 1;
    QTest::newRow("toledo status without bit 5") << Kind::Toledo << L{"\x02\x0a" "0 012340000000\r"} << QByteArray("") << 1;
    QTest::newRow("toledo checksum good") << Kind::ToledoChecksum << L{Toledo12340Checked} << QByteArray("stable 12340 kg")
                                          << 0;
    QTest::newRow("toledo checksum in a read of its own")
        << Kind::ToledoChecksum << L{Toledo12340, "-"} << QByteArray("stable 12340 kg") << 0;
    QTest::newRow("toledo checksum bad") << Kind::ToledoChecksum << L{"\x02*0 012340000000\r+" + Toledo12340Checked}
                                         << QByteArray("stable 12340 kg") << 1;
    QTest::newRow("toledo checksum ignored when not expected")
        << Kind::Toledo << L{Toledo12340Checked + Toledo12340Checked} << QByteArray("stable 12340 kg; stable 12340 kg")
        << 0;

    // Line: status, gross or net, sign, digits with an optional point, unit.
    QTest::newRow("line stable") << Kind::Line << L{Line12345} << QByteArray("stable 12345 kg") << 0;
    QTest::newRow("line unstable and overload")
        << Kind::Line << L{"US,GS,+0012345kg\r\nOL,GS,+------kg\r\n"} << QByteArray("moving 12345 kg; overload") << 0;
    QTest::newRow("line net, negative, decimals, tonnes")
        << Kind::Line << L{"ST,NT,-0000012.50 t\r\nST,GS,+0001234\r\n"} << QByteArray("stable -12.50 t net; stable 1234")
        << 0;
    QTest::newRow("line split and glued with noise")
        << Kind::Line << L{"ST,GS,+00", "12345kg\r", "\nxx\x15ST,GS,+0012346kg\n"}
        << QByteArray("stable 12345 kg; stable 12346 kg") << 0;
    QTest::newRow("line garbage") << Kind::Line << L{"hello\r\nST,GS,+12a45kg\r\nST,XX,+1kg\r\n" + Line12345}
                                  << QByteArray("stable 12345 kg") << 3;
    QTest::newRow("line endless noise dropped") << Kind::Line << L{QByteArray(100, 'x'), Line12345}
                                                << QByteArray("stable 12345 kg") << 1;

    // XK3190: sign, six digits, decimals, XOR of those eight in two hex characters; no motion flag.
    QTest::newRow("xk whole") << Kind::Xk3190 << L{Xk12340} << QByteArray("stable 12340 kg ?") << 0;
    QTest::newRow("xk split, glued, noise") << Kind::Xk3190 << L{"zz\x02+0123", "4001F\x03\x15\x02-00120001E\x03"}
                                            << QByteArray("stable 12340 kg ?; stable -1200 kg ?") << 0;
    QTest::newRow("xk decimals") << Kind::Xk3190 << L{"\x02+01234021D\x03"} << QByteArray("stable 123.40 kg ?") << 0;
    QTest::newRow("xk overload") << Kind::Xk3190 << L{"\x02+OL----018\x03"} << QByteArray("overload") << 0;
    QTest::newRow("xk bad check") << Kind::Xk3190 << L{"\x02+01234001E\x03" + Xk12340} << QByteArray("stable 12340 kg ?")
                                  << 1;
    QTest::newRow("xk no ETX") << Kind::Xk3190 << L{"\x02+01234001F\x04" + Xk12340} << QByteArray("stable 12340 kg ?") << 1;
    QTest::newRow("xk cut off") << Kind::Xk3190 << L{"\x02+0123", Xk12340} << QByteArray("stable 12340 kg ?") << 1;

    QTest::newRow("no indicator reads nothing") << Kind::None << L{Toledo12340} << QByteArray("") << 0;
}

void TestScaleParser::frames()
{
    QFETCH(Kind, kind);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QByteArray, readings);
    QFETCH(int, rejected);
    int dropped = 0;
    QCOMPARE(feed(kind, chunks, &dropped).join(QStringLiteral("; ")).toLatin1(), readings);
    QCOMPARE(dropped, rejected);
}

void TestScaleParser::everySplitPoint_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("toledo") << Kind::Toledo << Toledo12340;
    QTest::newRow("toledo checksum") << Kind::ToledoChecksum << Toledo12340Checked;
    QTest::newRow("line") << Kind::Line << Line12345;
    QTest::newRow("xk3190") << Kind::Xk3190 << Xk12340;
}

void TestScaleParser::everySplitPoint()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, frame);
    int dropped = 0;
    const QStringList whole = feed(kind, {frame + frame}, &dropped);
    QCOMPARE(whole.size(), 2);
    for (int at = 1; at < frame.size() * 2; ++at) {
        const QByteArray twice = frame + frame;
        QCOMPARE(feed(kind, {twice.left(at), twice.mid(at)}, &dropped), whole);
        QCOMPARE(dropped, 0);
    }
}

// The simulator's frames are what the parsers read.
void TestScaleParser::roundTrip()
{
    for (const Kind kind : {Kind::Toledo, Kind::ToledoChecksum, Kind::Line, Kind::Xk3190}) {
        for (const auto &[weight, decimals, state] :
             {std::tuple{24360.0, 0, ScaleState::Stable}, std::tuple{-85.0, 0, ScaleState::Moving},
              std::tuple{12.25, 2, ScaleState::Stable}, std::tuple{0.0, 0, ScaleState::Overload}}) {
            ScaleReading r;
            r.weight = weight;
            r.decimals = decimals;
            r.state = kind == Kind::Xk3190 && state == ScaleState::Moving ? ScaleState::Stable : state;
            r.unit = QStringLiteral("kg");
            const ScaleProtocol::Parsed parsed = ScaleProtocol::parse(kind, ScaleProtocol::frame(kind, r));
            QCOMPARE(parsed.readings.size(), 1);
            QCOMPARE(parsed.readings.first().state, r.state);
            if (r.state != ScaleState::Overload)
                QCOMPARE(parsed.readings.first().weight, weight);
        }
    }
}

QTEST_GUILESS_MAIN(TestScaleParser)
#include "tst_scaleparser.moc"
