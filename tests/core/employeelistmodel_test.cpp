/*
 * Writes small name and information files into a test folder, loads them one category at a time
 * through EmployeeListModel, and checks the cells, row removal, CSV bytes and print paging
 * arithmetic. Grid row 0 holds the headings and column 0 the row numbers, so employee data starts
 * at row 1. ReloadList also sets the global CategoryEmployeeCount, which lives outside the model.
 * A Register has to exist before the first ReloadList, because its constructor writes the files
 * being read. The paging and column width tests call free functions and need no files.
 */
#include "Codec.h"
#include "CsvExport.h"
#include "EmployeeListModel.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;
using namespace kestrow::EmployeeListPrint;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Only ID, category and address tell these records apart. The dates, postal code and dependants'
// names stay unset and come out as empty cells and empty CSV fields.
InfoRecord info(const char* id, const char* category, const char* address = "") {
    InfoRecord r;
    r.id.setBytes(id);
    r.category.setBytes(category);
    r.address.setText(u(address));
    r.dependants = 2;
    r.telephone.setBytes("03-1234-5678");
    r.yearEndAdjustment.setText(u("有"));
    r.remarks.setText(u("備考欄"));
    return r;
}

NameRecord name(const char* id, const char* text) {
    NameRecord n;
    n.id.setBytes(id);
    n.name.setText(u(text));
    return n;
}

// Packs the records end to end with no header or separator, so the order of the list is the order
// in the file.
template <class T>
void writeRecords(const TestFolder& folder, const QString& file, const QList<T>& records) {
    QByteArray bytes;
    for (const T& r : records) bytes += r.pack();
    folder.write(file, bytes);
}

// Category 1 holds 010, 002 and 001, stored out of order; 003 is in category 2 first, then also in
// category 1 (a repeated ID).
struct Register {
    TestFolder folder;
    Register() {
        writeRecords<InfoRecord>(folder, InfoFileName,
                                 {info("010", "1", "東京都"), info("003", "2", "大阪府"), info("002", "1", "京都府"),
                                  info("001", "1", "北海道"), info("003", "1", "沖縄県")});
        // The names are in ID order while the information records are not: 010 comes first there
        // and last here. Names therefore have to be matched by ID, not by position.
        writeRecords<NameRecord>(folder, NameFileName,
                                 {name("001", "山田太郎"), name("002", "佐藤花子"), name("003", "鈴木一郎"), name("010", "田中次郎")});
    }
};

// Cell takes the column first, then the row. Starting at row 1 leaves out the heading.
QStringList column(const EmployeeListModel& m, int c) {
    QStringList out;
    for (int r = 1; r < m.GridRowCount(); ++r) out << m.Cell(c, r);
    return out;
}

}  // namespace

TEST(EmployeeListModel, ListsTheCategoryByIdAndNumbersTheRows) {
    Register reg;
    EmployeeListModel m;
    m.ReloadList(u("1"));
    EXPECT_EQ(CategoryEmployeeCount, 4);
    EXPECT_EQ(column(m, 0), QStringList({u("1"), u("2"), u("3"), u("4")}));
    EXPECT_EQ(column(m, 1), QStringList({u("001"), u("002"), u("003"), u("010")}));
    EXPECT_EQ(column(m, 2), QStringList({u("山田太郎"), u("佐藤花子"), u("鈴木一郎"), u("田中次郎")}));
    // The repeated ID shows the record found for this category, not category 2's.
    EXPECT_EQ(column(m, 7), QStringList({u("北海道"), u("京都府"), u("沖縄県"), u("東京都")}));
    EXPECT_EQ(m.Cell(3, 1), u("2"));
    EXPECT_EQ(m.Cell(4, 1), u("03-1234-5678"));
    EXPECT_EQ(m.Cell(8, 1), u("有"));
    EXPECT_EQ(m.Cell(12, 1), u("備考欄"));
    EXPECT_EQ(m.Cell(1, 0), u("ID"));
    // Header sections count from 0, so section 3 carries the same number as Cell(0, 4).
    EXPECT_EQ(m.headerData(3, Qt::Vertical).toString(), u("4"));

    m.ReloadList(u("2"));
    EXPECT_EQ(CategoryEmployeeCount, 1);
    EXPECT_EQ(m.Cell(7, 1), u("大阪府"));
}

TEST(EmployeeListModel, CategoryWithoutEmployeesShowsOneEmptyRow) {
    Register reg;
    EmployeeListModel m;
    // Loading four employees first makes the next reload prove that old rows are dropped. What
    // remains is the heading and one empty row.
    m.ReloadList(u("1"));
    m.ReloadList(u("4"));
    EXPECT_EQ(CategoryEmployeeCount, 0);
    ASSERT_EQ(m.GridRowCount(), 2);
    for (int c = 0; c < EmployeeListModel::ColumnCount; ++c) EXPECT_EQ(m.Cell(c, 1), QString()) << c;
}

TEST(EmployeeListModel, MissingFileKeepsTheRowsEmpty) {
    Register reg;
    EmployeeListModel m;
    m.ReloadList(u("1"));
    QFile::remove(reg.folder.file(InfoFileName));
    // Unlike an empty category, a missing file does not shrink the grid: the heading and four rows
    // of the earlier load remain, with columns 1 and up emptied.
    m.ReloadList(u("1"));
    EXPECT_EQ(CategoryEmployeeCount, 0);
    EXPECT_EQ(m.GridRowCount(), 5);
    for (int r = 1; r < 5; ++r)
        for (int c = 1; c < EmployeeListModel::ColumnCount; ++c) ASSERT_EQ(m.Cell(c, r), QString());
    m.ReloadList(u("x"));  // not an integer: emptied, not loaded
    EXPECT_EQ(m.Cell(1, 1), QString());
}

TEST(EmployeeListModel, RemovingRows) {
    Register reg;
    EmployeeListModel m;
    // RemoveRow takes grid rows, so 1 is the first employee. The list goes from 001, 002, 003, 010
    // to 001, 003, 010, which makes row 3 the last one for the next call.
    m.ReloadList(u("1"));
    m.RemoveRow(2);  // a middle row: the rows below move up and are numbered again
    EXPECT_EQ(column(m, 1), QStringList({u("001"), u("003"), u("010")}));
    EXPECT_EQ(column(m, 0), QStringList({u("1"), u("2"), u("3")}));
    m.RemoveRow(3);  // the last row
    EXPECT_EQ(column(m, 1), QStringList({u("001"), u("003")}));
    m.RemoveRow(1);
    EXPECT_EQ(column(m, 1), QStringList({u("003")}));
    EXPECT_EQ(column(m, 0), QStringList({u("1")}));
    m.RemoveRow(1);  // a single row is emptied and stays
    ASSERT_EQ(m.GridRowCount(), 2);
    EXPECT_EQ(m.Cell(0, 1), QString());
    EXPECT_EQ(m.Cell(1, 1), QString());
    EXPECT_EQ(CategoryEmployeeCount, 4);  // the count does not change
}

TEST(EmployeeListModel, CsvHoldsHeadingsAndEveryColumn) {
    Register reg;
    EmployeeListModel m;
    // Category 2 has one employee, so the content is one heading line and one data line. Every
    // field is quoted, even an empty one, and each line ends in CR LF.
    m.ReloadList(u("2"));
    const QByteArray bytes = CsvFileContent(m.CsvRows());
    EXPECT_EQ(bytes, Codec::encode(u("\"\",\"ID\",\"氏名\",\"扶養\",\"電話番号\",\"生年月日\",\"〒\",\"住所\",\"年調\",\"入社年月日\","
                                     "\"退社年月日\",\"扶養家族氏名\",\"備考\"\r\n"
                                     "\"1\",\"003\",\"鈴木一郎\",\"2\",\"03-1234-5678\",\"\",\"\",\"大阪府\",\"有\",\"\",\"\",\"\",\"備考欄\"\r\n")));
}

// The first four fields are inputs and the last three the expected results.
struct PagingCase {
    bool a4;
    double scale;
    int rowHeight;
    int dataRows;
    int rowsPerPage;
    int pages;
    int lastPageRows;
};

class EmployeeListPaging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(EmployeeListPaging, RowsPagesAndTheLastPage) {
    const PagingCase& c = GetParam();
    const int rpp = RowsPerPage(c.a4, c.scale, c.rowHeight);
    EXPECT_EQ(rpp, c.rowsPerPage);
    EXPECT_EQ(PageCount(c.dataRows, rpp), c.pages);
    EXPECT_EQ(RowsOnPage(c.pages, c.dataRows, rpp), c.lastPageRows);
    // A single page may be partly filled, so a full first page is expected only when another
    // follows. With 100 rows at 31 a page, three pages take 93 and the fourth holds 7.
    if (c.pages > 1) {
        EXPECT_EQ(RowsOnPage(1, c.dataRows, rpp), rpp);
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, EmployeeListPaging,
                         ::testing::Values(PagingCase{false, 1.0, 18, 30, 26, 2, 4},  // B5: Trunc(480 / 18)
                                           PagingCase{true, 1.0, 18, 30, 31, 1, 30},  // A4: Trunc(570 / 18)
                                           PagingCase{false, 1.0, 18, 52, 26, 2, 26},  // a whole last page
                                           PagingCase{false, 1.0, 18, 1, 26, 1, 1},    // the empty category's row
                                           PagingCase{true, 1.5, 27, 100, 31, 4, 7},   // Trunc(855 / 27)
                                           PagingCase{false, 1.0, 480, 3, 1, 3, 1},
                                           // Taller than the band, or no height: no row fits a page.
                                           PagingCase{false, 1.0, 481, 3, 0, 0, 0},
                                           PagingCase{true, 1.0, 0, 3, 0, 0, 0}));

TEST(EmployeeListPrint, ColumnsFitThePaper) {
    std::array<int, 13> widths{37, 40, 150, 40, 100, 100, 60, 300, 60, 90, 90, 180, 180};
    // The limit is 840 for B5 and 1000 for A4, multiplied by the scale: 840 * 1.25 = 1050.
    EXPECT_EQ(WidthLimit(false, 1.0), 840);
    EXPECT_EQ(WidthLimit(true, 1.0), 1000);
    EXPECT_EQ(WidthLimit(false, 1.25), 1050);
    // The default widths take 827 in either pass.
    EXPECT_TRUE(PassFits(widths, 1, 840));
    EXPECT_TRUE(PassFits(widths, 2, 840));
    widths[7] = 314;  // "住所": pass 1 takes 841
    EXPECT_FALSE(PassFits(widths, 1, 840));
    EXPECT_TRUE(PassFits(widths, 1, 1000));
    EXPECT_TRUE(PassFits(widths, 2, 840));
    // Back to the default, so that only pass 2 is too wide in the next checks.
    widths[7] = 300;
    widths[12] = 194;  // "備考": pass 2 takes 841
    EXPECT_TRUE(PassFits(widths, 1, 840));
    EXPECT_FALSE(PassFits(widths, 2, 840));
    // Columns 0 to 2 are repeated in pass 2, so its rows still show number, ID and name.
    EXPECT_EQ(PassColumns(2), QList<int>({0, 1, 2, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(LeftAligned(1, 7));
    // Column 7 is not among the columns of pass 2, so it is left aligned in pass 1 only.
    EXPECT_FALSE(LeftAligned(2, 7));
    EXPECT_TRUE(LeftAligned(2, 12));
}
