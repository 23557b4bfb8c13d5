#include "PrinterSetup.h"

#include "Errors.h"
#include "Globals.h"
#include "SettingKeys.h"
#include "CsvExport.h"
#include "EmployeeLookup.h"
#include "Settings.h"
#include "TextFormats.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <optional>

namespace kestrow {

namespace {

std::unique_ptr<QPrinter> printer;
std::optional<QFont> canvasFont;  // none before the first set-up
int canvasFontSize = 0;

void FreePrinter() {
    printer.reset();
    canvasFont.reset();
}

// Makes printer `index` of the installed printers current; -1 is the default printer, or the PDF
// output when there is none. Selecting the printer that is already current keeps its settings.
void SelectPrinter(QPrinter& p, int index) {
    QPrinterInfo info;
    if (index == -1) {
        info = QPrinterInfo::defaultPrinter();
    } else {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (index < 0 || index >= printers.size())
            throw KestrowError(QStringLiteral("選択したプリンタがありません"));
        info = printers[index];
    }
    if (info.isNull()) {
        if (p.outputFormat() != QPrinter::PdfFormat) p.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    if (p.outputFormat() == QPrinter::NativeFormat && p.printerName() == info.printerName()) return;
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(info.printerName());
    if (p.outputFormat() != QPrinter::NativeFormat || p.printerName() != info.printerName() || !p.isValid())
        throw KestrowError(QStringLiteral("プリンタ %1 を選択できません").arg(info.printerName()));
}

void SetupLandscape(int paperCode) {
    QPrinter& p = SharedPrinter();
    SelectPrinter(p, PrinterIndex);
    const QPageSize size(paperCode == PaperCodeB5 ? QPageSize::JisB5 : QPageSize::A4);
    if (!p.setPageSize(size) || !p.setPageOrientation(QPageLayout::Landscape))
        throw KestrowError(QStringLiteral("プリンタに用紙 %1 横を設定できません").arg(size.name()));

    // Point sizes on the printer's canvas are laid out at the printer's own resolution.
    canvasFontSize = ParseAmount(Ini::FontSize());
    // A size of 0 or less is no size a font can take: the font keeps the application's default size.
    canvasFont.emplace();
    canvasFont->setFamily(Ini::FontName());
    if (canvasFontSize > 0) canvasFont->setPointSize(canvasFontSize);
}

}  // namespace

QPrinter& SharedPrinter() {
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qAddPostRoutine(FreePrinter);
    }
    return *printer;
}

void SetupPrinterB5Landscape() { SetupLandscape(PaperCodeB5); }
void SetupPrinterA4Landscape() { SetupLandscape(PaperCodeA4); }

int GetPrinterPaperSize(int index) {
    QPrinter& p = SharedPrinter();
    SelectPrinter(p, index);
    return p.pageLayout().pageSize().windowsId();
}

QFont PrinterCanvasFont() { return canvasFont.value_or(QFont()); }
int PrinterCanvasFontSize() { return canvasFontSize; }

}  // namespace kestrow
