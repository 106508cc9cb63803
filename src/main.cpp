#include "app/AppInfo.h"
#include "app/DataModule.h"
#include "app/ServerCopy.h"
#include "app/StartHeap.h"
#include "widgets/look/AppFonts.h"
#include "widgets/frames/ErrorReportWindow.h"
#include "widgets/frames/Application.h"
#include "shell/ScreenTable.h"
#include "widgets/frames/Screens.h"
#include "shell/frmMainForm.h"
#include "users/frmLogin.h"

int main(int argc, char *argv[])
{
    StartHeap::reserve();
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("KalvorSandInvoice"));
    if (Application::arguments().contains(QStringLiteral("--copy-to-server")))
        return ServerCopy::runFromCommandLine();
    Application::setApplicationDisplayName(AppInfo::ApplicationTitle());
    LoadAppFonts();
    InstallErrorReportWindow();
    Screens::registerAll();

    TDM dataModule;
    DM = &dataModule;

    // A sign-in that is abandoned ends the program before any main window exists.
    if (!TfrmLogin::Execute())
        return 0;
    auto *mainForm = new TfrmMainForm; // deletes itself when closed, which ends the event loop
    mainForm->show();
    const int result = Application::exec();
    DM = nullptr;
    return result;
}
