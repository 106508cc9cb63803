#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Backup and restore of the database file (on a server: ServerBackup, with the server's tools), without any window, so they can be tested and run on
// a schedule. Long steps run on a worker thread while the calling thread keeps its event loop
// turning (painting and timers go on, user input waits), so a window stays drawn during a copy of
// hundreds of megabytes. Only a manager backs up or restores.
namespace Backup {

// "KalvorSandInvoice.bak": one folder holds one backup.
QString fileName();
// The backup file in a folder (with or without a trailing separator).
QString backupFile(const QString &folder);
// Beside the backup: the checksum of its bytes, its size and when it was made (a line each for the
// backup and, while one replaces another, the one before).
QString sumFile(const QString &folder);
// The live database file as it was before the last restore, kept beside it.
QString preRestoreFile(const QString &databaseFile);
// The checked copy of a backup waiting to take the database's place.
QString incomingFile(const QString &databaseFile);
// Beside the database while a station makes a backup of it (the station's name inside).
QString runningMarkerFile(const QString &databaseFile);
// True while this or another station makes a backup of the database file.
bool isRunning(const QString &databaseFile);

struct Result
{
    enum Reason
    {
        Done,
        Failed,          // anything else; error holds the system's text
        NotAllowed,      // the signed-in user is not a manager
        NoBackup,        // no backup file in the folder
        FolderMissing,   // the chosen folder is not there
        NotWritable,     // the folder (or the database folder) cannot be written
        DiskFull,        // the disk has no room for the copy
        DamagedBackup,   // the backup is not a sound database of this program
        ForeignBackup,   // the backup holds tables, triggers or views this program does not make
        DamagedDatabase, // the live database is damaged: a copy of it would be too
        Busy,            // another station held the database for the whole wait
    };
    bool ok = false;
    Reason reason = Failed;
    QString error; // the engine's or the file system's text when not ok
    QString method; // how the backup or restore was made, for the user

    static Result done() { return {true, Done, QString()}; }
    static Result failed(const QString &error, Reason reason = Failed) { return {false, reason, error}; }
};

// Percent done (0..100), or -1 while a step of unknown length runs.
using Progress = std::function<void(int percent)>;

enum class Depth
{
    SchemaOnly, // the header, the tables, their columns and the other schema objects
    Quick,      // and SQLite's quick_check: every page and record, not the indexes against their tables
    Full,       // and integrity_check
};

// Whether a file is a sound database of this program: it opens as a database, holds the ten tables
// exactly as the program makes them and no trigger, view, other table or unique index, is as long
// as its own header says and passes the check. Opens the file read only on a connection of its
// own; runs on the calling thread.
Result checkDatabaseFile(const QString &file, Depth depth = Depth::Full);

// What a backup holds, for the question before a restore. Counts are -1 when the file does not
// open as a database.
struct Contents
{
    bool found = false;
    QDateTime made; // when the backup was written (local time)
    qint64 orders = -1;
    qint64 invoices = -1;
};
Contents describe(const QString &folder);
// The same counts of the open database.
Contents describeLive();

// Writes a consistent copy of the open shared database into the folder: the file's pages are
// copied under a read transaction (other stations go on reading; their saves wait for it), hashed
// on the way, synced, read back and compared, then renamed over an older backup. The live file
// counts as sound by the check made when it was opened; a damaged one is not copied. On any failure
// the older backup is as it was and no temporary file is left. Open statements are finished first.
Result makeBackup(const QString &folder, const Progress &progress = {});
// The same backup made by the schedule a manager set, whoever is signed in.
Result makeScheduledBackup(const QString &folder, const Progress &progress = {});

// Replaces the live database by the backup in the folder. The backup is copied beside the database
// (incomingFile) and checked first; a file that fails changes nothing. A backup whose bytes match
// the checksum written with it was a copy of a checked database: its schema is checked here and
// its pages by the check every opened file gets; any other backup gets the full check. Then, holding the
// database exclusively, the live file gets a second name (preRestoreFile) and the copy is renamed
// over it in one step, so a crash at any moment leaves either database whole under the live name;
// the connection opens again. Open statements are finished first. Screens must reload whatever
// they show afterwards.
Result restore(const QString &folder, const Progress &progress = {});

// The steps of a restore's swap, for tests that cut it off where a crash could.
enum class RestoreStep
{
    Copied,   // the checked copy lies beside the database
    LiveKept, // the live file has its second name
    Swapped,  // the copy is the live file
};
// Told each step as it is reached; false stops the restore right there, its files left as a killed
// process would leave them.
void setRestoreStepHook(std::function<bool(RestoreStep)> hook);

// At start, before the database is opened: finishes or undoes a restore that was cut off, from the
// files it left beside the database. Answers what was done for the user (empty when nothing was
// left). Throws DbError when the database is missing and nothing left beside it can stand in for
// it, so that no empty database replaces the yard's data unnoticed.
QString finishInterruptedRestore(const QString &databaseFile);

} // namespace Backup
