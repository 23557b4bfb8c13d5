/*
 * Converts between native floating point and the 6-byte real by splitting a number into exponent,
 * sign and fraction and joining them again. The functions that take or give bytes copy them
 * unchanged, so a value read from a file can go back bit for bit.
 */
#include "Real6.h"

#include "Errors.h"

#include <cmath>
#include <cstring>

namespace kestrow {

namespace {
constexpr int kBias = 129;
constexpr uint64_t kFractionScale = uint64_t{1} << 39;
}  // namespace

Real6 Real6::fromDouble(long double value) {
    Real6 r;
    // NaN has no form of its own here and becomes 0.
    if (value == 0 || std::isnan(value)) return r;
    if (std::isinf(value)) throw ConversionError(QStringLiteral("実数の範囲を超えています"));
    const bool negative = value < 0;
    int k = 0;
    const long double m = std::frexp(std::fabs(value), &k);  // |value| = m * 2^k, m in [0.5, 1)
    // |value| = (1 + f) * 2^(k - 1): the fraction f scaled to 39 bits, rounded to nearest, ties to even.
    long double scaled = std::nearbyint((2 * m - 1) * static_cast<long double>(kFractionScale));
    // For -10, m is 0.625 and k is 4: the exponent byte is 4 - 1 + 129 = 132, the fraction 0.25 x
    // 2^39, and the bytes are 84 00 00 00 00 A0 in hex.
    int exponent = k - 1 + kBias;
    // Rounding can carry the fraction up to a full 1, which belongs in the exponent. This comes
    // before the range checks because the carry can move a value into or out of range.
    if (scaled >= static_cast<long double>(kFractionScale)) {
        scaled = 0;
        ++exponent;
    }
    if (exponent < 1) return r;  // below the smallest value the format holds
    if (exponent > 255) throw ConversionError(QStringLiteral("実数の範囲を超えています"));
    uint64_t field = static_cast<uint64_t>(scaled);
    if (negative) field |= kFractionScale;  // the sign is bit 39
    r.bytes_[0] = static_cast<uint8_t>(exponent);
    for (int i = 1; i <= 5; ++i) {
        r.bytes_[static_cast<size_t>(i)] = static_cast<uint8_t>(field & 0xFF);
        field >>= 8;
    }
    return r;
}

Real6 Real6::fromBytes(const char* bytes) {
    Real6 r;
    std::memcpy(r.bytes_.data(), bytes, 6);
    return r;
}

Real6 Real6::fromBytes(const QByteArray& bytes) {
    Real6 r;
    // A shorter array leaves the remaining bytes 0; bytes past the sixth are ignored.
    std::memcpy(r.bytes_.data(), bytes.constData(), static_cast<size_t>(std::min<qsizetype>(6, bytes.size())));
    return r;
}

long double Real6::value() const {
    if (bytes_[0] == 0) return 0;
    uint64_t field = 0;
    for (int i = 5; i >= 1; --i) field = (field << 8) | bytes_[static_cast<size_t>(i)];
    const bool negative = (field & kFractionScale) != 0;
    const uint64_t fraction = field & (kFractionScale - 1);
    const long double mantissa = 1 + static_cast<long double>(fraction) / static_cast<long double>(kFractionScale);
    const long double v = std::ldexp(mantissa, static_cast<int>(bytes_[0]) - kBias);
    return negative ? -v : v;
}

QByteArray Real6::toByteArray() const {
    return QByteArray(reinterpret_cast<const char*>(bytes_.data()), 6);
}

void Real6::writeTo(char* out) const { std::memcpy(out, bytes_.data(), 6); }

}  // namespace kestrow
