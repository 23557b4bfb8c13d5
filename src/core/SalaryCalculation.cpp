/*
 * Works out one month's pay from the field texts of a SalaryForm and writes each result back as a
 * text. Calculate runs the chain: selection checks, filling of empty fields, clearing of old
 * results, CalculatePay, then the bonus tax, the monthly tax or the year-end totals, and last the
 * paid leave. The steps hand values on through the form's fields and form.calc, so their order
 * matters. The overtime and previous-month handlers also run outside that chain, when the window
 * or the entry routines change those fields.
 */
#include "SalaryCalculation.h"

#include "Codec.h"
#include "Errors.h"
#include "ExactDecimal.h"
#include "Globals.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "SettingKeys.h"
#include "TextFormats.h"
#include "WithholdingTax.h"

#include <cmath>

namespace kestrow {

namespace {

using namespace SalaryField;

ExactDecimal fromInt(int64_t v) { return ExactDecimal::fromInt(v); }
// A decimal constant given as text, such as "0.000001".
ExactDecimal constant(const char* text) { return ExactDecimal::fromText(QString::fromLatin1(text)); }

// One band of the employment-insurance tables: its lower bound and width.
struct Band {
    // Inclusive; the band ends just before lower + width, so neighbouring bands share no wage.
    int32_t lower;
    int32_t width;
};

// The 48 bands from 88,000 to 464,999 yen.
const std::array<Band, 48>& PremiumBands() {
    // Built once, at the first call, and then shared by later calls.
    static const std::array<Band, 48> bands = [] {
        std::array<Band, 48> b{};
        size_t n = 0;
        int32_t lower = 88000;
        // Appends bands of one width and moves lower to the next start, so the table has no gaps.
        // The order of the add calls below therefore sets the bounds.
        const auto add = [&](int count, int32_t width) {
            for (int k = 0; k < count; ++k) {
                b.at(n++) = {lower, width};
                lower += width;
            }
        };
        // The counts must come to exactly 48: 13 + 8 + 6, then 2 for each of nine widths, then 3.
        // The bounds run 88,000, 140,000 after the first group, 180,000, 216,000, 414,000 and end
        // at 465,000.
        add(13, 4000);
        add(8, 5000);
        add(6, 6000);
        for (int32_t width = 7000; width <= 15000; width += 1000) add(2, width);
        add(1, 16000);
        add(1, 17000);
        add(1, 18000);
        return b;
    }();
    return bands;
}

// A wage of 141,000 at 5 per mille falls in the band from 140,000 to 144,999. Twice the midpoint
// is 285,000, and (285,000 x 5 + 1000) / 2000 gives 713 for the exact 712.5.
int32_t bandPremium(int32_t wage, int perMille) {
    for (const Band& band : PremiumBands()) {
        if (wage >= band.lower && wage < band.lower + band.width) {
            const int64_t midpoint = int64_t(band.lower) * 2 + band.width;  // twice the midpoint
            return static_cast<int32_t>((midpoint * perMille + 1000) / 2000);  // half up
        }
    }
    // Reached below the first band and from 465,000 up: 87,999 at 4 per mille gives 351. The
    // 64-bit product cannot overflow before the division.
    return static_cast<int32_t>(int64_t(wage) * perMille / 1000);  // cut toward zero
}

// Empties what the calculation works out, so that a calculation that stops shows none of the
// results it did not work out: the totals, the taxable amount, and the premiums and the income tax
// that it works out itself (a year-end adjustment's tax is entered).
void EmptyResults(SalaryForm& form) {
    // The conditions below mirror those under which CalculatePay writes the premiums. A premium
    // entered by hand, or one whose box is hidden, must survive, because nothing would work it out
    // again.
    for (int k : {PayTotal, DeductionTotal, NetPay, TaxableAmount}) form.field(k).clear();
    if (form.checks.employmentInsuranceAuto) form.field(EmploymentInsurance).clear();
    if (form.checks.bonusHealthPremium && form.bonusHealthPremiumVisible) form.field(HealthInsurance).clear();
    if (form.checks.bonusPensionPremium && form.bonusPensionPremiumVisible) form.field(Pension).clear();
    if (form.checks.incomeTaxAuto && !form.isYearEnd()) form.field(IncomeTax).clear();
}

}  // namespace

void SalaryForm::setAmount(int k, const QString& text) { field(k) = ReformatAmount(text); }

// The first problem found ends the check, so only one message and one focus are set. When nothing
// is wrong, the status text and the focus stay as they were.
bool SelectionInvalid(SalaryForm& form) {
    form.statusRed = false;
    const auto problem = [&](const char16_t* text, SalaryFocus focus) {
        form.statusText = QString::fromUtf16(text);
        form.focus = focus;
        return true;
    };
    if (form.yearText.isEmpty()) return problem(u"年を選択して下さい", SalaryFocus::YearBox);
    if (form.monthText.isEmpty()) return problem(u"月を選択して下さい", SalaryFocus::MonthList);
    if (FilterIntegerText(form.categoryText).isEmpty()) return problem(u"区分を選択して下さい", SalaryFocus::CategoryBox);
    // Both tests are needed: "000" has three characters but the number 0, and "12" is a number but
    // too short.
    if (ParseAmount(form.idText) == 0 || form.idText.size() != 3)
        return problem(u"ID を入力して下さい", SalaryFocus::IdBox);
    return false;
}

// Judges by the name field on the form, not by a file, so the name must have been looked up before
// this is called. An empty ID is left to SelectionInvalid.
bool EmployeeNotRegistered(SalaryForm& form) {
    if (form.idText.isEmpty() || !form.field(EmployeeName).isEmpty()) return false;
    form.setStatus(QStringLiteral(" ID : ") + form.idText + QStringLiteral(" 従業員未登録"), true);
    return true;
}

bool Calculate(SalaryForm& form) {
    // Both checks run before either answer is used. With a missing month and an empty name, the
    // focus goes to the month list while the red text names the unregistered ID.
    const bool invalid = SelectionInvalid(form);
    const bool unregistered = EmployeeNotRegistered(form);
    if (invalid || unregistered) return false;
    form.statusRed = false;
    try {
        // Filling comes before emptying. The other way round, the premiums just emptied would be
        // filled with "0" and a stopped calculation would show them as results.
        FillEmptyWithZero(form);
        EmptyResults(form);
        // Needed before CalculatePay, which chooses the premium rule and the rate from this text.
        form.EmploymentRateText = Ini::EmploymentInsuranceRate();
        CalculatePay(form);
        bool taxed = true;
        if (form.isBonus()) {
            taxed = CalcBonusTax(form);
        } else if (form.isYearEnd()) {
            // No tax is looked up here, since the year-end amount is already in the income-tax
            // field; taxed stays true.
            YearEndTotals(form);
        } else {
            taxed = CalcMonthlyTax(form);
        }
        if (!taxed) {
            form.field(NetPay).clear();
            return false;
        }
        // Comes after the tax step, so a calculation that stops there adds no leave to the year's
        // total.
        AccumulatePaidLeave(form);
    } catch (const KestrowError&) {
        form.field(NetPay).clear();
        throw;
    }
    form.saveEnabled = true;
    form.focus = SalaryFocus::SaveButton;
    return true;
}

void FillEmptyWithZero(SalaryForm& form) {
    if (form.field(Overtime).isEmpty()) {
        form.field(Overtime) = QStringLiteral("00:00");
        // Writing the field directly runs no handling, so it is called here. For zero overtime it
        // empties the automatic overtime pay, which the loop below then sets to "0"; hence this
        // part comes first.
        OnOvertimeChanged(form);
    }
    for (int k = BasicPay; k <= DeductionTotal - 1; ++k) {
        // The pay total is a result, not an entry, and is left to CalculatePay.
        if (k == PayTotal) continue;
        if (DigitsOnly(form.field(k)).isEmpty()) form.setAmount(k, QStringLiteral("0"));
    }
}

// Each part reads what the part before it wrote: the gross feeds the premiums, and the premium
// fields are parsed back for the non-taxable sum.
void CalculatePay(SalaryForm& form) {
    SalaryCalcState& calc = form.calc;
    calc.Taxable = Real6();
    calc.Gross = Real6();
    ExactDecimal gross;
    for (int k = BasicPay; k <= Commuting; ++k) {
        gross = gross + ExactDecimal::fromReal(TextToReal(DigitsOnly(form.field(k))));
        calc.Gross = gross.toReal6();
    }
    // From here on the gross is the value as Real6 holds it, so the premiums and the taxable
    // amount agree with calc.Gross.
    gross = ExactDecimal::fromReal(calc.Gross);
    const int64_t grossYen = gross.trunc();
    form.setAmount(PayTotal, FormatThousands(CheckedAmount(grossYen)));

    if (!form.checks.employmentInsuranceAuto) {
        // An entered premium keeps its value; setting it again regroups its text.
        form.setAmount(EmploymentInsurance, form.field(EmploymentInsurance));
    } else if (Ini::EmploymentInsuranceTable()) {
        const int32_t wage = CheckedAmount(grossYen);
        // Just the exact text "4" selects 4 per mille; any other rate text uses the 5 per mille
        // bands.
        const int32_t premium = form.EmploymentRateText == QStringLiteral("4") ? EmploymentPremium4(wage)
                                                                               : EmploymentPremium5(wage);
        form.setAmount(EmploymentInsurance, FormatThousands(premium));
    } else {
        const int32_t rate = IntegerValue(form.EmploymentRateText);
        // A gross of 250,300 at 6 per mille gives 1,501.8 and is cut to 1,501. The tiny addend
        // lifts a product that falls just short of a whole yen, and is too small to carry a real
        // fraction in thousandths over it.
        const ExactDecimal x = (gross * fromInt(rate)).scaled(3) + constant("0.000001");
        form.setAmount(EmploymentInsurance, FormatThousands(CheckedAmount(x.trunc())));
    }

    // The gross cut to whole hundreds, for the special premiums of a bonus.
    const int64_t hundreds = (gross.scaled(2) + constant("0.0001")).trunc() * 100;
    // A gross of 345,678 gives 345,600 here. The health premium is then 1,036.8 + 0.5, cut to
    // 1,037, and the pension premium 1,728; adding 0.5 before the cut rounds half up.
    const ExactDecimal h = fromInt(hundreds);
    if (form.checks.bonusHealthPremium && form.bonusHealthPremiumVisible)
        form.setAmount(HealthInsurance,
                       FormatThousands(CheckedAmount((h * constant("0.003") + constant("0.5")).trunc())));
    if (form.checks.bonusPensionPremium && form.bonusPensionPremiumVisible)
        form.setAmount(Pension, FormatThousands(CheckedAmount((h * constant("0.005") + constant("0.5")).trunc())));

    // Entered and calculated premiums count alike, because the field texts are parsed. This must
    // stay below the lines that set them.
    int64_t nonTaxable = ParseAmount(form.field(Commuting));
    if (form.checks.employmentInsured) nonTaxable += ParseAmount(form.field(EmploymentInsurance));
    if (form.checks.healthInsured) nonTaxable += ParseAmount(form.field(HealthInsurance));
    if (form.checks.pensionInsured) nonTaxable += ParseAmount(form.field(Pension));
    calc.NonTaxable = fromInt(nonTaxable).toReal6();
    // Premiums larger than the rest of the pay make this negative; it is not held at 0 here.
    calc.Taxable = (gross - fromInt(nonTaxable)).toReal6();
    // The shown amount is rounded while the pay total is cut: 250,000.5 gives 250,000 and
    // 250,001.5 gives 250,002.
    const long double taxable = std::nearbyint(calc.Taxable.value());  // halves to even
    form.setAmount(TaxableAmount, FormatThousands(CheckedAmount(static_cast<int64_t>(taxable))));
}

int32_t EmploymentPremium4(int32_t wage) { return bandPremium(wage, 4); }
int32_t EmploymentPremium5(int32_t wage) { return bandPremium(wage, 5); }

// Pay items play no part: an entered tax of 12,000 gives a deduction total of 12,000 and a net pay
// of -12,000.
void YearEndTotals(SalaryForm& form) {
    const int32_t amount = ParseAmount(form.field(IncomeTax));
    form.setAmount(DeductionTotal, FormatThousands(amount));
    form.setAmount(NetPay, FormatThousands(-amount));
}

int32_t SumDeductions(const SalaryForm& form) {
    // Eleven 32-bit amounts cannot overflow a 64-bit sum; CheckedAmount then narrows the result.
    int64_t sum = 0;
    for (int k = HealthInsurance; k <= DeductionTotal - 1; ++k) sum += ParseAmount(form.field(k));
    return CheckedAmount(sum);
}

void DeductionTotals(SalaryForm& form) {
    const int32_t s = SumDeductions(form);
    form.setAmount(DeductionTotal, FormatThousands(s));
    // Reads the pay total from its field, so CalculatePay must have run first.
    form.setAmount(NetPay, FormatThousands(CheckedAmount(int64_t(ParseAmount(form.field(PayTotal))) - s)));
    form.saveEnabled = true;
}

// The caption doubles as the flag that the leave was added. With 1.5 days taken and 3 so far, the
// total becomes 4.5, and a second calculation returns at once. ClearFields resets the caption for
// the next employee or month.
void AccumulatePaidLeave(SalaryForm& form) {
    if (!ShowWorkData || !form.workDayVisible || form.paidLeaveCaption == PaidLeaveThisMonthCaption) return;
    const double total = TextToFloat(form.field(PaidLeaveTaken)) + TextToFloat(form.field(PaidLeaveYear));
    form.field(PaidLeaveYear) = GeneralText(total);
    form.paidLeaveCaption = PaidLeaveThisMonthCaption;
    // Locks both leave fields, since a later edit would no longer reach the sum.
    form.paidLeaveEnabled = false;
}

void OnPreviousMonthChosen(SalaryForm& form) {
    if (form.previousMonthText.isEmpty()) return;
    // Emptied before any early return, so no amount or rate of another month stays behind.
    form.field(PreviousTaxable).clear();
    form.field(BonusRate).clear();
    if (form.idText.isEmpty()) {
        form.focus = SalaryFocus::IdList;
        return;
    }
    // The salary window's own year, whatever another window set as the working year.
    YearText = form.yearText.left(4);
    // Brings the month into the record field's form, code page 932 cut to 6 bytes, so that it can
    // be compared with the image byte by byte.
    Str<6> month;
    month.setText(form.previousMonthText);
    // The ID text is converted when a record of the month is first met.
    std::optional<int32_t> id;
    const std::optional<PayRecord> found = RecordFile::findFirst<PayRecord>(PayFilePath(YearText), [&](RecordScan::Image r) {
        if (!r.textIs(RecordScan::PayField::Month, month.bytes)) return false;
        if (!id) id = IdNumber(form.idText);
        return r.int32(RecordScan::PayField::Id) == *id;
    });
    QString v;
    if (found) {
        // A stored record settles the matter even when its amount is empty; the input box is for a
        // month without a record. Cancelling the box also gives an empty text, and then no rate is
        // looked up.
        v = found->value(TaxableAmount);
    } else if (!EmployeeRetired) {
        v = Msg().input(QStringLiteral("課税対象額"), QStringLiteral("課税対象額を入力して下さい"), QString()).value_or(QString());
    }
    form.field(PreviousTaxable) = DigitsOnly(v).isEmpty() ? v : ReformatAmount(v);
    OnPreviousTaxableChanged(form);
    form.setStatus(QStringLiteral("賞与入力"));
    form.focus = SalaryFocus::IdBox;
}

void OnPreviousTaxableChanged(SalaryForm& form) {
    if (form.field(PreviousTaxable).isEmpty()) return;
    form.field(PreviousTaxable) = ReformatAmount(form.field(PreviousTaxable));
    const bool invalid = SelectionInvalid(form);
    const bool unregistered = EmployeeNotRegistered(form);
    // A rate already in the field stays when the selection is incomplete or the employee has no
    // name.
    if (invalid || unregistered) return;
    form.statusRed = false;
    const std::optional<QString> rate =
        LookupBonusRate(form.field(Dependants), ParseAmount(form.field(PreviousTaxable)));
    if (rate) {
        form.field(BonusRate) = *rate;
        return;
    }
    // Without the table, a rate already present is kept and not asked for again.
    if (!form.field(BonusRate).isEmpty()) return;
    ShowInformation(Tax2MissingText);
    const QString typed =
        Msg().input(QStringLiteral("賞与税率"), QStringLiteral("賞与税率を入力して下さい"), QString()).value_or(QString());
    // Cancel and a blank answer are treated alike and leave the rate empty, without a message.
    if (typed.trimmed().isEmpty()) return;
    const std::optional<QString> accepted = AcceptBonusRate(typed);
    if (!accepted) {
        ShowInformation(BonusRateRefusedText);
        return;
    }
    form.field(BonusRate) = *accepted;
}

void OnOvertimeChanged(SalaryForm& form) {
    if (ParseAmount(form.field(Overtime)) == 0) {
        // Zero overtime removes the worked-out pay but leaves the overtime text as it is; a
        // manually entered overtime pay is kept when the box is not ticked.
        if (form.checks.overtimeAuto) form.field(OvertimePay).clear();
        return;
    }
    // The last two digits are the minutes and those before them the hours: "130" gives 1 and 30.
    // One or two digits are minutes alone and get no colon here, so that typing can go on;
    // OnOvertimeExit completes them.
    const QString d = DigitsOnly(form.field(Overtime));
    const qsizetype n = d.size();
    int64_t hours = 0;
    int64_t minutes = 0;
    QString text;
    if (n <= 2) {
        minutes = d.toLongLong();
        text = d;
    } else {
        hours = d.left(n - 2).toLongLong();
        minutes = d.right(2).toLongLong();
        text = d.left(n - 2) + QLatin1Char(':') + d.right(2);
    }
    form.field(Overtime) = text;
    // With the time-card import ticked, the overtime pay comes from the time card and must not be
    // overwritten.
    if (form.checks.overtimeAuto && !form.checks.timeCardImport) {
        const int64_t wage = ParseAmount(form.field(HourlyWage));
        // Multiplying before dividing keeps the part hour: a wage of 1,250 for 1:20 gives 1,250 +
        // 416 = 1,666, the 416.67 being cut.
        form.setAmount(OvertimePay, FormatThousands(CheckedAmount(wage * hours + wage * minutes / 60)));
    }
}

void OnOvertimeExit(SalaryForm& form) {
    if (ParseAmount(form.field(Overtime)) == 0) return;
    QString digits;
    for (const QChar c : form.field(Overtime))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    // The handling runs again only if the text changed. "5" becomes "00:05", which the handler
    // splits into 00 and 05 and writes back unchanged; three or more digits need no filling.
    const QString before = form.field(Overtime);
    if (digits.size() == 1) form.field(Overtime) = QStringLiteral("00:0") + digits;
    else if (digits.size() == 2) form.field(Overtime) = QStringLiteral("00:") + digits;
    if (form.field(Overtime) != before) OnOvertimeChanged(form);
}

}  // namespace kestrow
