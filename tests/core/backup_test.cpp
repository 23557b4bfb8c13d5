/*
 * Runs backup and restore against real temporary folders and compares whole folder snapshots
 * before and after, so that a stray, missing or half-written file shows up as well as a wrong one.
 * The fixture fills a data folder, stands in for the folder dialog through a callback, and scripts
 * the answers to the program's questions while recording each message shown. The backup tests
 * cover the file list, overwriting, refusal of the data folder itself and failed writes. The
 * restore tests build on the same fixture and add old file layouts, the conversion flags in
 * "Kestrow.ini" and copies that break off.
 */
#include "Backup.h"
#include "DataFolders.h"
#include "Errors.h"
#include "FolderSnapshot.h"
#include "FullDisk.h"
#include "LzCopy.h"
#include "OldFileConversion.h"
#include "Globals.h"
#include "IniFile.h"
#include "OldLayoutImages.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// Distinct bytes for each file (and each `tag`), binary ones included, so that a copy is seen to be
// whole; the pay and work-day files and "Kestrow.dat" hold records of the current layouts, as the
// conversion flags of a folder say.
QByteArray ContentOf(const QString& name, const QByteArray& tag = {}) {
    // The spelling of a name does not change which kind of content it gets, since the tests mix
    // "Pay", "pay", "WRK" and "wrk".
    const QString lower = name.toLower();
    const QByteArray year = name.left(4).toUtf8();
    if (lower.endsWith(QLatin1String("_pay.dat")) || lower == QLatin1String("kestrow.dat"))
        return Pay428Image(1, year, "1", tag + "p");
    // The tag goes into the first of the four values, which is enough to tell two copies of the
    // same file apart.
    if (lower.endsWith(QLatin1String("_wrk.dat"))) return WorkImage(40, "001", year, "1", {tag + "1", "2", "3", "4"});
    // The length 5 is given because the literal starts with a zero byte and would otherwise end
    // there. A copy that stops at a zero byte or changes line ends gives different bytes.
    return tag + name.toUtf8() + QByteArray("\0\x01\xFF\r\n", 5) + name.toUtf8();
}

// Makes the parent folders as needed and replaces an existing file. A failed ASSERT leaves this
// helper but not the calling test, which runs on and is marked as failed. The file is flushed and
// closed when f goes out of scope.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The data files of the fixture and what a backup of it holds.
const QStringList DataFiles = {"Name.dat", "Info.Dat", "Kestrow.dat", "Kestrow.ini", "1996_Pay.Dat",
                               "2000_pay.dat", "2010_RH.Dat", "2026_WRK.Dat"};
// Never copied: years outside 1996 to 2026, memo and list files, the company list, the page file.
const QStringList OtherFiles = {"1995_Pay.Dat", "2027_RH.Dat", "2024_05.txt", "Words.txt", "Phone.csv",
                                "Co_Info.dat", "Print.Dat", "ID.old"};

QMap<QString, QByteArray> ExpectedBackup() {
    QMap<QString, QByteArray> files;
    for (const QString& name : DataFiles) {
        // A file whose name differs in case arrives under the writer's spelling.
        const QString arrived = name == QLatin1String("2000_pay.dat") ? QStringLiteral("2000_Pay.Dat") : name;
        // The content is made from the fixture's own name, as the backup changes the spelling of
        // the name and not the bytes.
        files.insert(arrived, ContentOf(name));
    }
    return files;
}

// Holds the data folder with the files a backup takes and those it must leave, and a second
// temporary folder for destinations. The callback reads `chosen` at the moment it is called, so a
// test sets or changes `chosen` before each run; an empty one stands for a cancelled folder
// dialog. The prompts it was given are kept for checking.
class BackupTest : public ::testing::Test {
protected:
    TestFolder data;
    QTemporaryDir elsewhere;
    ScriptedMessages messages;
    QString chosen;
    QStringList prompts;
    DataFolders::ChooseFolderFn choose = [this](const QString& prompt) {
        prompts << prompt;
        return chosen;
    };

    void SetUp() override {
        // Fixes the year on which the names depend: files run to 2024 + 2 = 2026, and the yearly
        // folder is "Pay2024". Without it the fixture's lists would fit in one calendar year only.
        CurrentYearText = QStringLiteral("2024");
        for (const QString& name : DataFiles + OtherFiles) data.write(name, ContentOf(name));
    }
    // A trailing slash in `relative` is kept, and the tests rely on it when they append a file
    // name straight to the folder.
    QString other(const QString& relative) const { return elsewhere.path() + QLatin1Char('/') + relative; }
};

TEST_F(BackupTest, DataFilesRunFrom1996ToTheCurrentYearPlusTwoInTheirOrder) {
    const QStringList kinds = Backup::DataFileNames(Backup::Order::KindByKind);
    const QStringList years = Backup::DataFileNames(Backup::Order::YearByYear);
    // Four files without a year, then three kinds for each of the 31 years from 1996 to 2026: 97
    // names.
    ASSERT_EQ(kinds.size(), 4 + 3 * 31);
    ASSERT_EQ(years.size(), kinds.size());
    EXPECT_EQ(kinds.mid(0, 6), QStringList({"Name.dat", "Info.Dat", "Kestrow.dat", "Kestrow.ini", "1996_Pay.Dat", "1997_Pay.Dat"}));
    // The pay files take places 4 to 34, so these two entries straddle the change from the last
    // pay file to the first work-day file.
    EXPECT_EQ(kinds.mid(34, 2), QStringList({"2026_Pay.Dat", "1996_WRK.Dat"}));
    EXPECT_EQ(kinds.last(), QStringLiteral("2026_RH.Dat"));
    // In the other order the three kinds of one year stand together before the next year begins.
    EXPECT_EQ(years.mid(4, 4), QStringList({"1996_Pay.Dat", "1996_WRK.Dat", "1996_RH.Dat", "1997_Pay.Dat"}));
}

TEST_F(BackupTest, BackupIntoANewFolderCopiesExactlyTheDataFilesWhole) {
    chosen = other(QStringLiteral("new/deeper/"));
    messages.answer(true);  // create the yearly backup folder
    // Taken before the run, because the backup also makes the yearly folder inside the data
    // folder, and that must be its one trace there.
    const auto before = FolderSnapshot(data.path());

    EXPECT_TRUE(Backup::BackupToChosenFolder(choose));

    EXPECT_EQ(prompts, QStringList({U("BackUpフォルダ")}));
    // Equality of the whole map shows both that each data file arrived with its bytes and that
    // none of OtherFiles came along.
    EXPECT_EQ(FolderSnapshot(chosen), ExpectedBackup());
    EXPECT_TRUE(QFileInfo(data.file("Pay2024")).isDir());
    auto after = FolderSnapshot(data.path());
    // A folder is listed under its name with a trailing slash. Taking out this one entry must give
    // the earlier snapshot again, so the yearly folder was made but the data files were left
    // untouched.
    after.remove(QStringLiteral("Pay2024/"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(messages.texts(), QStringList({U("バックアップフォルダ\r\n＜") + data.path() + U("Pay2024＞　を作成しますか？"),
                                             U("バックアップ完了")}));
}

TEST_F(BackupTest, AFolderHoldingNameDatIsOverwrittenOnlyAfterTheQuestion) {
    QDir().mkpath(data.file("Pay2024"));  // no question about the yearly folder
    chosen = other(QStringLiteral("old/"));
    // The capitals check that an earlier backup is recognised whatever the case of its file name.
    Write(chosen + "NAME.DAT", "older names");
    // The year 2030 lies beyond 2026, so the backup neither replaces nor removes this file.
    Write(chosen + "2030_Pay.Dat", "kept");

    messages.answer(false);
    EXPECT_FALSE(Backup::BackupToChosenFolder(choose));
    // Still the two files written above: the refusal came before the first copy.
    EXPECT_EQ(FolderSnapshot(chosen).size(), 2);
    EXPECT_EQ(messages.texts(), QStringList({U("上書きしてもよろしいですか？")}));

    messages.answer(true);
    EXPECT_TRUE(Backup::BackupToChosenFolder(choose));
    QMap<QString, QByteArray> expected = ExpectedBackup();
    expected.remove(QStringLiteral("Name.dat"));
    expected.insert(QStringLiteral("NAME.DAT"), ContentOf("Name.dat"));  // replaced under its own spelling
    expected.insert(QStringLiteral("2030_Pay.Dat"), "kept");
    EXPECT_EQ(FolderSnapshot(chosen), expected);
}

TEST_F(BackupTest, TheDataFolderItselfIsRefusedForBackupAndRestore) {
    QDir().mkpath(data.file("Pay2024"));
    // The path of the data folder ends in a slash; absolutePath gives it without one as the target
    // of the link.
    ASSERT_TRUE(QFile::link(QDir(data.path()).absolutePath(), other(QStringLiteral("link"))));
    // Five ways to name one folder: as it is, through ".", through a subfolder and back, through a
    // missing subfolder and back, and through a symbolic link. Comparing the texts would catch
    // just the first.
    const QStringList spellings = {data.path(), data.path() + "./", data.path() + "Pay2024/../",
                                   data.path() + "missing/../", other(QStringLiteral("link/"))};
    const auto before = FolderSnapshot(data.path());
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        chosen = spelling;
        // Cleared for each spelling, so that the two refusals expected below are those of this
        // round. They are the sole messages, so the refusal comes before any question.
        messages.shown.clear();
        EXPECT_FALSE(Backup::BackupToChosenFolder(choose));
        EXPECT_FALSE(Backup::RestoreFromChosenFolder(choose));
        EXPECT_EQ(messages.texts(), QStringList({U("保存先と保存元が同じです！"), U("保存先と保存元が同じです！")}));
        EXPECT_EQ(FolderSnapshot(data.path()), before);
    }
}

TEST_F(BackupTest, AnUnwritableDestinationIsReportedAndNeverCalledComplete) {
    QDir().mkpath(data.file("Pay2024"));
    // A folder that cannot be made: its parent is a regular file.
    Write(other(QStringLiteral("plain")), "a file");
    chosen = other(QStringLiteral("plain/backup/"));
    // A destination folder that cannot be made is an exception, whereas a file that cannot be
    // written, as below, gives false and a warning that names it.
    EXPECT_THROW(Backup::BackupToChosenFolder(choose), IoError);

    // A file that cannot be written: a folder stands where it would go.
    chosen = other(QStringLiteral("blocked/"));
    // The folder has the name of a data file and holds no "Name.dat", so there is no question
    // about overwriting and the warning is the one message.
    QDir().mkpath(chosen + "Info.Dat");
    EXPECT_FALSE(Backup::BackupToChosenFolder(choose));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("\r\nInfo.Dat")));
    EXPECT_FALSE(messages.saw(U("バックアップ完了")));
    // The destination gets the whole set or keeps what it had: here nothing.
    EXPECT_EQ(FolderSnapshot(chosen), (QMap<QString, QByteArray>{{QStringLiteral("Info.Dat/"), QByteArray()}}));
}

TEST_F(BackupTest, YearlyBackupCopiesTheDataFilesAndReportsAFailure) {
    // The yearly backup makes its folder without asking and says nothing on success, unlike the
    // backup to a chosen folder.
    EXPECT_TRUE(Backup::BackupToYearFolder());
    EXPECT_EQ(FolderSnapshot(data.file("Pay2024/")), ExpectedBackup());
    EXPECT_TRUE(messages.shown.isEmpty());

    QDir(data.file("Pay2024")).removeRecursively();
    // Makes "Pay2024" again with a folder inside it that bears the name of a data file, so this
    // one file cannot be put in place.
    QDir().mkpath(data.file("Pay2024/Kestrow.ini"));
    EXPECT_FALSE(Backup::BackupToYearFolder());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.endsWith(QStringLiteral("\r\nKestrow.ini")));

    QDir(data.file("Pay2024")).removeRecursively();
    // With a plain file called "Pay2024" the folder itself cannot be made, which throws instead of
    // returning false.
    data.write("Pay2024", "a file where the folder goes");
    EXPECT_THROW(Backup::BackupToYearFolder(), IoError);
}

// Adds a backup folder as the one chosen by default. The folder does not exist until a test writes
// its first file there, so each test decides what the backup holds.
class RestoreTest : public BackupTest {
protected:
    QString backup;
    void SetUp() override {
        BackupTest::SetUp();
        backup = other(QStringLiteral("backup/"));
        chosen = backup;
    }
};

TEST_F(RestoreTest, CancelAtAnyStepLeavesBothFoldersAsTheyWere) {
    for (const QString& name : DataFiles) Write(backup + name, "backup " + name.toUtf8());
    // A conversion begun before the last answer, or carried out inside the backup, would change
    // this file and show in the snapshot comparison.
    Write(backup + "1998_Pay.Dat", Pay396Image(1, "1998", "1", "v"));  // an old layout in the backup
    const auto dataBefore = FolderSnapshot(data.path());
    const auto backupBefore = FolderSnapshot(backup);

    struct Case {
        bool chooses;
        QList<bool> answers;
        int questions;
    };
    // The three places to stop: no folder chosen and so no question, No to the first question, and
    // Yes followed by No to the second.
    for (const Case& c : {Case{false, {}, 0}, Case{true, {false}, 1}, Case{true, {true, false}, 2}}) {
        chosen = c.chooses ? backup : QString();
        messages.shown.clear();
        for (bool a : c.answers) messages.answer(a);
        EXPECT_FALSE(Backup::RestoreFromChosenFolder(choose));
        EXPECT_EQ(messages.shown.size(), c.questions);
        EXPECT_EQ(FolderSnapshot(data.path()), dataBefore);
        EXPECT_EQ(FolderSnapshot(backup), backupBefore);
    }
    // The messages were cleared at the start of each round, so these are the two questions of the
    // last case.
    EXPECT_EQ(messages.texts(), QStringList({U("バックアップデータを現データに上書きします\r\nよろしいですか？"),
                                             U("現データは復旧出来ません\r\n本当によろしいですか？？")}));
}

TEST_F(RestoreTest, AFolderWithoutEmployeeDataIsNoBackup) {
    // A data file alone does not make a backup: without a file of employees the restore stops
    // before its two questions, as the single message shows.
    Write(backup + "Info.Dat", "no names");
    const auto before = FolderSnapshot(data.path());
    EXPECT_FALSE(Backup::RestoreFromChosenFolder(choose));
    EXPECT_EQ(messages.texts(), QStringList({U("バックアップファイルがありません")}));
    EXPECT_EQ(FolderSnapshot(data.path()), before);
}

TEST_F(RestoreTest, RestoreCopiesTheBackupsDataFilesWholeAndReadsOnlyTheBackup) {
    // The tag "b" makes the backup's bytes differ from those in the data folder, so a file that
    // was not copied cannot pass for a restored one.
    for (const QString& name : DataFiles) Write(backup + name, ContentOf(name, "b"));
    // Both flags are set, which agrees with the current layouts written above; the settings file
    // can therefore be expected back byte for byte.
    Write(backup + "Kestrow.ini", "[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n");
    // The data folder has a file of the same name, and that one must survive, as memo files are no
    // part of a restore.
    Write(backup + "2024_05.txt", "a memo of the backup");
    const auto backupBefore = FolderSnapshot(backup);

    EXPECT_TRUE(Backup::RestoreFromChosenFolder(choose));

    EXPECT_EQ(prompts, QStringList({U("リストア元フォルダ")}));
    EXPECT_TRUE(messages.saw(U("リストア完了")));
    EXPECT_EQ(FolderSnapshot(backup), backupBefore);
    const auto restored = FolderSnapshot(data.path());
    for (const QString& name : DataFiles) EXPECT_EQ(restored.value(name), backupBefore.value(name)) << name.toStdString();
    for (const QString& name : OtherFiles) EXPECT_EQ(restored.value(name), ContentOf(name)) << name.toStdString();
    EXPECT_EQ(restored.size(), DataFiles.size() + OtherFiles.size());  // no work folder left behind
}

TEST_F(RestoreTest, OldLayoutsAreConvertedAfterTheCopyAndTheBackupStaysAsItWas) {
    // Two employees in the old file become two records of 36 bytes in "Name.dat", hence the 72
    // bytes below. The second record starts at 36 and its name at 4 within it.
    Write(backup + "ID.Dat", IdImage("001", "Aoki") + IdImage("002", "Baba"));
    Write(backup + "1996Pay.dat", OldPayImage(1, "1996", "4", "o"));
    Write(backup + "1998_Pay.Dat", Pay396Image(2, "1998", "5", "v"));
    const auto backupBefore = FolderSnapshot(backup);

    EXPECT_TRUE(Backup::RestoreFromChosenFolder(choose));

    EXPECT_EQ(FolderSnapshot(backup), backupBefore);
    const QByteArray names = data.read("Name.dat");
    ASSERT_EQ(names.size(), 72);
    EXPECT_EQ(StrAt(names, 0), "001");
    EXPECT_EQ(StrAt(names, 36 + 4), "Baba");
    const QByteArray pay1996 = data.read("1996_Pay.Dat");
    ASSERT_EQ(pay1996.size(), 428);
    // Values are 15 bytes each and start at byte 20, so value n lies at 20 + 15 x (n - 1): value
    // 11 at 170, and value 27, checked below, at 410.
    EXPECT_EQ(StrAt(pay1996, 20 + 15 * 10), "o8");  // value 11 from old value 8
    const QByteArray pay1998 = data.read("1998_Pay.Dat");
    ASSERT_EQ(pay1998.size(), 428);
    EXPECT_EQ(StrAt(pay1998, 20 + 15 * 26), "v25");  // value 27 from value 25
    // The files of the data folder that the backup did not hold stay; the old files stay out.
    EXPECT_EQ(data.read("Info.Dat"), ContentOf("Info.Dat"));
    EXPECT_FALSE(data.exists("ID.Dat") || data.exists("1996Pay.dat") || data.exists("1996Pay.old"));
    // This file belongs to the fixture. The conversion of the backup's "ID.Dat" must not replace
    // it with a kept old file.
    EXPECT_EQ(data.read("ID.old"), ContentOf("ID.old"));
    // The backup brought no settings, so the flags were added to the data folder's own file.
    const IniFile ini(data.file("Kestrow.ini"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("DataConvert"), QStringLiteral("PayData5"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("DataConvert"), QStringLiteral("WorkDay1"), false));
}


// A restore sets a conversion flag only when every file of its routine in the data folder is then in
// the current layout: a file the backup does not replace and that is left in an old layout (or one
// that fits no layout) keeps its flag unset, so that the folder's next opening names it again.
TEST_F(RestoreTest, AConversionFlagIsSetOnlyWhenTheDataFoldersFilesBearItOut) {
    // One state of both folders before a restore, with the flags expected after it and the files
    // that the next opening must still report.
    struct Case {
        const char* what;
        QList<std::pair<QString, QByteArray>> data;    // beside the fixture's current files
        QList<std::pair<QString, QByteArray>> backup;  // beside "Name.dat"
        bool backupSettings;                           // a "Kestrow.ini" with both flags set
        bool workDay1, payData5;
        QStringList named;  // by the next opening
    };
    // The font size tells the two settings files apart: 11 comes from the backup, 9 from the data
    // folder.
    const QByteArray flags = "[Font]\r\nSize=11\r\n[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n";
    // The cases with settings carry both flags set in the backup, so an expected false means that
    // the restore took a flag back. The two flags are judged apart: an old pay file clears
    // PayData5 and leaves WorkDay1 alone, and a work-day file of no layout does the reverse. An
    // old file with its ".old" name already taken cannot be converted and stays as it is.
    const Case cases[] = {
        {"old files whose old names are taken",
         {{"2009_WRK.Dat", WorkImage(32, "001", "2009", "1", {"20", "1", "0", "2"})}, {"2009_WRK.old", "taken"},
          {"2011_Pay.Dat", Pay396Image(1, "2011", "1", "v")}, {"2011_Pay.old", "taken"}},
         {{"2026_Pay.Dat", Pay428Image(1, "2026", "1", "n")}}, true, false, false,
         {"2009_WRK.Dat", "2011_Pay.Dat"}},
        {"an old pay file only",
         {{"2011_Pay.Dat", Pay396Image(1, "2011", "1", "v")}, {"2011_Pay.old", "taken"}}, {}, true, true, false,
         {"2011_Pay.Dat"}},
        {"a work-day file of no layout", {{"2003_WRK.Dat", "7 bytes"}}, {}, true, false, true, {"2003_WRK.Dat"}},
        {"a file of the backup of no layout", {}, {{"2005_Pay.Dat", "7 bytes"}}, true, true, false, {"2005_Pay.Dat"}},
        {"a backup without settings: the data folder's own get only the flags borne out",
         {{"2011_Pay.Dat", Pay396Image(1, "2011", "1", "v")}, {"2011_Pay.old", "taken"}},
         {{"1998_Pay.Dat", Pay396Image(7, "1998", "5", "v")}}, false, true, false, {"2011_Pay.Dat"}},
        {"every file in the current layout", {}, {{"2026_Pay.Dat", Pay428Image(1, "2026", "1", "n")}}, true, true,
         true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folders are shared by all rounds, so the fixture's files and those of the round
        // before are removed first. Otherwise a leftover old file would decide the flags of the
        // next case.
        for (const QString& name : QDir(data.path()).entryList(QDir::Files)) QFile::remove(data.file(name));
        data.write("Kestrow.ini", "[Font]\r\nSize=9\r\n");
        // Current files of both kinds, so that each flag has something to be borne out by even
        // when a case adds nothing.
        for (const char* name : {"Kestrow.dat", "2026_WRK.Dat"}) data.write(name, ContentOf(name));
        for (const auto& [name, content] : c.data) data.write(name, content);
        QDir(backup).removeRecursively();
        Write(backup + "Name.dat", ContentOf("Name.dat", "b"));
        if (c.backupSettings) Write(backup + "Kestrow.ini", flags);
        for (const auto& [name, content] : c.backup) Write(backup + name, content);
        messages.answer(true);
        messages.answer(true);

        EXPECT_TRUE(Backup::RestoreFromChosenFolder(choose));

        const IniFile ini(data.file("Kestrow.ini"));
        EXPECT_EQ(ini.readBool(QStringLiteral("DataConvert"), QStringLiteral("WorkDay1"), false), c.workDay1);
        EXPECT_EQ(ini.readBool(QStringLiteral("DataConvert"), QStringLiteral("PayData5"), false), c.payData5);
        // Shows whose settings file is in place: the backup's when it has one, else the data
        // folder's own with its other entries kept.
        EXPECT_EQ(ini.readInteger(QStringLiteral("Font"), QStringLiteral("Size"), 0), c.backupSettings ? 11 : 9);
        if (c.workDay1 && c.payData5) {
            // With nothing to correct the file must not be rewritten, not even in its spacing or
            // order.
            EXPECT_EQ(data.read("Kestrow.ini"), flags);  // borne out: as backed up
        }

        // The folder's next opening converts by the flags and names the files left as they were.
        OldFileConversion::FolderFiles folder(data.path());
        OldFileConversion::Outcome outcome;
        // A flag wrongly left set would make this conversion pass over the old files, and the
        // names expected below would be missing.
        OldFileConversion::ConvertByFlags(folder, outcome);
        QStringList named;
        for (const OldFileConversion::Outcome::Left& l : outcome.left) named << l.stored;
        EXPECT_EQ(named, c.named);
    }
}
}  // namespace

namespace {

// A copy the file-size limit cuts short is never put in place nor called complete.
TEST_F(RestoreTest, ACopyThatTheDiskCutsShortLeavesEveryFileAsItWas) {
    // Above the limit of 66000 bytes set below, while the other files are far smaller. One file of
    // the set is thus cut short and the rest could be copied.
    const QByteArray big(68000, '\x5A');
    for (const QString& name : DataFiles) Write(backup + name, "backup " + name.toUtf8());
    Write(backup + "Info.Dat", big);
    Write(backup + "Kestrow.ini", "[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n");
    const auto dataBefore = FolderSnapshot(data.path());
    {
        // The limit holds to the end of this block; the checks after it run without it.
        const FullDisk full(66000);
        // The single copy is tried first: it must report the failure and leave the earlier target
        // file whole, and the restore of a full set depends on that.
        EXPECT_FALSE(LzCopyFile(backup + "Info.Dat", data.file("Info.Dat")));
        EXPECT_EQ(data.read("Info.Dat"), ContentOf("Info.Dat"));

        messages.answer(true);
        messages.answer(true);
        Backup::RestoreFromChosenFolder(choose);
    }
    EXPECT_FALSE(messages.saw(U("リストア完了")));
    EXPECT_EQ(messages.shown.last().type, MsgType::Warning);
    EXPECT_EQ(FolderSnapshot(data.path()), dataBefore);  // no file of the backup beside the data's

    // The same for a backup: the backup folder keeps its whole earlier set.
    data.write("Info.Dat", big);
    QDir().mkpath(data.file("Pay2024"));
    chosen = other(QStringLiteral("out/"));
    for (const QString& name : DataFiles) Write(chosen + name, "earlier " + name.toUtf8());
    const auto earlier = FolderSnapshot(chosen);
    messages.shown.clear();
    // One answer is enough: the yearly folder exists already, and the yearly backup asks nothing.
    messages.answer(true);  // overwrite
    {
        const FullDisk full(66000);
        EXPECT_FALSE(Backup::BackupToChosenFolder(choose));
        EXPECT_FALSE(Backup::BackupToYearFolder());
    }
    EXPECT_FALSE(messages.saw(U("バックアップ完了")));
    EXPECT_EQ(FolderSnapshot(chosen), earlier);
    // The yearly folder was empty before, so it must be empty after, without the small files that
    // would have fitted.
    EXPECT_TRUE(FolderSnapshot(data.file("Pay2024/")).isEmpty());
}

TEST_F(RestoreTest, AnUnreadableFileOfTheBackupRefusesTheRestoreAsAWhole) {
    for (const QString& name : DataFiles) Write(backup + name, "backup " + name.toUtf8());
    // The year is within the range, so the restore looks for this name. The good files around it
    // must not be copied either, as a mix of two states would be neither the old data nor the
    // backup.
    QDir().mkpath(backup + "2005_Pay.Dat");  // a folder where a file should be
    const auto dataBefore = FolderSnapshot(data.path());
    messages.answer(true);
    messages.answer(true);
    EXPECT_FALSE(Backup::RestoreFromChosenFolder(choose));
    EXPECT_FALSE(messages.saw(U("リストア完了")));
    EXPECT_TRUE(messages.shown.last().text.endsWith(QStringLiteral("\r\n2005_Pay.Dat")));
    EXPECT_EQ(FolderSnapshot(data.path()), dataBefore);
}

// An old backup: a misfit stays out and is named by its name in the backup; the data folder's own
// settings stay, with the conversion flags added.
TEST_F(RestoreTest, AnOldBackupRestoresWhatFitsAndKeepsTheDataFoldersSettings) {
    data.write("Kestrow.ini", "[Font]\r\nName=Gothic\r\nSize=11\r\n");
    // The backup has a file for the same year that fits no layout, so these bytes must still be
    // there at the end.
    data.write("2001_WRK.Dat", "the data's own 2001");
    // An old employee file stands in for "Name.dat" and makes this folder a backup. It is split
    // into "Name.dat" and "Info.Dat", and the number 7 arrives as the text "007".
    Write(backup + "Employee.Dat", EmployeeImage("1", 7, "Sato", 1));
    Write(backup + "2001_wrk.dat", QByteArray(10, '\x05'));
    Write(backup + "2002_WRK.Dat", WorkImage(32, "007", "2002", "4", {"20", "1", "0", "2"}));
    Write(backup + "1998_Pay.Dat", Pay396Image(7, "1998", "5", "v"));
    messages.answer(true);
    messages.answer(true);

    EXPECT_TRUE(Backup::RestoreFromChosenFolder(choose));

    // The call returns true because the restore took place, but with a file left out the closing
    // message is the one that names it and not the one of completion.
    EXPECT_FALSE(messages.saw(U("リストア完了")));
    const QString told = messages.shown.last().text;
    EXPECT_TRUE(told.contains(QStringLiteral("\r\n2001_wrk.dat"))) << told.toStdString();
    // The conversion works in a folder whose name starts with "restore-"; the message must give
    // the file's name in the backup and not a path in that folder.
    EXPECT_FALSE(told.contains(QStringLiteral("restore-")));
    EXPECT_EQ(data.read("2001_WRK.Dat"), QByteArray("the data's own 2001"));
    // The same four values in the wider layout: the conversion changes the form of the record and
    // loses none of them.
    EXPECT_EQ(data.read("2002_WRK.Dat"), WorkImage(40, "007", "2002", "4", {"20", "1", "0", "2"}));
    EXPECT_EQ(data.read("1998_Pay.Dat").size(), 428);
    EXPECT_EQ(StrAt(data.read("Name.dat"), 0), "007");
    EXPECT_EQ(data.read("Info.Dat").size(), 272);
    const IniFile ini(data.file("Kestrow.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("Font"), QStringLiteral("Name"), {}), QStringLiteral("Gothic"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Font"), QStringLiteral("Size"), 0), 11);
    // The pay files came whole; the work-day files did not, so only their flag is left unset.
    EXPECT_TRUE(ini.readBool(QStringLiteral("DataConvert"), QStringLiteral("PayData5"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("DataConvert"), QStringLiteral("WorkDay1"), false));
    // The restore must also tell the rest of the program that the files have changed, even when
    // one of them stayed out.
    EXPECT_TRUE(DataChanged);
    const auto restored = FolderSnapshot(data.path());
    for (auto it = restored.cbegin(); it != restored.cend(); ++it)
        EXPECT_FALSE(it.key().startsWith(QStringLiteral("restore-"))) << it.key().toStdString();
    // Converting the backup's files must leave no renamed originals in the data folder.
    EXPECT_FALSE(data.exists("Employee.old") || data.exists("Info.old") || data.exists("2002_WRK.old"));
}

}  // namespace
