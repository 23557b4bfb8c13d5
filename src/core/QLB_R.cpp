/*
 * Looks up a time-card record by ID and month in one year's file. Both public functions run the
 * same search afresh on each call: one returns the record's position, the other copies the record
 * into the shared QlbBuffer.
 */
#include "QLB_R.h"

#include "DataType.h"
#include "MF_Data.h"
#include "RecordFile.h"

#include <optional>

namespace {

std::optional<std::pair<int, QlbRecord>> find(const QString& idText, int year, int month) {
    // An ID text that cannot be encoded has no stored form to compare with, so the file is not
    // read.
    if (!Codec::canEncode(idText)) return std::nullopt;
    const QByteArray id = Codec::encode(idText);
    const QList<QlbRecord> records = RecordFile::readAll<QlbRecord>(QlbFileName(year));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QlbRecord& r = records.at(i);
        if (r.id.bytes == id && r.month == month) return std::pair{static_cast<int>(i), r};
    }
    return std::nullopt;
}

}  // namespace

int FindQlbRecord(const QString& idText, int year, int month) {
    const auto found = find(idText, year, month);
    return found ? found->first : -1;
}

bool ReadQlbRecord(const QString& idText, int year, int month) {
    const auto found = find(idText, year, month);
    if (!found) return false;
    QlbBuffer = found->second;
    return true;
}
