#pragma once
// The standard monthly remuneration of social insurance: the grading of a monthly remuneration in
// the grade table "Insurance.Dat" of the program folder, and the employee's health and pension
// premiums from the settings' rates and from the table's factors.
#include "Errors.h"
#include "Real6.h"
#include "Records.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace kestrow {

// The pension's standard monthly amount stops here, with the grade "30".
inline constexpr int32_t PensionStandardCap = 590000;
inline constexpr const char* PensionCapGrade = "30";

// The rows of "Insurance.Dat" as read once.
struct InsuranceTable {
    QList<InsuranceRecord> rows;

    // The table at `path`; nothing when the file does not exist. Throws IoError when it cannot be
    // read, and InsuranceTableError naming the file when a value that the grading uses is out of
    // range: a grade's amount outside the amount range (-2,147,483,647 to 2,147,483,647), or a
    // premium factor whose premium on the table's largest amount would be.
    static std::optional<InsuranceTable> Load(const QString& path);
};

class InsuranceTableError : public KestrowError {
public:
    using KestrowError::KestrowError;
};

struct Grading {
    int32_t grade = 0;               // health grade; 0 when no row's lower bound was reached
    long double graded = 0;          // the standard amount of that grade, before the pension's cap
    long double standardAmount = 0;  // the pension's standard amount: `graded` capped at 590000
    QString pensionGrade;            // "30" when capped, else the health grade as decimal text
    std::optional<Real6> healthFactor;   // the last "R1" row of code 100
    std::optional<Real6> pensionFactor;  // the last "R2" row of code 200

    // The health standard amount in whole yen (Round of the uncapped amount).
    int32_t healthStandard() const;
};

// Grades a monthly remuneration R: the largest amount among the grade rows whose lower bound is at
// most R (the first of equal amounts staying); the factor rows are picked up on the way.
Grading StandardRemuneration(const InsuranceTable& table, int32_t remuneration);

// The amounts and premiums below are whole yen of the amount range; a result outside it throws
// ConversionError ("… は金額の範囲を超えています") instead of wrapping.

// Health premium from the rate in per mille: Trunc(H × rate × 0.0005 + 0.0001).
int32_t HealthPremiumFromRate(int32_t healthStandard, int ratePermille);
// Pension premium from the rate in tenths of a per mille: Trunc(S × rate × 0.00005 + 0.0001).
int32_t PensionPremiumFromRate(long double pensionStandard, int ratePermille10);
// Premium from a table factor: Round(amount × factor), halves to even.
int32_t PremiumFromFactor(long double amount, const Real6& factor);

}  // namespace kestrow
