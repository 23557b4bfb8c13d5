// The data table's views on a data folder of 999 employees with a full year: twelve months, five
// bonuses and the year-end adjustment, with work-day records and fixed pay. Each view is timed beside
// one plain read of the files it needs (open, read whole, close), in the same run; the counter
// "ratio" is the view's time over that read's.
#include "BenchSupport.h"
#include "DataTableModel.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "TextFormats.h"

#include <benchmark/benchmark.h>

using namespace kestrow;
using namespace kestrow::bench;

namespace {

// Builds the data folder once.
void MakeDataFolder() {
    static bool made = false;
    if (made) return;
    made = true;
    UseFolder(false);
    FullYearDetails details;
    details.work = AbsenceAndLeave;
    WriteFullYear(MakeFullYear(details), false);
    QByteArray fixed;
    for (int e = 1; e <= Employees; ++e) fixed += FixedPayOf(e).pack();
    Write(KestrowDatFileName, fixed);
}

// The benchmarks here share this one model, built with the data folder at the first call and never
// deleted. Panel fields set by one benchmark stay set for the next unless it puts them back.
DataTableModel& Model() {
    static DataTableModel* m = [] {
        MakeDataFolder();
        auto* model = new DataTableModel;
        model->panel.year = QStringLiteral("2026");
        model->panel.category = QStringLiteral("1");
        model->SetRowHeadings();
        return model;
    }();
    return *m;
}

void BM_MonthViewAllCategories(benchmark::State& state) {
    DataTableModel& m = Model();
    m.panel.month = QStringLiteral("5");
    m.panel.allCategories = true;
    m.panel.categoryShown = false;
    TimeBeside(state, {PayFilePath("2026"), WorkFilePath("2026"), NameFilePath()}, [&] { m.ShowMonthView(); });
    // A wrong size turns the result into an error, so a view that failed to load everybody can't
    // pass as a fast one.
    if (m.ColCount() != Employees + 2) state.SkipWithError("wrong column count");
    // The two flags go back so that the later benchmarks run with a single category.
    m.panel.allCategories = false;
    m.panel.categoryShown = true;
}
BENCHMARK(BM_MonthViewAllCategories)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PersonYearView(benchmark::State& state) {
    DataTableModel& m = Model();
    m.panel.id = QStringLiteral("500");
    m.panel.name = U("社員500");
    m.panel.category = QStringLiteral("1");
    m.SelectedName = m.panel.name;
    TimeBeside(state, {PayFilePath("2026"), WorkFilePath("2026")}, [&] { m.ShowPersonView(); });
    if (m.Cell(0, 0) != U("社員500殿")) state.SkipWithError("no year view");
}
BENCHMARK(BM_PersonYearView)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FixedPayView(benchmark::State& state) {
    DataTableModel& m = Model();
    // The month benchmark calls ShowMonthView() too; here the month text asks for fixed pay, and
    // the plain read beside it takes KestrowDatPath() in place of the pay and work files.
    m.panel.month = U("固定給");
    m.panel.idList.clear();
    for (int e = 1; e <= Employees; ++e) m.panel.idList << FormatId3(e);
    TimeBeside(state, {KestrowDatPath(), NameFilePath()}, [&] { m.ShowMonthView(); });
    if (m.ColCount() != Employees + 2) state.SkipWithError("wrong column count");
}
BENCHMARK(BM_FixedPayView)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
