// A weighbridge indicator for demonstrations, tests and benchmarks. Opens a pseudo-terminal, prints
// "PORT <path>" and writes frames of the chosen protocol, either along a built-in profile or as told
// by commands on standard input:
//
//   kvscalesim --protocol toledo|toledo-checksum|line|xk3190 [--link PATH] [--rate N]
//              [--profile truck|yard] [--commands]
//
// Commands (one a line): "weight 24000 stable|moving [decimals] [unit]", "overload", "noise",
// "split" (the next frame in two writes), "pull", "plug", "quit". Each is answered "OK" (or
// "PORT <path>" after plug) once done, so a driver can wait for it.
#include "ScaleSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

struct Segment
{
    double seconds;
    double from;
    double to;
    ScaleState state;
    double sway = 0;   // +- kg while moving
    bool noise = false; // garbage between the frames
    bool pulled = false;
};

QList<Segment> profile(const QString &name)
{
    const double truck = 24360;
    QList<Segment> segments = {
        {2, 0, 0, ScaleState::Stable},
        {2, 0, truck, ScaleState::Moving},              // driving on
        {3, truck, truck, ScaleState::Moving, 180},     // swaying
        {6, truck, truck, ScaleState::Stable},          // settled: weigh now
        {2, truck, 0, ScaleState::Moving},              // driving off
        {2, 0, 0, ScaleState::Stable},
    };
    if (name == QLatin1String("yard")) {
        segments << Segment{3, 0, 0, ScaleState::Stable, 0, true}        // noise on the line
                 << Segment{2, 90000, 90000, ScaleState::Overload}       // over the range
                 << Segment{3, 0, 0, ScaleState::NoSignal, 0, false, true}; // a pulled cable
    }
    return segments;
}

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("protocol"), QStringLiteral("Frame format."), QStringLiteral("kind"),
                       QStringLiteral("toledo")});
    options.addOption({QStringLiteral("link"), QStringLiteral("Path kept pointing at the terminal."),
                       QStringLiteral("path")});
    options.addOption({QStringLiteral("rate"), QStringLiteral("Frames a second."), QStringLiteral("n"),
                       QStringLiteral("10")});
    options.addOption({QStringLiteral("profile"), QStringLiteral("truck or yard, repeated."), QStringLiteral("name")});
    options.addOption({QStringLiteral("commands"), QStringLiteral("Take commands on standard input.")});
    options.process(app);

    const ScaleProtocol::Kind kind = ScaleProtocol::fromKey(options.value(QStringLiteral("protocol")));
    if (kind == ScaleProtocol::Kind::None) {
        std::fprintf(stderr, "unknown protocol\n");
        return 2;
    }
    ScaleSimulator sim(kind, options.value(QStringLiteral("link")));
    QString error;
    if (!sim.plug(&error)) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(error));
        return 1;
    }
    say("PORT " + sim.portName().toLocal8Bit());
    ScaleReading reading;
    reading.unit = QStringLiteral("kg");
    reading.state = ScaleState::Stable;
    sim.setReading(reading);
    const int rate = qBound(1, options.value(QStringLiteral("rate")).toInt(), 100);
    bool splitNext = false;

    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &sim, [&] {
        const QByteArray frame = ScaleProtocol::frame(kind, sim.reading());
        if (splitNext) {
            splitNext = false;
            sim.writeRaw(frame.left(frame.size() / 2));
            QTimer::singleShot(20, &sim, [&sim, rest = frame.mid(frame.size() / 2)] { sim.writeRaw(rest); });
            return;
        }
        sim.writeRaw(frame);
    });
    tick.start(1000 / rate);

    const QList<Segment> segments = profile(options.value(QStringLiteral("profile")));
    QElapsedTimer clock;
    clock.start();
    QTimer profileTick;
    if (options.isSet(QStringLiteral("profile"))) {
        double total = 0;
        for (const Segment &s : segments)
            total += s.seconds;
        QObject::connect(&profileTick, &QTimer::timeout, &sim, [&, total] {
            double t = std::fmod(clock.elapsed() / 1000.0, total);
            for (const Segment &s : segments) {
                if (t >= s.seconds) {
                    t -= s.seconds;
                    continue;
                }
                if (s.pulled != !sim.plugged()) {
                    if (s.pulled)
                        sim.pull();
                    else if (sim.plug())
                        say("PORT " + sim.portName().toLocal8Bit());
                }
                ScaleReading r = sim.reading();
                r.state = s.state == ScaleState::NoSignal ? ScaleState::Stable : s.state;
                r.weight = std::round(s.from + (s.to - s.from) * t / s.seconds);
                if (s.sway > 0)
                    r.weight += std::round(s.sway * std::sin(t * 5));
                sim.setReading(r);
                if (s.noise)
                    sim.writeRaw(QByteArray("\x15\xff#noise\x7f", 9));
                return;
            }
        });
        profileTick.start(50);
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(options.isSet(QStringLiteral("commands")));
    QByteArray buffered;
    QObject::connect(&input, &QSocketNotifier::activated, &sim, [&] {
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            app.quit(); // the driver went away
            return;
        }
        buffered.append(chunk, n);
        qsizetype end;
        while ((end = buffered.indexOf('\n')) >= 0) {
            const QStringList words = QString::fromLocal8Bit(buffered.left(end)).simplified().split(QLatin1Char(' '));
            buffered.remove(0, end + 1);
            const QString command = words.value(0);
            ScaleReading r = sim.reading();
            if (command == QLatin1String("weight")) {
                r.weight = words.value(1).toDouble();
                r.state = words.value(2) == QLatin1String("moving") ? ScaleState::Moving : ScaleState::Stable;
                r.decimals = words.value(3).toInt();
                r.unit = words.size() > 4 ? words.at(4) : QStringLiteral("kg");
                sim.setReading(r);
            } else if (command == QLatin1String("overload")) {
                r.state = ScaleState::Overload;
                sim.setReading(r);
            } else if (command == QLatin1String("noise")) {
                sim.writeRaw(QByteArray("\x15\xff#noise\x7f", 9));
            } else if (command == QLatin1String("split")) {
                splitNext = true;
            } else if (command == QLatin1String("pull")) {
                sim.pull();
            } else if (command == QLatin1String("plug")) {
                if (!sim.plug(&error)) {
                    say("ERROR " + error.toLocal8Bit());
                    continue;
                }
                say("PORT " + sim.portName().toLocal8Bit());
                continue;
            } else if (command == QLatin1String("quit")) {
                app.quit();
                return;
            }
            say("OK");
        }
    });
    return app.exec();
}
