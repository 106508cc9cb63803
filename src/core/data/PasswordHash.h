#pragma once

#include <QString>

#include <cstddef>

// Passwords are kept as libsodium Argon2id strings. Values that are not such strings (data made
// elsewhere, or by older copies of the program) hold the password itself; they are still accepted
// by the old comparison so the user can sign in once and have it replaced by a hash.
namespace PasswordHash {

// An Argon2id string with the interactive limits for the password. Throws DbError only when the
// machine has not the memory the hash needs.
QString hash(const QString &password);

// True when stored is a hash string that libsodium can verify.
bool isHash(const QString &stored);

// Checks a typed password against a stored value. A hash is checked exactly; any other value is
// compared as the old program did: letter case ignored, blanks around both trimmed.
bool verify(const QString &stored, const QString &password);

// True when the stored value should be written again as a hash: it is no hash, or a hash made
// with other limits than today's.
bool needsRehash(const QString &stored);

// What a new hash costs. The program hashes with libsodium's interactive limits; tests lower them
// to the library's minimum so their many sign-ins take milliseconds. Any hash verifies whatever
// the limits are; needsRehash compares with the limits in use.
struct Limits
{
    unsigned long long operations;
    std::size_t memory;
};
Limits programLimits();
Limits lowestLimits();
void setLimits(const Limits &limits);

} // namespace PasswordHash
