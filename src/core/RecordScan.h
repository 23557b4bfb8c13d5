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
}  // namespace NameField
namespace InfoField {
inline constexpr TextField Id{0, 3};
inline constexpr TextField Category{4, 1};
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

// The code page 932 form of a text to compare with fields; none for a text no field can hold.
inline std::optional<QByteArray> keyOf(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return Codec::tryEncode(text);
    return text.toLatin1();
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
