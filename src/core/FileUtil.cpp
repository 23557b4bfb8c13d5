#include "FileUtil.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

QByteArray readFromDisk(const QString& path, qint64 maxBytes, Links links);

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
    QByteArray content = readFromDisk(path, maxBytes, Links::Follow);
    if (scopeDepth > 0) kept.insert(path, content);
    return content;
}

namespace {

// A file opened for reading, or nothing when no file has the name. The kind is looked at before
// opening, so that no device is opened at all, and again on what was opened, in case the name was
// replaced in between; a file larger than the bound is refused. O_NONBLOCK keeps open() from waiting
// for the writer of a named pipe; it changes nothing for a regular file.
class FileForReading {
public:
    FileForReading(const QString& path, qint64 maxBytes, Links links = Links::Follow)
        : shown(QDir::toNativeSeparators(path)), maxBytes(maxBytes) {
        const QByteArray name = QFile::encodeName(path);
        const bool refuse = links == Links::Refuse;
        struct stat st {};
        if ((refuse ? ::lstat(name.constData(), &st) : ::stat(name.constData(), &st)) != 0) {
            // Missing means that nothing has the name; a link that leads nowhere is there but unreadable.
            if ((errno == ENOENT || errno == ENOTDIR) && ::lstat(name.constData(), &st) != 0) return;
            throw unreadable();
        }
        if (!S_ISREG(st.st_mode)) throw notRegular();
        if (st.st_size > maxBytes) throw tooLarge();

        do fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (refuse ? O_NOFOLLOW : 0));
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == ENOENT) return;
            throw unreadable();
        }
        if (::fstat(fd, &st) != 0) throw closing(unreadable());
        if (!S_ISREG(st.st_mode)) throw closing(notRegular());
        if (st.st_size > maxBytes) throw closing(tooLarge());
        size = st.st_size;
    }
    ~FileForReading() {
        if (fd >= 0) ::close(fd);
    }
    FileForReading(const FileForReading&) = delete;
    FileForReading& operator=(const FileForReading&) = delete;

    IoError unreadable() const { return IoError(QStringLiteral("%1 を読み込めません").arg(shown)); }
    IoError notRegular() const {
        return IoError(QStringLiteral("%1 を読み込めません（通常のファイルではありません）").arg(shown));
    }
    IoError tooLarge() const {
        return IoError(QStringLiteral("%1 を読み込めません（%2 バイトを超えています）").arg(shown).arg(maxBytes));
    }

    int fd = -1;     // -1 when no file has the name
    qint64 size = 0;  // the size seen on what was opened

private:
    // The constructor's throw leaves no destructor to run: the descriptor is closed here first.
    IoError closing(IoError error) {
        ::close(fd);
        fd = -1;
        return error;
    }

    QString shown;
    qint64 maxBytes;
};

QByteArray readFromDisk(const QString& path, qint64 maxBytes, Links links = Links::Follow) {
    const FileForReading file(path, maxBytes, links);
    if (file.fd < 0) return {};
    const int fd = file.fd;

    // Room for one byte more than the size, so that a file that grew since is seen to go on; it is
    // read on up to one byte beyond the bound.
    QByteArray content(static_cast<qsizetype>(file.size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == content.size()) {
            if (got > maxBytes) throw file.tooLarge();
            content.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, got + std::max<qint64>(got, 65536))));
        }
        const ssize_t n = ::read(fd, content.data() + got, static_cast<size_t>(content.size() - got));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw file.unreadable();
        }
        if (n == 0) break;
        got += n;
    }
    if (got > maxBytes) throw file.tooLarge();
    content.truncate(got);
    return content;
}

}  // namespace

QByteArray readRegularFile(const QString& path, qint64 maxBytes) { return readFromDisk(path, maxBytes, Links::Refuse); }

namespace {

int crashAt = 0;
int failAt = 0;
int operations = 0;
bool crashFromEnvironment = false;
std::function<void(const Operation&)> operationObserver;
std::function<bool(const QString&)> writableOverride;

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }
IoError writeFailure(const QString& path) { return IoError(QStringLiteral("%1 に書き込めません").arg(shownPath(path))); }

// Counts one operation; true when it is the one to crash at.
bool crashesHere(Operation::Kind kind, const QString& path, const QString& to = {}) {
    if (operationObserver) operationObserver({kind, path, to});
    if (!crashFromEnvironment) {
        crashFromEnvironment = true;
        const QByteArray env = qgetenv("KESTROW_CRASH_AT");
        if (!env.isEmpty() && crashAt == 0) crashAt = env.toInt();
    }
    return ++operations == crashAt;
}

// True when the operation just counted is the one made to fail.
bool failsHere() {
    if (operations != failAt) return false;
    errno = EIO;
    return true;
}

// Counts one operation; false when it is made to fail.
bool step(Operation::Kind kind, const QString& path, const QString& to = {}) {
    if (crashesHere(kind, path, to)) ::_exit(CrashExitCode);
    return !failsHere();
}

int openFile(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all bytes at `offset` (-1: at the file position); false on any failure or short write.
bool writeAll(int fd, const QString& path, const QByteArray& bytes, qint64 offset) {
    qsizetype length = bytes.size();
    if (crashesHere(Operation::Write, path)) {
        // A write of more than a sector may be cut; a smaller one lands whole or not at all.
        length = length > 512 ? length / 2 : 0;
        if (offset >= 0) (void)::pwrite(fd, bytes.constData(), static_cast<size_t>(length), offset);
        else (void)::write(fd, bytes.constData(), static_cast<size_t>(length));
        ::_exit(CrashExitCode);
    }
    if (failsHere()) {
        // Half of it lands, as when a disk fills up during the write.
        if (length > 1) (void)(offset >= 0 ? ::pwrite(fd, bytes.constData(), static_cast<size_t>(length / 2), offset)
                                           : ::write(fd, bytes.constData(), static_cast<size_t>(length / 2)));
        return false;
    }
    qsizetype done = 0;
    while (done < length) {
        const ssize_t n = offset >= 0
                              ? ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(length - done), offset + done)
                              : ::write(fd, bytes.constData() + done, static_cast<size_t>(length - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += n;
    }
    return true;
}

// A file's data (and its size) reach the disk; fdatasync leaves out the times, which nothing needs.
bool syncFd(int fd, const QString& path) { return step(Operation::Sync, path) && ::fdatasync(fd) == 0; }
bool syncFolderFd(int fd, const QString& path) { return step(Operation::SyncFolder, path) && ::fsync(fd) == 0; }

int noFollow(Links links) { return links == Links::Refuse ? O_NOFOLLOW : 0; }

bool closeFd(int fd) { return ::close(fd) == 0 || errno == EINTR; }

}  // namespace

QString randomSuffix() {
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i) s += QLatin1Char(chars[QRandomGenerator::global()->bounded(62)]);
    return s;
}

void SetCrashPoint(int n) {
    crashFromEnvironment = true;
    crashAt = n;
    failAt = 0;
    operations = 0;
}

void SetFailPoint(int n) {
    crashFromEnvironment = true;
    crashAt = 0;
    failAt = n;
    operations = 0;
}

int OperationCount() { return operations; }

void writeSynced(const QString& path, const QByteArray& content, Links links) {
    ForgetReads();
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_TRUNC | noFollow(links));
    if (fd < 0) throw writeFailure(path);
    const bool written = writeAll(fd, path, content, -1) && syncFd(fd, path);
    if (!closeFd(fd) || !written) throw writeFailure(path);
}

void writeAt(const QString& path, qint64 offset, const QByteArray& bytes, bool create, Links links) {
    ForgetReads();
    const int fd = openFile(path, O_RDWR | (create ? O_CREAT : 0) | noFollow(links));
    if (fd < 0) throw writeFailure(path);
    const bool written = writeAll(fd, path, bytes, offset) && syncFd(fd, path);
    if (!closeFd(fd) || !written) throw writeFailure(path);
}

void truncateTo(const QString& path, qint64 size, Links links) {
    ForgetReads();
    const int fd = openFile(path, O_RDWR | noFollow(links));
    if (fd < 0) throw writeFailure(path);
    bool done = step(Operation::Truncate, path) && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    done = done && syncFd(fd, path);
    if (!closeFd(fd) || !done) throw writeFailure(path);
}

void truncateUnsynced(const QString& path, qint64 size, Links links) {
    ForgetReads();
    const int fd = openFile(path, O_RDWR | noFollow(links));
    if (fd < 0) throw writeFailure(path);
    const bool done = step(Operation::Truncate, path) && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (!closeFd(fd) || !done) throw writeFailure(path);
}

void writeAtEach(const QList<PlacedWrite>& writes) {
    ForgetReads();
    QList<int> fds;
    fds.reserve(writes.size());
    const auto fail = [&](qsizetype i) {
        for (const int fd : std::as_const(fds)) closeFd(fd);
        return writeFailure(writes.at(i).path);
    };
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const PlacedWrite& w = writes.at(i);
        const int fd = openFile(w.path, O_RDWR | (w.create ? O_CREAT : 0));
        if (fd < 0) throw fail(i);
        fds.append(fd);
        if (!writeAll(fd, w.path, w.bytes, w.offset)) throw fail(i);
        // Only starts the write-back; a file system without it leaves the whole work to the sync.
        if (!step(Operation::StartWriteBack, w.path) || (::sync_file_range(fd, static_cast<off_t>(w.offset), static_cast<off_t>(w.bytes.size()),
                                          SYNC_FILE_RANGE_WRITE) != 0 &&
                        errno != EINVAL && errno != ENOSYS && errno != ESPIPE))
            throw fail(i);
    }
    for (qsizetype i = 0; i < writes.size(); ++i)
        if (!syncFd(fds.at(i), writes.at(i).path)) throw fail(i);
    bool closed = true;
    qsizetype first = -1;
    for (qsizetype i = 0; i < fds.size(); ++i)
        if (!closeFd(fds.at(i)) && closed) {
            closed = false;
            first = i;
        }
    fds.clear();
    if (!closed) throw fail(first);
}

void renameOver(const QString& from, const QString& to) {
    ForgetReads();
    if (!step(Operation::Rename, from, to) || ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw IoError(QStringLiteral("%1 の名前を %2 に変更できません").arg(shownPath(from), shownPath(to)));
}

void removeFile(const QString& path) {
    ForgetReads();
    if (!step(Operation::Remove, path) || (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT))
        throw IoError(QStringLiteral("%1 を削除できません").arg(shownPath(path)));
}

void syncFolder(const QString& folder) {
    const QString dir = folder.isEmpty() ? QStringLiteral(".") : folder;
    const int fd = openFile(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) throw IoError(QStringLiteral("%1 を同期できません").arg(shownPath(dir)));
    const bool synced = syncFolderFd(fd, dir);
    const int error = errno;
    closeFd(fd);
    // Some file systems do not sync a folder (EINVAL); their entries are as durable as they get.
    if (!synced && error != EINVAL && error != EROFS)
        throw IoError(QStringLiteral("%1 を同期できません").arg(shownPath(dir)));
}

void writeAtomic(const QString& path, const QByteArray& content) {
    ForgetReads();
    const QString temp = temporaryPathFor(path);
    try {
        writeSynced(temp, content);
        // The new file keeps the permissions of the one it replaces.
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            (void)::chmod(QFile::encodeName(temp).constData(), st.st_mode & 07777);
        renameOver(temp, path);
    } catch (const IoError&) {
        try {
            removeFile(temp);
        } catch (const IoError&) {
        }
        throw writeFailure(path);
    }
    // The new file is in place and whole; a folder that cannot be synced leaves it so.
    try {
        syncFolder(folderOf(path));
    } catch (const IoError&) {
    }
}

void copyFile(const QString& from, const QString& to, qint64 maxBytes) {
    if (!QFileInfo::exists(from)) throw IoError(QStringLiteral("%1 を読み込めません").arg(shownPath(from)));
    writeAtomic(to, readFromDisk(from, maxBytes));
}

QByteArray readRange(const QString& path, qint64 offset, qint64 length) {
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        throw IoError(QStringLiteral("%1 を読み込めません").arg(shownPath(path)));
    }
    QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + got, static_cast<size_t>(out.size() - got), offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw IoError(QStringLiteral("%1 を読み込めません").arg(shownPath(path)));
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    out.truncate(got);
    return out;
}

qint64 sizeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_size;
}

FileStamp stampOf(const QString& path) {
    struct stat st {};
    FileStamp s;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.device = static_cast<qint64>(st.st_dev);
    s.inode = static_cast<qint64>(st.st_ino);
    s.size = st.st_size;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

QString temporaryPathFor(const QString& path) {
    for (;;) {
        const QString candidate = path + QStringLiteral(".kestrow-") + randomSuffix() + QStringLiteral(".tmp");
        struct stat st {};
        // Taken only when something has the name; a folder that cannot hold it fails at the write.
        if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0) return candidate;
    }
}

QString makeWorkFolder(const QString& folder) {
    for (;;) {
        const QString candidate = folder + QStringLiteral("kestrow-work-") + randomSuffix();
        if (!step(Operation::MakeFolder, candidate)) throw IoError(QStringLiteral("%1 を作成できません").arg(shownPath(candidate)));
        if (::mkdir(QFile::encodeName(candidate).constData(), 0777) == 0) return candidate + QLatin1Char('/');
        if (errno != EEXIST) throw IoError(QStringLiteral("%1 を作成できません").arg(shownPath(candidate)));
    }
}

namespace {

bool isSuffixOfSix(QStringView s) {
    if (s.size() != 6) return false;
    for (const QChar c : s)
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) ||
            c.unicode() > 127)
            return false;
    return true;
}

const QString TemporaryInfix = QStringLiteral(".kestrow-");
const QString TemporaryEnd = QStringLiteral(".tmp");
const qsizetype TemporaryTail = TemporaryInfix.size() + 6 + TemporaryEnd.size();  // ".kestrow-XXXXXX.tmp"

}  // namespace

bool isDataOrSettingsName(const QString& name) {
    static const QRegularExpression known(
        QStringLiteral("^(Name\\.Dat|Info\\.dat|Kestrow\\.ini|Kestrow\\.dat|Co_Info\\.dat|Print\\.Dat|ID\\.Dat|Employee\\.Dat|Pay\\.dat|"
                       "(ID|Employee|Info|Kestrow|Pay)\\.old|\\d{4}_(Pay|WRK|RH)\\.(Dat|old)|\\d{4}Pay\\.(dat|old))$"),
        QRegularExpression::CaseInsensitiveOption);
    return known.match(name).hasMatch();
}

bool isTemporaryOf(const QString& name, const QString& temporary) {
    return !name.isEmpty() && temporary.size() == name.size() + TemporaryTail && temporary.startsWith(name) &&
           QStringView(temporary).mid(name.size()).startsWith(TemporaryInfix) && temporary.endsWith(TemporaryEnd) &&
           isSuffixOfSix(QStringView(temporary).mid(name.size() + TemporaryInfix.size(), 6));
}

bool isOwnTemporary(const QString& name, bool isFolder) {
    if (isFolder) return name.startsWith(QStringLiteral("kestrow-work-")) && isSuffixOfSix(QStringView(name).mid(13));
    return name.size() > TemporaryTail && isTemporaryOf(name.left(name.size() - TemporaryTail), name);
}

int removeOwnTemporaries(const QString& folder) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    int removed = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is never followed: a link under a temporary name goes itself, as a file.
        const bool isFolder = entry.isDir() && !entry.isSymLink();
        if (!isOwnTemporary(entry.fileName(), isFolder)) continue;
        // What cannot be removed is harmless and stays for a later opening.
        try {
            if (isFolder) {
                if (!step(Operation::RemoveFolder, entry.filePath()) || !QDir(entry.filePath()).removeRecursively()) continue;
            } else {
                removeFile(entry.filePath());
            }
        } catch (const IoError&) {
            continue;
        }
        ++removed;
    }
    if (removed > 0) syncFolder(folder);
    return removed;
}

bool hasOwnTemporaries(const QString& folder) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(), [](const QFileInfo& e) {
        return isOwnTemporary(e.fileName(), e.isDir() && !e.isSymLink());
    });
}

bool folderWritable(const QString& folder) {
    const QString dir = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (writableOverride) return writableOverride(dir);
    const QByteArray name = QFile::encodeName(dir);
    struct statvfs fs {};
    if (::statvfs(name.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) return false;
    return ::faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

void SetWritableCheck(std::function<bool(const QString& folder)> check) { writableOverride = std::move(check); }

void SetOperationObserver(std::function<void(const Operation& operation)> observer) {
    operationObserver = std::move(observer);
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

    // The same looks at the kind and the size as a whole read, before and after opening.
    const FileForReading file(path, maxBytes);
    if (file.fd < 0) return 0;
    const int fd = file.fd;

    // A whole number of units; the part of a unit left after a short read moves to the front.
    const qsizetype room = std::max<qsizetype>(unit, PieceBytes / unit * unit);
    const std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(room)]);
    qint64 total = 0;
    qsizetype held = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get() + held, static_cast<size_t>(room - held));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw file.unreadable();
        }
        if (n == 0) break;
        total += n;
        // A file that grew beyond the bound since is refused, as a whole read refuses it.
        if (total > maxBytes) throw file.tooLarge();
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
