#pragma once
// Withholding income tax of the salary window: the monthly computation over the brackets of
// "Tax1.Dat", the bonus tax from its rate, and the look-up of that rate in "Tax2.Dat". Both tables
// lie in the program folder and are only read.
//
// "Tax1.Dat" codes: "1" to "6" employment-income deduction brackets, "11" to "19" tax brackets,
// "99" basic deduction, "98" deduction per dependant. A row qualifies when its threshold is at most
// the amount looked up (codes 98 and 99: also always when the threshold is 0); the last qualifying
// row of a kind in file order wins, and a kind with no qualifying row keeps the values of the
// previous calculation. Without a "98" row the basic deduction serves for each dependant.
#include "Errors.h"
#include "Records.h"
#include "SalaryCalculation.h"

#include <QList>
#include <QString>
#include <optional>

namespace kestrow {

inline const QString Tax1FileName = QStringLiteral("Tax1.Dat");
inline const QString Tax2FileName = QStringLiteral("Tax2.Dat");

// A tax table that exists but cannot serve: unreadable, without a record, or ending in a part of a
// record. The message names the file.
class TaxTableError : public IoError {
public:
    using IoError::IoError;
};

// The records of "Tax1.Dat" / "Tax2.Dat" of ProgramDir; nullopt when the file does not exist.
// Throws TaxTableError when it cannot serve.
std::optional<QList<Tax1Record>> ReadTax1Table();
std::optional<QList<Tax2Record>> ReadTax2Table();

// The bracket scans over "Tax1.Dat" (missing: TaxTableError). LoadDeductionBracket compares the
// thresholds with state.Taxable and sets DeductionRate, DeductionAmount, BasicDeduction and
// DependantDeduction; LoadTaxRateBracket compares with state.TaxableAfterDeductions and sets TaxRate
// and TaxSubtract. A code that is not a number throws ConversionError.
void LoadDeductionBracket(SalaryCalcState& state);
void LoadTaxRateBracket(SalaryCalcState& state);
void LoadDeductionBracket(SalaryCalcState& state, const QList<Tax1Record>& table);
void LoadTaxRateBracket(SalaryCalcState& state, const QList<Tax1Record>& table);

// The monthly withholding of state.Taxable with `dependants`, rounded half up to 10 yen: the
// employment-income deduction (a fraction of at least 0.1 yen counting as a whole yen), the basic
// deduction and the dependants' deductions, then the tax bracket. Sets the bracket values and
// TaxableAfterDeductions of `state`.
int64_t MonthlyWithholding(SalaryCalcState& state, const QList<Tax1Record>& table, const Real6& dependants);

// The refusals of the tax routines (information messages; the calculation then stops).
inline const QString DependantsRefusedText = QStringLiteral("扶養家族は 0 から 99 までの整数で入力して下さい");
inline const QString BonusRateRefusedText = QStringLiteral("課税率は 0 から 100 までの数値で入力して下さい");
inline const QString Tax2MissingText = QStringLiteral("賞与税データ Tax2.Dat がありません");
// A bonus without a rate: neither a previous month nor a rate, or a previous month but no rate.
inline const QString PreviousMonthMissingText = QStringLiteral("賞与の前月を選択して下さい");
inline const QString BonusRateMissingText = QStringLiteral("賞与税率を入力して下さい");

// Income tax of a month into field 16, then the totals. The dependants (field 31) are taken only
// empty (0) or as a whole number from 0 to 99. Answers false when it stopped, after its message:
// "Tax1.Dat" missing or the dependants refused; the totals are then not worked out.
bool CalcMonthlyTax(SalaryForm& form);
// Income tax of a bonus, then the totals. Where the rate table does not serve, the bonus is taxed
// by the monthly computation, whether or not there is a rate: with a previous month's taxable amount
// of 0 or less, six times the monthly tax of a sixth of the bonus; with a bonus above ten times the
// previous month's amount, six times the difference the sixth makes to the previous month's tax.
// Otherwise the tax is the bonus times the rate of field 33 (a number from 0 to 100), the fraction
// of a yen dropped. A bonus is never taxed as a month's pay: without a rate the calculation stops
// with a message ("Tax2.Dat" missing, or the previous month or the rate to be given); a damaged
// "Tax2.Dat" throws TaxTableError naming the file. Answers false when it stopped, after its message
// (also for a refused rate or dependants text, or "Tax1.Dat" missing where it is needed).
bool CalcBonusTax(SalaryForm& form);

// The bonus rate of "Tax2.Dat" for a dependants text and a previous month's taxable amount: the
// highest rate among the rows of that count whose lowest amount is at most `previousTaxable`, as its
// shortest text ("0" when none). An empty dependants text counts as 0; a count above the largest
// count in the table takes the rows of the largest count. nullopt when the table does not exist.
std::optional<QString> LookupBonusRate(const QString& dependantsText, int32_t previousTaxable);

// A typed bonus rate: the number as typed when it is a decimal from 0 to 100, else nullopt.
std::optional<QString> AcceptBonusRate(const QString& typed);

}  // namespace kestrow
