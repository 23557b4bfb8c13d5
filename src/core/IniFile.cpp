#include "IniFile.h"

#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"

#include <QList>
#include <cstdint>
#include <limits>

namespace kestrow {

namespace {

// Lead bytes of the double-byte characters of code page 932; the byte after one is its second half,
// which may look like an ASCII letter or bracket and must not be taken as one.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

unsigned char asciiLower(unsigned char b) { return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b; }

// Names compare with ASCII letters folded; every other byte (double-byte characters, half-width
// katakana) compares exactly.
bool namesEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size();) {
        const auto x = static_cast<unsigned char>(a.at(i));
        const auto y = static_cast<unsigned char>(b.at(i));
        if (isLeadByte(x)) {
            if (x != y) return false;
            if (i + 1 < a.size() && a.at(i + 1) != b.at(i + 1)) return false;
            i += 2;
            continue;
        }
        if (asciiLower(x) != asciiLower(y)) return false;
        ++i;
    }
    return true;
}

// Lines without their ends; LF and CR LF both end a line.
QList<QByteArray> splitLines(const QByteArray& content) {
    if (content.isEmpty()) return {};
    QList<QByteArray> lines = content.split('\n');
    if (content.endsWith('\n')) lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    return lines;
}

// The section name of a header line "[name]" (blanks around the line and the name ignored; the
// closing bracket is the last single-byte "]" of the line).
std::optional<QByteArray> headerName(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    qsizetype close = -1;
    for (qsizetype i = 1; i < t.size();) {
        const auto b = static_cast<unsigned char>(t.at(i));
        if (isLeadByte(b)) {
            i += 2;
            continue;
        }
        if (b == ']') close = i;
        ++i;
    }
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QByteArray key;    // as spelled in the file, trimmed
    QByteArray value;  // everything after the first "=", untrimmed
};

// A "key=value" line; comment lines (";") and lines beginning with "[" are never keys.
std::optional<KeyLine> keyLine(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('[')) return std::nullopt;
    const qsizetype eq = t.indexOf('=');  // "=" never occurs as the second half of a character
    if (eq < 0) return std::nullopt;
    return KeyLine{t.left(eq).trimmed(), t.mid(eq + 1)};
}

// Where a key stands: the first section of the name and, inside it, the first key of the name.
struct Location {
    qsizetype header = -1;   // the section's header line, -1 when there is no such section
    qsizetype end = -1;      // one past the section's last line
    qsizetype keyIndex = -1; // the key's line, -1 when the section has no such key
    KeyLine key;
};

Location locate(const QList<QByteArray>& lines, const QByteArray& section, const QByteArray& key) {
    Location loc;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = headerName(lines.at(i));
        if (loc.header < 0) {
            if (name && namesEqual(*name, section)) loc.header = i;
            continue;
        }
        if (name) {
            loc.end = i;
            break;
        }
        if (loc.keyIndex < 0) {
            if (auto k = keyLine(lines.at(i)); k && namesEqual(k->key, key)) {
                loc.keyIndex = i;
                loc.key = *k;
            }
        }
    }
    if (loc.header >= 0 && loc.end < 0) loc.end = lines.size();
    return loc;
}

bool hasLineBreak(const QString& s) { return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')); }

// Names come from the program only; one that the file could not hold as written is a fault.
QByteArray checkedSection(const QString& section) {
    if (section.isEmpty() || section != section.trimmed() || section.contains(QLatin1Char(']')) || hasLineBreak(section))
        throw KestrowError(QStringLiteral("設定のセクション名「%1」は使えません").arg(section));
    return Codec::encode(section);
}

QByteArray checkedKey(const QString& key) {
    if (key.isEmpty() || key != key.trimmed() || key.contains(QLatin1Char('=')) || hasLineBreak(key) ||
        key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')))
        throw KestrowError(QStringLiteral("設定のキー名「%1」は使えません").arg(key));
    return Codec::encode(key);
}

}  // namespace

std::optional<QByteArray> IniFile::readBytes(const QString& section, const QString& key) const {
    const QByteArray s = checkedSection(section);
    const QByteArray k = checkedKey(key);
    const Location loc = locate(splitLines(FileUtil::readAll(path_, FileUtil::MaxIniFileBytes)), s, k);
    if (loc.keyIndex < 0) return std::nullopt;
    QByteArray value = loc.key.value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    return value.left(MaxValueBytes);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const auto bytes = readBytes(section, key);
    return bytes ? Codec::decode(*bytes) : def;
}

// An integer text is a whole decimal number with an optional sign, or "0x" followed by one to eight
// hexadecimal digits (taken as the 32 bits of the value, so "0xFFFFFFFF" is -1). Anything else -
// an empty text, a number followed by other characters such as "12abc", a decimal number outside the
// 32-bit range - is not an integer and the read gives its default.
std::optional<int> IniFile::parseInteger(const QByteArray& text) {
    const QByteArray t = text.trimmed();
    if (t.size() > 2 && t.at(0) == '0' && (t.at(1) == 'x' || t.at(1) == 'X')) {
        if (t.size() > 10) return std::nullopt;
        std::uint32_t v = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const char c = t.at(i);
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        return static_cast<std::int32_t>(v);
    }
    qsizetype i = 0;
    bool negative = false;
    if (!t.isEmpty() && (t.at(0) == '+' || t.at(0) == '-')) {
        negative = t.at(0) == '-';
        i = 1;
    }
    if (i >= t.size()) return std::nullopt;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char c = t.at(i);
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > qint64(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const auto bytes = readBytes(section, key);
    return bytes ? parseInteger(*bytes).value_or(def) : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const {
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    writeBytes(section, key, Codec::encode(oneLine));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) const {
    writeBytes(section, key, QByteArray::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) const {
    writeBytes(section, key, value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

void IniFile::writeBytes(const QString& section, const QString& key, const QByteArray& value) const {
    const QByteArray s = checkedSection(section);
    const QByteArray k = checkedKey(key);
    QList<QByteArray> lines = splitLines(FileUtil::readAll(path_, FileUtil::MaxIniFileBytes));
    const Location loc = locate(lines, s, k);
    if (loc.keyIndex >= 0) {
        lines[loc.keyIndex] = loc.key.key + '=' + value;
    } else if (loc.header >= 0) {
        qsizetype after = loc.header;
        for (qsizetype i = loc.end - 1; i > loc.header; --i) {
            if (!lines.at(i).trimmed().isEmpty()) {
                after = i;
                break;
            }
        }
        lines.insert(after + 1, k + '=' + value);
    } else {
        lines.append('[' + s + ']');
        lines.append(k + '=' + value);
    }
    QByteArray content;
    for (const QByteArray& line : lines) content += line + "\r\n";
    FileUtil::writeAtomic(path_, content);
}

}  // namespace kestrow
