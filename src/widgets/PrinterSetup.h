#pragma once
// The program's printer: every printout goes on landscape paper, B5 or A4, on the printer chosen
// last in a report window (PrinterIndex). With no printer installed, printing goes to a PDF file
// that the caller names when the print job starts.
#include <QFont>

class QPrinter;

namespace kestrow {

// Paper codes of PaperSize.
inline constexpr int PaperCodeA4 = 9;
inline constexpr int PaperCodeB5 = 13;

// The one printer object of the program (created on first use, freed when the application ends).
QPrinter& SharedPrinter();

// Make printer PrinterIndex current, set it to B5 (JIS, 182 x 257 mm) or A4 in landscape whatever
// it held before, and take the canvas font from the data folder's settings. Throw KestrowError when
// the printer cannot be selected or refuses the paper.
void SetupPrinterB5Landscape();
void SetupPrinterA4Landscape();

// Makes printer `index` current (it stays current) and gives the paper code it is set to:
// 9 A4, 13 B5, other codes of the same numbering for other papers, 0 for a paper without one.
int GetPrinterPaperSize(int index);

// The canvas font of the last set-up: "Font" "Name" at "Font" "Size" points. A size of 0 or less
// (a size text without digits) leaves the font at the application's default size.
QFont PrinterCanvasFont();
// The size in points as read from the settings, 0 for a text without digits.
int PrinterCanvasFontSize();

}  // namespace kestrow
