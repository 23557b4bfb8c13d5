/*
 * Tests the totals grid: sums of pay records by category and period, the rows derived from them,
 * editing, labels, CSV and page layout. Cell takes the column first: column 0 holds labels, 1 to 5
 * the categories, 6 their sum; row 0 holds headings and 1 to 26 the amounts. SumRecords works on
 * records alone and counts from zero, so its totals[0][0] is the amount of Cell(1, 1).
 * ComputeTotals reads the year's pay file and fills the grid, while Recalculate works from the
 * cell texts already there.
 */
#include "Codec.h"
#include "CsvExport.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TotalsModel.h"

#include <gtest/gtest.h>

using namespace kestrow;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Makes a 2026 record from the amounts the tests look at: 1 is basic pay, 11 commuting and 12 the
// pay total.
PayRecord pay(const char* category, const char* month, int basic, int commuting = 0, int payTotal = 0) {
    PayRecord r;
    r.category.setBytes(category);
    r.id = 1;
    r.year.setBytes("2026");
    // The month is set as text and not as bytes, because it may be Japanese, such as 賞与1.
    r.month.setText(u(month));
    r.setValue(1, QString::number(basic));
    r.setValue(11, QString::number(commuting));
    r.setValue(12, QString::number(payTotal));
    r.setValue(26, QStringLiteral("999"));  // never shown: row 26 is row 12 minus row 11
    return r;
}

// Packed records follow one another without a header, under the name ComputeTotals looks for when
// asked for 2026.
void writePayFile(const TestFolder& folder, const QList<PayRecord>& records) {
    QByteArray bytes;
    for (const PayRecord& r : records) bytes += r.pack();
    folder.write(QStringLiteral("2026_Pay.Dat"), bytes);
}

// One record of category 1 per month text, each with its own bit in basic pay, so a sum names the
// months it took.
QList<PayRecord> monthFixture() {
    return {pay("1", "1", 1),     pay("1", "6", 2),      pay("1", "7", 4),     pay("1", "10", 8),
            pay("1", "12", 16),   pay("1", "賞与1", 32), pay("1", "賞与3", 64), pay("1", "年調", 128),
            pay("1", "Save", 256)};
}

}  // namespace

// The period is a single month text or the name of a range; basic is the sum of the fixture's bits
// that it should take.
struct PeriodCase {
    const char* period;
    int64_t basic;
};

class TotalsPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(TotalsPeriod, AddsTheRecordsOfThePeriod) {
    const auto totals = TotalsModel::SumRecords(monthFixture(), u(GetParam().period));
    EXPECT_EQ(totals[0][0], GetParam().basic);
}

// Each result can be read back as bits: 255 is 1 + 2 + ... + 128, everything below the 256 of
// "Save". A period that matches no record gives 0 and not an error.
INSTANTIATE_TEST_SUITE_P(Kinds, TotalsPeriod,
                         ::testing::Values(PeriodCase{"1～6月", 1 + 2},           // "10" to "12" are two bytes
                                           PeriodCase{"1～12月", 1 + 2 + 4 + 8 + 16},  // no bonus, no "年調"
                                           PeriodCase{"賞与合計", 32 + 64},
                                           PeriodCase{"年間合計", 255},  // everything but "Save"
                                           PeriodCase{"7", 4}, PeriodCase{"賞与1", 32}, PeriodCase{"年調", 128},
                                           PeriodCase{"13", 0}, PeriodCase{"abc", 0}));

TEST(TotalsModel, ComputesCategoriesSumColumnAndPayLessCommuting) {
    TestFolder folder;
    ScriptedMessages messages;
    // Category 3 comes before category 2 here, so the result cannot depend on the order in the
    // file. The May record must stay out of the April sums.
    writePayFile(folder, {pay("1", "4", 100, 10, 300), pay("1", "4", 50, 5, 200), pay("3", "4", 7, 1, 20),
                          pay("2", "5", 1000, 0, 1000)});
    TotalsModel m;
    m.ComputeTotals(u("2026"), u("4"));
    EXPECT_EQ(m.Cell(1, 1), u("150"));
    EXPECT_EQ(m.Cell(3, 1), u("7"));
    EXPECT_EQ(m.Cell(2, 1), u("0"));  // category 2 has no April
    EXPECT_EQ(m.Cell(1, 12), u("500"));
    EXPECT_EQ(m.Cell(1, 26), u("485"));  // 500 - 15, whatever amount 26 held
    // 20 - 1 = 19, which with the 485 of category 1 gives the 504 in the sum column below.
    EXPECT_EQ(m.Cell(3, 26), u("19"));
    // Reads the shown cells back and adds them up, so the sum column is checked against what the
    // grid displays in each of the 26 rows.
    for (int r = 1; r <= 26; ++r) {
        int64_t sum = 0;
        for (int c = 1; c <= 5; ++c) sum += TotalsModel::CellAmount(m.Cell(c, r));
        EXPECT_EQ(m.Cell(6, r), TotalsModel::FormatAmount(sum)) << "row " << r;
    }
    EXPECT_EQ(m.Cell(6, 26), u("504"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TotalsModel, MissingPayFileGivesZeroEverywhere) {
    TestFolder folder;
    TotalsModel m;
    m.ComputeTotals(u("2026"), u("年間合計"));
    // ASSERT ends the test at the first wrong cell, where EXPECT could report up to 156 of them.
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 26; ++r) ASSERT_EQ(m.Cell(c, r), u("0"));
}

// Only "1" to "5" are categories; "0", "6", an empty text and a letter are skipped. Each skipped
// record has its own power of ten, so a wrong sum would show which one slipped in.
TEST(TotalsModel, RecordsOfOtherCategoriesArePassedOver) {
    const auto totals = TotalsModel::SumRecords(
        {pay("1", "4", 1), pay("0", "4", 10), pay("6", "4", 100), pay("", "4", 1000), pay("A", "4", 10000), pay("5", "4", 2)},
        u("4"));
    EXPECT_EQ(totals[0][0], 1);
    EXPECT_EQ(totals[4][0], 2);
    for (int c : {1, 2, 3}) EXPECT_EQ(totals[size_t(c)][0], 0);
}

TEST(TotalsModel, SumsBeyondThirtyTwoBitsAreKeptWhole) {
    TestFolder folder;
    // Each amount fits into 32 bits by itself, but two of them make 4,000,000,000, above the limit
    // of 2,147,483,647.
    writePayFile(folder, {pay("1", "4", 2000000000, 0, 2000000000), pay("1", "4", 2000000000, 0, 2000000000),
                          pay("2", "4", 2000000000, 0, 2000000000)});
    TotalsModel m;
    m.ComputeTotals(u("2026"), u("4"));
    EXPECT_EQ(m.Cell(1, 1), u("4,000,000,000"));
    EXPECT_EQ(m.Cell(6, 12), u("6,000,000,000"));
    EXPECT_EQ(m.Cell(6, 26), u("6,000,000,000"));
    // Returns the offending sum as formatted text, and an empty text when all sums fit, as with
    // the zero grid at the end.
    EXPECT_EQ(m.FirstOutOfRangeSum(), u("4,000,000,000"));
    // Recalculation reads the amounts back from the cell texts, so that path has to keep more than
    // 32 bits as well.
    m.Recalculate();
    EXPECT_EQ(m.Cell(1, 12), u("4,000,000,000"));
    EXPECT_EQ(m.Cell(1, 25), u("4,000,000,000"));
    EXPECT_EQ(m.Cell(6, 1), u("6,000,000,000"));

    TotalsModel small;
    small.ShowTotals({});
    EXPECT_TRUE(small.FirstOutOfRangeSum().isEmpty());
}

TEST(TotalsModel, RecalculationRebuildsTheTotalRows) {
    ScriptedMessages messages;
    TotalsModel m;
    m.SetCell(1, 1, u("1,000"));
    m.SetCell(1, 2, u("abc"));  // not a number: "0"
    m.SetCell(1, 11, u("100"));
    m.SetCell(1, 12, u("5"));  // a stale total
    m.SetCell(1, 13, u("300"));
    m.SetCell(1, 20, u("-50"));
    m.SetCell(2, 1, u("7"));
    // Works from the upper rows down. Row 12 becomes 1,000 + 0 + 100 = 1,100 in place of the stale
    // 5, row 24 is 300 - 50 = 250, row 25 is 1,100 - 250 = 850, and row 26 takes the commuting of
    // row 11 off row 12: 1,100 - 100 = 1,000.
    m.Recalculate();
    EXPECT_EQ(m.Cell(1, 2), u("0"));
    EXPECT_EQ(m.Cell(1, 5), u("0"));   // empty pay rows become "0"
    EXPECT_EQ(m.Cell(1, 14), u(""));   // empty deduction rows stay empty
    EXPECT_EQ(m.Cell(1, 12), u("1,100"));
    EXPECT_EQ(m.Cell(1, 24), u("250"));
    EXPECT_EQ(m.Cell(1, 25), u("850"));
    EXPECT_EQ(m.Cell(1, 26), u("1,000"));
    EXPECT_EQ(m.Cell(2, 12), u("7"));
    EXPECT_EQ(m.Cell(6, 1), u("1,007"));
    // The sum column shows "0" even where the category cells of a deduction row stay empty.
    EXPECT_EQ(m.Cell(6, 14), u("0"));
    EXPECT_EQ(m.Cell(6, 26), u("1,007"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TotalsModel, CellAmountsFollowTheAmountRules) {
    ScriptedMessages messages;
    EXPECT_EQ(TotalsModel::CellAmount(u("-1,234")), -1234);
    EXPECT_EQ(TotalsModel::CellAmount(u("1.5")), 15);
    EXPECT_EQ(TotalsModel::CellAmount(u("-")), 0);
    EXPECT_EQ(TotalsModel::CellAmount(u("")), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    // The digits rule is that of ParseAmount, but the range is 64 bits. A minus without digits and
    // a number too large each give 0 and one message.
    EXPECT_EQ(TotalsModel::CellAmount(u("-x")), 0);
    EXPECT_EQ(TotalsModel::CellAmount(u("99999999999999999999")), 0);
    EXPECT_EQ(messages.texts(), QStringList({u("無効な入力です"), u("無効な入力です")}));
    EXPECT_EQ(TotalsModel::FormatAmount(-1234567), u("-1,234,567"));
    EXPECT_EQ(TotalsModel::FormatAmount(INT64_MIN), u("-9,223,372,036,854,775,808"));
}

TEST(TotalsModel, ClearingAndZeroTouchOnlyAmountCells) {
    TotalsModel m;
    m.ShowTotals({});
    m.SetCell(0, 0, u("4月"));
    m.SetCell(0, 3, u("家族手当"));
    m.SetCell(1, 0, u("区分1"));
    // A range dragged from lower right to upper left changes nothing.
    m.ClearRange(3, 5, 1, 2);
    EXPECT_EQ(m.Cell(2, 3), u("0"));
    // The arguments are column, row, column, row, both ends included: (2, 3) is cleared and (3, 3)
    // is not. Row 0 and column 0 lie inside the range but keep their headings and labels.
    m.ClearRange(0, 0, 2, 3);
    EXPECT_EQ(m.Cell(0, 0), u("4月"));
    EXPECT_EQ(m.Cell(0, 3), u("家族手当"));
    EXPECT_EQ(m.Cell(1, 0), u("区分1"));
    EXPECT_EQ(m.Cell(1, 1), u(""));
    EXPECT_EQ(m.Cell(2, 3), u(""));
    EXPECT_EQ(m.Cell(3, 3), u("0"));
    m.ZeroRange(0, 0, 1, 1);
    EXPECT_EQ(m.Cell(0, 0), u("4月"));
    EXPECT_EQ(m.Cell(1, 0), u("区分1"));
    EXPECT_EQ(m.Cell(1, 1), u("0"));
    m.ZeroRange(-5, -5, 100, 100);  // a range beyond the grid stays within it
    EXPECT_EQ(m.Cell(6, 26), u("0"));
}

TEST(TotalsModel, LabelsHeadingsAndPeriodCell) {
    TestFolder folder;
    // Entries are numbered within their own section. Pay item 3 is row 3, while deductions start
    // at row 13, so item 11 lands on row 12 + 11 = 23. Rows without an entry keep their built-in
    // labels.
    folder.write(QStringLiteral("Kestrow.ini"),
                 Codec::encode(u("[区分合計支給項目]\r\n3=住宅手当\r\n[区分合計控除項目]\r\n11=旅行積立\r\n"
                                 "[登録名]\r\n区分2=パートタイマー従業員さん\r\n")));
    TotalsModel m;
    m.LoadRowLabels();
    EXPECT_EQ(m.Cell(0, 1), u("基本給"));
    EXPECT_EQ(m.Cell(0, 3), u("住宅手当"));
    EXPECT_EQ(m.Cell(0, 4), u("支給項目１"));
    EXPECT_EQ(m.Cell(0, 13), u("健康保険料"));
    EXPECT_EQ(m.Cell(0, 17), u("控除項目１"));
    EXPECT_EQ(m.Cell(0, 23), u("旅行積立"));
    EXPECT_EQ(m.Cell(0, 26), u("支給額－通勤手当"));
    EXPECT_EQ(m.Cell(6, 0), u("合計"));
    // With true the registered names are used where there are any; with false the plain 区分 numbers
    // return.
    m.SetColumnHeadings(true);
    EXPECT_EQ(m.Cell(1, 0), u("区分1"));
    // Each of the seven characters takes two bytes in code page 932, so the cut falls between
    // characters.
    EXPECT_EQ(m.Cell(2, 0), u("パートタイマー"));  // the first 14 bytes
    m.SetColumnHeadings(false);
    EXPECT_EQ(m.Cell(2, 0), u("区分2"));
    EXPECT_TRUE(TotalsModel::IsFixedLabel(u("《支給額合計》")));
    EXPECT_FALSE(TotalsModel::IsFixedLabel(u("住宅手当")));

    // Only a month number gets 月 added; another period text is shown as it stands.
    m.SetPeriodLabel(u("4"));
    EXPECT_EQ(m.Cell(0, 0), u("4月"));
    m.SetPeriodLabel(u("12"));
    EXPECT_EQ(m.Cell(0, 0), u("12月"));
    m.SetPeriodLabel(u("賞与1"));
    EXPECT_EQ(m.Cell(0, 0), u("賞与1"));
    // The month title ends in a full-width space, which is part of the expected text; the bonus
    // title has none.
    EXPECT_EQ(TotalsPrintTitle(u("2026"), u("4")), u("2026年 4月　"));
    EXPECT_EQ(TotalsPrintTitle(u("2026"), u("賞与1")), u("2026年 賞与1"));
}

TEST(TotalsModel, CsvBytesAreTheGridLines) {
    TotalsModel m;
    m.LoadRowLabels();
    m.SetColumnHeadings(false);
    m.SetPeriodLabel(u("4"));
    m.ShowTotals({});
    m.SetCell(1, 1, u("1,234"));
    // The colon shows that labels are escaped too: the line below must carry the apostrophe.
    m.SetCell(0, 2, u("時間:手当"));
    const QByteArray bytes = CsvFileContent(m.CsvRows());
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 28);  // 27 lines, each ending in CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    // Splitting at LF leaves the CR at the end of each line, so the expected texts end in it.
    EXPECT_EQ(lines[0], Codec::encode(u("\"4月\",\"区分1\",\"区分2\",\"区分3\",\"区分4\",\"区分5\",\"合計\"\r")));
    // The sum stays "0" beside 1,234, because SetCell changes one cell and does not recalculate.
    EXPECT_EQ(lines[1], Codec::encode(u("\"基本給\",\"1,234\",\"0\",\"0\",\"0\",\"0\",\"0\"\r")));
    EXPECT_EQ(lines[2], Codec::encode(u("\"'時間:手当\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"\r")));
}

// One paper and column width with the layout expected for them.
struct LayoutCase {
    bool a4;
    int dataWidth;
    TotalsPrintLayout expected;
};

class TotalsLayout : public ::testing::TestWithParam<LayoutCase> {};

// A 600 dpi printer over a 96 dpi screen at scale 1: sx = sy = 6.25.
TEST_P(TotalsLayout, PlacesThePage) {
    const LayoutCase& c = GetParam();
    std::array<int, 7> widths{};
    // The six amount columns share one width, while the label column is fixed at 120 and gives c0
    // = 120 x 6.25 = 750.
    widths.fill(c.dataWidth);
    widths[0] = 120;
    const TotalsPrintLayout l = LayoutTotalsPage(widths, c.a4, 6.25, 6.25, 1.0);
    EXPECT_EQ(l.c0, c.expected.c0);
    EXPECT_EQ(l.cw, c.expected.cw);
    EXPECT_EQ(l.width, c.expected.width);
    EXPECT_EQ(l.inset, c.expected.inset);
    EXPECT_EQ(l.x0, c.expected.x0);
    EXPECT_EQ(l.pitch, c.expected.pitch);
    EXPECT_EQ(l.y0, c.expected.y0);
    EXPECT_EQ(l.titleTop, c.expected.titleTop);
}

// Column widths are cut, not rounded: 95 x 6.25 = 593.75 gives 593, and 110 x 6.25 = 687.5 gives
// 687. The table width adds up the cut values, so the first case is 750 + 6 x 593 = 4308. In the
// last case the shift of -93 is taken three times, and x0 becomes -279 + 781 = 502.
INSTANTIATE_TEST_SUITE_P(
    Papers, TotalsLayout,
    ::testing::Values(
        // Trunc(593.75 - 593) = 0; pitch Trunc(500 / 27 x 6.25) = 115; title Round(437.5) = 438.
        LayoutCase{false, 95, {750, 593, 750 + 6 * 593, 18, 781, 115, 625, 438}},
        LayoutCase{true, 95, {750, 593, 750 + 6 * 593, 18, 1250, 134, 750, 500}},
        // Wider columns move the table left: Trunc(593.75 - 687) = -93, cut toward zero.
        LayoutCase{false, 110, {750, 687, 750 + 6 * 687, 18, -279 + 781, 115, 625, 438}}));
