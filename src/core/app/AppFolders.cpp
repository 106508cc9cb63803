#include "app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>

QString AppPath;
QString DataBasePath;
QString ImagesPath;
QString ExportPath;
QString DWNPath;
QString TempPath;
QString UserInfoPath;
QString FileDataPath;

namespace {
QString programFolderOverride;

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}
} // namespace

void SetProgramFolder(const QString &folder)
{
    programFolderOverride = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

void InitAppFolders()
{
    AppPath = withSlash(programFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                                        : programFolderOverride);
    DataBasePath = AppPath + QStringLiteral("DataBase/");
    ImagesPath = AppPath + QStringLiteral("Images/");
    ExportPath = AppPath + QStringLiteral("Export/");
    DWNPath = AppPath + QStringLiteral("DWN/");
    TempPath = AppPath + QStringLiteral("Temp/");
    UserInfoPath = AppPath + QStringLiteral("UserInfo/");
    FileDataPath = AppPath + QStringLiteral("FileData/");

    // A folder that cannot be created surfaces later, as a file error where it is used.
    for (const QString *folder :
         {&DataBasePath, &ImagesPath, &ExportPath, &DWNPath, &TempPath, &UserInfoPath, &FileDataPath}) {
        QDir dir(*folder);
        if (!dir.exists())
            dir.mkdir(*folder);
    }
}
