#include "Codec.h"

#include "Errors.h"

#include <QStringConverter>
#include <cerrno>
#include <iconv.h>
#include <algorithm>
#include <iterator>
#include <memory>

namespace kestrow {

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

Iconv& toCp932() {
    static thread_local Iconv cd("CP932", "UTF-8");
    return cd;
}

Iconv& fromCp932() {
    static thread_local Iconv cd("UTF-8", "CP932");
    return cd;
}

// The UTF-16 form of one code page 932 character (one byte 0x80-0xFF, or a lead and a trail byte),
// by its bytes as a number; length -1 until it is first converted.
struct DecodedChar {
    signed char length = -1;
    QChar utf16[4];
};
DecodedChar* decodedChars() {
    static thread_local std::unique_ptr<DecodedChar[]> table(new DecodedChar[0x10000]);
    return table.get();
}

// Trail bytes of double-byte characters: 0x40-0x7E and 0x80-0xFC.
bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Encodes one code point (as UTF-8) to CP932; false when it has no form.
bool encodeOne(const QByteArray& utf8, QByteArray& out) {
    Iconv& cd = toCp932();
    if (!cd.ok()) throw EncodingError(QStringLiteral("CP932 の変換が使えません"));
    cd.reset();
    char buf[16];
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    char* o = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd.get(), &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return false;
    out.append(buf, static_cast<qsizetype>(o - buf));
    return true;
}

// Walks the text code point by code point; returns the first unencodable one or an empty string.
QString encodeInto(const QString& text, QByteArray* out) {
    QByteArray result;
    result.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype len = pair ? 2 : 1;
        const QString ch = text.mid(i, len);
        if (c.unicode() < 0x80) {
            result.append(static_cast<char>(c.unicode()));
        } else if (c.isSurrogate() && !pair) {
            return ch;  // half of a surrogate pair is no character at all
        } else if (!encodeOne(ch.toUtf8(), result)) {
            return ch;
        }
        i += len;
    }
    if (out) *out = result;
    return QString();
}

}  // namespace

namespace Codec {

bool canEncode(const QString& text) { return firstUnencodable(text).isEmpty(); }

QString firstUnencodable(const QString& text) { return encodeInto(text, nullptr); }

std::optional<QByteArray> tryEncode(const QString& text) {
    QByteArray out;
    if (!encodeInto(text, &out).isEmpty()) return std::nullopt;
    return out;
}

QString RefusalText(const QString& character) {
    return QStringLiteral("「%1」はこのプログラムでは保存できない文字です").arg(character);
}

QByteArray encode(const QString& text) {
    QByteArray out;
    const QString bad = encodeInto(text, &out);
    if (!bad.isEmpty())
        throw EncodingError(RefusalText(bad));
    return out;
}

namespace {

// Walks code page 932 bytes character by character, handing each character's UTF-16 form to `put`
// (units, count): see decode.
template <class Put>
void decodeEach(const QByteArray& bytes, Iconv& cd, Put&& put) {
    DecodedChar* const table = decodedChars();
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        if (b < 0x80) {
            const QChar c(b);
            put(&c, 1);
            ++i;
            continue;
        }
        // Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const bool trailFollows = i + 1 < size && isTrailByte(static_cast<unsigned char>(data[i + 1]));
        if (lead && !trailFollows) {
            // A lead byte without its trail byte (a character cut in half, a damaged byte) goes
            // alone; the byte after it is read on its own.
            ++i;
            continue;
        }
        const qsizetype len = lead ? 2 : 1;
        // Each character is converted on its own (the converter reset before it), so its form is
        // kept for the next time it is met.
        const unsigned key = lead ? (unsigned(b) << 8) | static_cast<unsigned char>(data[i + 1]) : b;
        DecodedChar& piece = table[key];
        if (piece.length < 0) {
            cd.reset();
            char buf[8];
            char* in = const_cast<char*>(data + i);
            size_t inLeft = static_cast<size_t>(len);
            char* o = buf;
            size_t outLeft = sizeof buf;
            // No form: nothing is shown.
            const QString converted = iconv(cd.get(), &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1)
                                          ? QString::fromUtf8(buf, static_cast<qsizetype>(o - buf))
                                          : QString();
            const qsizetype units = std::min<qsizetype>(converted.size(), std::size(piece.utf16));
            std::copy_n(converted.constData(), units, piece.utf16);
            piece.length = static_cast<signed char>(units);
        }
        put(piece.utf16, piece.length);
        i += len;
    }
}

// No characters: the same empty text as a conversion of the bytes kept would give.
QString noCharacters(const QByteArray& bytes) {
    QByteArray none;
    none.reserve(bytes.size() * 3);
    return QString::fromUtf8(none);
}

// Texts of up to this many bytes (every record field) are decoded on the stack and made in one go.
constexpr qsizetype ShortText = 64;

}  // namespace

QString decode(const QByteArray& bytes) {
    Iconv& cd = fromCp932();
    if (!cd.ok()) throw EncodingError(QStringLiteral("CP932 の変換が使えません"));
    if (bytes.size() <= ShortText) {
        // At most four units a character, so four a byte.
        char16_t units[4 * ShortText];
        qsizetype n = 0;
        decodeEach(bytes, cd, [&](const QChar* from, qsizetype count) {
            for (qsizetype k = 0; k < count; ++k) units[n++] = from[k].unicode();
        });
        return n == 0 ? noCharacters(bytes) : QString(reinterpret_cast<const QChar*>(units), n);
    }
    QString out;
    out.reserve(bytes.size());
    decodeEach(bytes, cd, [&](const QChar* from, qsizetype count) { out.append(from, count); });
    return out.isEmpty() ? noCharacters(bytes) : out;
}

int byteLength(const QString& text) { return static_cast<int>(encode(text).size()); }

QByteArray leftBytes(const QString& text, int n) { return encode(text).left(n < 0 ? 0 : n); }

QString fitBytes(const QString& text, int n) { return decode(leftBytes(text, n)); }

}  // namespace Codec

}  // namespace kestrow
