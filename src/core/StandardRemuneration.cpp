/*
 * Grades a monthly remuneration against the loaded table in one pass over its rows and computes
 * premiums from the result. The rate functions truncate, while the factor function rounds. Health
 * uses the uncapped amount and pension the capped one.
 */
#include "StandardRemuneration.h"

#include "FileUtil.h"
#include "RecordFile.h"
#include "TextFormats.h"

#include <QFileInfo>
#include <cmath>

namespace kestrow {

std::optional<InsuranceTable> InsuranceTable::Load(const QString& path) {
    const QString resolved = FileUtil::resolvePath(path);
    if (!QFileInfo::exists(resolved)) return std::nullopt;
    InsuranceTable table;
    table.rows = RecordFile::readAll<InsuranceRecord>(resolved);
    return table;
}

int32_t Grading::healthStandard() const { return Round(static_cast<double>(graded)); }

Grading StandardRemuneration(const InsuranceTable& table, int32_t remuneration) {
    static const QByteArray gradeKind = QByteArrayLiteral("2");
    static const QByteArray healthKind = QByteArrayLiteral("R1");
    static const QByteArray pensionKind = QByteArrayLiteral("R2");
    Grading g;
    for (const InsuranceRecord& row : table.rows) {
        // A factor stays empty when its row is missing, so callers must test it before use.
        if (row.kind.bytes == healthKind && row.grade == 100) {
            g.healthFactor = row.value;
        } else if (row.kind.bytes == pensionKind && row.grade == 200) {
            g.pensionFactor = row.value;
        } else if (row.kind.bytes == gradeKind) {
            const long double amount = row.value.value();
            // Rows may come in any order. With amounts 300000 from 290000 and 320000 from 310000,
            // a remuneration of 305000 gives 300000.
            if (amount > g.graded && row.lower <= remuneration) {
                g.graded = amount;
                g.grade = row.grade;
            }
        }
    }
    // An amount of exactly 590000 keeps its own grade number.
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
    // 300000 at 82 gives 12300. The added 0.0001 keeps a product that lands just below a whole yen
    // from losing one.
    return Trunc(static_cast<double>(std::trunc(static_cast<long double>(product) * 0.0005L + 0.0001L)));
}

int32_t PensionPremiumFromRate(long double pensionStandard, int ratePermille10) {
    // 590000 at 1735 gives 51182.5, cut to 51182.
    return Trunc(static_cast<double>(std::trunc(pensionStandard * ratePermille10 * 0.00005L + 0.0001L)));
}

int32_t PremiumFromFactor(long double amount, const Real6& factor) {
    return Round(static_cast<double>(amount * factor.value()));
}

}  // namespace kestrow
