// Program start to its first window (the login), as a whole process: the built program is copied
// into the yard's program folder (it takes its folders and database from where it lies) and started
// offscreen with the first-window probe, which ends it once its first window is painted. Then the
// program left waiting at that window: the CPU it uses doing nothing.
#include "BenchHarness.h"

#include "app/DbError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <memory>
#include <unistd.h>

namespace {

QByteArray digest(const QString &file)
{
    QFile f(file);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly))
        hash.addData(&f);
    return hash.result();
}

// Runs one program to its first window; throws when the probe did not end it.
QString runToFirstWindow(const QString &program, const Bench::Context &context)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), context.benchFolder + QStringLiteral("/libkvfirstwindow.so"));
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        throw DbError(QStringLiteral("%1 showed no window within 20 s").arg(program));
    }
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("first window shown; peak memory (.*)")).match(err);
    if (process.exitCode() != 0 || !m.hasMatch())
        throw DbError(QStringLiteral("%1 ended without a window: %2").arg(program, err.trimmed()));
    return m.captured(1).trimmed();
}

// The program and the modules it opens at run time (libkv*.so beside it), copied into the yard's folder.
QString copiedProgram(const Bench::Context &context)
{
    const QDir built = QFileInfo(context.programFile).absoluteDir();
    QStringList files{QFileInfo(context.programFile).fileName()};
    files += built.entryList({QStringLiteral("libkv*.so")}, QDir::Files);
    for (const QString &file : files) {
        const QString from = built.filePath(file);
        const QString copy = context.programFolder + QLatin1Char('/') + file;
        if (!QFile::exists(copy) || digest(copy) != digest(from)) {
            QFile::remove(copy);
            if (!QFile::copy(from, copy))
                throw DbError(QStringLiteral("cannot copy %1 to %2").arg(from, copy));
        }
    }
    return context.programFolder + QLatin1Char('/') + files.first();
}

// CPU time (user + system) of a process in clock ticks, from /proc.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name (which may hold blanks): state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// The program waiting at its first window (the login) for a while: what it uses doing nothing.
QString idleCpu(const QString &program)
{
    constexpr int SettleMs = 3000;
    constexpr int WatchMs = 10000;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForStarted(20000))
        throw DbError(QStringLiteral("%1 did not start").arg(program));
    process.waitForFinished(SettleMs);
    const qint64 before = cpuTicks(process.processId());
    process.waitForFinished(WatchMs);
    const qint64 after = cpuTicks(process.processId());
    const bool ended = process.state() == QProcess::NotRunning;
    process.kill();
    process.waitForFinished();
    if (ended || before < 0 || after < 0)
        throw DbError(QStringLiteral("%1 ended before it was watched").arg(program));
    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return QStringLiteral("%1 % of one core (%2 ms of CPU in %3 s at the login window)")
        .arg(100.0 * (after - before) / ticksPerSecond / (WatchMs / 1000.0), 0, 'f', 1)
        .arg((after - before) * 1000 / ticksPerSecond, 0, 'f', 0)
        .arg(WatchMs / 1000);
}

Bench::Register cases(30, "start", [](const Bench::Context &context) {
    QList<Bench::Case> list;
    if (context.programFile.isEmpty() || !QFile::exists(context.programFile))
        return list;
    const QString bare = context.benchFolder + QStringLiteral("/kvbarewindow");
    // Copied once, in the untimed warm-up run.
    auto copy = std::make_shared<QString>();
    auto program = [context, copy] {
        if (copy->isEmpty())
            *copy = copiedProgram(context);
        return *copy;
    };
    Bench::Case start;
    start.name = QStringLiteral("program start to login window (whole process)");
    start.program = [context, program] {
        runToFirstWindow(program(), context);
        return qint64(1);
    };
    start.raw = [context, bare] {
        runToFirstWindow(bare, context);
        return qint64(1);
    };
    start.runs = 7;
    start.note = QStringLiteral("raw: a bare Qt window program");
    list << start;

    Bench::Case memory;
    memory.name = QStringLiteral("peak memory at the login window (program / bare Qt window)");
    memory.figure = [context, bare, program] {
        return runToFirstWindow(program(), context) + QStringLiteral(" / ") + runToFirstWindow(bare, context);
    };
    list << memory;

    Bench::Case idle;
    idle.name = QStringLiteral("idle CPU at the login window (program)");
    idle.figure = [program] { return idleCpu(program()); };
    list << idle;
    return list;
});

} // namespace
