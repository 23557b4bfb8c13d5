/*
 * Checks how the startup password is hashed, verified and refused. A stored value is either a hash
 * or clear text from an older folder, and IsPasswordHash decides which way CheckStartupPassword
 * compares it. The last test starts from one genuine hash and alters a single part at a time, so
 * that a text with settings other than the program's own is still recognised as a hash but opens
 * nothing.
 */
#include "PasswordHash.h"

#include <gtest/gtest.h>
#include <sodium.h>

using namespace kestrow;

TEST(StartupPassword, HashVerifiesOnlyTheSamePassword) {
    const QString hash = HashStartupPassword(QStringLiteral("給与abc"));
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("abc")));
    EXPECT_TRUE(CheckStartupPassword(hash, QStringLiteral("給与abc")));
    EXPECT_FALSE(CheckStartupPassword(hash, QStringLiteral("給与ABC")));
    EXPECT_FALSE(CheckStartupPassword(hash, QString()));
    EXPECT_NE(HashStartupPassword(QStringLiteral("給与abc")), hash);  // salted
}

TEST(StartupPassword, ClearValueOfAnOlderFolderMatchesItsFirstTwentyCharacters) {
    // The stored text is cut to 20 characters, "a" to "t", but the typed one is not, so typing all
    // 25 fails.
    const QString stored = QStringLiteral("abcdefghijklmnopqrstuvwxy");  // 25 characters
    EXPECT_FALSE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckStartupPassword(stored, QStringLiteral("abcdefghijklmnopqrst")));
    EXPECT_FALSE(CheckStartupPassword(stored, stored));
    EXPECT_FALSE(CheckStartupPassword(QStringLiteral("secret"), QStringLiteral("Secret")));
}

TEST(StartupPassword, CommandRefusesPasswordsThatCouldNotOpenTheProgram) {
    // The result is the text of the refusal, and empty means the password may be used. Length 20
    // is accepted and 21 refused; the first value is refused because IsNoPassword treats it as no
    // password.
    EXPECT_FALSE(RefuseNewPassword(QStringLiteral("Rodidod")).isEmpty());
    EXPECT_FALSE(RefuseNewPassword(QString(21, QLatin1Char('a'))).isEmpty());
    EXPECT_TRUE(RefuseNewPassword(QString(20, QLatin1Char('a'))).isEmpty());
    EXPECT_TRUE(IsNoPassword(QStringLiteral("Rodidod")));
}

namespace {

// A hash of the password made with other settings than the program's own.
QString hashWith(const QString& password, unsigned long long opsLimit, size_t memLimit) {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    EXPECT_GE(sodium_init(), 0);
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_argon2id_STRBYTES];
    // The length counts UTF-8 bytes, not characters: "給与abc" has 5 characters but 9 bytes. The
    // output ends with a null byte inside the buffer, which lets fromLatin1 find its end.
    EXPECT_EQ(crypto_pwhash_argon2id_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), opsLimit,
                                         memLimit),
              0);
    return QString::fromLatin1(out);
}

}  // namespace

TEST(StartupPassword, AHashWithOtherSettingsThanTheProgramsOwnOpensNothing) {
    const QString password = QStringLiteral("給与abc");
    const QString own = HashStartupPassword(password);
    // The edits below search for these exact pieces. The memory is given in KiB, so 65536 is 64
    // MiB.
    ASSERT_TRUE(own.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")));
    // The copy is needed because replace() changes the string it is called on. The base64 parts
    // contain no "=", so a setting such as "t=2," occurs in one place.
    auto edited = [&](const QString& from, const QString& to) { return QString(own).replace(from, to); };
    // The text starts with "$", so section 0 is empty, 1 is the algorithm, 2 the version, 3 the
    // settings, 4 the salt and 5 the hash.
    const QString salt = own.section(QLatin1Char('$'), 4, 4);
    const QString hash = own.section(QLatin1Char('$'), 5, 5);
    // Unpadded base64 turns 16 bytes of salt into 22 characters and 32 bytes of hash into 43.
    ASSERT_EQ(salt.size(), 22);
    ASSERT_EQ(hash.size(), 43);
    struct Case {
        const char* what;
        QString stored;
    } cases[] = {
        // Hashes of the right password that verify, but not with the program's settings.
        {"more passes", hashWith(password, 3, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE)},
        {"less memory", hashWith(password, 2, 1024 * 1024)},
        // Texts that would keep the start busy for hours or take gigabytes.
        {"passes of hours", edited(QStringLiteral("t=2,"), QStringLiteral("t=4294967295,"))},
        {"4 GB of memory", edited(QStringLiteral("m=65536,"), QStringLiteral("m=4194304,"))},
        {"more lanes", edited(QStringLiteral("p=1$"), QStringLiteral("p=4$"))},
        {"older version", edited(QStringLiteral("v=19$"), QStringLiteral("v=16$"))},
        {"no version", edited(QStringLiteral("v=19$"), QStringLiteral(""))},
        {"leading zero", edited(QStringLiteral("t=2,"), QStringLiteral("t=02,"))},
        {"another field", edited(QStringLiteral("p=1$"), QStringLiteral("p=1,x=1$"))},
        {"padded salt", edited(salt, salt + QStringLiteral("=="))},
        {"short salt", edited(salt, salt.left(21))},
        {"short hash", own.left(own.size() - 1)},
        {"longer hash", own + QStringLiteral("AAAA")},
        {"foreign letter", own.left(own.size() - 1) + QStringLiteral("*")},
        {"one more part", own + QStringLiteral("$")},
        {"trailing line break", own + QStringLiteral("\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(IsPasswordHash(c.stored));  // never read as a clear password
        EXPECT_FALSE(CheckStartupPassword(c.stored, password));
        // If the stored text were compared as clear text, its own first characters would open the
        // program.
        EXPECT_FALSE(CheckStartupPassword(c.stored, c.stored.left(MaxPasswordLength)));
    }
    // The unedited hash still passes, so the refusals above come from the edits.
    EXPECT_TRUE(CheckStartupPassword(own, password));
}
