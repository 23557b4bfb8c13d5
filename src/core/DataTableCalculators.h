#pragma once
// The calculators of the data table over what its grid shows: the notes and coins of the net pays,
// the bonus special premiums, the standard monthly remuneration of three months' pay totals, the
// average, sum and rounding down of selected cells, the rows of the CSV export, and the target of
// the hand-off of a column to the salary window. None of them writes a payroll file.
#include "DataTableModel.h"
#include "StandardRemuneration.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace kestrow {

// A rectangle of grid cells: left and right column, top and bottom row.
struct CellRange {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// ---- Notes and coins and bonus premiums -----------------------------------------------------------

// The denominations counted, largest first (there is no 2,000-yen note in the list).
inline constexpr std::array<int32_t, 9> Denominations{10000, 5000, 1000, 500, 100, 50, 10, 5, 1};
using DenomCounts = std::array<int32_t, 9>;

// Notes and coins and the bonus premiums work on a month's columns: false for one employee's year
// (cell (0, 0) with "殿", or column 1 headed "1月").
bool MonthColumnsShown(const DataTableModel& grid);
// The last column of employees: the one before the last when the last is headed "合計", else the
// last one.
int LastEmployeeColumn(const DataTableModel& grid);

// Adds the notes and coins of one amount, largest first; a negative amount counts negatively.
void AddDenominations(DenomCounts& counts, int32_t amount);
// The notes and coins of the net pays of every employee column (finds the special rows first).
DenomCounts CountDenominations(DataTableModel& grid);
// count × denomination, and the total of the nine.
int64_t DenominationAmount(const DenomCounts& counts, int k);
int64_t DenominationTotal(const DenomCounts& counts);

struct BonusPremiumSums {
    int64_t pensionBonusSum = 0;    // bonus bases of the columns with a pension premium
    int64_t pensionPremiumSum = 0;  // their "厚生年金" cells
    int64_t healthBonusSum = 0;     // bonus bases of the columns with a health premium
    int64_t healthPremiumSum = 0;   // their "健康保険" cells
    int32_t pensionCount = 0;       // columns with a non-zero "厚生年金" cell
    int32_t healthCount = 0;        // columns with a non-zero "健康保険" cell
};
// The bonus base: the bonus cut down to whole hundreds of yen, Trunc(bonus × 0.01 + 0.000001) × 100.
int64_t BonusBase(int32_t bonus);
// The sums over every employee column with a pay total (finds the pay total and insurance rows).
BonusPremiumSums SumBonusPremiums(DataTableModel& grid);
// The special premiums of the summed bases: Round(base × 0.008 + 1E-8) for health insurance,
// Round(base × 0.01 + 1E-8) for the pension, halves to even.
int64_t HealthSpecialPremium(int64_t baseSum);
int64_t PensionSpecialPremium(int64_t baseSum);

// ---- Standard monthly remuneration ----------------------------------------------------------------

// The message that refuses the command for the selection, or empty when it may go on: one
// employee's year must be shown, and exactly three cells of the "《支給額合計》" row selected.
QString RemunerationRefusal(const DataTableModel& grid, const CellRange& selection);
// Round of the average of the selected cells (the sum held in 64 bits).
int32_t RemunerationAverage(const DataTableModel& grid, const CellRange& selection);

struct RemunerationGrades {
    int32_t average = 0;
    QString healthGrade;
    int32_t healthStandard = 0;
    int32_t healthPremium = 0;
    QString pensionGrade;
    int32_t pensionStandard = 0;
    int32_t pensionPremium = 0;
};
// Grades the average over the table; the employee's halves of the premiums from the rates (health
// in per mille, pension in tenths of a per mille), each product held in 64 bits.
RemunerationGrades GradeRemuneration(const InsuranceTable& table, int32_t average, int healthRate, int pensionRate);
// The text of the information box, lines separated by CR LF.
QString RemunerationMessage(const RemunerationGrades& grades);

// ---- Cell calculators -------------------------------------------------------------------------------

// The sum of the amounts of the cells (64 bits) and their count, empty cells counting 0 in both.
int64_t CellSum(const DataTableModel& grid, const CellRange& selection);
int64_t CellCount(const CellRange& selection);
// "選択セルの平均値：" / "選択セルの合計値：", two line breaks, three blanks and the amount.
QString CellAverageMessage(const DataTableModel& grid, const CellRange& selection);
QString CellSumMessage(const DataTableModel& grid, const CellRange& selection);
// Every cell cut down to whole hundreds of yen toward zero; an empty cell becomes "0".
void RoundDownCells(DataTableModel& grid, const CellRange& selection);

// ---- CSV export ----------------------------------------------------------------------------------------

// Every row of the grid from row 0, every column from column 0.
QList<QStringList> GridRows(const DataTableModel& grid);

// ---- Hand-off to salary entry ----------------------------------------------------------------------

// The texts of the data table's panel that the hand-off passes on.
struct HandOffPanel {
    QString category;
    QString year;
    QString month;
    QString id;
};
// What the salary window is given: its category, year, month and ID boxes.
struct SalaryHandOff {
    QString category;
    QString year;
    QString month;
    QString id;
};
// The hand-off of column `col`, or the refusal message. One employee's year passes the month,
// bonus and year-end columns with the panel's ID; the other views pass an employee's column with
// the ID it was built from (the first employee of its name when it has none); the fixed-pay view,
// whose columns belong to no month, and the "合計" column pass nothing.
struct HandOffResult {
    std::optional<SalaryHandOff> target;
    QString refusal;
};
HandOffResult SalaryHandOffFor(const DataTableModel& grid, int col, const HandOffPanel& panel);

}  // namespace kestrow
