/*
 * Reads and writes the schedule's settings file, names each dated sub-folder by its Solar Hijri
 * moment, and decides which dated backups stay. backupNow makes a folder named by datedName from
 * Clock::now, fills it through Backup::makeScheduledBackup, then calls thin, which removes
 * whatever kept() leaves out of list(). lastGood takes the newest entry of list(), and dueAtExit,
 * dueWhileRunning and warning all judge from it. datedName and parseName must keep the same
 * format, or list() stops seeing the backups this code made.
 */
#include "app/BackupSchedule.h"

#include "app/AppFolders.h"
#include "app/IniSection.h"
#include "app/ServerBackup.h"
#include "app/SqlDialect.h"
#include "app/WholeFile.h"
#include "util/Clock.h"

#include <QCalendar>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace BackupSchedule {

namespace {

// Used both for the section load reads and for the header save writes.
const QString Section = QStringLiteral("kvBackup");
constexpr int KeepDays = 7;
constexpr int KeepWeeks = 4;
constexpr int KeepMonths = 12;
// Two days: 2 * 24 * 3600 = 172800 seconds.
constexpr qint64 WarnAfterSeconds = 2 * 24 * 3600;

// Each name appears once, so load matches at most one entry; text matching none leaves Settings'
// default When::Off.
const QList<std::pair<When, QString>> &whenNames()
{
    static const QList<std::pair<When, QString>> names = {
        {When::Off, QStringLiteral("off")},
        {When::Daily, QStringLiteral("daily")},
        {When::Exit, QStringLiteral("exit")},
        {When::Hours, QStringLiteral("hours")},
    };
    return names;
}

QCalendar jalali()
{
    return QCalendar(QCalendar::System::Jalali);
}

// Only an exact name such as "1403-05-21_18-30-05" parses. A month of 13 or an hour of 25 gives an
// invalid date or time and so an invalid result, which makes list() skip the folder.
QDateTime parseName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})_(\\d{2})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return {};
    const QDate date = jalali().dateFromParts(match.captured(1).toInt(), match.captured(2).toInt(),
                                              match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// The backup file of a dated sub-folder, as this engine's backup names it.
QFileInfo backupOf(const QString &folder)
{
    // On a server the dated folder holds the server backup's file; otherwise it holds the database
    // backup file.
    return QFileInfo(SqlDialect::onServer() ? QDir(folder).filePath(ServerBackup::fileName())
                                            : Backup::backupFile(folder));
}

// The newest backup of each of the latest `count` periods that have one.
void keepNewestPer(const QList<Dated> &newestFirst, int count, const std::function<qint64(const QDate &)> &period,
                   QSet<QString> *keep)
{
    // The list comes newest first, so the first backup met in a period is that period's newest.
    // With count 7, meeting an eighth distinct day returns at once, so older periods are never
    // kept here.
    QSet<qint64> seen;
    for (const Dated &backup : newestFirst) {
        const qint64 key = period(backup.made.date());
        if (seen.contains(key))
            continue;
        if (seen.size() == count)
            return;
        seen.insert(key);
        keep->insert(backup.folder);
    }
}

} // namespace

QString settingsPath()
{
    return UserInfoPath + QStringLiteral("Backup.ini");
}

Settings load()
{
    Settings settings;
    const QHash<QString, QString> values = IniSection::read(settingsPath(), Section);
    settings.folder = values.value(QStringLiteral("folder")).trimmed();
    const QString when = values.value(QStringLiteral("when")).trimmed().toLower();
    for (const auto &[value, name] : whenNames())
        if (name == when)
            settings.when = value;
    // A missing or non-numeric value reads as 0, and anything outside 1..24 keeps the default of
    // 4.
    const int hours = values.value(QStringLiteral("hours")).toInt();
    if (hours >= 1 && hours <= 24)
        settings.hours = hours;
    return settings;
}

bool save(const Settings &settings, QString *error)
{
    QString when;
    for (const auto &[value, name] : whenNames())
        if (value == settings.when)
            when = name;
    QString folder = settings.folder;
    // A line break in the folder would split the ini line and let the rest read as another key.
    folder.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    const QString text = QStringLiteral("[%1]\nFolder=%2\nWhen=%3\nHours=%4\n")
                             .arg(Section, folder.trimmed(), when)
                             .arg(qBound(1, settings.hours, 24));
    return WholeFile::write(settingsPath(), text.toUtf8(), error);
}

QString datedName(const QDateTime &made)
{
    // The calendar parts and zero-padded fields are exactly what parseName's pattern reads back.
    const QCalendar::YearMonthDay day = jalali().partsFromDate(made.date());
    const QTime time = made.time();
    return QString::asprintf("%04d-%02d-%02d_%02d-%02d-%02d", day.year, day.month, day.day, time.hour(),
                             time.minute(), time.second());
}

QList<Dated> list(const QString &folder)
{
    QList<Dated> backups;
    const QDir dir(folder);
    if (folder.trimmed().isEmpty() || !dir.exists())
        return backups;
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDateTime made = parseName(name);
        const QString path = dir.filePath(name);
        const QFileInfo file = backupOf(path);
        // Folders whose name does not parse, or that hold no backup file, are not listed, so thin
        // never removes them.
        if (made.isValid() && file.isFile())
            backups.append({path, made, file.size()});
    }
    std::sort(backups.begin(), backups.end(), [](const Dated &a, const Dated &b) { return a.made > b.made; });
    return backups;
}

QList<Dated> kept(const QList<Dated> &backups)
{
    // Sorting a copy lets callers pass the backups in any order.
    QList<Dated> newestFirst = backups;
    std::sort(newestFirst.begin(), newestFirst.end(), [](const Dated &a, const Dated &b) { return a.made > b.made; });
    QSet<QString> keep;
    keepNewestPer(newestFirst, KeepDays, [](const QDate &day) { return day.toJulianDay(); }, &keep);
    // A Persian week starts on Saturday: Julian day 5 modulo 7.
    keepNewestPer(newestFirst, KeepWeeks, [](const QDate &day) { return (day.toJulianDay() + 2) / 7; }, &keep);
    keepNewestPer(newestFirst, KeepMonths,
                  [](const QDate &day) {
                      const QCalendar::YearMonthDay parts = jalali().partsFromDate(day);
                      // Months map to consecutive keys: 1403/12 gives 16848 and 1404/1 gives
                      // 16849.
                      return qint64(parts.year) * 12 + parts.month;
                  },
                  &keep);
    QList<Dated> result;
    for (const Dated &backup : std::as_const(newestFirst))
        if (keep.contains(backup.folder))
            result.append(backup);
    return result;
}

void thin(const QString &folder)
{
    const QList<Dated> all = list(folder);
    QSet<QString> keep;
    for (const Dated &backup : kept(all))
        keep.insert(backup.folder);
    // Only listed backups are candidates; unrelated entries of the folder stay.
    for (const Dated &backup : all)
        if (!keep.contains(backup.folder))
            QDir(backup.folder).removeRecursively();
}

Backup::Result backupNow(const Settings &settings, const Backup::Progress &progress)
{
    const QString folder = settings.folder.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return Backup::Result::failed(QStringLiteral("No folder %1").arg(folder), Backup::Result::FolderMissing);
    const QString target = QDir(folder).filePath(datedName(Clock::now()));
    if (!QDir().mkpath(target))
        return Backup::Result::failed(QStringLiteral("Cannot make the folder %1").arg(target),
                                      Backup::Result::NotWritable);
    const Backup::Result result = Backup::makeScheduledBackup(target, progress);
    if (!result.ok) {
        // A failed backup's sub-folder goes, so no partial copy is later listed or restored.
        QDir(target).removeRecursively();
        return result;
    }
    // Thinning only after a good backup means a failure never removes older ones.
    thin(folder);
    return result;
}

QDateTime lastGood(const Settings &settings)
{
    const QList<Dated> backups = list(settings.folder);
    return backups.isEmpty() ? QDateTime() : backups.first().made;
}

bool dueAtExit(const Settings &settings)
{
    if (!settings.active())
        return false;
    if (settings.when == When::Exit)
        return true;
    if (settings.when != When::Daily)
        return false;
    const QDateTime last = lastGood(settings);
    // Daily is due when there is no backup yet or the newest was made on another day than today.
    return !last.isValid() || last.date() != Clock::today();
}

bool dueWhileRunning(const Settings &settings)
{
    if (!settings.active() || settings.when != When::Hours)
        return false;
    const QDateTime last = lastGood(settings);
    // With hours = 4, a backup is due once 14400 seconds have passed since the newest.
    return !last.isValid() || last.secsTo(Clock::now()) >= qint64(settings.hours) * 3600;
}

Warning warning(const Settings &settings)
{
    // No folder chosen means no schedule to warn about.
    if (settings.folder.trimmed().isEmpty())
        return Warning::None;
    if (!QFileInfo(settings.folder).isDir())
        return Warning::FolderMissing;
    const QDateTime last = lastGood(settings);
    // A backup made 49 hours ago is 176400 s old, more than 172800 s, so the warning is Old.
    if (!last.isValid() || last.secsTo(Clock::now()) > WarnAfterSeconds)
        return Warning::Old;
    return Warning::None;
}

} // namespace BackupSchedule
