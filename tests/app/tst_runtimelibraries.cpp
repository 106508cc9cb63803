#include "TestSupport.h"

#include "app/RuntimeLibrary.h"
#include "dashboard/BarPlot.h"
#include "scale/SerialPorts.h"
#include "tax/HttpClient.h"
#include "widgets/look/AppFonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QtTest>

// The libraries the program opens at their first use, as the dynamic loader names them.
const QStringList LaterLibraries = {
    QStringLiteral("libQt6Charts"), QStringLiteral("libQt6Network"), QStringLiteral("libQt6SerialPort"),
    QStringLiteral("libcrypto.so"), QStringLiteral("libxlsxwriter"), QStringLiteral("libsodium"),
    QStringLiteral("libkv")};

class TestRuntimeLibraries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program itself, started in a folder of its own to its login window, with the loader saying
    // every library it maps.
    void programStartsWithoutTheLaterLibraries()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("KalvorSandInvoice"));
        QVERIFY(QFile::copy(QStringLiteral(KV_PROGRAM), program));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.start(program, {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        // The database is opened once the login's first frame is drawn: by then the start is over.
        const QString database = folder.filePath(QStringLiteral("DataBase/KalvorSandInvoice.accdb"));
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(database) && clock.elapsed() < 20000 &&
               process.state() == QProcess::Running)
            process.waitForReadyRead(50);
        process.waitForReadyRead(500);
        process.kill();
        process.waitForFinished();
        QVERIFY2(QFileInfo::exists(database), "the program showed no login window");
        QStringList mapped;
        for (const QByteArray &line : process.readAllStandardError().split('\n')) {
            const int at = line.indexOf("file=");
            if (at >= 0)
                mapped << QFileInfo(QString::fromUtf8(line.mid(at + 5, line.indexOf(' ', at) - at - 5)))
                              .fileName();
        }
        QVERIFY2(mapped.contains(QStringLiteral("libQt6Widgets.so.6")),
                 qPrintable(mapped.join(QLatin1Char(' '))));
        for (const QString &later : LaterLibraries)
            for (const QString &library : mapped)
                QVERIFY2(!library.startsWith(later),
                         qPrintable(library + QStringLiteral(" is opened at start")));
    }

    // Beside the program (here, beside the tests) each module opens and gives its entry point.
    void modulesOpenAndServe()
    {
        QString error;
        QObject owner;
        QVERIFY2(HttpClient::create(&owner, &error), qPrintable(error));
        const SerialPorts *ports = SerialPorts::module(&error);
        QVERIFY2(ports, qPrintable(error));
        ports->available(); // answers without a port on the machine
        QVERIFY2(BarPlots::module(&error), qPrintable(error));
    }

    // The fonts are stored as they are, so the start registers them in place instead of decompressing
    // a copy of each.
    void fontsAreStoredUncompressed()
    {
        QVERIFY(LoadAppFonts());
        for (const char *font :
             {":/fonts/Vazirmatn-Regular.ttf", ":/fonts/Vazirmatn-Bold.ttf", ":/fonts/icons.ttf"}) {
            const QResource stored(QString::fromLatin1(font));
            QVERIFY2(stored.isValid(), font);
            QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
        }
    }

    void missingPartsAreNamedInTheMessage()
    {
        QString error;
        QVERIFY(!RuntimeLibrary::moduleEntry(QStringLiteral("nosuchpart"), "kvEntry",
                                             QStringLiteral("بخش آزمایشی"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("بخش آزمایشی باز نشد")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("libkvnosuchpart.so")), qPrintable(error));
        error.clear();
        // A module that opens but lacks the entry point asked for.
        QVERIFY(!RuntimeLibrary::moduleEntry(QStringLiteral("charts"), "kvNoSuchEntry",
                                             QStringLiteral("بخش نمودارها"), &error));
        QVERIFY2(error.contains(QStringLiteral("kvNoSuchEntry")), qPrintable(error));
        QVERIFY(!RuntimeLibrary::system(QStringLiteral("libkvnosuchlibrary.so.1"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestRuntimeLibraries)
#include "tst_runtimelibraries.moc"
