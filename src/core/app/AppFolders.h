#pragma once

#include <QString>

// The program's folders. Each value is an absolute path ending in "/", computed by InitAppFolders
// from the folder that holds the program file.
extern QString AppPath;
extern QString DataBasePath;
extern QString ImagesPath;
extern QString ExportPath;
extern QString DWNPath;
extern QString TempPath;
extern QString UserInfoPath;
extern QString FileDataPath;

// Sets every folder value and creates the missing folders (one level each). Safe to call often.
void InitAppFolders();

// Tests and tools run the program's logic in a folder of their own instead of the executable's.
// An empty path goes back to the executable's folder.
void SetProgramFolder(const QString &folder);
