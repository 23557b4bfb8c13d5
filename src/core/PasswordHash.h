#pragma once
// The start-up password is never stored in clear: the ini key holds a salted Argon2id hash.
// A stored value that is not such a hash is the clear password of an older folder.
#include <QString>

namespace kestrow {

// True when the stored text means that no password is set.
bool IsNoPassword(const QString& stored);
// True when the stored text is an Argon2id hash text ("$argon2id$…"); such a text is never read as a
// clear password.
bool IsPasswordHash(const QString& stored);
// A salted Argon2id hash of the password, as text for the ini file.
QString HashStartupPassword(const QString& password);
// True when the entered password opens a folder whose stored value is `stored`: a hash with the
// settings HashStartupPassword writes is verified, any other hash opens nothing; a clear value
// matches when its first 20 characters equal the entered text exactly.
bool CheckStartupPassword(const QString& stored, const QString& entered);
// Why the password command refuses a new password; empty when it is accepted.
QString RefuseNewPassword(const QString& password);

inline constexpr int MaxPasswordLength = 20;

}  // namespace kestrow
