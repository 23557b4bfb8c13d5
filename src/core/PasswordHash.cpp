#include "PasswordHash.h"

#include "Errors.h"
#include "Globals.h"

#include <sodium.h>

namespace kestrow {

namespace {
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw KestrowError(QStringLiteral("暗号ライブラリを初期化できません"));
}
}  // namespace

bool IsNoPassword(const QString& stored) { return stored == QLatin1String(NoPasswordText); }

bool IsPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

QString HashStartupPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw KestrowError(QStringLiteral("パスワードを保存できません（メモリ不足）"));
    return QString::fromLatin1(out);
}

bool CheckStartupPassword(const QString& stored, const QString& entered) {
    if (IsPasswordHash(stored)) {
        ensureSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = entered.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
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
