#pragma once
// Records of the earlier file layouts, built byte by byte at their offsets, and current pay and
// work-day records built the same way, for the fixtures of old data folders.
#include "RecordImages.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace kestrow {

// "ID.Dat", 25 bytes.
inline QByteArray IdImage(const QByteArray& id, const QByteArray& name) {
    QByteArray r(25, '\0');
    PutStr(r, 0, 3, id);
    PutStr(r, 4, 20, name);
    return r;
}

// "Employee.Dat", 52 bytes.
inline QByteArray EmployeeImage(const QByteArray& category, int32_t id, const QByteArray& name, int32_t dependants) {
    QByteArray r(52, '\x5A');  // pad and unread bytes carry whatever the old writer left
    PutStr(r, 0, 1, category);
    PutInt32(r, 4, id);
    PutStr(r, 8, 20, name);
    PutInt32(r, 32, dependants);
    return r;
}

// A pay record of `size` bytes with the header and values v1, v2, … from offset 20.
inline QByteArray PayImage(int size, const QByteArray& category, int32_t id, const QByteArray& year,
                           const QByteArray& month, const QList<QByteArray>& values) {
    QByteArray r(size, '\0');
    PutStr(r, 0, 1, category);
    PutInt32(r, 4, id);
    PutStr(r, 8, 4, year);
    PutStr(r, 13, 6, month);
    for (int k = 0; k < values.size(); ++k) PutStr(r, 20 + 15 * k, 14, values[k]);
    return r;
}

// The texts "<prefix>1" to "<prefix>n".
inline QList<QByteArray> NumberedValues(int n, const QByteArray& prefix) {
    QList<QByteArray> values;
    for (int k = 1; k <= n; ++k) values << prefix + QByteArray::number(k);
    return values;
}

// The oldest pay layout, 336 bytes, 21 values; the layout before "PayData5", 396 bytes, 25 values;
// the current one, 428 bytes, 27 values.
inline QByteArray OldPayImage(int32_t id, const QByteArray& year, const QByteArray& month, const QByteArray& prefix) {
    return PayImage(336, "1", id, year, month, NumberedValues(21, prefix));
}
inline QByteArray Pay396Image(int32_t id, const QByteArray& year, const QByteArray& month, const QByteArray& prefix) {
    return PayImage(396, "2", id, year, month, NumberedValues(25, prefix));
}
inline QByteArray Pay428Image(int32_t id, const QByteArray& year, const QByteArray& month, const QByteArray& prefix) {
    return PayImage(428, "3", id, year, month, NumberedValues(27, prefix));
}

// Work-day records: 32 bytes with str[3] counts, 40 bytes with str[5] counts.
inline QByteArray WorkImage(int size, const QByteArray& id, const QByteArray& year, const QByteArray& month,
                            const QList<QByteArray>& counts) {
    QByteArray r(size, '\0');
    PutStr(r, 0, 3, id);
    PutStr(r, 4, 4, year);
    PutStr(r, 9, 6, month);
    const int width = size == 32 ? 4 : 6;
    for (int i = 0; i < 4; ++i) PutStr(r, 16 + width * i, width - 1, counts[i]);
    return r;
}

}  // namespace kestrow
