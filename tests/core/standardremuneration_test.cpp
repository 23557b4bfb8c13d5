/*
 * Checks how a remuneration is graded against the insurance table and which premiums follow from
 * the result. The tests work inside a TestFolder, where all but the missing-file one write the
 * table before InsuranceTable::Load reads it back from InsuranceFilePath(). StandardRemuneration
 * turns the loaded table and an amount into a Grading, whose standard amounts and optional factors
 * then feed PremiumFromFactor. The rate-based premiums need no table, and the last test covers the
 * values that loading and the conversions refuse.
 */
#include "ExactDecimal.h"
#include "FileUtil.h"
#include "PayrollFiles.h"
#include "ShippedTables.h"
#include "StandardRemuneration.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// "Insurance.Dat" as the build ships it, made from data/ into the test's program folder.
InsuranceTable shippedTable(const TestFolder& folder) {
    const QByteArray tsv = FileUtil::readAll(QStringLiteral(KESTROW_DATA_DIR "insurance-2026.tsv"), FileUtil::MaxTextFileBytes);
    folder.write(InsuranceFileName, ShippedTables::buildInsurance(tsv));
    auto table = InsuranceTable::Load(InsuranceFilePath());
    // A non-fatal check, because ASSERT_ macros can't be used in a function that returns a value;
    // on failure the caller gets an empty table instead.
    EXPECT_TRUE(table.has_value());
    return table.value_or(InsuranceTable{});
}

struct Case {
    int32_t remuneration;
    int32_t grade;
    int32_t healthStandard;
    // Equals healthStandard until the pension cap of 590,000 applies; from then on only the health
    // amount goes on rising.
    int32_t pensionStandard;
    const char* pensionGrade;
};

}  // namespace

TEST(StandardRemuneration, GradesOnTheShippedTable) {
    TestFolder folder;
    const InsuranceTable table = shippedTable(folder);
    ASSERT_EQ(table.rows.size(), 52);
    const Case cases[] = {
        {1, 1, 58000, 58000, "1"},                  // the lowest band starts at 0
        {62999, 1, 58000, 58000, "1"},
        {63000, 2, 68000, 68000, "2"},              // a lower bound counts as reached
        {200000, 17, 200000, 200000, "17"},
        {303334, 22, 300000, 300000, "22"},
        {574999, 32, 560000, 560000, "32"},
        {575000, 33, 590000, 590000, "33"},         // exactly the cap: not capped
        {605000, 34, 620000, 590000, "30"},         // above the cap: pension 590,000 grade 30
        {700000, 37, 710000, 590000, "30"},
        {5000000, 50, 1390000, 590000, "30"},
        {-5, 0, 0, 0, "0"},                         // no band reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remuneration);
        const Grading g = StandardRemuneration(table, c.remuneration);
        EXPECT_EQ(g.grade, c.grade);
        EXPECT_EQ(g.healthStandard(), c.healthStandard);
        EXPECT_EQ(double(g.standardAmount), double(c.pensionStandard));
        EXPECT_EQ(g.pensionGrade, QString::fromLatin1(c.pensionGrade));
        // Both factors must be there even for -5, where no band is reached: finding them does not
        // depend on the grade.
        ASSERT_TRUE(g.healthFactor && g.pensionFactor);
    }
}

TEST(StandardRemuneration, PremiumsFromRatesAndFactors) {
    TestFolder folder;
    const InsuranceTable table = shippedTable(folder);
    // The rate counts thousandths and half of the product is charged: 200,000 × 82 / 1000 / 2 =
    // 8,200.
    EXPECT_EQ(HealthPremiumFromRate(200000, 82), 8200);
    // Here the rate counts ten-thousandths, again halved: 200,000 × 1735 / 10000 / 2 = 17,350.
    EXPECT_EQ(PensionPremiumFromRate(200000, 1735), 17350);
    EXPECT_EQ(HealthPremiumFromRate(98000, 85), 4165);
    EXPECT_EQ(PensionPremiumFromRate(590000, 1915), 56492);  // 56,492.5 cut
    const Grading g = StandardRemuneration(table, 200000);
    EXPECT_EQ(PremiumFromFactor(g.healthStandard(), *g.healthFactor), 9850);   // 4.925 %
    EXPECT_EQ(PremiumFromFactor(g.standardAmount, *g.pensionFactor), 18300);   // 9.15 %
    const Grading capped = StandardRemuneration(table, 700000);
    // The pension premium comes from the capped amount: 590,000 × 0.0915 = 53,985, although the
    // health standard for 700,000 is 710,000.
    EXPECT_EQ(PremiumFromFactor(capped.standardAmount, *capped.pensionFactor), 53985);
}

TEST(StandardRemuneration, RowOrderDecidesTiesAndFactors) {
    TestFolder folder;
    folder.write(InsuranceFileName, ShippedTables::buildInsurance("kind\tgrade\tvalue\tlower\n"
                                                                  "R1\t100\t0.01\t0\n"
                                                                  "2\t7\t100000\t0\n"
                                                                  "2\t8\t100000\t0\n"  // equal amount: the first stays
                                                                  "2\t9\t90000\t0\n"   // smaller: never wins
                                                                  "R1\t100\t0.02\t0\n" // the last factor row wins
                                                                  "R2\t999\t0.5\t0\n"));  // wrong code: ignored
    const auto table = InsuranceTable::Load(InsuranceFilePath());
    ASSERT_TRUE(table);
    // All three bands start at 0, so 50,000 reaches each of them and the largest amount decides,
    // not the last row.
    const Grading g = StandardRemuneration(*table, 50000);
    EXPECT_EQ(g.grade, 7);
    EXPECT_EQ(g.healthStandard(), 100000);
    ASSERT_TRUE(g.healthFactor);
    // 100,000 × 0.02 = 2,000; the earlier factor row would have given 1,000.
    EXPECT_EQ(PremiumFromFactor(g.graded, *g.healthFactor), 2000);
    EXPECT_FALSE(g.pensionFactor);
}

TEST(StandardRemuneration, MissingTable) {
    TestFolder folder;
    // An absent file yields an empty optional, unlike a table with refused values, which throws
    // InsuranceTableError.
    EXPECT_FALSE(InsuranceTable::Load(InsuranceFilePath()));
}

TEST(StandardRemuneration, ValuesOutsideTheAmountRangeAreRefusedNamingTheFile) {
    TestFolder folder;
    // Packs the records directly rather than going through buildInsurance, so the values meet only
    // the checks made on loading. Each call replaces the file of the previous case.
    const auto tableWith = [&](const QList<InsuranceRecord>& rows) {
        QByteArray bytes;
        for (const InsuranceRecord& r : rows) bytes += r.pack();
        folder.write(InsuranceFileName, bytes);
    };
    const auto row = [](const char* kind, int32_t grade, long double value) {
        InsuranceRecord r;
        r.kind.setBytes(kind);
        r.grade = grade;
        r.value = Real6::fromDouble(value);
        return r;
    };
    struct Case {
        QList<InsuranceRecord> rows;
        bool refused;
    };
    // A factor is judged together with the grade amounts: 590,000 × 3,000 = 1,770,000,000 still
    // fits in an int32_t, while 590,000 × 4,000 = 2,360,000,000 does not.
    const Case cases[] = {
        {{row("2", 1, 58000), row("2", 2, 1e30L)}, true},                 // a huge grade amount
        {{row("2", 1, -1e30L)}, true},
        {{row("2", 1, 2147483647.0L), row("R1", 100, 1.0L)}, false},      // the edge of the range
        {{row("2", 1, 2147483648.0L)}, true},
        {{row("2", 1, 590000), row("R2", 200, 1e30L)}, true},             // a factor whose premium overflows
        {{row("2", 1, 590000), row("R2", 200, 3000.0L)}, false},
        {{row("2", 1, 590000), row("R1", 100, 4000.0L)}, true},
        {{row("2", 1, 590000), row("R1", 7, 1e30L), row("9", 1, 1e30L)}, false},  // rows the grading ignores
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ShortestText(c.rows.last().value).toStdString());
        tableWith(c.rows);
        if (!c.refused) {
            EXPECT_NO_THROW(InsuranceTable::Load(InsuranceFilePath()));
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW, since the message has to be examined as
        // well.
        try {
            InsuranceTable::Load(InsuranceFilePath());
            ADD_FAILURE() << "not refused";
        } catch (const InsuranceTableError& e) {
            EXPECT_TRUE(e.message().contains(InsuranceFileName)) << e.message().toStdString();
        }
    }

    // The conversions to whole yen refuse a result outside the amount range instead of running over.
    Grading huge;
    // Set directly, because a table holding such an amount would already be refused on loading.
    huge.graded = 1e30L;
    EXPECT_THROW(huge.healthStandard(), ConversionError);
    EXPECT_THROW(HealthPremiumFromRate(INT32_MAX, INT32_MAX), ConversionError);
    EXPECT_THROW(PensionPremiumFromRate(1e30L, 1735), ConversionError);
    EXPECT_THROW(PremiumFromFactor(590000, Real6::fromDouble(1e30L)), ConversionError);
    // A negative amount within the range is converted like any other.
    EXPECT_EQ(PremiumFromFactor(-590000, Real6::fromDouble(0.5L)), -295000);
}
