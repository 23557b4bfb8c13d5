#include "PageFile.h"

#include "Codec.h"
#include "DataTableModel.h"
#include "Errors.h"
#include "Globals.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

using namespace kestrow;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A month table of `people` employees and "合計", 28 rows: heading "社員n" and amounts n * 1000 + r.
void FillTable(DataTableModel& grid, int people) {
    grid.SetRowCount(28);
    grid.SetColCount(people + 2);
    grid.SetCell(0, 0, U("5月"));
    for (int r = 1; r < 28; ++r) grid.SetCell(0, r, QStringLiteral("row%1").arg(r));
    for (int c = 1; c <= people; ++c) {
        grid.SetCell(c, 0, U("社員") + QString::number(c));
        for (int r = 1; r < 28; ++r) grid.SetCell(c, r, QString::number(c * 1000 + r));
    }
    grid.SetCell(people + 1, 0, U("合計"));
}

QStringList Headings(const DataTableModel& grid) {
    QStringList h;
    for (int c = 0; c < grid.ColCount(); ++c) h << grid.Cell(c, 0);
    return h;
}

struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    DataTableModel grid;
    QString path = folder.file(PageFile::FileName);
};

}  // namespace

TEST(PageFile, PageCounts) {
    const struct {
        int columns, perPage, pages;
    } cases[] = {{27, 10, 3}, {21, 8, 3}, {11, 10, 1}, {12, 10, 2}, {2, 10, 1}, {1, 10, 0}, {27, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(PageFile::PageCount(c.columns, c.perPage), c.pages) << c.columns << "/" << c.perPage;
}

TEST(PageFile, RecordsHoldThePagesAtTheirOffsets) {
    Fixture f;
    FillTable(f.grid, 20);  // 21 columns
    f.grid.SetCell(3, 0, U("長谷川あいうえお"));  // 8 double-byte characters, 16 bytes
    EXPECT_EQ(PageFile::Save(f.grid, 8, f.path), 3);
    EXPECT_EQ(f.grid.ColCount(), 9);  // page 1 in the grid
    EXPECT_EQ(f.grid.Cell(8, 1), QStringLiteral("8001"));

    const QByteArray bytes = f.folder.read(PageFile::FileName);
    ASSERT_EQ(bytes.size(), 21228);
    EXPECT_EQ(PrintPageRecord::Size, 7076);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(RecordBytes::readInt32(bytes.constData(), (p - 1) * 7076), p);
    // Record 3 holds grid columns 17 to 20 in page columns 1 to 4, then "合計" in 5.
    const char* third = bytes.constData() + 2 * 7076;
    EXPECT_EQ(PrintPageRecord::CellOffset(1, 0), 4);
    EXPECT_EQ(PrintPageRecord::CellOffset(2, 3), 4 + 416 + 3 * 13);
    EXPECT_EQ(Codec::decode(RecordBytes::readStr(third, PrintPageRecord::CellOffset(1, 0), 12)), U("社員17"));
    EXPECT_EQ(QByteArray(third + PrintPageRecord::CellOffset(2, 3) + 1, 5), QByteArray("18003"));
    EXPECT_EQ(third[PrintPageRecord::CellOffset(2, 3)], 5);
    EXPECT_EQ(Codec::decode(RecordBytes::readStr(third, PrintPageRecord::CellOffset(5, 0), 12)), U("合計"));
    EXPECT_EQ(third[PrintPageRecord::CellOffset(6, 0)], 0);  // no column
    // The long name is cut to 12 bytes.
    const char* first = bytes.constData();
    EXPECT_EQ(first[PrintPageRecord::CellOffset(3, 0)], 12);
    EXPECT_EQ(QByteArray(first + PrintPageRecord::CellOffset(3, 0) + 1, 12), Codec::encode(U("長谷川あいう")));

    EXPECT_EQ(PageFile::RecordCount(f.path), 3);
    const auto page2 = PageFile::ReadPage(f.path, 2);
    ASSERT_TRUE(page2);
    EXPECT_EQ(page2->text(1, 0), U("社員9"));
    EXPECT_FALSE(PageFile::ReadPage(f.path, 4));

    // Back: every column again, texts cut to 12 bytes, the file erased.
    ASSERT_TRUE(PageFile::Restore(f.grid, 8, f.path));
    EXPECT_EQ(f.grid.ColCount(), 22);
    EXPECT_EQ(f.grid.Cell(21, 0), U("合計"));
    EXPECT_EQ(f.grid.Cell(20, 27), QStringLiteral("20027"));
    EXPECT_EQ(f.grid.Cell(3, 0), U("長谷川あいう"));
    EXPECT_FALSE(f.folder.exists(PageFile::FileName));
    EXPECT_FALSE(PageFile::Restore(f.grid, 8, f.path));  // no file: nothing changes
    EXPECT_EQ(f.grid.ColCount(), 22);
}

TEST(PageFile, CutInsideADoubleByteCharacterDropsTheHalf) {
    Fixture f;
    FillTable(f.grid, 1);
    f.grid.SetCell(1, 0, U("A長谷川あいうえ"));  // 15 bytes: the 12th is a lead byte
    PageFile::Save(f.grid, 10, f.path);
    const QByteArray bytes = f.folder.read(PageFile::FileName);
    EXPECT_EQ(bytes.mid(PrintPageRecord::CellOffset(1, 0) + 1, 12), Codec::encode(U("A長谷川あいうえ")).left(12));
    PageFile::Restore(f.grid, 10, f.path);
    EXPECT_EQ(f.grid.Cell(1, 0), U("A長谷川あい"));
}

// Only trailing columns without a heading go: an empty heading inside the table keeps every
// later column.
TEST(PageFile, RestoreDropsOnlyTrailingColumnsWithoutHeading) {
    Fixture f;
    FillTable(f.grid, 6);  // 8 columns, "合計" in 7
    f.grid.SetCell(3, 0, QString());
    PageFile::Save(f.grid, 5, f.path);  // 2 pages: 11 columns back before the cut
    PageFile::Restore(f.grid, 5, f.path);
    EXPECT_EQ(Headings(f.grid), (QStringList{U("5月"), U("社員1"), U("社員2"), QString(), U("社員4"), U("社員5"),
                                             U("社員6"), U("合計")}));
    EXPECT_EQ(f.grid.Cell(3, 5), QStringLiteral("3005"));
}

// Pages and lengths outside their range are clamped: the grid is never written outside itself.
TEST(PageFile, RestoreClampsPageNumbersAndLengths) {
    Fixture f;
    f.grid.SetRowCount(28);
    f.grid.SetColCount(5);
    QByteArray content;
    for (int32_t page : {99, -7}) {
        PrintPageRecord r;
        r.page = page;
        r.cells[0][0] = page > 0 ? QByteArray("late") : QByteArray("early");
        r.cells[1][0] = "x";
        QByteArray image = r.pack();
        image[PrintPageRecord::CellOffset(2, 1)] = char(200);  // length byte beyond the field
        std::memset(image.data() + PrintPageRecord::CellOffset(2, 1) + 1, 'A', 12);
        content += image;
    }
    content += QByteArray(100, '\0');  // a part of a record
    f.folder.write(PageFile::FileName, content);
    ASSERT_TRUE(PageFile::Restore(f.grid, 4, f.path));
    EXPECT_EQ(Headings(f.grid), (QStringList{QString(), "early", "x", QString(), QString(), "late", "x"}));
    EXPECT_EQ(f.grid.Cell(2, 1), QStringLiteral("AAAAAAAAAAAA"));
    EXPECT_EQ(f.grid.Cell(6, 1), QStringLiteral("AAAAAAAAAAAA"));
}

TEST(PageFile, PageWidthIsAtMostSeventeenColumns) {
    Fixture f;
    FillTable(f.grid, 30);
    EXPECT_EQ(PageFile::Save(f.grid, 40, f.path), 2);
    EXPECT_EQ(f.grid.ColCount(), 18);
    PageFile::Restore(f.grid, 40, f.path);
    EXPECT_EQ(f.grid.ColCount(), 32);
    EXPECT_EQ(f.grid.Cell(31, 0), U("合計"));
}

// The file is read within its own bound: a table of every employee at one column a page fits it; a
// longer file is refused before anything changes, and a table that would need more pages is not
// written (so a file the program writes can always be read back).
TEST(PageFile, PagesStayWithinTheirBound) {
    Fixture f;
    FillTable(f.grid, 1004);  // 999 employees with subtotals and the total: 1,005 data columns
    EXPECT_EQ(PageFile::Save(f.grid, 1, f.path), 1005);
    EXPECT_EQ(PageFile::RecordCount(f.path), 1005);
    ASSERT_TRUE(PageFile::Restore(f.grid, 1, f.path));
    EXPECT_EQ(f.grid.ColCount(), 1006);

    FillTable(f.grid, PageFile::MaxPages);  // one data column too many at one column a page
    EXPECT_THROW(PageFile::Save(f.grid, 1, f.path), KestrowError);
    EXPECT_EQ(f.grid.ColCount(), PageFile::MaxPages + 2);
    EXPECT_FALSE(f.folder.exists(PageFile::FileName));
    EXPECT_EQ(PageFile::Save(f.grid, 2, f.path), PageFile::MaxPages / 2 + 1);

    for (const int records : {PageFile::MaxPages, PageFile::MaxPages + 1}) {
        SCOPED_TRACE(records);
        PrintPageRecord r;
        r.cells[0][0] = "x";
        QByteArray content;
        for (int p = 1; p <= records; ++p) {
            r.page = p;
            content += r.pack();
        }
        f.folder.write(PageFile::FileName, content);
        f.grid.SetColCount(3);
        if (records <= PageFile::MaxPages) {
            EXPECT_EQ(PageFile::RecordCount(f.path), records);
            EXPECT_EQ(PageFile::ReadPage(f.path, records)->page, records);
            ASSERT_TRUE(PageFile::Restore(f.grid, 1, f.path));
            EXPECT_EQ(f.grid.ColCount(), records + 1);
            continue;
        }
        EXPECT_THROW(PageFile::RecordCount(f.path), IoError);
        EXPECT_THROW(PageFile::ReadPage(f.path, 1), IoError);
        EXPECT_THROW(PageFile::Restore(f.grid, 1, f.path), IoError);
        EXPECT_EQ(f.grid.ColCount(), 3);
        EXPECT_TRUE(f.folder.exists(PageFile::FileName));
    }
}
