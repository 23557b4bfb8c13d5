#include "PrintLayout.h"

#include "DataTableModel.h"
#include "Globals.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrow;

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A month table of `people` employees and "合計" with the standard special rows (pay total 12,
// deduction total 24, net pay 25) and `rows` rows.
void FillTable(DataTableModel& grid, int people, int rows = 28) {
    grid.SetRowCount(rows);
    grid.SetColCount(people + 2);
    grid.SetCell(0, 0, U("5月"));
    for (int r = 1; r < rows; ++r) grid.SetCell(0, r, QStringLiteral("r%1").arg(r));
    grid.SetCell(0, 12, U("《支給額合計》"));
    grid.SetCell(0, 24, U("《控除額合計》"));
    if (rows > 25) grid.SetCell(0, 25, U("《差引支給額》"));
    for (int c = 1; c <= people; ++c) {
        grid.SetCell(c, 0, QStringLiteral("N%1").arg(c));
        for (int r = 1; r < rows; ++r) grid.SetCell(c, r, QString::number(c * 100 + r));
    }
    grid.SetCell(people + 1, 0, U("合計"));
    grid.FindSpecialRows();
}

// 600 dots per inch over a 96 dpi grid, screen scale 1; every character 10 dots wide, "W" 40 high.
PrintMetrics Printer600(int columns) {
    PrintMetrics m;
    m.x = m.y = 600.0 / 96;
    m.scale = 1;
    m.textWidth = [](const QString& t) { return int(t.size()) * 10; };
    m.textHeight = 40;
    m.columnWidths = {120};
    for (int c = 1; c < columns; ++c) m.columnWidths.append(73);
    m.defaultWidth = 73;
    return m;
}

const PrintText* TextAt(const PrintPage& page, const QString& text) {
    const auto it = std::find_if(page.texts.begin(), page.texts.end(), [&](const PrintText& t) { return t.text == text; });
    return it == page.texts.end() ? nullptr : &*it;
}

QList<int> HorizontalYs(const PrintPage& page, int pen) {
    QList<int> ys;
    for (const PrintLine& l : page.lines)
        if (l.pen == pen && l.y1 == l.y2) ys.append(l.y1);
    return ys;
}

QList<int> VerticalXs(const PrintPage& page, int pen) {
    QList<int> xs;
    for (const PrintLine& l : page.lines)
        if (l.pen == pen && l.x1 == l.x2) xs.append(l.x1);
    return xs;
}

}  // namespace

TEST(PrintLayout, ColumnsPerPage) {
    const struct {
        bool b5;
        int width;
        double scale;
        int k;
    } cases[] = {
        {true, 73, 1.0, 10},   // 750 / 73
        {false, 73, 1.0, 12},  // 890 / 73
        {true, 91, 1.25, 10},  // Round(937.5) = 938 (half to even) / 91
        {true, 75, 1.0, 10},   // exactly 10
        {true, 751, 1.0, 0},   // wider than the page
        {true, 0, 1.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ColumnsPerPage(c.b5, c.width, c.scale), c.k) << c.width << " " << c.scale;
}

TEST(PrintLayout, Headers) {
    EXPECT_EQ(HeaderMonthText(QStringLiteral("5")), U("5月　"));
    EXPECT_EQ(HeaderMonthText(QStringLiteral("12")), U("12月　"));
    EXPECT_EQ(HeaderMonthText(U("賞与1")), U("賞与1"));
    EXPECT_EQ(HeaderMonthText(U("年調")), U("年調"));  // 4 bytes
    const QString prefix = HeaderPrefix(true, U("正社員"));
    EXPECT_EQ(TableHeader(prefix, QStringLiteral("2026"), HeaderMonthText(QStringLiteral("5"))),
              U("正社員　2026年 5月　"));
    EXPECT_EQ(TableHeader(HeaderPrefix(false, U("正社員")), QStringLiteral("2026"), U("賞与1")), U("2026年 賞与1"));
    EXPECT_EQ(PersonTableHeader(prefix, QStringLiteral("2026"), U("佐藤花子")), U("正社員　2026年 佐藤花子殿"));
    EXPECT_EQ(PayslipHeader(QStringLiteral("2026"), U("5月　"), U("佐藤花子")), U("2026年 5月　佐藤花子殿"));
    EXPECT_EQ(PayslipHeader(QStringLiteral("2026"), U("5月　"), U("合計")), U("2026年 5月　合計"));
}

TEST(PrintLayout, TableGeometryFollowsTheResolution) {
    const PrintMetrics m = Printer600(11);
    const TableGeometry b5 = TableLayout(true, 28, 10, m);
    EXPECT_EQ(b5.pitch, 120);      // Trunc(540 / 28 x 6.25) = Trunc(120.54)
    EXPECT_EQ(b5.top, 562);        // Round(562.5), half to even
    EXPECT_EQ(b5.headerY, 375);
    EXPECT_EQ(b5.left, 250);
    EXPECT_EQ(b5.w0, 750);
    EXPECT_EQ(b5.w1, 456);         // Trunc(456.25)
    EXPECT_EQ(b5.total, 750 + 10 * 456);
    EXPECT_EQ(b5.inset, 18);       // Trunc(18.75)
    EXPECT_EQ(b5.vOff, 40);
    const TableGeometry a4 = TableLayout(false, 32, 12, m);
    EXPECT_EQ(a4.pitch, 117);      // Trunc(600 / 32 x 6.25) = Trunc(117.19)
    EXPECT_EQ(a4.top, 750);
    EXPECT_EQ(a4.headerY, 500);
    // Columns the grid does not have count with the default width.
    PrintMetrics narrow = m;
    narrow.columnWidths = {120, 80};
    EXPECT_EQ(TableLayout(true, 28, 3, narrow).total, 750 + 500 + 2 * 456);
}

// 25 employees and "合計" at 10 columns a page: the third page holds 6 columns inside a frame that
// still spans 10 column widths.
TEST(PrintLayout, LastTablePageKeepsTheFullFrame) {
    DataTableModel grid;
    FillTable(grid, 25);
    ASSERT_EQ(grid.ColCount(), 27);
    const PrintMetrics m = Printer600(27);
    const PrintPage page = LayoutTablePage(grid, 3, 10, true, U("2026年 5月　"), m);
    const TableGeometry g = TableLayout(true, 28, 10, m);

    const PrintText* header = TextAt(page, U("2026年 5月　"));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->header);
    EXPECT_EQ(header->x, g.left + g.w0);
    EXPECT_EQ(header->y, g.headerY);
    EXPECT_FALSE(TextAt(page, QStringLiteral("N20")));
    EXPECT_TRUE(TextAt(page, QStringLiteral("N21")));
    EXPECT_TRUE(TextAt(page, U("合計")));
    // Heading of page column 6 ("合計") centred, an amount of page column 1 right-aligned.
    const PrintText* total = TextAt(page, U("合計"));
    EXPECT_EQ(total->x, g.left + g.w0 + 5 * g.w1 + (g.w1 - 20) / 2);
    EXPECT_EQ(total->y, g.top + g.vOff);
    const PrintText* amount = TextAt(page, QStringLiteral("2103"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->x, g.left + g.w0 + (g.w1 - 40) - g.inset);
    EXPECT_EQ(amount->y, g.top + 3 * g.pitch + g.vOff);
    const PrintText* rowHeading = TextAt(page, QStringLiteral("r7"));
    EXPECT_EQ(rowHeading->x, g.left + (g.w0 - 20) / 2);

    ASSERT_EQ(page.rects.size(), 1);
    EXPECT_EQ(page.rects[0], (PrintRect{g.left, g.top, g.left + g.total, g.top + 28 * g.pitch, 5}));
    // Emphasised: under the headings, both edges of the pay total, the top of the deduction total,
    // both edges of the net pay.
    EXPECT_EQ(HorizontalYs(page, 5), (QList<int>{g.top + g.pitch, g.top + 12 * g.pitch, g.top + 13 * g.pitch,
                                                 g.top + 24 * g.pitch, g.top + 25 * g.pitch, g.top + 26 * g.pitch}));
    EXPECT_EQ(VerticalXs(page, 5), QList<int>{g.left + g.w0});
    EXPECT_EQ(VerticalXs(page, 1).size(), 9);
    EXPECT_EQ(VerticalXs(page, 1).last(), g.left + g.w0 + 9 * g.w1);
    EXPECT_EQ(HorizontalYs(page, 1).size(), 27);
}

TEST(PrintLayout, PayslipSheets) {
    EXPECT_EQ(PayslipSheetCount(6), 3);
    EXPECT_EQ(PayslipSheetCount(5), 2);
    EXPECT_EQ(PayslipSheetCount(2), 1);

    DataTableModel grid;
    FillTable(grid, 4);  // 6 columns: 4 employees and "合計"
    const PrintMetrics m = Printer600(6);
    const auto header = [&](int col) { return QStringLiteral("H") + grid.Cell(col, 0); };
    const PrintPage last = LayoutPayslipSheet(grid, 3, header, U("フッター"), m);
    EXPECT_TRUE(TextAt(last, U("H合計")));
    EXPECT_EQ(std::count_if(last.texts.begin(), last.texts.end(), [](const PrintText& t) { return t.header; }), 1);  // only the left payslip
    const PrintPage second = LayoutPayslipSheet(grid, 2, header, QString(), m);
    const PayslipGeometry g = PayslipLayout(28, 25, m);
    ASSERT_TRUE(TextAt(second, QStringLiteral("HN3")) && TextAt(second, QStringLiteral("HN4")));
    EXPECT_EQ(TextAt(second, QStringLiteral("HN3"))->x, g.leftL);
    EXPECT_EQ(TextAt(second, QStringLiteral("HN4"))->x, g.leftR);
    // The right payslip shows the amounts of its own column; its name only in the header.
    EXPECT_EQ(TextAt(second, QStringLiteral("401"))->x, g.leftR + g.w0 + (g.w1 - 30) - g.inset);
    EXPECT_FALSE(TextAt(second, QStringLiteral("N4")));
}

// Rows below the net pay row: one empty slot, a lower box, the table from Round(60 x Y x S).
TEST(PrintLayout, PayslipWithRowsBelowTheNetPay) {
    DataTableModel grid;
    FillTable(grid, 1, 28);
    grid.SetColCount(2);  // one payslip
    const PrintMetrics m = Printer600(2);
    const PayslipGeometry g = PayslipLayout(28, 25, m);
    EXPECT_EQ(g.top, 375);        // Round(60 x 6.25)
    EXPECT_EQ(g.headerY, 188);    // Round(187.5), half to even
    EXPECT_EQ(g.pitch, 120);
    EXPECT_EQ(g.leftL, 750);
    EXPECT_EQ(g.leftR, 3750);
    EXPECT_EQ(g.gap, 12);
    const PrintPage page = LayoutPayslipSheet(grid, 1, [](int) { return QStringLiteral("H"); }, U("フッター"), m);
    const int w = g.w0 + g.w1;
    EXPECT_EQ(TextAt(page, QStringLiteral("125"))->y, g.top + 25 * g.pitch + g.vOff);
    EXPECT_EQ(TextAt(page, QStringLiteral("126"))->y, g.top + 27 * g.pitch + g.vOff);  // one slot down
    ASSERT_EQ(page.rects.size(), 2);
    EXPECT_EQ(page.rects[0], (PrintRect{g.leftL, g.top, g.leftL + w, g.top + 26 * g.pitch, 5}));
    EXPECT_EQ(page.rects[1], (PrintRect{g.leftL, g.top + 27 * g.pitch, g.leftL + w, g.top + 29 * g.pitch, 5}));
    const PrintText* footer = TextAt(page, U("フッター"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->x, g.leftL);
    EXPECT_EQ(footer->y, g.top + 29 * g.pitch + 3 * g.gap);
    EXPECT_EQ(VerticalXs(page, 1), (QList<int>{g.leftL + g.w0, g.leftL + g.w0}));
}

// A payslip whose last row is the net pay row: no lower box, the table from Round(80 x Y x S) and
// the footer below the upper box.
TEST(PrintLayout, PayslipEndingWithTheNetPay) {
    DataTableModel grid;
    FillTable(grid, 1, 26);
    grid.SetColCount(2);
    ASSERT_EQ(grid.NetPayRow, 25);
    const PrintMetrics m = Printer600(2);
    const PayslipGeometry g = PayslipLayout(26, 25, m);
    EXPECT_EQ(g.top, 500);
    EXPECT_EQ(g.headerY, 312);  // Round(312.5)
    EXPECT_EQ(g.pitch, 129);    // Trunc(540 / 26 x 6.25) = Trunc(129.8)
    const PrintPage page = LayoutPayslipSheet(grid, 1, [](int) { return QStringLiteral("H"); }, U("フッター"), m);
    ASSERT_EQ(page.rects.size(), 1);
    EXPECT_EQ(page.rects[0].bottom, g.top + 26 * g.pitch);
    EXPECT_EQ(TextAt(page, U("フッター"))->y, g.top + 26 * g.pitch + 3 * g.gap);
    EXPECT_EQ(TextAt(page, QStringLiteral("H"))->y, g.headerY);
}

TEST(PrintLayout, PreviewAtAZoom) {
    EXPECT_EQ(PreviewImageSize(false, true, 1, 1), QSize(950, 550));
    EXPECT_EQ(PreviewImageSize(false, false, 1, 1), QSize(1080, 550));
    EXPECT_EQ(PreviewImageSize(true, true, 1.25, 0.6), QSize(356, 412));  // Round(356.25), Round(412.5)

    DataTableModel grid;
    FillTable(grid, 8);  // 10 columns
    PrintMetrics m = Printer600(10);
    m.x = m.y = 1;
    m.textHeight = 8;
    const double z = 0.6;
    const PrintPage page = LayoutPreviewPage(grid, false, QString(), z, m);
    const int pitch = 9;  // Trunc(450 / 28 x 0.6) = Trunc(9.64)
    const int top = 42, left = 24, w0 = 72, w1 = 44;  // Round(70 x .6), Round(40 x .6), Round(120 x .6), Round(43.8)
    ASSERT_EQ(page.rects.size(), 1);
    EXPECT_EQ(page.rects[0], (PrintRect{left, top, left + w0 + 9 * w1, top + 28 * pitch, 2}));
    EXPECT_EQ(HorizontalYs(page, 2).size(), 6);
    EXPECT_EQ(VerticalXs(page, 1).size(), 9);
    EXPECT_EQ(TextAt(page, QStringLiteral("801"))->x, left + w0 + 7 * w1 + (w1 - 30) - 1);  // inset Trunc(1.8)
    EXPECT_EQ(PreviewHeader(grid, QStringLiteral("H"), z, m), (PrintText{Round(160 * 0.6), 24, QStringLiteral("H"), true}));

    DataTableModel slip;
    FillTable(slip, 0);  // 2 columns: a payslip
    slip.SetCell(1, 0, QString());
    const PrintPage p = LayoutPreviewPage(slip, true, U("フッター"), 1.0, m);
    EXPECT_EQ(p.rects.size(), 2);
    EXPECT_EQ(p.rects[0].left, 120);
    EXPECT_EQ(p.rects[0].top, 55);
    EXPECT_EQ(TextAt(p, U("フッター"))->y, 55 + 29 * 16 + 2 * 2);
    EXPECT_EQ(PreviewHeader(slip, QStringLiteral("H"), 1.0, m), (PrintText{120, 30, QStringLiteral("H"), true}));
}

TEST(PrintLayout, ZoomStepsStopAtSixtyPercent) {
    PreviewZoomSteps zoom;
    EXPECT_DOUBLE_EQ(zoom.zoom(), 1.0);
    EXPECT_FALSE(zoom.in());
    QList<double> seen;
    while (zoom.out()) seen.append(zoom.zoom());
    EXPECT_EQ(seen, (QList<double>{0.9, 0.8, 0.7, 0.6}));
    EXPECT_EQ(zoom.step(), 6);
    EXPECT_TRUE(zoom.in());
    EXPECT_EQ(zoom.step(), 7);
    zoom.reset();
    EXPECT_EQ(zoom.step(), 10);
}
