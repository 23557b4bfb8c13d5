/*
 * Exercises the settings kept in Kestrow.ini, from item names and column widths to the choice of
 * file and the handling of failed reads and writes. Each test starts with its own TestFolder and
 * then sets up what it needs, either file content or globals such as CategoryKey, DataDir and
 * CurrentYearText. The loaders take their input from those globals and from the file, so the
 * globals must be set before the call. Results are checked both through the getters and as raw
 * file bytes, which pins key order, line ends and encoding.
 */
#include "Codec.h"
#include "Errors.h"
#include "FullDisk.h"
#include "Globals.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "SettingKeys.h"
#include "TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The index is the link to the file: payment key n is at n - 1 and deduction key n at n + 10,
// because eleven payment names come first. Reordering this list breaks the index checks below.
const QStringList DefaultNames = {
    u("基本給"),     u("時間外手当"), u("家族手当"),   u("支給項目１"), u("支給項目２"), u("支給項目３"),
    u("支給項目４"), u("支給項目５"), u("支給項目６"), u("支給項目７"), u("非課税通勤手当"),
    u("健康保険"),   u("厚生年金"),   u("雇用保険"),   u("所得税"),     u("控除項目１"), u("控除項目２"),
    u("控除項目３"), u("控除項目４"), u("控除項目５"), u("控除項目６"), u("控除項目７"),
};

// Copies the global ItemNames after the load, so a later load or write cannot change a result
// already taken.
QStringList loadedNames() {
    LoadItemNames();
    return QStringList(ItemNames.begin(), ItemNames.end());
}

TEST(ItemNames, EmptyFileGivesTheDefaultsAndTheKeyAsDisplayName) {
    TestFolder folder;
    CategoryKey = u("区分1");
    EXPECT_EQ(loadedNames(), DefaultNames);
    EXPECT_EQ(Ini::CategoryDisplayName(), u("区分1"));
    EXPECT_EQ(Ini::CategoryDisplayName(u("区分合計")), u("区分合計"));
    EXPECT_FALSE(folder.exists(QStringLiteral("Kestrow.ini")));  // reading creates nothing
}

TEST(ItemNames, StoredNamesAreCutTo14BytesDroppingAHalfCharacter) {
    TestFolder folder;
    folder.write(QStringLiteral("KESTROW.INI"), Codec::encode(u("[区分2支給項目]\r\n"
                                                                "2=あいうえおかきく\r\n"       // 16 bytes
                                                                "3=aあいうえおかき\r\n"        // 15 bytes
                                                                "[区分2控除項目]\r\n"
                                                                "5=短い\r\n"
                                                                "[登録名]\r\n"
                                                                "区分2=パート\r\n")));
    CategoryKey = u("区分2");
    const QStringList names = loadedNames();
    // Each of these characters takes 2 bytes, so eight make 16 bytes and the cut at 14 leaves
    // seven.
    EXPECT_EQ(names.at(1), u("あいうえおかき"));
    // One byte for "a" plus seven characters makes 15. A cut at byte 14 would split the last
    // character, so it goes entirely and 13 bytes remain.
    EXPECT_EQ(names.at(2), u("aあいうえおか"));
    // Key 5 of the deduction section lands at 11 + 5 - 1 = 15.
    EXPECT_EQ(names.at(15), u("短い"));
    EXPECT_EQ(names.at(3), DefaultNames.at(3));
    EXPECT_EQ(Ini::CategoryDisplayName(), u("パート"));
}

TEST(ItemNames, NamesThatAreNeverWrittenReadBackAsDefaults) {
    TestFolder folder;
    CategoryKey = u("区分3");
    // Every slot gets a name that differs from its default, so a default seen after the reload
    // must come from LoadItemNames and not from leftover memory.
    for (int i = 0; i < 22; ++i) ItemNames[i] = QStringLiteral("名%1").arg(i + 1);
    WriteItemNames();
    const QStringList names = loadedNames();
    // Basic pay, the non-taxable commuting allowance, the three insurances and income tax keep
    // fixed names. That is why the payment section starts at key 2 and the deduction section at
    // key 5.
    const QList<int> neverWritten = {0, 10, 11, 12, 13, 14};
    for (int i = 0; i < 22; ++i) {
        const QString expected = neverWritten.contains(i) ? DefaultNames.at(i) : QStringLiteral("名%1").arg(i + 1);
        EXPECT_EQ(names.at(i), expected) << i;
    }
    const QByteArray file = folder.read(QStringLiteral("Kestrow.ini"));
    EXPECT_TRUE(file.startsWith(Codec::encode(u("[区分3支給項目]\r\n2=名2\r\n3=名3\r\n"))));
    EXPECT_TRUE(file.contains(Codec::encode(u("[区分3控除項目]\r\n5=名16\r\n"))));

    CategoryKey = u("区分あいうえおか");  // 16 bytes: the section name is cut to 22
    WriteItemNames();
    // The key's 16 bytes plus 8 for the suffix make 24, so the last character of the suffix is
    // lost. The load has to cut the same way, or the next check would get the default name.
    EXPECT_TRUE(folder.read(QStringLiteral("Kestrow.ini")).contains(Codec::encode(u("\r\n[区分あいうえおか支給項]\r\n"))));
    EXPECT_EQ(loadedNames().at(1), u("名2"));
}

TEST(InfoColWidths, DefaultsThenWhatWasSaved) {
    TestFolder folder;
    const std::array<int, 12> defaults{40, 150, 40, 100, 100, 60, 300, 60, 90, 90, 180, 180};
    // Zeros first, so that the defaults can only come from the load.
    InfoColWidths.fill(0);
    LoadInfoColWidths();
    EXPECT_EQ(InfoColWidths, defaults);
    for (int i = 0; i < 12; ++i) InfoColWidths[i] = 10 + i;
    SaveInfoColWidths();
    InfoColWidths = defaults;
    LoadInfoColWidths();
    EXPECT_EQ(InfoColWidths[0], 10);
    EXPECT_EQ(InfoColWidths[11], 21);
    // Keys count from 1 while the array counts from 0: Info12 holds element 11, which is 10 + 11 =
    // 21.
    EXPECT_TRUE(folder.read(QStringLiteral("Kestrow.ini")).contains("Info12=21\r\n"));
}

// After the data folder changes, the settings window's start-up keys go to the new folder's file and
// leave the next start alone, while the program folder's own keys stay in the program folder.
TEST(IniRouting, DataFolderWritesFollowDataDirProgramKeysStay) {
    TestFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Other")));
    DataDir = folder.path() + QStringLiteral("Other/");
    CurrentYearText = QStringLiteral("2026");

    Ini::write(Ini::Key::PasswordSwitch, false);
    Ini::write(Ini::Key::MenuB, true);
    Ini::write(Ini::Key::CompanyName, u("新会社"));
    Ini::writeProgString(Ini::Key::BackupFolder, u("/backup/"));
    Ini::writeProg(Ini::Key::HusenIme, false);
    Ini::writeProg(Ini::Key::MemoIme, false);

    // The plain getters still read the program folder's file, which lacks these keys, and give
    // their defaults. The getters ending in Setting read the data folder's file and see the new
    // values.
    EXPECT_TRUE(Ini::PasswordSwitch());
    EXPECT_FALSE(Ini::MenuB());
    EXPECT_FALSE(Ini::PasswordSwitchSetting());
    EXPECT_TRUE(Ini::MenuBSetting());
    EXPECT_EQ(Ini::CompanyName(), u("新会社"));
    EXPECT_EQ(Ini::BackupFolder(), u("/backup/"));
    EXPECT_FALSE(Ini::HusenIme());
    EXPECT_FALSE(Ini::MemoIme());
    // A stored false would win over the fallback, so true proves that the key is absent there.
    EXPECT_TRUE(ReadIniBool(u("Husen"), u("IME"), true));  // not in the data folder's file

    DataDir = folder.path();  // back in the program folder: one file again
    EXPECT_TRUE(Ini::MenuBSetting() == Ini::MenuB());
    // The company name was written only to the file in Other, so this file has none.
    EXPECT_EQ(Ini::CompanyName(), QString());
    EXPECT_EQ(DataIniPath(), folder.file(QStringLiteral("Kestrow.ini")));
}

TEST(IniRouting, ExistingFileIsFoundWhateverItsCase) {
    TestFolder folder;
    folder.write(QStringLiteral("kestrow.INI"), "[User]\r\nMenuB=1\r\n");
    EXPECT_TRUE(Ini::MenuB());
    Ini::write(Ini::Key::FontSize, QStringLiteral("10"));
    EXPECT_FALSE(folder.exists(QStringLiteral("Kestrow.ini")));
    // A missing section is appended at the end, and the existing lines keep their bytes.
    EXPECT_EQ(folder.read(QStringLiteral("kestrow.INI")), QByteArray("[User]\r\nMenuB=1\r\n[Font]\r\nSize=10\r\n"));
}

TEST(IniRouting, UnsetFoldersMeanTheProgramFilesFolder) {
    TestFolder folder;
    DataDir.clear();
    ProgramDir.clear();
    EXPECT_EQ(DataIniPath(), QStringLiteral("Kestrow.ini"));  // no application: the current directory
    // QCoreApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "iniaccess_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString expected = QCoreApplication::applicationDirPath() + QStringLiteral("/Kestrow.ini");
    EXPECT_EQ(DataIniPath(), expected);
    EXPECT_EQ(ProgIniPath(), expected);
}

TEST(SettingKeys, DefaultsOfAnEmptyFile) {
    TestFolder folder;
    DataDir = folder.path() + QStringLiteral("none/");
    CurrentYearText = QStringLiteral("2026");
    EXPECT_EQ(Ini::StoredPassword(), QStringLiteral("Rodidod"));
    EXPECT_EQ(Ini::Farewell2(), u("おやすみなさい"));
    EXPECT_EQ(Ini::FontName(), u("ＭＳ ゴシック"));
    EXPECT_TRUE(Ini::ShowWorkDataSetting());
    EXPECT_FALSE(Ini::ShowWorkDataSetting(false));
    EXPECT_EQ(Ini::MainWidth(1920), 1920);
    EXPECT_EQ(Ini::HusenColor(), 16776960);
    // The default is built from DataDir and CurrentYearText, so both are set above. The folder
    // itself need not exist.
    EXPECT_EQ(Ini::BackupFolder(), folder.path() + QStringLiteral("none/Pay2026/"));
}

TEST(SettingKeys, TotalsColumnWidthIsOneKeyWhateverItsSpelling) {
    TestFolder folder;
    folder.write(QStringLiteral("Kestrow.ini"), "[Sum]\r\nColWidth=120\r\n");
    EXPECT_EQ(Ini::SumColWidth(), 120);
    Ini::write(Ini::Key::SumColWidth, 99);
    // The value is replaced in its own line; comparing the whole file shows that no second key was
    // added.
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), QByteArray("[Sum]\r\nColWidth=99\r\n"));
}

// The limit on the file size of the process stands for a full disk: it holds for root as well.
TEST(IniWrite, AFullDiskIsReportedAndLeavesTheFileWhole) {
    TestFolder folder;
    const QByteArray before("[User]\r\nMenuB=1\r\n");
    folder.write(QStringLiteral("Kestrow.ini"), before);
    bool failed = false;
    {
        // The limit equals the present 17 bytes, so any larger file fails to be written. The block
        // ends before the checks, which then run without the limit.
        FullDisk full(before.size());
        try {
            Ini::write(Ini::Key::FontSize, QStringLiteral("10"));
        } catch (const IoError&) {
            failed = true;
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), before);
    // No partly written temporary file may stay behind either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kestrow.ini")});
}

// A folder in place of the file cannot be read, whoever runs the test.
TEST(UnreadableIni, ReadsGiveTheirDefaultsWithOneWarningWhileAllowed) {
    TestFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Kestrow.ini")));
    ScriptedMessages msgs;
    // Unlike a missing file, which gives defaults, a file that is there but cannot be read throws.
    EXPECT_THROW(Ini::MenuB(), IoError);
    {
        const UnreadableIniGivesDefaults defaults;
        // A nested scope must not bring a second warning: the six reads below add up to one
        // message.
        const UnreadableIniGivesDefaults nested;
        EXPECT_TRUE(Ini::PasswordSwitch());
        EXPECT_EQ(Ini::StoredPassword(), QStringLiteral("Rodidod"));
        EXPECT_FALSE(Ini::MenuB());
        EXPECT_TRUE(Ini::FillWorkArea());
        EXPECT_EQ(Ini::MainWidth(640), 640);
        EXPECT_EQ(Ini::FontSize(), QStringLiteral("9"));
    }
    // Stops the test here if nothing was shown, since the next lines index the first message.
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].type, MsgType::Warning);
    EXPECT_TRUE(msgs.shown[0].text.contains(QDir::toNativeSeparators(folder.file(QStringLiteral("Kestrow.ini")))))
        << msgs.shown[0].text.toStdString();
    EXPECT_THROW(Ini::FontSize(), IoError);  // only while allowed
}

}  // namespace
