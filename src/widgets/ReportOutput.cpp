/*
 * Takes a report's output from a command in its window to a file or a printer. A print job runs in
 * a fixed order on the one shared printer: BeginPrintJob attaches the painter, PlayPrintPage draws
 * the laid-out pages, and EndPrintJob closes the job and checks what came of it. Both ends branch
 * on the printer's output format, so the printer must not be changed in between. The dialogs are
 * replaceable function objects, and an empty one for a file name counts as a cancelled dialog.
 * ChangeReportPrinter passes its choice on through the globals PrinterIndex and PaperSize.
 */
#include "ReportOutput.h"

#include "CsvExport.h"
#include "DialogPlacement.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Messages.h"
#include "PrinterSetup.h"
#include "PrintLayout.h"
#include "TextFormats.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kestrow {

namespace {

// Gives an empty string on cancel, which the callers take as the sign to stop. The default suffix
// is added by the dialog to a name typed without one.
QString saveDialog(QWidget* parent, const QString& title, const QString& suffix, const QString& filter) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(filter);
    dialog.selectFile(QStringLiteral("*.") + suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the program asks its own question
    if (ExecAboveProgram(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

std::function<QString(QWidget*)> ChooseCsvFile = [](QWidget* parent) {
    return saveDialog(parent, U("CSVファイルへ出力"), QStringLiteral("csv"), U("CSVファイル (*.csv)"));
};

std::function<QString(QWidget*)> ChoosePdfFile = [](QWidget* parent) {
    return saveDialog(parent, U("PDF ファイルに印刷"), QStringLiteral("pdf"), U("PDFファイル (*.pdf)"));
};

std::function<void(QWidget*)> ShowPrinterDialog = [](QWidget* parent) {
    QPrintDialog dialog(&SharedPrinter(), parent);
    // It chooses the printer and prints nothing: its title and its button say so.
    dialog.setWindowTitle(U("プリンターの設定"));
    // A button box without an OK button gives null here and is passed over.
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    ExecAboveProgram(dialog);
};

bool ExportGridCsv(QWidget* parent, const QList<QStringList>& rows) {
    const QString chosen = ChooseCsvFile ? ChooseCsvFile(parent) : QString();
    if (chosen.isEmpty()) return false;
    // Resolved before the existence test, so that the question and the write concern the same
    // path.
    const QString path = FileUtil::resolvePath(chosen);
    if (QFileInfo::exists(path) && !ConfirmOkCancel(U("上書きしますか？"))) return false;
    WriteCsvFile(path, rows);
    return true;
}

bool BeginPrintJob(QPainter& painter, QWidget* parent) {
    QPrinter& printer = SharedPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = ChoosePdfFile ? ChoosePdfFile(parent) : QString();
        if (file.isEmpty()) return false;
        // The name must be set before painter.begin, which opens the output. A cancelled dialog
        // has returned by then, with the painter still inactive.
        printer.setOutputFileName(file);
    }
    if (!painter.begin(&printer)) throw KestrowError(U("印刷を開始できません"));
    return true;
}

namespace {

// A whole PDF file ends with its end-of-file marker; a file cut short by a full disk does not.
bool IsWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return false;
    // The last 1024 bytes are enough to find the marker: a file of 5000 bytes is read from 3976
    // on, a shorter one than 1024 from its start. Trimming drops the line end that may follow the
    // marker.
    if (file.size() > 1024 && !file.seek(file.size() - 1024)) return false;
    return file.readAll().trimmed().endsWith("%%EOF");
}

}  // namespace

void EndPrintJob(QPainter& painter) {
    QPrinter& printer = SharedPrinter();
    // Ending the painter completes the output, so it comes before the look at the file or the
    // printer state.
    const bool ended = painter.end();
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        if (!ended || !IsWholePdf(file))
            throw KestrowError(U("PDF ファイル ") + QDir::toNativeSeparators(file) + U(" を書き込めませんでした"));
    } else if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        throw KestrowError(U("印刷できませんでした（プリンター： ") + printer.printerName() + U("）"));
    }
}

QFont HeaderFont(const QFont& body, QPaintDevice* device, int size) {
    // At 600 dpi a size of 12 gives 600 x 12 / 72 = 100 dots.
    const int height = Trunc(double(device->logicalDpiX()) * size / 72);
    if (height <= 0) return body;
    QFont font = body;
    font.setPixelSize(height);
    // The height is the character cell (ascent and descent), as the font's pixel size is not.
    const int cell = QFontMetrics(font, device).height();
    // Scales the pixel size by wanted over measured height: if 100 pixels give a cell of 125, 100
    // x 100 / 125 = 80 brings the cell back to about 100. The result is kept at 1 or more because
    // a font takes no pixel size of 0.
    if (cell > 0 && cell != height) font.setPixelSize(std::max(1, height * height / cell));
    return font;
}

void PlayPrintPage(QPainter& painter, const PrintPage& page, const QFont& body, const QFont& header) {
    // Without a brush the frames stay outlines and do not cover what lies beneath them.
    painter.setBrush(Qt::NoBrush);
    for (const PrintRect& r : page.rects) {
        painter.setPen(QPen(Qt::black, r.pen));
        painter.drawRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    for (const PrintLine& l : page.lines) {
        painter.setPen(QPen(Qt::black, l.pen));
        painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    painter.setPen(QPen(Qt::black, 1));
    for (const PrintText& t : page.texts) {
        painter.setFont(t.header ? header : body);
        // drawText takes the baseline, so the ascent of the font just set is added to the cell's
        // top.
        painter.drawText(t.x, t.y + painter.fontMetrics().ascent(), t.text);
    }
    painter.setFont(body);
}

QString CurrentPrinterName() {
    if (PrinterIndex == -1) return QPrinterInfo::defaultPrinter().printerName();
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // PrinterIndex is a position in the list of installed printers, which may have become shorter
    // since it was stored.
    if (PrinterIndex < 0 || PrinterIndex >= printers.size()) return {};
    return printers.at(PrinterIndex).printerName();
}

QString PrinterHint() { return U("プリンター設定\r\n（現在の設定プリンター： ") + CurrentPrinterName() + U("）"); }

PrinterChange ChangeReportPrinter(QWidget* parent) {
    PrinterChange result;
    if (!ConfirmYesNo(U("プリンターを変更します"))) return result;
    if (ShowPrinterDialog) ShowPrinterDialog(parent);
    // Set even when the dialog was cancelled, since its result is not known here; the steps below
    // then read back the printer as it stands.
    result.changed = true;
    QPrinter& printer = SharedPrinter();
    // Stays -1 for PDF output, or when no installed printer bears the name.
    int index = -1;
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        for (int i = 0; i < printers.size(); ++i)
            if (printers.at(i).printerName() == printer.printerName()) index = i;
    }
    PrinterIndex = index;
    // Selecting the printer that is already current keeps its settings, so this reads the paper
    // chosen in the dialog. PaperSize takes the code even when it is neither A4 nor B5 and
    // paperCode stays empty.
    PaperSize = GetPrinterPaperSize(PrinterIndex);
    if (PaperSize == PaperCodeA4 || PaperSize == PaperCodeB5)
        result.paperCode = PaperSize;
    else
        ShowWarning(U("Ａ４またはＢ５に設定して下さい"));
    result.hint = U("設定プリンター： ") + CurrentPrinterName();
    return result;
}

}  // namespace kestrow
