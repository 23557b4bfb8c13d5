#pragma once
// What the report windows share for their output: the CSV export of a grid, the start of a print
// job on the shared printer (naming the PDF file when printing goes to PDF), the printer set-up
// command and the hint that names the current printer.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFont;
class QPaintDevice;
class QPainter;
class QWidget;

namespace kestrow {

// The save dialog of a CSV export ("CSVファイル|*.csv", default extension "csv"); the chosen path,
// empty when cancelled. Tests replace it.
extern std::function<QString(QWidget* parent)> ChooseCsvFile;
// The save dialog that names the PDF file of a print job; empty when cancelled. Tests replace it.
extern std::function<QString(QWidget* parent)> ChoosePdfFile;
// The platform's printer set-up dialog on the shared printer (its result is not looked at). Tests
// replace it.
extern std::function<void(QWidget* parent)> ShowPrinterDialog;

// CSV export: the save dialog, "上書きしますか？" (OK/Cancel) for an existing file, then the rows in the
// grid CSV line format as the whole new file. False when nothing was written.
bool ExportGridCsv(QWidget* parent, const QList<QStringList>& rows);

// Starts the print job on the shared printer; false when the user cancelled naming the PDF file.
// Throws KestrowError when the job cannot start. Every report prints between BeginPrintJob and
// EndPrintJob.
bool BeginPrintJob(QPainter& painter, QWidget* parent);
// Ends the print job; throws KestrowError when it wrote nothing: a PDF file that is missing or cut
// short ("PDF ファイル <name> を書き込めませんでした"), or a printer that refused the job.
void EndPrintJob(QPainter& painter);

// The header font of a printout: `body` with a character cell of Trunc(dpi x size / 72) dots on
// the device (dpi its horizontal dots per inch); `body` itself for a size that gives no height.
QFont HeaderFont(const QFont& body, QPaintDevice* device, int size);

struct PrintPage;
// Draws a laid-out page: texts with their cell's top at y (in `header` when marked so, else in
// `body`), lines and frames in black with their pen widths.
void PlayPrintPage(QPainter& painter, const PrintPage& page, const QFont& body, const QFont& header);

// The name of the printer PrinterIndex names (the default printer for -1); empty for the PDF output.
QString CurrentPrinterName();
// "プリンター設定\r\n（現在の設定プリンター： " + name + "）"
QString PrinterHint();

// The printer set-up command of the report windows: "プリンターを変更します" (Yes/No), the set-up dialog,
// then PrinterIndex and PaperSize from the printer now chosen. Gives the paper code (9 A4, 13 B5)
// for the paper buttons, or nothing: after No, and after the warning "Ａ４またはＢ５に設定して下さい"
// for any other paper.
struct PrinterChange {
    bool changed = false;             // the dialog was shown
    std::optional<int> paperCode;     // 9 or 13
    QString hint;                     // "設定プリンター： " + name
};
PrinterChange ChangeReportPrinter(QWidget* parent);

}  // namespace kestrow
