#include "FileUtil.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace kestrow {

namespace FileUtil {

namespace {

int scopeDepth = 0;
QHash<QString, QByteArray> kept;  // content read inside the open scopes, by path
std::function<void(const QString&)> readObserver;

QByteArray readFromDisk(const QString& path, qint64 maxBytes);

}  // namespace

ReadScope::ReadScope() { ++scopeDepth; }

ReadScope::~ReadScope() {
    if (--scopeDepth == 0) kept.clear();
}

void ForgetReads() { kept.clear(); }

void SetReadObserver(std::function<void(const QString& path)> observer) { readObserver = std::move(observer); }

QString resolve(const QString& dir, const QString& name) {
    const QString direct = dir + name;
    if (QFileInfo::exists(direct)) return direct;
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries = d.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir + entry;
    }
    return direct;
}

QString resolvePath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return resolve(QString(), path);
    return resolve(path.left(slash + 1), path.mid(slash + 1));
}

bool existsIn(const QString& dir, const QString& name) { return QFileInfo::exists(resolve(dir, name)); }

QByteArray readAll(const QString& path, qint64 maxBytes) {
    if (scopeDepth > 0) {
        const auto at = kept.constFind(path);
        if (at != kept.constEnd() && at.value().size() <= maxBytes) return at.value();
    }
    if (readObserver && QFileInfo::exists(path)) readObserver(path);
    QByteArray content = readFromDisk(path, maxBytes);
    if (scopeDepth > 0) kept.insert(path, content);
    return content;
}

namespace {

QByteArray readFromDisk(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    const QString shown = QDir::toNativeSeparators(path);
    const auto unreadable = [&] { return IoError(QStringLiteral("%1 を読み込めません").arg(shown)); };
    const auto notRegular = [&] {
        return IoError(QStringLiteral("%1 を読み込めません（通常のファイルではありません）").arg(shown));
    };
    const auto tooLarge = [&] {
        return IoError(QStringLiteral("%1 を読み込めません（%2 バイトを超えています）").arg(shown).arg(maxBytes));
    };

    // The kind is looked at before opening, so that no device is opened at all, and again on what
    // was opened, in case the name was replaced in between. O_NONBLOCK keeps open() from waiting for
    // the writer of a named pipe; it changes nothing for a regular file.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // Missing means that nothing has the name; a link that leads nowhere is there but unreadable.
        if ((errno == ENOENT || errno == ENOTDIR) && ::lstat(name.constData(), &st) != 0) return {};
        throw unreadable();
    }
    if (!S_ISREG(st.st_mode)) throw notRegular();
    if (st.st_size > maxBytes) throw tooLarge();

    int fd;
    do fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        throw unreadable();
    }
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) throw unreadable();
    if (!S_ISREG(st.st_mode)) throw notRegular();
    if (st.st_size > maxBytes) throw tooLarge();

    // Room for one byte more than the size, so that a file that grew since is seen to go on; it is
    // read on up to one byte beyond the bound.
    QByteArray content(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == content.size()) {
            if (got > maxBytes) throw tooLarge();
            content.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, got + std::max<qint64>(got, 65536))));
        }
        const ssize_t n = ::read(fd, content.data() + got, static_cast<size_t>(content.size() - got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw unreadable();
        }
        if (n == 0) break;
        got += n;
    }
    if (got > maxBytes) throw tooLarge();
    content.truncate(got);
    return content;
}

}  // namespace

void writeAtomic(const QString& path, const QByteArray& content) {
    ForgetReads();
    QSaveFile f(path);
    const QString fail = QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(path));
    if (!f.open(QIODevice::WriteOnly)) throw IoError(fail);
    // A short write may still be buffered: the flush shows it, before the rename puts a cut file in place.
    if (f.write(content) != content.size() || !f.flush()) {
        f.cancelWriting();
        throw IoError(fail);
    }
    if (!f.commit()) throw IoError(fail);
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString withSlash(const QString& folder) {
    if (folder.isEmpty()) return folder;
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
    return f == QStringLiteral("/") ? f : f + QLatin1Char('/');
}

// ---- Reading a file in pieces ------------------------------------------------------------------

namespace {

// About 256 KiB a piece: it stays in the second-level cache while it is looked at, and the file
// takes a few dozen reads.
constexpr qsizetype PieceBytes = qsizetype(256) * 1024;

}  // namespace

qint64 readInPieces(const QString& path, qint64 maxBytes, int unit, const std::function<void(QByteArrayView piece)>& take) {
    if (unit < 1) unit = 1;
    if (scopeDepth > 0) {
        const QByteArray content = readAll(path, maxBytes);
        if (!content.isEmpty()) take(QByteArrayView(content));
        return content.size();
    }
    if (readObserver && QFileInfo::exists(path)) readObserver(path);

    const QByteArray name = QFile::encodeName(path);
    const QString shown = QDir::toNativeSeparators(path);
    const auto unreadable = [&] { return IoError(QStringLiteral("%1 を読み込めません").arg(shown)); };
    const auto notRegular = [&] {
        return IoError(QStringLiteral("%1 を読み込めません（通常のファイルではありません）").arg(shown));
    };
    const auto tooLarge = [&] {
        return IoError(QStringLiteral("%1 を読み込めません（%2 バイトを超えています）").arg(shown).arg(maxBytes));
    };

    // The same looks at the kind and the size as a whole read, before and after opening.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if ((errno == ENOENT || errno == ENOTDIR) && ::lstat(name.constData(), &st) != 0) return 0;
        throw unreadable();
    }
    if (!S_ISREG(st.st_mode)) throw notRegular();
    if (st.st_size > maxBytes) throw tooLarge();

    int fd;
    do fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return 0;
        throw unreadable();
    }
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) throw unreadable();
    if (!S_ISREG(st.st_mode)) throw notRegular();
    if (st.st_size > maxBytes) throw tooLarge();

    // A whole number of units; the part of a unit left after a short read moves to the front.
    const qsizetype room = std::max<qsizetype>(unit, PieceBytes / unit * unit);
    const std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(room)]);
    qint64 total = 0;
    qsizetype held = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get() + held, static_cast<size_t>(room - held));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw unreadable();
        }
        if (n == 0) break;
        total += n;
        // A file that grew beyond the bound since is refused, as a whole read refuses it.
        if (total > maxBytes) throw tooLarge();
        held += n;
        const qsizetype whole = held - held % unit;
        if (whole == 0) continue;
        take(QByteArrayView(buffer.get(), whole));
        held -= whole;
        if (held > 0) std::memmove(buffer.get(), buffer.get() + whole, static_cast<size_t>(held));
    }
    if (held > 0) take(QByteArrayView(buffer.get(), held));
    return total;
}

}  // namespace FileUtil

}  // namespace kestrow
