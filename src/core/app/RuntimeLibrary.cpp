/*
 * Loads each library once per process and keeps it in a table under its key. Both the lookup and
 * the load run under one mutex, so two threads asking together load a library only once. A failed
 * load is deleted and not kept, so a later call tries it again.
 */
#include "app/RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <functional>

namespace RuntimeLibrary {

namespace {

QMutex &openingLock()
{
    static QMutex lock;
    return lock;
}

// Opened once per process; never unloaded, as code and objects of theirs may live until the end.
QLibrary *opened(const QString &key, const std::function<QLibrary *()> &open, QString *error)
{
    const QMutexLocker locker(&openingLock());
    static QHash<QString, QLibrary *> libraries;
    if (QLibrary *known = libraries.value(key))
        return known;
    QLibrary *library = open();
    // On failure the QLibrary object is deleted and not kept, so a later call for the same key
    // tries the load again.
    if (!library->load()) {
        if (error)
            *error = library->errorString();
        delete library;
        return nullptr;
    }
    libraries.insert(key, library);
    return library;
}

} // namespace

QLibrary *system(const QString &file, QString *error)
{
    return opened(
        file, [&] { return new QLibrary(file); }, error);
}

QLibrary *module(const QString &name, QString *error)
{
    // For example, name "Sheet" gives the file libkvSheet.so, which is also the cache key.
    const QString file = QStringLiteral("libkv%1.so").arg(name);
    return opened(
        file,
        [&] {
            const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(file);
            auto *library = new QLibrary(path);
            library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
            return library;
        },
        error);
}

void *moduleEntry(const QString &name, const char *symbol, const QString &what, QString *error)
{
    QString failure;
    QLibrary *library = module(name, &failure);
    void *entry = library ? address(library, symbol, &failure) : nullptr;
    // Here *error is written whenever no entry is found, so error must not be null.
    if (!entry)
        *error = missingText(what, failure);
    return entry;
}

void *address(QLibrary *library, const char *symbol, QString *error)
{
    void *found = reinterpret_cast<void *>(library->resolve(symbol));
    if (!found && error)
        *error = QStringLiteral("%1: %2 not found").arg(library->fileName(), QLatin1String(symbol));
    return found;
}

QString missingText(const QString &what, const QString &error)
{
    // `what` names the part at the start of the message; the engine's text follows after a blank
    // line only when there is one.
    QString text = QStringLiteral("%1 باز نشد؛ برنامه را دوباره نصب کنید.").arg(what);
    if (!error.isEmpty())
        text += QStringLiteral("\n\nمتن خطا: ") + error;
    return text;
}

} // namespace RuntimeLibrary
