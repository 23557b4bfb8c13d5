/*
 * Works out where the texts, lines and boxes of pay tables and payslips go and returns them as
 * PrintPage lists; it draws nothing itself. Each layout derives row pitch, margins and column
 * widths from PrintMetrics, then passes them to the shared helpers at the top, which append to the
 * page. Printed and previewed payslips both go through addPayslip, so a change there shows in
 * both. In the grid, column 0 holds the row headings and row 0 the column headings, so data
 * columns count from 1, as do page and sheet numbers.
 */
#include "PrintLayout.h"

#include "Codec.h"
#include "TextFormats.h"

#include <algorithm>

namespace kestrow {

namespace {

void addText(PrintPage& page, int x, int y, const QString& text, bool header = false) {
    // Empty cells leave no entry, and a caller can pass an empty header or footer to leave it out,
    // as the preview does.
    if (!text.isEmpty()) page.texts.append(PrintText{x, y, text, header});
}

// Column 0's headings of every row, centred in w0; `slot` gives each row's place.
void addHeadings(PrintPage& page, const DataTableModel& grid, const PrintMetrics& m, int left, int w0, int top,
                 int pitch, int vOff, const std::function<int(int)>& slot) {
    for (int r = 0; r < grid.RowCount(); ++r) {
        const QString t = grid.Cell(0, r);
        addText(page, left + (w0 - m.textWidth(t)) / 2, top + slot(r) * pitch + vOff, t);
    }
}

// The cells of one grid column: row 0 centred (when `heading`), the others right-aligned.
void addColumn(PrintPage& page, const DataTableModel& grid, const PrintMetrics& m, int col, int x, int w1, int inset,
               int top, int pitch, int vOff, bool heading, const std::function<int(int)>& slot) {
    for (int r = heading ? 0 : 1; r < grid.RowCount(); ++r) {
        const QString t = grid.Cell(col, r);
        const int w = m.textWidth(t);
        // With x 100, w1 80, a text 30 wide and inset 3, the heading starts at 125 and the other
        // cells at 147, ending 3 short of the column's right edge.
        addText(page, r == 0 ? x + (w1 - w) / 2 : x + (w1 - w) - inset, top + slot(r) * pitch + vOff, t);
    }
}

void hline(PrintPage& page, int x1, int x2, int y, int pen) { page.lines.append(PrintLine{x1, y, x2, y, pen}); }
void vline(PrintPage& page, int x, int y1, int y2, int pen) { page.lines.append(PrintLine{x, y1, x, y2, pen}); }

// The emphasised lines across a table: under the headings, the pay total, the deduction total and
// the net pay; `netBottom` adds the bottom edge of the net pay row.
void addSpecialLines(PrintPage& page, const DataTableModel& grid, int x1, int x2, int top, int pitch, int pen,
                     bool netBottom) {
    // Row r has its top edge at top + r * pitch. No slot function is applied, so these rows must
    // not lie below the net pay row, where a payslip shifts its rows down. The pay total gets a
    // line above and below it.
    hline(page, x1, x2, top + pitch, pen);
    hline(page, x1, x2, top + grid.PayTotalRow * pitch, pen);
    hline(page, x1, x2, top + (grid.PayTotalRow + 1) * pitch, pen);
    hline(page, x1, x2, top + grid.DeductTotalRow * pitch, pen);
    hline(page, x1, x2, top + grid.NetPayRow * pitch, pen);
    if (netBottom) hline(page, x1, x2, top + (grid.NetPayRow + 1) * pitch, pen);
}

// The slot function for tables, where each row stays in its own place.
int row(int r) { return r; }

// One payslip: the headings, the cells of column `col`, its boxes and the footer. Rows below the net
// pay row move one slot down, so one empty slot separates them from the rows above.
void addPayslip(PrintPage& page, const DataTableModel& grid, const PrintMetrics& m, int col, int left, int top,
                int pitch, int w0, int w1, int inset, int vOff, int bold, int footerY, const QString& footer,
                const QString& header, int headerX, int headerY) {
    const int rows = grid.RowCount();
    const int net = grid.NetPayRow;
    // With the net pay in row 10, row 10 keeps slot 10 and row 11 goes to slot 12, leaving slot 11
    // empty.
    const auto slot = [net](int r) { return r <= net ? r : r + 1; };
    const int width = w0 + w1;
    addText(page, headerX, headerY, header, true);
    addHeadings(page, grid, m, left, w0, top, pitch, vOff, slot);
    addColumn(page, grid, m, col, left + w0, w1, inset, top, pitch, vOff, false, slot);
    for (int r = 1; r < rows; ++r) hline(page, left, left + width, top + slot(r) * pitch, 1);
    addText(page, left, footerY, footer);

    // With 14 rows and net pay row 11, the upper box covers slots 0 to 11 and ends at 12 pitches;
    // the lower one runs from 13 to 15 pitches, as row 13 sits in slot 14.
    const int upperBottom = top + Trunc(double(net + 1) * pitch);
    page.rects.append(PrintRect{left, top, left + width, upperBottom, bold});
    // When the net pay is the last row there is nothing to put in a second box, and neither the
    // box nor its dividing line is added.
    const bool lower = rows - 1 != net;
    const int lowerTop = top + (net + 2) * pitch;
    const int lowerBottom = top + Trunc(double(rows + 1) * pitch);
    if (lower) page.rects.append(PrintRect{left, lowerTop, left + width, lowerBottom, bold});
    // The bottom edge of the net pay row is left out because the upper box already draws it.
    addSpecialLines(page, grid, left, left + width, top, pitch, bold, false);
    vline(page, left + w0, top, upperBottom, 1);
    if (lower) vline(page, left + w0, lowerTop, lowerBottom, 1);
}

}  // namespace

int ColumnsPerPage(bool b5, int columnWidth, double scale) {
    // A zero width would make the division below infinite. At scale 1 and width 100, B5 takes 7
    // columns and the other paper 8, since a column that fits only partly is not counted.
    if (columnWidth <= 0) return 0;
    return Trunc(double(Round((b5 ? 750 : 890) * scale)) / columnWidth);
}

// ---- Headers ----------------------------------------------------------------------------------------

QString HeaderMonthText(const QString& month) {
    return Codec::byteLength(month) <= 2 ? month + U("月　") : month;
}

QString HeaderPrefix(bool withCategory, const QString& categoryName) {
    return withCategory ? categoryName + U("　") : QString();
}

QString TableHeader(const QString& prefix, const QString& year, const QString& month) {
    return prefix + year + U("年 ") + month;
}

QString PersonTableHeader(const QString& prefix, const QString& year, const QString& name) {
    return prefix + year + U("年 ") + name + U("殿");
}

QString PayslipHeader(const QString& year, const QString& month, const QString& name) {
    // The totals column stands for no person, so its name gets no honorific.
    return year + U("年 ") + month + name + (name == U("合計") ? QString() : U("殿"));
}

// ---- Printing ---------------------------------------------------------------------------------------

TableGeometry TableLayout(bool b5, int rows, int perPage, const PrintMetrics& m) {
    TableGeometry g;
    const double s = m.scale;
    // Truncating keeps the rows within the planned height at the cost of a little space: 23 rows
    // on B5 with factors of 1 give 540 / 23 = 23.47, so a pitch of 23 and a table 529 high.
    // Without rows the pitch is 0, which avoids dividing by zero.
    g.pitch = rows > 0 ? Trunc((b5 ? 540.0 : 600.0) / rows * m.y * s) : 0;
    g.top = Round((b5 ? 90 : 120) * m.y * s);
    g.headerY = Round((b5 ? 60 : 80) * m.y * s);
    g.left = Round(40 * m.x * s);
    g.w0 = Trunc(m.width(0) * m.x);
    g.w1 = Trunc(m.width(1) * m.x);
    // Widths are truncated one by one, as w0 and w1 are, so the sum meets the column edges.
    // Columns are placed in steps of w1, which relies on the data columns sharing one width.
    for (int c = 0; c <= perPage; ++c) g.total += Trunc(m.width(c) * m.x);
    g.inset = Trunc(3 * m.x);
    // Centres the text in its row; it turns negative when the text is taller than the pitch.
    g.vOff = (g.pitch - m.textHeight) / 2;
    return g;
}

PrintPage LayoutTablePage(const DataTableModel& grid, int page, int perPage, bool b5, const QString& header,
                          const PrintMetrics& m) {
    PrintPage out;
    const int rows = grid.RowCount();
    const TableGeometry g = TableLayout(b5, rows, perPage, m);
    const int bottom = g.top + Trunc(double(g.pitch) * rows);

    addText(out, g.left + g.w0, g.headerY, header, true);
    addHeadings(out, grid, m, g.left, g.w0, g.top, g.pitch, g.vOff, row);
    for (int i = 1; i <= perPage; ++i) {
        // With 10 columns per page, page 2 starts at column 11. The last page may run out of
        // columns, but its frame and inner lines still span the full page, leaving the rest blank.
        const int col = (page - 1) * perPage + i;
        if (col > grid.ColCount() - 1) break;
        addColumn(out, grid, m, col, g.left + g.w0 + (i - 1) * g.w1, g.w1, g.inset, g.top, g.pitch, g.vOff, true, row);
    }

    out.rects.append(PrintRect{g.left, g.top, g.left + g.total, bottom, 5});
    // Tables have no gap after the net pay row, so its bottom line has to be asked for here,
    // unlike in addPayslip.
    addSpecialLines(out, grid, g.left, g.left + g.total, g.top, g.pitch, 5, true);
    vline(out, g.left + g.w0, g.top, g.top + g.pitch * rows, 5);
    for (int i = 1; i <= perPage - 1; ++i) vline(out, g.left + g.w0 + i * g.w1, g.top, bottom, 1);
    for (int r = 1; r < rows; ++r) hline(out, g.left, g.left + g.total, g.top + r * g.pitch, 1);
    return out;
}

// Column 0 holds headings, so halving the full column count rounds the payslips up to whole
// sheets: 6 columns are 5 payslips on 3 sheets.
int PayslipSheetCount(int columnCount) { return std::max(0, columnCount) / 2; }

PayslipGeometry PayslipLayout(int rows, int netPayRow, const PrintMetrics& m) {
    PayslipGeometry g;
    const double s = m.scale;
    // Without a lower box the payslip is one slot shorter, and it starts further down the page.
    const bool netLast = rows - 1 == netPayRow;
    g.top = Round((netLast ? 80 : 60) * m.y * s);
    g.headerY = Round((netLast ? 50 : 30) * m.y * s);
    g.pitch = rows > 0 ? Trunc(540.0 / rows * m.y * s) : 0;
    g.leftL = Round(120 * m.x * s);
    g.leftR = Round(600 * m.x * s);
    g.w0 = Trunc(m.width(0) * m.x);
    g.w1 = Trunc(m.width(1) * m.x);
    g.inset = Trunc(3 * m.x);
    g.gap = Trunc(2 * m.y);
    g.vOff = (g.pitch - m.textHeight) / 2;
    return g;
}

PrintPage LayoutPayslipSheet(const DataTableModel& grid, int sheet, const std::function<QString(int col)>& header,
                             const QString& footer, const PrintMetrics& m) {
    PrintPage out;
    const int rows = grid.RowCount();
    const PayslipGeometry g = PayslipLayout(rows, grid.NetPayRow, m);
    // Counts the slots, including the empty one when rows follow the net pay. With 20 rows, top
    // 60, pitch 27 and gap 2 the footer lies at 60 + 21 * 27 + 6 = 633.
    const int footerY = g.top + Trunc(double(rows - 1 == grid.NetPayRow ? rows : rows + 1) * g.pitch) + 3 * g.gap;
    for (int side = 0; side < 2; ++side) {
        // Sheet 1 takes columns 1 and 2, sheet 3 columns 5 and 6. When the right-hand column does
        // not exist, the loop ends before `header` is called for it and that half stays blank.
        const int col = 2 * sheet - 1 + side;
        if (col > grid.ColCount() - 1) break;
        const int left = side == 0 ? g.leftL : g.leftR;
        addPayslip(out, grid, m, col, left, g.top, g.pitch, g.w0, g.w1, g.inset, g.vOff, 5, footerY, footer,
                   header(col), left, g.headerY);
    }
    return out;
}

// ---- Preview ----------------------------------------------------------------------------------------

QSize PreviewImageSize(bool payslip, bool b5, double scale, double zoom) {
    // A payslip preview ignores the paper size; its 475 is half the B5 width, in keeping with the
    // single payslip that LayoutPreviewPage draws.
    const int a = payslip ? 475 : b5 ? 950 : 1080;
    return QSize(Round(a * scale * zoom), Round(550 * scale * zoom));
}

PrintPage LayoutPreviewPage(const DataTableModel& grid, bool payslip, const QString& footer, double zoom,
                            const PrintMetrics& m) {
    PrintPage out;
    const int rows = grid.RowCount();
    const int cols = grid.ColCount();
    const double s = m.scale;
    // The preview computes its own geometry instead of using TableLayout or PayslipLayout: a
    // smaller height of 450, zoom in each factor, and the grid's columns all on one page.
    const int pitch = rows > 0 ? Trunc(450.0 / rows * m.y * s * zoom) : 0;
    const int top = payslip ? Round((rows - 1 == grid.NetPayRow ? 60 : 55) * m.y * s * zoom) : Round(70 * m.y * s * zoom);
    // Two columns mean the headings and one data column; PreviewHeader makes the same test, so the
    // two have to change together.
    const int left = Round((cols == 2 ? 120 : 40) * m.x * s * zoom);
    const int w0 = Round(m.width(0) * m.x * zoom);
    const int w1 = Round(m.width(1) * m.x * zoom);
    const int total = w0 + (cols - 1) * w1;
    const int gap = Trunc(2 * m.y * zoom);
    const int inset = Trunc(3 * m.x * zoom);
    const int vOff = (pitch - m.textHeight) / 2;

    if (payslip) {
        const bool netLast = rows - 1 == grid.NetPayRow;
        const int footerY = top + (netLast ? rows : rows + 1) * pitch + 2 * gap;
        // The preview shows column 1. Header and footer are passed empty: PreviewHeader supplies
        // the header, and the footer is added next at the x that PreviewHeader uses for two
        // columns.
        addPayslip(out, grid, m, 1, left, top, pitch, w0, w1, inset, vOff, 2, footerY, QString(), QString(), 0, 0);
        addText(out, Round(120 * s * zoom), footerY, footer);
        return out;
    }

    const int bottom = top + Trunc(double(pitch) * rows);
    addHeadings(out, grid, m, left, w0, top, pitch, vOff, row);
    for (int c = 1; c < cols; ++c)
        addColumn(out, grid, m, c, left + w0 + (c - 1) * w1, w1, inset, top, pitch, vOff, true, row);
    out.rects.append(PrintRect{left, top, left + total, bottom, 2});
    addSpecialLines(out, grid, left, left + total, top, pitch, 2, true);
    vline(out, left + w0, top, top + pitch * rows, 2);
    // The last of these lines, at c = cols - 1, falls on the right edge of the frame, left +
    // total.
    for (int c = 1; c < cols; ++c) vline(out, left + w0 + c * w1, top, bottom, 1);
    for (int r = 1; r < rows; ++r) hline(out, left, left + total, top + r * pitch, 1);
    return out;
}

PrintText PreviewHeader(const DataTableModel& grid, const QString& header, double zoom, const PrintMetrics& m) {
    const double s = m.scale;
    if (grid.ColCount() == 2) return PrintText{Round(120 * s * zoom), Round(30 * s * zoom), header, true};
    // Starts the header to the right of the heading column, past the left margin of 40.
    return PrintText{Round((m.width(0) + 40) * s * zoom), Round(40 * s * zoom), header, true};
}

bool PreviewZoomSteps::out() {
    // At the limit the step stays as it is, and false tells the caller that nothing changed.
    if (step_ <= Min) return false;
    --step_;
    return true;
}

bool PreviewZoomSteps::in() {
    if (step_ >= Max) return false;
    ++step_;
    return true;
}

}  // namespace kestrow
