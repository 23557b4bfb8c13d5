#pragma once
// The one codec helper: texts are QString inside the program and code page 932 in every file.
// Built on glibc iconv ("CP932"), which also takes the JIS forms that Linux input methods type
// (wave dash U+301C, minus U+2212, U+2016, U+00A2, U+00A3, U+00AC).
#include <QByteArray>
#include <QString>
#include <optional>

namespace kestrow {

namespace Codec {

// True when every character of the text has a code page 932 form (half of a surrogate pair has none).
bool canEncode(const QString& text);

// The code page 932 bytes of the text; throws EncodingError naming the first character that has none.
QByteArray encode(const QString& text);

// The code page 932 bytes of the text, or none when a character has no form (a key that no record
// can hold).
std::optional<QByteArray> tryEncode(const QString& text);

// The text of code page 932 bytes. Bytes that do not form a character (a double-byte character cut
// in half, an unassigned code) are dropped, so a cut field still shows its whole characters. A lead
// byte that is not followed by a trail byte (0x40-0x7E, 0x80-0xFC) is dropped alone: the byte after
// it is read on its own.
QString decode(const QByteArray& bytes);

// Length of the text in code page 932 bytes (a double-byte character counts 2).
int byteLength(const QString& text);

// The first n bytes of the text's encoded form; the cut may fall inside a double-byte character.
QByteArray leftBytes(const QString& text, int n);

// The first characters of the text that fit in n bytes (never cuts a character).
QString fitBytes(const QString& text, int n);

// The first character that code page 932 cannot hold, or a null QChar/empty string when there is none.
QString firstUnencodable(const QString& text);
// The message that refuses such a character, wherever it was typed, pasted or read.
QString RefusalText(const QString& character);

}  // namespace Codec

}  // namespace kestrow
