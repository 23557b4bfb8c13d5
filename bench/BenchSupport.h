// What the benchmarks share: a temporary data folder, the full-year fixture of 999 employees and
// timing an action beside one plain read of the files it reads.
#pragma once

#include "Records.h"
#include "TextFormats.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace kestrow::bench {

constexpr int Employees = 999;

// The temporary folder the benchmark's data folder lives in.
QTemporaryDir& Folder();
QString PathOf(const QString& name);
// Writes `bytes` as the file `name` in the folder; aborts on failure.
void Write(const QString& name, const QByteArray& bytes);

// Makes Folder() the data folder (and the program's folder too when `asProgramDir`), with work-day
// data shown.
void UseFolder(bool asProgramDir);

// The pay months of a full year: twelve months, five bonuses and the year-end adjustment.
QStringList FullYearMonths();

// Employee `employee`'s pay record of 2026 (month not set).
PayRecord PayOf(int employee);
// Employee `employee`'s fixed pay record.
PayRecord FixedPayOf(int employee);

// A bench's own additions to an employee's records before they are packed.
struct FullYearDetails {
    std::function<void(int employee, InfoRecord&)> info;
    std::function<void(int employee, WorkRecord&)> work;
    std::function<void(int employee, RHRecord&)> labourInsurance;
};

// A day absent and half a day of paid leave taken, for FullYearDetails::work.
void AbsenceAndLeave(int employee, WorkRecord& record);

// The name, info, pay, work-day and labour-insurance files of 999 employees for 2026.
struct FullYear {
    QByteArray names, infos, pay, work, rh;
};
FullYear MakeFullYear(const FullYearDetails& details = {});
// Writes the name, info, pay and work-day files, and the labour-insurance file when `withRH`.
void WriteFullYear(const FullYear& year, bool withRH);

// Opens, reads whole and closes each of `paths`.
void PlainRead(const QStringList& paths);

// Times `action` as the benchmark's time and the plain read of `paths` beside it; the counter
// "ratio" is the action's time over the read's, "read_ms" the read's time per iteration.
void TimeBeside(benchmark::State& state, const QStringList& paths, const std::function<void()>& action);

}  // namespace kestrow::bench
