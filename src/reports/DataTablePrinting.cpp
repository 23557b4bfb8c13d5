// The data table's printouts (the table in pages of k data columns, the payslips two to a B5 sheet),
// the page file that holds the table while a preview shows one page of it, the two previews and the
// printer set-up.
#include "DataTableWindow.h"

#include "Codec.h"
#include "DataGrid.h"
#include "Globals.h"
#include "MessageBoxes.h"
#include "PageFile.h"
#include "PanelButton.h"
#include "PrintLayout.h"
#include "PrintPreviewWindow.h"
#include "PrinterSetup.h"
#include "ReportOutput.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QCheckBox>

namespace kestrow {

namespace {

// Prints the table in pages of k columns or as payslips, and previews both. PrintMode carries the
// choice between the methods: 0 is the month table, 1 one person's table (its corner cell holds
// 殿), 2 payslips, 3 a payslip selection still pending. A print run asks for confirmation, sets the
// printer up, begins the job, and only then measures fonts and lays pages out for that device. A
// preview first saves the whole table to the page file, because the grid then serves to show a
// part of it; RestorePrintPages reads it back.
bool HasPersonMark(const DataTableModel& m) { return m.Cell(0, 0).contains(U("殿")); }

bool IsWorkDayHeading(const QString& heading) {
    return heading == U("労働日数") || heading == U("欠勤日数") || heading == U("有給消化日数") ||
           heading == U("有給消化累計");
}

// The printer's metrics for the layout, with the body font of the printer's canvas.
PrintMetrics PrinterMetrics(const DataTableWindow& w, QPaintDevice* device, const QFont& body) {
    PrintMetrics m;
    const QWidget* grid = w.Grid();
    // Printer dots per screen dot: 600 dpi against 96 gives 6.25. The cast comes before the
    // division, since whole numbers would give 6 and shrink the layout.
    m.x = double(device->logicalDpiX()) / grid->logicalDpiX();
    m.y = double(device->logicalDpiY()) / grid->logicalDpiY();
    m.scale = ScreenScale;
    const QFontMetrics fm(body, device);
    // The lambda holds its own copy of the font metrics, because it is called after this function
    // has returned.
    m.textWidth = [fm](const QString& t) { return fm.horizontalAdvance(t); };
    m.textHeight = fm.height();
    m.columnWidths = w.ColumnWidths();
    m.defaultWidth = w.GridDefaultWidth();
    return m;
}

// Puts a column back where it was taken out of the grid, when the scope ends.
class HiddenColumn {
public:
    // Works for the last column only: the column count is cut to col, so columns further right
    // would be dropped and not brought back. The cells are copied before the cut.
    HiddenColumn(DataTableModel& grid, int col) : grid_(grid), col_(col) {
        for (int r = 0; r < grid.RowCount(); ++r) cells_.append(grid.Cell(col, r));
        grid.SetColCount(col);
    }
    // The column has to exist again before its cells can be written, so the count is raised first.
    // The batch spans both steps.
    ~HiddenColumn() {
        DataTableModel::Batch batch(grid_);
        grid_.SetColCount(col_ + 1);
        for (int r = 0; r < cells_.size(); ++r) grid_.SetCell(col_, r, cells_.at(r));
    }
    HiddenColumn(const HiddenColumn&) = delete;
    HiddenColumn& operator=(const HiddenColumn&) = delete;

private:
    DataTableModel& grid_;
    int col_;
    QStringList cells_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Columns per page, headers

QList<int> DataTableWindow::ColumnWidths() const {
    // The list is indexed by model column, whose column 0 is the view's vertical header; data
    // column c is therefore view column c - 1. With 4 model columns the list holds the header
    // width and the widths of view columns 0 to 2.
    QList<int> widths{grid_->verticalHeader()->width()};
    for (int c = 1; c < model_.ColCount(); ++c) widths.append(grid_->columnWidth(c - 1));
    return widths;
}

int DataTableWindow::GridDefaultWidth() const { return grid_->horizontalHeader()->defaultSectionSize(); }

// The first data column stands for the width of them all; a table with no data column uses the
// default width.
int DataTableWindow::ColumnsPerPage() const {
    const int width = model_.ColCount() > 1 ? grid_->columnWidth(0) : GridDefaultWidth();
    return kestrow::ColumnsPerPage(b5Button_->isChecked(), width, ScreenScale);
}

// Takes the number in the panel, not a fresh calculation, so it can be 0; callers pass it through
// CheckPageColumns before they print or save pages.
int DataTableWindow::PageColumns() const { return ParseAmount(columnsPerPageBox_->text()); }

bool DataTableWindow::B5Chosen() const { return b5Button_->isChecked(); }

bool DataTableWindow::CheckPageColumns(int k) const {
    if (k >= 1) return true;
    ShowInformation(U("１ページの印刷列数が０列です\r\n列幅を狭くして下さい"));
    return false;
}

QString DataTableWindow::MonthHeaderText() const { return HeaderMonthText(monthBox_->currentText()); }

QString DataTableWindow::CategoryPrefix() const { return HeaderPrefix(Ini::HeaderWithCategory(), stateLabel_->text()); }

QString DataTableWindow::PreviewHeaderText() const {
    const QString year = yearBox_->currentText();
    switch (PrintMode) {
    case 0:
        return TableHeader(CategoryPrefix(), year, MonthHeaderText());
    case 1:
        return TableHeader(CategoryPrefix(), year, model_.Cell(0, 0));
    // ShownName must already hold the name of the payslip on show; PayslipPreview sets it before
    // it opens the window.
    case 2:
        return PayslipHeader(year, MonthHeaderText(), model_.ShownName);
    default:
        return PrintHeader;
    }
}

// ---------------------------------------------------------------------------------------------
// Printing

void DataTableWindow::PrintTableCommand() {
    // Two columns are the headings and a single data column, which is printed as a payslip instead
    // of a table.
    if (!HasPersonMark(model_) && model_.ColCount() == 2) {
        if (a4Button_->isChecked()) b5Button_->setChecked(true);
        if (!ConfirmOkCancel(U("表のデータを明細書としてＢ５用紙に印刷します"))) return;
        PrintMode = 2;
        PrintPayslips();
        return;
    }
    PrintMode = HasPersonMark(model_) ? 1 : 0;
    PrintTable();
}

void DataTableWindow::PrintTable() {
    const int k = PageColumns();
    if (!CheckPageColumns(k)) return;
    const QString year = yearBox_->currentText();
    model_.FindSpecialRows();
    const int headerSize = Ini::HeaderFontSize();
    const int pages = PageFile::PageCount(model_.ColCount(), k);
    const bool b5 = b5Button_->isChecked();
    b5 ? SetupPrinterB5Landscape() : SetupPrinterA4Landscape();
    if (!ConfirmOkCancel((b5 ? U("Ｂ５紙に") : U("Ａ４紙に")) + QString::number(pages) + U("枚印刷します"))) return;

    PrintHeader = PrintMode == 1 ? PersonTableHeader(CategoryPrefix(), year, model_.ShownName)
                                 : TableHeader(CategoryPrefix(), year, MonthHeaderText());
    QPainter painter;
    if (!BeginPrintJob(painter, this)) return;
    QPrinter& printer = SharedPrinter();
    const QFont body = PrinterCanvasFont();
    const QFont header = HeaderFont(body, &printer, headerSize);
    const PrintMetrics m = PrinterMetrics(*this, &printer, body);
    for (int p = 1; p <= pages; ++p) {
        PlayPrintPage(painter, LayoutTablePage(model_, p, k, b5, PrintHeader, m), body, header);
        // A new page is started between pages only; with 3 pages that is after 1 and 2, so no
        // blank sheet follows the last.
        if (p < pages) printer.newPage();
    }
    EndPrintJob(painter);
}

// Asks nothing about the data itself: callers confirm and set PrintMode beforehand. The number of
// sheets comes from the column count at this moment, so columns not meant for printing must be
// gone from the model by now.
void DataTableWindow::PrintPayslips() {
    const QString footer = Ini::Footer();
    const QString year = yearBox_->currentText();
    model_.FindSpecialRows();
    const QString month = MonthHeaderText();
    const int headerSize = Ini::HeaderFontSize();
    const int sheets = PayslipSheetCount(model_.ColCount());
    SetupPrinterB5Landscape();

    QPainter painter;
    if (!BeginPrintJob(painter, this)) return;
    QPrinter& printer = SharedPrinter();
    const QFont body = PrinterCanvasFont();
    const QFont header = HeaderFont(body, &printer, headerSize);
    const PrintMetrics m = PrinterMetrics(*this, &printer, body);
    // Called by the layout with a payslip's column, because the slips on one sheet carry different
    // names. PrintHeader keeps the header made last.
    const auto headerOf = [&](int col) {
        PrintHeader = PayslipHeader(year, month, model_.Cell(col, 0));
        return PrintHeader;
    };
    for (int j = 1; j <= sheets; ++j) {
        PlayPrintPage(painter, LayoutPayslipSheet(model_, j, headerOf, footer, m), body, header);
        if (j < sheets) printer.newPage();
    }
    EndPrintJob(painter);
}

void DataTableWindow::PayslipCommand() {
    if (HasPersonMark(model_)) {
        ShowInformation(U("月別表示にして下さい"));
        return;
    }
    if (model_.ColCount() == 2) {
        if (!ConfirmOkCancel(U("表のデータを明細書として印刷します\r\nＢ５紙をセットして下さい"))) return;
        PrintMode = 2;
        PrintPayslips();
        return;
    }
    if (monthBox_->currentText().isEmpty() || yearBox_->currentText().isEmpty() ||
        categoryBox_->currentText().isEmpty()) {
        ShowInformation(U("年･月・区分を選択してね"));
        return;
    }
    if (!idWindowBox_->isChecked()) {
        if (a4Button_->isChecked()) b5Button_->setChecked(true);
        PrintMode = 2;
        // Lives until the function returns, so a hidden total column stays out of both the sheet
        // count and the printing, and comes back after a cancel too.
        std::optional<HiddenColumn> hidden;
        const int last = model_.ColCount() - 1;
        if (model_.Cell(last, 0) == U("合計") && !ConfirmYesNo(U("合計データを明細書として印刷しますか？")))
            hidden.emplace(model_, last);
        // The count includes the heading column, so halving it rounds the payslips up to full
        // sheets: 3 payslips make 4 columns and 2 sheets.
        if (!ConfirmOkCancel(U("表のデータを明細書として印刷します\r\nＢ５紙を ") + QString::number(model_.ColCount() / 2) +
                             U("枚セットして下さい。")))
            return;
        PrintPayslips();
        return;
    }

    // The selection hook has to change this to 2 for anything to be printed. With no hook set it
    // stays 3 and the printing below is skipped.
    PrintMode = 3;
    PrintCategoryText = model_.panel.categoryShown ? categoryBox_->currentText() : U("全区分");
    // The cut is counted in bytes of the encoded text, not in characters, and the result is
    // decoded again.
    PrintMonthText = Codec::decode(Codec::leftBytes(monthBox_->currentText(), 8));
    YearText = Codec::decode(Codec::leftBytes(yearBox_->currentText(), 4));
    QStringList selectedIds;
    if (const auto& select = DataTableHooks().payslipSelection) select(*this, selectedIds);
    if (a4Button_->isChecked()) b5Button_->setChecked(true);
    if (PrintMode == 2) PrintSelectedPayslips(selectedIds);
    (Ini::PaperSetting() == QStringLiteral("B") ? b5Button_ : a4Button_)->setChecked(true);
    ShowWorkData = Ini::ShowWorkDataSetting(true);
}

void DataTableWindow::PrintSelectedPayslips(const QStringList& ids) {
    model_.SetCell(1, 0, QString());
    model_.SetCell(0, 0, MonthHeaderText());
    LoadSelectedPayslips(ids);
    if (!model_.SelectionOk) return;
    // Copies come as complete sets: 2 copies of 3 sheets print 1, 2, 3, 1, 2, 3.
    for (int run = 0; run < PayslipCopies; ++run) PrintPayslips();
}

void DataTableWindow::LoadSelectedPayslips(const QStringList& ids) {
    ReadPanel();
    model_.ResetGrid();
    if (!model_.CheckCategoryYear() || !model_.CheckMonth()) return;
    model_.FindSpecialRows();
    const QStringList kept = model_.panel.idList;
    model_.panel.idList = ids;
    {
        // Restores the panel's own id list when the block ends, also if loading throws. It refers
        // to kept, which outlives the block.
        const struct PutBack {
            DataTableModel& m;
            const QStringList& list;
            ~PutBack() { m.panel.idList = list; }
        } putBack{model_, kept};
        if (model_.panel.month == U("固定給")) {
            model_.LoadFixedPayTable();
            model_.RecalcColumns();
        } else {
            model_.LoadMonthTableForIds();
        }
        // Takes the last loaded column away, so PrintPayslips makes no slip from it: 6 columns
        // become 5, the headings and 4 payslips.
        model_.SetColCount(model_.ColCount() - 1);
    }
    SetBusy(false);
}

// ---------------------------------------------------------------------------------------------
// The page file

void DataTableWindow::SavePrintPages() {
    // A page record has a fixed number of columns, so a larger number in the panel is capped. The
    // capped value is remembered below for reading the file back.
    const int k = std::min(PageColumns(), PrintPageRecord::Columns);
    PageCount = PageFile::PageCount(model_.ColCount(), k);
    model_.ShownName = nameBox_->text();
    PageFile::Save(model_, k, PageFile::Path());
    pageFileColumns_ = k;
}

void DataTableWindow::RestorePrintPages() {
    // The pages are read back at the page width they were written with, even when the paper (and
    // with it the number in the panel) changed meanwhile.
    const int k = pageFileColumns_ > 0 ? pageFileColumns_ : std::min(PageColumns(), PrintPageRecord::Columns);
    // A failed restore leaves the remembered width in place for a later call.
    if (!PageFile::Restore(model_, k, PageFile::Path())) return;
    pageFileColumns_ = 0;
    ApplyColumnWidths();
}

// ---------------------------------------------------------------------------------------------
// Previews

void DataTableWindow::PreviewButtonsEnabled(bool on) {
    for (const char* name : {"previewButton", "payslipPreviewButton"})
        if (auto* b = findChild<PanelButton*>(QString::fromLatin1(name))) b->setEnabled(on);
}

void DataTableWindow::ShowPreview() {
    PrintPreviewWindow preview(this);
    ShowPreviewWindow(preview);
}

void DataTableWindow::PagePreview() {
    if (PreviewOpen != 0) return;
    if (ShowWorkData) {
        int last = 0;
        // Row 0 is the heading row, so last stays 0 when no work-day row exists. Otherwise the
        // rows below the last one are cut: with work-day rows 20 to 23, 24 rows remain.
        for (int r = 1; r < model_.RowCount(); ++r)
            if (IsWorkDayHeading(model_.Cell(0, r))) last = r;
        if (last > 0) model_.SetRowCount(last + 1);
    }
    if (model_.ColCount() == 2) {
        PayslipPreview();
        return;
    }
    PrintMode = HasPersonMark(model_) ? 1 : 0;
    if (!CheckPageColumns(PageColumns())) return;
    SavePrintPages();
    if (auto* b = findChild<PanelButton*>(QStringLiteral("payslipPreviewButton"))) b->setEnabled(false);
    ShowPreview();
}

void DataTableWindow::PayslipPreview() {
    if (PreviewOpen != 0) return;
    if (HasPersonMark(model_)) {
        ShowInformation(U("月別表示にして下さい"));
        return;
    }
    ShowWorkData = Ini::ShowWorkDataSetting(false);
    if (!ShowWorkData) {
        // Here the table is cut from the first work-day row on: a match in row 20 leaves rows 0 to
        // 19. The loop must stop there, as the later rows are gone.
        for (int r = 1; r < model_.RowCount(); ++r)
            if (IsWorkDayHeading(model_.Cell(0, r))) {
                model_.SetRowCount(r);
                break;
            }
    }
    if (a4Button_->isChecked()) b5Button_->setChecked(true);
    if (!CheckPageColumns(PageColumns())) return;
    // Has to precede the cut to two columns, or the other payslips would be missing from the page
    // file.
    SavePrintPages();
    // Must follow SavePrintPages, which sets ShownName from the name box. The heading cell is
    // blanked next, so the name is kept here for the preview's header.
    model_.ShownName = model_.Cell(1, 0);
    {
        DataTableModel::Batch batch(model_);
        model_.SetColCount(2);
        model_.SetCell(1, 0, QString());
    }
    PrintMode = 2;
    // Replaces the count SavePrintPages has just worked out for the full table.
    PageCount = 1;
    if (auto* b = findChild<PanelButton*>(QStringLiteral("previewButton"))) b->setEnabled(false);
    ShowPreview();
    // Fills the heading again from ShownName as it stands once the preview has returned.
    model_.SetCell(1, 0, model_.ShownName);
}

// ---------------------------------------------------------------------------------------------
// Printer

void DataTableWindow::PrinterSetupCommand() {
    const PrinterChange change = ChangeReportPrinter(this);
    if (!change.changed) return;
    // Without a paper code the paper choice stays as it was; a code other than A4 selects B5.
    if (change.paperCode) (*change.paperCode == PaperCodeA4 ? a4Button_ : b5Button_)->setChecked(true);
    if (auto* b = findChild<PanelButton*>(QStringLiteral("printerButton"))) b->setHint(PrinterHint());
}

}  // namespace kestrow
