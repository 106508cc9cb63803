// Program start to its first window, as a whole process: the built program is copied into the
// yard's program folder (it takes its folders and database from where it lies) and started
// offscreen with the first-window probe, which ends it once its first window is painted.
#include "BenchHarness.h"

#include "app/DbError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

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

QString copiedProgram(const Bench::Context &context)
{
    const QString copy = context.programFolder + QStringLiteral("/KalvorSandInvoice");
    if (!QFile::exists(copy) || digest(copy) != digest(context.programFile)) {
        QFile::remove(copy);
        if (!QFile::copy(context.programFile, copy))
            throw DbError(QStringLiteral("cannot copy %1 to %2").arg(context.programFile, copy));
    }
    return copy;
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
    start.name = QStringLiteral("program start to first window (whole process)");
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
    memory.name = QStringLiteral("peak memory at first window (program / bare Qt window)");
    memory.figure = [context, bare, program] {
        return runToFirstWindow(program(), context) + QStringLiteral(" / ") + runToFirstWindow(bare, context);
    };
    list << memory;
    return list;
});

} // namespace
