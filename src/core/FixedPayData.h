#pragma once
// The fixed pay of an employee: its record in "Kestrow.dat" (month text "Save") built from and
// shown in the fixed-pay window's field texts, the ID list of a category, and the average of the
// May to July pay totals from which the standard monthly remuneration is graded.
#include "EmployeeLookup.h"
#include "Records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace kestrow {

// Pay items 1 to 11, then deductions 1 to 11.
inline constexpr int FixedPayValueCount = 22;
using FixedPayValues = std::array<QString, FixedPayValueCount>;

// The hourly wage is kept in the year field: its digits, at most this many characters.
inline constexpr int HourlyWageDigits = 4;
inline constexpr const char* HourlyWageTooLongText = "時間給は4桁までの数字で入力して下さい";

// True when the digits of a typed hourly wage fit the record (DigitsOnly, at most four characters).
bool HourlyWageFits(const QString& wageText);

// The record saved for an employee: category, the ID text as a number, the wage's digits, the 22
// values (pay total and the totals after the deductions empty). A value "0" is stored empty. The ID
// text must be three digits from "001" to "999" (ConversionError otherwise).
FixedPayRecord BuildFixedPayRecord(const QString& category, const QString& idText, const FixedPayValues& values,
                                   const QString& wageText);

// The 22 value texts of a record (its pay total skipped).
FixedPayValues FixedPayFieldTexts(const FixedPayRecord& record);

// The first fixed-pay record of the ID in "Kestrow.dat" of the data folder, or nothing.
std::optional<FixedPayRecord> FindFixedPayRecord(int32_t id);
// Removes that record; false when there was none (also when the file is missing).
bool DeleteFixedPayRecord(int32_t id);

// Round(sum ÷ count + 0.0001) of the pay totals of the months "5", "6" and "7" of the ID in the
// yearly pay file of `yearText`; nothing when there is none or the file is missing (also for a year
// text that is not four digits, which names no file).
std::optional<int32_t> MayToJulyAverage(const QString& yearText, int32_t id);

}  // namespace kestrow
