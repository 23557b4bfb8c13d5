// Saving one month in the salary window (pay, work-day and labour-insurance records, over the
// records already there after the question) on a data folder of 999 employees with a full year:
// twelve months, five bonuses and the year-end adjustment (a pay file of 7.7 MB). The save is timed
// beside one plain read of the pay file (open, read whole, close), in the same run; the counter
// "ratio" is the save's time over that read's.
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "SalaryRecords.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

using namespace kestrow;
using namespace kestrow::SalaryField;

namespace {

constexpr int Employees = 999;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

void Write(const QString& name, const QByteArray& bytes) {
    QFile f(Folder().path() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
}

// Builds the data folder once.
void MakeDataFolder() {
    static bool made = false;
    if (made) return;
    made = true;
    DataDir = Folder().path() + QLatin1Char('/');
    ProgramDir = DataDir;
    ShowWorkData = true;
    Ini::write(Ini::Key::LabourInsuranceData, true);
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << QString::number(m);
    for (int b = 1; b <= 5; ++b) months << U("賞与") + QString::number(b);
    months << U("年調");

    QByteArray names, infos, pay, work, rh;
    for (int e = 1; e <= Employees; ++e) {
        const QString id = FormatId3(e);
        const QString category = QString::number(1 + e % 5);
        NameRecord n;
        n.id.setText(id);
        n.name.setText(U("社員") + id);
        names += n.pack();
        InfoRecord i;
        i.id.setText(id);
        i.category.setText(category);
        infos += i.pack();
        PayRecord p;
        p.category.setText(category);
        p.id = e;
        p.year.setText(QStringLiteral("2026"));
        for (int k = 1; k <= 26; ++k) p.setValue(k, FormatThousands(1000 * k + e));
        p.setValue(27, QStringLiteral("12:30"));
        for (const QString& m : std::as_const(months)) {
            p.month.setText(m);
            pay += p.pack();
        }
        for (int m = 1; m <= 12; ++m) {
            WorkRecord w;
            w.id.setText(id);
            w.year.setText(QStringLiteral("2026"));
            w.month.setText(QString::number(m));
            w.daysWorked.setText(QStringLiteral("20.5"));
            w.paidLeaveYear.setText(QString::number(m));
            work += w.pack();
            RHRecord r;
            r.id.setText(id);
            r.category.setText(category);
            r.year.setText(QStringLiteral("2026"));
            r.month.setText(QString::number(m));
            r.grossPay = 300000 + e;
            rh += r.pack();
        }
    }
    Write(NameFileName, names);
    Write(InfoFileName, infos);
    Write(QStringLiteral("2026") + PayFileSuffix, pay);
    Write(QStringLiteral("2026") + WorkFileSuffix, work);
    Write(QStringLiteral("2026") + RHFileSuffix, rh);
}

void PlainRead(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) std::abort();
        benchmark::DoNotOptimize(f.readAll());
        f.close();
    }
}

// Times `action` as the benchmark's time and the plain read of `paths` beside it.
void TimeBeside(benchmark::State& state, const QStringList& paths, const std::function<void()>& action) {
    using Clock = std::chrono::steady_clock;
    double actionSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PlainRead(paths);
        const auto t1 = Clock::now();
        action();
        const auto t2 = Clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double v = std::chrono::duration<double>(t2 - t1).count();
        actionSeconds += v;
        state.SetIterationTime(v);
    }
    state.counters["read_ms"] = benchmark::Counter(readSeconds * 1e3 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(actionSeconds / readSeconds);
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
