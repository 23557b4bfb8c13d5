/*
 * Exercises the payroll data files of a folder: building their names, deleting an employee and
 * saving single records. Small builders make records whose packed bytes become file content, and
 * the tests read the files back as records or raw bytes. The paths depend on the current
 * TestFolder, and the range of yearly files on the date given to SetTodayTexts. Questions to the
 * user go through ScriptedMessages, which records them, supplies the answer and can change a file
 * while a question is open.
 */
#include "Errors.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

using namespace kestrow;

namespace {

NameRecord name(const char* id, const QString& text = QStringLiteral("名前")) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(text);
    return r;
}

InfoRecord info(const char* id) {
    InfoRecord r;
    r.id.setBytes(id);
    return r;
}

// Pay records carry the employee as an integer, whereas the other records use a three-digit text.
PayRecord pay(int id, const char* year, const char* month) {
    PayRecord r;
    r.id = id;
    r.year.setBytes(year);
    r.month.setBytes(month);
    return r;
}

WorkRecord work(const char* id, const char* month) {
    WorkRecord r;
    r.id.setBytes(id);
    r.year.setBytes("2026");
    r.month.setBytes(month);
    return r;
}

RHRecord rh(const char* id, const char* month) {
    RHRecord r;
    r.id.setBytes(id);
    r.year.setBytes("2026");
    r.month.setBytes(month);
    return r;
}

template <class T>
QByteArray images(std::initializer_list<T> records) {
    // Packed records are joined without header or separator, which is the layout of the data
    // files, so the result can be written as a whole file.
    QByteArray out;
    for (const T& r : records) out += r.pack();
    return out;
}

template <class T>
QByteArray idsIn(const QString& path) {
    QByteArray out;
    for (const T& r : RecordFile::readAll<T>(path)) {
        // PayRecord has to be tested first: it also has a month, but its integer id has no bytes
        // member and would not compile in the second branch. Employee 2 with month "1" gives "21",
        // a work record gives "0011", and a record without a month gives just its id. The year is
        // left out.
        if constexpr (std::is_same_v<T, PayRecord>) out += QByteArray::number(r.id) + r.month.bytes;
        else if constexpr (requires { r.month; }) out += r.id.bytes + r.month.bytes;
        else out += r.id.bytes;
        out += ' ';
    }
    return out.trimmed();
}

}  // namespace

TEST(TodayTexts, YearOfFourDigitsMonthAndDayOfTwo) {
    struct Case {
        QDate date;
        const char *year, *month, *day;
        int lastYear;
    } cases[] = {{QDate(2026, 3, 5), "2026", "03", "05", 2028}, {QDate(1999, 12, 31), "1999", "12", "31", 2001}};
    // The texts are shared globals, so they are reset before each date and once more at the end to
    // keep later tests free of them. The last data year is two years after the current one.
    for (const auto& c : cases) {
        ResetSharedState();
        SetTodayTexts(c.date);
        EXPECT_EQ(CurrentYearText, c.year);
        EXPECT_EQ(CurrentMonthText, c.month);
        EXPECT_EQ(CurrentDayText, c.day);
        EXPECT_EQ(LastDataYear(), c.lastYear);
    }
    ResetSharedState();
}

TEST(FileNames, TextsAreCheckedBeforeTheyBecomePartOfAFileName) {
    TestFolder folder;
    EXPECT_EQ(PayFilePath("2026"), folder.file("2026_Pay.Dat"));
    EXPECT_EQ(WorkFilePath("1996"), folder.file("1996_WRK.Dat"));
    EXPECT_EQ(RHFilePath("2028"), folder.file("2028_RH.Dat"));
    EXPECT_EQ(QlbFileName(2026), "2026_fv2.qlb");
    // Besides wrong lengths, the list has a path step, a leading space and full-width digits.
    // Those digits count as digits in Unicode, so a check has to accept ASCII digits alone.
    for (const char* bad : {"", "202", "20261", "../1", "２０２６", "20a6", " 2026"}) {
        EXPECT_THROW(PayFilePath(QString::fromUtf8(bad)), ConversionError) << bad;
        EXPECT_THROW(CheckYearText(QString::fromUtf8(bad)), ConversionError) << bad;
    }
    // The number -202 also prints as four characters, so its length alone would not reveal it.
    EXPECT_THROW(QlbFileName(-202), ConversionError);
    for (const char* good : {"1", "5"}) EXPECT_NO_THROW(CheckCategoryText(good));
    // The values 0 and 6 lie just outside the accepted range of 1 to 5.
    for (const char* bad : {"0", "6", "", "11", "１"}) EXPECT_THROW(CheckCategoryText(QString::fromUtf8(bad)), ConversionError) << bad;
    for (const char* good : {"000", "001", "999"}) EXPECT_NO_THROW(CheckIdText(good));
    // "/" is the character directly before "0" in ASCII, so "/01" catches a lower bound that is
    // off by one.
    for (const char* bad : {"1", "0001", "/01", "a01", "０１２"}) EXPECT_THROW(CheckIdText(QString::fromUtf8(bad)), ConversionError) << bad;
}

TEST(FileNames, IdNumbers) {
    struct Case {
        const char* text;
        int number;
    } good[] = {{"001", 1}, {"999", 999}, {"  12", 12}, {"-5", -5}, {"+7", 7}};
    // Reading a number is looser than CheckIdText: leading spaces and a sign are accepted.
    for (const auto& c : good) EXPECT_EQ(IdNumber(c.text), c.number) << c.text;
    // A trailing space is refused although leading ones are not, and 99999999999 does not fit a
    // 32-bit integer.
    for (const char* bad : {"", "abc", "1 2", "12 ", "1,000", "99999999999", "１２"})
        EXPECT_THROW(IdNumber(QString::fromUtf8(bad)), ConversionError) << bad;
}

TEST(DeleteEmployee, RemovesTheFirstRecordOfTheEmployeeFilesAndEveryRecordOfTheYearlyFiles) {
    TestFolder folder;
    // With 2026 as the current year the yearly files reach to 2028, which puts the 2029 file out
    // of range.
    SetTodayTexts(QDate(2026, 4, 1));
    // The doubled "002" shows that one call removes just the first match here, leaving "001 002".
    folder.write("Name.Dat", images({name("001"), name("002"), name("002")}));
    folder.write("Info.dat", images({info("002"), info("002"), info("003")}));
    folder.write("1996_Pay.Dat", images({pay(2, "1996", "1"), pay(2, "1996", "2")}));
    // The lower-case name must be found as the pay file of 2028, and the file keeps that spelling.
    folder.write("2028_pay.dat", images({pay(1, "2028", "1"), pay(2, "2028", "1"), pay(2, "2028", "賞与1")}));
    folder.write("2029_Pay.Dat", images({pay(2, "2029", "1")}));  // beyond the years of the data folder
    // Both kinds of record for employee 2, the check state and the fixed pay, have to go; that of
    // employee 3 stays.
    folder.write("Kestrow.dat", images({pay(2, "Chk", "Chk"), pay(3, "", "Save"), pay(2, "", "Save")}));
    folder.write("2026_WRK.Dat", images({work("002", "1"), work("002", "2"), work("001", "1")}));
    folder.write("2027_RH.Dat", images({rh("002", "1"), rh("004", "1")}));

    EXPECT_TRUE(DeleteEmployeeData("002"));

    EXPECT_EQ(idsIn<NameRecord>(folder.file("Name.Dat")), "001 002");
    EXPECT_EQ(idsIn<InfoRecord>(folder.file("Info.dat")), "002 003");
    EXPECT_EQ(folder.read("1996_Pay.Dat").size(), 0);  // emptied, left in place
    EXPECT_EQ(idsIn<PayRecord>(folder.file("2028_pay.dat")), "11");
    EXPECT_EQ(idsIn<PayRecord>(folder.file("2029_Pay.Dat")), "21");
    EXPECT_EQ(idsIn<PayRecord>(folder.file("Kestrow.dat")), "3Save");
    EXPECT_EQ(idsIn<WorkRecord>(folder.file("2026_WRK.Dat")), "0011");
    EXPECT_EQ(idsIn<RHRecord>(folder.file("2027_RH.Dat")), "0041");
    EXPECT_FALSE(folder.exists("2026_Pay.Dat"));  // missing files are not created

    // The result tells whether a record was removed. Employee 005 has none, and the work records
    // of 002 went with the employee above.
    EXPECT_FALSE(DeleteEmployeeData("005"));
    EXPECT_FALSE(DeleteWorkRecords("002"));
    EXPECT_TRUE(DeleteWorkRecords("001"));
    EXPECT_EQ(folder.read("2026_WRK.Dat").size(), 0);
}

TEST(DeleteEmployee, AnIdThatIsNotANumberIsRefusedWhenARecordIsCompared) {
    TestFolder folder;
    SetTodayTexts(QDate(2026, 4, 1));
    EXPECT_FALSE(DeleteEmployeeData("abc"));  // no pay file, nothing to compare
    // Pay records hold a number, so the id text is converted for the comparison. One record is
    // enough to reach that conversion.
    folder.write("Kestrow.dat", images({pay(2, "", "Save")}));
    EXPECT_THROW(DeleteEmployeeData("abc"), ConversionError);
}

TEST(Writers, EachAsksItsOwnQuestionOnItsOwnKey) {
    // In each case the first save creates the file, sameKey meets the stored record and otherKey
    // does not. An empty question means the writer replaces without asking. The keys differ: pay
    // and work records match on employee and month, while fixed pay matches on the employee alone,
    // so "1200" and "1300" for employee 1 are the same record.
    struct Case {
        const char* file;
        QString question;
        std::function<bool()> first, sameKey, otherKey;
    } cases[] = {
        {"Name.Dat", QStringLiteral("登録済みです。更新してもよろしいですか？"),
         [] { return SaveNameRecord(name("001")); }, [] { return SaveNameRecord(name("001", QStringLiteral("別名"))); },
         [] { return SaveNameRecord(name("002")); }},
        {"Info.dat", QString(), [] { return SaveInfoRecord(info("001")); }, [] { return SaveInfoRecord(info("001")); },
         [] { return SaveInfoRecord(info("002")); }},
        {"2026_Pay.Dat", QStringLiteral("給与データを上書きします"), [] { return SavePayRecord("2026", pay(1, "2026", "1")); },
         [] { return SavePayRecord("2026", pay(1, "2026", "1")); },
         [] { return SavePayRecord("2026", pay(1, "2026", "賞与1")); }},
        {"Kestrow.dat", QStringLiteral("再登録します"), [] { return SaveFixedPayRecord(pay(1, "1200", "")); },
         [] { return SaveFixedPayRecord(pay(1, "1300", "")); }, [] { return SaveFixedPayRecord(pay(2, "1200", "")); }},
        {"Kestrow.dat", QString(), [] { return SaveCheckStateRecord(pay(1, "", "")); },
         [] { return SaveCheckStateRecord(pay(1, "", "")); }, [] { return SaveCheckStateRecord(pay(2, "", "")); }},
        {"2026_WRK.Dat", QStringLiteral("勤務データを上書きします"), [] { return SaveWorkRecord("2026", work("001", "1")); },
         [] { return SaveWorkRecord("2026", work("001", "1")); }, [] { return SaveWorkRecord("2026", work("001", "2")); }},
        {"2026_RH.Dat", QStringLiteral("労働保険データを上書きします"), [] { return SaveRHRecord("2026", rh("001", "1")); },
         [] { return SaveRHRecord("2026", rh("001", "1")); }, [] { return SaveRHRecord("2026", rh("002", "1")); }},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        ScriptedMessages msgs;
        EXPECT_TRUE(c.first()) << c.file;
        // The size after one save is the record size. Saving the same key must keep it, and
        // another key must double it.
        const qsizetype one = folder.read(c.file).size();
        EXPECT_TRUE(c.sameKey()) << c.file;
        EXPECT_EQ(folder.read(c.file).size(), one) << c.file;
        EXPECT_TRUE(c.otherKey()) << c.file;
        EXPECT_EQ(folder.read(c.file).size(), 2 * one) << c.file;
        if (c.question.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << c.file;
            continue;
        }
        // One question after three saves means that the two appending saves asked nothing.
        EXPECT_EQ(msgs.texts(), QStringList{c.question}) << c.file;
        // The earlier replacement was answered with yes; after a no the writer returns false and
        // leaves the bytes alone.
        msgs.answer(false);
        const QByteArray before = folder.read(c.file);
        EXPECT_FALSE(c.sameKey()) << c.file;
        EXPECT_EQ(folder.read(c.file), before) << c.file;
    }
}

TEST(Writers, TheNamesFileKeepsTheTimeCardFlagOfAReplacedRecord) {
    TestFolder folder;
    NameRecord stored = name("001");
    // Neither number is what a new record gets, so the result shows which one is kept: registered
    // is set to 1, while the time-card flag 7 survives the replacement.
    stored.registered = 0;
    stored.timeCardRegistered = 7;
    folder.write("Name.Dat", stored.pack());
    NameRecord again = name("001", QStringLiteral("新姓"));
    again.timeCardRegistered = 0;
    ASSERT_TRUE(SaveNameRecord(again));
    NameRecord appended = name("002");
    // When a record is appended there is no stored flag to keep, and the 5 passed in is replaced
    // by 0.
    appended.timeCardRegistered = 5;
    appended.registered = 0;
    ASSERT_TRUE(SaveNameRecord(appended));
    const QByteArray bytes = folder.read("Name.Dat");
    ASSERT_EQ(bytes.size(), 72);
    // Two little-endian integers at byte 28: registered 1, then the time-card flag 7.
    EXPECT_EQ(bytes.mid(28, 8), QByteArray::fromHex("0100000007000000"));
    EXPECT_EQ(bytes.mid(36 + 28, 8), QByteArray::fromHex("0100000000000000"));
    EXPECT_EQ(NameRecord::unpack(bytes.constData()).name.text(), QStringLiteral("新姓"));
}

TEST(Writers, FixedPayAndCheckStatesShareKestrowDatWithoutMeetingEachOther) {
    TestFolder folder;
    ScriptedMessages msgs;
    // The writers mark their own kind of record: a check state has year and month replaced by
    // "Chk", while fixed pay keeps its year and gets the month "Save". That is why the second save
    // for employee 1 appends without a question.
    ASSERT_TRUE(SaveCheckStateRecord(pay(1, "2026", "1")));
    ASSERT_TRUE(SaveFixedPayRecord(pay(1, "1200", "1")));
    EXPECT_TRUE(msgs.shown.isEmpty());
    const QList<PayRecord> records = RecordFile::readAll<PayRecord>(folder.file("Kestrow.dat"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].year.bytes + records[0].month.bytes, "ChkChk");
    EXPECT_EQ(records[1].year.bytes + records[1].month.bytes, "1200Save");
}

TEST(Writers, YearlyFilesOfAYearThatIsNotFourDigitsAreRefused) {
    TestFolder folder;
    EXPECT_THROW(SavePayRecord("26", pay(1, "26", "1")), ConversionError);
    EXPECT_THROW(SaveWorkRecord("", work("001", "1")), ConversionError);
    // The year is checked before a file is opened, so a refused save leaves no empty file behind.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

namespace {

// The records of a file, one hexadecimal line each, for messages that show which record differs.
std::string recordsInHex(const QByteArray& bytes, qsizetype recordSize) {
    std::string out;
    // The step must be positive or the loop would not end. A partial record at the end still gets
    // its own line, because mid() returns whatever bytes remain.
    for (qsizetype at = 0; at < bytes.size(); at += recordSize)
        out += bytes.mid(at, recordSize).toHex().toStdString() + "\n";
    return out;
}

}  // namespace

// The time-card program may rewrite "Name.Dat" while a question is open; every writer that asks
// finds its record again after the answer and takes what it keeps from the record it then replaces.
TEST(Writers, AfterTheQuestionTheRecordIsFoundAgainInTheFileAsItIsThen) {
    // Sets both integers directly, so that a record can be given states that SaveNameRecord itself
    // would not write.
    auto named = [](const char* id, const QString& text, int registered, int flag) {
        NameRecord r = name(id, text);
        r.registered = registered;
        r.timeCardRegistered = flag;
        return r.pack();
    };
    // Each new record differs from the stored one in one value, otherwise an overwrite could not
    // be told from an untouched file. The lambdas below hold these by reference, so they must
    // outlive the table.
    PayRecord newPay = pay(2, "2026", "1");
    newPay.setValue(1, QStringLiteral("5,000"));
    WorkRecord newWork = work("002", "1");
    newWork.daysWorked.setBytes("20");
    RHRecord newRh = rh("002", "1");
    newRh.grossPay = 1000;
    // Only the names file tells overwritten from appended. Its flag is 3 when the question appears
    // and 9 after the other program's change, so an overwrite must carry 9, and a 3 would mean the
    // record was read too early. An append carries 0.
    struct Writer {
        const char* file;
        QByteArray other, stored;  // another employee's record and the record to be saved, as stored
        QByteArray changed;        // the record to be saved as the other program leaves it
        QByteArray overwritten, appended;  // what the save writes over `changed` or at the end
        std::function<bool()> save;
    } writers[] = {
        {"Name.Dat", named("001", QStringLiteral("名前"), 1, 0), named("002", QStringLiteral("名前"), 1, 3),
         named("002", QStringLiteral("名前"), 0, 9), named("002", QStringLiteral("新姓"), 1, 9),
         named("002", QStringLiteral("新姓"), 1, 0), [] { return SaveNameRecord(name("002", QStringLiteral("新姓"))); }},
        {"2026_Pay.Dat", pay(1, "2026", "1").pack(), pay(2, "2026", "1").pack(), pay(2, "2026", "1").pack(),
         newPay.pack(), newPay.pack(), [&] { return SavePayRecord("2026", newPay); }},
        {"Kestrow.dat", pay(1, "1200", "Save").pack(), pay(2, "1200", "Save").pack(), pay(2, "1200", "Save").pack(),
         pay(2, "1300", "Save").pack(), pay(2, "1300", "Save").pack(),
         [] { return SaveFixedPayRecord(pay(2, "1300", "")); }},
        {"2026_WRK.Dat", work("001", "1").pack(), work("002", "1").pack(), work("002", "1").pack(), newWork.pack(),
         newWork.pack(), [&] { return SaveWorkRecord("2026", newWork); }},
        {"2026_RH.Dat", rh("001", "1").pack(), rh("002", "1").pack(), rh("002", "1").pack(), newRh.pack(),
         newRh.pack(), [&] { return SaveRHRecord("2026", newRh); }},
    };
    // The record to be saved starts at index 1, behind the other employee's. The changes move it
    // to index 0, with or without a record after it, to index 2, or out of the file. A writer that
    // kept index 1 would, with a record added before it, destroy the other employee's record. When
    // the record is gone, the save appends.
    struct Change {
        const char* what;
        std::function<QByteArray(const Writer&)> during, after;
    } changes[] = {
        {"records reordered", [](const Writer& w) { return w.changed + w.other; },
         [](const Writer& w) { return w.overwritten + w.other; }},
        {"a record before it removed", [](const Writer& w) { return w.changed; },
         [](const Writer& w) { return w.overwritten; }},
        {"a record added before it", [](const Writer& w) { return w.other + w.other + w.changed; },
         [](const Writer& w) { return w.other + w.other + w.overwritten; }},
        {"the record removed", [](const Writer& w) { return w.other; },
         [](const Writer& w) { return w.other + w.appended; }},
    };
    for (const Writer& w : writers) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(w.file) + ": " + c.what);
            TestFolder folder;
            ScriptedMessages msgs;
            folder.write(w.file, w.other + w.stored);
            // The change happens inside the question, after the writer has found the record and
            // before it writes. It has to be set before the save starts.
            msgs.whileAsking = [&](const QString&) { folder.write(w.file, c.during(w)); };
            EXPECT_TRUE(w.save());
            // One question is enough even when the record has vanished; the answer is not asked
            // for again before appending.
            EXPECT_EQ(msgs.shown.size(), 1);
            const qsizetype size = w.stored.size();
            EXPECT_EQ(recordsInHex(folder.read(w.file), size), recordsInHex(c.after(w), size));
        }
    }
}
