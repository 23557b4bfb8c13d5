// The look-ups of the salary window, the totals table, the employee list and the data table's
// all-categories view on a data folder of 999 employees with a full year: twelve months, five
// bonuses and the year-end adjustment (17,982 pay records, 7.7 MB), with work-day and
// labour-insurance records, fixed pay and check states. Each action is timed beside one plain read
// of the files it reads (open, read whole, close), in the same run; the counter "ratio" is the
// action's time over that read's.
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

#include <QFile>
#include <QFileInfo>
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

QString PathOf(const QString& name) { return Folder().path() + QLatin1Char('/') + name; }

void Write(const QString& name, const QByteArray& bytes) {
    QFile f(PathOf(name));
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
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << QString::number(m);
    for (int b = 1; b <= 5; ++b) months << U("賞与") + QString::number(b);
    months << U("年調");

    QByteArray names, infos, pay, work, rh, kestrowDat;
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
        i.address.setText(U("東京都千代田区一丁目") + id);
        i.telephone.setText(QStringLiteral("03-1234-5678"));
        i.birthDate.setText(QStringLiteral("1980/01/01"));
        i.yearEndAdjustment.setText(U("有"));
        i.entryDate.setText(QStringLiteral("2010/04/01"));
        i.dependants = e % 3;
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
        p.month.setText(QStringLiteral("Save"));
        p.year.setText(QStringLiteral("1200"));
        kestrowDat += p.pack();
        CheckStateRecord c;
        c.category.setText(category);
        c.id = e;
        c.year.setText(QStringLiteral("Chk"));
        c.month.setText(QStringLiteral("Chk"));
        for (int k = 1; k <= 13; ++k) c.setValue(k, QStringLiteral("1"));
        kestrowDat += c.pack();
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
            RHRecord r;
            r.id.setText(id);
            r.category.setText(category);
            r.year.setText(QStringLiteral("2026"));
            r.month.setText(QString::number(m));
            r.grossPay = 300000 + e;
            r.insuredEmployment = r.insuredAccident = true;
            rh += r.pack();
        }
    }
    Write(NameFileName, names);
    Write(InfoFileName, infos);
    Write(QStringLiteral("2026") + PayFileSuffix, pay);
    Write(QStringLiteral("2026") + WorkFileSuffix, work);
    Write(KestrowDatFileName, kestrowDat);
    Write(QFileInfo(RHFilePath(QStringLiteral("2026"))).fileName(), rh);
    Write(QStringLiteral("Kestrow.ini"), U("[区分名]\n区分1=営業\n区分2=製造\n区分3=総務\n").toUtf8());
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
