/*
 * Checks the income tax worked out for a month's pay and for a bonus, against both the shipped
 * tables and small tables written as text in the tests. The first tests call the withholding
 * functions directly with a table and a calculation state. The later ones build the shipped table
 * files in a test folder, fill a salary form and run the same calculation and save the form goes
 * through. A bonus form has its previous month's taxable pay set first, and where the look-up of
 * the rate matters its change handler runs before the calculation. Tests of missing or damaged
 * tables change those files, so the order of removing, writing and calculating matters.
 */
#include "Errors.h"
#include "Globals.h"
#include "SalaryCalculation.h"
#include "SalaryRecords.h"
#include "ScriptedMessages.h"
#include "ShippedTables.h"
#include "TestFolder.h"
#include "TextFormats.h"
#include "WithholdingTax.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;
using namespace kestrow::SalaryField;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Rows are tab-separated code, rate, amount and threshold; the header line is put in front here,
// so callers pass data rows only. The rows are built to bytes and unpacked again, so a test table
// goes through the record format of the file. In these tests codes 1 to 3 are deduction brackets,
// 98 the dependant deduction, 99 the basic deduction and 11 upwards the tax rates.
QList<Tax1Record> tax1(const char* rows) {
    const QByteArray bytes = ShippedTables::buildTax1(QByteArray("code\trate\tamount\tthreshold\n") + rows);
    QList<Tax1Record> table;
    // Steps by whole records, so the built bytes must be a multiple of the record size.
    for (qsizetype at = 0; at < bytes.size(); at += Tax1Record::Size) table.append(Tax1Record::unpack(bytes.constData() + at));
    return table;
}

// The folder lives only as long as this call. The table is copied out of the read result before
// the folder goes, so the caller's list does not depend on the files.
QList<Tax1Record> shippedTax1() {
    TestFolder folder;
    ShippedTables::buildAll(QStringLiteral(KESTROW_DATA_DIR), folder.path());
    return *ReadTax1Table();
}

// Starts from a new state on each call, so no bracket of an earlier calculation can carry over. A
// test about carried-over values must keep its own state and call MonthlyWithholding itself. With
// out given, the state after the calculation is handed back so that the steps between can be
// checked.
int64_t monthly(const QList<Tax1Record>& table, int64_t taxable, int dependants, SalaryCalcState* out = nullptr) {
    SalaryCalcState state;
    state.Taxable = Real6::fromDouble(taxable);
    const int64_t tax = MonthlyWithholding(state, table, Real6::fromDouble(dependants));
    if (out) *out = state;
    return tax;
}

// The month text decides the kind of calculation: "4" is a month's pay, "賞与1" a bonus. No pay is
// filled in and the check boxes keep their defaults, so a test that wants no employment insurance
// must switch it off.
SalaryForm monthForm(const char* month = "4") {
    SalaryForm f;
    f.yearText = u("2026");
    f.monthText = u(month);
    f.categoryText = u("1");
    f.idText = u("001");
    f.field(EmployeeName) = u("山田太郎");
    return f;
}

// GoogleTest makes a new fixture for each test, so a test may cut, replace or remove the table
// files without touching the next one.
class ShippedTaxTest : public ::testing::Test {
protected:
    void SetUp() override { ShippedTables::buildAll(QStringLiteral(KESTROW_DATA_DIR), folder_.path()); }
    TestFolder folder_;
    ScriptedMessages messages_;
};

}  // namespace

// Traced for 300,000 without dependants: 20 % + 36,667 gives a deduction of 96,667, and the basic
// deduction is 48,334. That leaves 154,999, and 5.105 % of it is 7,912.69, rounded to 7,910. For
// 88,000 the deductions of 54,167 + 48,334 are above the pay, so the tax is 0. 158,333 and 158,334
// lie in different brackets but give the same tax, as 54,167.2 is raised to 54,168.
TEST(MonthlyWithholding, WorkedChecksAndBracketBoundariesOnTheShippedTable) {
    const QList<Tax1Record> table = shippedTax1();
    struct Case {
        int64_t taxable;
        int dependants;
        int64_t tax;
    } cases[] = {
        {300000, 0, 7910},     {250000, 1, 4510},     {500000, 0, 27950},    {88000, 0, 0},
        {158333, 0, 2850},     {158334, 0, 2850},     {299999, 0, 7910},     {550000, 2, 23180},
        {708331, 0, 65210},    {1000000, 3, 108900},  {2120833, 0, 542150},  {2120834, 0, 545550},
        {2245834, 0, 612940},  {5000000, 0, 1814530}, {1, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(monthly(table, c.taxable, c.dependants), c.tax) << c.taxable;
}

// Looks at the bracket values themselves, since rounding to 10 yen can hide a bracket that starts
// one yen early or late. The pairs sit on both sides of a threshold: 299,999 still has 30 % +
// 6,667, 300,000 has 20 % + 36,667.
TEST(MonthlyWithholding, EachBracketStartsAtItsFirstYen) {
    const QList<Tax1Record> table = shippedTax1();
    struct Deduction {
        int64_t taxable;
        long double rate, amount, basic;
    } deductions[] = {
        {0, 0, 54167, 48334},        {158333, 0, 54167, 48334},     {158334, 30, 6667, 48334},
        {299999, 30, 6667, 48334},   {300000, 20, 36667, 48334},    {550000, 10, 91667, 48334},
        {708330, 10, 91667, 48334},  {708331, 0, 162500, 48334},    {2120833, 0, 162500, 48334},
        {2120834, 0, 162500, 40000}, {2162500, 0, 162500, 26667},   {2204167, 0, 162500, 13334},
        {2245833, 0, 162500, 13334}, {2245834, 0, 162500, 0},
    };
    for (const Deduction& d : deductions) {
        // A new state for each amount: a bracket that was not found would show as 0 and not as the
        // values of the amount before.
        SalaryCalcState s;
        s.Taxable = Real6::fromDouble(d.taxable);
        LoadDeductionBracket(s, table);
        EXPECT_EQ(s.DeductionRate.value(), d.rate) << d.taxable;
        EXPECT_EQ(s.DeductionAmount.value(), d.amount) << d.taxable;
        EXPECT_EQ(s.BasicDeduction.value(), d.basic) << d.taxable;
        EXPECT_EQ(s.DependantDeduction.value(), 31667.0L);
    }
    // These thresholds apply to what is left after the deductions, not to the taxable pay: 162,500
    // is still taxed at 5.105 %, 162,501 at 10.21 % less 8,296.
    struct Rate {
        int64_t after;
        double rate;
        long double subtract;
    } rates[] = {
        {0, 5.105, 0},          {162500, 5.105, 0},       {162501, 10.21, 8296},    {275001, 20.42, 36374},
        {579166, 20.42, 36374}, {579167, 23.483, 54113},  {750001, 33.693, 130688}, {1500001, 40.84, 237893},
        {3333333, 40.84, 237893}, {3333334, 45.945, 408061},
    };
    for (const Rate& r : rates) {
        SalaryCalcState s;
        s.TaxableAfterDeductions = Real6::fromDouble(r.after);
        LoadTaxRateBracket(s, table);
        // Both sides go through Real6, because a rate such as 5.105 has no exact binary form and a
        // comparison with the plain double could differ in the last digits.
        EXPECT_EQ(s.TaxRate, Real6::fromDouble(r.rate)) << r.after;
        EXPECT_EQ(s.TaxSubtract.value(), r.subtract) << r.after;
    }
}

TEST(MonthlyWithholding, RoundingInWordsHoldsForWholeYen) {
    // A fraction of at least 0.1 yen counts as a whole yen: 150,007 x 30 % + 12,500 = 57,502.1 -> 57,503.
    SalaryCalcState s;
    // The last row has a rate of 10 %, but the check is on the amount left after the deductions,
    // where the rounding up shows before the tax is rounded to 10 yen.
    monthly(tax1("1\t30\t12500\t0\n99\t0\t0\t0\n11\t10\t0\t0\n"), 150007, 0, &s);
    EXPECT_EQ(s.TaxableAfterDeductions.value(), 150007.0L - 57503.0L);

    // Rounded half up to 10 yen.
    const QList<Tax1Record> tenPercent = tax1("1\t0\t0\t0\n99\t0\t0\t0\n11\t10\t0\t0\n");
    // Rounding must happen once: taking 1,234.9 to 1,235 yen first and then to 10 yen would give
    // 1,240.
    EXPECT_EQ(monthly(tenPercent, 12349, 0), 1230);  // 1,234.9
    EXPECT_EQ(monthly(tenPercent, 12350, 0), 1240);  // 1,235
    EXPECT_EQ(monthly(tenPercent, 12344, 0), 1230);
    // The exact product lies on the half, so an error just below 5,105 in the multiplication would
    // give 5,100.
    EXPECT_EQ(monthly(tax1("1\t0\t0\t0\n99\t0\t0\t0\n11\t5.105\t0\t0\n"), 100000, 0), 5110);  // exactly 5,105
}

// The table brings its own rules with its rows; nothing of the shipped table's brackets may be
// mixed in.
TEST(MonthlyWithholding, ATableInTheOlderCodesGivesItsOwnResults) {
    // No "98" row: the basic deduction serves for each dependant; "99" rows with threshold 0 all
    // qualify, the last one wins.
    const QList<Tax1Record> older = tax1(
        "1\t0\t54167\t0\n2\t30\t6667\t158334\n3\t20\t36667\t300000\n99\t0\t38000\t0\n99\t0\t48334\t0\n"
        "11\t5.105\t0\t0\n12\t10.21\t8296\t162501\n");
    SalaryCalcState s;
    // 30 % of the second row no longer applies at 300,000, so the deduction is 60,000 + 36,667.
    // What is left is 58,331, and 5.105 % of it is 2,977.8. The 3 stands for the basic deduction
    // and two dependants.
    EXPECT_EQ(monthly(older, 300000, 2, &s), 2980);  // (300,000 - 96,667 - 3 x 48,334) x 5.105 %
    EXPECT_EQ(s.DependantDeduction.value(), 48334.0L);
    // 3,000,000 less 636,667 and 48,334 leaves 2,314,999. At 10.21 % less 8,296 that is 228,065.4,
    // rounded to 228,070.
    EXPECT_EQ(monthly(older, 3000000, 0, &s), 228070);  // the basic deduction stays for high pay
    EXPECT_EQ(s.BasicDeduction.value(), 48334.0L);
}

// One state is used for three calculations in a row, and their order is the point: first nothing
// is loaded, then the rows qualify, then the pay falls below each threshold again and the values
// loaded before must still be there.
TEST(MonthlyWithholding, WithoutAQualifyingBracketThePreviousValuesServe) {
    const QList<Tax1Record> table = tax1("1\t10\t1000\t100\n99\t0\t2000\t100\n11\t10\t0\t100\n");
    SalaryCalcState s;
    s.Taxable = Real6::fromDouble(-5000);
    EXPECT_EQ(MonthlyWithholding(s, table, Real6()), 0);  // a new window: all 0
    EXPECT_EQ(s.DeductionRate.value(), 0.0L);

    s.Taxable = Real6::fromDouble(10000);
    // The first 2,000 is 10 % of the pay plus 1,000, the second is the basic deduction of the "99"
    // row. The 6,000 left is above the threshold of 100 of the rate row.
    EXPECT_EQ(MonthlyWithholding(s, table, Real6()), 600);  // (10,000 - 2,000 - 2,000) x 10 %
    s.Taxable = Real6::fromDouble(-5000);
    MonthlyWithholding(s, table, Real6());
    EXPECT_EQ(s.DeductionRate.value(), 10.0L);
    EXPECT_EQ(s.BasicDeduction.value(), 2000.0L);
    EXPECT_EQ(s.TaxRate.value(), 10.0L);

    // Deductions above the taxable amount: nothing left, the tax is minus the subtraction, rounded
    // half up to 10 yen (-8,296 is nearer -8,300).
    SalaryCalcState over;
    // The amount left stops at 0 and does not become -20,000; otherwise the 10 % would add another
    // -2,000 to the tax.
    EXPECT_EQ(monthly(tax1("1\t0\t0\t0\n99\t0\t50000\t0\n11\t10\t8296\t0\n"), 30000, 0, &over), -8300);
    EXPECT_EQ(over.TaxableAfterDeductions.value(), 0.0L);
}

// Taxable pay of 0 leaves nothing to tax, so the result is minus the subtraction alone. Half up
// means towards the larger number: -1,235 becomes -1,230, and -5 becomes 0, while -1,236 becomes
// -1,240.
TEST(MonthlyWithholding, ANegativeTaxIsRoundedHalfUpTo10Yen) {
    struct Case {
        const char* subtraction;
        int64_t tax;
    } cases[] = {
        {"1000", -1000}, {"1234", -1230}, {"1235", -1230}, {"1236", -1240}, {"1239.9", -1240},
        {"5", 0},        {"6", -10},      {"0.5", 0},      {"15", -10},
    };
    for (const Case& c : cases) {
        const QByteArray rows = QByteArray("1\t0\t0\t0\n99\t0\t0\t0\n11\t10\t") + c.subtraction + "\t0\n";
        EXPECT_EQ(monthly(tax1(rows.constData()), 0, 0), c.tax) << c.subtraction;
    }
}

// The tax is returned as an int64_t, which ends near 9.22 x 10^18. The calculation must throw
// instead of returning a wrapped or cut number.
TEST(MonthlyWithholding, ATaxBeyondTheRangeOfTheCalculationIsRefused) {
    // A damaged table with a subtraction of 2 x 10^19 yen: the rounded tax cannot be held.
    EXPECT_THROW(monthly(tax1("1\t0\t0\t0\n99\t0\t0\t0\n11\t10\t20000000000000000000\t0\n"), 0, 0), ConversionError);
}

// A missing table and a damaged one end differently: the first shows a message and returns false,
// the second throws. In both cases the net pay must be empty afterwards, so that an old result
// cannot pass for a new one.
TEST_F(ShippedTaxTest, AMissingOrDamagedTax1StopsTheCalculationAndSavingIsRefused) {
    const QString tax1Path = folder_.file("Tax1.Dat");
    const QByteArray good = folder_.read("Tax1.Dat");
    const auto calculate = [&](SalaryForm& f) {
        f.field(BasicPay) = u("300,000");
        // The old value is needed: without it an empty net pay afterwards would not show that the
        // calculation cleared it.
        f.field(NetPay) = u("1");  // from an earlier calculation
        return Calculate(f);
    };

    QFile::remove(tax1Path);
    SalaryForm missing = monthForm();
    EXPECT_FALSE(calculate(missing));
    EXPECT_EQ(messages_.texts(), QStringList{u("所得税データ Tax1.dat がありません ")});
    // The pay total needs no tax table, so it is filled in even though the calculation stops
    // later.
    EXPECT_EQ(missing.field(PayTotal), u("300,000"));
    EXPECT_TRUE(missing.field(NetPay).isEmpty());
    EXPECT_FALSE(SaveMonth(missing));
    EXPECT_TRUE(messages_.saw(u("計算して下さい")));
    EXPECT_FALSE(folder_.exists("2026_Pay.Dat"));

    // One byte short, empty, and a folder under the file's name. None of them counts as a missing
    // table, so each has to throw.
    struct Damage {
        QByteArray bytes;
        bool directory;
    } damages[] = {{good.left(good.size() - 1), false}, {QByteArray(), false}, {QByteArray(), true}};
    for (const Damage& d : damages) {
        // The path may hold a file or a folder. Each of the two calls removes only its own kind
        // and fails without effect on the other, so both are needed.
        QFile::remove(tax1Path);
        QDir().rmdir(tax1Path);
        if (d.directory) QDir().mkdir(tax1Path);
        else folder_.write("Tax1.Dat", d.bytes);
        SalaryForm f = monthForm();
        try {
            calculate(f);
            // Returning false without a throw also ends here and counts as a failure.
            ADD_FAILURE() << "no error for a damaged table";
        } catch (const TaxTableError& e) {
            EXPECT_TRUE(e.message().contains(u("Tax1.Dat"))) << e.message().toStdString();
        }
        EXPECT_TRUE(f.field(NetPay).isEmpty());
    }
    // The last round left a folder at this path, which would keep the file from being written.
    QDir().rmdir(tax1Path);
    // Two whole records, so the size of the file is right and only the code "x" in the second is
    // wrong. The error therefore comes from converting the number and is not a TaxTableError.
    folder_.write("Tax1.Dat", tax1("1\t0\t0\t0\nx\t0\t0\t0\n").first().pack() +
                                  tax1("1\t0\t0\t0\nx\t0\t0\t0\n").last().pack());
    SalaryForm f = monthForm();
    EXPECT_THROW(calculate(f), ConversionError);  // a code that is not a number
    EXPECT_TRUE(f.field(NetPay).isEmpty());
}

// The amounts sit on both sides of a bracket edge: 81,999 gives 0 and 82,000 gives 2.042. At
// 400,000 ten and twelve dependants get the rate of nine. An empty box still finds a rate, while
// text that is not a number gives "0".
TEST_F(ShippedTaxTest, TheBonusRateOfTheRateTable) {
    struct Case {
        const char* dependants;
        int32_t previous;
        const char* rate;
    } cases[] = {
        {"0", 81999, "0"},     {"0", 82000, "2.042"},  {"0", 93999, "2.042"},  {"0", 94000, "4.084"},
        {"0", 3495000, "45.945"}, {"0", -1000, "0"},   {"2", 400000, "10.21"}, {"9", 316999, "0"},
        {"9", 400000, "4.084"}, {"10", 400000, "4.084"}, {"12", 400000, "4.084"}, {"", 400000, "12.252"},
        {"x", 400000, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupBonusRate(u(c.dependants), c.previous), u(c.rate)) << c.dependants << " " << c.previous;

    // Cut to 20 bytes the table is damaged and the look-up throws, leaving the rate box empty;
    // with the file gone it returns nullopt. That is not the same as "0", which is a rate found.
    folder_.write("Tax2.Dat", folder_.read("Tax2.Dat").left(20));
    SalaryForm f = monthForm("賞与1");
    f.field(PreviousTaxable) = u("300000");
    EXPECT_THROW(OnPreviousTaxableChanged(f), TaxTableError);
    EXPECT_TRUE(f.field(BonusRate).isEmpty());
    QFile::remove(folder_.file("Tax2.Dat"));
    EXPECT_EQ(LookupBonusRate(u("0"), 300000), std::nullopt);
}

// With a previous month of 0 or less, a sixth of the bonus is taxed as a month and multiplied by
// 6: 1,500,000 / 6 = 250,000, tax 6,130, so 36,780. Above ten times the previous month, that month
// is added first and its own tax taken off: 9,000,000 / 6 + 320,000 = 1,820,000, and (419,290 -
// 9,160) x 6 = 2,460,780.
TEST_F(ShippedTaxTest, BonusTaxByRateOrByTheMonthlyComputationWhereTheRateTableDoesNotServe) {
    struct Case {
        const char* bonus;
        const char* previous;  // nullptr: the question was cancelled
        const char* dependants;
        const char* rate;
        const char* tax;
    } cases[] = {
        {"1,500,000", "250,000", "0", "4.084", "61,260"},
        {"1,500,000", "320,000", "0", "8.168", "122,520"},
        {"1,500,000", "0", "0", "0", "36,780"},
        {"1,500,000", "0", "2", "0", "17,340"},
        {"1,500,000", "-1,000", "0", "0", "36,780"},
        {"9,000,000", "320,000", "0", "8.168", "2,460,780"},
        {"3,200,000", "320,000", "0", "8.168", "261,376"},  // exactly ten times: still the rate
        {"3,200,001", "320,000", "0", "8.168", "525,660"},
        {"1,000,000", "400,000", "10", "4.084", "40,840"},
        {"1,000,000", "400,000", "12", "4.084", "40,840"},
        {"1,000,000", "400,000", "", "12.252", "122,520"},
    };
    for (const Case& c : cases) {
        SalaryForm f = monthForm("賞与1");
        // Without employment insurance the whole bonus is taxable and the tax is the only
        // deduction, which lets the deduction total be compared with it.
        f.checks.employmentInsuranceAuto = false;
        f.field(BasicPay) = u(c.bonus);
        f.field(Dependants) = u(c.dependants);
        if (c.previous) {
            f.field(PreviousTaxable) = u(c.previous);
            OnPreviousTaxableChanged(f);
        }
        EXPECT_EQ(f.field(BonusRate), u(c.rate)) << c.bonus << " " << c.previous;
        ASSERT_TRUE(Calculate(f));
        EXPECT_EQ(f.field(IncomeTax), u(c.tax)) << c.bonus << " " << c.previous << " " << c.dependants;
        EXPECT_EQ(f.field(DeductionTotal), u(c.tax));
    }

    // Income tax not worked out: the typed tax stays, whatever the previous month.
    SalaryForm typed = monthForm("賞与1");
    // Worked out, this bonus would be taxed 36,780 as in the cases above, so the 1,000 shows that
    // the typed value was kept.
    typed.checks.employmentInsuranceAuto = typed.checks.incomeTaxAuto = false;
    typed.field(BasicPay) = u("1,500,000");
    typed.field(PreviousTaxable) = u("0");
    OnPreviousTaxableChanged(typed);
    typed.field(IncomeTax) = u("1,000");
    ASSERT_TRUE(Calculate(typed));
    EXPECT_EQ(typed.field(IncomeTax), u("1,000"));
    EXPECT_EQ(typed.field(NetPay), u("1,499,000"));

    // The monthly computation of a bonus needs Tax1.Dat as a month does.
    QFile::remove(folder_.file("Tax1.Dat"));
    SalaryForm noTable = monthForm("賞与1");
    noTable.checks.employmentInsuranceAuto = false;
    noTable.field(BasicPay) = u("1,500,000");
    noTable.field(PreviousTaxable) = u("0");
    OnPreviousTaxableChanged(noTable);
    EXPECT_FALSE(Calculate(noTable));
    EXPECT_TRUE(noTable.field(NetPay).isEmpty());
    EXPECT_TRUE(messages_.saw(u("所得税データ Tax1.dat がありません ")));
}

TEST_F(ShippedTaxTest, TheBonusTimesItsRateDropsTheFractionOfAYen) {
    // The rate is typed straight into the form and the change handler is not called, so the
    // table's own rate cannot replace it. The previous month of 9,999,999 keeps every bonus used
    // here below ten times that amount, so the rate applies and not the monthly computation.
    const auto taxOf = [](int64_t bonus, const char* rate) {
        SalaryForm f = monthForm("賞与1");
        f.checks.employmentInsuranceAuto = false;
        f.field(BasicPay) = FormatThousands64(bonus);
        f.field(PreviousTaxable) = u("9,999,999");
        f.field(BonusRate) = u(rate);
        // EXPECT and not ASSERT, because ASSERT returns without a value and the lambda has to
        // return the tax.
        EXPECT_TRUE(Calculate(f)) << bonus;
        return f.field(IncomeTax);
    };
    struct Case {
        int64_t bonus;
        const char* rate;
        const char* tax;
    } cases[] = {
        {1078259, "41.861", "451,369"},  // 451,369.99999
        {78259, "41.861", "32,759"},     // 32,759.99999
        {1000000, "41.861", "418,610"},  // exact
        {1078260, "41.861", "451,370"},  // 451,370.41860
        {999999, "2.042", "20,419"},     // 20,419.97958
        {500000, "0", "0"},
        {500000, "100", "500,000"},
    };
    for (const Case& c : cases) EXPECT_EQ(taxOf(c.bonus, c.rate), u(c.tax)) << c.bonus << " " << c.rate;
    // Every amount of the same fraction: 78,259 + k x 100,000 at 41.861 % ends in .99999.
    for (int64_t k = 0; k < 200; ++k) {
        const int64_t bonus = 78259 + k * 100000;
        // The expected tax is worked out in whole numbers, where the division drops the fraction
        // without any floating-point error.
        ASSERT_EQ(taxOf(bonus, "41.861"), FormatThousands64(bonus * 41861 / 100000)) << bonus;
    }
}

// Whether the rate table is needed depends on the amounts. The cases cross the state of the table
// with a normal previous month, one that calls for the monthly computation, and none at all.
TEST_F(ShippedTaxTest, ABonusWithoutARateIsNeverTaxedAsAMonthsPay) {
    enum class Table { Present, Missing, Damaged };
    struct Case {
        Table table;
        const char* bonus;
        const char* previous;  // nullptr: no previous month chosen
        const char* dependants;
        bool employment;       // employment insurance worked out
        const char* tax;       // nullptr: the calculation stops
        const char* message;   // the message of the stop (nullptr: an error naming "Tax2.Dat")
    } cases[] = {
        // The rate of the table; without the table and the rate box cancelled, no tax by the
        // monthly table but a stop.
        {Table::Present, "500,000", "300,000", "1", true, "30,507", nullptr},
        {Table::Missing, "500,000", "300,000", "1", true, nullptr, "賞与税データ Tax2.Dat がありません"},
        {Table::Damaged, "500,000", "300,000", "1", true, nullptr, nullptr},
        // The rules for a previous month of 0 or less or a bonus above ten times it need no rate.
        {Table::Present, "1,500,000", "0", "0", false, "36,780", nullptr},
        {Table::Missing, "1,500,000", "0", "0", false, "36,780", nullptr},
        {Table::Damaged, "1,500,000", "0", "0", false, "36,780", nullptr},
        {Table::Missing, "1,500,000", "-1,000", "2", false, "17,340", nullptr},
        {Table::Missing, "9,000,000", "320,000", "0", false, "2,460,780", nullptr},
        // No previous month and no rate.
        {Table::Present, "1,500,000", nullptr, "0", false, nullptr, "賞与の前月を選択して下さい"},
        {Table::Missing, "1,500,000", nullptr, "0", false, nullptr, "賞与税データ Tax2.Dat がありません"},
        {Table::Damaged, "1,500,000", nullptr, "0", false, nullptr, nullptr},
    };
    // Kept before the first round, as the rounds remove or cut the file and write it back from
    // here.
    const QByteArray good = folder_.read("Tax2.Dat");
    for (const Case& c : cases) {
        const std::string label = std::string(c.bonus) + " " + (c.previous ? c.previous : "-") + " table " +
                                  std::to_string(int(c.table));
        QFile::remove(folder_.file("Tax2.Dat"));
        if (c.table == Table::Present) folder_.write("Tax2.Dat", good);
        if (c.table == Table::Damaged) folder_.write("Tax2.Dat", good.left(20));
        // New for each case, so the texts compared below belong to that case alone.
        ScriptedMessages messages;
        messages.answerInput(std::nullopt);  // the rate box, where it is asked, is cancelled
        SalaryForm f = monthForm("賞与1");
        f.checks.employmentInsuranceAuto = c.employment;
        f.field(BasicPay) = u(c.bonus);
        f.field(Dependants) = u(c.dependants);
        f.field(NetPay) = u("1");  // from an earlier calculation
        if (c.previous) {
            f.field(PreviousTaxable) = u(c.previous);
            // The handler looks up a rate for any previous month and so throws even for "0". The
            // calculation below must still succeed where no rate is needed.
            if (c.table == Table::Damaged) EXPECT_THROW(OnPreviousTaxableChanged(f), TaxTableError) << label;
            else OnPreviousTaxableChanged(f);
        }
        // Drops what the handler may have shown, so that only the messages of the calculation are
        // compared.
        messages.shown.clear();
        if (c.tax) {
            ASSERT_TRUE(Calculate(f)) << label;
            EXPECT_EQ(f.field(IncomeTax), u(c.tax)) << label;
            EXPECT_TRUE(f.saveEnabled) << label;
            EXPECT_TRUE(messages.shown.isEmpty()) << label;
            continue;
        }
        if (c.message) {
            EXPECT_FALSE(Calculate(f)) << label;
            EXPECT_EQ(messages.texts(), QStringList{u(c.message)}) << label;
        } else {
            try {
                Calculate(f);
                ADD_FAILURE() << "no error for a damaged table: " << label;
            } catch (const TaxTableError& e) {
                EXPECT_TRUE(e.message().contains(u("Tax2.Dat"))) << e.message().toStdString();
            }
        }
        EXPECT_TRUE(f.field(NetPay).isEmpty()) << label;
        EXPECT_FALSE(f.saveEnabled) << label;
        // After a stop the save must be refused as well; the check after the loop confirms that no
        // pay file came of it.
        EXPECT_FALSE(SaveMonth(f)) << label;
    }
    EXPECT_FALSE(folder_.exists("2026_Pay.Dat"));

    // A rate cleared after the look-up is asked for; a typed tax needs none.
    folder_.write("Tax2.Dat", good);
    ScriptedMessages messages;
    // The table is in place, but the change handler is not called and the rate stays empty. The
    // calculation does not look it up by itself; it asks for it.
    SalaryForm cleared = monthForm("賞与1");
    cleared.field(BasicPay) = u("500,000");
    cleared.field(PreviousTaxable) = u("300,000");
    EXPECT_FALSE(Calculate(cleared));
    EXPECT_EQ(messages.texts(), QStringList{u("賞与税率を入力して下さい")});
    cleared.checks.incomeTaxAuto = false;
    cleared.field(IncomeTax) = u("1000");
    ASSERT_TRUE(Calculate(cleared));
    EXPECT_EQ(cleared.field(IncomeTax), u("1,000"));
    // 500,000 less the typed 1,000 and the 2,000 of employment insurance, which is left on here.
    EXPECT_EQ(cleared.field(NetPay), u("497,000"));
}

// The limits themselves are allowed: 0 and 99 dependants, rates of 0 and 100. Empty dependants and
// spaces around the number pass too. 99999999999 does not fit in 32 bits and must get the same
// refusal, not a wrapped value. The last case has a previous month of 0, which needs no rate, yet
// a rate of -5 is still refused.
TEST_F(ShippedTaxTest, DependantsAndABonusRateOutsideTheirRangeStopTheCalculation) {
    struct Case {
        const char* month;
        const char* dependants;
        const char* previous;
        const char* rate;
        const char* refusal;  // nullptr: calculated
    } cases[] = {
        {"4", "", nullptr, "", nullptr},
        {"4", "0", nullptr, "", nullptr},
        {"4", "99", nullptr, "", nullptr},
        {"4", " 2 ", nullptr, "", nullptr},
        {"4", "100", nullptr, "", "扶養家族は 0 から 99 までの整数で入力して下さい"},
        {"4", "-1", nullptr, "", "扶養家族は 0 から 99 までの整数で入力して下さい"},
        {"4", "1.5", nullptr, "", "扶養家族は 0 から 99 までの整数で入力して下さい"},
        {"4", "x", nullptr, "", "扶養家族は 0 から 99 までの整数で入力して下さい"},
        {"4", "99999999999", nullptr, "", "扶養家族は 0 から 99 までの整数で入力して下さい"},
        {"賞与1", "99999999999", "0", "", "扶養家族は 0 から 99 までの整数で入力して下さい"},
        {"賞与1", "0", "300,000", "4.084", nullptr},
        {"賞与1", "0", "300,000", "0", nullptr},
        {"賞与1", "0", "300,000", "100", nullptr},
        {"賞与1", "0", "300,000", "-5", "課税率は 0 から 100 までの数値で入力して下さい"},
        {"賞与1", "0", "300,000", "100.01", "課税率は 0 から 100 までの数値で入力して下さい"},
        {"賞与1", "0", "300,000", "abc", "課税率は 0 から 100 までの数値で入力して下さい"},
        {"賞与1", "0", "0", "-5", "課税率は 0 から 100 までの数値で入力して下さい"},
    };
    for (const Case& c : cases) {
        ScriptedMessages messages;
        SalaryForm f = monthForm(c.month);
        f.field(BasicPay) = u("300,000");
        f.field(Dependants) = u(c.dependants);
        // Set without calling the change handler, so the rate typed below is the one checked.
        if (c.previous) f.field(PreviousTaxable) = u(c.previous);
        f.field(BonusRate) = u(c.rate);
        f.field(NetPay) = u("1");
        const bool calculated = Calculate(f);
        EXPECT_EQ(calculated, c.refusal == nullptr) << c.month << " " << c.dependants << " " << c.rate;
        if (!c.refusal) continue;
        // The whole list is compared, so a second message after the refusal would fail too.
        EXPECT_EQ(messages.texts(), QStringList{u(c.refusal)}) << c.dependants << " " << c.rate;
        EXPECT_TRUE(f.field(NetPay).isEmpty());
        EXPECT_FALSE(f.saveEnabled);
    }
}
