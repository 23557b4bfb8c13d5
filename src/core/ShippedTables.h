#pragma once
// The tables that ship with the program ("Tax1.Dat", "Tax2.Dat", "Insurance.Dat"), built row for row
// from their readable tab-separated sources: lines beginning with "#" and blank lines are skipped,
// the first other line names the columns, every further line is one record.
#include "Errors.h"

#include <QByteArray>
#include <QString>

namespace kestrow {

namespace ShippedTables {

// A source line that does not fit its table; the message names the source and the line number.
class TableError : public KestrowError {
public:
    using KestrowError::KestrowError;
};

// Columns code, rate, amount, threshold: one Tax1Record per row.
QByteArray buildTax1(const QByteArray& tsv, const QString& sourceName = QStringLiteral("tax1"));
// Columns dependants, rate, lowest: one Tax2Record per row.
QByteArray buildTax2(const QByteArray& tsv, const QString& sourceName = QStringLiteral("tax2"));
// Columns kind, grade, value, lower: one InsuranceRecord per row.
QByteArray buildInsurance(const QByteArray& tsv, const QString& sourceName = QStringLiteral("insurance"));

// Reads tax1-2026.tsv, tax2-2026.tsv and insurance-2026.tsv from `dataDir` and writes Tax1.Dat,
// Tax2.Dat and Insurance.Dat into `programDir` (both ending with "/"). Throws TableError or IoError.
void buildAll(const QString& dataDir, const QString& programDir);

}  // namespace ShippedTables

}  // namespace kestrow
