/*
 * Computes payroll figures from the texts a grid shows, parsing amounts back out of its cells.
 * Special rows are located by the grid itself and stay 0 when absent; the amount helpers turn that
 * into "no amount", since row 0 holds headings. Sums are held in 64 bits, and fractions are
 * rounded or truncated in long double. RemunerationRefusal has to accept a selection before
 * RemunerationAverage uses it, because the divisor there is fixed at three.
 */
#include "DataTableCalculators.h"

#include "EmployeeLookup.h"
#include "TextFormats.h"

#include <cmath>

namespace kestrow {

namespace {

// Views, rows and columns are recognised by comparing cell texts with these headings and marks, so
// they must stay equal to what the grid shows.
const QString TotalHeading = QStringLiteral("合計");
const QString PersonMark = QStringLiteral("殿");
const QString PayTotalHeading = QStringLiteral("《支給額合計》");
const QString FixedPayText = QStringLiteral("固定給");
const QString CrLf = QStringLiteral("\r\n");

// Whole yen of a cell; a missing special row (0) reads as 0 rather than as the column's heading.
int32_t AmountAt(const DataTableModel& grid, int col, int row) {
    return row > 0 ? TotalAmount(grid.Cell(col, row)) : 0;
}

// Tells a blank cell from one that shows "0", which AmountAt alone cannot do.
bool HasAmount(const DataTableModel& grid, int col, int row) {
    return row > 0 && !DigitsOnly(grid.Cell(col, row)).isEmpty();
}

// Round and Trunc of extended-precision values into 64 bits (Round halves to even).
int64_t Round64(long double v) { return static_cast<int64_t>(std::nearbyint(v)); }
int64_t Trunc64(long double v) { return static_cast<int64_t>(std::trunc(v)); }

}  // namespace

// ---- Notes and coins and bonus premiums -----------------------------------------------------------

bool MonthColumnsShown(const DataTableModel& grid) {
    return !grid.Cell(0, 0).contains(PersonMark) && grid.Cell(1, 0) != QStringLiteral("1月");
}

// Leaving out the total column keeps sums from counting everyone twice. With only the heading
// column the result is below 1, so loops that start at column 1 do not run.
int LastEmployeeColumn(const DataTableModel& grid) {
    const int last = grid.ColCount() - 1;
    return grid.Cell(last, 0) == TotalHeading ? last - 1 : last;
}

void AddDenominations(DenomCounts& counts, int32_t amount) {
    int32_t rest = amount;
    // Each step passes its remainder on: 18,763 gives one 10,000, one 5,000, three 1,000, one 500,
    // two 100, one 50, one 10 and no 5. The loop stops before the last entry, and the remaining 3
    // go straight to the 1-yen count.
    for (size_t k = 0; k + 1 < Denominations.size(); ++k) {
        counts[k] += rest / Denominations[k];  // C++ division truncates toward zero
        rest %= Denominations[k];
    }
    counts.back() += rest;
}

DenomCounts CountDenominations(DataTableModel& grid) {
    grid.FindSpecialRows();
    DenomCounts counts{};
    const int row = grid.NetPayRow;
    // Each pay is broken down separately, as each is paid out on its own: two pays of 5,000 need
    // two 5,000-yen notes, not one 10,000-yen note.
    for (int c = 1; c <= LastEmployeeColumn(grid); ++c)
        if (HasAmount(grid, c, row)) AddDenominations(counts, AmountAt(grid, c, row));
    return counts;
}

int64_t DenominationAmount(const DenomCounts& counts, int k) {
    // Widened before multiplying, so a large count cannot overflow 32 bits. An index outside 0 to
    // 8 makes at() throw.
    return int64_t(counts.at(static_cast<size_t>(k))) * Denominations.at(static_cast<size_t>(k));
}

int64_t DenominationTotal(const DenomCounts& counts) {
    int64_t total = 0;
    for (int k = 0; k < int(counts.size()); ++k) total += DenominationAmount(counts, k);
    return total;
}

// For 123,456 the quotient 1234.56 is cut to 1234, giving 123,400. The small addend keeps a whole
// hundred from falling one lower through binary error; it is far below the 0.01 step between
// amounts, so 199 still gives 100.
int64_t BonusBase(int32_t bonus) { return Trunc64(bonus * 0.01L + 0.000001L) * 100; }

BonusPremiumSums SumBonusPremiums(DataTableModel& grid) {
    grid.FindSpecialRows();
    grid.FindInsuranceRows();
    BonusPremiumSums s;
    for (int c = 1; c <= LastEmployeeColumn(grid); ++c) {
        if (!HasAmount(grid, c, grid.PayTotalRow)) continue;
        // Cut down per employee before summing: two bonuses of 150 contribute 200, not 300.
        const int64_t base = BonusBase(AmountAt(grid, c, grid.PayTotalRow));
        // Pension and health are decided separately, so an employee with only one of the premiums
        // adds the base to that side alone.
        if (const int32_t pension = AmountAt(grid, c, grid.PensionRow); pension != 0) {
            s.pensionBonusSum += base;
            s.pensionCount += 1;
            s.pensionPremiumSum += pension;
        }
        if (const int32_t health = AmountAt(grid, c, grid.HealthRow); health != 0) {
            s.healthBonusSum += base;
            s.healthCount += 1;
            s.healthPremiumSum += health;
        }
    }
    return s;
}

// A base sum of 12,300 gives 98.4, rounded to 98. Bases from BonusBase are whole hundreds, so the
// product is a multiple of 0.8 and does not land on a half.
int64_t HealthSpecialPremium(int64_t baseSum) { return Round64(baseSum * 0.008L + 1E-8L); }
int64_t PensionSpecialPremium(int64_t baseSum) { return Round64(baseSum * 0.01L + 1E-8L); }

// ---- Standard monthly remuneration ----------------------------------------------------------------

QString RemunerationRefusal(const DataTableModel& grid, const CellRange& selection) {
    if (!grid.Cell(0, 0).contains(PersonMark)) return QStringLiteral("個人別表示にして下さい");
    // The row is identified by its heading in column 0, so this check needs no earlier search for
    // special rows.
    if (selection.bottom != selection.top || grid.Cell(0, selection.top) != PayTotalHeading)
        return QStringLiteral("《支給額合計》の行を選択して下さい");
    if (selection.right - selection.left + 1 != 3) return QStringLiteral("《支給額合計》３ヶ月分を選択して下さい");
    return QString();
}

int32_t RemunerationAverage(const DataTableModel& grid, const CellRange& selection) {
    int64_t sum = 0;
    for (int c = selection.left; c <= selection.right; ++c) sum += AmountAt(grid, c, selection.top);
    // A blank month adds 0 but still counts in the divisor. Thirds of a whole number never end in
    // a half: 765,001 / 3 is 255,000.33, rounded to 255,000.
    return static_cast<int32_t>(Round64(sum / 3.0L));
}

RemunerationGrades GradeRemuneration(const InsuranceTable& table, int32_t average, int healthRate, int pensionRate) {
    const Grading g = StandardRemuneration(table, average);
    RemunerationGrades r;
    r.average = average;
    r.healthStandard = g.healthStandard();
    r.healthGrade = QString::number(g.grade);
    // The cap limits only the pension side; health keeps its own standard and grade. A standard
    // equal to the cap takes the other branch and keeps the health grade as its pension grade. The
    // pension premium below must use the capped standard.
    if (r.healthStandard > PensionStandardCap) {
        r.pensionStandard = PensionStandardCap;
        r.pensionGrade = QString::fromLatin1(PensionCapGrade);
    } else {
        r.pensionStandard = r.healthStandard;
        r.pensionGrade = r.healthGrade;
    }
    r.healthPremium = HealthPremiumFromRate(r.healthStandard, healthRate);
    r.pensionPremium = PensionPremiumFromRate(r.pensionStandard, pensionRate);
    return r;
}

QString RemunerationMessage(const RemunerationGrades& r) {
    const QString blank = CrLf + CrLf;         // one blank line between two lines
    const QString twoBlank = blank + CrLf;     // two blank lines
    return QStringLiteral("平均額　：　") + FormatThousands(r.average) + twoBlank +
           QStringLiteral("健康保険等級　：　") + r.healthGrade + blank +
           QStringLiteral("健康保険標準月額　：　") + FormatThousands(r.healthStandard) + blank +
           QStringLiteral("健康保険料　：　") + FormatThousands(r.healthPremium) + twoBlank +
           QStringLiteral("厚生年金等級　：　") + r.pensionGrade + blank +
           QStringLiteral("厚生年金標準月額　：　") + FormatThousands(r.pensionStandard) + blank +
           QStringLiteral("厚生年金料　：　") + FormatThousands(r.pensionPremium);
}

// ---- Cell calculators -------------------------------------------------------------------------------

int64_t CellSum(const DataTableModel& grid, const CellRange& s) {
    int64_t sum = 0;
    for (int r = s.top; r <= s.bottom; ++r)
        for (int c = s.left; c <= s.right; ++c) sum += AmountAt(grid, c, r);
    return sum;
}

// Widening the first factor makes the whole product 64-bit.
int64_t CellCount(const CellRange& s) { return int64_t(s.right - s.left + 1) * (s.bottom - s.top + 1); }

QString CellAverageMessage(const DataTableModel& grid, const CellRange& selection) {
    const int64_t n = CellCount(selection);
    // The check on n prevents a division by zero for an empty range. Halves go to the even
    // neighbour: cells of 1 and 4 average 2.5 and show 2, while 1 and 6 average 3.5 and show 4.
    const int64_t average = n > 0 ? Round64(static_cast<long double>(CellSum(grid, selection)) / n) : 0;
    return QStringLiteral("選択セルの平均値：") + CrLf + CrLf + QStringLiteral("   ") + FormatThousands64(average);
}

QString CellSumMessage(const DataTableModel& grid, const CellRange& selection) {
    return QStringLiteral("選択セルの合計値：") + CrLf + CrLf + QStringLiteral("   ") +
           FormatThousands64(CellSum(grid, selection));
}

void RoundDownCells(DataTableModel& grid, const CellRange& s) {
    // Stays in scope until the function returns, so every SetCell below falls within the batch.
    DataTableModel::Batch batch(grid);
    for (int r = s.top; r <= s.bottom; ++r)
        for (int c = s.left; c <= s.right; ++c) {
            // The hundreds of the amount's size, so that a negative whole hundred stays as it is.
            const int32_t amount = AmountAt(grid, c, r);
            // Converted to long double before fabs, so the lowest int32 value has a valid size
            // too. For -12,345 the size gives 123 hundreds, and the sign put back below makes it
            // -12,300.
            const int64_t hundreds = Trunc64(std::fabs(static_cast<long double>(amount)) * 0.01L + 0.00001L) * 100;
            grid.SetCell(c, r, FormatThousands64(amount < 0 ? -hundreds : hundreds));
        }
}

// ---- CSV export ----------------------------------------------------------------------------------------

QList<QStringList> GridRows(const DataTableModel& grid) {
    QList<QStringList> rows;
    rows.reserve(grid.RowCount());
    // Starts at the heading row, so the headings become the first exported line; blank cells are
    // kept, so all rows have equally many fields.
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList cells;
        cells.reserve(grid.ColCount());
        for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cell(c, r);
        rows << cells;
    }
    return rows;
}

// ---- Hand-off to salary entry ----------------------------------------------------------------------

HandOffResult SalaryHandOffFor(const DataTableModel& grid, int col, const HandOffPanel& panel) {
    HandOffResult result;
    const QString h = grid.Cell(col, 0);
    const QString corner = grid.Cell(0, 0);
    if (corner.contains(PersonMark)) {
        const bool yearEnd = h.contains(QStringLiteral("年調"));
        const int32_t n = ParseAmount(h);
        // Only a year-end column is exempt from the range, so a bonus heading too must parse to a
        // number from 1 to 12.
        if (!yearEnd && (n < 1 || n > 12)) {
            result.refusal = QStringLiteral("月・賞与・年調を選択してください");
            return result;
        }
        // A plain month passes as digits, "3月" as "3"; bonus and year-end headings pass unchanged,
        // because digits alone would make them look like a plain month.
        const QString month = h.contains(QStringLiteral("賞")) || yearEnd ? h : DigitsOnly(h);
        result.target = SalaryHandOff{panel.category, panel.year, month, panel.id};
        return result;
    }
    // Tested before the total column, so every column of this view gets the same refusal.
    if (corner == FixedPayText) {
        result.refusal = QStringLiteral("固定給表示では給与再入力は出来ません");
        return result;
    }
    if (h == TotalHeading) {
        result.refusal = QStringLiteral("社員名を選択してください");
        return result;
    }
    // The column's own ID comes first because a name may be shared by several employees; the
    // lookup by name is only the fallback.
    QString id = grid.ColumnEmployeeId(col);
    if (id.isEmpty()) id = LookupEmployeeId(h);
    result.target = SalaryHandOff{panel.category, panel.year, panel.month, id};
    return result;
}

}  // namespace kestrow
