#pragma once
// Record images built byte by byte at the offsets of a layout, independent of the program's own
// record writers, for fixtures of record files.
#include <QByteArray>
#include <cstdint>

namespace kestrow {

// A length-prefixed text of capacity `capacity` at `offset`: the length byte, then the text.
inline void PutStr(QByteArray& image, int offset, int capacity, const QByteArray& text) {
    image[offset] = static_cast<char>(text.size());
    for (int i = 0; i < capacity; ++i) image[offset + 1 + i] = i < text.size() ? text[i] : '\0';
}

// A little-endian 32-bit integer at `offset`.
inline void PutInt32(QByteArray& image, int offset, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// The text of the length-prefixed field at `offset`, and the integer at `offset`.
inline QByteArray StrAt(const QByteArray& image, int offset) {
    return image.mid(offset + 1, static_cast<uint8_t>(image[offset]));
}
inline int32_t Int32At(const QByteArray& image, int offset) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(image[offset + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace kestrow
