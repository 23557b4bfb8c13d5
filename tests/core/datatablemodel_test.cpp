/*
 * Checks the model behind the payroll grid, from the record files to the cell texts. Fixture
 * writes name, info, pay and work files and sets the panel, the stand-alone state that mirrors the
 * selection controls; the Show and Changed methods then read both and rebuild the grid. Files,
 * settings and panel values must therefore be in place before such a call. The month view has one
 * column per employee and the year view one per month of a single person. Sorting, deleting and
 * pasting work afterwards on the cells already shown, and the positions of special rows are found
 * again when rows go away.
 */
#include "DataTableModel.h"

#include "Errors.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

using namespace kestrow;

// Has to stay in the global namespace with QString, or GoogleTest does not find it and prints the
// value in a less readable form.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One pay record in short form; the year is not part of it because PayImage writes 2026 into each
// record.
struct Pay {
    QString category;
    int id;
    QString month;
    QList<QString> values;  // values 1, 2, ... (the rest empty)
};

QByteArray PayImage(const Pay& p) {
    PayRecord r;
    r.category.setText(p.category);
    r.id = p.id;
    r.year.setText(QStringLiteral("2026"));
    r.month.setText(p.month);
    // The list counts from 0 and the record from 1, so values[0] is stored as value 1 and appears
    // in grid row 1.
    for (int k = 0; k < p.values.size(); ++k) r.setValue(k + 1, p.values.at(k));
    return r.pack();
}

// Values with the given amounts in rows 1, 12 (pay total), 16 (tax), 25 (net pay) and 27 (hours).
QList<QString> Values(const QString& basic, const QString& payTotal = {}, const QString& tax = {},
                      const QString& hours = {}) {
    // An index is one less than its row: v[11] is the pay total in row 12. The net pay gets the
    // same amount as the pay total, so the tax is not taken off in this data.
    QList<QString> v(27);
    v[0] = basic;
    v[11] = payTotal;
    v[15] = tax;
    v[24] = payTotal;
    v[26] = hours;
    return v;
}

struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    DataTableModel model;

    Fixture() {
        // The current year is a global shared by the tests, so each fixture sets it again.
        CurrentYearText = QStringLiteral("2026");
        model.panel.year = QStringLiteral("2026");
        model.panel.month = QStringLiteral("5");
        model.panel.category = QStringLiteral("1");
        // Needs the category set above, as the headings depend on its settings.
        model.SetRowHeadings();
    }

    void employees(const QList<std::tuple<QString, QString, QString>>& list) const {  // ID, category, name
        // Each employee gets a record in two files: the name file holds the name and the info file
        // the category. The records keep the order of the list, so a test can store them unsorted.
        QByteArray names, infos;
        for (const auto& [id, category, name] : list) {
            NameRecord n;
            n.id.setText(id);
            n.name.setText(name);
            names += n.pack();
            InfoRecord i;
            i.id.setText(id);
            i.category.setText(category);
            infos += i.pack();
        }
        folder.write(NameFileName, names);
        folder.write(InfoFileName, infos);
    }
    void pay(const QList<Pay>& records) const {
        QByteArray bytes;
        for (const Pay& p : records) bytes += PayImage(p);
        // Writes the whole file, so a second call replaces the records of the first.
        folder.write(QStringLiteral("2026") + PayFileSuffix, bytes);
    }
    void work(const QList<QStringList>& records) const {  // ID, month, four day texts
        QByteArray bytes;
        // Each list must have six texts, as the indexes 0 to 5 are read without a check.
        for (const QStringList& w : records) {
            WorkRecord r;
            r.id.setText(w.at(0));
            r.year.setText(QStringLiteral("2026"));
            r.month.setText(w.at(1));
            r.daysWorked.setText(w.at(2));
            r.daysAbsent.setText(w.at(3));
            r.paidLeaveTaken.setText(w.at(4));
            r.paidLeaveYear.setText(w.at(5));
            bytes += r.pack();
        }
        folder.write(QStringLiteral("2026") + WorkFileSuffix, bytes);
    }
    QStringList row(int r) const {
        QStringList out;
        // Includes column 0, so an expected row starts with its heading.
        for (int c = 0; c < model.ColCount(); ++c) out << model.Cell(c, r);
        return out;
    }
    void selectPerson(const QString& id) {
        model.panel.id = id;
        // The ID box is only text until this call, which checks it and builds the view of that
        // person.
        model.IdChanged();
    }
};

}  // namespace

TEST(DataTableMonthView, ColumnsInIdOrderWithNamesWorkDaysAndTotal) {
    Fixture f;
    // Stored as 012, 003, 007; the columns have to come out sorted by ID.
    f.employees({{"012", "1", U("鈴木")}, {"003", "1", U("佐藤")}, {"007", "1", U("田中")}});
    f.pay({{"1", 12, "5", Values("300,000", "310,000", "1,000", "10:30")},
           {"1", 3, "5", Values("200,000", "205,000", "-2,500")},
           {"1", 7, "4", Values("999")},  // another month
           {"2", 7, "5", Values("999")},  // another category
           {"1", 7, "5", Values("100,000", "100,000")}});
    f.work({{"007", "5", "20", "1", "0.5", "3"}, {"012", "4", "9", "9", "9", "9"}});
    f.model.SetRowHeadings();
    f.model.ShowMonthView();

    EXPECT_EQ(f.row(0), QStringList({U("5月"), U("佐藤"), U("田中"), U("鈴木"), U("合計")}));
    EXPECT_EQ(f.model.panel.caption, U("Data - 5月"));
    EXPECT_EQ(f.row(1), QStringList({U("基本給"), "200,000", "100,000", "300,000", "600,000"}));
    // -2,500 + 1,000 = -1,500. An employee without an amount keeps an empty cell and adds nothing.
    EXPECT_EQ(f.row(16), QStringList({U("所得税"), "-2,500", "", "1,000", "-1,500"}));
    EXPECT_EQ(f.row(27), QStringList({U("時間外労働"), "", "", "10:30", ""}));  // row 27 has no total
    EXPECT_EQ(f.row(28), QStringList({U("労働日数"), "", "20", "", ""}));      // only the month's record
    EXPECT_EQ(f.row(30), QStringList({U("有給消化日数"), "", "0.5", "", ""}));
}

TEST(DataTableMonthView, AllCategoriesTakesEveryCategoryWithGenericHeadings) {
    Fixture f;
    f.employees({{"001", "1", U("一郎")}, {"002", "3", U("二郎")}});
    f.pay({{"1", 1, "5", Values("10")}, {"3", 2, "5", Values("20")}});
    // The switch is set first and the handler called second, as a real click would do it.
    f.model.panel.allCategories = true;
    f.model.AllCategoriesClicked();
    EXPECT_FALSE(f.model.panel.categoryShown);
    EXPECT_EQ(f.model.panel.state, U("全区分"));
    EXPECT_EQ(f.model.panel.idList, QStringList({"001", "002"}));
    EXPECT_EQ(f.row(1), QStringList({U("基本給"), "10", "20", "30"}));
    EXPECT_EQ(f.model.Cell(0, 2), U("時間手当"));
    EXPECT_EQ(f.model.Cell(0, 10), U("支給項目８"));
    // Categories can name their own items, so the mixed view falls back to neutral headings.
    EXPECT_EQ(f.model.Cell(0, 23), U("控除項目７"));

    f.model.panel.allCategories = false;
    f.model.AllCategoriesClicked();
    EXPECT_TRUE(f.model.panel.categoryShown);
    // Going back loads the ID list again, and employee 002 of category 3 disappears.
    EXPECT_EQ(f.model.panel.idList, QStringList({"001"}));
    EXPECT_EQ(f.row(0), QStringList({U("5月"), U("一郎"), U("合計")}));
    EXPECT_EQ(f.model.Cell(0, 2), U("時間外手当"));
    EXPECT_EQ(f.model.panel.state, U("区分1"));
}

TEST(DataTableMonthView, EmptyMonthShowsOnlyTheZeroTotal) {
    Fixture f;
    f.model.panel.month = U("賞与2");
    f.model.SetRowHeadings();
    f.model.ShowMonthView();
    ASSERT_EQ(f.model.ColCount(), 2);
    EXPECT_EQ(f.model.Cell(0, 0), U("賞与2"));
    EXPECT_EQ(f.model.Cell(1, 0), U("合計"));
    // Without any employee the hours row 27 shows 0 as well, whereas its total stays empty in a
    // month with records.
    for (int r = 1; r <= 27; ++r) EXPECT_EQ(f.model.Cell(1, r), "0") << r;
    for (int r = 28; r <= 31; ++r) EXPECT_EQ(f.model.Cell(1, r), "") << r;
    EXPECT_TRUE(f.messages.shown.isEmpty());
}

TEST(DataTableMonthView, MissingSelectionIsReportedAndLeavesTheGridEmpty) {
    Fixture f;
    f.model.panel.month.clear();
    f.model.ShowMonthView();
    EXPECT_TRUE(f.messages.saw(U("月を選択してね")));
    EXPECT_FALSE(f.model.SelectionOk);
    // With the month given, the next missing choice is reported: each call names one problem.
    f.model.panel.month = "5";
    f.model.panel.category.clear();
    f.model.ShowMonthView();
    EXPECT_TRUE(f.messages.saw(U("区分･年を選択してね")));
}

TEST(DataTableMonthView, HoursRowHeadingFollowsPayItemTwo) {
    for (const auto& [item2, heading] : {std::pair{"時間外手当", "時間外労働"}, std::pair{"時間給", "労働時間"}}) {
        Fixture f;
        WriteIniString(U("区分1支給項目"), "2", U(item2));
        // The fixture has already made the headings with the former setting, so they are made
        // again after the change.
        f.model.SetRowHeadings();
        EXPECT_EQ(f.model.Cell(0, 27), U(heading));
        f.model.FindSpecialRows();
        // The row has to be recognised under either heading.
        EXPECT_EQ(f.model.HoursRow, 27);
    }
}

TEST(DataTableMonthView, FixedPayViewFollowsTheIdList) {
    Fixture f;
    f.employees({{"001", "1", U("一郎")}, {"002", "1", U("二郎")}, {"003", "1", U("三郎")}});
    QList<QString> v1(27), v3(27);
    // Value 1 is the basic pay and value 13 a deduction. The totals in values 12, 24 and 25 are
    // left empty on purpose, so what the view shows there must have been calculated.
    v1[0] = "200,000", v1[12] = "9,000";
    v3[0] = "150,000", v3[12] = "7,000";
    Pay a{"1", 1, "Save", v1}, c{"1", 3, "Save", v3};
    // Stored with 003 first; the columns follow the ID list instead, and 002 gets none because it
    // has no record here.
    f.folder.write(KestrowDatFileName, PayImage(c) + PayImage(a));
    f.model.panel.month = U("固定給");
    f.model.panel.idList = {"001", "002", "003"};
    f.model.ShowMonthView();
    EXPECT_EQ(f.row(0), QStringList({U("固定給"), U("一郎"), U("三郎"), U("合計")}));
    EXPECT_EQ(f.model.panel.caption, U("Data - 固定給"));
    EXPECT_EQ(f.row(12), QStringList({U("《支給額合計》"), "200,000", "150,000", "350,000"}));
    EXPECT_EQ(f.row(24), QStringList({U("《控除額合計》"), "9,000", "7,000", "16,000"}));
    // Pay total less deductions: 200,000 - 9,000 and 150,000 - 7,000, together 334,000.
    EXPECT_EQ(f.row(25), QStringList({U("《差引支給額》"), "191,000", "143,000", "334,000"}));
}

TEST(DataTableMonthView, TotalsPastThirtyTwoBitsAreShownWhole) {
    Fixture f;
    f.employees({{"001", "1", "A"}, {"002", "1", "B"}});
    f.pay({{"1", 1, "5", Values("2,000,000,000")}, {"1", 2, "5", Values("2,000,000,000")}});
    f.model.ShowMonthView();
    EXPECT_EQ(f.model.Cell(3, 1), "4,000,000,000");
}

// ---- Year view ---------------------------------------------------------------------------------

namespace {

// Employee 005 with months 1 to 12, five bonuses and the year-end adjustment, each paying 1,000 × n.
void PersonYear(Fixture& f) {
    f.employees({{"005", "2", U("山田太郎")}});
    QList<Pay> records;
    // The amounts are stored without a comma, so a test can tell a text shown as stored from one
    // that was formatted. The twelve months add up to 78,000.
    for (int m = 1; m <= 12; ++m) records.append({"2", 5, QString::number(m), Values(QString::number(m * 1000))});
    for (int b = 1; b <= 5; ++b) records.append({"2", 5, U("賞与") + QString::number(b), Values(QString::number(b * 100))});
    records.append({"2", 5, U("年調"), Values("7")});
    f.pay(records);
}

}  // namespace

TEST(DataTableYearView, SubtotalsHoursAndDays) {
    Fixture f;
    PersonYear(f);
    // Replaces the pay file that PersonYear wrote; the employee records stay.
    QList<Pay> records;
    records.append({"2", 5, "1", Values("1,000", "", "", "10:30")});
    records.append({"2", 5, "2", Values("2,000", "", "", "3:45")});
    // An hours text without a colon counts as minutes: 45 is 0:45.
    records.append({"2", 5, "7", Values("7,000", "", "", "45")});
    records.append({"2", 5, U("賞与1"), Values("500", "", "", "1:05")});
    records.append({"2", 5, U("年調"), Values("-3", "", "", "0:58")});
    f.pay(records);
    f.work({{"005", "1", "20", "", "", ""}, {"005", "2", "21.5", "", "", ""}, {"005", "3", "", "", "", ""}});
    f.selectPerson("005");

    // The fixture chose category 1; the employee's own category has replaced it.
    EXPECT_EQ(f.model.panel.category, "2");
    EXPECT_EQ(f.model.Cell(0, 0), U("山田太郎殿"));
    EXPECT_EQ(f.model.panel.caption, U("Data - 山田太郎殿"));
    const QStringList headings = f.row(0).mid(1);
    // The columns used below follow from this order: months in 1 to 12, bonuses in 13 to 17, the
    // three subtotals in 18 to 20, the year-end adjustment in 21 and the year total in 22.
    EXPECT_EQ(headings, QStringList({U("1月"), U("2月"), U("3月"), U("4月"), U("5月"), U("6月"), U("7月"), U("8月"),
                                     U("9月"), U("10月"), U("11月"), U("12月"), U("賞与1"), U("賞与2"), U("賞与3"),
                                     U("賞与4"), U("賞与5"), U("1～6月計"), U("1～12月計"), U("賞与合計"), U("年調"),
                                     U("年間合計")}));
    EXPECT_EQ(f.model.Cell(18, 1), "3,000");   // 1～6月計
    // 1,000 + 2,000 + 7,000. The year total adds the bonus of 500 and takes off 3, giving 10,497.
    EXPECT_EQ(f.model.Cell(19, 1), "10,000");  // 1～12月計
    EXPECT_EQ(f.model.Cell(20, 1), "500");     // 賞与合計
    EXPECT_EQ(f.model.Cell(22, 1), "10,497");  // 年間合計: months, bonuses and the year-end adjustment
    // 10:30 + 3:45 + 0:45 + 1:05 + 0:58 over every column but the subtotals.
    EXPECT_EQ(f.model.Cell(19, 27), "17:03");
    EXPECT_EQ(f.model.Cell(22, 27), "17:03");
    EXPECT_EQ(f.model.Cell(18, 27), "");
    // 20 + 21.5; the empty text of March adds nothing.
    EXPECT_EQ(f.model.Cell(19, 28), "41.5");
    EXPECT_EQ(f.model.Cell(22, 28), "41.5");
    EXPECT_EQ(f.model.Cell(22, 31), "");  // the cumulative paid leave gets no total
}

TEST(DataTableYearView, OnlyTheMonthTextsOfTheTableFindAColumn) {
    Fixture f;
    f.employees({{"005", "2", U("山田")}});
    // Taken as a plain column number, "0" would overwrite the heading column and "13" would land
    // in the first bonus. Such records must be skipped without a column and without entering the
    // total.
    f.pay({{"2", 5, "0", Values("1")},
           {"2", 5, "13", Values("2")},
           {"2", 5, U("賞与9"), Values("3")},
           {"2", 5, U("賞与"), Values("4")},
           {"2", 5, "Save", Values("5")},
           {"2", 5, "3", Values("6")}});
    f.selectPerson("005");
    EXPECT_EQ(f.model.Cell(0, 1), U("基本給"));  // the heading column is untouched
    EXPECT_EQ(f.model.Cell(3, 1), "6");
    EXPECT_EQ(f.model.Cell(12, 1), "");
    EXPECT_EQ(f.model.Cell(13, 1), "");
    EXPECT_EQ(f.model.Cell(21, 1), "");
    // Just the record of March counts; adding the skipped ones would give 21.
    EXPECT_EQ(f.model.Cell(22, 1), "6");
}

TEST(DataTableYearView, ColumnsByTheNumberOfBonusesAndTheSubtotalSwitches) {
    struct Case {
        int bonuses;
        bool halfYear;
        // Expected from column 13 on, as column 0 and the twelve months are the same in each case.
        QStringList tail;  // headings after "12月"
    };
    // No bonus also removes the bonus subtotal, and a setting of 7 is held at the five columns
    // there are.
    const QList<Case> cases{
        {0, true, {U("1～6月計"), U("1～12月計"), U("年調"), U("年間合計")}},
        {2, true, {U("賞与1"), U("賞与2"), U("1～6月計"), U("1～12月計"), U("賞与合計"), U("年調"), U("年間合計")}},
        {7, true, {U("賞与1"), U("賞与2"), U("賞与3"), U("賞与4"), U("賞与5"), U("1～6月計"), U("1～12月計"), U("賞与合計"), U("年調"), U("年間合計")}},
        {1, false, {U("賞与1"), U("1～12月計"), U("賞与合計"), U("年調"), U("年間合計")}},
    };
    for (const Case& c : cases) {
        Fixture f;
        PersonYear(f);
        // Both settings are read while the year view is built, so they are written before the
        // person is selected.
        WriteIniInteger(U("User"), U("賞与回数"), c.bonuses);
        WriteIniBool(U("User"), U("1～6月"), c.halfYear);
        f.selectPerson("005");
        EXPECT_EQ(f.row(0).mid(13), c.tail) << c.bonuses;
        // 年間合計 still sums the months, the bonuses kept and the year-end adjustment.
        int64_t expected = 78000 + 7;
        // The cap matches the column limit: 2 bonuses give 78,007 + 300 = 78,307, and 7 give
        // 78,007 + 1,500 = 79,507.
        for (int b = 1; b <= std::min(c.bonuses, 5); ++b) expected += b * 100;
        EXPECT_EQ(f.model.Cell(f.model.ColCount() - 1, 1), FormatThousands64(expected)) << c.bonuses;
    }
}

TEST(DataTableYearView, SingleMonthShowsTheChosenMonthAndItsWorkRecord) {
    Fixture f;
    PersonYear(f);
    f.work({{"005", "4", "18", "2", "1", "4"}});
    // Switch and month come before the selection, which otherwise would build the full year view.
    f.model.panel.singleMonth = true;
    f.model.panel.month = "4";
    f.selectPerson("005");
    ASSERT_EQ(f.model.ColCount(), 2);
    EXPECT_EQ(f.row(0), QStringList({U("4月"), U("山田太郎")}));
    // Shown as stored, without the comma that a calculated total would get.
    EXPECT_EQ(f.model.Cell(1, 1), "4000");
    EXPECT_EQ(f.model.Cell(1, 28), "18");
    f.model.panel.month = U("賞与1");
    // Changing the month text does not redraw anything by itself, so the view is built again.
    f.model.ShowPersonView();
    EXPECT_EQ(f.model.Cell(0, 0), U("賞与1"));
    EXPECT_EQ(f.model.Cell(1, 1), "100");
    // The work file has a record for April alone, and the days shown before must not stay behind.
    EXPECT_EQ(f.model.Cell(1, 28), "");
}

TEST(DataTableYearView, BadDayCellStopsTheTotalsWithItsError) {
    Fixture f;
    PersonYear(f);
    f.selectPerson("005");
    // Put into the days row after the view was built, so the load succeeds and the error comes
    // from adding up the cells. It has to reach the caller and must not count as 0.
    f.model.SetCell(1, 28, "x");
    EXPECT_THROW(f.model.ComputeTotals(), ConversionError);
}

// ---- Selection boxes ---------------------------------------------------------------------------

TEST(DataTableSelection, IdBoxKeepsDigitsCutsAtThreeAndSpinsWithinTheList) {
    Fixture f;
    f.employees({{"003", "1", "A"}, {"007", "1", "B"}, {"012", "1", "C"}});
    // No view has been shown yet, so the list that the spin buttons move through is loaded by
    // hand.
    f.model.LoadIdList();
    EXPECT_EQ(f.model.panel.idList, QStringList({"003", "007", "012"}));
    f.model.panel.id = "0a0";
    // The letter is removed, and the two digits left are no complete ID. The result is true once
    // there are three digits, even for 123 below, which no employee has.
    EXPECT_FALSE(f.model.IdChanged());
    EXPECT_EQ(f.model.panel.id, "00");
    f.model.panel.id = "1234";
    EXPECT_TRUE(f.model.IdChanged());
    EXPECT_EQ(f.model.panel.id, "123");

    f.model.panel.id = "003";
    // Down moves to the next ID of the list and up to the previous one, skipping the numbers in
    // between.
    f.model.IdSpinDown();
    EXPECT_EQ(f.model.panel.id, "007");
    EXPECT_EQ(f.model.panel.name, "B");
    // The first step reaches 012; the second finds no further entry, reports the last ID and
    // leaves the selection where it is.
    f.model.IdSpinDown();
    f.model.IdSpinDown();
    EXPECT_EQ(f.model.panel.id, "012");
    EXPECT_TRUE(f.messages.saw(U("最終ID：012")));
    f.model.IdSpinUp();
    EXPECT_EQ(f.model.panel.id, "007");
    f.model.panel.id = "003";
    f.model.IdSpinUp();
    EXPECT_TRUE(f.messages.saw(U("先頭ID：003")));

    f.model.panel.month = U("年調");
    f.model.MonthSpinDown();
    // The fixed pay entry follows the year-end adjustment and is the last of the month list.
    EXPECT_EQ(f.model.panel.month, U("固定給"));
    f.model.MonthSpinDown();
    EXPECT_TRUE(f.messages.saw(U("最終項目：固定給")));
    f.model.panel.month = "1";
    f.model.MonthSpinUp();
    EXPECT_TRUE(f.messages.saw(U("先頭項目：1")));
    f.model.panel.month = U("賞与1");
    f.model.MonthChanged();
    EXPECT_TRUE(f.model.panel.bonusShown);
}

// ---- Sorting -----------------------------------------------------------------------------------

TEST(DataTableSort, LargestFirstTotalLastAndRefundsStillNegative) {
    Fixture f;
    f.employees({{"001", "1", "A"}, {"002", "1", "B"}, {"003", "1", "C"}, {"004", "1", "D"}});
    f.pay({{"1", 1, "5", Values("1", "300,000", "-5,000")},
           {"1", 2, "5", Values("2", "1,250,000", "1,000")},
           {"1", 3, "5", Values("3", "98,000", "2,000")},
           {"1", 4, "5", Values("4", "10,000,000", "0")}});
    f.model.SetRowHeadings();
    f.model.ShowMonthView();
    // Needed before PayTotalRow is used, as it sets the row numbers from the headings.
    f.model.FindSpecialRows();
    f.model.SortColumnsDescending(f.model.PayTotalRow);
    // 10,000,000 has 10 characters and sorts as text: "10," comes after "1,2".
    EXPECT_EQ(f.row(0), QStringList({U("5月"), "D", "B", "A", "C", U("合計")}));
    // The sort pads amounts on the left to nine characters so that they compare as text, and the
    // padding stays in the cells.
    EXPECT_EQ(f.model.Cell(3, 12), "  300,000");

    f.model.SortColumnsDescending(f.model.PayTotalRow + 4);  // 所得税
    // The refund comes first because its minus sign stands where "    2,000" still has a space,
    // and a minus sorts above a space. The total keeps its place and is not padded.
    EXPECT_EQ(f.row(16).mid(1), QStringList({"   -5,000", "    2,000", "    1,000", "        0", "-2,000"}));
    f.model.Recalculate();
    // The sum is read back from the padded texts: -5,000 + 2,000 + 1,000 + 0.
    EXPECT_EQ(f.model.Cell(5, 16), "-2,000");  // the refund counts as negative

    // Selecting a person leaves the month view; its columns are months then, and sorting them is
    // refused with a message.
    f.model.panel.id = "001";
    f.model.IdChanged();
    f.model.SortColumnsDescending(1);
    EXPECT_TRUE(f.messages.saw(U("月別表示にして下さい")));
}

// ---- Editing -----------------------------------------------------------------------------------

namespace {

// Three data columns and the total, rows with numbered texts.
void SmallGrid(Fixture& f) {
    // The grid gets five columns: the headings, A, B, C and the total.
    f.employees({{"001", "1", "A"}, {"002", "1", "B"}, {"003", "1", "C"}});
    f.pay({{"1", 1, "5", Values("1")}, {"1", 2, "5", Values("2")}, {"1", 3, "5", Values("3")}});
    f.model.SetRowHeadings();
    f.model.ShowMonthView();
}

}  // namespace

TEST(DataTableEditing, RowDeleteFindsTheSpecialRowsAgain) {
    Fixture f;
    SmallGrid(f);
    f.model.DeleteRows(5, 5);
    EXPECT_EQ(f.model.RowCount(), 31);
    // Row 5 lies above the pay total, so that row moves up from 12 to 11; a position kept from
    // before would now point at another row.
    EXPECT_EQ(f.model.PayTotalRow, 11);
    EXPECT_EQ(f.model.Cell(0, 5), U("支給項目３"));

    f.model.DeleteRows(f.model.RowCount() - 1, f.model.RowCount() - 1);  // the last row
    EXPECT_EQ(f.model.RowCount(), 30);
    // Row 30 was the last one and is now equal to the row count, one past the end.
    f.model.DeleteRows(30, 30);  // gone meanwhile: nothing
    EXPECT_EQ(f.model.RowCount(), 30);
    // This row, the basic pay and the heading row are needed by the calculations, so the three
    // calls change nothing.
    f.model.DeleteRows(f.model.PayTotalRow, f.model.PayTotalRow);  // protected
    f.model.DeleteRows(1, 1);                                       // 基本給
    f.model.DeleteRows(0, 0);
    EXPECT_EQ(f.model.RowCount(), 30);
}

TEST(DataTableEditing, ColumnDeleteAtItsEdges) {
    Fixture f;
    SmallGrid(f);
    ASSERT_EQ(f.model.ColCount(), 5);
    f.model.DeleteColumns(2, 2);
    EXPECT_EQ(f.row(0), QStringList({U("5月"), "A", "C", U("合計")}));
    // The range covers each column left beside the headings, the total too. The grid keeps one
    // column and empties it instead of shrinking to the headings alone.
    f.model.DeleteColumns(1, 3);
    ASSERT_EQ(f.model.ColCount(), 2);
    for (int r = 0; r < f.model.RowCount(); ++r) EXPECT_EQ(f.model.Cell(1, r), "");
}

TEST(DataTableEditing, CopyAndPasteInTheClipboardFormat) {
    Fixture f;
    SmallGrid(f);
    // Columns 1 to 2 of rows 0 to 1: a tab between cells and a CR after each row, the last one
    // included.
    EXPECT_EQ(f.model.CopyText(1, 0, 2, 1), QStringLiteral("A\tB\r1\t2\r"));
    EXPECT_EQ(f.model.CopyText(0, 0, 0, 2), U("5月\r基本給\r時間外手当\r"));

    // Starts at column 2, row 3. Numbers get their commas, a text that is no number leaves the
    // cell empty, and the CR moves on to row 4 in the starting column.
    f.model.PasteRange(2, 3, QStringLiteral("1,000\t2000\tabc\r500\r"));
    EXPECT_EQ(f.model.Cell(2, 3), "1,000");
    EXPECT_EQ(f.model.Cell(3, 3), "2,000");
    EXPECT_EQ(f.model.Cell(4, 3), "");
    EXPECT_EQ(f.model.Cell(2, 4), "500");

    struct Case {
        const char* clip;
        QStringList column;  // rows 5 to 7 of column 1
    };
    // CR, LF and CR LF each end one line. If CR LF counted twice, the third case would leave row 6
    // empty and put 2 into row 7.
    const QList<Case> cases{
        {"9", {"", "", ""}},                     // no line end: nothing
        {"", {"", "", ""}},                      // empty clip
        {"1\r\n2\r\n", {"1", "2", ""}},          // CR LF
        {"1\n-2345\n3", {"1", "-2,345", ""}},    // LF, text after the last line end dropped
        {"1\r2\n\r", {"1", "2", ""}},            // mixed; an empty line clears
    };
    for (const Case& c : cases) {
        // Clears the three cells, so nothing pasted by the previous case can make this one pass.
        f.model.FillCells(1, 5, 1, 7, QString());
        f.model.PasteRange(1, 5, QString::fromLatin1(c.clip));
        EXPECT_EQ(QStringList({f.model.Cell(1, 5), f.model.Cell(1, 6), f.model.Cell(1, 7)}), c.column) << c.clip;
    }
    // Beyond the last column or row is dropped.
    f.model.PasteRange(4, f.model.RowCount() - 1, QStringLiteral("1\t2\t3\r4\r"));
    // Column 4 and the last row form the corner of the grid: 2 and 3 would fall to its right and 4
    // below it, and the grid does not grow to take them.
    EXPECT_EQ(f.model.Cell(4, f.model.RowCount() - 1), "1");
}
