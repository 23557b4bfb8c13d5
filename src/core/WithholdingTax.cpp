#include "WithholdingTax.h"

#include <limits>

#include "ExactDecimal.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Messages.h"
#include "TextFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace kestrow {

namespace {

using namespace SalaryField;

ExactDecimal decimal(const Real6& r) { return ExactDecimal::fromReal(r); }
ExactDecimal constant(const char* text) { return ExactDecimal::fromText(QString::fromLatin1(text)); }

// The tables are shipped, read-only files that the bonus rate look-up reads at every change of the
// previous month's taxable amount: a table is kept while its file is the same file, unchanged
// (device, inode, size, change and modification times), so a keystroke reads no file.
struct TableStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // The change time also moves when a file is rewritten and its modification time is set back,
    // so such a file is read again.
    timespec changed{};
    timespec modified{};
    bool operator==(const TableStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<TableStamp> stampOf(const QString& path) {
    struct stat st {};
    // Without a stamp, as for something that is not a regular file, the table is read afresh on
    // each call and not kept.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return TableStamp{st.st_dev, st.st_ino, st.st_size, st.st_ctim, st.st_mtim};
}

template <class T>
struct CachedTable {
    TableStamp stamp;
    QList<T> records;
};

template <class T>
QHash<QString, CachedTable<T>>& tableCache() {
    // Each record type has its own cache, so lists of different types never share a map.
    static QHash<QString, CachedTable<T>> cache;
    return cache;
}

template <class T>
std::optional<QList<T>> readTaxTable(const QString& fileName) {
    const QString path = FileUtil::resolve(ProgramDir, fileName);
    // A missing file gives an empty result, which callers report in their own way; an unreadable
    // or damaged one throws TaxTableError.
    if (!QFileInfo::exists(path)) return std::nullopt;
    const std::optional<TableStamp> stamp = stampOf(path);
    auto& cache = tableCache<T>();
    if (stamp) {
        const auto kept = cache.constFind(path);
        if (kept != cache.constEnd() && kept->stamp == *stamp) return kept->records;
    }
    QByteArray bytes;
    try {
        bytes = FileUtil::readAll(path, FileUtil::MaxRecordFileBytes);
    } catch (const IoError& e) {
        throw TaxTableError(e.message());
    }
    // A table that ends in a part of a record, or holds none, is damaged: a tax worked out from
    // what is left would look right and be wrong.
    if (bytes.isEmpty() || bytes.size() % T::Size != 0)
        throw TaxTableError(QStringLiteral("%1 が壊れています（%2 バイト）。税額を計算できません")
                                .arg(QDir::toNativeSeparators(path))
                                .arg(bytes.size()));
    QList<T> records;
    for (qsizetype at = 0; at < bytes.size(); at += T::Size) records.append(T::unpack(bytes.constData() + at));
    // Kept only when the file did not change while it was read.
    if (stamp && stampOf(path) == stamp) cache.insert(path, CachedTable<T>{*stamp, records});
    return records;
}

QList<Tax1Record> requireTax1() {
    // For callers that pass no table: a missing file becomes an exception here, where the form
    // calculations show a message and return false.
    std::optional<QList<Tax1Record>> table = ReadTax1Table();
    if (!table) throw TaxTableError(QStringLiteral("所得税データ Tax1.dat がありません "));
    return *table;
}

// Codes 98 and 99 qualify by their threshold like the brackets, and always with a threshold of 0.
bool deductionRowQualifies(const Tax1Record& r, const Real6& amount) {
    // The test for 0 matters for negative amounts, which a plain comparison with a threshold of 0
    // would turn away.
    return r.threshold.value() == 0 || r.threshold.value() <= amount.value();
}

// The monthly tax of `taxable`, rounded half up to 10 yen, on a copy of the window's state.
int64_t monthlyOf(const SalaryCalcState& base, const QList<Tax1Record>& table, int64_t taxable,
                  const Real6& dependants) {
    // Trial amounts stay in the copy, so the bonus computation can run this twice without changing
    // form.calc.
    SalaryCalcState state = base;
    state.Taxable = ExactDecimal::fromInt(taxable).toReal6();
    return MonthlyWithholding(state, table, dependants);
}

bool tax1Missing() {
    ShowInformation(QStringLiteral("所得税データ Tax1.dat がありません "));
    return false;
}

bool refused(const QString& message) {
    ShowInformation(message);
    return false;
}

// The dependants text as the tables take it: empty, or a whole number from 0 to 99.
std::optional<Real6> dependantsOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return Real6();
    if (t.size() > 2) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return ExactDecimal::fromInt(t.toInt()).toReal6();
}

// A bonus rate from 0 to 100 percent (a typed one, or the shortest text of a table rate).
std::optional<Real6> bonusRateOf(const QString& text) {
    try {
        const ExactDecimal value = ExactDecimal::fromText(text);
        if (value < ExactDecimal() || ExactDecimal::fromInt(100) < value) return std::nullopt;
        return value.toReal6();
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<QList<Tax1Record>> ReadTax1Table() { return readTaxTable<Tax1Record>(Tax1FileName); }
std::optional<QList<Tax2Record>> ReadTax2Table() { return readTaxTable<Tax2Record>(Tax2FileName); }

void LoadDeductionBracket(SalaryCalcState& state) { LoadDeductionBracket(state, requireTax1()); }
void LoadTaxRateBracket(SalaryCalcState& state) { LoadTaxRateBracket(state, requireTax1()); }

// Later rows overwrite earlier ones, so thresholds must rise within the table. With rows at 0,
// 100,000 and 200,000 and a taxable amount of 150,000, the second row's values remain. A field for
// which no row qualifies keeps its earlier value.
void LoadDeductionBracket(SalaryCalcState& state, const QList<Tax1Record>& table) {
    bool dependantRows = false;
    for (const Tax1Record& r : table) {
        const int code = IntegerValue(r.code.text());
        if (code >= 1 && code <= 6 && r.threshold.value() <= state.Taxable.value()) {
            state.DeductionRate = r.rate;
            state.DeductionAmount = r.amount;
        }
        if (r.code.bytes == "99" && deductionRowQualifies(r, state.Taxable)) state.BasicDeduction = r.amount;
        if (r.code.bytes == "98") {
            dependantRows = true;
            if (deductionRowQualifies(r, state.Taxable)) state.DependantDeduction = r.amount;
        }
    }
    // A table without code 98 uses the basic deduction for each dependant as well. If such rows
    // exist but none qualifies, the earlier value stays.
    if (!dependantRows) state.DependantDeduction = state.BasicDeduction;
}

void LoadTaxRateBracket(SalaryCalcState& state, const QList<Tax1Record>& table) {
    for (const Tax1Record& r : table) {
        const int code = IntegerValue(r.code.text());
        // Compares with the amount after deductions, so TaxableAfterDeductions must be set first.
        // The last qualifying row wins here too.
        if (code >= 11 && code <= 19 && r.threshold.value() <= state.TaxableAfterDeductions.value()) {
            state.TaxRate = r.rate;
            state.TaxSubtract = r.amount;
        }
    }
}

int64_t MonthlyWithholding(SalaryCalcState& state, const QList<Tax1Record>& table, const Real6& dependants) {
    const ExactDecimal t = decimal(state.Taxable);
    LoadDeductionBracket(state, table);
    // The employment-income deduction: a fraction of at least 0.1 yen counts as a whole yen.
    const int64_t deduction =
        ((t * decimal(state.DeductionRate)).scaled(2) + constant("0.9") + decimal(state.DeductionAmount)).trunc();
    ExactDecimal a = decimal((t - ExactDecimal::fromInt(deduction)).toReal6());
    a = decimal((a - decimal(state.BasicDeduction) - decimal(state.DependantDeduction) * decimal(dependants)).toReal6());
    if (a < ExactDecimal()) a = ExactDecimal();
    state.TaxableAfterDeductions = a.toReal6();
    LoadTaxRateBracket(state, table);
    const ExactDecimal tax = (a * decimal(state.TaxRate)).scaled(2) - decimal(state.TaxSubtract);
    // Rounded half up to 10 yen, a negative tax too (-1,234 gives -1,230, -1,000 stays).
    const int64_t tens = (tax + ExactDecimal::fromInt(5)).scaled(1).floor();
    if (tens > std::numeric_limits<int64_t>::max() / 10 || tens < std::numeric_limits<int64_t>::min() / 10)
        throw ConversionError(QStringLiteral("計算の値が範囲を超えています"));
    return tens * 10;
}

bool CalcMonthlyTax(SalaryForm& form) {
    if (form.checks.incomeTaxAuto) {
        const std::optional<Real6> dependants = dependantsOf(form.field(Dependants));
        if (!dependants) return refused(DependantsRefusedText);
        const std::optional<QList<Tax1Record>> table = ReadTax1Table();
        if (!table) return tax1Missing();
        const int64_t tax = MonthlyWithholding(form.calc, *table, *dependants);
        form.setAmount(IncomeTax, FormatThousands(CheckedAmount(tax)));
    } else {
        form.setAmount(IncomeTax, form.field(IncomeTax));
    }
    DeductionTotals(form);
    return true;
}

bool CalcBonusTax(SalaryForm& form) {
    if (!form.checks.incomeTaxAuto) {
        form.setAmount(IncomeTax, form.field(IncomeTax));
        DeductionTotals(form);
        return true;
    }
    const QString rateText = form.field(BonusRate);
    std::optional<Real6> rate;
    if (!rateText.isEmpty()) {
        rate = bonusRateOf(rateText);
        if (!rate) return refused(BonusRateRefusedText);
    }
    const QString previousText = form.field(PreviousTaxable);
    const int64_t previous = previousText.isEmpty() ? 0 : ParseAmount(previousText);
    const int64_t bonus = ParseAmount(form.field(TaxableAmount));
    if (!previousText.isEmpty() && (previous <= 0 || bonus > 10 * previous)) {
        // The rate table does not serve, with or without a rate: the monthly computation on a
        // sixth of the bonus.
        const std::optional<Real6> dependants = dependantsOf(form.field(Dependants));
        if (!dependants) return refused(DependantsRefusedText);
        const std::optional<QList<Tax1Record>> table = ReadTax1Table();
        if (!table) return tax1Missing();
        const int64_t sixth = bonus / 6;  // cut to whole yen
        int64_t monthly = 0;
        if (previous <= 0) {
            monthly = monthlyOf(form.calc, *table, sixth, *dependants);
        } else {
            monthly = monthlyOf(form.calc, *table, sixth + previous, *dependants) -
                      monthlyOf(form.calc, *table, previous, *dependants);
        }
        form.setAmount(IncomeTax, FormatThousands(CheckedAmount(monthly * 6)));
    } else if (rate) {
        // The exact product; its fraction of a yen is dropped.
        const ExactDecimal b = (decimal(*rate) * decimal(TextToReal(DigitsOnly(form.field(TaxableAmount))))).scaled(2);
        form.setAmount(IncomeTax, FormatThousands(CheckedAmount(b.trunc())));
    } else {
        // No rate: a bonus is never taxed as a month's pay. A damaged rate table is named by the
        // error its reading throws.
        if (!ReadTax2Table()) return refused(Tax2MissingText);
        return refused(previousText.isEmpty() ? PreviousMonthMissingText : BonusRateMissingText);
    }
    DeductionTotals(form);
    return true;
}

std::optional<QString> LookupBonusRate(const QString& dependantsText, int32_t previousTaxable) {
    const std::optional<QList<Tax2Record>> table = ReadTax2Table();
    if (!table) return std::nullopt;
    QString key = dependantsText.isEmpty() ? QStringLiteral("0") : dependantsText;
    // Finds the highest dependant count in the table, so that a larger family uses its last group:
    // with counts up to 7, "9" is looked up as "7".
    int largest = -1;
    for (const Tax2Record& r : *table) {
        bool ok = false;
        const int count = r.dependants.text().toInt(&ok);
        if (ok && count > largest) largest = count;
    }
    // At most nine digits are accepted, so toInt below cannot overflow. Other texts are looked up
    // unchanged.
    bool allDigits = !key.isEmpty() && key.size() <= 9;
    for (const QChar c : key) allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (allDigits && largest >= 0 && key.toInt() > largest) key = QString::number(largest);
    Real6 best;
    for (const Tax2Record& r : *table) {
        // Takes the highest rate among the rows whose lower limit is reached, whatever their
        // order. With limits 100,000 at 2 and 200,000 at 4, an amount of 250,000 gives 4. No
        // matching row leaves the rate at 0, which differs from the empty result for a missing
        // table.
        if (r.dependants.text() == key && previousTaxable >= r.lowest && r.rate.value() > best.value()) best = r.rate;
    }
    return ShortestText(best);
}

// Returns the trimmed text itself, not a reformatted number, or nothing when it is refused. Signs,
// exponents and full-width digits are refused.
std::optional<QString> AcceptBonusRate(const QString& typed) {
    const QString t = typed.trimmed();
    int digits = 0;
    int points = 0;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ++digits;
        else if (c == QLatin1Char('.')) ++points;
        else return std::nullopt;
    }
    // One digit is enough, so ".5" and "5." both pass this test, while "." alone does not.
    if (digits == 0 || points > 1 || digits > 30) return std::nullopt;
    const ExactDecimal value = ExactDecimal::fromText(t);
    // 100 itself is accepted and 100.01 is not. The comparison is exact, without binary rounding.
    if (ExactDecimal::fromInt(100) < value) return std::nullopt;
    return t;
}

}  // namespace kestrow
