#include "IniFile.h"

#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace kestrow {

namespace {

// Parts of the file's bytes, looked at in place.
using Bytes = std::string_view;

Bytes view(const QByteArray& a) { return Bytes(a.constData(), static_cast<std::size_t>(a.size())); }

// The blanks that are trimmed around lines, names and values.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

Bytes trimmed(Bytes s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// Lead bytes of the double-byte characters of code page 932; the byte after one is its second half,
// which may look like an ASCII letter or bracket and must not be taken as one.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

unsigned char asciiLower(unsigned char b) { return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b; }

// Names compare with ASCII letters folded; every other byte (double-byte characters, half-width
// katakana) compares exactly.
bool namesEqual(Bytes a, Bytes b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (isLeadByte(x)) {
            if (x != y) return false;
            if (i + 1 < a.size() && a[i + 1] != b[i + 1]) return false;
            i += 2;
            continue;
        }
        if (asciiLower(x) != asciiLower(y)) return false;
        ++i;
    }
    return true;
}

// One line of the file: its text without the line end (LF or CR LF), and where the next one begins.
struct Line {
    std::size_t begin;
    Bytes text;
    std::size_t next;
};

// The line that begins at `at` (< content.size()); a last line may lack its end.
Line lineAt(Bytes content, std::size_t at) {
    const std::size_t lf = content.find('\n', at);
    std::size_t end = lf == Bytes::npos ? content.size() : lf;
    const std::size_t next = lf == Bytes::npos ? content.size() : lf + 1;
    if (end > at && content[end - 1] == '\r') --end;
    return Line{at, content.substr(at, end - at), next};
}

// The section name of a header line "[name]" (blanks around the line and the name ignored; the
// closing bracket is the last single-byte "]" of the line).
std::optional<Bytes> headerName(Bytes line) {
    const Bytes t = trimmed(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    std::size_t close = 0;
    for (std::size_t i = 1; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        if (isLeadByte(b)) {
            i += 2;
            continue;
        }
        if (b == ']') close = i;
        ++i;
    }
    if (close == 0) return std::nullopt;
    return trimmed(t.substr(1, close - 1));
}

struct KeyLine {
    Bytes key;    // as spelled in the file, trimmed
    Bytes value;  // everything after the first "=" up to the line's trailing blanks
};

// A "key=value" line; comment lines (";") and lines beginning with "[" are never keys.
std::optional<KeyLine> keyLine(Bytes line) {
    const Bytes t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const std::size_t eq = t.find('=');  // "=" never occurs as the second half of a character
    if (eq == Bytes::npos) return std::nullopt;
    return KeyLine{trimmed(t.substr(0, eq)), t.substr(eq + 1)};
}

constexpr std::size_t None = Bytes::npos;

// Where a key stands: the first section of the name and, inside it, the first key of the name. The
// search stops at the key, or at the end of its section.
struct Location {
    std::size_t header = None;     // where the section's header line begins
    std::size_t keyLine = None;    // where the key's line begins
    KeyLine key;
    std::size_t lastFilled = None; // where the section's last non-blank line (or its header) begins
};

Location locate(Bytes content, Bytes section, Bytes key) {
    Location loc;
    for (std::size_t at = 0; at < content.size();) {
        const Line line = lineAt(content, at);
        at = line.next;
        const auto name = headerName(line.text);
        if (loc.header == None) {
            if (name && namesEqual(*name, section)) loc.header = loc.lastFilled = line.begin;
            continue;
        }
        if (name) break;
        if (auto k = keyLine(line.text); k && namesEqual(k->key, key)) {
            loc.keyLine = line.begin;
            loc.key = *k;
            break;
        }
        if (!trimmed(line.text).empty()) loc.lastFilled = line.begin;
    }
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
    return valueIn(FileUtil::readAll(path_, FileUtil::MaxIniFileBytes), s, k);
}

std::optional<QByteArray> IniFile::valueIn(const QByteArray& content, const QByteArray& s, const QByteArray& k) {
    const Location loc = locate(view(content), view(s), view(k));
    if (loc.keyLine == None) return std::nullopt;
    Bytes value = trimmed(loc.key.value);
    // One pair of enclosing quotation marks, single or double, is not part of the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    value = value.substr(0, MaxValueBytes);
    return QByteArray(value.data(), static_cast<qsizetype>(value.size()));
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

bool IniFile::boolIn(const QByteArray& content, const QString& section, const QString& key, bool def) {
    const auto bytes = valueIn(content, checkedSection(section), checkedKey(key));
    return (bytes ? parseInteger(*bytes).value_or(def ? 1 : 0) : (def ? 1 : 0)) != 0;
}

namespace {

QByteArray oneLine(const QString& value) {
    QString text = value;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return Codec::encode(text);
}

}  // namespace

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const {
    writeBytes(section, key, oneLine(value));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) const {
    writeBytes(section, key, QByteArray::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) const {
    writeBytes(section, key, value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

namespace {

// The file's content with the key set to `value` (section and key checked).
QByteArray withValue(const QByteArray& old, const QByteArray& s, const QByteArray& k, const QByteArray& value) {
    const Bytes content = view(old);
    const Location loc = locate(content, view(s), view(k));

    QByteArray out;
    out.reserve(old.size() + s.size() + k.size() + value.size() + 16);
    const auto put = [&out](std::initializer_list<Bytes> parts) {
        for (Bytes part : parts) out.append(part.data(), static_cast<qsizetype>(part.size()));
        out.append("\r\n", 2);
    };
    for (std::size_t at = 0; at < content.size();) {
        const Line line = lineAt(content, at);
        at = line.next;
        if (line.begin == loc.keyLine) {
            put({loc.key.key, "=", view(value)});
            continue;
        }
        if (line.next - line.begin == line.text.size() + 2) {
            out.append(content.data() + line.begin, static_cast<qsizetype>(line.next - line.begin));  // ends in CR LF
        } else {
            put({line.text});
        }
        if (loc.keyLine == None && line.begin == loc.lastFilled) put({view(k), "=", view(value)});
    }
    if (loc.header == None) {
        put({"[", view(s), "]"});
        put({view(k), "=", view(value)});
    }
    return out;
}

}  // namespace

void IniFile::writeBytes(const QString& section, const QString& key, const QByteArray& value) const {
    const QByteArray s = checkedSection(section);
    const QByteArray k = checkedKey(key);
    const QByteArray old = FileUtil::readAll(path_, FileUtil::MaxIniFileBytes);
    FileUtil::writeAtomic(path_, withValue(old, s, k, value));
}

QByteArray IniFile::withBool(const QByteArray& content, const QString& section, const QString& key, bool value) {
    return withValue(content, checkedSection(section), checkedKey(key), value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

void IniFile::writeStrings(const QList<Value>& values) const {
    struct Checked {
        QByteArray section, key, value;
    };
    QList<Checked> checked;
    for (const Value& v : values) checked.append({checkedSection(v.section), checkedKey(v.key), oneLine(v.value)});
    QByteArray content = FileUtil::readAll(path_, FileUtil::MaxIniFileBytes);
    for (const Checked& c : std::as_const(checked)) content = withValue(content, c.section, c.key, c.value);
    FileUtil::writeAtomic(path_, content);
}

}  // namespace kestrow
