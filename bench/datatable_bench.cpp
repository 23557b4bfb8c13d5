// The data table's views on a data folder of 999 employees with a full year: twelve months, five
// bonuses and the year-end adjustment, with work-day records and fixed pay. Each view is timed beside
// one plain read of the files it needs (open, read whole, close), in the same run; the counter
// "ratio" is the view's time over that read's.
#include "DataTableModel.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "TextFormats.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

using namespace kestrow;

namespace {

constexpr int Employees = 999;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// A failed or short write aborts the run, since timings over incomplete data files would mean
// nothing.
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
    ShowWorkData = true;
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << QString::number(m);
    for (int b = 1; b <= 5; ++b) months << U("賞与") + QString::number(b);
    months << U("年調");

    QByteArray names, infos, pay, work, fixed;
    for (int e = 1; e <= Employees; ++e) {
        const QString id = FormatId3(e);
        // Employees go round categories 1 to 5: number 4 gets 5, number 5 gets 1. Number 500
        // therefore falls in category 1, the one BM_PersonYearView sets for it.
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
        // Amounts differ by field and employee: field 3 of employee 500 is 3500, formatted. Field
        // 27 takes a time text instead.
        for (int k = 1; k <= 26; ++k) p.setValue(k, FormatThousands(1000 * k + e));
        p.setValue(27, QStringLiteral("12:30"));
        // One record serves for all 18 periods, with just the month text replaced before each
        // pack, so the pay file gets 999 x 18 = 17982 records.
        for (const QString& m : std::as_const(months)) {
            p.month.setText(m);
            pay += p.pack();
        }
        // The same values go once more into the fixed-pay file, marked by the month Save and the
        // year 1200. This has to follow the loop above, as it overwrites the year of p.
        p.month.setText(QStringLiteral("Save"));
        p.year.setText(QStringLiteral("1200"));
        fixed += p.pack();
        for (int m = 1; m <= 12; ++m) {
            WorkRecord w;
            w.id.setText(id);
            w.year.setText(QStringLiteral("2026"));
            w.month.setText(QString::number(m));
            w.daysWorked.setText(QStringLiteral("20.5"));
            w.daysAbsent.setText(QStringLiteral("1"));
            w.paidLeaveTaken.setText(QStringLiteral("0.5"));
            w.paidLeaveYear.setText(QString::number(m));
            work += w.pack();
        }
    }
    Write(NameFileName, names);
    Write(InfoFileName, infos);
    Write(QStringLiteral("2026") + PayFileSuffix, pay);
    Write(QStringLiteral("2026") + WorkFileSuffix, work);
    Write(KestrowDatFileName, fixed);
}

void PlainRead(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) std::abort();
        benchmark::DoNotOptimize(f.readAll());
        f.close();
    }
}

// Times `view` as the benchmark's time and the plain read of `paths` beside it.
void TimeBeside(benchmark::State& state, const QStringList& paths, const std::function<void()>& view) {
    using Clock = std::chrono::steady_clock;
    double viewSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The read comes first in each pass, so the view starts with its files freshly read, and
        // both sums cover the same number of passes.
        PlainRead(paths);
        const auto t1 = Clock::now();
        view();
        const auto t2 = Clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double v = std::chrono::duration<double>(t2 - t1).count();
        viewSeconds += v;
        // Only the view's time is reported; this needs UseManualTime() on each benchmark that
        // calls this function.
        state.SetIterationTime(v);
    }
    state.counters["read_ms"] = benchmark::Counter(readSeconds * 1e3 / state.iterations());
    // The quotient of the two totals, not a mean of quotients: 30 ms of views over 10 ms of reads
    // gives 3.
    state.counters["ratio"] = benchmark::Counter(viewSeconds / readSeconds);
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
