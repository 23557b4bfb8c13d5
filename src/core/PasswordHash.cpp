#include "PasswordHash.h"

#include "Errors.h"
#include "Globals.h"

#include <QList>

#include <sodium.h>

namespace kestrow {

namespace {
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw KestrowError(QStringLiteral("暗号ライブラリを初期化できません"));
}

// The settings every hash of this program is made with. A stored hash text names its own settings
// and the check would follow them, so a hash with any other settings is never checked.
constexpr unsigned long long OpsLimit = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
constexpr size_t MemLimit = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
constexpr size_t SaltBytes = crypto_pwhash_argon2id_SALTBYTES;
constexpr size_t HashBytes = 32;  // the length of the hash in the texts crypto_pwhash_argon2id_str writes

// "$argon2id$v=19$m=65536,t=2,p=1$": the start of every hash text this program writes.
QByteArray ownSettingsPrefix() {
    return QByteArrayLiteral(crypto_pwhash_argon2id_STRPREFIX "v=19$m=") + QByteArray::number(MemLimit / 1024) +
           QByteArrayLiteral(",t=") + QByteArray::number(OpsLimit) + QByteArrayLiteral(",p=1$");
}

// True when the text is exactly the unpadded base64 form of `size` bytes.
bool isBase64Of(const QByteArray& text, size_t size) {
    unsigned char bin[64];
    size_t length = 0;
    const char* end = nullptr;
    return size <= sizeof bin &&
           sodium_base642bin(bin, size, text.constData(), static_cast<size_t>(text.size()), nullptr, &length, &end,
                             sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
           length == size && end == text.constData() + text.size();
}

// True when the stored text is a hash with the settings this program writes: the settings part as
// written, then the salt and the hash of their lengths, nothing else.
bool hasOwnSettings(const QString& stored) {
    for (const QChar c : stored)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return false;
    const QByteArray text = stored.toLatin1();
    const QByteArray prefix = ownSettingsPrefix();
    if (!text.startsWith(prefix)) return false;
    const QList<QByteArray> parts = text.mid(prefix.size()).split('$');
    return parts.size() == 2 && isBase64Of(parts.at(0), SaltBytes) && isBase64Of(parts.at(1), HashBytes);
}

}  // namespace

bool IsNoPassword(const QString& stored) { return stored == QLatin1String(NoPasswordText); }

bool IsPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

QString HashStartupPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), OpsLimit,
                                   MemLimit) != 0)
        throw KestrowError(QStringLiteral("パスワードを保存できません（メモリ不足）"));
    return QString::fromLatin1(out);
}

bool CheckStartupPassword(const QString& stored, const QString& entered) {
    if (IsPasswordHash(stored)) {
        // A hash with other settings could cost any time and memory: it counts as a wrong password.
        if (!hasOwnSettings(stored)) return false;
        ensureSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = entered.toUtf8();
        return crypto_pwhash_argon2id_str_verify(hash.constData(), utf8.constData(),
                                                 static_cast<unsigned long long>(utf8.size())) == 0;
    }
    return stored.left(MaxPasswordLength) == entered;
}

QString RefuseNewPassword(const QString& password) {
    if (IsNoPassword(password))
        return QStringLiteral("%1 はパスワードに使えません").arg(QLatin1String(NoPasswordText));
    if (password.size() > MaxPasswordLength)
        return QStringLiteral("パスワードは%1文字以内で入力して下さい").arg(MaxPasswordLength);
    return QString();
}

}  // namespace kestrow
