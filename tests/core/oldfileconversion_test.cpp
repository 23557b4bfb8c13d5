/*
 * Checks the conversion of data folders from older record layouts to the current ones. Old files
 * are built as byte images in a temporary folder, a conversion runs on the folder, and the
 * resulting files are read at fixed offsets or compared as whole snapshots.
 * ConvertOldEmployeeFiles handles the employee files, ConvertByFlags the pay and work-day files,
 * each kind with a flag in the settings file that says it is done. The recurring rules are that
 * originals stay under an ".old" name, that a file which does not fit is left and named in a
 * warning, and that a second run changes nothing.
 */
#include "OldFileConversion.h"

#include "Errors.h"
#include "FolderSnapshot.h"
#include "FullDisk.h"
#include "Globals.h"
#include "IniFile.h"
#include "OldLayoutImages.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;
using namespace kestrow::OldFileConversion;

namespace {

// The shared setting for the tests: an empty folder, a recorder for the messages shown, and a
// fixed current year, so results do not depend on the date of the run.
class ConversionTest : public ::testing::Test {
protected:
    TestFolder folder;
    ScriptedMessages messages;
    void SetUp() override { CurrentYearText = QStringLiteral("2024"); }

    bool flag(const char* key) const {
        // Reads the settings file afresh on each call, so it sees what the conversion has just
        // written. A missing file or key counts as false.
        return IniFile(folder.file("Kestrow.ini")).readBool(QStringLiteral("DataConvert"), QString::fromLatin1(key), false);
    }
    // The folder's content without its settings file, which holds the flags.
    QMap<QString, QByteArray> dataFiles() const {
        auto files = FolderSnapshot(folder.path());
        files.remove(QStringLiteral("Kestrow.ini"));
        return files;
    }
    // Runs the conversions of opening the folder.
    void open() const {
        // Employee files come first, then the kinds that have flags.
        ConvertOldEmployeeFiles(folder.path());
        ConvertByFlags(folder.path());
    }
};

// The value texts of a 428-byte record.
QList<QByteArray> ValuesOf(const QByteArray& record) {
    QList<QByteArray> values;
    // The 27 values start at byte 20 and take 15 bytes each, a length byte and up to 14
    // characters. The last one starts at 20 + 15 * 26 = 410 and ends at 425, within the 428 bytes.
    for (int k = 0; k < 27; ++k) values << StrAt(record, 20 + 15 * k);
    return values;
}

TEST_F(ConversionTest, IdDatBecomesNameDatAndASecondRunChangesNothing) {
    const QByteArray ids = IdImage("001", "Aoki") + IdImage("002", "\x88\xa2\x93\x63") + IdImage("010", "Chiba");
    folder.write("ID.Dat", ids);
    // Both old employee files are present to show that "ID.Dat" wins; the name "Other" must not
    // turn up in the result.
    folder.write("Employee.Dat", EmployeeImage("1", 5, "Other", 0));

    EXPECT_EQ(ConvertOldEmployeeFiles(folder.path()), EmployeeData::ConvertedFromIdDat);

    const QByteArray names = folder.read("Name.Dat");
    // Three records of 36 bytes. The ID takes four bytes, its length and three digits, so the name
    // starts at 4; two integers follow at 28 and 32.
    ASSERT_EQ(names.size(), 108);
    const QByteArrayList idTexts = {"001", "002", "010"};
    const QByteArrayList nameTexts = {"Aoki", "\x88\xa2\x93\x63", "Chiba"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray r = names.mid(36 * i, 36);
        EXPECT_EQ(StrAt(r, 0), idTexts[i]);
        EXPECT_EQ(StrAt(r, 4), nameTexts[i]);
        EXPECT_EQ(Int32At(r, 28), 1);
        EXPECT_EQ(Int32At(r, 32), 0);
    }
    EXPECT_EQ(folder.read("ID.old"), ids);
    EXPECT_EQ(folder.read("Employee.old"), EmployeeImage("1", 5, "Other", 0));  // renamed, not converted
    EXPECT_FALSE(folder.exists("ID.Dat") || folder.exists("Employee.Dat") || folder.exists("Info.dat"));
    // The employee conversion sets this flag by itself; ConvertByFlags has not run yet.
    EXPECT_TRUE(flag("PayData5"));

    const auto before = FolderSnapshot(folder.path());
    open();
    auto after = FolderSnapshot(folder.path());
    // take() removes the settings file from the snapshot while handing over its bytes. The second
    // run may add the work-day flag there, and the files that remain must equal the earlier ones.
    EXPECT_EQ(after.take(QStringLiteral("Kestrow.ini")).contains("WorkDay1"), true);
    auto expected = before;
    expected.remove(QStringLiteral("Kestrow.ini"));
    EXPECT_EQ(after, expected);
}

TEST_F(ConversionTest, EmployeeDatBecomesNameAndInfoRecordsWithThreeDigitIds) {
    // The employee number becomes a text ID filled with zeros to three digits, 7 to "007", while
    // 999 just fits.
    folder.write("Employee.Dat", EmployeeImage("3", 7, "Sato", 2) + EmployeeImage("5", 999, "Ueda", 0));
    folder.write("Info.dat", QByteArray(272, 'x'));  // replaced

    EXPECT_TRUE(ConvertEmployeeDat(folder.path()));

    const QByteArray names = folder.read("Name.Dat");
    const QByteArray infos = folder.read("Info.dat");
    ASSERT_EQ(names.size(), 72);
    // Two records of 272 bytes: the earlier file was replaced, not added to.
    ASSERT_EQ(infos.size(), 544);
    EXPECT_EQ(StrAt(names, 0), "007");
    EXPECT_EQ(StrAt(names, 4), "Sato");
    EXPECT_EQ(Int32At(names, 28), 1);
    EXPECT_EQ(Int32At(names, 32), 0);
    EXPECT_EQ(StrAt(names, 36), "999");
    EXPECT_EQ(StrAt(infos, 0), "007");
    EXPECT_EQ(StrAt(infos, 4), "3");
    EXPECT_EQ(Int32At(infos, 144), 2);
    // These bytes would be "x" if anything of the replaced file had been carried over.
    for (int offset : {6, 14, 75, 90, 103, 116, 129, 148, 209}) EXPECT_EQ(infos[offset], '\0') << offset;
    EXPECT_EQ(StrAt(infos, 272 + 4), "5");
    EXPECT_TRUE(folder.exists("Employee.old"));
    EXPECT_FALSE(ConvertEmployeeDat(folder.path()));  // "Name.Dat" exists now
}

TEST_F(ConversionTest, OldPayFilesMapTheirValuesIntoTheCurrentRecords) {
    folder.write("1996Pay.dat", OldPayImage(7, "1996", "4", "a") + OldPayImage(8, "1996", "\x8f\xdc\x97\x5e\x31", "b"));
    // For 1997 both the old file and a current one exist. The current one must win, and the old
    // one is still renamed so that it is not met again.
    folder.write("1997Pay.dat", OldPayImage(7, "1997", "1", "c"));
    folder.write("1997_Pay.Dat", Pay428Image(7, "1997", "1", "kept"));
    folder.write("Pay.dat", OldPayImage(7, "0000", "Save", "f"));

    ConvertOldPayFiles(folder.path());

    const QByteArray pay = folder.read("1996_Pay.Dat");
    ASSERT_EQ(pay.size(), 856);
    // The old record has 21 values and the current one 27. Values 1 to 7 keep their places, three
    // new ones follow, then 8 to 17, three more new ones, and 18 to 21. In a yearly file the new
    // places hold "0".
    const QByteArrayList yearly = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "0", "0", "0", "a8", "a9", "a10", "a11",
                                   "a12", "a13", "a14", "a15", "a16", "a17", "0", "0", "0", "a18", "a19", "a20", "a21"};
    EXPECT_EQ(ValuesOf(pay.left(428)), yearly);
    EXPECT_EQ(StrAt(pay, 0), "1");
    EXPECT_EQ(Int32At(pay, 4), 7);
    EXPECT_EQ(StrAt(pay, 8), "1996");
    EXPECT_EQ(StrAt(pay, 13), "4");
    // The second record starts at 428. Its month is Japanese text whose bytes must pass through
    // unchanged.
    EXPECT_EQ(StrAt(pay, 428 + 13), "\x8f\xdc\x97\x5e\x31");
    EXPECT_EQ(folder.read("1997_Pay.Dat"), Pay428Image(7, "1997", "1", "kept"));  // not converted over
    EXPECT_EQ(folder.read("1997Pay.old"), OldPayImage(7, "1997", "1", "c"));
    EXPECT_TRUE(folder.exists("1996Pay.old") && folder.exists("Pay.old"));

    const QByteArray fixed = folder.read("Kestrow.dat");
    ASSERT_EQ(fixed.size(), 428);
    QByteArrayList fixedValues = yearly;
    // Derives the fixed record's expectation from the yearly one: the same places, but new values
    // are empty instead of "0" and the letter is "f", so "a8" becomes "f8".
    for (QByteArray& v : fixedValues) v = v == "0" ? QByteArray() : "f" + v.mid(1);
    EXPECT_EQ(ValuesOf(fixed), fixedValues);
    // The year "0000" of the old fixed record is turned into an empty text.
    EXPECT_EQ(StrAt(fixed, 8), "");
    EXPECT_EQ(StrAt(fixed, 13), "Save");
    EXPECT_TRUE(flag("PayData5"));
    EXPECT_TRUE(DataChanged);
}

TEST_F(ConversionTest, Records396And32GrowIntoTheCurrentLayouts) {
    // A 396-byte record holds 25 values: 20 + 15 * 25 = 395, rounded up to a multiple of four. The
    // two values added for the 428-byte layout go in after value 21.
    const QByteArray pay = Pay396Image(1, "2024", "1", "p") + Pay396Image(2, "2024", "\x8f\xdc\x97\x5e\x31", "q");
    const QByteArray fixed = Pay396Image(1, "1200", "Save", "s");
    // The file's year differs from the current year set by the fixture, and it is converted all
    // the same.
    const QByteArray work = WorkImage(32, "001", "2026", "3", {"20", "1.5", "1", "12"});
    folder.write("2024_Pay.Dat", pay);
    folder.write("Kestrow.dat", fixed);
    folder.write("2026_WRK.Dat", work);

    ConvertByFlags(folder.path());

    const QByteArray newPay = folder.read("2024_Pay.Dat");
    ASSERT_EQ(newPay.size(), 856);
    // Checked on the second record, so a wrong step from one record to the next would show too.
    QByteArrayList expected = NumberedValues(21, "q");
    expected << "0" << "0" << "q22" << "q23" << "q24" << "q25";
    EXPECT_EQ(ValuesOf(newPay.mid(428)), expected);
    EXPECT_EQ(StrAt(newPay, 428 + 13), "\x8f\xdc\x97\x5e\x31");
    EXPECT_EQ(Int32At(newPay, 428 + 4), 2);
    const QByteArray newFixed = folder.read("Kestrow.dat");
    ASSERT_EQ(newFixed.size(), 428);
    // Places 21 and 22, counted from 0, are the inserted ones. In the fixed record they are empty,
    // and the old value 22 moves to place 23.
    EXPECT_EQ(StrAt(newFixed, 20 + 15 * 21), "");
    EXPECT_EQ(StrAt(newFixed, 20 + 15 * 22), "");
    EXPECT_EQ(StrAt(newFixed, 20 + 15 * 23), "s22");
    EXPECT_EQ(StrAt(newFixed, 8), "1200");
    const QByteArray newWork = folder.read("2026_WRK.Dat");
    // The work-day record grows from 32 to 40 bytes with its texts unchanged.
    EXPECT_EQ(newWork, WorkImage(40, "001", "2026", "3", {"20", "1.5", "1", "12"}));
    EXPECT_EQ(folder.read("2024_Pay.old"), pay);
    EXPECT_EQ(folder.read("Kestrow.old"), fixed);
    EXPECT_EQ(folder.read("2026_WRK.old"), work);
    EXPECT_TRUE(flag("PayData5") && flag("WorkDay1"));
    EXPECT_TRUE(DataChanged);

    // With the flags gone, the converted folder is recognised and left as it is.
    const auto before = dataFiles();
    folder.write("Kestrow.ini", "");
    open();
    EXPECT_EQ(dataFiles(), before);
}

TEST_F(ConversionTest, ACurrentFolderWithoutFlagsIsLeftAsItIs) {
    folder.write("Name.Dat", QByteArray(36, '\0'));
    // 99 records of 428 bytes are 107 records of 396 bytes: the records decide.
    QByteArray pay;
    // Both layouts divide this size evenly, 99 * 428 = 107 * 396 = 42372, so a converter going by
    // size alone could take the file for an old one and ruin it.
    for (int i = 0; i < 99; ++i) pay += Pay428Image(i, "2024", "1", "v");
    folder.write("2024_Pay.Dat", pay);
    folder.write("Kestrow.dat", Pay428Image(1, "Chk", "Chk", "1"));
    // 5 records of 32 bytes are 4 records of 40 bytes.
    QByteArray work;
    // The same ambiguity for work days: 4 * 40 = 5 * 32 = 160 bytes.
    for (int i = 0; i < 4; ++i) work += WorkImage(40, "001", "2024", QByteArray::number(i + 1), {"20.5", "0", "1", "3.5"});
    folder.write("2024_WRK.Dat", work);
    // An empty file has no records to convert and must not count as a misfit.
    folder.write("2025_WRK.Dat", "");
    const auto before = dataFiles();

    open();

    EXPECT_EQ(dataFiles(), before);
    // Both flags are set although nothing was converted, because the folder proved to be current.
    EXPECT_TRUE(flag("PayData5") && flag("WorkDay1"));
}

// Each case puts one unsuitable file into a fresh folder and runs both conversions. The folder
// must come out unchanged apart from the settings file, with one warning about the file.
TEST_F(ConversionTest, AFileThatCannotBeConvertedSafelyIsLeftNamedAndItsFlagStaysUnset) {
    struct Case {
        const char* what;
        const char* file;
        QByteArray bytes;
        const char* taken;  // an ".old" name already in the folder, or nullptr
    };
    QByteArray badLengths = Pay396Image(1, "2024", "1", "v");
    // The length byte of the fourth value, at 20 + 45 = 65. A field has room for 14 characters
    // after it, so 15 would reach into the next field. The file size is still right, which leaves
    // the contents as the sole sign.
    badLengths[20 + 15 * 3] = 15;  // a value longer than its field
    // The taken name "2024_PAY.OLD" differs in letter case from the one the conversion uses, and
    // still counts as taken. Number 1000 would need a fourth digit in the ID.
    const Case cases[] = {
        {"size of neither layout", "2024_Pay.Dat", QByteArray(100, '\0'), nullptr},
        {"length bytes beyond the fields", "2024_Pay.Dat", badLengths, nullptr},
        {"old name taken", "2024_Pay.Dat", Pay396Image(1, "2024", "1", "v"), "2024_PAY.OLD"},
        {"old name taken", "2024_WRK.Dat", WorkImage(32, "001", "2024", "1", {"1", "2", "3", "4"}), "2024_WRK.old"},
        {"ID.Dat cut short", "ID.Dat", IdImage("001", "Aoki").left(20), nullptr},
        {"ID beyond three digits", "Employee.Dat", EmployeeImage("1", 1000, "Aoki", 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder fresh;
        CurrentYearText = QStringLiteral("2024");
        fresh.write(QString::fromLatin1(c.file), c.bytes);
        if (c.taken) fresh.write(QString::fromLatin1(c.taken), "earlier");
        const auto before = FolderSnapshot(fresh.path());
        // The recorder and DataChanged outlive a single case, so both are reset before the
        // conversions run.
        messages.shown.clear();
        DataChanged = false;
        ConvertOldEmployeeFiles(fresh.path());
        ConvertByFlags(fresh.path());
        auto after = FolderSnapshot(fresh.path());
        const QByteArray ini = after.take(QStringLiteral("Kestrow.ini"));
        EXPECT_EQ(after, before);
        // The flag of the file's kind stays unset; "ID.Dat" and "Employee.Dat" have none.
        const QByteArray file(c.file);
        // Picks the flag from the file name; the employee files yield nullptr and skip the flag
        // check.
        const char* kindFlag = file.contains("_WRK") ? "WorkDay1" : file.contains("_Pay") ? "PayData5" : nullptr;
        if (kindFlag) {
            EXPECT_FALSE(ini.contains(kindFlag));
        }
        // The file left is named, and so is the old name that is in the way.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
        EXPECT_TRUE(messages.shown[0].text.contains(fresh.file(QString::fromLatin1(c.file))));
        if (c.taken) {
            EXPECT_TRUE(messages.shown[0].text.contains(QString::fromLatin1(c.taken)));
        }
    }
}

// One file that does not fit stops neither the other files of its kind nor the other conversions.
TEST_F(ConversionTest, AMisfitIsLeftWhileEveryOtherFileConverts) {
    // Three kinds of old files side by side, with one misfit among the work-day files:
    // "2001_WRK.Dat" has 10 bytes, a multiple of neither 32 nor 40.
    const QByteArray work = WorkImage(32, "001", "2002", "3", {"20", "1", "0", "2"});
    const QByteArray pay = Pay396Image(1, "2024", "1", "p");
    folder.write("Employee.Dat", EmployeeImage("1", 7, "Sato", 0));
    folder.write("Info.Dat", "the register's own information");
    folder.write("2001_WRK.Dat", QByteArray(10, '\x05'));
    folder.write("2002_WRK.Dat", work);
    folder.write("2024_Pay.Dat", pay);

    EXPECT_EQ(ConvertOldEmployeeFiles(folder.path()), EmployeeData::ConvertedFromEmployeeDat);
    ConvertByFlags(folder.path());

    EXPECT_EQ(folder.read("2001_WRK.Dat"), QByteArray(10, '\x05'));
    EXPECT_EQ(folder.read("2002_WRK.Dat"), WorkImage(40, "001", "2002", "3", {"20", "1", "0", "2"}));
    EXPECT_EQ(folder.read("2002_WRK.old"), work);
    EXPECT_EQ(folder.read("2024_Pay.old"), pay);
    EXPECT_EQ(folder.read("2024_Pay.Dat").size(), 428);
    // The information the conversion replaces is kept under its old name.
    EXPECT_EQ(folder.read("Info.old"), QByteArray("the register's own information"));
    EXPECT_EQ(folder.read("Info.Dat").size(), 272);
    // One misfit is enough to keep the flag of its kind unset, even though the other work-day file
    // was converted. The pay flag does not depend on it.
    EXPECT_FALSE(flag("WorkDay1"));
    EXPECT_TRUE(flag("PayData5"));
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.last().text.contains(folder.file("2001_WRK.Dat")));
    // The working file used during conversion must be gone, also after the misfit.
    EXPECT_FALSE(folder.exists("TMP.Dat"));

    // A conversion that changed files marks the data as changed for the yearly backup.
    DataChanged = false;
    folder.write("2003_WRK.Dat", work);
    // The misfit from 2001 is still in the folder, so this run meets it again and has to get past
    // it to convert the new file.
    ConvertWorkFiles(folder.path());
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(folder.read("2003_WRK.Dat").size(), 40);
}

TEST_F(ConversionTest, WithoutOldFilesOnlyTheFlagsAreSet) {
    EXPECT_EQ(ConvertOldEmployeeFiles(folder.path()), EmployeeData::None);
    // Finding no employee files changes nothing, not even the mark for changed data.
    EXPECT_FALSE(DataChanged);
    ConvertByFlags(folder.path());
    EXPECT_TRUE(flag("PayData5") && flag("WorkDay1"));
    // Writing the flags marks the data as changed, even without a converted file.
    EXPECT_TRUE(DataChanged);
    auto files = FolderSnapshot(folder.path());
    EXPECT_EQ(files.keys(), QStringList({"Kestrow.ini"}));
}

}  // namespace

namespace {

// A step whose write the disk refuses is undone whole: the folder is as before, the file is named and
// its flag stays unset.
TEST_F(ConversionTest, AStepWhoseWriteFailsLeavesTheFolderAsBefore) {
    struct Case {
        const char* what;
        QList<std::pair<const char*, QByteArray>> files;
        const char* named;
        // The largest size in bytes that a single file may reach while the conversion runs.
        rlim_t limit;
    };
    // The limits let the old size pass and stop the new one. Two pay records take 792 bytes and
    // would grow to 856, with 800 allowed; ten work-day records take 320 and would grow to 400,
    // with 330 allowed. In the employee case the first output fits and the second does not, so a
    // finished file has to be taken back as well.
    const Case cases[] = {
        // "Name.Dat" (36 bytes) is written, "Info.Dat" (272 bytes) is refused.
        {"Employee.Dat with Info.Dat", {{"Employee.Dat", EmployeeImage("1", 7, "Sato", 0)}, {"Info.Dat", "info"}},
         "Employee.Dat", 100},
        {"396-byte pay file", {{"2024_Pay.Dat", Pay396Image(1, "2024", "1", "p") + Pay396Image(2, "2024", "2", "q")}},
         "2024_Pay.Dat", 800},
        {"32-byte work-day file",
         {{"2024_WRK.Dat", WorkImage(32, "001", "2024", "1", {"1", "2", "3", "4"}).repeated(10)}}, "2024_WRK.Dat", 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder fresh;
        // While this recorder lives, messages arrive here and not in the fixture's, which keeps
        // the cases apart.
        ScriptedMessages told;
        CurrentYearText = QStringLiteral("2024");
        // The files are written before the limit applies, so the snapshot below shows them
        // complete.
        for (const auto& [name, bytes] : c.files) fresh.write(QString::fromLatin1(name), bytes);
        const auto before = FolderSnapshot(fresh.path());
        {
            // The limit covers just the conversions and ends with the block, before the folder is
            // compared.
            const FullDisk full(c.limit);
            ConvertOldEmployeeFiles(fresh.path());
            ConvertByFlags(fresh.path());
        }
        auto after = FolderSnapshot(fresh.path());
        const QByteArray ini = after.take(QStringLiteral("Kestrow.ini"));
        // Covers contents and names together: no half-written output, no ".old" name and no
        // temporary file may remain.
        EXPECT_EQ(after, before);
        ASSERT_FALSE(told.shown.isEmpty());
        // The last message is the one checked, since the number of messages is left open here.
        EXPECT_TRUE(told.shown.last().text.contains(fresh.file(QString::fromLatin1(c.named))));
        if (QByteArray(c.named).contains("_Pay")) {
            EXPECT_FALSE(ini.contains("PayData5"));
        }
        if (QByteArray(c.named).contains("_WRK")) {
            EXPECT_FALSE(ini.contains("WorkDay1"));
        }
    }
}

}  // namespace
