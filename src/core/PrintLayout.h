#pragma once
// Where the data table's printouts and their preview put every text and line: the table cut into
// pages of k data columns on B5 or A4 landscape, the payslips two to a B5 sheet, and the preview
// image of a page or a payslip at a zoom. The layout only says what to draw; the windows play it
// on a painter of the printer or of the preview image.
//
// Positions follow the grid on screen: x and y are the device's dots per inch over the grid's,
// horizontally and vertically; scale is the screen scale. Positions are rounded half to even,
// row pitches cut toward zero.
#include "DataTableModel.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

namespace kestrow {

struct PrintText {
    int x = 0;
    int y = 0;  // top of the text's cell
    QString text;
    bool header = false;  // drawn in the header font
    bool operator==(const PrintText&) const = default;
};

struct PrintLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 1;
    bool operator==(const PrintLine&) const = default;
};

// A frame from (left, top) to (right, bottom), not filled.
struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int pen = 1;
    bool operator==(const PrintRect&) const = default;
};

struct PrintPage {
    QList<PrintText> texts;
    QList<PrintLine> lines;
    QList<PrintRect> rects;
};

// What the layout needs of the device and of the grid on screen.
struct PrintMetrics {
    double x = 1;      // device dots per inch over the grid's, horizontally
    double y = 1;      // the same vertically
    double scale = 1;  // the screen scale
    std::function<int(const QString&)> textWidth;  // in the body font on the device
    int textHeight = 0;                             // of "W" in the body font on the device
    QList<int> columnWidths;                        // the grid's columns on screen, column 0 first
    int defaultWidth = 0;                           // the grid's default column width on screen
    int width(int col) const { return col >= 0 && col < columnWidths.size() ? columnWidths.at(col) : defaultWidth; }
};

// Data columns per printed page: Trunc(Round(L x scale) / width) with L 750 on B5 and 890 on A4;
// 0 for a column wider than the page (or of no width).
int ColumnsPerPage(bool b5, int columnWidth, double scale);

// ---- Headers -------------------------------------------------------------------------------------

// The month of a header: a month text of at most 2 bytes followed by "月　", any other as it is.
QString HeaderMonthText(const QString& month);
// The prefix of a table header: the category's display name and a full-width space when the header
// shows the category, else empty.
QString HeaderPrefix(bool withCategory, const QString& categoryName);
// prefix + year + "年 " + month (a month table) or + name + "殿" (one employee's year).
QString TableHeader(const QString& prefix, const QString& year, const QString& month);
QString PersonTableHeader(const QString& prefix, const QString& year, const QString& name);
// year + "年 " + month + name + "殿"; without "殿" for the name "合計".
QString PayslipHeader(const QString& year, const QString& month, const QString& name);

// ---- Printing ------------------------------------------------------------------------------------

struct TableGeometry {
    int pitch = 0;    // row pitch
    int top = 0;      // top of the table
    int headerY = 0;  // the header line
    int left = 0;
    int w0 = 0;     // column 0
    int w1 = 0;     // a data column
    int total = 0;  // width of column 0 and k data columns
    int inset = 0;  // right inset of an amount
    int vOff = 0;   // text offset in a row
};
TableGeometry TableLayout(bool b5, int rows, int perPage, const PrintMetrics& m);

// Page `page` (from 1) of the table at `perPage` data columns a page, with its header text.
PrintPage LayoutTablePage(const DataTableModel& grid, int page, int perPage, bool b5, const QString& header,
                          const PrintMetrics& m);

// The sheets of the payslips: one for every two data columns.
int PayslipSheetCount(int columnCount);

struct PayslipGeometry {
    int pitch = 0;
    int top = 0;
    int headerY = 0;
    int leftL = 0;  // left edge of the left payslip
    int leftR = 0;  // of the right one
    int w0 = 0;
    int w1 = 0;
    int inset = 0;
    int gap = 0;
    int vOff = 0;
};
PayslipGeometry PayslipLayout(int rows, int netPayRow, const PrintMetrics& m);

// Sheet `sheet` (from 1): the payslip of grid column 2 x sheet - 1 on the left and of 2 x sheet on
// the right while that column exists. `header` gives the header text of a column's payslip.
PrintPage LayoutPayslipSheet(const DataTableModel& grid, int sheet, const std::function<QString(int col)>& header,
                             const QString& footer, const PrintMetrics& m);

// ---- Preview -------------------------------------------------------------------------------------

// The preview image: 475 (a payslip), 950 (a B5 table) or 1080 (an A4 table) by 550, x scale x zoom.
QSize PreviewImageSize(bool payslip, bool b5, double scale, double zoom);

// The page or the payslip (of grid column 1) that the grid holds, drawn like the printout at the
// zoom with pens 2 and 1. m.x and m.y are the image's dots per inch over the grid's.
PrintPage LayoutPreviewPage(const DataTableModel& grid, bool payslip, const QString& footer, double zoom,
                            const PrintMetrics& m);

// Where the preview draws its header: at (120, 30) x scale x zoom for a grid of 2 columns, else at
// ((width of column 0 + 40) x scale x zoom, 40 x scale x zoom).
PrintText PreviewHeader(const DataTableModel& grid, const QString& header, double zoom, const PrintMetrics& m);

// The zoom of the preview as a whole step from 6 (60 %) to 10 (100 %).
class PreviewZoomSteps {
public:
    static constexpr int Min = 6;
    static constexpr int Max = 10;
    int step() const { return step_; }
    double zoom() const { return step_ / 10.0; }
    bool out();  // one step smaller; false at 60 %
    bool in();   // one step larger; false at 100 %
    void reset() { step_ = Max; }

private:
    int step_ = Max;
};

}  // namespace kestrow
