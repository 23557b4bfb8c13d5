/*
 * Runs the salary window's calculation on a SalaryForm, with no window open. The form is the
 * shared state: a test types text into its fields, calls a handler, then reads the formatted text,
 * caption, focus and status left there. Calculate first checks the selection, then works out pay,
 * premiums, tax and net pay, with the paid leave after the totals. Settings in Ini and globals
 * such as EmployeeRetired and ShowWorkData also steer the handlers, so tests set them before the
 * call. Tests that need the tax tables use the fixture.
 */
#include "Errors.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "SalaryCalculation.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "ShippedTables.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <set>

using namespace kestrow;
using namespace kestrow::SalaryField;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// A month of employee 001 selected in the salary window, the employee's name loaded.
SalaryForm monthForm(const char* month = "4") {
    SalaryForm f;
    f.yearText = u("2026");
    f.monthText = u(month);
    f.categoryText = u("1");
    f.idText = u("001");
    f.field(EmployeeName) = u("山田太郎");
    return f;
}

// Builds the tables anew for each test, so a test may delete Tax1.Dat or Tax2.Dat without touching
// the others. messages_ takes the dialogs and supplies the answers.
class SalaryCalculationTest : public ::testing::Test {
protected:
    void SetUp() override { ShippedTables::buildAll(QStringLiteral(KESTROW_DATA_DIR), folder_.path()); }
    TestFolder folder_;
    ScriptedMessages messages_;
};

}  // namespace

TEST(EmploymentPremium, BandsAtTheirEdgesAndTheRateOutsideThem) {
    // The premiums are those at 4 and 5 per thousand. Inside a band the exact wage does not
    // matter: 88,000 and 91,999 both give 360 and 450. Outside the bands the rate is applied and
    // the fraction cut: 87,999 × 4 / 1000 = 351.996 gives 351.
    struct Case {
        int32_t wage, four, five;
    } cases[] = {
        {-1000, -4, -5},     {0, 0, 0},           {87999, 351, 439},     {88000, 360, 450},
        {91999, 360, 450},   {92000, 376, 470},   {139999, 552, 690},    {140000, 570, 713},
        {179999, 710, 888},  {180000, 732, 915},  {215999, 852, 1065},   {216000, 878, 1098},
        {230000, 936, 1170}, {317999, 1248, 1560}, {414000, 1688, 2110}, {446999, 1754, 2193},
        {447000, 1824, 2280}, {464999, 1824, 2280}, {465000, 1860, 2325}, {500000, 2000, 2500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EmploymentPremium4(c.wage), c.four) << c.wage;
        EXPECT_EQ(EmploymentPremium5(c.wage), c.five) << c.wage;
    }
}

TEST(EmploymentPremium, FortyEightBandsCoverTheTableRange) {
    // A set keeps distinct amounts, so a missing band, or two bands with the same premium, would
    // make the count differ from 48.
    std::set<int32_t> premiums;
    for (int32_t w = 88000; w <= 464999; ++w) premiums.insert(EmploymentPremium4(w));
    EXPECT_EQ(premiums.size(), 48u);
}

TEST_F(SalaryCalculationTest, EmploymentInsuranceByRateOrByTheBandTable) {
    // With the table off, the gross is multiplied by the rate per thousand: 250,249 × 4 / 1000 =
    // 1,000.996 gives 1,000, and 250,250 gives 1,001. With it on, the rate just picks the column:
    // 88,000 gives 360 at rate 4 and 450 at rate 5, and 500,000 at rate 6 gives 2,500, the rate-5
    // amount.
    struct Case {
        const char* gross;
        const char* rate;
        bool table;
        const char* premium;
    } cases[] = {
        {"250,000", "4", false, "1,000"}, {"250,249", "4", false, "1,000"}, {"250,250", "4", false, "1,001"},
        {"250,250", "5", false, "1,251"}, {"-1,500", "4", false, "-5"},     {"88,000", "4", true, "360"},
        {"88,000", "5", true, "450"},     {"500,000", "6", true, "2,500"},
    };
    for (const Case& c : cases) {
        Ini::write(Ini::Key::EmploymentInsuranceTable, c.table);
        SalaryForm f = monthForm();
        f.field(BasicPay) = u(c.gross);
        f.EmploymentRateText = u(c.rate);
        CalculatePay(f);
        EXPECT_EQ(f.field(EmploymentInsurance), u(c.premium)) << c.gross << " " << c.rate;
    }
    SalaryForm typed = monthForm();
    typed.checks.employmentInsuranceAuto = false;
    typed.field(EmploymentInsurance) = u("1234");
    CalculatePay(typed);
    EXPECT_EQ(typed.field(EmploymentInsurance), u("1,234"));
}

TEST_F(SalaryCalculationTest, BonusPremiumsOnTheGrossCutToHundredsWhenTheirBoxesAreShown) {
    SalaryForm f = monthForm("賞与1");
    f.field(BasicPay) = u("512,345");
    // Keeps employment insurance out, so the two bonus premiums alone are non-taxable: 1,537 +
    // 2,562 = 4,099, and 512,345 - 4,099 = 508,246.
    f.checks.employmentInsuranceAuto = false;
    f.bonusHealthPremiumVisible = f.bonusPensionPremiumVisible = true;
    CalculatePay(f);
    EXPECT_EQ(f.field(HealthInsurance), u("1,537"));
    EXPECT_EQ(f.field(Pension), u("2,562"));
    EXPECT_EQ(f.field(TaxableAmount), u("508,246"));  // both premiums non-taxable
    EXPECT_EQ(f.calc.NonTaxable.value(), 4099.0L);

    // The premium boxes are not shown here, so typed premiums are kept instead of being worked
    // out.
    SalaryForm hidden = monthForm("賞与1");
    hidden.field(BasicPay) = u("512,345");
    hidden.checks.employmentInsuranceAuto = false;
    hidden.field(HealthInsurance) = u("100");
    hidden.checks.pensionInsured = false;
    hidden.field(Pension) = u("200");
    CalculatePay(hidden);
    EXPECT_EQ(hidden.field(HealthInsurance), u("100"));
    EXPECT_EQ(hidden.field(Pension), u("200"));
    EXPECT_EQ(hidden.field(PayTotal), u("512,345"));
    EXPECT_EQ(hidden.field(TaxableAmount), u("512,245"));  // 512,345 - health 100; the pension counts
}

TEST_F(SalaryCalculationTest, AMonthIsCalculatedThroughToNetPay) {
    SalaryForm f = monthForm();
    f.field(BasicPay) = u("300,000");
    f.field(3) = u("20,000");
    f.field(HealthInsurance) = u("16,000");
    f.field(Pension) = u("29,280");
    f.field(17) = u("5,000");
    ASSERT_TRUE(Calculate(f));
    EXPECT_EQ(f.field(PayTotal), u("320,000"));
    EXPECT_EQ(f.field(EmploymentInsurance), u("1,280"));
    // 320,000 - 16,000 - 29,280 - 1,280 = 273,440. The 5,000 in field 17 does not lower the
    // taxable amount; it counts in the deduction total below.
    EXPECT_EQ(f.field(TaxableAmount), u("273,440"));
    EXPECT_EQ(f.field(IncomeTax), u("6,960"));
    // 16,000 + 29,280 + 1,280 + 6,960 + 5,000 = 58,520, and 320,000 - 58,520 leaves 261,480.
    EXPECT_EQ(f.field(DeductionTotal), u("58,520"));
    EXPECT_EQ(f.field(NetPay), u("261,480"));
    EXPECT_EQ(f.field(Overtime), u("00:00"));
    EXPECT_EQ(f.field(OvertimePay), u("0"));
    EXPECT_EQ(f.field(10), u("0"));
    EXPECT_TRUE(f.saveEnabled);
    EXPECT_EQ(f.focus, SalaryFocus::SaveButton);

    // A second run on the same form: the tax falls by 3,230 and net pay rises by as much, so
    // nothing from the first run is counted twice.
    f.field(Dependants) = u("2");
    ASSERT_TRUE(Calculate(f));
    EXPECT_EQ(f.field(IncomeTax), u("3,730"));
    EXPECT_EQ(f.field(NetPay), u("264,710"));
}

TEST_F(SalaryCalculationTest, AMissingSelectionOrNameStopsBeforeAnyField) {
    struct Case {
        // Spoils one thing in a form that is otherwise complete, so status and focus belong to
        // that check alone.
        void (*change)(SalaryForm&);
        const char* status;
        SalaryFocus focus;
        bool red;
    } cases[] = {
        {[](SalaryForm& f) { f.yearText.clear(); }, "年を選択して下さい", SalaryFocus::YearBox, false},
        {[](SalaryForm& f) { f.monthText.clear(); }, "月を選択して下さい", SalaryFocus::MonthList, false},
        {[](SalaryForm& f) { f.categoryText = u("x"); }, "区分を選択して下さい", SalaryFocus::CategoryBox, false},
        {[](SalaryForm& f) { f.idText = u("000"); }, "ID を入力して下さい", SalaryFocus::IdBox, false},
        {[](SalaryForm& f) { f.idText = u("01"); }, "ID を入力して下さい", SalaryFocus::IdBox, false},
        {[](SalaryForm& f) { f.field(EmployeeName).clear(); }, " ID : 001 従業員未登録", SalaryFocus::None, true},
    };
    for (const Case& c : cases) {
        SalaryForm f = monthForm();
        // Starts red, so the rows expecting false prove that the check sets the colour back.
        f.statusRed = true;
        c.change(f);
        EXPECT_FALSE(Calculate(f)) << c.status;
        EXPECT_EQ(f.statusText, u(c.status));
        EXPECT_EQ(f.statusRed, c.red) << c.status;
        EXPECT_EQ(f.focus, c.focus) << c.status;
        EXPECT_TRUE(f.field(PayTotal).isEmpty());
        // Still empty and not "0": the check stops before empty fields are filled.
        EXPECT_TRUE(f.field(BasicPay).isEmpty());
        EXPECT_FALSE(f.saveEnabled);
    }
}

TEST_F(SalaryCalculationTest, YearEndAndUntickedIncomeTaxKeepTheTypedTax) {
    SalaryForm yearEnd = monthForm("年調");
    // The year-end entry takes the tax as typed, a negative one included: with no pay, net pay is
    // 0 - (-12,345) = 12,345.
    yearEnd.field(IncomeTax) = u("-12,345");
    ASSERT_TRUE(Calculate(yearEnd));
    EXPECT_EQ(yearEnd.field(IncomeTax), u("-12,345"));
    EXPECT_EQ(yearEnd.field(DeductionTotal), u("-12,345"));
    EXPECT_EQ(yearEnd.field(NetPay), u("12,345"));

    // A bonus without a rate and without income tax worked out: the tax stays, the totals follow.
    SalaryForm bonus = monthForm("賞与2");
    bonus.checks.incomeTaxAuto = false;
    bonus.checks.employmentInsuranceAuto = false;
    bonus.field(BasicPay) = u("500000");
    bonus.field(IncomeTax) = u("20000");
    // A stale total, to show that it is worked out anew even though the tax is not.
    bonus.field(DeductionTotal) = u("1");
    ASSERT_TRUE(Calculate(bonus));
    EXPECT_EQ(bonus.field(IncomeTax), u("20,000"));
    EXPECT_EQ(bonus.field(DeductionTotal), u("20,000"));
    EXPECT_EQ(bonus.field(NetPay), u("480,000"));

    SalaryForm month = monthForm();
    month.checks.incomeTaxAuto = false;
    month.field(BasicPay) = u("100000");
    month.field(IncomeTax) = u("777");
    QFile::remove(folder_.file("Tax1.Dat"));  // not needed without income tax worked out
    ASSERT_TRUE(Calculate(month));
    EXPECT_EQ(month.field(IncomeTax), u("777"));
    // 100,000 less 400 employment insurance (4 per thousand) and 777 tax.
    EXPECT_EQ(month.field(NetPay), u("98,823"));
}

TEST_F(SalaryCalculationTest, AConversionErrorStopsTheCalculationWithNetPayEmptied) {
    SalaryForm f = monthForm();
    f.field(BasicPay) = u("200,000");
    // Fills net pay first, so that finding it empty after the failure means it was cleared.
    ASSERT_TRUE(Calculate(f));
    ASSERT_FALSE(f.field(NetPay).isEmpty());
    // Calculate picks up the changed setting, and a rate with a fraction does not convert.
    Ini::write(Ini::Key::EmploymentInsuranceRate, u("4.5"));
    EXPECT_THROW(Calculate(f), ConversionError);
    EXPECT_TRUE(f.field(NetPay).isEmpty());
    EXPECT_EQ(f.field(PayTotal), u("200,000"));  // written before the error

    // A pay total beyond 32 bits is refused, not wrapped.
    SalaryForm huge = monthForm();
    // Three such amounts make 2,999,999,997, already above the 32-bit limit of 2,147,483,647.
    for (int k = BasicPay; k <= Commuting; ++k) huge.field(k) = u("999,999,999");
    huge.field(NetPay) = u("1");
    EXPECT_THROW(Calculate(huge), ConversionError);
    EXPECT_TRUE(huge.field(NetPay).isEmpty());

    // A day count that is not a number stops the work-day step after the totals.
    Ini::write(Ini::Key::EmploymentInsuranceRate, u("4"));
    SalaryForm days = monthForm();
    // With the panel hidden the step is skipped and "abc" would go unnoticed.
    days.workDayVisible = true;
    days.field(PaidLeaveTaken) = u("abc");
    EXPECT_THROW(Calculate(days), ConversionError);
    EXPECT_TRUE(days.field(NetPay).isEmpty());
    // The caption marks whether this month's leave has been added, so after the failure it must
    // still say last month.
    EXPECT_EQ(days.paidLeaveCaption, PaidLeaveLastMonthCaption);
}

TEST_F(SalaryCalculationTest, PaidLeaveIsAddedOncePerLoad) {
    SalaryForm f = monthForm();
    f.workDayVisible = true;
    f.field(PaidLeaveTaken) = u("1.5");
    f.field(PaidLeaveYear) = u("9");
    ASSERT_TRUE(Calculate(f));
    // 9 + 1.5. The caption changes along with it, which keeps the second run from adding 1.5
    // again.
    EXPECT_EQ(f.field(PaidLeaveYear), u("10.5"));
    EXPECT_EQ(f.paidLeaveCaption, PaidLeaveThisMonthCaption);
    EXPECT_FALSE(f.paidLeaveEnabled);
    ASSERT_TRUE(Calculate(f));
    EXPECT_EQ(f.field(PaidLeaveYear), u("10.5"));

    f.field(PaidLeaveTaken) = u("0.5");
    f.paidLeaveCaption = PaidLeaveLastMonthCaption;  // the month loaded again
    ASSERT_TRUE(Calculate(f));
    // 10.5 + 0.5: putting the caption back is enough to make the next run add again.
    EXPECT_EQ(f.field(PaidLeaveYear), u("11"));

    SalaryForm hidden = monthForm();
    hidden.field(PaidLeaveTaken) = u("2");
    hidden.field(PaidLeaveYear) = u("3");
    ASSERT_TRUE(Calculate(hidden));  // panel hidden
    EXPECT_EQ(hidden.field(PaidLeaveYear), u("3"));
    ShowWorkData = false;
    // The panel is visible now, so ShowWorkData alone holds the addition back.
    hidden.workDayVisible = true;
    ASSERT_TRUE(Calculate(hidden));
    EXPECT_EQ(hidden.field(PaidLeaveYear), u("3"));
}

TEST(Overtime, TypedDigitsBecomeHoursAndMinutesAndOvertimePay) {
    // In three or four typed digits the last two are minutes; a lone 5 is five minutes. Pay is
    // wage × minutes / 60 with the fraction cut: 8:05 is 485 minutes, and 1,000 × 485 / 60 =
    // 8,083.3 gives 8,083. Minutes above 59 are not refused: 1:99 counts as 60 + 99 = 159 minutes
    // and gives 2,650.
    struct Case {
        const char* typed;
        // Pay is worked out only with autoPay on and timeCard off; otherwise "old" stays. Zero
        // hours then empty the pay instead of writing 0.
        bool autoPay, timeCard;
        const char* shown;
        const char* pay;
    } cases[] = {
        {"130", true, false, "1:30", "1,500"},  {"805", true, false, "8:05", "8,083"},
        {"1230", true, false, "12:30", "12,500"}, {"5", true, false, "5", "83"},
        {"199", true, false, "1:99", "2,650"},  {"1:30", true, false, "1:30", "1,500"},
        {"130", false, false, "1:30", "old"},   {"130", true, true, "1:30", "old"},
        {"0:00", true, false, "0:00", ""},      {"0:00", false, false, "0:00", "old"},
    };
    for (const Case& c : cases) {
        SalaryForm f = monthForm();
        f.field(HourlyWage) = u("1,000");
        f.field(OvertimePay) = u("old");
        f.field(Overtime) = u(c.typed);
        f.checks.overtimeAuto = c.autoPay;
        f.checks.timeCardImport = c.timeCard;
        OnOvertimeChanged(f);
        EXPECT_EQ(f.field(Overtime), u(c.shown)) << c.typed;
        EXPECT_EQ(f.field(OvertimePay), u(c.pay)) << c.typed;
    }
}

TEST(Overtime, LeavingTheFieldPadsOneOrTwoDigits) {
    // One or two digits count as minutes and are padded, but a lone "0" and an empty field stay as
    // they are.
    struct Case {
        const char* typed;
        const char* left;
    } cases[] = {{"5", "00:05"}, {"45", "00:45"}, {"1:30", "1:30"}, {"0", "0"}, {"", ""}};
    for (const Case& c : cases) {
        SalaryForm f = monthForm();
        f.field(HourlyWage) = u("600");
        f.field(Overtime) = u(c.typed);
        OnOvertimeExit(f);
        EXPECT_EQ(f.field(Overtime), u(c.left)) << c.typed;
    }
    SalaryForm f = monthForm();
    f.field(HourlyWage) = u("600");
    f.field(Overtime) = u("45");
    OnOvertimeExit(f);
    // 600 × 45 / 60: leaving the field also brings the pay up to date.
    EXPECT_EQ(f.field(OvertimePay), u("450"));
}

TEST(FillEmptyWithZero, EmptyAmountsBecomeZeroAndTheTotalsAreLeftAlone) {
    SalaryForm f = monthForm();
    f.field(OvertimePay) = u("3,000");  // overtime pay from empty hours goes
    f.field(5) = u("12");
    f.field(PayTotal).clear();
    f.field(TaxableAmount) = u("x");
    FillEmptyWithZero(f);
    EXPECT_EQ(f.field(Overtime), u("00:00"));
    EXPECT_EQ(f.field(OvertimePay), u("0"));
    EXPECT_EQ(f.field(5), u("12"));
    for (int k : {1, 3, 11, 13, 16, 23}) EXPECT_EQ(f.field(k), u("0")) << k;
    EXPECT_TRUE(f.field(PayTotal).isEmpty());
    EXPECT_TRUE(f.field(DeductionTotal).isEmpty());
    EXPECT_TRUE(f.field(NetPay).isEmpty());
    EXPECT_EQ(f.field(TaxableAmount), u("x"));
}

TEST_F(SalaryCalculationTest, ThePreviousMonthOfABonusComesFromThePayFileOrIsAsked) {
    PayRecord march;
    march.id = 1;
    march.year.setText(u("2026"));
    march.month.setText(u("3"));
    march.setValue(TaxableAmount, u("320,000"));
    // Stored under 2026, the form's year. February, chosen later, has no record and so leads to
    // the question.
    SavePayRecord(u("2026"), march);

    SalaryForm f = monthForm("賞与1");
    YearText = u("2024");  // another window's working year
    f.previousMonthText = u("3");
    // A rate from an earlier choice, which must give way to the one found for 320,000.
    f.field(BonusRate) = u("9");
    OnPreviousMonthChosen(f);
    EXPECT_EQ(YearText, u("2026"));
    EXPECT_EQ(f.field(PreviousTaxable), u("320,000"));
    EXPECT_EQ(f.field(BonusRate), u("8.168"));
    EXPECT_EQ(f.statusText, u("賞与入力"));
    EXPECT_EQ(f.focus, SalaryFocus::IdBox);
    EXPECT_TRUE(messages_.prompts.isEmpty());

    f.previousMonthText = u("2");
    messages_.answerInput(u("250000"));
    OnPreviousMonthChosen(f);
    EXPECT_EQ(messages_.prompts, QStringList{u("課税対象額を入力して下さい")});
    EXPECT_EQ(f.field(PreviousTaxable), u("250,000"));
    EXPECT_EQ(f.field(BonusRate), u("4.084"));

    // nullopt is a cancelled input: the amount and rate from the previous answer are cleared, not
    // kept.
    messages_.answerInput(std::nullopt);
    OnPreviousMonthChosen(f);
    EXPECT_TRUE(f.field(PreviousTaxable).isEmpty());
    EXPECT_TRUE(f.field(BonusRate).isEmpty());

    EmployeeRetired = true;  // no question for an employee who has left
    OnPreviousMonthChosen(f);
    // Still the two prompts from before, the answered one and the cancelled one.
    EXPECT_EQ(messages_.prompts.size(), 2);
    EXPECT_TRUE(f.field(PreviousTaxable).isEmpty());

    // Without an ID there is nobody to look up, so the old amount goes and the focus moves to the
    // ID list.
    f.idText.clear();
    f.field(PreviousTaxable) = u("1");
    OnPreviousMonthChosen(f);
    EXPECT_TRUE(f.field(PreviousTaxable).isEmpty());
    EXPECT_EQ(f.focus, SalaryFocus::IdList);
}

TEST_F(SalaryCalculationTest, WithoutTheRateTableTheTypedRateKeepsItsDecimalPoint) {
    QFile::remove(folder_.file("Tax2.Dat"));
    // A number from 0 to 100 with a decimal point is accepted, and spaces around it are dropped.
    // Input such as 100.01 or "4,5" is refused with a second message. Cancelled or empty input
    // leaves the rate empty without one.
    struct Case {
        std::optional<QString> typed;
        const char* rate;
        bool refused;
    } cases[] = {
        {u("4.084"), "4.084", false}, {u(" 10 "), "10", false}, {u("100"), "100", false}, {u("0"), "0", false},
        {u("100.01"), "", true},      {u("abc"), "", true},     {u("-1"), "", true},      {u("4,5"), "", true},
        {u("1.2.3"), "", true},       {std::nullopt, "", false}, {u(""), "", false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so the counts below start from zero.
        ScriptedMessages messages;
        SalaryForm f = monthForm("賞与1");
        f.field(PreviousTaxable) = u("300000");
        messages.answerInput(c.typed);
        OnPreviousTaxableChanged(f);
        EXPECT_EQ(f.field(PreviousTaxable), u("300,000"));
        EXPECT_EQ(f.field(BonusRate), u(c.rate)) << c.rate;
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.shown.first().text, u("賞与税データ Tax2.Dat がありません"));
        EXPECT_EQ(messages.prompts, QStringList{u("賞与税率を入力して下さい")});
        EXPECT_EQ(messages.shown.size(), c.refused ? 2 : 1) << c.rate;
    }
    // A rate already there is not asked for again.
    ScriptedMessages messages;
    SalaryForm f = monthForm("賞与1");
    f.field(PreviousTaxable) = u("300000");
    f.field(BonusRate) = u("6");
    OnPreviousTaxableChanged(f);
    EXPECT_EQ(f.field(BonusRate), u("6"));
    EXPECT_TRUE(messages.shown.isEmpty());
}
