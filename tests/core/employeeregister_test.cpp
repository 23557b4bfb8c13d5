/*
 * Takes an employee through the register: the input checks on an EmployeeEntry, the save into
 * Name.Dat and Info.dat, the reading back into fields, the move to another category and the
 * elapsed-time messages. SaveEmployee writes a record to both files, and LoadEmployee with
 * FillFromInfo turns them into field texts again. The move tests compare whole files byte for
 * byte, so a change outside the category shows. Tests that touch files work in a TestFolder, and
 * ScriptedMessages supplies answers and keeps the texts shown. SetTodayTexts has to come before a
 * move, since the current year decides which yearly files are covered.
 */
#include "EmployeeRegister.h"

#include "Codec.h"
#include "Errors.h"
#include "FullDisk.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace kestrow;
using namespace kestrow::EmployeeRegister;

namespace {

// Sets only the ID, name and category; a test that needs other fields fills them in afterwards.
EmployeeEntry entry(const char* id, const char* name, const char* category = "1") {
    EmployeeEntry e;
    e.id = U(id);
    e.name = U(name);
    e.category = U(category);
    return e;
}

// A pay record image of the ID and category, with every pad and value byte filled, so that a
// change outside the category field shows.
QByteArray payImage(int32_t id, const char* category, char fill) {
    QByteArray image(PayRecord::Size, fill);
    // A text field is a length byte followed by its characters. The category's length is at byte 0
    // and its character at byte 1, bytes 2 and 3 keep the fill, and the ID starts at 4. The move
    // tests rely on byte 1.
    RecordBytes::writeStr(image, 0, 1, category);
    RecordBytes::writeInt32(image, 4, id);
    return image;
}

}  // namespace

TEST(RegisterChecks, TheFirstFaultRefusesTheSave) {
    // The name limit counts stored bytes, not characters: ten characters of two bytes each just
    // fill it, and one more letter is refused.
    const QString tenWide = U("山田山田山田山田山田");  // 20 bytes
    // Each row breaks one rule at most, so the fault returned points to that rule. Full-width
    // digits are refused although there are three of them.
    struct Case {
        QString id, name, category;
        EntryFault fault;
    } cases[] = {
        {"", tenWide, "1", EntryFault::IdNotThreeDigits},
        {"12", tenWide, "1", EntryFault::IdNotThreeDigits},
        {"-12", tenWide, "1", EntryFault::IdNotThreeDigits},  // three characters, but not an ID
        {U("０１２"), tenWide, "1", EntryFault::IdNotThreeDigits},
        {"000", tenWide, "1", EntryFault::IdZero},
        {"001", "", "1", EntryFault::NameInvalid},
        {"001", tenWide + "a", "1", EntryFault::NameInvalid},  // 21 bytes
        {"001", tenWide, "", EntryFault::NoCategory},
        {"001", tenWide, "0", EntryFault::NoCategory},
        {"001", tenWide, "6", EntryFault::NoCategory},  // no window lists category 6
        {"001", tenWide, "9", EntryFault::NoCategory},
        {"001", tenWide, "5", EntryFault::None},
        {"999", "a", "1", EntryFault::None},
    };
    for (const Case& c : cases) {
        EmployeeEntry e;
        e.id = c.id;
        e.name = c.name;
        e.category = c.category;
        EXPECT_EQ(InputInvalid(e), c.fault) << c.id.toStdString() << " " << c.category.toStdString();
    }
    EXPECT_EQ(FaultText(EntryFault::IdZero), U("ID:000 は登録出来ません"));
    EXPECT_EQ(FaultText(EntryFault::NoCategory), U("区分を選択して下さい"));
}

TEST(RegisterDates, StoredFormsAndTheFieldsTheyGiveBack) {
    EXPECT_EQ(StoredDate(U("平成"), "12/03/04"), U("平成12/03/04"));
    EXPECT_EQ(StoredDate("", "1990/01/02"), "1990/01/02");
    EXPECT_EQ(StoredDate(U("昭和"), ""), "");  // no date, no era

    struct Case {
        QString stored, era, date;
        // The length limit of the date field: 10 for a date with a four-digit year, 8 for one that
        // follows an era, and 8 again when nothing is stored.
        int maxLength;
    } cases[] = {
        {"1990/01/02", "", "1990/01/02", 10},
        {U("平成12/03/04"), U("平成"), "12/03/04", 8},
        {"", "", "", 8},
    };
    for (const Case& c : cases) {
        // Split from the encoded bytes, as a record holds them: an era takes 4 bytes and its date
        // 8, 12 in all, while a date without an era takes 10.
        const DateFieldTexts t = SplitStoredDate(Codec::encode(c.stored));
        EXPECT_EQ(t.era, c.era);
        EXPECT_EQ(t.date, c.date);
        EXPECT_EQ(t.maxLength, c.maxLength);
    }
    // An empty date is valid even beside an era. A filled one must be a real day: 平成10 is 1998,
    // when February had 28 days.
    EXPECT_TRUE(DateValid(U("平成"), ""));
    EXPECT_TRUE(DateValid(U("平成"), "10/05/01"));
    EXPECT_TRUE(DateValid("", "1990/05/01"));
    EXPECT_FALSE(DateValid(U("平成"), "10/02/30"));
}

TEST(RegisterSave, ANewEmployeeIsAppendedToBothFilesAsTheFieldsSay) {
    TestFolder folder;
    ScriptedMessages msgs;
    EmployeeEntry e = entry("007", "山田太郎", "2");
    e.dependants = "3";
    e.telephone = "03-1234-5678";
    e.postalCode = "1234567";
    e.birthEra = U("昭和");
    e.birthDate = "45/05/20";
    e.address = U("東京都");
    e.yearEndAdjustment = U("有");
    e.entryEra = "";
    e.entryDate = "2001/04/01";
    // An era without a date. As with StoredDate, nothing is stored, so the field has to be empty
    // and not hold the era alone.
    e.leavingEra = U("平成");
    e.leavingDate = "";
    e.dependantNames = U("花子");
    e.remarks = U("備考");
    ASSERT_TRUE(SaveEmployee(e));
    // An ID that is not yet registered is saved without a question.
    EXPECT_TRUE(msgs.shown.isEmpty());

    const QByteArray name = folder.read("Name.Dat");
    ASSERT_EQ(name.size(), NameRecord::Size);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x03007"
    // would be read as one escape.
    EXPECT_EQ(name.left(4), QByteArray("\x03" "007", 4));
    // Four characters of two bytes each give the length byte 8.
    EXPECT_EQ(name.mid(4, 9), QByteArray("\x08") + Codec::encode(U("山田太郎")));
    EXPECT_EQ(RecordBytes::readInt32(name.constData(), 28), 1);
    // The time-card flag, which starts at 0 for a new employee; the overwriting test below reads
    // the same offset as timeCardRegistered.
    EXPECT_EQ(RecordBytes::readInt32(name.constData(), 32), 0);

    const QByteArray info = folder.read("Info.dat");
    ASSERT_EQ(info.size(), InfoRecord::Size);
    const InfoRecord r = InfoRecord::unpack(info.constData());
    EXPECT_EQ(r.category.bytes, "2");
    EXPECT_EQ(r.postalCode.bytes, "1234567");
    EXPECT_EQ(r.telephone.bytes, "03-1234-5678");
    EXPECT_EQ(r.birthDate.text(), U("昭和45/05/20"));
    EXPECT_EQ(r.entryDate.bytes, "2001/04/01");
    EXPECT_TRUE(r.leavingDate.isEmpty());
    EXPECT_EQ(r.yearEndAdjustment.text(), U("有"));
    // Entered as the text "3" but stored as a 32-bit integer, so it is read at its offset.
    EXPECT_EQ(RecordBytes::readInt32(info.constData(), 144), 3);
    EXPECT_EQ(r.dependantNames.text(), U("花子"));

    // Shown again, the record gives back the fields it was made from.
    const StoredEmployee stored = LoadEmployee("007");
    ASSERT_TRUE(stored.name && stored.info);
    EmployeeEntry shown;
    // The returned lengths belong to the birth, entry and leaving dates in that order: 8 after an
    // era, 10 without one, and 8 for the empty leaving date.
    const std::array<int, 3> lengths = FillFromInfo(shown, *stored.info);
    EXPECT_EQ(shown.birthEra, U("昭和"));
    EXPECT_EQ(shown.birthDate, "45/05/20");
    EXPECT_EQ(shown.entryEra, "");
    EXPECT_EQ(shown.entryDate, "2001/04/01");
    EXPECT_EQ(shown.dependants, "3");
    EXPECT_EQ(lengths, (std::array<int, 3>{8, 10, 8}));
    // An unknown ID gives an empty result, not an exception.
    EXPECT_FALSE(LoadEmployee("008").name);
}

TEST(RegisterSave, OverwritingKeepsTheTimeCardFlagAndThePlaceCancelChangesNothing) {
    TestFolder folder;
    ScriptedMessages msgs;
    // Two employees; the second one registered by the time-card program, with bytes in its pads.
    QByteArray second(NameRecord::Size, '\x5A');
    RecordBytes::writeStr(second, 0, 3, "002");
    RecordBytes::writeStr(second, 4, 20, Codec::encode(U("旧姓")));
    RecordBytes::writeInt32(second, 28, 1);
    // A value other than 0 or 1, so the check after the save can tell the old flag carried over
    // from one set anew.
    RecordBytes::writeInt32(second, 32, 7);
    NameRecord first;
    first.id.setBytes("001");
    first.name.setText(U("一番"));
    folder.write("Name.Dat", first.pack() + second);
    InfoRecord info;
    info.id.setBytes("002");
    info.category.setBytes("1");
    folder.write("Info.dat", info.pack());
    const QByteArray nameBefore = folder.read("Name.Dat");
    const QByteArray infoBefore = folder.read("Info.dat");

    // Scripted before the call, because the question comes up inside SaveEmployee. A refusal must
    // leave both files as they were, not just the first.
    msgs.answer(false);
    EXPECT_FALSE(SaveEmployee(entry("002", "新姓", "3")));
    EXPECT_EQ(msgs.texts(), QStringList{U("登録済みです。更新してもよろしいですか？")});
    EXPECT_EQ(folder.read("Name.Dat"), nameBefore);
    EXPECT_EQ(folder.read("Info.dat"), infoBefore);

    msgs.answer(true);
    EXPECT_TRUE(SaveEmployee(entry("002", "新姓", "3")));
    const QByteArray name = folder.read("Name.Dat");
    ASSERT_EQ(name.size(), 2 * NameRecord::Size);
    // The neighbouring record must stay the same to the byte when the second one is overwritten.
    EXPECT_EQ(name.left(NameRecord::Size), nameBefore.left(NameRecord::Size));
    const NameRecord saved = NameRecord::unpack(name.constData() + NameRecord::Size);
    EXPECT_EQ(saved.name.text(), U("新姓"));
    EXPECT_EQ(saved.timeCardRegistered, 7);
    // The name field is a length byte at 4 and 20 bytes up to 24, which leaves 25 to 27 as pad
    // before the integer at 28. The overwrite has to carry these bytes over from the old record.
    EXPECT_EQ(name.mid(NameRecord::Size + 25, 3), QByteArray(3, '\x5A'));  // pad kept
    const QByteArray infoAfter = folder.read("Info.dat");
    ASSERT_EQ(infoAfter.size(), InfoRecord::Size);  // overwritten in place, without a question
    EXPECT_EQ(InfoRecord::unpack(infoAfter.constData()).category.bytes, "3");
    // One question for each of the two attempts; the Info.dat record adds none.
    EXPECT_EQ(msgs.shown.size(), 2);
}

TEST(RegisterSave, AMissingInformationRecordIsAppendedAfterTheNameQuestion) {
    TestFolder folder;
    ScriptedMessages msgs;
    NameRecord only;
    only.id.setBytes("004");
    only.name.setText(U("名"));
    folder.write("Name.Dat", only.pack());
    InfoRecord other;
    other.id.setBytes("009");
    folder.write("Info.dat", other.pack());
    // No answer is scripted here, and the save still goes through.
    EXPECT_TRUE(SaveEmployee(entry("004", "名", "1")));
    EXPECT_EQ(msgs.shown.size(), 1);
    // The record of 009 is not a match for 004, so a second record is added instead of overwriting
    // it.
    EXPECT_EQ(folder.read("Info.dat").size(), 2 * InfoRecord::Size);
    EXPECT_EQ(folder.read("Name.Dat").size(), NameRecord::Size);
}

TEST(RegisterSave, ATextThatCannotBeStoredWritesNeitherFile) {
    TestFolder folder;
    ScriptedMessages msgs;
    EmployeeEntry e = entry("001", "名");
    // This character has no form in the stored encoding. The ID and name could be stored, so
    // writing Name.Dat before encoding the remarks would leave half an employee behind.
    e.remarks = U("한");
    EXPECT_THROW(SaveEmployee(e), EncodingError);
    EXPECT_FALSE(folder.exists("Name.Dat"));
    EXPECT_FALSE(folder.exists("Info.dat"));
}

TEST(RegisterIds, TheCategorysIdsSortedAndNoneWithoutTheFile) {
    TestFolder folder;
    // No value means that Info.dat is missing; a category without employees gives an empty list
    // instead, as for "5" below.
    EXPECT_FALSE(CategoryIds("1").has_value());
    QByteArray file;
    for (const auto& [id, category] : {std::pair{"012", "1"}, {"003", "2"}, {"007", "1"}, {"001", "1"}}) {
        InfoRecord r;
        r.id.setBytes(id);
        r.category.setBytes(category);
        file += r.pack();
    }
    folder.write("Info.dat", file);
    EXPECT_EQ(CategoryIds("1"), QStringList({"001", "007", "012"}));
    EXPECT_EQ(CategoryIds("2"), QStringList({"003"}));
    EXPECT_EQ(CategoryIds("5"), QStringList());
}

TEST(RegisterMove, OnlyTheCategoryBytesOfTheEmployeesRecordsChange) {
    TestFolder folder;
    SetTodayTexts(QDate(2026, 4, 1));
    const QByteArray fragment("\x01\x02\x03", 3);
    // The two records of ID 5 are in different categories. The move goes by ID alone, so both
    // change and the record of ID 6 between them does not.
    const QByteArray pay1996 = payImage(5, "1", 'a') + payImage(6, "1", 'b') + payImage(5, "2", 'c');
    const QByteArray pay2028 = payImage(6, "1", 'd') + payImage(5, "1", 'e') + fragment;
    const QByteArray pay2029 = payImage(5, "1", 'f');  // beyond the years of the data folder
    const QByteArray kestrow = payImage(5, "1", 'g') + payImage(7, "1", 'h');
    folder.write("1996_Pay.Dat", pay1996);
    folder.write("2028_pay.dat", pay2028);
    folder.write("2029_Pay.Dat", pay2029);
    folder.write("Kestrow.dat", kestrow);
    ScriptedMessages msgs;  // the trailing part of a record is reported

    // Two records in the 1996 file, one in the 2028 file and one in Kestrow.dat. The file of 2029
    // is left out, and the lower-case name 2028_pay.dat is found as well.
    EXPECT_EQ(MoveEmployeeToCategory("005", "3"), 4);

    // bytes is a copy, so the original images stay usable. In each listed record only the category
    // character at byte 1 is changed; the trailing part must survive too.
    auto moved = [](QByteArray bytes, std::initializer_list<int> records) {
        for (int i : records) bytes[i * PayRecord::Size + 1] = '3';
        return bytes;
    };
    EXPECT_EQ(folder.read("1996_Pay.Dat"), moved(pay1996, {0, 2}));
    EXPECT_EQ(folder.read("2028_pay.dat"), moved(pay2028, {1}));
    EXPECT_EQ(folder.read("2029_Pay.Dat"), pay2029);
    EXPECT_EQ(folder.read("Kestrow.dat"), moved(kestrow, {0}));
    // A year without a file must not get one through the move.
    EXPECT_FALSE(folder.exists("2026_Pay.Dat"));
    // The move leaves YearText at 2028, the last year it covers.
    EXPECT_EQ(YearText, "2028");
}

// The labour-insurance records of the ID move with its pay records, in the same change of the folder.
TEST(RegisterMove, TheLabourInsuranceRecordsMoveWithThePayRecords) {
    TestFolder folder;
    SetTodayTexts(QDate(2026, 4, 1));
    // The ID takes bytes 0 to 3, length included, so the category's length is at 4 and its
    // character at 5, unlike byte 1 in a pay record.
    const auto rh = [](const char* id, const char* category, char fill) {
        QByteArray image(RHRecord::Size, fill);
        RecordBytes::writeStr(image, 0, 3, id);
        RecordBytes::writeStr(image, 4, 1, category);
        return image;
    };
    const QByteArray rh2026 = rh("015", "1", 'a') + rh("016", "1", 'b') + rh("015", "1", 'c') + QByteArray("\x01\x02", 2);
    const QByteArray rh1996 = rh("015", "2", 'd');
    const QByteArray rh2029 = rh("015", "1", 'e');  // beyond the years of the data folder
    folder.write("2026_RH.Dat", rh2026);
    folder.write("1996_rh.dat", rh1996);
    folder.write("2029_RH.Dat", rh2029);
    folder.write("2026_Pay.Dat", payImage(15, "1", 'f'));
    ScriptedMessages msgs;  // the trailing part of a record is reported

    // Two records of 2026, one of 1996 and one pay record. The 1996 record is already in category
    // 2 and still counts, although its bytes stay the same.
    EXPECT_EQ(MoveEmployeeToCategory("015", "2"), 4);

    QByteArray moved = rh2026;
    for (int i : {0, 2}) moved[i * RHRecord::Size + 5] = '2';
    EXPECT_EQ(folder.read("2026_RH.Dat"), moved);
    EXPECT_EQ(folder.read("1996_rh.dat"), rh1996);
    EXPECT_EQ(folder.read("2029_RH.Dat"), rh2029);
    EXPECT_EQ(folder.read("2026_Pay.Dat").at(1), '2');

    // A labour-insurance file that cannot be written (a full disk) or read (a folder in its place)
    // leaves every file unmoved, the pay records too.
    QByteArray many;
    for (int i = 0; i < 100; ++i) many += rh("015", "2", 'g');
    folder.write("2027_RH.Dat", many);
    {
        // full lasts until the closing brace, so the limit covers only this move, and the checks
        // and the next case run without it.
        const FullDisk full(2000);
        EXPECT_ANY_THROW(MoveEmployeeToCategory("015", "3"));
    }
    // The pay file could have been written, yet it must still hold '2' and not '3': the files
    // change together or not at all.
    EXPECT_EQ(folder.read("2026_Pay.Dat").at(1), '2');
    EXPECT_EQ(folder.read("2026_RH.Dat"), moved);
    EXPECT_EQ(folder.read("2027_RH.Dat"), many);
    // The file has to go first, since a folder cannot be made under a name that is in use.
    QFile::remove(folder.file("2026_RH.Dat"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("2026_RH.Dat"));
    EXPECT_ANY_THROW(MoveEmployeeToCategory("015", "3"));
    EXPECT_EQ(folder.read("2026_Pay.Dat").at(1), '2');
    EXPECT_EQ(folder.read("2027_RH.Dat"), many);
}

TEST(RegisterMove, EachFileIsReplacedWholeAndABadCategoryWritesNothing) {
    TestFolder folder;
    SetTodayTexts(QDate(2026, 4, 1));
    const QByteArray original = payImage(5, "1", 'a');
    folder.write("2026_Pay.Dat", original);
    // A second name of the old file: a rewrite in place would show through it.
    ASSERT_EQ(::link(QFile::encodeName(folder.file("2026_Pay.Dat")).constData(),
                     QFile::encodeName(folder.file("old.bin")).constData()),
              0);

    // Categories run from 1 to 5, as in the save checks. The refusal has to come before any file
    // is touched.
    EXPECT_THROW(MoveEmployeeToCategory("005", "6"), ConversionError);
    EXPECT_THROW(MoveEmployeeToCategory("005", ""), ConversionError);
    EXPECT_EQ(folder.read("2026_Pay.Dat"), original);

    EXPECT_EQ(MoveEmployeeToCategory("005", "4"), 1);
    EXPECT_EQ(folder.read("old.bin"), original);
    EXPECT_EQ(folder.read("2026_Pay.Dat").at(1), '4');
}

TEST(RegisterDelete, TheEmptyNameFileIsErased) {
    TestFolder folder;
    // False both for a missing file and for one that still holds a record; true only when an empty
    // file was there and has been erased.
    EXPECT_FALSE(EraseNameFileWhenEmpty());
    NameRecord r;
    r.id.setBytes("001");
    folder.write("Name.Dat", r.pack());
    EXPECT_FALSE(EraseNameFileWhenEmpty());
    EXPECT_TRUE(folder.exists("Name.Dat"));
    folder.write("Name.Dat", {});
    EXPECT_TRUE(EraseNameFileWhenEmpty());
    EXPECT_FALSE(folder.exists("Name.Dat"));
}

// The calendar months between the dates are counted, less one while the day falls short by more
// than a day. From 2000/12/20 to 2024/01/05 that is 277 - 1 = 276 months, or 23 years and 0
// months. Below one year the year part and its unit are left out.
TEST(RegisterElapsed, YearsAndMonthsFromTheDayBeforeTheAnniversary) {
    struct Case {
        const char *date, *until, *unit, *text;
    } cases[] = {
        {"1970/05/20", "2024/05/19", "才", "54才0ヶ月"},
        {"1970/05/20", "2024/05/18", "才", "53才11ヶ月"},
        {"2024/04/19", "2024/05/19", "才", "1ヶ月"},
        {"2024/04/19", "2024/04/19", "才", "0ヶ月"},
        {"2000/12/20", "2024/01/05", "年", "23年0ヶ月"},
        {"2000/04/01", "2010/03/31", "年", "9年11ヶ月"},
        {"2024/05/20", "2024/05/19", "才", ""},   // a date after `until`
        {"2024/02/30", "2024/05/19", "才", ""},   // no such day
        {"24/05/20", "2024/05/19", "才", ""},     // not 10 characters
    };
    for (const Case& c : cases) EXPECT_EQ(ElapsedText(c.date, c.until, U(c.unit)), U(c.text)) << c.date << " " << c.until;
}

TEST(RegisterElapsed, TheMessagesOfTheThreeButtons) {
    const QDate today(2024, 5, 19);
    // 昭和45 is 1970, so this is the first date of the table above, reached through an era.
    EXPECT_EQ(AgeMessage(U("昭和"), "45/05/20", today), U("現在の年齢：54才0ヶ月"));
    EXPECT_EQ(AgeMessage("", "1970/05/20", QDate(2024, 5, 18)), U("現在の年齢：53才11ヶ月"));
    // A future date is still a real day, so the message appears with nothing after the colon. A
    // text that is no date gives no message at all.
    EXPECT_EQ(AgeMessage("", "2030/01/01", today), U("現在の年齢："));  // a future date
    EXPECT_EQ(AgeMessage(U("昭和"), "45/5/20", today), std::nullopt);    // 11 bytes
    EXPECT_EQ(AgeMessage(U("平成"), "10/02/30", today), std::nullopt);   // no such day
    EXPECT_EQ(AgeMessage("", "", today), std::nullopt);
    EXPECT_EQ(ServiceMessage(U("平成"), "12/04/01", today), U("在職：24年1ヶ月"));
    EXPECT_EQ(ServiceUntilLeavingMessage("", "2000/04/01", "", "2010/03/31"), U("退職までの在職年数：9年11ヶ月"));
    // 平成12/04/01 and 2000/04/01 are the same day: both are converted before they are compared, and
    // equal dates give 0 months. One day earlier, as in the next check, there is no message.
    EXPECT_EQ(ServiceUntilLeavingMessage(U("平成"), "12/04/01", "", "2000/04/01"), U("退職までの在職年数：0ヶ月"));
    EXPECT_EQ(ServiceUntilLeavingMessage("", "2000/04/01", "", "2000/03/31"), std::nullopt);  // leaving earlier
    EXPECT_EQ(ServiceUntilLeavingMessage("", "2000/04/01", "", ""), std::nullopt);
}
