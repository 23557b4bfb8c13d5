/*
 * Checks the rules for naming pay items and the way a category's names travel through the
 * settings: SaveCategoryItems stores them, and LoadItemNames fills the global ItemNames for the
 * category that CategoryKey selects.
 */
#include "Globals.h"
#include "ItemSetup.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;

TEST(ItemSetup, DigitCheck) {
    ScriptedMessages messages;
    // An ASCII digit within a name is refused, while full-width digits pass, and so do the bare
    // numbers "-5" and "0".
    struct Case {
        const char* name;
        bool refused;
    } cases[] = {
        {"手当1", true}, {"手当１", false}, {"-5", false}, {"0", false}, {"支給項目７", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemNameHasDigits(QString::fromUtf8(c.name)), c.refused) << c.name;
    ItemNameTexts names;
    names[0] = QStringLiteral("基本給1");  // item 1 is never checked
    EXPECT_EQ(FirstNameWithDigits(names), -1);
    // The result is an index counted from 0, so 21 stands for item 22; -1 means that no name was
    // refused.
    names[21] = QStringLiteral("控除9");
    EXPECT_EQ(FirstNameWithDigits(names), 21);
}

TEST(ItemSetup, EmploymentTypeFollowsItem2) {
    EXPECT_TRUE(IsRegularEmployment(QString::fromUtf8(RegularItem2Name)));
    EXPECT_TRUE(IsRegularEmployment(QString::fromUtf8(TotalsItem2Name)));
    EXPECT_FALSE(IsRegularEmployment(QString::fromUtf8(PartTimeItem2Name)));
}

TEST(ItemSetup, SaveStoresTheWrittenNamesAndTheDisplayName) {
    TestFolder folder;
    ItemNameTexts names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = QStringLiteral("名%1").arg(i + 1);
    names[2] = QStringLiteral("とても長い項目の名前です");  // 24 bytes: cut to 14
    SaveCategoryItems(QStringLiteral("3"), names, QStringLiteral("パート組"));
    // LoadItemNames takes no argument, so the global key has to be set first.
    CategoryKey = QStringLiteral("区分3");
    LoadItemNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& key = Ini::Key::ItemNameKeys[i];
        // Keys not marked as written come back with their default, whatever was passed in. The
        // long name keeps 14 bytes, which is seven double-byte characters.
        const QString expected = !key.written ? QString::fromUtf8(key.def) : i == 2 ? QStringLiteral("とても長い項目") : names[i];
        EXPECT_EQ(ItemNames[i], expected) << i;
    }
    EXPECT_EQ(Ini::CategoryDisplayName(QStringLiteral("区分3")), QStringLiteral("パート組"));
    // A category without a stored display name is shown under its key.
    EXPECT_EQ(Ini::CategoryDisplayName(QStringLiteral("区分1")), QStringLiteral("区分1"));
}
