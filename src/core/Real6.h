#pragma once
// The 6-byte real of the tax and insurance tables and of the salary calculation, bit for bit:
// byte 0 the exponent biased by 129 (0 means zero), bytes 1-5 a 40-bit field whose top bit is the
// sign and whose lower 39 bits are the fraction below an implied leading 1.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace kestrow {

class Real6 {
public:
    Real6() = default;
    // Rounds to the nearest 6-byte real, ties to even. Values too large for the format throw
    // ConversionError; values too small become 0.
    static Real6 fromDouble(long double value);
    static Real6 fromBytes(const char* bytes);  // 6 bytes
    static Real6 fromBytes(const QByteArray& bytes);

    long double value() const;
    double toDouble() const { return static_cast<double>(value()); }
    std::array<uint8_t, 6> bytes() const { return bytes_; }
    QByteArray toByteArray() const;
    void writeTo(char* out) const;

    bool operator==(const Real6& other) const { return bytes_ == other.bytes_; }

private:
    std::array<uint8_t, 6> bytes_{};
};

}  // namespace kestrow
