#include "LzCopy.h"

#include "Errors.h"
#include "FileUtil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace kestrow {

namespace {

constexpr char Signature[8] = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
constexpr qint64 HeaderSize = 14;  // signature, mode 'A', last name character, 32-bit length
constexpr qint64 ChunkSize = 64 * 1024;

// Same device and inode: the two names lead to one file.
bool SameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Buffered reading of the compressed stream.
class ByteSource {
public:
    explicit ByteSource(QIODevice& in) : in_(in) {}
    // The next byte; false at the end of the stream or on a read error.
    bool next(uint8_t& b) {
        if (pos_ == buf_.size()) {
            buf_ = in_.read(ChunkSize);
            pos_ = 0;
            if (buf_.isEmpty()) return false;
        }
        b = static_cast<uint8_t>(buf_[pos_++]);
        return true;
    }

private:
    QIODevice& in_;
    QByteArray buf_;
    qsizetype pos_ = 0;
};

// Buffered writing of the expanded bytes.
class ByteSink {
public:
    explicit ByteSink(QIODevice& out) : out_(out) { buf_.reserve(ChunkSize); }
    bool put(uint8_t b) {
        buf_.append(static_cast<char>(b));
        return buf_.size() < ChunkSize || flush();
    }
    bool flush() {
        const bool ok = out_.write(buf_) == buf_.size();
        buf_.clear();
        return ok;
    }

private:
    QIODevice& out_;
    QByteArray buf_;
};

// Expands the LZSS data after the header: a 4096-byte window filled with spaces, writing from
// 4096 - 16; each flag byte, lowest bit first, marks a literal (1) or a two-byte match (0) of
// 3 to 18 bytes at an absolute window position. Stops at the stated length; false when the data
// end before it.
bool Expand(QIODevice& in, QIODevice& out, uint32_t length) {
    std::array<uint8_t, 4096> window;
    window.fill(' ');
    unsigned pos = 4096 - 16;
    ByteSource src(in);
    ByteSink sink(out);
    uint32_t remaining = length;
    const auto output = [&](uint8_t c) {
        window[pos] = c;
        pos = (pos + 1) & 0xFFF;
        --remaining;
        return sink.put(c);
    };
    while (remaining > 0) {
        uint8_t flags;
        if (!src.next(flags)) return false;
        for (int bit = 0; bit < 8 && remaining > 0; ++bit, flags >>= 1) {
            if (flags & 1) {
                uint8_t c;
                if (!src.next(c) || !output(c)) return false;
            } else {
                uint8_t b0, b1;
                if (!src.next(b0) || !src.next(b1)) return false;
                const unsigned offset = b0 | ((b1 & 0xF0u) << 4);
                const unsigned count = (b1 & 0x0Fu) + 3;
                for (unsigned k = 0; k < count && remaining > 0; ++k)
                    if (!output(window[(offset + k) & 0xFFF])) return false;
            }
        }
    }
    return sink.flush();
}

bool CopyPlain(QFile& in, QIODevice& out) {
    for (;;) {
        const QByteArray chunk = in.read(ChunkSize);
        if (chunk.isEmpty()) return in.atEnd() && in.error() == QFileDevice::NoError;
        if (out.write(chunk) != chunk.size()) return false;
    }
}

// Copies the opened source into `out`, expanding a compressed one.
bool CopyInto(QFile& in, QIODevice& out) {
    const QByteArray head = in.peek(HeaderSize);
    bool ok;
    if (head.startsWith(QByteArray::fromRawData(Signature, sizeof Signature))) {
        // A compressed file: a short header or an unknown mode is a damaged file.
        ok = head.size() == HeaderSize && head[8] == 'A';
        if (ok) {
            uint32_t length = 0;
            for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(head[10 + i])) << (8 * i);
            ok = in.skip(HeaderSize) == HeaderSize && Expand(in, out, length);
        }
    } else {
        ok = CopyPlain(in, out);
    }
    return ok;
}

}  // namespace

bool LzCopyFile(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile()) return false;
    if (SameFile(source, destination)) return false;
    const std::optional<QByteArray> content = LzReadFile(source, FileUtil::MaxRecordFileBytes);
    if (!content) return false;
    // Written whole beside and renamed over: a refused last part or a failed commit leaves the
    // destination as it was.
    try {
        FileUtil::writeAtomic(destination, *content);
    } catch (const IoError&) {
        return false;
    }
    return true;
}

std::optional<QByteArray> LzReadFile(const QString& source, qint64 maxBytes) {
    const QFileInfo info(source);
    if (!info.isFile()) return std::nullopt;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    // The expanded size is bounded too: a stated length beyond the bound is refused unexpanded.
    const QByteArray head = in.peek(HeaderSize);
    qint64 expected = info.size();
    if (head.startsWith(QByteArray::fromRawData(Signature, sizeof Signature)) && head.size() == HeaderSize) {
        expected = 0;
        for (int i = 0; i < 4; ++i) expected |= qint64(uint8_t(head[10 + i])) << (8 * i);
    }
    if (expected > maxBytes) return std::nullopt;
    QByteArray content;
    QBuffer out(&content);
    out.open(QIODevice::WriteOnly);
    if (!CopyInto(in, out)) return std::nullopt;
    return content;
}

}  // namespace kestrow
