#pragma once
// Exact decimal arithmetic for the salary calculation. The tax and insurance steps state their
// rounding in words ("a fraction of at least 0.1 yen counting as a whole yen", "rounded half up to
// 10 yen"); binary floating point can land just below such a boundary (150,007 x 30 % is
// 45,002.0999... in binary), so the steps compute on exact decimals. A 6-byte real takes part as
// the decimal of its shortest text (a stored rate of 5.105 counts as 5.105).
#include "Real6.h"

#include <QString>
#include <cstdint>

namespace kestrow {

class ExactDecimal {
public:
    ExactDecimal() = default;
    static ExactDecimal fromInt(int64_t value);
    // A decimal text: optional sign, digits with an optional "." and fraction, an optional exponent.
    // Throws ConversionError for any other text.
    static ExactDecimal fromText(const QString& text);
    // The decimal of the real's shortest text.
    static ExactDecimal fromReal(const Real6& value);
    // value x 10^-places (places may be negative).
    ExactDecimal scaled(int places) const;

    ExactDecimal operator+(const ExactDecimal& other) const;
    ExactDecimal operator-(const ExactDecimal& other) const;
    ExactDecimal operator*(const ExactDecimal& other) const;
    ExactDecimal operator-() const;
    bool operator==(const ExactDecimal& other) const;
    bool operator<(const ExactDecimal& other) const;
    bool operator<=(const ExactDecimal& other) const { return !(other < *this); }

    // Cut toward zero; ConversionError when the result does not fit 64 bits.
    int64_t trunc() const;
    // The greatest whole number not above the value (-99.5 gives -100); ConversionError as trunc.
    int64_t floor() const;
    long double toLongDouble() const;
    Real6 toReal6() const { return Real6::fromDouble(toLongDouble()); }

private:
    __extension__ typedef __int128 Mantissa;
    ExactDecimal(Mantissa m, int scale) : m_(m), scale_(scale) { normalise(); }
    void normalise();
    static ExactDecimal aligned(const ExactDecimal& a, int scale);

    Mantissa m_ = 0;  // value = m_ x 10^-scale_
    int scale_ = 0;   // never negative
};

// The shortest decimal text that reads back to the same 6-byte real ("4.084", "48334", "0").
QString ShortestText(const Real6& value);
// A double as the shortest general decimal text of up to 15 significant digits ("10.5", "12").
QString GeneralText(double value);
// A 64-bit whole number as a 32-bit amount; ConversionError when it does not fit.
int32_t CheckedAmount(int64_t value);
// A typed integer (leading blanks, optional sign, decimal digits or "$" and hexadecimal digits, 32
// bits); ConversionError ("'%1' は整数ではありません") otherwise.
int32_t IntegerValue(const QString& text);

}  // namespace kestrow
