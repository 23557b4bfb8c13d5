/*
 * Exercises the selection of payslips to print: Load reads a year's pay records and the employee
 * names, keeps those of one month and category as candidates, and Choose and Unchoose move entries
 * by index between the candidates and the chosen. Load receives no path, so the tests that load
 * first build their data files in a TestFolder. The last two tests need no files and cover the
 * copy count and the confirmation question.
 */
#include "Errors.h"
#include "PayslipSelection.h"
#include "Records.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// The ID is an integer here but three-digit text in the name file, so the selection has to bring 2
// and "002" together. No test reads the amount in value 1.
QByteArray payImage(const char* category, int32_t id, const QString& month) {
    PayRecord r;
    r.category.setBytes(category);
    r.id = id;
    r.year.setBytes("2026");
    r.month.setText(month);
    r.setValue(1, QStringLiteral("250,000"));
    return r.pack();
}

QByteArray nameImage(const char* id, const QString& name) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(name);
    return r.pack();
}

// The year's pay file as the salary window leaves it: IDs out of order, employee 2 paid in
// categories 1 and 3 in April, other months and bonuses beside. Employee 9 has no name.
void writeFixture(const TestFolder& folder) {
    folder.write("2026_pay.dat", payImage("1", 12, "4") + payImage("1", 3, "4") + payImage("2", 7, "4") +
                                     payImage("1", 2, "4") + payImage("3", 2, "4") + payImage("1", 5, "12") +
                                     payImage("1", 6, "1") + payImage("2", 9, U("賞与2")) +
                                     payImage("1", 4, U("賞与2")));
    folder.write("Name.Dat", nameImage("002", U("佐藤花子")) + nameImage("003", U("鈴木一郎")) +
                                 nameImage("004", U("高橋")) + nameImage("005", U("田中")) +
                                 nameImage("006", U("伊藤")) + nameImage("007", U("渡辺")) +
                                 nameImage("012", U("山本")));
}

QStringList ids(const QList<PayslipSelection::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.id;
    return out;
}

QStringList names(const QList<PayslipSelection::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.name;
    return out;
}

}  // namespace

// For month 4 and category 1 the file yields 12, 3 and 2 in that order, and the candidates come as
// 002, 003, 012. A record without a name stays in the list with an empty name.
TEST(PayslipSelection, ListsTheRecordsOfTheMonthForOneCategoryOrAll) {
    TestFolder folder;
    writeFixture(folder);
    struct Case {
        QString month, category;
        QStringList ids, names;
    } cases[] = {
        {"4", "1", {"002", "003", "012"}, {U("佐藤花子"), U("鈴木一郎"), U("山本")}},
        {"4", "2", {"007"}, {U("渡辺")}},
        // Every category: one entry per record, so an employee paid in two categories comes twice.
        {"4", AllCategoriesText, {"002", "002", "003", "007", "012"},
         {U("佐藤花子"), U("佐藤花子"), U("鈴木一郎"), U("渡辺"), U("山本")}},
        // The month text must be equal, not a beginning of it.
        {"1", AllCategoriesText, {"006"}, {U("伊藤")}},
        {"12", "1", {"005"}, {U("田中")}},
        {U("賞与2"), AllCategoriesText, {"004", "009"}, {U("高橋"), QString()}},
        {U("賞与2"), "2", {"009"}, {QString()}},
        {"4", "4", {}, {}},
        {"5", AllCategoriesText, {}, {}},
        {U("４"), "1", {}, {}},
        {"4", U("😀"), {}, {}},
    };
    // One object runs through all the cases, so each Load also has to replace what the case before
    // it left.
    PayslipSelection selection;
    for (const Case& c : cases) {
        const QString label = c.month + "/" + c.category;
        selection.Load("2026", c.month, c.category);
        EXPECT_EQ(ids(selection.Candidates()), c.ids) << qPrintable(label);
        EXPECT_EQ(names(selection.Candidates()), c.names) << qPrintable(label);
        EXPECT_TRUE(selection.Chosen().isEmpty()) << qPrintable(label);
    }
}

TEST(PayslipSelection, NoFileOrNoYearGivesEmptyListsAndAnUnreadableFileThrows) {
    TestFolder folder;
    writeFixture(folder);
    PayslipSelection selection;
    for (const QString& year : {QStringLiteral("2025"), QStringLiteral("202"), QStringLiteral(" 2026"), U("２０２６")}) {
        // Puts the three April records of category 1 on the chosen side, so the checks after the
        // next Load prove that a year without a file clears them.
        selection.Load("2026", "4", "1");
        selection.ChooseAll();
        ASSERT_EQ(selection.Chosen().size(), 3);
        EXPECT_NO_THROW(selection.Load(year, "4", "1")) << qPrintable(year);
        EXPECT_TRUE(selection.Candidates().isEmpty()) << qPrintable(year);
        EXPECT_TRUE(selection.Chosen().isEmpty()) << qPrintable(year);
    }
    // A folder under the pay file's name exists but cannot be read as a file, which must raise an
    // error and not pass for a missing year. The three candidates loaded next must not survive
    // that error.
    ASSERT_TRUE(QDir().mkdir(folder.file("2027_Pay.Dat")));
    selection.Load("2026", "4", "1");
    EXPECT_THROW(selection.Load("2027", "4", "1"), IoError);
    EXPECT_TRUE(selection.Candidates().isEmpty());
}

// Each index counts in the list as the earlier moves left it: 4 takes 012, 0 takes the first 002,
// and 1 then means 003 in 002 003 007.
TEST(PayslipSelection, MovesKeepBothSidesSortedWhateverTheOrder) {
    TestFolder folder;
    writeFixture(folder);
    PayslipSelection selection;
    selection.Load("2026", "4", AllCategoriesText);  // 002 002 003 007 012

    EXPECT_TRUE(selection.Choose(4));  // 012
    EXPECT_TRUE(selection.Choose(0));  // 002
    EXPECT_TRUE(selection.Choose(1));  // 003
    EXPECT_EQ(ids(selection.Candidates()), QStringList({"002", "007"}));
    EXPECT_EQ(ids(selection.Chosen()), QStringList({"002", "003", "012"}));
    EXPECT_EQ(names(selection.Chosen()), QStringList({U("佐藤花子"), U("鈴木一郎"), U("山本")}));
    EXPECT_EQ(selection.ChosenIds(), QStringList({"002", "003", "012"}));

    // No entry at the index: nothing moves.
    for (int index : {-1, 2, 100}) EXPECT_FALSE(selection.Choose(index)) << index;
    for (int index : {-1, 3}) EXPECT_FALSE(selection.Unchoose(index)) << index;
    EXPECT_EQ(selection.Candidates().size(), 2);
    EXPECT_EQ(selection.Chosen().size(), 3);

    EXPECT_TRUE(selection.Unchoose(1));  // 003 back between 002 and 007
    EXPECT_EQ(ids(selection.Candidates()), QStringList({"002", "003", "007"}));
    EXPECT_EQ(names(selection.Candidates()), QStringList({U("佐藤花子"), U("鈴木一郎"), U("渡辺")}));

    // Chosen holds 002 and 012 here, so the candidates 002, 003 and 007 must be merged in by ID;
    // appending them would leave 012 before 003.
    selection.ChooseAll();
    EXPECT_TRUE(selection.Candidates().isEmpty());
    EXPECT_EQ(selection.ChosenIds(), QStringList({"002", "002", "003", "007", "012"}));
    EXPECT_EQ(names(selection.Chosen()).at(3), U("渡辺"));
    EXPECT_TRUE(selection.Unchoose(4));  // 012
    selection.UnchooseAll();
    EXPECT_TRUE(selection.Chosen().isEmpty());
    EXPECT_EQ(ids(selection.Candidates()), QStringList({"002", "002", "003", "007", "012"}));
    EXPECT_EQ(names(selection.Candidates()).at(4), U("山本"));
}

// Leading blanks, a sign and a $ for hexadecimal are accepted, so $A gives 10, but nothing may
// follow the digits. Zero and negative numbers are returned unchanged, without a lower limit.
TEST(PayslipSelection, CopiesAreTheWholeNumberOfTheText) {
    struct Case {
        QString text;
        int copies;
    } whole[] = {{"1", 1}, {"5", 5}, {"0", 0}, {" 2", 2}, {"+3", 3}, {"-1", -1}, {"$A", 10}};
    for (const Case& c : whole) EXPECT_EQ(PayslipCopiesValue(c.text), c.copies) << qPrintable(c.text);
    // 2147483648 is one more than a 32-bit int holds and must be refused, not wrapped to a
    // negative count.
    for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("2 "), QStringLiteral("1.5"),
                                U("２"), QStringLiteral("3x"), QStringLiteral("2147483648")}) {
        try {
            PayslipCopiesValue(text);
            ADD_FAILURE() << "no error for " << qPrintable(text);
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.message(), U("'%1' は整数ではありません").arg(text));
        }
    }
}

TEST(PayslipSelection, TheQuestionNamesCategoryYearMonthAndCount) {
    EXPECT_EQ(PayslipQuestion("1", "2026", "4", 3),
              U("区分：1  2026年  4月　 3名分 の給与明細書を発行します\r\nＢ５紙をセットして下さい"));
    EXPECT_EQ(PayslipQuestion(AllCategoriesText, "2026", U("賞与2"), 12),
              U("区分：全区分  2026年  賞与2　 12名分 の給与明細書を発行します\r\nＢ５紙をセットして下さい"));
}
