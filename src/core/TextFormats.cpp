#include "TextFormats.h"

#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Messages.h"

#include <QDate>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace kestrow {

namespace {

const QChar Minus = QLatin1Char('-');

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

QString asciiDigits(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (isAsciiDigit(c)) digits.append(c);
    return digits;
}

// The value of a text made of ASCII digits only, when it is not empty and at most `limit`.
bool digitsValue(const QString& digits, int64_t limit, int64_t& value) {
    if (digits.isEmpty()) return false;
    value = 0;
    for (const QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit) return false;
    }
    return true;
}

// The ASCII digits of the text as a non-negative 32-bit value; ConversionError when there are none
// or they pass 2,147,483,647.
int32_t digitsToInt(const QString& digits) {
    int64_t value = 0;
    if (!digitsValue(digits, INT32_MAX, value))
        throw ConversionError(QStringLiteral("'%1' は整数ではありません").arg(digits));
    return static_cast<int32_t>(value);
}

// Whole yen of any text; false when the text cannot be taken (the caller decides whether to say so).
bool amountValue(const QString& text, int32_t& value) {
    value = 0;
    if (text == QStringLiteral("-")) return true;
    try {
        if (DigitsOnly(text).isEmpty()) return true;
        const int32_t n = digitsToInt(asciiDigits(text));
        value = text.startsWith(Minus) ? -n : n;
        return true;
    } catch (const ConversionError&) {
        value = 0;
        return false;
    }
}

// Digits grouped by three from the right, the group walk ending at `first`.
QString groupDigits(const QString& text, qsizetype first) {
    const qsizetype count = text.size() - first;
    QString out;
    out.reserve(count + count / 3);
    for (qsizetype k = first; k < text.size(); ++k) {
        const qsizetype fromRight = text.size() - k;
        if (fromRight % 3 == 0 && fromRight < count) out.append(QLatin1Char(','));
        out.append(text.at(k));
    }
    return out;
}

// The mantissa and exponent of a decimal real: leading blanks, optional sign, digits with an
// optional "." and fraction, an optional exponent; nothing after. The ASCII form for the C library,
// or empty when the text is not such a number.
QByteArray decimalRealForm(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == Minus)) ++i;
    int mantissaDigits = 0;
    while (i < n && isAsciiDigit(text.at(i))) ++i, ++mantissaDigits;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(text.at(i))) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return {};
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == Minus)) ++i;
        int exponentDigits = 0;
        while (i < n && isAsciiDigit(text.at(i))) ++i, ++exponentDigits;
        if (exponentDigits == 0) return {};
    }
    if (i != n) return {};
    return text.mid(start).toLatin1();
}

// The C library's number conversions in the "C" locale, whatever locale the program runs in.
locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The text's bytes in code page 932; a character without a form there counts as one "?" byte, so
// byte positions of the rest stay where they would be read.
QByteArray positionBytes(const QString& text) {
    try {
        return Codec::encode(text);
    } catch (const EncodingError&) {
        QByteArray out;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            const QString ch = text.mid(i, len);
            out += Codec::canEncode(ch) ? Codec::encode(ch) : QByteArray("?");
            i += len;
        }
        return out;
    }
}

// A date written year, month, day with "/" between them; invalid when it is not such a date.
QDate parseYmd(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3) return {};
    int values[3] = {};
    for (int k = 0; k < 3; ++k) {
        const QString part = parts.at(k).trimmed();
        int64_t v = 0;
        if (part.size() != asciiDigits(part).size() || !digitsValue(part, 9999, v)) return {};
        values[k] = static_cast<int>(v);
    }
    if (values[0] < 1) return {};
    return QDate(values[0], values[1], values[2]);
}

struct Era {
    const char16_t* name;
    int base;
};

const Era Eras[] = {
    {u"明治", 1867},
    {u"大正", 1911},
    {u"昭和", 1925},
    {u"平成", 1988},
};

}  // namespace

QString FilterIntegerText(const QString& text) {
    if (text.isEmpty()) return QString();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == Minus)) negative = text.at(i++) == Minus;
    const bool hex = i < n && text.at(i) == QLatin1Char('$');
    if (hex) ++i;
    if (i == n) return QString();
    const int64_t limit = hex ? int64_t(UINT32_MAX) : (negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX));
    int64_t value = 0;
    for (; i < n; ++i) {
        const int digit = hex ? hexValue(text.at(i)) : (isAsciiDigit(text.at(i)) ? text.at(i).unicode() - u'0' : -1);
        if (digit < 0) return QString();
        value = value * (hex ? 16 : 10) + digit;
        if (value > limit) return QString();
    }
    return text;
}

Real6 TextToReal(const QString& text) {
    const QByteArray form = decimalRealForm(text);
    if (form.isEmpty()) return Real6();
    const long double value = strtold_l(form.constData(), nullptr, cLocale());
    if (std::isinf(value)) return Real6();
    try {
        return Real6::fromDouble(value);
    } catch (const ConversionError&) {
        return Real6();
    }
}

double TextToFloat(const QString& text) {
    if (text.isEmpty()) return 0;
    const QByteArray form = decimalRealForm(text);
    const double value = form.isEmpty() ? 0 : strtod_l(form.constData(), nullptr, cLocale());
    if (form.isEmpty() || std::isinf(value))
        throw ConversionError(QStringLiteral("'%1' は浮動小数点数ではありません").arg(text));
    return value;
}

QString FormatThousands(int32_t n) {
    const QString t = QString::number(n);
    return n < 0 ? Minus + groupDigits(t, 1) : groupDigits(t, 0);
}

QString FormatThousands64(int64_t n) {
    if (n >= INT32_MIN && n <= INT32_MAX) return FormatThousands(static_cast<int32_t>(n));
    // The magnitude of the most negative value has no 64-bit form of its own.
    const uint64_t magnitude = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    const QString t = QString::number(magnitude);
    return n < 0 ? Minus + groupDigits(t, 0) : groupDigits(t, 0);
}

QString DigitsOnly(const QString& text) {
    if (text == QStringLiteral("-")) return text;
    const QString digits = asciiDigits(text);
    if (!text.startsWith(Minus)) return digits;
    return QString::number(-int64_t(digitsToInt(digits)));
}

int32_t ParseAmount(const QString& text) {
    int32_t value = 0;
    if (!amountValue(text, value)) ShowInformation(QStringLiteral("無効な入力です"));
    return value;
}

QString ReformatAmount(const QString& text) {
    if (text == QStringLiteral("-")) return text;
    const QString d = DigitsOnly(text);
    const bool negative = ParseAmount(d) < 0;
    return negative ? Minus + groupDigits(d, 1) : groupDigits(d, 0);
}

QString FormatId3(int32_t n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }

bool PadId3(const QString& text, QString& result) {
    try {
        result = DigitsOnly(text).rightJustified(3, QLatin1Char('0'));
        return true;
    } catch (const ConversionError&) {
        ShowInformation(QStringLiteral("ＩＤは半角３桁の数字です"));
        return false;
    }
}

QString FormatDateDigits(const QString& text, int mode) {
    const QString d = DigitsOnly(text);
    const qsizetype n = d.size();
    const QChar slash = QLatin1Char('/');
    const qsizetype shortMax = mode == 0 ? 2 : 4;  // the first group alone
    if (mode != 0 && mode != 1) return QString();
    if (n == 0 || n > shortMax + 6) return QString();
    if (n <= shortMax) return d;
    if (n <= shortMax + 2) return d.left(n - 2) + slash + d.right(2);
    return d.left(n - 4) + slash + d.mid(n - 4, 2) + slash + d.right(2);
}

QString ConvertEraDate(const QString& text) {
    const QByteArray bytes = positionBytes(text);
    const QByteArray era = bytes.left(4);
    int32_t yy = 0;
    amountValue(Codec::decode(bytes.mid(4, 2)), yy);
    const QString md = Codec::decode(bytes.mid(7, 5));

    QDate date = QDate::currentDate();
    bool isEra = false;
    for (const Era& e : Eras) {
        if (era == Codec::encode(QString::fromUtf16(e.name))) {
            date = parseYmd(QString::number(int64_t(e.base) + yy) + QLatin1Char('/') + md);
            isEra = true;
            break;
        }
    }
    int32_t year = 0;
    if (!isEra && amountValue(Codec::decode(era), year) && year > 0)
        date = parseYmd(Codec::decode(era) + QLatin1Char('/') + Codec::decode(bytes.mid(5, 5)));
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

int Trunc(double value) { return static_cast<int>(value); }

}  // namespace kestrow
