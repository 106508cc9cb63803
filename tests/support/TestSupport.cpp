#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/ErrorReport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

TestProgramFolder::TestProgramFolder()
{
    if (!DM)
        DM = new TDM; // lives for the whole test process, like the program's own
    DM->close();
    FirstRun = false;
    SetProgramFolder(m_dir.path());
    InitAppFolders();
}

TestProgramFolder::~TestProgramFolder()
{
    DM->close();
    SetProgramFolder(QString());
}

QString TestProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TestProgramFolder::databaseFile() const
{
    return path() + QStringLiteral("DataBase/KalvorSandInvoice.accdb");
}

void TestProgramFolder::connect()
{
    ConnectDataBase();
}

ErrorReportRecorder::ErrorReportRecorder()
{
    SetErrorReportHandler([this](const QString &text) { texts << text; });
}

ErrorReportRecorder::~ErrorReportRecorder()
{
    SetErrorReportHandler({});
}

ModalHandler::ModalHandler(const QString &objectName, std::function<void(QWidget *)> action)
    : m_seen(std::make_shared<bool>(false)), m_alive(std::make_shared<bool>(true))
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    std::shared_ptr<bool> seen = m_seen;
    std::shared_ptr<bool> alive = m_alive;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, alive, objectName, action] {
        if (!*alive) {
            timer->deleteLater();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != objectName)
            return;
        *seen = true;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

ModalHandler::~ModalHandler()
{
    *m_alive = false;
}
