/*
 * Tests how a calculated month is saved, loaded and deleted in the files of its year: the pay
 * record, the optional work-day and labour-insurance records, and the box states in Kestrow.dat.
 * The tests fill a SalaryForm, call a save, load or delete function and then check the form, read
 * the files back as records or compare their raw bytes. ScriptedMessages gives out queued answers
 * and keeps the questions shown, so answers must be queued in the order of the questions. The
 * functions also share the globals YearText, DataChanged, EmployeeRetired and ShowWorkData, which
 * tests set beforehand to see their effect or their change.
 */
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "SalaryRecords.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;
using namespace kestrow::SalaryField;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// A calculated month of employee 001, with work days and labour-insurance flags.
SalaryForm calculatedMonth(const char* month = "4") {
    SalaryForm f;
    f.yearText = u("2026");
    f.monthText = u(month);
    f.categoryText = u("2");
    f.idText = u("001");
    f.field(EmployeeName) = u("山田太郎");
    // Gives each of these fields its own value, so a mix-up shows. The named fields have to be set
    // after this loop, or it would overwrite those in its range.
    for (int k = 1; k <= 26; ++k) f.field(k) = QString::number(k * 1000);
    f.field(PayTotal) = u("300,000");
    f.field(EmploymentInsurance) = u("1,200");
    f.field(NetPay) = u("250,000");
    f.field(Overtime) = u("1:30");
    f.field(DaysWorked) = u("20");
    f.field(DaysAbsent) = u("1");
    f.field(PaidLeaveTaken) = u("0.5");
    f.field(PaidLeaveYear) = u("10.5");
    // The accident flag differs from its two neighbours, so it cannot trade places with one of
    // them unnoticed.
    f.checks.employmentInsured = true;
    f.checks.accidentInsured = false;
    f.checks.elderly = true;
    return f;
}

class SalaryRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The work-day switch exists both as a global and as a setting, and the tests below change
        // one or the other, so both start in a known state.
        ShowWorkData = true;
        Ini::write(Ini::Key::ShowWorkData, true);
        Ini::write(Ini::Key::LabourInsuranceData, true);
    }
    // Both optional records in use.
    static SalaryForm everything(const char* month = "4") {
        // These visibility flags decide, together with the settings, whether the optional records
        // are written.
        SalaryForm f = calculatedMonth(month);
        f.workDayVisible = true;
        f.labourButtonVisible = true;
        f.accidentInsuredVisible = true;
        return f;
    }
    // Raw bytes can show that a file is unchanged to the last byte, which comparing single fields
    // would not.
    QByteArray pay() const { return folder_.read("2026_Pay.Dat"); }
    QByteArray work() const { return folder_.read("2026_WRK.Dat"); }
    QByteArray rh() const { return folder_.read("2026_RH.Dat"); }
    TestFolder folder_;
    ScriptedMessages messages_;
};

}  // namespace

TEST_F(SalaryRecordsTest, SavingAMonthWritesItsThreeRecords) {
    SalaryForm f = everything();
    f.field(17) = u("長い控除項目の名前です");  // 22 bytes, cut to 14
    // Another year than the form's: saving must switch to the form's year, which also names the
    // files.
    YearText = u("2024");
    ASSERT_TRUE(SaveMonth(f));
    EXPECT_EQ(YearText, u("2026"));
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(f.statusText, u("ID : 001 登録完了"));
    EXPECT_FALSE(f.statusRed);
    EXPECT_EQ(f.focus, SalaryFocus::NextButton);
    EXPECT_TRUE(messages_.shown.isEmpty());

    const QList<PayRecord> pays = RecordFile::readAll<PayRecord>(folder_.file("2026_Pay.Dat"));
    ASSERT_EQ(pays.size(), 1);
    EXPECT_EQ(pays[0].category.bytes, "2");
    // The pay record keeps the ID as the number 1, while the other two records keep it as the text
    // 001.
    EXPECT_EQ(pays[0].id, 1);
    EXPECT_EQ(pays[0].year.bytes, "2026");
    EXPECT_EQ(pays[0].month.bytes, "4");
    EXPECT_EQ(pays[0].value(PayTotal), u("300,000"));
    EXPECT_EQ(pays[0].value(Overtime), u("1:30"));
    // values counts from 0 and value() from 1, so this is field 17. Seven two-byte characters fill
    // the 14 bytes exactly.
    EXPECT_EQ(pays[0].values[16].bytes.size(), 14);
    EXPECT_EQ(pays[0].value(17), u("長い控除項目の"));

    const QList<WorkRecord> works = RecordFile::readAll<WorkRecord>(folder_.file("2026_WRK.Dat"));
    ASSERT_EQ(works.size(), 1);
    // The three key texts joined: 001, 2026 and 4.
    EXPECT_EQ(works[0].id.bytes + works[0].year.bytes + works[0].month.bytes, "0012026" "4");
    EXPECT_EQ(works[0].daysWorked.bytes + "|" + works[0].daysAbsent.bytes + "|" + works[0].paidLeaveTaken.bytes + "|" +
                  works[0].paidLeaveYear.bytes,
              "20|1|0.5|10.5");

    const QList<RHRecord> rhs = RecordFile::readAll<RHRecord>(folder_.file("2026_RH.Dat"));
    ASSERT_EQ(rhs.size(), 1);
    EXPECT_EQ(rhs[0].id.bytes + rhs[0].category.bytes + rhs[0].year.bytes + rhs[0].month.bytes, "0012" "2026" "4");
    // The amounts are plain integers in this record, so the separator in 300,000 has to go on the
    // way.
    EXPECT_EQ(rhs[0].grossPay, 300000);
    EXPECT_EQ(rhs[0].employmentInsurance, 1200);
    EXPECT_TRUE(rhs[0].insuredEmployment);
    EXPECT_FALSE(rhs[0].insuredAccident);
    EXPECT_TRUE(rhs[0].elderly);
}

TEST_F(SalaryRecordsTest, TheOptionalRecordsOnlyWhereTheyAreInUse) {
    struct Case {
        // Each optional record needs both its switch and its panel or button. A false in either
        // keeps its file from being written, and the save still succeeds.
        bool showWork, workVisible, labourKey, labourVisible, workWritten, rhWritten;
    } cases[] = {
        {true, true, true, true, true, true},     {false, true, true, true, false, true},
        {true, false, true, true, false, true},   {true, true, false, true, true, false},
        {true, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        // A folder for each case, or a file from the case before would make exists true.
        TestFolder folder;
        ShowWorkData = c.showWork;
        Ini::write(Ini::Key::LabourInsuranceData, c.labourKey);
        SalaryForm f = calculatedMonth();
        f.workDayVisible = c.workVisible;
        f.labourButtonVisible = c.labourVisible;
        ASSERT_TRUE(SaveMonth(f));
        EXPECT_EQ(folder.exists("2026_WRK.Dat"), c.workWritten);
        EXPECT_EQ(folder.exists("2026_RH.Dat"), c.rhWritten);
    }
}

TEST_F(SalaryRecordsTest, OverwritingAsksAndCancelEndsOnlyWhatItsQuestionCovers) {
    SalaryForm first = everything();
    ASSERT_TRUE(SaveMonth(first));
    const QByteArray pay0 = pay(), work0 = work(), rh0 = rh();

    SalaryForm changed = everything();
    // One change for each of the three records, so that a write made in spite of Cancel would
    // alter that file's bytes.
    changed.field(BasicPay) = u("999");
    changed.field(DaysWorked) = u("19");
    changed.checks.accidentInsured = true;

    // Cancel on the pay record: nothing is written, the other questions are not asked.
    DataChanged = false;
    // Cancel on the first question gives up the whole save and returns false.
    messages_.answer(false);
    EXPECT_FALSE(SaveMonth(changed));
    EXPECT_EQ(messages_.texts(), QStringList{u("給与データを上書きします")});
    EXPECT_EQ(pay(), pay0);
    EXPECT_EQ(work(), work0);
    EXPECT_EQ(rh(), rh0);
    EXPECT_FALSE(DataChanged);

    // OK, Cancel, OK: the pay and labour-insurance records are replaced in place, the work days stay.
    messages_.shown.clear();
    messages_.answer(true);
    // This answer goes to the work-day question. Refusing it skips that record alone; SaveMonth
    // goes on to the next question and still returns true.
    messages_.answer(false);
    messages_.answer(true);
    ASSERT_TRUE(SaveMonth(changed));
    EXPECT_EQ(messages_.texts(), (QStringList{u("給与データを上書きします"), u("勤務データを上書きします"),
                                              u("労働保険データを上書きします")}));
    // The same length shows that the record was replaced where it stood and none was appended.
    EXPECT_EQ(pay().size(), pay0.size());
    EXPECT_EQ(RecordFile::readAll<PayRecord>(folder_.file("2026_Pay.Dat"))[0].value(BasicPay), u("999"));
    EXPECT_EQ(work(), work0);
    EXPECT_TRUE(RecordFile::readAll<RHRecord>(folder_.file("2026_RH.Dat"))[0].insuredAccident);
    EXPECT_TRUE(DataChanged);
}

TEST_F(SalaryRecordsTest, SavingIsRefusedWithoutNetPayAndAsksFirstForAnEmployeeWhoHasLeft) {
    SalaryForm f = everything();
    // An empty net pay marks a month that is not calculated, which is also how a failed
    // calculation leaves the form.
    f.field(NetPay).clear();
    EXPECT_FALSE(SaveMonth(f));
    EXPECT_EQ(messages_.texts(), QStringList{u("計算して下さい")});
    EXPECT_FALSE(folder_.exists("2026_Pay.Dat"));

    SalaryForm unnamed = everything();
    unnamed.field(EmployeeName).clear();
    EXPECT_FALSE(SaveMonth(unnamed));
    EXPECT_EQ(unnamed.statusText, u(" ID : 001 従業員未登録"));

    // The question for an employee who has left comes before the pay file is written: no file
    // after Cancel, a normal save after OK.
    EmployeeRetired = true;
    messages_.shown.clear();
    messages_.answer(false);
    SalaryForm left = everything();
    EXPECT_FALSE(SaveMonth(left));
    EXPECT_EQ(messages_.texts(), QStringList{u("退社社員です。登録しますか？")});
    EXPECT_FALSE(folder_.exists("2026_Pay.Dat"));
    messages_.answer(true);
    EXPECT_TRUE(SaveMonth(left));
    EXPECT_TRUE(folder_.exists("2026_Pay.Dat"));
}

TEST_F(SalaryRecordsTest, TheWorkDayAndLabourInsuranceRecordsAlone) {
    SalaryForm f = everything();
    YearText = u("2024");
    SaveWorkRecordAlone(f);
    EXPECT_TRUE(folder_.exists("2026_WRK.Dat"));
    EXPECT_FALSE(folder_.exists("2026_Pay.Dat"));
    EXPECT_TRUE(DataChanged);
    DataChanged = false;
    // Set back because the first save has already moved it to 2026, and the second has to do so by
    // itself.
    YearText = u("2024");
    SaveRHRecordAlone(f);
    EXPECT_TRUE(folder_.exists("2026_RH.Dat"));
    EXPECT_TRUE(DataChanged);

    // Cancel on the overwrite question writes nothing and changes nothing.
    DataChanged = false;
    const QByteArray work0 = work();
    messages_.answer(false);
    f.field(DaysWorked) = u("3");
    SaveWorkRecordAlone(f);
    EXPECT_EQ(work(), work0);
    EXPECT_FALSE(DataChanged);

    messages_.shown.clear();
    // The work-day record needs the yearly leave total, so without it the user is sent to
    // calculate first.
    SalaryForm noLeave = everything();
    noLeave.field(PaidLeaveYear).clear();
    SaveWorkRecordAlone(noLeave);
    SalaryForm noId = everything();
    noId.idText.clear();
    SaveWorkRecordAlone(noId);
    SaveRHRecordAlone(noId);
    // The blank at the end of these messages belongs to the compared text. The first comes from
    // the missing leave total, the other two from the missing ID, one for each function.
    EXPECT_EQ(messages_.texts(), (QStringList{u("計算して下さい "), u("必要事項入力して下さい "), u("必要事項入力して下さい ")}));

    // Not in use: nothing happens.
    messages_.shown.clear();
    Ini::write(Ini::Key::ShowWorkData, false);
    Ini::write(Ini::Key::LabourInsuranceData, false);
    // A form without an ID would bring up a message if these functions got as far as checking it,
    // so silence shows that the switches are tested first.
    SaveWorkRecordAlone(noId);
    SaveRHRecordAlone(noId);
    Ini::write(Ini::Key::LabourInsuranceData, true);
    // The setting is on again, but a hidden accident box is enough to stop the labour-insurance
    // save.
    noId.accidentInsuredVisible = false;
    SaveRHRecordAlone(noId);
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(SalaryRecordsTest, DeletingAMonthRemovesItsRecordsFromTheWindowsYear) {
    // April lies between March and May in the files, so deleting it must close the gap and keep a
    // neighbour on each side.
    for (const char* month : {"3", "4", "5"}) {
        SalaryForm f = everything(month);
        ASSERT_TRUE(SaveMonth(f));
    }
    const QByteArray pay0 = pay(), work0 = work(), rh0 = rh();
    SalaryForm f = everything();
    messages_.shown.clear();
    messages_.answer(false);
    DeleteMonth(f);
    EXPECT_EQ(messages_.texts(), QStringList{u("データを削除してもよろしいですか？")});
    EXPECT_EQ(pay(), pay0);
    EXPECT_EQ(work(), work0);
    EXPECT_EQ(rh(), rh0);

    DataChanged = false;
    YearText = u("2024");  // set by another window meanwhile
    // No answer is queued for this run; the scripted question then counts as accepted.
    DeleteMonth(f);
    EXPECT_EQ(YearText, u("2026"));
    EXPECT_EQ(pay().size(), 2 * PayRecord::Size);
    // What remains is the first and third records side by side, byte for byte.
    EXPECT_EQ(pay(), pay0.left(PayRecord::Size) + pay0.mid(2 * PayRecord::Size));
    EXPECT_EQ(work(), work0.left(WorkRecord::Size) + work0.mid(2 * WorkRecord::Size));
    EXPECT_EQ(rh(), rh0.left(RHRecord::Size) + rh0.mid(2 * RHRecord::Size));
    for (int k : {1, 12, 25, 27, 34, 37}) EXPECT_TRUE(f.field(k).isEmpty()) << k;
    EXPECT_EQ(f.field(Dependants), QString());
    // The amounts are cleared but the name stays, so the form still shows whose month was deleted.
    EXPECT_EQ(f.field(EmployeeName), u("山田太郎"));
    EXPECT_EQ(f.statusText, u("削除完了"));
    EXPECT_TRUE(DataChanged);

    // Without a pay record the work-day and labour-insurance records still go, then the message.
    RecordFile::deleteFirst<PayRecord>(folder_.file("2026_Pay.Dat"),
                                       [](const PayRecord& r) { return r.month.bytes == "5"; });
    // May has lost its pay record but still has the other two.
    SalaryForm may = everything("5");
    messages_.shown.clear();
    DataChanged = false;
    DeleteMonth(may);
    EXPECT_EQ(messages_.texts(), (QStringList{u("データを削除してもよろしいですか？"), u("削除するデータはありません")}));
    // One record is left in each of the two files, that of March.
    EXPECT_EQ(work().size(), WorkRecord::Size);
    EXPECT_EQ(rh().size(), RHRecord::Size);
    EXPECT_TRUE(may.field(DaysWorked).isEmpty());
    // No pay record was deleted, so the pay fields stay, while the work-day fields are cleared
    // with their record.
    EXPECT_EQ(may.field(BasicPay), u("1000"));
    EXPECT_TRUE(DataChanged);
}

TEST_F(SalaryRecordsTest, CheckStatesAreSavedWithoutAskingAndLoadedByTheirRules) {
    SalaryForm f = calculatedMonth();
    f.checks = SalaryChecks{};
    f.checks.incomeTaxAuto = false;
    f.checks.elderly = true;
    SaveCheckStates(f);
    // The box states borrow the pay record's layout: Chk stands where year and month would be, and
    // the first 13 values hold 1 or 0.
    QList<PayRecord> records = RecordFile::readAll<PayRecord>(folder_.file("Kestrow.dat"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].id, 1);
    EXPECT_EQ(records[0].category.bytes, "2");
    EXPECT_EQ(records[0].year.bytes + records[0].month.bytes, "ChkChk");
    QByteArray values;
    for (int k = 1; k <= 27; ++k) values += records[0].values[k - 1].bytes + ",";
    // Place 2 is the income-tax box switched off above. After the 13 states the remaining 14
    // values are empty.
    EXPECT_EQ(values, "1,0,1,1,1,0,1,1,1,1,1,1,1,,,,,,,,,,,,,,,");

    f.checks.incomeTaxAuto = true;
    SaveCheckStates(f);  // overwritten in place, nothing asked
    EXPECT_EQ(folder_.read("Kestrow.dat").size(), PayRecord::Size);
    EXPECT_TRUE(messages_.shown.isEmpty());

    SalaryForm noId = calculatedMonth();
    noId.idText.clear();
    // Without an ID the states are kept under ID 0, as a record of their own.
    SaveCheckStates(noId);
    records = RecordFile::readAll<PayRecord>(folder_.file("Kestrow.dat"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].id, 0);
    // Without a category nothing is added, and the file stays at two records.
    noId.categoryText.clear();
    SaveCheckStates(noId);
    EXPECT_EQ(folder_.read("Kestrow.dat").size(), 2 * PayRecord::Size);

    // Loading: "1" ticks; the accident box also when empty; the bonus premiums unless "0" or empty.
    CheckStateRecord stored;
    stored.id = 7;
    // The places do not match the order compared below: the ninth value belongs to no box compared
    // there, the accident box reads the tenth, elderly the eleventh and the bonus premiums the
    // last two. So the empty tenth gives true, the empty twelfth false and the x in the thirteenth
    // true, while the x in the fourth gives false.
    const char* given[13] = {"1", "0", "1", "x", "1", "1", "0", "0", "0", "", "1", "", "x"};
    for (int k = 1; k <= 13; ++k) stored.setValue(k, u(given[k - 1]));
    SaveCheckStateRecord(stored);
    SalaryForm seven = calculatedMonth();
    seven.idText = u("007");
    ASSERT_TRUE(LoadCheckStates(seven));
    const SalaryChecks& c = seven.checks;
    EXPECT_EQ((std::vector<bool>{c.employmentInsuranceAuto, c.incomeTaxAuto, c.employmentInsured, c.healthInsured,
                                 c.pensionInsured, c.timeCardImport, c.useFixedPay, c.overtimeAuto,
                                 c.accidentInsured, c.elderly, c.bonusHealthPremium, c.bonusPensionPremium}),
              (std::vector<bool>{true, false, true, false, true, true, false, false, true, true, false, true}));

    SalaryForm unknown = calculatedMonth();
    unknown.idText = u("008");
    unknown.checks.timeCardImport = true;
    // A load that finds nothing returns false and leaves the boxes alone, so the caller has to set
    // the defaults itself.
    EXPECT_FALSE(LoadCheckStates(unknown));
    EXPECT_TRUE(unknown.checks.timeCardImport);
    SetDefaultChecks(unknown);
    const SalaryChecks& d = unknown.checks;
    EXPECT_EQ((std::vector<bool>{d.employmentInsuranceAuto, d.incomeTaxAuto, d.employmentInsured, d.healthInsured,
                                 d.pensionInsured, d.timeCardImport, d.useFixedPay, d.overtimeAuto,
                                 d.accidentInsured, d.elderly, d.bonusHealthPremium, d.bonusPensionPremium}),
              (std::vector<bool>{true, true, true, true, true, false, true, true, true, false, false, false}));
}

TEST_F(SalaryRecordsTest, LoadingTheWorkDaysTakesLastMonthsPaidLeaveTotal) {
    // Days worked come from the month's own record, the yearly leave total from the month before,
    // since the calculation adds this month's leave to it. January therefore shows its own 19 days
    // but the 7.5 of December 2025, not its own 8.5.
    const auto store = [](const char* year, const char* month, const char* worked, const char* total) {
        WorkRecord r;
        r.id.setText(u("001"));
        r.year.setText(u(year));
        r.month.setText(u(month));
        r.daysWorked.setText(u(worked));
        r.paidLeaveTaken.setText(u("1"));
        r.paidLeaveYear.setText(u(total));
        SaveWorkRecord(u(year), r);
    };
    store("2025", "12", "21", "7.5");
    store("2026", "1", "19", "8.5");
    store("2026", "3", "20", "9");

    // The 2 set below stays where no earlier total is found: March has no February record, a bonus
    // or the year-end adjustment takes none, and a hidden panel loads nothing.
    struct Case {
        const char* month;
        bool visible;
        const char* worked;
        const char* total;
    } cases[] = {{"1", true, "19", "7.5"}, {"2", true, "", "8.5"}, {"4", true, "", "9"}, {"3", true, "20", "2"},
                 {"賞与1", true, "", "2"}, {"年調", true, "", "2"}, {"1", false, "", "2"}};
    for (const Case& c : cases) {
        SalaryForm f = calculatedMonth(c.month);
        // The form comes with 20 days filled in; they are emptied so that a loaded value can be
        // told from the old one.
        f.field(DaysWorked).clear();
        f.field(PaidLeaveYear) = u("2");
        f.workDayVisible = c.visible;
        LoadWorkRecord(f);
        EXPECT_EQ(f.field(DaysWorked), u(c.worked)) << c.month;
        EXPECT_EQ(f.field(PaidLeaveYear), u(c.total)) << c.month;
    }
}

TEST_F(SalaryRecordsTest, LoadingTheLabourInsuranceFlags) {
    SalaryForm saved = everything();
    ASSERT_TRUE(SaveRHRecord(saved));
    SalaryForm f = calculatedMonth();
    // Each flag starts as the opposite of the saved one, so a flag that is not loaded fails the
    // test.
    f.checks.employmentInsured = false;
    f.checks.accidentInsured = true;
    f.checks.elderly = false;
    // No record was saved for 2025, so loading finds one just by going back to the form's year.
    YearText = u("2025");
    LoadRHRecord(f);
    EXPECT_TRUE(f.checks.employmentInsured);
    EXPECT_FALSE(f.checks.accidentInsured);
    EXPECT_TRUE(f.checks.elderly);
    EXPECT_FALSE(f.labourDataMissing);

    // May has no record. The form is marked, which tells this from flags that were loaded as
    // false.
    SalaryForm other = calculatedMonth("5");
    LoadRHRecord(other);
    EXPECT_TRUE(other.labourDataMissing);
}
