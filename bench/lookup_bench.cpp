// The look-ups of the salary window, the totals table, the employee list and the data table's
// all-categories view on a data folder of 999 employees with a full year: twelve months, five
// bonuses and the year-end adjustment (17,982 pay records, 7.7 MB), with work-day and
// labour-insurance records, fixed pay and check states. Each action is timed beside one plain read
// of the files it reads (open, read whole, close), in the same run; the counter "ratio" is the
// action's time over that read's.
#include "BenchSupport.h"
#include "DataTableModel.h"
#include "EmployeeListModel.h"
#include "EmployeeLookup.h"
#include "FileUtil.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "Records.h"
#include "SalaryEntry.h"
#include "SalaryRecords.h"
#include "TextFormats.h"
#include "TimeCardImport.h"
#include "TotalsModel.h"

#include <benchmark/benchmark.h>

using namespace kestrow;
using namespace kestrow::bench;

namespace {

// Builds the data folder once.
void MakeDataFolder() {
    static bool made = false;
    if (made) return;
    made = true;
    UseFolder(true);
    FullYearDetails details;
    details.info = [](int e, InfoRecord& i) {
        i.address.setText(U("東京都千代田区一丁目") + FormatId3(e));
        i.telephone.setText(QStringLiteral("03-1234-5678"));
        i.birthDate.setText(QStringLiteral("1980/01/01"));
        i.yearEndAdjustment.setText(U("有"));
        i.entryDate.setText(QStringLiteral("2010/04/01"));
        i.dependants = e % 3;
    };
    details.work = AbsenceAndLeave;
    details.labourInsurance = [](int, RHRecord& r) { r.insuredEmployment = r.insuredAccident = true; };
    WriteFullYear(MakeFullYear(details), true);
    QByteArray kestrowDat;
    for (int e = 1; e <= Employees; ++e) {
        kestrowDat += FixedPayOf(e).pack();
        CheckStateRecord c;
        c.category.setText(QString::number(1 + e % 5));
        c.id = e;
        c.year.setText(QStringLiteral("Chk"));
        c.month.setText(QStringLiteral("Chk"));
        for (int k = 1; k <= 13; ++k) c.setValue(k, QStringLiteral("1"));
        kestrowDat += c.pack();
    }
    Write(KestrowDatFileName, kestrowDat);
    Write(QStringLiteral("Kestrow.ini"), U("[区分名]\n区分1=営業\n区分2=製造\n区分3=総務\n").toUtf8());
}

// The salary window choosing an ID in a month: the routine the window runs (the name, then the
// month's load: check states, dependants, hourly wage, category, work-day and labour-insurance
// records, the stored pay record, else the fixed pay and the time-card record), in one read scope.
struct Chosen {
    bool stored = false;
    bool fixed = false;
};
Chosen ChooseEmployeeMonth(const QString& id, const QString& month) {
    SalaryEntryForm form;
    form.yearText = form.yearBoxText = QStringLiteral("2026");
    form.monthText = form.monthBoxText = month;
    form.panelMonthKind = month;
    form.categoryText = QStringLiteral("1");
    form.idText = id;
    form.workDayVisible = true;
    form.accidentInsuredVisible = true;
    SelectEmployee(form);
    Chosen chosen;
    chosen.stored = form.statusText.contains(QStringLiteral("登録済み"));
    chosen.fixed = !chosen.stored && !form.fixedPayNoteVisible && !form.field(SalaryField::BasicPay).isEmpty();
    return chosen;
}

QStringList SalaryFiles() {
    const QString y = QStringLiteral("2026");
    return {PayFilePath(y), KestrowDatPath(), NameFilePath(), InfoFilePath(), WorkFilePath(y), RHFilePath(y)};
}

void BM_ChooseEmployeeMonthStored(benchmark::State& state) {
    MakeDataFolder();
    Chosen c;
    TimeBeside(state, SalaryFiles(), [&] { c = ChooseEmployeeMonth(QStringLiteral("500"), QStringLiteral("12")); });
    if (!c.stored) state.SkipWithError("no stored month");
}
BENCHMARK(BM_ChooseEmployeeMonthStored)->UseManualTime()->Unit(benchmark::kMillisecond);

// A month that holds no record of the ID: the whole pay file is scanned, then the fixed pay.
void BM_ChooseEmployeeMonthFixedPay(benchmark::State& state) {
    MakeDataFolder();
    Chosen c;
    TimeBeside(state, SalaryFiles(), [&] { c = ChooseEmployeeMonth(QStringLiteral("999"), QStringLiteral("99")); });
    if (c.stored || !c.fixed) state.SkipWithError("no fixed pay");
}
BENCHMARK(BM_ChooseEmployeeMonthFixedPay)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening the totals table: headings and labels from the settings, then the current month's sums.
void BM_OpenTotals(benchmark::State& state) {
    MakeDataFolder();
    TotalsModel model;
    TimeBeside(state, {PayFilePath(QStringLiteral("2026")), PathOf(QStringLiteral("Kestrow.ini"))}, [&] {
        model.SetColumnHeadings(true);
        model.LoadRowLabels();
        model.ClearAmounts();
        model.ComputeTotals(QStringLiteral("2026"), QStringLiteral("5"));
        model.SetPeriodLabel(QStringLiteral("5"));
        benchmark::DoNotOptimize(model.FirstOutOfRangeSum());
    });
    const auto expected = TotalsModel::SumRecords(RecordFile::readAll<PayRecord>(PayFilePath(QStringLiteral("2026"))),
                                                  QStringLiteral("5"));
    if (model.Cell(1, 1) != TotalsModel::FormatAmount(expected[0][0])) state.SkipWithError("wrong totals");
}
BENCHMARK(BM_OpenTotals)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TotalsYear(benchmark::State& state) {
    MakeDataFolder();
    TotalsModel model;
    TimeBeside(state, {PayFilePath(QStringLiteral("2026"))},
               [&] { model.ComputeTotals(QStringLiteral("2026"), U("年間合計")); });
}
BENCHMARK(BM_TotalsYear)->UseManualTime()->Unit(benchmark::kMillisecond);

// The employee list of one category (200 of the 999 employees).
void BM_EmployeeListCategory(benchmark::State& state) {
    MakeDataFolder();
    EmployeeListModel model;
    TimeBeside(state, {NameFilePath(), InfoFilePath()}, [&] { model.ReloadList(QStringLiteral("1")); });
    if (model.GridRowCount() != 200 || model.Cell(2, 1) != U("社員005")) state.SkipWithError("wrong list");
}
BENCHMARK(BM_EmployeeListCategory)->UseManualTime()->Unit(benchmark::kMillisecond);

// The data table's month view of all categories as the all-categories box opens it.
void BM_DataTableAllCategoriesBox(benchmark::State& state) {
    MakeDataFolder();
    DataTableModel m;
    m.panel.year = QStringLiteral("2026");
    m.panel.category = QStringLiteral("1");
    m.panel.month = QStringLiteral("5");
    m.SetRowHeadings();
    const QString y = QStringLiteral("2026");
    TimeBeside(state, {PayFilePath(y), WorkFilePath(y), NameFilePath(), InfoFilePath()}, [&] {
        m.panel.allCategories = true;
        m.panel.categoryShown = true;
        m.AllCategoriesClicked();
    });
    if (m.ColCount() != Employees + 2) state.SkipWithError("wrong column count");
}
BENCHMARK(BM_DataTableAllCategoriesBox)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
