#include "PasswordHash.h"

#include <gtest/gtest.h>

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
    const QString stored = QStringLiteral("abcdefghijklmnopqrstuvwxy");  // 25 characters
    EXPECT_FALSE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckStartupPassword(stored, QStringLiteral("abcdefghijklmnopqrst")));
    EXPECT_FALSE(CheckStartupPassword(stored, stored));
    EXPECT_FALSE(CheckStartupPassword(QStringLiteral("secret"), QStringLiteral("Secret")));
}

TEST(StartupPassword, CommandRefusesPasswordsThatCouldNotOpenTheProgram) {
    EXPECT_FALSE(RefuseNewPassword(QStringLiteral("Rodidod")).isEmpty());
    EXPECT_FALSE(RefuseNewPassword(QString(21, QLatin1Char('a'))).isEmpty());
    EXPECT_TRUE(RefuseNewPassword(QString(20, QLatin1Char('a'))).isEmpty());
    EXPECT_TRUE(IsNoPassword(QStringLiteral("Rodidod")));
}
