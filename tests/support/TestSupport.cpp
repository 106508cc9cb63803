#include "TestSupport.h"

#include "app/AppFolders.h"
#include "app/DataModule.h"
#include "app/ErrorReport.h"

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
