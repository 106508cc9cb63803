#include "data/PasswordHash.h"

#include "app/DbError.h"
#include "app/RuntimeLibrary.h"

#include <QByteArray>
#include <sodium.h>

namespace PasswordHash {

namespace {

// libsodium is opened at the first password checked or set, not at the program's start.
#define SODIUM_FUNCTIONS(F)                                                                                  \
    F(sodium_init) F(crypto_pwhash_str) F(crypto_pwhash_str_verify) F(crypto_pwhash_str_needs_rehash)
KV_RUNTIME_TABLE(SodiumLibrary, SODIUM_FUNCTIONS)

// The library, opened and started; throws when it cannot be.
const SodiumLibrary &sodium()
{
    const QString what = QStringLiteral("بخش رمزهای عبور");
    QString error;
    const SodiumLibrary *library =
        RuntimeLibrary::functions<SodiumLibrary>(QStringLiteral(KV_SODIUM_FILE), what, &error);
    if (!library)
        throw DbError(error);
    // sodium_init is safe to repeat, but once is enough; a thread-safe static does it.
    static const bool started = library->sodium_init() >= 0;
    if (!started)
        throw DbError(RuntimeLibrary::missingText(what, QStringLiteral("sodium_init")));
    return *library;
}

Limits current = programLimits();

} // namespace

Limits programLimits()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Limits lowestLimits()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void setLimits(const Limits &limits)
{
    current = limits;
}

QString hash(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (sodium().crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                                   current.operations, current.memory) != 0)
        throw DbError(QStringLiteral("Not enough memory to protect the password."));
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return (stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)) ||
            stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX))) &&
           stored.size() < crypto_pwhash_STRBYTES;
}

bool verify(const QString &stored, const QString &password)
{
    if (!isHash(stored))
        return QString::compare(stored.trimmed(), password.trimmed(), Qt::CaseInsensitive) == 0;
    const QByteArray hashed = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return sodium().crypto_pwhash_str_verify(hashed.constData(), utf8.constData(),
                                             static_cast<unsigned long long>(utf8.size())) == 0;
}

bool needsRehash(const QString &stored)
{
    if (!isHash(stored))
        return true;
    const QByteArray hashed = stored.toLatin1();
    return sodium().crypto_pwhash_str_needs_rehash(hashed.constData(), current.operations, current.memory) !=
           0;
}

} // namespace PasswordHash
