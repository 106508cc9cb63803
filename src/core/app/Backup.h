#pragma once

#include <QString>
#include <functional>

// Backup and restore of the database file, without any window, so they can be tested and run on
// a schedule. Long steps run on a worker thread while the calling thread keeps its event loop
// turning (painting and timers go on, user input waits), so a window stays drawn during a copy of
// hundreds of megabytes.
namespace Backup {

// "KalvorSandInvoice.bak": one folder holds one backup.
QString fileName();
// The backup file in a folder (with or without a trailing separator).
QString backupFile(const QString &folder);
// The live database file as it was before the last restore, kept beside it.
QString preRestoreFile(const QString &databaseFile);

struct Result
{
    bool ok = false;
    QString error; // the engine's or the file system's text when not ok

    static Result done() { return {true, QString()}; }
    static Result failed(const QString &error) { return {false, error}; }
};

// Percent done (0..100), or -1 while a step of unknown length runs.
using Progress = std::function<void(int percent)>;

// Whether a file is a sound database of this program: it opens as a database, holds the ten tables
// with their columns, is as long as its own header says and passes the integrity check. Opens the
// file read only on a connection of its own; runs on the calling thread.
Result checkDatabaseFile(const QString &file);

// Writes a consistent copy of the open shared database into the folder: first under a temporary
// name, which is synced to disk and checked, then renamed over an older backup. On any failure the
// older backup is as it was and no temporary file is left. Open statements are finished first.
Result makeBackup(const QString &folder, const Progress &progress = {});

// Replaces the live database by the backup in the folder. The backup is copied beside the database
// and checked first; a file that fails changes nothing. The live file is kept as preRestoreFile(),
// the shared connection is closed, the copy takes the live file's place and the connection opens
// again; when the reopened database does not answer, the kept file is put back and reopened.
// Open statements are finished first. Screens must reload whatever they show afterwards.
Result restore(const QString &folder, const Progress &progress = {});

} // namespace Backup
