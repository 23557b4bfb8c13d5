#include "StandardRemuneration.h"

#include "ExactDecimal.h"
#include "FileUtil.h"
#include "RecordFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace kestrow {

namespace {

const QByteArray GradeKind = QByteArrayLiteral("2");
const QByteArray HealthKind = QByteArrayLiteral("R1");
const QByteArray PensionKind = QByteArrayLiteral("R2");

bool isGradeRow(const InsuranceRecord& row) { return row.kind.bytes == GradeKind; }
bool isFactorRow(const InsuranceRecord& row) {
    return (row.kind.bytes == HealthKind && row.grade == 100) || (row.kind.bytes == PensionKind && row.grade == 200);
}

constexpr long double AmountLimit = 2147483647.0L;

bool inAmountRange(long double v) { return v >= -AmountLimit && v <= AmountLimit; }

// A whole number of yen (already rounded or cut) as a 32-bit amount.
int32_t wholeYen(double v) {
    if (!inAmountRange(v)) throw ConversionError(QStringLiteral("%1 は金額の範囲を超えています").arg(GeneralText(v)));
    return static_cast<int32_t>(v);
}

// Every grade amount lies in the amount range, and every factor's premium on the largest amount too.
void checkRows(const QList<InsuranceRecord>& rows, const QString& path) {
    const auto refuse = [&](qsizetype index, const InsuranceRecord& row) {
        throw InsuranceTableError(QStringLiteral("%1 の %2 件目の値 %3 は範囲を超えています。保険料を計算できません")
                                      .arg(QDir::toNativeSeparators(path))
                                      .arg(index + 1)
                                      .arg(GeneralText(row.value.toDouble())));
    };
    long double largest = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!isGradeRow(rows.at(i))) continue;
        const long double amount = rows.at(i).value.value();
        if (!inAmountRange(amount)) refuse(i, rows.at(i));
        largest = std::max(largest, std::fabs(amount));
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (isFactorRow(rows.at(i)) && !inAmountRange(std::nearbyint(largest * rows.at(i).value.value())))
            refuse(i, rows.at(i));
}

}  // namespace

std::optional<InsuranceTable> InsuranceTable::Load(const QString& path) {
    const QString resolved = FileUtil::resolvePath(path);
    if (!QFileInfo::exists(resolved)) return std::nullopt;
    InsuranceTable table;
    table.rows = RecordFile::readAll<InsuranceRecord>(resolved);
    checkRows(table.rows, resolved);
    return table;
}

int32_t Grading::healthStandard() const { return wholeYen(std::nearbyint(static_cast<double>(graded))); }

Grading StandardRemuneration(const InsuranceTable& table, int32_t remuneration) {
    Grading g;
    for (const InsuranceRecord& row : table.rows) {
        if (row.kind.bytes == HealthKind && row.grade == 100) {
            g.healthFactor = row.value;
        } else if (row.kind.bytes == PensionKind && row.grade == 200) {
            g.pensionFactor = row.value;
        } else if (isGradeRow(row)) {
            const long double amount = row.value.value();
            if (amount > g.graded && row.lower <= remuneration) {
                g.graded = amount;
                g.grade = row.grade;
            }
        }
    }
    if (g.graded > PensionStandardCap) {
        g.standardAmount = PensionStandardCap;
        g.pensionGrade = QString::fromLatin1(PensionCapGrade);
    } else {
        g.standardAmount = g.graded;
        g.pensionGrade = QString::number(g.grade);
    }
    return g;
}

int32_t HealthPremiumFromRate(int32_t healthStandard, int ratePermille) {
    const int64_t product = int64_t(healthStandard) * ratePermille;
    return wholeYen(static_cast<double>(std::trunc(static_cast<long double>(product) * 0.0005L + 0.0001L)));
}

int32_t PensionPremiumFromRate(long double pensionStandard, int ratePermille10) {
    return wholeYen(static_cast<double>(std::trunc(pensionStandard * ratePermille10 * 0.00005L + 0.0001L)));
}

int32_t PremiumFromFactor(long double amount, const Real6& factor) {
    return wholeYen(std::nearbyint(static_cast<double>(amount * factor.value())));
}

}  // namespace kestrow
