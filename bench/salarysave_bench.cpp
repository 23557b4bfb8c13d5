// Saving one month in the salary window (pay, work-day and labour-insurance records, over the
// records already there after the question) on a data folder of 999 employees with a full year:
// twelve months, five bonuses and the year-end adjustment (a pay file of 7.7 MB). The save is timed
// beside one plain read of the pay file (open, read whole, close), in the same run; the counter
// "ratio" is the save's time over that read's.
#include "BenchSupport.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "SalaryRecords.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <benchmark/benchmark.h>

using namespace kestrow;
using namespace kestrow::bench;
using namespace kestrow::SalaryField;

namespace {

// Builds the data folder once.
void MakeDataFolder() {
    static bool made = false;
    if (made) return;
    made = true;
    UseFolder(true);
    Ini::write(Ini::Key::LabourInsuranceData, true);
    WriteFullYear(MakeFullYear(), true);
}

SalaryForm MonthOf(int employee, const QString& month) {
    SalaryForm f;
    f.yearText = QStringLiteral("2026");
    f.monthText = month;
    f.categoryText = QString::number(1 + employee % 5);
    f.idText = FormatId3(employee);
    f.field(EmployeeName) = U("社員") + f.idText;
    for (int k = 1; k <= 26; ++k) f.field(k) = FormatThousands(2000 * k + employee);
    f.field(NetPay) = QStringLiteral("250,000");
    f.field(DaysWorked) = QStringLiteral("19");
    f.field(PaidLeaveYear) = QStringLiteral("5");
    f.workDayVisible = f.labourButtonVisible = f.accidentInsuredVisible = true;
    return f;
}

// Over the records already there: each question is answered OK (the silent default) and the files
// are read again after it, as another program may have changed them meanwhile.
void BM_SaveMonthOverExisting(benchmark::State& state) {
    MakeDataFolder();
    int turn = 0;
    TimeBeside(state, {PayFilePath("2026")}, [&] {
        SalaryForm f = MonthOf(500 + (turn++ % 7), QStringLiteral("5"));
        if (!SaveMonth(f)) std::abort();
    });
}
BENCHMARK(BM_SaveMonthOverExisting)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
