/*
 * Translates between the fixed-size record images of the data files and their structs. Each unpack
 * keeps a copy of the whole image beside the decoded fields, and the matching pack writes the
 * fields over that copy, so bytes that no field covers survive a load and save. The offsets are
 * the file format: an unpack and its pack must use the same ones, and a changed offset makes
 * existing files unreadable. The helpers in RecordBytes do no bounds checks, so the caller must
 * supply an image long enough for the offset.
 */
#include "Records.h"

#include <cstring>

namespace kestrow {

namespace RecordBytes {

namespace {
inline uint8_t byteAt(const char* image, int offset) { return static_cast<uint8_t>(image[offset]); }
}  // namespace

QByteArray readStr(const char* image, int offset, int capacity) {
    // The length byte is clamped to the capacity, so a damaged one cannot pull in the bytes of the
    // next field. With capacity 3, a stored length of 5 yields 3 bytes.
    const int length = std::min<int>(byteAt(image, offset), capacity);
    return QByteArray(image + offset + 1, length);
}

// Text longer than the capacity is cut by bytes, not by characters.
void writeStr(QByteArray& image, int offset, int capacity, const QByteArray& text) {
    const QByteArray t = text.left(capacity);
    const int length = static_cast<int>(t.size());
    // An unchanged text leaves the bytes behind its end as they were, which keeps leftovers in the
    // field identical when a record is saved without edits.
    if (readStr(image.constData(), offset, capacity) == t) {
        image[offset] = static_cast<char>(length);  // only a clamped length byte changes
        return;
    }
    char* field = image.data() + offset;
    field[0] = static_cast<char>(length);
    std::memcpy(field + 1, t.constData(), static_cast<size_t>(length));
    // A changed text clears the rest of the field, so no remains of a longer old text stay behind
    // the new one.
    std::memset(field + 1 + length, 0, static_cast<size_t>(capacity - length));
}

int32_t readInt32(const char* image, int offset) {
    uint32_t v = 0;
    // The lowest byte comes first in the file, so the loop starts from the last: 10 27 00 00 in
    // hex gives 10000. Building the value in an unsigned type keeps the shifts clear of the sign
    // bit.
    for (int i = 3; i >= 0; --i) v = (v << 8) | byteAt(image, offset + i);
    return static_cast<int32_t>(v);
}

void writeInt32(QByteArray& image, int offset, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i, v >>= 8) image[offset + i] = static_cast<char>(v & 0xFF);
}

uint16_t readWord(const char* image, int offset) {
    return static_cast<uint16_t>(byteAt(image, offset) | (byteAt(image, offset + 1) << 8));
}

void writeWord(QByteArray& image, int offset, uint16_t value) {
    image[offset] = static_cast<char>(value & 0xFF);
    image[offset + 1] = static_cast<char>(value >> 8);
}

bool readBool(const char* image, int offset) { return byteAt(image, offset) != 0; }

void writeBool(QByteArray& image, int offset, bool value) {
    // Any byte other than 0 counts as true, so a stored FF stays FF when the value is still true;
    // 1 is written only when false turns to true.
    if (readBool(image.constData(), offset) != value) image[offset] = value ? 1 : 0;
}

Real6 readReal6(const char* image, int offset) { return Real6::fromBytes(image + offset); }

void writeReal6(QByteArray& image, int offset, const Real6& value) { value.writeTo(image.data() + offset); }

}  // namespace RecordBytes

using namespace RecordBytes;

namespace {
// The image a record keeps: the bytes read, or zeros for a record made in the program.
QByteArray keep(const char* image, int size) { return QByteArray(image, size); }
// The image to write over: a copy of the kept one, zeros when the kept one is not whole.
QByteArray base(const QByteArray& image, int size) {
    // A record made in the program may have an empty image, and its pack then starts from zeros.
    // Otherwise the returned array shares its data with the kept image until the first write
    // detaches it, so packing leaves the record itself unchanged.
    return image.size() == size ? image : QByteArray(size, '\0');
}
}  // namespace

NameRecord NameRecord::unpack(const char* image) {
    NameRecord r;
    r.image = keep(image, Size);
    r.id.read(image, 0);
    r.name.read(image, 4);
    r.registered = readInt32(image, 28);
    r.timeCardRegistered = readInt32(image, 32);
    return r;
}

// RecordFile::save puts the image of the record being replaced into `image` before it calls pack,
// which is how the uncovered bytes in the file are carried over.
QByteArray NameRecord::pack() const {
    QByteArray out = base(image, Size);
    id.write(out, 0);
    name.write(out, 4);
    writeInt32(out, 28, registered);
    writeInt32(out, 32, timeCardRegistered);
    return out;
}

InfoRecord InfoRecord::unpack(const char* image) {
    InfoRecord r;
    r.image = keep(image, Size);
    r.id.read(image, 0);
    r.category.read(image, 4);
    r.postalCode.read(image, 6);
    r.address.read(image, 14);
    r.telephone.read(image, 75);
    r.birthDate.read(image, 90);
    r.yearEndAdjustment.read(image, 103);
    r.entryDate.read(image, 116);
    r.leavingDate.read(image, 129);
    // Read as a 32-bit number, unlike the dependants of Tax2Record, which go through a field's own
    // read.
    r.dependants = readInt32(image, 144);
    r.dependantNames.read(image, 148);
    r.remarks.read(image, 209);
    return r;
}

QByteArray InfoRecord::pack() const {
    QByteArray out = base(image, Size);
    id.write(out, 0);
    category.write(out, 4);
    postalCode.write(out, 6);
    address.write(out, 14);
    telephone.write(out, 75);
    birthDate.write(out, 90);
    yearEndAdjustment.write(out, 103);
    entryDate.write(out, 116);
    leavingDate.write(out, 129);
    writeInt32(out, 144, dependants);
    dependantNames.write(out, 148);
    remarks.write(out, 209);
    return out;
}

PayRecord PayRecord::unpack(const char* image) {
    PayRecord r;
    r.image = keep(image, Size);
    r.category.read(image, 0);
    // The ID is a binary integer in this record, while the name, info, work and RH records read
    // theirs through a field, so the two forms cannot be compared byte for byte.
    r.id = readInt32(image, 4);
    r.year.read(image, 8);
    r.month.read(image, 13);
    // The values lie 15 bytes apart from offset 20, so index 2 starts at 50. The index alone
    // decides the place in the file; reordering the values would change the meaning of saved
    // records.
    for (int k = 0; k < ValueCount; ++k) r.values[static_cast<size_t>(k)].read(image, 20 + 15 * k);
    return r;
}

QByteArray PayRecord::pack() const {
    QByteArray out = base(image, Size);
    category.write(out, 0);
    writeInt32(out, 4, id);
    year.write(out, 8);
    month.write(out, 13);
    for (int k = 0; k < ValueCount; ++k) values[static_cast<size_t>(k)].write(out, 20 + 15 * k);
    return out;
}

WorkRecord WorkRecord::unpack(const char* image) {
    WorkRecord r;
    r.image = keep(image, Size);
    r.id.read(image, 0);
    r.year.read(image, 4);
    r.month.read(image, 9);
    r.daysWorked.read(image, 16);
    r.daysAbsent.read(image, 22);
    r.paidLeaveTaken.read(image, 28);
    r.paidLeaveYear.read(image, 34);
    return r;
}

QByteArray WorkRecord::pack() const {
    QByteArray out = base(image, Size);
    id.write(out, 0);
    year.write(out, 4);
    month.write(out, 9);
    daysWorked.write(out, 16);
    daysAbsent.write(out, 22);
    paidLeaveTaken.write(out, 28);
    paidLeaveYear.write(out, 34);
    return out;
}

RHRecord RHRecord::unpack(const char* image) {
    RHRecord r;
    r.image = keep(image, Size);
    r.id.read(image, 0);
    r.category.read(image, 4);
    r.year.read(image, 6);
    r.month.read(image, 11);
    r.grossPay = readInt32(image, 20);
    r.employmentInsurance = readInt32(image, 24);
    r.insuredEmployment = readBool(image, 28);
    r.insuredAccident = readBool(image, 29);
    r.elderly = readBool(image, 30);
    return r;
}

QByteArray RHRecord::pack() const {
    QByteArray out = base(image, Size);
    id.write(out, 0);
    category.write(out, 4);
    year.write(out, 6);
    month.write(out, 11);
    writeInt32(out, 20, grossPay);
    writeInt32(out, 24, employmentInsurance);
    // The three flags take one byte each, side by side, and go through writeBool so that an
    // unchanged flag keeps its exact byte.
    writeBool(out, 28, insuredEmployment);
    writeBool(out, 29, insuredAccident);
    writeBool(out, 30, elderly);
    return out;
}

InsuranceRecord InsuranceRecord::unpack(const char* image) {
    InsuranceRecord r;
    r.image = keep(image, Size);
    r.kind.read(image, 0);
    r.grade = readInt32(image, 4);
    // The real takes bytes 8 to 13; bytes 14 and 15 belong to no field and come back from the kept
    // image.
    r.value = readReal6(image, 8);
    r.lower = readInt32(image, 16);
    return r;
}

QByteArray InsuranceRecord::pack() const {
    QByteArray out = base(image, Size);
    kind.write(out, 0);
    writeInt32(out, 4, grade);
    writeReal6(out, 8, value);
    writeInt32(out, 16, lower);
    return out;
}

Tax1Record Tax1Record::unpack(const char* image) {
    Tax1Record r;
    r.image = keep(image, Size);
    // The fields begin at offset 2. The two bytes before them are not decoded, and pack passes
    // them on as they were read.
    r.code.read(image, 2);
    r.rate = readReal6(image, 6);
    r.amount = readReal6(image, 12);
    r.threshold = readReal6(image, 18);
    return r;
}

QByteArray Tax1Record::pack() const {
    QByteArray out = base(image, Size);
    code.write(out, 2);
    // The three reals follow each other without a gap, 6 bytes each, up to byte 23.
    writeReal6(out, 6, rate);
    writeReal6(out, 12, amount);
    writeReal6(out, 18, threshold);
    return out;
}

Tax2Record Tax2Record::unpack(const char* image) {
    Tax2Record r;
    r.image = keep(image, Size);
    r.dependants.read(image, 2);
    r.rate = readReal6(image, 4);
    r.lowest = readInt32(image, 12);
    return r;
}

QByteArray Tax2Record::pack() const {
    QByteArray out = base(image, Size);
    dependants.write(out, 2);
    // The real ends at byte 9 and the integer starts at 12, so bytes 10 and 11 keep what the image
    // held, as do bytes 0 and 1.
    writeReal6(out, 4, rate);
    writeInt32(out, 12, lowest);
    return out;
}

}  // namespace kestrow
