#pragma once

#include <QString>

// Salted, slow password hashes (yescrypt through libxcrypt). Sign-in passwords are
// kept only in this form.
namespace PasswordHash {

// A new hash of the text, with a fresh random salt. Empty on failure.
QString hash(const QString &password);
// True where `text` has the form of a hash that hash() makes (yescrypt: "$y$", its
// parameters, its salt and the hash itself).
bool isHash(const QString &text);
// True when the text hashes to the stored value; an empty or malformed hash never matches.
bool verify(const QString &password, const QString &storedHash);

} // namespace PasswordHash
