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
    if (!Codec::canEncode(idText)) return std::nullopt;
    const QByteArray id = Codec::encode(idText);
    const QByteArray bytes = RecordFile::readWholeRecords(QlbFileName(year), QlbRecord::Size);
    constexpr RecordScan::TextField idField{0, 11};
    const qsizetype i = RecordScan::indexOf<QlbRecord>(
        bytes, [&](RecordScan::Image r) { return r.textIs(idField, id) && r.word(12) == month; });
    if (i < 0) return std::nullopt;
    return std::pair{static_cast<int>(i), QlbRecord::unpack(bytes.constData() + i * QlbRecord::Size)};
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
