#pragma once

#include "app/Backup.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Backups the program makes by itself into a folder the manager chose (a second disk, a USB stick):
// each one in a sub-folder named by its Solar Hijri date and time ("1403-05-21_18-30-05"), made by
// the verified backup, the old ones thinned to the last 7 daily, 4 weekly and 12 monthly. The choice
// lives in "Backup.ini" beside "UserInfo.ini", section [kvBackup]: Folder=..., When=daily|exit|hours|off,
// Hours=4.
namespace BackupSchedule {

enum class When
{
    Off,
    Daily, // the first time the program closes on a day
    Exit,  // every time the program closes
    Hours, // every few hours while it runs
};

struct Settings
{
    QString folder;
    When when = When::Off;
    int hours = 4;

    bool active() const { return when != When::Off && !folder.trimmed().isEmpty(); }
};

QString settingsPath();
Settings load();
// The whole file or nothing; false with the reason in *error.
bool save(const Settings &settings, QString *error = nullptr);

// One dated backup of the folder.
struct Dated
{
    QString folder;  // the sub-folder Backup::describe and Backup::restore take
    QDateTime made;  // from its name (local time)
    qint64 bytes = 0; // the backup file's size
};

// The sub-folder's name of a backup made at that moment.
QString datedName(const QDateTime &made);
// The dated backups that hold a backup file, newest first. Other entries of the folder are left alone.
QList<Dated> list(const QString &folder);
// The ones to keep of these (any order): the newest of each of the 7 latest days, 4 latest weeks
// (from Saturday) and 12 latest Solar Hijri months that have a backup.
QList<Dated> kept(const QList<Dated> &backups);
// Removes the dated backups that kept() does not keep.
void thin(const QString &folder);

// Makes a dated backup now (whoever is signed in: the manager chose it) and thins the folder. A
// failed backup leaves no sub-folder behind.
Backup::Result backupNow(const Settings &settings, const Backup::Progress &progress = {});

// Whether closing the program now should make a backup.
bool dueAtExit(const Settings &settings);
// Whether a backup is due while the program runs (When::Hours).
bool dueWhileRunning(const Settings &settings);

// What the home screen warns of.
enum class Warning
{
    None,
    FolderMissing, // the folder (the stick) is not there
    Old,           // the last good backup is older than two days, or there is none
};
Warning warning(const Settings &settings);
// When the last good backup was made; invalid when there is none (or the folder is missing).
QDateTime lastGood(const Settings &settings);

} // namespace BackupSchedule
