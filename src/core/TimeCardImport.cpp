/*
 * Finds one employee's month in the yearly time-card file by reading the whole file and scanning
 * it from the front, so the first match wins. FindQlbRecord and ReadQlbRecord share that scan; the
 * latter also copies the match into the shared QlbBuffer, which keeps its old content when nothing
 * is found.
 */
#include "TimeCardImport.h"


#include "PayrollFiles.h"
#include "RecordFile.h"

#include <optional>

namespace kestrow {

using namespace RecordBytes;

QlbRecord QlbBuffer;

QlbRecord QlbRecord::unpack(const char* image) {
    QlbRecord r;
    r.image = QByteArray(image, Size);
    r.id.read(image, 0);
    r.month = readWord(image, 12);
    r.overtimePay = readInt32(image, 1508);
    r.daysWorked = readInt32(image, 1512);
    r.overtimeMinutes = readInt32(image, 1516);
    return r;
}

QByteArray QlbRecord::pack() const {
    // Starting from the kept image preserves the bytes outside the four fields; an image of
    // another size is replaced by zeros.
    QByteArray out = image.size() == Size ? image : QByteArray(Size, '\0');
    id.write(out, 0);
    writeWord(out, 12, month);
    writeInt32(out, 1508, overtimePay);
    writeInt32(out, 1512, daysWorked);
    writeInt32(out, 1516, overtimeMinutes);
    return out;
}
namespace {

std::optional<std::pair<int, QlbRecord>> find(const QString& idText, int year, int month) {
    // IDs are compared as encoded bytes, so "7" does not find "007", and a text that cannot be
    // encoded matches no record.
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

}  // namespace kestrow
