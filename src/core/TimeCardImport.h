#pragma once
// The time-card import: the time-card program's yearly file, named by the year followed by
// "_fv2.qlb" and opened by that bare name in the process's current directory, read only, its record
// and the salary window's time-card buffer. The file belongs to the time-card program: only the
// fields below are read, every other byte of a record is kept as it was.
#include "Records.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kestrow {

struct QlbRecord {
    static constexpr int Size = 1568;
    Str<11> id;                   // 0: the employee's three-digit ID text (12 bytes, length-prefixed)
    uint16_t month = 0;           // 12: 1 to 12
    int32_t overtimePay = 0;      // 1508: yen
    int32_t daysWorked = 0;       // 1512
    int32_t overtimeMinutes = 0;  // 1516
    QByteArray image = QByteArray(Size, '\0');

    static QlbRecord unpack(const char* image);
    QByteArray pack() const;
};

// The time-card record last read for the salary window.
extern QlbRecord QlbBuffer;
// Index (from 0) of the first record of the ID text and month in the year's time-card file; -1 when
// there is none or the file does not exist.
int FindQlbRecord(const QString& idText, int year, int month);

// Copies that record into QlbBuffer; false (buffer unchanged) when there is none.
bool ReadQlbRecord(const QString& idText, int year, int month);

}  // namespace kestrow
