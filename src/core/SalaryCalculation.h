#pragma once
// The salary window's month as plain data, and the arithmetic of its calculate command: pay total,
// employment insurance, the special social-insurance premiums of a bonus, the taxable amount, the
// withholding tax (WithholdingTax.h), the totals, overtime and the paid-leave total.
//
// The window moves its field texts, check boxes and selections into a SalaryForm, runs one of the
// routines below and moves the texts back without running its own change handlers: the routines
// apply the fields' change handling themselves (amount fields regroup their text, the overtime
// field and the previous month's taxable amount run their handlers) where the window would.
//
// Conversion and input/output errors are thrown (KestrowError) for the command's guard to show.
#include "Real6.h"

#include <QString>
#include <array>
#include <cstdint>

namespace kestrow {

// Field numbers of the salary window; field k for k from 1 to 27 is value k of the pay record.
namespace SalaryField {
enum : int {
    BasicPay = 1,             // pay item 1
    OvertimePay = 2,          // pay item 2
    // 3 to 10: pay items 3 to 10
    Commuting = 11,           // non-taxable commuting allowance
    PayTotal = 12,            // read-only
    HealthInsurance = 13,
    Pension = 14,
    EmploymentInsurance = 15,
    IncomeTax = 16,           // in "年調" the year-end amount
    // 17 to 23: deduction items 5 to 11
    DeductionTotal = 24,      // read-only
    NetPay = 25,              // read-only; empty until calculated, saving is refused while empty
    TaxableAmount = 26,       // read-only
    Overtime = 27,            // h:mm
    CategoryName = 28,        // display name of the category, read-only
    EmployeeName = 29,        // read-only; empty when the ID has no registered name
    HourlyWage = 30,
    Dependants = 31,
    PreviousTaxable = 32,     // bonus panel: previous month's taxable amount
    BonusRate = 33,           // bonus panel: tax rate in percent
    DaysWorked = 34,          // work-day panel
    DaysAbsent = 35,
    PaidLeaveTaken = 36,      // this month
    PaidLeaveYear = 37,       // in the year so far
    Count = 37
};
}  // namespace SalaryField

// The check boxes of the salary window; the initial values are the ticks of the window's design.
struct SalaryChecks {
    bool employmentInsuranceAuto = true;  // "雇用保険" under "自動計算": work out employment insurance
    bool incomeTaxAuto = true;            // "所得税" under "自動計算": work out income tax
    bool employmentInsured = true;        // the employment-insurance premium is non-taxable
    bool healthInsured = true;            // the health-insurance premium is non-taxable
    bool pensionInsured = true;           // the pension premium is non-taxable
    bool timeCardImport = false;          // "QLB": overtime comes from the time-card file
    bool useFixedPay = true;              // "固定給": fill a new month from the fixed pay
    bool overtimeAuto = true;             // overtime pay from the hours
    bool accidentInsured = true;          // labour insurance: insured for accident insurance
    bool elderly = false;                 // labour insurance: elderly person in employment insurance
    bool bonusHealthPremium = true;       // bonus special premium for health insurance
    bool bonusPensionPremium = true;      // bonus special premium for the pension
};

// The calculation state, kept per salary window between calculations; all 0 in a new window.
struct SalaryCalcState {
    Real6 Gross;                   // sum of fields 1 to 11
    Real6 NonTaxable;              // field 11 plus the premiums whose non-taxable box is ticked
    Real6 Taxable;                 // Gross less NonTaxable
    Real6 DeductionRate;           // employment-income deduction bracket: rate in percent
    Real6 DeductionAmount;         // and its constant
    Real6 BasicDeduction;          // monthly basic deduction
    Real6 DependantDeduction;      // deduction per dependant ("98" row, else the basic deduction)
    Real6 TaxableAfterDeductions;  // taxable amount after the three deductions, not below 0
    Real6 TaxRate;                 // tax bracket: rate in percent
    Real6 TaxSubtract;             // and its subtraction
};

// Where a routine asks the window to put the focus.
enum class SalaryFocus {
    None, YearBox, MonthList, CategoryBox, IdBox, IdList, SaveButton, NextButton,
    // Used by the entry routines (SalaryEntry.h): the month box without its list, the ID box's list
    // dropped down where the focus is, the overtime, basic-pay and income-tax fields, the bonus's
    // previous-month box.
    MonthBox, IdListOnly, Overtime, BasicPay, IncomeTax, PreviousMonthBox
};

inline const QString PaidLeaveLastMonthCaption = QStringLiteral("先月累計");
inline const QString PaidLeaveThisMonthCaption = QStringLiteral("今月累計");

struct SalaryForm {
    // Selections: year, month kind ("1" to "12", "賞与1" to "賞与5", "年調", or a text set from
    // outside such as "固定給"), category "1" to "5", three-digit ID, and a bonus's previous month.
    QString yearText;
    QString monthText;
    QString categoryText;
    QString idText;
    QString previousMonthText;

    // fields[k] is field k (1 to 37); fields[0] is unused.
    std::array<QString, SalaryField::Count + 1> fields;
    QString& field(int k) { return fields.at(static_cast<size_t>(k)); }
    const QString& field(int k) const { return fields.at(static_cast<size_t>(k)); }
    // Sets an amount field (1 to 26, 32) the way the window shows it: regrouped with separators.
    void setAmount(int k, const QString& text);

    SalaryChecks checks;
    // Visibility of the controls the routines read.
    bool bonusHealthPremiumVisible = false;   // shown only in bonus months
    bool bonusPensionPremiumVisible = false;
    bool workDayVisible = false;              // the work-day panel (fields 34 to 37)
    bool accidentInsuredVisible = false;      // the accident-insurance box
    bool labourButtonVisible = false;         // "R": save the labour-insurance record alone

    // Window state the routines change.
    QString paidLeaveCaption = PaidLeaveLastMonthCaption;  // "先月累計" until this month's leave is added
    bool paidLeaveEnabled = true;                          // fields 36 and 37
    bool labourDataMissing = false;                        // "未登録": no labour-insurance record
    bool saveEnabled = false;                              // the save button
    QString statusText;
    bool statusRed = false;
    SalaryFocus focus = SalaryFocus::None;

    SalaryCalcState calc;
    QString EmploymentRateText;  // per mille, from the settings

    bool isBonus() const { return monthText.contains(QStringLiteral("賞与")); }
    bool isYearEnd() const { return monthText == QStringLiteral("年調"); }
    void setStatus(const QString& text, bool red = false) {
        statusText = text;
        statusRed = red;
    }
};

// Selection checks. SelectionInvalid: year, month, category or a three-digit ID missing (status
// line and focus set; the status text turns black first). EmployeeNotRegistered: an ID whose name
// field is empty (red status). Both answer true when something is wrong.
bool SelectionInvalid(SalaryForm& form);
bool EmployeeNotRegistered(SalaryForm& form);

// The calculate command. Answers true when it completed: the save button is then enabled and takes
// the focus. A calculation that stops (a selection problem, a missing tax table, a bonus without a
// rate, a refused dependants text or bonus rate, an error thrown) leaves the fields written before
// it stopped; when it stops after the selection checks, net pay is emptied, so nothing
// half-calculated can be saved. Errors are rethrown after that.
bool Calculate(SalaryForm& form);

// The steps of the calculate command.
// Empty amount fields (1 to 11, 13 to 23) become "0", empty overtime "00:00" (running the overtime
// handling, as setting the field does).
void FillEmptyWithZero(SalaryForm& form);
// Pay total, employment insurance, the bonus premiums, the non-taxable sum and the taxable amount.
void CalculatePay(SalaryForm& form);
// The premium of the built-in 48 bands from 88,000 to 464,999 yen (4 or 5 per mille of the band's
// midpoint, rounded half up); outside them wage x 4 / 1000 (or 5), cut toward zero.
int32_t EmploymentPremium4(int32_t wage);
int32_t EmploymentPremium5(int32_t wage);
// Year-end adjustment: deduction total := field 16, net pay := minus field 16.
void YearEndTotals(SalaryForm& form);
// Sum of fields 13 to 23.
int32_t SumDeductions(const SalaryForm& form);
// Deduction total, net pay; enables saving.
void DeductionTotals(SalaryForm& form);
// Adds this month's paid leave to the year's total once (guarded by the caption "今月累計") when
// work-day data is shown and the panel is visible.
void AccumulatePaidLeave(SalaryForm& form);

// The previous month of a bonus was chosen (form.previousMonthText): field 32 := that month's
// taxable amount from the working year's pay file, else the answer of an input box (for an employee
// who has not left); then the rate look-up runs.
void OnPreviousMonthChosen(SalaryForm& form);
// Field 32 changed: field 33 := the bonus rate of "Tax2.Dat" for the dependants and field 32; without
// the table ("賞与税データ Tax2.Dat がありません") the rate is asked for.
void OnPreviousTaxableChanged(SalaryForm& form);

// Overtime field changed: digits become h:mm ("130" -> "1:30") and, when overtime pay is worked out
// from the hours, field 2 := hourly wage x hours + wage x minutes / 60 (cut).
void OnOvertimeChanged(SalaryForm& form);
// Leaving the overtime field: one or two digits become "00:0d" / "00:dd".
void OnOvertimeExit(SalaryForm& form);

}  // namespace kestrow
