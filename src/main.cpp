#include "app/AppInfo.h"
#include "app/DataModule.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ErrorReportWindow.h"
#include "ui/common/TApplication.h"
#include "ui/shell/StartWindow.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("KalvorSandInvoice"));
    TApplication::setApplicationDisplayName(AppInfo::ApplicationTitle());
    LoadAppFonts();
    InstallErrorReportWindow();

    TDM dataModule;
    DM = &dataModule;

    // The steps the sign-in runs when it is created; a failure is reported and the program goes on,
    // as every later action then reports the same failure.
    TApplication::guarded(ConnectDataBase);

    StartWindow window;
    window.show();
    const int result = TApplication::exec();
    DM = nullptr;
    return result;
}
