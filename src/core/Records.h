#pragma once
// The record layouts of the payroll files, each as an exact byte image (little-endian, packed and
// unpacked field by field at fixed offsets).
//
// Every record keeps the whole image it was read from in `image`; pack() writes the fields over a
// copy of it, so pad bytes and bytes no field covers come back as they were read (zeros in a new
// record). A text field whose bytes did not change keeps its bytes after the text too, so reading a
// record and writing it back gives the same bytes.
#include "Codec.h"
#include "Real6.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace kestrow {

// Field readers and writers shared by all record layouts.
namespace RecordBytes {

// A length-prefixed text of capacity n (n + 1 bytes at `offset`): the text bytes, the length byte
// clamped to n.
QByteArray readStr(const char* image, int offset, int capacity);
// Writes the first `capacity` bytes of `text`. When the field already holds these bytes it is left
// as it is; otherwise the bytes after the new text are zeroed.
void writeStr(QByteArray& image, int offset, int capacity, const QByteArray& text);

int32_t readInt32(const char* image, int offset);
void writeInt32(QByteArray& image, int offset, int32_t value);
uint16_t readWord(const char* image, int offset);
void writeWord(QByteArray& image, int offset, uint16_t value);
// A one-byte Boolean: non-zero reads as true; writing keeps a byte whose truth is unchanged.
bool readBool(const char* image, int offset);
void writeBool(QByteArray& image, int offset, bool value);
Real6 readReal6(const char* image, int offset);
void writeReal6(QByteArray& image, int offset, const Real6& value);

}  // namespace RecordBytes

// A text field of capacity N bytes, held as its code page 932 bytes.
template <int N>
struct Str {
    static constexpr int Capacity = N;
    QByteArray bytes;  // at most N bytes

    QString text() const { return Codec::decode(bytes); }
    // Cuts the encoded text to its first N bytes (possibly inside a double-byte character); throws
    // EncodingError for a character code page 932 cannot hold.
    void setText(const QString& t) { bytes = Codec::encode(t).left(N); }
    void setBytes(const QByteArray& b) { bytes = b.left(N); }
    bool isEmpty() const { return bytes.isEmpty(); }
    bool operator==(const Str&) const = default;

    void read(const char* image, int offset) { bytes = RecordBytes::readStr(image, offset, N); }
    void write(QByteArray& image, int offset) const { RecordBytes::writeStr(image, offset, N, bytes); }
};

// One employee of "Name.Dat".
struct NameRecord {
    static constexpr int Size = 36;
    Str<3> id;                       // 0
    Str<20> name;                    // 4
    int32_t registered = 1;          // 28: this program's registration, 1 whenever it writes
    int32_t timeCardRegistered = 0;  // 32: set by the time-card program; non-zero = registered there
    QByteArray image = QByteArray(Size, '\0');

    static NameRecord unpack(const char* image);
    QByteArray pack() const;
};

// One employee of "Info.dat".
struct InfoRecord {
    static constexpr int Size = 272;
    Str<3> id;                  // 0
    Str<1> category;            // 4
    Str<7> postalCode;          // 6
    Str<60> address;            // 14
    Str<14> telephone;          // 75
    Str<12> birthDate;          // 90
    Str<12> yearEndAdjustment;  // 103: "有" or "無"
    Str<12> entryDate;          // 116
    Str<12> leavingDate;        // 129
    int32_t dependants = 0;     // 144
    Str<60> dependantNames;     // 148
    Str<60> remarks;            // 209
    QByteArray image = QByteArray(Size, '\0');

    static InfoRecord unpack(const char* image);
    QByteArray pack() const;
    // A leaving-date text of 6 bytes or more marks an employee who has left.
    bool hasLeft() const { return leavingDate.bytes.size() >= 6; }
};

// One employee and month of a yearly pay file; also the fixed-pay record (month "Save") and the
// saved check-box states (year and month "Chk") of "Kestrow.dat".
struct PayRecord {
    static constexpr int Size = 428;
    static constexpr int ValueCount = 27;
    Str<1> category;  // 0
    int32_t id = 0;   // 4: the ID text as a number
    Str<4> year;      // 8 (the hourly wage in a fixed-pay record)
    Str<6> month;     // 13
    // Value k (1 to 27) is values[k - 1], at offset 20 + 15 (k - 1).
    std::array<Str<14>, ValueCount> values;
    QByteArray image = QByteArray(Size, '\0');

    static PayRecord unpack(const char* image);
    QByteArray pack() const;
    QString value(int k) const { return values.at(static_cast<size_t>(k - 1)).text(); }
    void setValue(int k, const QString& text) { values.at(static_cast<size_t>(k - 1)).setText(text); }
};
using FixedPayRecord = PayRecord;
using CheckStateRecord = PayRecord;

// Work-day counts of one employee and month (decimal texts, half days allowed).
struct WorkRecord {
    static constexpr int Size = 40;
    Str<3> id;              // 0
    Str<4> year;            // 4
    Str<6> month;           // 9
    Str<5> daysWorked;      // 16
    Str<5> daysAbsent;      // 22
    Str<5> paidLeaveTaken;  // 28: this month
    Str<5> paidLeaveYear;   // 34: in the year so far
    QByteArray image = QByteArray(Size, '\0');

    static WorkRecord unpack(const char* image);
    QByteArray pack() const;
};

// Labour-insurance data of one employee and month.
struct RHRecord {
    static constexpr int Size = 32;
    Str<3> id;                          // 0
    Str<1> category;                    // 4
    Str<4> year;                        // 6
    Str<6> month;                       // 11
    int32_t grossPay = 0;               // 20
    int32_t employmentInsurance = 0;    // 24
    bool insuredEmployment = false;     // 28
    bool insuredAccident = false;       // 29
    bool elderly = false;               // 30
    QByteArray image = QByteArray(Size, '\0');

    static RHRecord unpack(const char* image);
    QByteArray pack() const;
};

// One row of the social-insurance grade table "Insurance.Dat".
struct InsuranceRecord {
    static constexpr int Size = 20;
    Str<3> kind;         // 0: "2" a grade row, "R1" health-insurance factor, "R2" pension factor
    int32_t grade = 0;   // 4: grade number; 100 in the "R1" row, 200 in the "R2" row
    Real6 value;         // 8: standard monthly remuneration, or the premium factor
    int32_t lower = 0;   // 16: lower bound of the grade's remuneration band
    QByteArray image = QByteArray(Size, '\0');

    static InsuranceRecord unpack(const char* image);
    QByteArray pack() const;
};

// One row of the monthly withholding table "Tax1.Dat".
struct Tax1Record {
    static constexpr int Size = 24;
    Str<3> code;      // 2
    Real6 rate;       // 6: percent
    Real6 amount;     // 12
    Real6 threshold;  // 18
    QByteArray image = QByteArray(Size, '\0');

    static Tax1Record unpack(const char* image);
    QByteArray pack() const;
};

// One row of the bonus rate table "Tax2.Dat".
struct Tax2Record {
    static constexpr int Size = 16;
    Str<1> dependants;  // 2: one digit
    Real6 rate;         // 4: percent
    int32_t lowest = 0; // 12: lowest previous-month taxable amount the rate applies to
    QByteArray image = QByteArray(Size, '\0');

    static Tax2Record unpack(const char* image);
    QByteArray pack() const;
};

}  // namespace kestrow
