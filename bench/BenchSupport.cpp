/*
 * Builds a synthetic payroll year in memory, stores it in one temporary folder shared by the whole
 * process, and times an action against a plain read of chosen files. MakeFullYear packs records
 * into byte arrays, WriteFullYear puts them on disk through Write, and UseFolder points the global
 * data paths at the folder, so it must run before code that finds files through those globals. A
 * failed open or short write aborts the process.
 */
#include "BenchSupport.h"

#include "Globals.h"
#include "PayrollFiles.h"
#include "TextFormats.h"

#include <QFile>
#include <chrono>
#include <cstdlib>

namespace kestrow::bench {

// Created on the first call and deleted with its contents when the program exits normally;
// std::abort skips that clean-up.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

QString PathOf(const QString& name) { return Folder().path() + QLatin1Char('/') + name; }

void Write(const QString& name, const QByteArray& bytes) {
    QFile f(PathOf(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
}

void UseFolder(bool asProgramDir) {
    DataDir = Folder().path() + QLatin1Char('/');
    if (asProgramDir) ProgramDir = DataDir;
    ShowWorkData = true;
}

QStringList FullYearMonths() {
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << QString::number(m);
    for (int b = 1; b <= 5; ++b) months << U("賞与") + QString::number(b);
    months << U("年調");
    return months;
}

PayRecord PayOf(int employee) {
    PayRecord p;
    p.category.setText(QString::number(1 + employee % 5));
    p.id = employee;
    p.year.setText(QStringLiteral("2026"));
    // Employee numbers stay below 1000, so no two pairs of k and employee share an amount: k = 3
    // for employee 500 gives 3500 before formatting.
    for (int k = 1; k <= 26; ++k) p.setValue(k, FormatThousands(1000 * k + employee));
    p.setValue(27, QStringLiteral("12:30"));
    return p;
}

PayRecord FixedPayOf(int employee) {
    PayRecord p = PayOf(employee);
    p.month.setText(QStringLiteral("Save"));
    p.year.setText(QStringLiteral("1200"));
    return p;
}

void AbsenceAndLeave(int, WorkRecord& record) {
    record.daysAbsent.setText(QStringLiteral("1"));
    record.paidLeaveTaken.setText(QStringLiteral("0.5"));
}

// Records are grouped by employee, not by month: the pay bytes hold 18 records of employee 1, then
// 18 of employee 2, and so on. Hooks run after the defaults are set, so they can override them; an
// empty hook is skipped, as calling an empty std::function throws.
FullYear MakeFullYear(const FullYearDetails& details) {
    const QStringList months = FullYearMonths();
    FullYear year;
    for (int e = 1; e <= Employees; ++e) {
        const QString id = FormatId3(e);
        const QString category = QString::number(1 + e % 5);
        NameRecord n;
        n.id.setText(id);
        n.name.setText(U("社員") + id);
        year.names += n.pack();
        InfoRecord i;
        i.id.setText(id);
        i.category.setText(category);
        if (details.info) details.info(e, i);
        year.infos += i.pack();
        PayRecord p = PayOf(e);
        for (const QString& m : months) {
            p.month.setText(m);
            year.pay += p.pack();
        }
        for (int m = 1; m <= 12; ++m) {
            WorkRecord w;
            w.id.setText(id);
            w.year.setText(QStringLiteral("2026"));
            w.month.setText(QString::number(m));
            w.daysWorked.setText(QStringLiteral("20.5"));
            w.paidLeaveYear.setText(QString::number(m));
            if (details.work) details.work(e, w);
            year.work += w.pack();
            RHRecord r;
            r.id.setText(id);
            r.category.setText(category);
            r.year.setText(QStringLiteral("2026"));
            r.month.setText(QString::number(m));
            r.grossPay = 300000 + e;
            if (details.labourInsurance) details.labourInsurance(e, r);
            year.rh += r.pack();
        }
    }
    return year;
}

void WriteFullYear(const FullYear& year, bool withRH) {
    Write(NameFileName, year.names);
    Write(InfoFileName, year.infos);
    Write(QStringLiteral("2026") + PayFileSuffix, year.pay);
    Write(QStringLiteral("2026") + WorkFileSuffix, year.work);
    if (withRH) Write(QStringLiteral("2026") + RHFileSuffix, year.rh);
}

void PlainRead(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) std::abort();
        benchmark::DoNotOptimize(f.readAll());
        f.close();
    }
}

// Read and action alternate within each iteration, so both meet similar machine conditions, and
// the action finds the files just read. Only the action's time goes to SetIterationTime, which
// needs UseManualTime on the benchmark. With 10 iterations, 0.05 s of reading and 0.2 s of action,
// read_ms is 5 and ratio is 4.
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

}  // namespace kestrow::bench
