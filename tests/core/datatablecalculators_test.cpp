/*
 * Checks the calculations offered on a filled payroll grid: cash denominations, bonus premiums,
 * standard remuneration, sums and averages of selected cells, CSV output and the hand-off of a
 * column to salary entry. They read the formatted cell texts of a DataTableModel, so the column
 * headings and the corner cell decide what counts as an employee, a month or a total. Grid builds
 * such a model by hand for the arithmetic; Folder writes real record files and lets the model load
 * them, because the hand-off needs the employee IDs behind the columns. The refusal functions
 * return a text, empty when the command may go on.
 */
#include "DataTableCalculators.h"

#include "Codec.h"
#include "CsvExport.h"
#include "FileUtil.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "ShippedTables.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

using namespace kestrow;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// where QString lives. Moved into the unnamed namespace below it would no longer be picked up for
// failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A grid of month columns with the standard row headings (net pay in row 25, pay total in row 12,
// health and pension in rows 13 and 14); `headings` are the column headings from column 1.
struct Grid {
    // Members are constructed in this order and destroyed in reverse, so the folder and the
    // scripted messages are there for the whole life of the model.
    TestFolder folder;
    ScriptedMessages messages;
    DataTableModel model;

    explicit Grid(const QStringList& headings, const QString& corner = U("5月")) {
        // The category is set before the headings are made, because the names of the pay items
        // come from the settings of that category.
        model.panel.category = QStringLiteral("1");
        model.SetRowHeadings();
        // One more than the headings, as column 0 holds the row headings.
        model.SetColCount(int(headings.size()) + 1);
        model.SetCell(0, 0, corner);
        for (int c = 1; c <= headings.size(); ++c) model.SetCell(c, 0, headings.at(c - 1));
    }
    // Cells of one row from column 1.
    void row(int r, const QStringList& cells) {
        for (int c = 1; c <= cells.size(); ++c) model.SetCell(c, r, cells.at(c - 1));
    }
};

constexpr int PayTotal = 12, Health = 13, Pension = 14, NetPay = 25;

DenomCounts Counts(std::initializer_list<int32_t> list) {
    // Starts from zeros, so a shorter list leaves the remaining counts at 0. The copy has no bound
    // of its own: the list must not be longer than DenomCounts.
    DenomCounts c{};
    std::copy(list.begin(), list.end(), c.begin());
    return c;
}

}  // namespace

TEST(CashBreakdown, CountsTheNetPaysOfTheEmployeeColumns) {
    {
        Grid g({"A", "B", U("合計")});
        g.row(NetPay, {"187,654", "3", "187,657"});
        const DenomCounts counts = CountDenominations(g.model);
        // 187,654 is 18 × 10,000, 1 × 5,000, 2 × 1,000, 1 × 500, 1 × 100, 1 × 50 and 4 × 1; the
        // other employee adds 3 × 1, giving 7. Breaking down the sum 187,657 instead would give
        // one 5 and two 1s, which could not be paid out to two people.
        EXPECT_EQ(counts, Counts({18, 1, 2, 1, 1, 1, 0, 0, 7}));
        EXPECT_EQ(DenominationTotal(counts), 187657);
        EXPECT_EQ(DenominationAmount(counts, 0), 180000);
    }
    {
        // A refund counts negatively; an empty cell counts nothing.
        Grid g({"A", "B", U("合計")});
        g.row(NetPay, {"-1,230", "", "-1,230"});
        const DenomCounts counts = CountDenominations(g.model);
        // Each part keeps the sign: -1 × 1,000, -2 × 100 and -3 × 10.
        EXPECT_EQ(counts, Counts({0, 0, -1, 0, -2, 0, -3, 0, 0}));
        EXPECT_EQ(DenominationTotal(counts), -1230);
    }
    {
        // Without a "合計" column (deleted) the last column is an employee and is counted.
        Grid g({"A", "B"});
        g.row(NetPay, {"10,000", "6"});
        EXPECT_EQ(LastEmployeeColumn(g.model), 2);
        // 10,000 gives the first count, and 6 gives one 5 and one 1. If the last column were
        // skipped regardless of its heading, the two ones at the end would be missing.
        EXPECT_EQ(CountDenominations(g.model), Counts({1, 0, 0, 0, 0, 0, 0, 1, 1}));
    }
    {
        // A month without records shows only the "合計" column: nothing is counted.
        Grid g({U("合計")});
        g.row(NetPay, {"0"});
        EXPECT_EQ(CountDenominations(g.model), Counts({}));
    }
    {
        // Counts times denominations past 32 bits.
        Grid g({"A", "B", "C"});
        g.row(NetPay, {"2,000,000,000", "2,000,000,000", "2,000,000,000"});
        const DenomCounts counts = CountDenominations(g.model);
        // 200,000 notes for each of the three; the counts stay small while the amounts do not.
        EXPECT_EQ(counts[0], 600000);
        EXPECT_EQ(DenominationAmount(counts, 0), int64_t(6000000000));
        EXPECT_EQ(FormatThousands64(DenominationTotal(counts)), "6,000,000,000");
    }
}

TEST(CashBreakdown, MonthColumnsOnly) {
    // The corner cell decides: a month or bonus text means one column per employee, a person's
    // name or an empty corner does not. The temporary Grid lives until the end of the statement,
    // so the reference to its model stays valid during the call.
    EXPECT_TRUE(MonthColumnsShown(Grid({"A", U("合計")}).model));
    EXPECT_TRUE(MonthColumnsShown(Grid({"A"}, U("賞与2")).model));
    EXPECT_FALSE(MonthColumnsShown(Grid({U("1月"), U("2月")}, U("佐藤殿")).model));
    EXPECT_FALSE(MonthColumnsShown(Grid({U("1月"), U("2月")}, QString()).model));  // corner emptied
}

TEST(BonusPremium, BasesCountsAndSpecialPremiums) {
    Grid g({"A", "B", "C", "D", U("合計")});
    g.row(PayTotal, {"123,456", "50,099", "", "99", "173,555"});
    g.row(Health, {"370", "0", "100", "", "470"});
    g.row(Pension, {"617", "300", "100", "0", "917"});
    EXPECT_EQ(BonusBase(123456), 123400);
    EXPECT_EQ(BonusBase(50099), 50000);
    // Cut to whole hundreds toward zero, so -150 gives -100 and not -200.
    EXPECT_EQ(BonusBase(-150), -100);
    // Each insurance is summed on its own: an employee enters its base sum and count only with a
    // premium other than zero. B pays no health premium, so health has A alone with 123,400, while
    // pension has A and B with 123,400 + 50,000 = 173,400 and 617 + 300 = 917.
    const BonusPremiumSums s = SumBonusPremiums(g.model);
    // C has no pay total and is left out; D has neither premium; "合計" is not an employee.
    EXPECT_EQ(s.healthBonusSum, 123400);
    EXPECT_EQ(s.healthCount, 1);
    EXPECT_EQ(s.healthPremiumSum, 370);
    EXPECT_EQ(s.pensionBonusSum, 173400);
    EXPECT_EQ(s.pensionCount, 2);
    EXPECT_EQ(s.pensionPremiumSum, 917);
    // 0.8 % of the base, rounded to the nearest yen: 987.2 goes down here and 0.8 goes up to 1
    // below, so neither cutting nor rounding up would pass both.
    EXPECT_EQ(HealthSpecialPremium(123400), 987);   // 987.2
    EXPECT_EQ(PensionSpecialPremium(123400), 1234);
    EXPECT_EQ(HealthSpecialPremium(62500), 500);    // exactly 500
    EXPECT_EQ(HealthSpecialPremium(100), 1);        // 0.8

    // Without a "合計" column the last employee counts; bases past 32 bits are held whole.
    Grid big({"A", "B"});
    big.row(PayTotal, {"2,000,000,000", "2,000,000,000"});
    big.row(Health, {"1", "1"});
    const BonusPremiumSums b = SumBonusPremiums(big.model);
    EXPECT_EQ(b.healthCount, 2);
    EXPECT_EQ(b.healthBonusSum, int64_t(4000000000));
    EXPECT_EQ(HealthSpecialPremium(b.healthBonusSum), 32000000);
    // The pension row was never filled, and empty cells count nobody.
    EXPECT_EQ(b.pensionCount, 0);
}

TEST(StandardRemunerationCommand, RefusesAllButThreePayTotalCellsOfTheYearView) {
    Grid year({U("1月"), U("2月"), U("3月"), U("4月")}, U("佐藤殿"));
    Grid month({"A", "B", "C"});
    // A range is given as left column, top row, right column, bottom row. The first case selects
    // three pay total cells correctly and is still refused, for the view alone; the last starts at
    // February, so the three months may begin anywhere.
    const struct {
        const DataTableModel* grid;
        CellRange selection;
        const char* refusal;
    } cases[] = {
        {&month.model, {1, PayTotal, 3, PayTotal}, "個人別表示にして下さい"},
        {&year.model, {1, PayTotal, 3, PayTotal + 1}, "《支給額合計》の行を選択して下さい"},
        {&year.model, {1, 1, 3, 1}, "《支給額合計》の行を選択して下さい"},
        {&year.model, {1, PayTotal, 2, PayTotal}, "《支給額合計》３ヶ月分を選択して下さい"},
        {&year.model, {1, PayTotal, 4, PayTotal}, "《支給額合計》３ヶ月分を選択して下さい"},
        {&year.model, {2, PayTotal, 4, PayTotal}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(RemunerationRefusal(*c.grid, c.selection), U(c.refusal));
    }
    year.row(PayTotal, {"300,000", "310,000", "300,001", "1"});
    // 910,001 / 3 = 303,333.67, rounded up to 303,334. The 1 in April lies outside the range.
    EXPECT_EQ(RemunerationAverage(year.model, {1, PayTotal, 3, PayTotal}), 303334);
}

TEST(StandardRemunerationCommand, GradesAndPremiumsOnTheShippedTable) {
    TestFolder folder;
    const QByteArray tsv = FileUtil::readAll(QStringLiteral(KESTROW_DATA_DIR "insurance-2026.tsv"), FileUtil::MaxTextFileBytes);
    // The binary table is built from the shipped text file and then loaded back, so the grades
    // below depend on the data file as well as on the code. The file has to be in the folder
    // before Load is called.
    folder.write(InsuranceFileName, ShippedTables::buildInsurance(tsv));
    const InsuranceTable table = InsuranceTable::Load(InsuranceFilePath()).value();

    const RemunerationGrades low = GradeRemuneration(table, 200000, 82, 1735);
    EXPECT_EQ(low.healthGrade, "17");
    EXPECT_EQ(low.healthStandard, 200000);
    // 200,000 × 82 × 0.0005, half of a rate given in thousandths; the pension rate is given in
    // ten-thousandths, so 200,000 × 1735 × 0.00005 = 17,350.
    EXPECT_EQ(low.healthPremium, 8200);
    EXPECT_EQ(low.pensionGrade, "17");
    EXPECT_EQ(low.pensionStandard, 200000);
    EXPECT_EQ(low.pensionPremium, 17350);

    const RemunerationGrades high = GradeRemuneration(table, 605000, 82, 1735);
    EXPECT_EQ(high.healthGrade, "34");
    EXPECT_EQ(high.healthStandard, 620000);
    EXPECT_EQ(high.healthPremium, 25420);
    EXPECT_EQ(high.pensionGrade, "30");
    // The pension table ends lower than the health table: the averages 605,000 and 5,000,000 both
    // get the standard 590,000.
    EXPECT_EQ(high.pensionStandard, 590000);
    EXPECT_EQ(high.pensionPremium, 51182);  // 51,182.5 cut

    // No band reached: every value 0.
    const RemunerationGrades none = GradeRemuneration(table, -5, 82, 1735);
    EXPECT_EQ(none.healthGrade, "0");
    EXPECT_EQ(none.pensionGrade, "0");
    EXPECT_EQ(none.healthPremium, 0);

    // Rates whose products with the standard pass 32 bits.
    const RemunerationGrades top = GradeRemuneration(table, 5000000, 4000, 5000);
    EXPECT_EQ(top.healthStandard, 1390000);
    EXPECT_EQ(top.healthPremium, 2780000);   // 1,390,000 × 4000 × 0.0005
    EXPECT_EQ(top.pensionPremium, 147500);   // 590,000 × 5000 × 0.00005

    // The result also carries the average itself, which the message shows first, followed by the
    // health and pension blocks.
    EXPECT_EQ(RemunerationMessage(high),
              U("平均額　：　605,000\r\n\r\n\r\n"
                "健康保険等級　：　34\r\n\r\n"
                "健康保険標準月額　：　620,000\r\n\r\n"
                "健康保険料　：　25,420\r\n\r\n\r\n"
                "厚生年金等級　：　30\r\n\r\n"
                "厚生年金標準月額　：　590,000\r\n\r\n"
                "厚生年金料　：　51,182"));
}

TEST(CellCalculators, AverageSumAndRoundDown) {
    Grid g({"A", "B", "C"});
    g.row(1, {"12,345", "-150", "12,300"});
    g.row(2, {"", "5", "-2,000,000,000"});
    g.row(4, {"-12,300", "-12,399", "99"});
    g.row(3, {"2,000,000,000", "2,000,000,000", "1"});

    // Empty cells count in n: (12,345 - 150 + 0 + 5) / 4.
    const CellRange twoByTwo{1, 1, 2, 2};
    EXPECT_EQ(CellSum(g.model, twoByTwo), 12200);
    EXPECT_EQ(CellCount(twoByTwo), 4);
    EXPECT_EQ(CellAverageMessage(g.model, twoByTwo), U("選択セルの平均値：\r\n\r\n   3,050"));
    // An empty cell and 5: the empty one still counts in the divisor, 5 / 2.
    EXPECT_EQ(CellAverageMessage(g.model, {1, 2, 2, 2}), U("選択セルの平均値：\r\n\r\n   2"));  // 2.5 to even
    EXPECT_EQ(CellSumMessage(g.model, {1, 3, 2, 3}), U("選択セルの合計値：\r\n\r\n   4,000,000,000"));
    // Column 3 of rows 2 and 3: -2,000,000,000 + 1.
    EXPECT_EQ(CellSumMessage(g.model, {3, 2, 3, 3}), U("選択セルの合計値：\r\n\r\n   -1,999,999,999"));

    // Overwrites the cells, so the sums and averages above have to be checked before this call.
    RoundDownCells(g.model, {1, 1, 3, 2});
    EXPECT_EQ(g.model.Cell(1, 1), "12,300");
    EXPECT_EQ(g.model.Cell(2, 1), "-100");
    EXPECT_EQ(g.model.Cell(3, 1), "12,300");
    EXPECT_EQ(g.model.Cell(1, 2), "0");  // empty
    EXPECT_EQ(g.model.Cell(2, 2), "0");
    EXPECT_EQ(g.model.Cell(3, 2), "-2,000,000,000");
    EXPECT_EQ(g.model.Cell(1, 3), "2,000,000,000");  // outside the selection
    // A negative amount is cut toward zero, a whole hundred staying as it is.
    RoundDownCells(g.model, {1, 4, 3, 4});
    EXPECT_EQ(g.model.Cell(1, 4), "-12,300");
    EXPECT_EQ(g.model.Cell(2, 4), "-12,300");
    // Less than a hundred leaves nothing.
    EXPECT_EQ(g.model.Cell(3, 4), "0");
}

TEST(CsvExportOfTheGrid, EveryRowAndColumnInTheLineFormat) {
    Grid g({U("佐藤\"花子\""), U("合計")});
    g.row(1, {"210,000", "210,000"});
    g.row(27, {"12:30", ""});
    const QList<QStringList> rows = GridRows(g.model);
    ASSERT_EQ(rows.size(), g.model.RowCount());
    EXPECT_EQ(rows.at(0), QStringList({U("5月"), U("佐藤\"花子\""), U("合計")}));
    const QByteArray bytes = CsvFileContent(rows);
    // A quotation mark inside a field is doubled, and the field is then put in quotation marks
    // like the others.
    const QByteArray expected = Codec::encode(U("\"5月\",\"佐藤\"\"花子\"\"\",\"合計\"\r\n"
                                                "\"基本給\",\"210,000\",\"210,000\"\r\n"));
    EXPECT_TRUE(bytes.startsWith(expected));
    EXPECT_TRUE(bytes.contains(",\"'12:30\",\"\"\r\n"));  // a time gets its "'", the last field never
    EXPECT_TRUE(bytes.endsWith("\",\"\",\"\"\r\n"));
    // One line end per row, the last row included; no cell of this grid contains a line break.
    EXPECT_EQ(bytes.count("\r\n"), g.model.RowCount());
}

namespace {

// A data folder with two employees of the same name and one other, and their pay of May.
struct Folder {
    TestFolder folder;
    ScriptedMessages messages;
    DataTableModel model;

    Folder() {
        // The year is a global, so it is set here for each test instead of being taken over from
        // an earlier one.
        CurrentYearText = QStringLiteral("2026");
        QByteArray names, infos, pay;
        // The two employees named 佐藤 have different IDs, so a hand-off that looked up the heading
        // text could return the wrong person.
        const QList<std::pair<int, const char*>> people{{3, "佐藤"}, {7, "田中"}, {9, "佐藤"}};
        for (const auto& [id, name] : people) {
            NameRecord n;
            n.id.setText(FormatId3(id));
            n.name.setText(U(name));
            names += n.pack();
            InfoRecord i;
            i.id.setText(FormatId3(id));
            i.category.setText(QStringLiteral("1"));
            infos += i.pack();
            // A regular month, a bonus and the year-end adjustment, one pay record each.
            for (const char* month : {"5", "賞与2", "年調"}) {
                PayRecord p;
                p.category.setText(QStringLiteral("1"));
                p.id = id;
                p.year.setText(QStringLiteral("2026"));
                p.month.setText(U(month));
                // The amount follows the ID (3,000, 7,000 and 9,000), so a descending sort by row
                // 1 reverses the columns.
                p.setValue(1, FormatThousands(id * 1000));
                pay += p.pack();
            }
        }
        folder.write(NameFileName, names);
        folder.write(InfoFileName, infos);
        folder.write(QStringLiteral("2026") + PayFileSuffix, pay);
        model.panel.year = QStringLiteral("2026");
        model.panel.month = QStringLiteral("5");
        model.panel.category = QStringLiteral("1");
        // Comes last, since it reads the files just written for the category chosen above.
        model.LoadIdList();
    }
    int column(const QString& heading) const {
        for (int c = 1; c < model.ColCount(); ++c)
            if (model.Cell(c, 0) == heading) return c;
        // Column 0 is not searched, so callers can treat a result above 0 as found.
        return -1;
    }
    // Built anew on each call, so it reflects the month and ID that a test has set on the model
    // since.
    HandOffPanel panel() const { return {QStringLiteral("1"), QStringLiteral("2026"), model.panel.month, model.panel.id}; }
};

}  // namespace

TEST(SalaryHandOff, MonthViewPassesTheColumnsOwnEmployee) {
    Folder f;
    f.model.ShowMonthView();
    ASSERT_EQ(f.model.Cell(1, 0), U("佐藤"));
    ASSERT_EQ(f.model.Cell(3, 0), U("佐藤"));
    const struct {
        int col;
        const char* id;
    } cases[] = {{1, "003"}, {2, "007"}, {3, "009"}};  // the second 佐藤 is 009, not the first of the name
    for (const auto& c : cases) {
        const HandOffResult r = SalaryHandOffFor(f.model, c.col, f.panel());
        ASSERT_TRUE(r.target);
        EXPECT_EQ(r.target->id, QString::fromLatin1(c.id));
        EXPECT_EQ(r.target->month, "5");
        EXPECT_EQ(r.target->year, "2026");
        EXPECT_EQ(r.target->category, "1");
    }
    // Sorting moves the columns with their employees.
    f.model.SortColumnsDescending(1);
    // 9,000 is the largest amount, so employee 009 now stands in column 1.
    EXPECT_EQ(SalaryHandOffFor(f.model, 1, f.panel()).target->id, "009");

    // Column 4 is the total and belongs to nobody: the target stays empty and the refusal says
    // why.
    const HandOffResult total = SalaryHandOffFor(f.model, 4, f.panel());
    EXPECT_FALSE(total.target);
    EXPECT_EQ(total.refusal, U("社員名を選択してください"));

    // A column whose heading was replaced (a pasted column) falls back to the first of its name.
    f.model.SetCell(2, 0, U("佐藤"));
    // After the sort this column held 007. Setting its heading drops that link, so the new text is
    // looked up, and 003 comes before 009.
    EXPECT_EQ(SalaryHandOffFor(f.model, 2, f.panel()).target->id, "003");
    f.model.SetCell(2, 0, U("田中"));
    EXPECT_EQ(SalaryHandOffFor(f.model, 2, f.panel()).target->id, "007");
}

TEST(SalaryHandOff, YearViewPassesMonthsBonusesAndTheYearEnd) {
    Folder f;
    f.model.panel.id = QStringLiteral("009");
    // Setting the ID alone changes nothing on screen; IdChanged switches the model to the year
    // view.
    f.model.IdChanged();
    ASSERT_TRUE(f.model.IsPersonView());
    // The month comes from the column heading and not from the panel, which stays at 5. January is
    // passed on although it has no pay record, while a subtotal is refused because it stands for
    // no single entry.
    const struct {
        const char* heading;
        const char* month;  // nullptr: refused
    } cases[] = {
        {"1月", "1"},   {"3月", "3"}, {"12月", "12"}, {"賞与1", "賞与1"}, {"賞与2", "賞与2"},
        {"年調", "年調"}, {"1～6月計", nullptr}, {"1～12月計", nullptr}, {"賞与合計", nullptr}, {"年間合計", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const int col = f.column(U(c.heading));
        ASSERT_GT(col, 0);
        const HandOffResult r = SalaryHandOffFor(f.model, col, f.panel());
        if (!c.month) {
            EXPECT_FALSE(r.target);
            EXPECT_EQ(r.refusal, U("月・賞与・年調を選択してください"));
            continue;
        }
        ASSERT_TRUE(r.target);
        EXPECT_EQ(r.target->month, U(c.month));
        EXPECT_EQ(r.target->id, "009");
    }
}

TEST(SalaryHandOff, SingleMonthViewPassesItsEmployeeAndTheFixedPayViewNothing) {
    Folder f;
    // Has to be set before IdChanged, which builds the view from it.
    f.model.panel.singleMonth = true;
    f.model.panel.id = QStringLiteral("009");
    f.model.IdChanged();
    ASSERT_EQ(f.model.Cell(0, 0), U("5月"));
    ASSERT_EQ(f.model.Cell(1, 0), U("佐藤"));
    EXPECT_EQ(SalaryHandOffFor(f.model, 1, f.panel()).target->id, "009");

    PayRecord fixed;
    fixed.id = 7;
    // Fixed pay is kept in a file of its own, in a pay record whose month text is "Save".
    fixed.month.setText(QStringLiteral("Save"));
    fixed.setValue(1, QStringLiteral("200,000"));
    f.folder.write(KestrowDatFileName, fixed.pack());
    f.model.panel.singleMonth = false;
    f.model.panel.month = U("固定給");
    f.model.ShowMonthView();
    ASSERT_EQ(f.model.Cell(1, 0), U("田中"));
    // Column 2 is the total, yet it gets the same text as the employee: the fixed pay view is
    // refused before the column is looked at.
    for (int col : {1, 2}) {
        const HandOffResult r = SalaryHandOffFor(f.model, col, f.panel());
        EXPECT_FALSE(r.target);
        EXPECT_EQ(r.refusal, U("固定給表示では給与再入力は出来ません"));
    }
}
