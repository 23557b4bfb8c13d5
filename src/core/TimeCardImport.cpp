#include "DataType.h"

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
    QByteArray out = image.size() == Size ? image : QByteArray(Size, '\0');
    id.write(out, 0);
    writeWord(out, 12, month);
    writeInt32(out, 1508, overtimePay);
    writeInt32(out, 1512, daysWorked);
    writeInt32(out, 1516, overtimeMinutes);
    return out;
}
