/*
 * Decimals are held as a 128-bit whole number and a count of decimal places, so sums and products
 * are exact, and rounding waits until a caller asks for trunc, floor or a floating-point value.
 * Texts enter through fromText, and 6-byte reals take the same path by way of ShortestText.
 * Results are built through the normalising constructor, which equality relies on. A result too
 * large for the mantissa raises ConversionError instead of wrapping. The free functions at the end
 * turn reals into text and check 32-bit integers.
 */
#include "ExactDecimal.h"

#include "Errors.h"
#include "TextFormats.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace kestrow {

namespace {

ConversionError rangeError() { return ConversionError(QStringLiteral("計算の値が範囲を超えています")); }

template <class T>
T checkedMul(T a, T b) {
    T r{};
    if (__builtin_mul_overflow(a, b, &r)) throw rangeError();
    return r;
}

template <class T>
T checkedAdd(T a, T b) {
    T r{};
    if (__builtin_add_overflow(a, b, &r)) throw rangeError();
    return r;
}

// Created on first use and kept for the life of the process. With it strtold_l reads "." as the
// decimal point whatever locale the process has set.
locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

ExactDecimal ExactDecimal::fromInt(int64_t value) { return ExactDecimal(value, 0); }

ExactDecimal ExactDecimal::fromText(const QString& text) {
    const QString t = text.trimmed();
    const auto fail = [&] { return ConversionError(QStringLiteral("'%1' は浮動小数点数ではありません").arg(text)); };
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) negative = t.at(i++) == QLatin1Char('-');
    Mantissa m = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t.at(i);
        // A second point is not taken here; it ends the digit loop and is refused as a trailing
        // character, so "1.2.3" fails while ".5" and "5." pass.
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // Comparing with '0' and '9' admits ASCII digits only; full-width digits are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        m = checkedAdd(checkedMul<Mantissa>(m, 10), Mantissa(c.unicode() - u'0'));
        ++digits;
        if (point) ++scale;
    }
    if (digits == 0) throw fail();
    int exponent = 0;
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            expNegative = t.at(i++) == QLatin1Char('-');
        int expDigits = 0;
        for (; i < n && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'); ++i, ++expDigits) {
            exponent = exponent * 10 + (t.at(i).unicode() - u'0');
            // Checked at each digit, so a long run of exponent digits cannot overflow the int.
            if (exponent > 60) throw rangeError();
        }
        if (expDigits == 0) throw fail();
        if (expNegative) exponent = -exponent;
    }
    if (i != n) throw fail();
    // "1.5e3" arrives as m = 15, scale = 1, exponent = 3; scaled(-2) makes it 1500.
    return ExactDecimal(negative ? -m : m, 0).scaled(scale - exponent);
}

ExactDecimal ExactDecimal::fromReal(const Real6& value) { return fromText(ShortestText(value)); }

ExactDecimal ExactDecimal::scaled(int places) const {
    if (places >= 0) return ExactDecimal(m_, scale_ + places);
    Mantissa m = m_;
    int scale = scale_;
    // Decimal places are used up before the mantissa grows, which puts off overflow: 1.25 scaled
    // by -3 goes from 125 with two places to 125 with none, then to 1250.
    for (int k = 0; k < -places; ++k) {
        if (scale > 0) {
            --scale;
        } else {
            m = checkedMul<Mantissa>(m, 10);
        }
    }
    return ExactDecimal(m, scale);
}

// Gives each value one representation: 2.50 (250, two places) becomes 25 with one place. The limit
// of 36 places applies before zeros are stripped.
void ExactDecimal::normalise() {
    if (scale_ > 36) throw rangeError();
    while (scale_ > 0 && m_ % 10 == 0) {
        m_ /= 10;
        --scale_;
    }
    if (m_ == 0) scale_ = 0;
}

// The result is deliberately not normalised, since that would strip the zeros just added. Callers
// pass the larger of two scales, so that the mantissas can be added or compared directly.
ExactDecimal ExactDecimal::aligned(const ExactDecimal& a, int scale) {
    ExactDecimal r = a;
    while (r.scale_ < scale) {
        r.m_ = checkedMul<Mantissa>(r.m_, 10);
        ++r.scale_;
    }
    return r;
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal& other) const {
    const int scale = std::max(scale_, other.scale_);
    return ExactDecimal(checkedAdd(aligned(*this, scale).m_, aligned(other, scale).m_), scale);
}

ExactDecimal ExactDecimal::operator-(const ExactDecimal& other) const { return *this + (-other); }

// 150007 x 0.3 multiplies 150007 by 3 and adds the places, giving 450021 with one place, exactly
// 45002.1.
ExactDecimal ExactDecimal::operator*(const ExactDecimal& other) const {
    return ExactDecimal(checkedMul(m_, other.m_), scale_ + other.scale_);
}

ExactDecimal ExactDecimal::operator-() const { return ExactDecimal(-m_, scale_); }

bool ExactDecimal::operator==(const ExactDecimal& other) const {
    return m_ == other.m_ && scale_ == other.scale_;  // both normalised
}

// Can throw the range error, because aligning a large value to many decimal places may overflow
// the mantissa.
bool ExactDecimal::operator<(const ExactDecimal& other) const {
    const int scale = std::max(scale_, other.scale_);
    return aligned(*this, scale).m_ < aligned(other, scale).m_;
}

int64_t ExactDecimal::trunc() const {
    Mantissa m = m_;
    for (int k = 0; k < scale_; ++k) m /= 10;  // division cuts toward zero
    if (m > INT64_MAX || m < INT64_MIN) throw rangeError();
    return static_cast<int64_t>(m);
}

int64_t ExactDecimal::floor() const {
    const int64_t cut = trunc();
    // For -99.5 the cut is -99, which differs from the value, so the result is one lower; -99
    // itself is returned unchanged.
    if (m_ >= 0 || ExactDecimal::fromInt(cut) == *this) return cut;
    if (cut == INT64_MIN) throw rangeError();
    return cut - 1;
}

long double ExactDecimal::toLongDouble() const {
    // Through the decimal text, so the nearest long double is taken.
    Mantissa m = m_ < 0 ? -m_ : m_;
    QByteArray digits;
    // The body runs at least once, so zero still yields the digit "0".
    do {
        digits.prepend(char('0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    QByteArray text = (m_ < 0 ? "-" : "") + digits + "e-" + QByteArray::number(scale_);
    return strtold_l(text.constData(), nullptr, cLocale());
}

QString ShortestText(const Real6& value) {
    const long double v = value.value();
    if (v == 0) return QStringLiteral("0");
    char buffer[64];
    // The first precision that reads back to the same real is the shortest. %Lg may choose
    // exponent form: 100 gives "1e+02", which fromReal needs fromText to accept.
    for (int precision = 1; precision <= 21; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*Lg", precision, v);
        const long double back = strtold_l(buffer, nullptr, cLocale());
        if (Real6::fromDouble(back) == value) return QString::fromLatin1(buffer);
    }
    return QString::fromLatin1(buffer);
}

// Fifteen digits hide binary noise: the double sum 0.1 + 0.2 gives "0.3".
QString GeneralText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return QString::fromLatin1(buffer);
}

int32_t CheckedAmount(int64_t value) {
    if (value > INT32_MAX || value < INT32_MIN)
        throw ConversionError(QStringLiteral("%1 は金額の範囲を超えています").arg(value));
    return static_cast<int32_t>(value);
}

int32_t IntegerValue(const QString& text) {
    const QString valid = FilterIntegerText(text).trimmed();
    if (valid.isEmpty()) throw ConversionError(QStringLiteral("'%1' は整数ではありません").arg(text));
    const bool negative = valid.startsWith(QLatin1Char('-'));
    QString digits = valid;
    if (digits.startsWith(QLatin1Char('+')) || negative) digits.remove(0, 1);
    const bool hex = digits.startsWith(QLatin1Char('$'));
    if (hex) digits.remove(0, 1);
    // Read in 64 bits without its sign, so the magnitude 2147483648 fits before negation makes it
    // the lowest 32-bit value.
    const qint64 magnitude = digits.toLongLong(nullptr, hex ? 16 : 10);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace kestrow
