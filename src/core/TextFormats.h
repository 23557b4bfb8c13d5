#pragma once
// Amount, ID and date texts, and the rounding of design sizes and printer positions.
#include "Real6.h"

#include <QString>
#include <cstdint>

namespace kestrow {

// A text of the program's own, written in the source as UTF-8.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The text itself when it is a valid 32-bit integer text (leading blanks, optional sign, decimal
// digits or "$" and hexadecimal digits), else empty.
QString FilterIntegerText(const QString& text);
// A decimal real as a 6-byte real; 0 when empty or not a number (never a message).
Real6 TextToReal(const QString& text);
// A decimal real; 0 when empty; throws ConversionError ("'%s' は浮動小数点数ではありません").
double TextToFloat(const QString& text);
// Whole yen with thousands separators.
QString FormatThousands(int32_t n);
// The same for sums held in 64 bits (yearly totals, products of amounts and rates).
QString FormatThousands64(int64_t n);
// Any text to whole yen; "無効な入力です" and 0 when the digits do not fit.
int32_t ParseAmount(const QString& text);
// A typed amount regrouped with thousands separators; throws ConversionError through DigitsOnly.
QString ReformatAmount(const QString& text);
// The ASCII digits of a text, "-" in front when it began with "-"; throws ConversionError
// ("'%s' は整数ではありません") for a leading "-" without digits or with too many.
QString DigitsOnly(const QString& text);
// The decimal text left-padded with "0" to three characters.
QString FormatId3(int32_t n);
// The text's digits left-padded with "0" to three characters. When the digits cannot be taken it
// shows "ＩＤは半角３桁の数字です" and leaves `result` unchanged; returns false then.
bool PadId3(const QString& text, QString& result);
// The digits of a text with "/" inserted while a date is typed (mode 0 era yy/mm/dd, 1 yyyy/mm/dd).
QString FormatDateDigits(const QString& text, int mode);
// An era date (明治/大正/昭和/平成 + yy/mm/dd) or a western date to "yyyy/mm/dd"; empty for a day
// that does not exist; today for a text that is neither.
QString ConvertEraDate(const QString& text);
// Round: to the nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4). Trunc: toward zero.
// Design sizes times ScreenScale and printer positions go through these.
int Round(double value);
int Trunc(double value);

}  // namespace kestrow
