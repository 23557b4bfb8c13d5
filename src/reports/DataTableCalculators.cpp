// The data table's calculators, its CSV export and the hand-off of a column to the salary window.
#include "BonusPremiumDialog.h"
#include "CashBreakdownDialog.h"
#include "DataGrid.h"
#include "DialogPlacement.h"
#include "DataTableCalculators.h"
#include "DataTableWindow.h"
#include "FileUtil.h"
#include "Globals.h"
#include "MainWindow.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "ReportOutput.h"
#include "SalaryWindow.h"
#include "SettingKeys.h"
#include "StandardRemuneration.h"

#include <QCheckBox>
#include <QComboBox>

namespace kestrow {

namespace {

// Runs the data table's commands over the loaded table: a check on the model or the selection
// comes first, then the calculation, then a message or a modal box with the result. The
// calculations are free functions that take the model and, where needed, the grid's selection as a
// range whose four edges are inclusive. The hand-off to the salary window also reads the panel's
// boxes and goes through the main window's own open command.
CellRange Selected(const DataGrid* grid) {
    const QRect r = grid->SelectionRect();
    return {r.left(), r.top(), r.right(), r.bottom()};
}

}  // namespace

void DataTableWindow::CashBreakdown() {
    if (!MonthColumnsShown(model_)) {
        ShowInformation(U("月別表示にして下さい"));
        return;
    }
    const DenomCounts counts = CountDenominations(model_);
    const QString category = allCategoriesBox_->isChecked() ? QString() : categoryBox_->currentText();
    CashBreakdownDialog dialog(counts, category, this);
    ExecAboveProgram(dialog);
}

void DataTableWindow::BonusPremium() {
    if (!MonthColumnsShown(model_)) {
        ShowInformation(U("賞与表示にして下さい"));
        return;
    }
    BonusPremiumDialog dialog(SumBonusPremiums(model_), this);
    ExecAboveProgram(dialog);
}

void DataTableWindow::StandardRemunerationCommand() {
    const CellRange selection = Selected(grid_);
    // The refusal text doubles as the test: an empty string means the selection can be averaged.
    // It must come before the rates and the average, which rely on an accepted selection.
    if (const QString refusal = RemunerationRefusal(model_, selection); !refusal.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    const int healthRate = Ini::HealthInsuranceRate();
    const int pensionRate = Ini::PensionRate();
    const int32_t average = RemunerationAverage(model_, selection);
    const std::optional<InsuranceTable> table = InsuranceTable::Load(InsuranceFilePath());
    if (!table) {
        ShowInformation(U("Insurance.Datがありません"));
        return;
    }
    ShowInformation(RemunerationMessage(GradeRemuneration(*table, average, healthRate, pensionRate)));
}

void DataTableWindow::AverageCells() { ShowInformation(CellAverageMessage(model_, Selected(grid_))); }

void DataTableWindow::SumCells() { ShowInformation(CellSumMessage(model_, Selected(grid_))); }

void DataTableWindow::RoundDownSelection() { RoundDownCells(model_, Selected(grid_)); }

void DataTableWindow::ExportCsv() { ExportGridCsv(this, GridRows(model_)); }

void DataTableWindow::ReenterSalary() {
    // Column 0 holds the row headings, so there is no data to hand over and the command ends
    // without a message.
    if (SelCol == 0) return;
    const HandOffPanel panel{categoryBox_->currentText(), yearBox_->currentText(), monthBox_->currentText(),
                             idBox_->currentText()};
    // One column is handed over, the leftmost: with columns 3 to 5 selected it is column 3.
    const HandOffResult handOff = SalaryHandOffFor(model_, grid_->SelectionRect().left(), panel);
    if (!handOff.target) {
        ShowInformation(handOff.refusal);
        return;
    }
    // The salary command refuses without "Name.Dat" (opening the employee register instead) and in
    // reference mode; the hand-off then sets nothing.
    MainWindow* main = MainForm();
    const bool opens = FileUtil::existsIn(DataDir, NameFileName) && !main->ReferenceMode();
    main->OpenSalaryEntry();
    // The pointer alone does not prove that the command went through, because a salary window
    // opened earlier is found here as well; hence the separate test of opens.
    auto* salary = qobject_cast<SalaryWindow*>(main->WindowOf(WorkingKind::SalaryEntry));
    if (!opens || !salary) return;
    salary->TakeHandOff(*handOff.target);
}

}  // namespace kestrow
