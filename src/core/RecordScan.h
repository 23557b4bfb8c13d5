#pragma once
// Looking at the record images of a file in place: the key fields of each image are compared as
// they lie in the bytes read, and only a record that matches is unpacked.
//
// A text field is read as a record reads it (Str): the length byte clamped to the capacity, then
// that many bytes. So comparing a field's bytes here gives what comparing the unpacked field's
// bytes gives, whatever the padding after the text holds.
#include "Codec.h"
#include "Records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrow {

namespace RecordScan {

// A length-prefixed text field: its offset and capacity in the image.
struct TextField {
    int offset;
    int capacity;
};

// The fields that the look-ups compare, by record layout.
namespace NameField {
inline constexpr TextField Id{0, 3};
inline constexpr TextField Name{4, 20};
inline constexpr int TimeCardRegistered = 28 + 4;  // 32-bit
}  // namespace NameField
namespace InfoField {
inline constexpr TextField Id{0, 3};
inline constexpr TextField Category{4, 1};
inline constexpr TextField PostalCode{6, 7};
inline constexpr TextField Address{14, 60};
inline constexpr TextField Telephone{75, 14};
inline constexpr TextField BirthDate{90, 12};
inline constexpr TextField YearEndAdjustment{103, 12};
inline constexpr TextField EntryDate{116, 12};
inline constexpr TextField LeavingDate{129, 12};
inline constexpr int Dependants = 144;  // 32-bit
inline constexpr TextField DependantNames{148, 60};
inline constexpr TextField Remarks{209, 60};
}  // namespace InfoField
namespace PayField {
inline constexpr TextField Category{0, 1};
inline constexpr int Id = 4;  // 32-bit
inline constexpr TextField Year{8, 4};
inline constexpr TextField Month{13, 6};
// Value k, 1 to 27.
constexpr TextField Value(int k) { return {20 + 15 * (k - 1), 14}; }
}  // namespace PayField
namespace WorkField {
inline constexpr TextField Id{0, 3};
inline constexpr TextField Year{4, 4};
inline constexpr TextField Month{9, 6};
}  // namespace WorkField
namespace RHField {
inline constexpr TextField Id{0, 3};
inline constexpr TextField Category{4, 1};
inline constexpr TextField Year{6, 4};
inline constexpr TextField Month{11, 6};
}  // namespace RHField

// One whole record image inside the bytes read from a file.
class Image {
public:
    explicit Image(const char* data) : data_(data) {}
    const char* data() const { return data_; }

    // The bytes of a text field, as the unpacked field holds them.
    QByteArrayView text(TextField f) const {
        int n = static_cast<unsigned char>(data_[f.offset]);
        if (n > f.capacity) n = f.capacity;
        return QByteArrayView(data_ + f.offset + 1, n);
    }
    // Whether the text field holds exactly these bytes.
    bool textIs(TextField f, QByteArrayView bytes) const { return text(f) == bytes; }
    int32_t int32(int offset) const { return RecordBytes::readInt32(data_, offset); }
    uint16_t word(int offset) const { return RecordBytes::readWord(data_, offset); }

private:
    const char* data_;
};

// True when the bytes are ASCII, which code page 932 reads as the same characters.
inline bool isAscii(QByteArrayView bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The text of a field's bytes, as Str::text() gives it.
inline QString textOf(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());
    return Codec::decode(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

// Whether a field's bytes read as the text (Str::text() == text), without making the text when they
// are ASCII.
inline bool textEquals(QByteArrayView bytes, const QString& text) {
    if (isAscii(bytes)) return QLatin1StringView(bytes.data(), bytes.size()) == text;
    return Codec::decode(QByteArray::fromRawData(bytes.data(), bytes.size())) == text;
}

// textEquals for one text against many fields.
class TextMatcher {
public:
    explicit TextMatcher(const QString& text) : text_(text) {
        bool ascii = true;
        for (QChar c : text)
            if (c.unicode() >= 0x80) ascii = false;
        if (ascii) ascii_ = text.toLatin1();
    }
    bool operator()(QByteArrayView bytes) const {
        if (isAscii(bytes)) return ascii_ && bytes == QByteArrayView(*ascii_);
        return Codec::decode(QByteArray::fromRawData(bytes.data(), bytes.size())) == text_;
    }

private:
    const QString& text_;
    std::optional<QByteArray> ascii_;  // the text's bytes when it is ASCII
};

// An ID field's bytes (at most three) as one number of its bytes and its length; none for a longer
// text, which no ID field holds.
inline std::optional<uint32_t> idKey(QByteArrayView id) {
    if (id.size() > 3) return std::nullopt;
    uint32_t key = uint32_t(id.size()) << 24;
    for (qsizetype i = 0; i < id.size(); ++i) key |= uint32_t(static_cast<unsigned char>(id[i])) << (8 * i);
    return key;
}

// The first record of each ID of a file, by the bytes of its ID field (at most three bytes): the
// offset of its image in the bytes read.
class IdIndex {
public:
    IdIndex(const QByteArray& bytes, int recordSize, TextField id) {
        const qsizetype count = bytes.size() / recordSize;
        int bits = 4;
        while ((qsizetype(1) << bits) < 2 * count) ++bits;
        shift_ = 32 - bits;
        slots_.assign(size_t(1) << bits, Slot{});
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype at = i * recordSize;
            const auto key = idKey(Image(bytes.constData() + at).text(id));
            if (!key) continue;  // cannot happen for a field of at most three bytes
            Slot& s = slot(*key);
            if (s.at < 0) s = Slot{*key, at};
        }
    }
    // The offset of the first record whose ID field holds these bytes, or -1.
    qsizetype find(QByteArrayView id) const {
        const auto key = idKey(id);
        if (!key) return -1;
        return const_cast<IdIndex*>(this)->slot(*key).at;
    }

private:
    struct Slot {
        uint32_t key = 0;
        qsizetype at = -1;
    };
    // The slot of the key, or the empty slot where it goes.
    Slot& slot(uint32_t key) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = (key * 0x9E3779B1u) >> shift_;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.at < 0 || s.key == key) return s;
        }
    }
    std::vector<Slot> slots_;
    int shift_ = 28;
};

// The code page 932 form of a text to compare with fields; none for a text no field can hold.
inline std::optional<QByteArray> keyOf(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return Codec::tryEncode(text);
    return text.toLatin1();
}

// Asks for the start of the image `ahead` records on to be brought into the cache while this one is
// looked at: a scan compares a few bytes of each record, so it waits on memory unless the records come
// in ahead of it.
inline void prefetchAhead(const QByteArray& bytes, qsizetype at, int recordSize, int ahead = 16) {
    const qsizetype next = at + qsizetype(ahead) * recordSize;
    if (next < bytes.size()) __builtin_prefetch(bytes.constData() + next);
}

// Whether `Pred` is asked about images rather than unpacked records of type T.
template <class T, class Pred>
inline constexpr bool TakesImage = !std::is_invocable_v<Pred&, const T&> && std::is_invocable_v<Pred&, Image>;

// Index of the first record of `bytes` (whole records of T::Size bytes) that matches, or -1. A
// predicate on Image sees each image in place; a predicate on T sees each record unpacked, one at a
// time, the scan ending at the first match.
template <class T, class Pred>
qsizetype indexOf(const QByteArray& bytes, Pred&& matches) {
    const char* base = bytes.constData();
    const qsizetype count = bytes.size() / T::Size;
    for (qsizetype i = 0; i < count; ++i) {
        const char* p = base + i * T::Size;
        prefetchAhead(bytes, i * T::Size, T::Size);
        if constexpr (TakesImage<T, Pred>) {
            if (matches(Image(p))) return i;
        } else {
            if (matches(T::unpack(p))) return i;
        }
    }
    return -1;
}

}  // namespace RecordScan

}  // namespace kestrow
