#include "FolderTransaction.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Messages.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace kestrow {

// The journal "Kestrow.journal", all integers little-endian:
//   0   8  "KSTRWJNL"
//   8   4  version (1)
//   12  4  steps already undone by a recovery (written in place while it runs; outside the checksum)
//   16  4  number of steps
//   20  8  length of the steps part
//   28  …  the steps, each: kind (1 byte: 1 replace, 2 rename, 3 remove, 4 in-place write), then
//          the texts name, staged, aside, to (each a 4-byte length and UTF-8 bytes; empty when the
//          kind has none), offset (8 bytes), old size (8 bytes, -1: the file did not exist) and the
//          old bytes (4-byte length and bytes)
//   end 32 SHA-256 of bytes 0–11 and 16 up to here
// "staged" is the temporary file that holds a replacement; "aside" the temporary name the file that
// a replace, rename or removal puts out of the way goes under (empty when there is none).
//
// Between changes the journal stays in the folder, empty: an empty journal (or none) means that no
// change is unfinished. A commit writes it over, and its commit point cuts it to 0 bytes, so that
// after the first change the folder's entries are not touched at all (no folder sync for the
// journal's creation, no removal). The journal's entry must be on the disk before the first in-place
// write: the process remembers, by folder, the journal it has seen in a synced folder (its identity
// and change times as it left it) and syncs the folder once more when the journal is another one or
// was touched since.
namespace {

constexpr char Magic[] = "KSTRWJNL";
constexpr quint32 Version = 1;
constexpr qsizetype HeaderSize = 28;
constexpr qsizetype HashSize = 32;

struct Entry {
    quint8 kind = 0;
    QString name, staged, aside, to;
    qint64 offset = 0;
    qint64 oldSize = -1;
    QByteArray oldBytes;
    QByteArray newBytes;  // only while committing
};

void putU32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putI64(QByteArray& out, qint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}
void putBytes(QByteArray& out, const QByteArray& bytes) {
    putU32(out, static_cast<quint32>(bytes.size()));
    out.append(bytes);
}

QByteArray hashOf(const QByteArray& journal, qsizetype end) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(journal.constData(), 12));
    h.addData(QByteArrayView(journal.constData() + 16, end - 16));
    return h.result();
}

QByteArray encodeJournal(const QList<Entry>& entries) {
    QByteArray body;
    for (const Entry& e : entries) {
        body.append(static_cast<char>(e.kind));
        putBytes(body, e.name.toUtf8());
        putBytes(body, e.staged.toUtf8());
        putBytes(body, e.aside.toUtf8());
        putBytes(body, e.to.toUtf8());
        putI64(body, e.offset);
        putI64(body, e.oldSize);
        putBytes(body, e.oldBytes);
    }
    QByteArray out(Magic, 8);
    putU32(out, Version);
    putU32(out, 0);
    putU32(out, static_cast<quint32>(entries.size()));
    putI64(out, body.size());
    out.append(body);
    out.append(hashOf(out, out.size()));
    return out;
}

class Reader {
public:
    Reader(const QByteArray& data, qsizetype at, qsizetype end) : d_(data), at_(at), end_(end) {}
    bool ok() const { return ok_; }
    bool done() const { return at_ == end_; }
    quint8 u8() { return need(1) ? static_cast<quint8>(d_[at_++]) : 0; }
    quint32 u32() {
        if (!need(4)) return 0;
        const quint32 v = qFromLittleEndian<quint32>(d_.constData() + at_);
        at_ += 4;
        return v;
    }
    qint64 i64() {
        if (!need(8)) return 0;
        const qint64 v = qFromLittleEndian<qint64>(d_.constData() + at_);
        at_ += 8;
        return v;
    }
    QByteArray bytes() {
        const quint32 n = u32();
        if (!need(n)) return {};
        const QByteArray b = d_.mid(at_, n);
        at_ += n;
        return b;
    }
    QString text() { return QString::fromUtf8(bytes()); }

private:
    bool need(qint64 n) {
        if (!ok_ || n > end_ - at_) ok_ = false;
        return ok_;
    }
    const QByteArray& d_;
    qsizetype at_, end_;
    bool ok_ = true;
};

// ---- Reading and judging a journal -------------------------------------------------------------

struct Journal {
    quint32 undone = 0;
    QList<Entry> entries;
};

// What a folder's journal is.
struct Found {
    enum Kind { None, Empty, Torn, Valid, Foreign } kind = None;
    Journal journal;  // Valid
};

// True when the entry is one the program could have written: see FolderTransaction.h.
bool plausible(const Entry& e) {
    const auto bare = [](const QString& n) {
        return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && !n.contains(QChar(0)) &&
               n != QStringLiteral(".") && n != QStringLiteral("..") && FileUtil::isDataOrSettingsName(n);
    };
    const auto asideOf = [](const QString& n, const QString& aside) { return aside.isEmpty() || FileUtil::isTemporaryOf(n, aside); };
    constexpr qint64 max = FileUtil::MaxRecordFileBytes;
    if (!bare(e.name)) return false;
    const bool noPlace = e.offset == 0 && e.oldSize == -1 && e.oldBytes.isEmpty();
    switch (e.kind) {
    case FolderTransaction::Step::Replace:
        return noPlace && e.to.isEmpty() && FileUtil::isTemporaryOf(e.name, e.staged) && asideOf(e.name, e.aside) &&
               e.staged != e.aside;
    case FolderTransaction::Step::Rename:
        return noPlace && e.staged.isEmpty() && bare(e.to) && e.to.compare(e.name, Qt::CaseInsensitive) != 0 &&
               asideOf(e.to, e.aside);
    case FolderTransaction::Step::Remove:
        return noPlace && e.staged.isEmpty() && e.to.isEmpty() && !e.aside.isEmpty() && asideOf(e.name, e.aside);
    case FolderTransaction::Step::InPlace:
        if (!e.staged.isEmpty() || !e.aside.isEmpty() || !e.to.isEmpty()) return false;
        if (e.offset < 0 || e.offset > max) return false;
        if (e.oldSize == -1) return e.oldBytes.isEmpty();
        return e.oldSize >= 0 && e.oldSize <= max && e.oldBytes.size() <= std::max<qint64>(0, e.oldSize - e.offset);
    default: return false;
    }
}

// The journal's bytes judged: Torn when it is cut short or fails its checksum (its writing was cut,
// so none of its steps was begun), Foreign when it is whole but not one the program writes.
Found decodeJournal(const QByteArray& data) {
    Found f;
    f.kind = Found::Torn;
    if (data.size() < HeaderSize + HashSize || !data.startsWith(QByteArray(Magic, 8))) return f;
    const qint64 bodyLength = qFromLittleEndian<qint64>(data.constData() + 20);
    if (bodyLength != data.size() - HeaderSize - HashSize) return f;
    const qsizetype end = HeaderSize + bodyLength;
    if (hashOf(data, end) != data.mid(end, HashSize)) return f;
    f.kind = Found::Foreign;
    if (qFromLittleEndian<quint32>(data.constData() + 8) != Version) return f;
    const quint32 count = qFromLittleEndian<quint32>(data.constData() + 16);
    const quint32 undone = qFromLittleEndian<quint32>(data.constData() + 12);
    if (count > MaxJournalSteps || undone > count) return f;
    Reader r(data, HeaderSize, end);
    Journal j;
    for (quint32 i = 0; i < count && r.ok(); ++i) {
        Entry e;
        e.kind = r.u8();
        e.name = r.text();
        e.staged = r.text();
        e.aside = r.text();
        e.to = r.text();
        e.offset = r.i64();
        e.oldSize = r.i64();
        e.oldBytes = r.bytes();
        if (!r.ok() || !plausible(e)) return f;
        j.entries.append(e);
    }
    if (!r.ok() || !r.done()) return f;
    j.undone = undone;
    f.kind = Found::Valid;
    f.journal = j;
    return f;
}

// The kind of the entry under a name, not following a link; 0 when nothing has the name.
mode_t entryKind(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & S_IFMT;
}

bool present(const QString& path) { return entryKind(path) != 0; }

qint64 entrySize(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return st.st_size;
}

// What the folder's journal is; reads nothing but the journal, writes nothing.
Found inspectJournal(const QString& folder) {
    const QString path = folder + JournalFileName;
    const mode_t kind = entryKind(path);
    Found f;
    if (kind == 0) return f;
    f.kind = Found::Foreign;
    if (kind != S_IFREG) return f;  // a link, a folder, a pipe…
    const qint64 size = entrySize(path);
    if (size == 0) return {Found::Empty, {}};
    if (size > MaxJournalBytes) return f;  // refused unread
    QByteArray data;
    try {
        data = FileUtil::readRegularFile(path, MaxJournalBytes);
    } catch (const IoError&) {
        if (entryKind(path) != S_IFREG || entrySize(path) > MaxJournalBytes) return f;
        throw;
    }
    if (data.isEmpty()) return {Found::Empty, {}};
    f = decodeJournal(data);
    if (f.kind != Found::Valid) return f;
    // The files its steps name as they are: an in-place write's file is a regular file; the others
    // are only renamed or removed, so a link among them is moved itself, never followed.
    for (const Entry& e : std::as_const(f.journal.entries)) {
        for (const QString* n : {&e.name, &e.staged, &e.aside, &e.to}) {
            if (n->isEmpty()) continue;
            const mode_t k = entryKind(folder + *n);
            const bool fits = k == 0 || k == S_IFREG || (k == S_IFLNK && e.kind != FolderTransaction::Step::InPlace);
            if (!fits) return {Found::Foreign, {}};
        }
    }
    return f;
}

// The empty journals known to be in their folder on the disk, by folder, as this process left them.
QHash<QString, FileUtil::FileStamp>& durableJournals() {
    static QHash<QString, FileUtil::FileStamp> journals;
    return journals;
}

// Notes the folder's empty journal as it is now, once the folder has been synced since it was made.
void noteDurable(const QString& folder) {
    const FileUtil::FileStamp stamp = FileUtil::stampOf(folder + JournalFileName);
    if (stamp.exists && stamp.size == 0) durableJournals().insert(folder, stamp);
    else durableJournals().remove(folder);
}

// True when the folder's journal is the empty one noted, untouched since.
bool knownDurable(const QString& folder) {
    const auto at = durableJournals().constFind(folder);
    return at != durableJournals().constEnd() && FileUtil::stampOf(folder + JournalFileName) == at.value();
}

// Empties the journal, synced, and syncs the folder: what a recovery leaves.
void emptyJournal(const QString& folder) {
    FileUtil::truncateTo(folder + JournalFileName, 0, FileUtil::Links::Refuse);
    FileUtil::syncFolder(folder);
    noteDurable(folder);
}

// Undoes one step from whatever state a commit or an earlier recovery left it in. Every later step
// is undone already and every earlier one is done (or partly done, or not begun); doing it again
// after a kill during it comes to the same. Nothing is followed through a link. True when it
// renamed or removed a file (the folder's entries changed).
bool undo(const QString& folder, const Entry& e) {
    const QString name = folder + e.name;
    switch (e.kind) {
    case FolderTransaction::Step::Replace:
        if (!e.aside.isEmpty()) {
            if (present(folder + e.aside)) {
                FileUtil::renameOver(folder + e.aside, name);
                return true;
            }
        } else if (!present(folder + e.staged) && present(name)) {
            // The staged file was renamed to the name: what is there is the new file. (A staged file
            // stays until the journal is gone, so that this holds when a recovery is run again.)
            FileUtil::removeFile(name);
            return true;
        }
        return false;
    case FolderTransaction::Step::Rename: {
        bool moved = false;
        if (!present(name) && present(folder + e.to)) {
            FileUtil::renameOver(folder + e.to, name);
            moved = true;
        }
        if (!e.aside.isEmpty() && present(folder + e.aside)) {
            FileUtil::renameOver(folder + e.aside, folder + e.to);
            moved = true;
        }
        return moved;
    }
    case FolderTransaction::Step::Remove:
        if (!e.aside.isEmpty() && present(folder + e.aside)) {
            FileUtil::renameOver(folder + e.aside, name);
            return true;
        }
        return false;
    case FolderTransaction::Step::InPlace:
        if (e.oldSize < 0) {
            if (!present(name)) return false;
            FileUtil::removeFile(name);
            return true;
        }
        if (present(name)) {
            if (!e.oldBytes.isEmpty()) FileUtil::writeAt(name, e.offset, e.oldBytes, false, FileUtil::Links::Refuse);
            if (entrySize(name) != e.oldSize) FileUtil::truncateTo(name, e.oldSize, FileUtil::Links::Refuse);
        }
        return false;
    default: return false;
    }
}

// Undoes the journal's steps from the last one not yet undone back to the first, noting each in the
// journal once it is on the disk (a step that renamed or removed a file syncs the folder first; an
// in-place undo is synced by its write), then empties the journal.
void rollBack(const QString& folder, const Journal& j) {
    const QString path = folder + JournalFileName;
    const qsizetype n = j.entries.size();
    for (qsizetype i = n - 1 - qsizetype(j.undone); i >= 0; --i) {
        if (undo(folder, j.entries.at(i))) FileUtil::syncFolder(folder);
        char b[4];
        qToLittleEndian(static_cast<quint32>(n - i), b);
        FileUtil::writeAt(path, 12, QByteArray(b, 4), false, FileUtil::Links::Refuse);
    }
    emptyJournal(folder);
}

// A name of its own for a foreign journal, beside it.
QString foreignName(const QString& folder) {
    for (;;) {
        const QString name = ForeignJournalPrefix + FileUtil::randomSuffix();
        if (!present(folder + name)) return name;
    }
}

// Renames a foreign journal aside (never over anything) and syncs the folder; returns its new name.
QString keepAside(const QString& folder) {
    const QString name = foreignName(folder);
    FileUtil::renameOver(folder + JournalFileName, folder + name);
    durableJournals().remove(folder);
    FileUtil::syncFolder(folder);
    return name;
}

// Settles a journal left in the folder under the folder's lock. Returns what it found; `keptAs` gets
// the name a foreign journal was kept under.
Found::Kind settleJournal(const QString& folder, QString& keptAs) {
    const Found f = inspectJournal(folder);
    switch (f.kind) {
    case Found::Valid: rollBack(folder, f.journal); break;
    case Found::Torn: emptyJournal(folder); break;  // none of its steps was begun
    case Found::Foreign: keptAs = keepAside(folder); break;
    default: break;
    }
    return f.kind;
}

// ---- The folder's lock ------------------------------------------------------------------------

struct HeldLock {
    int fd = -1;  // -1: the folder could not be locked (nothing can be written there)
    int count = 0;
};

QHash<QString, HeldLock>& heldLocks() {
    static QHash<QString, HeldLock> locks;
    return locks;
}

int lockWaitMs = FolderLock::LockWaitMs;

QString lockKey(const QString& folder) {
    const QFileInfo info(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Opens the folder's lock file; -1 when there is none to open (Read) or it can be neither made nor
// opened (a folder that cannot be written).
int openLockFile(const QString& folder, FolderLock::Mode mode) {
    const QString path = folder + FolderLockFileName;
    const QByteArray name = QFile::encodeName(path);
    const auto cannot = [&] { return IoError(QStringLiteral("%1 を開けません").arg(QDir::toNativeSeparators(path))); };
    int fd = -1;
    const int base = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (mode == FolderLock::Mode::Write) {
        do fd = ::open(name.constData(), O_RDWR | O_CREAT | base, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EACCES && errno != EROFS && errno != EPERM) throw cannot();
    }
    if (fd < 0) {
        do fd = ::open(name.constData(), O_RDONLY | base);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == ENOENT || errno == EACCES) return -1;
            throw cannot();
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw cannot();
    }
    // Every user of the folder can open it for writing, which a lock on a network share needs.
    if (st.st_uid == ::geteuid() && (st.st_mode & 0666) != 0666) (void)::fchmod(fd, 0666);
    return fd;
}

}  // namespace

FolderLock::FolderLock(const QString& folder, Mode mode) {
    const QString f = FileUtil::withSlash(folder).isEmpty() ? QStringLiteral("./") : FileUtil::withSlash(folder);
    key_ = lockKey(f);
    auto at = heldLocks().find(key_);
    if (at != heldLocks().end()) {
        ++at->count;
        return;
    }
    HeldLock held;
    held.count = 1;
    held.fd = openLockFile(f, mode);
    if (held.fd >= 0) {
        const int operation = (mode == Mode::Write ? LOCK_EX : LOCK_SH) | LOCK_NB;
        QDeadlineTimer deadline(lockWaitMs);
        for (;;) {
            if (::flock(held.fd, operation) == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                // A file system without locks: the folder goes unlocked, as before there were any.
                if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS) {
                    ::close(held.fd);
                    held.fd = -1;
                    break;
                }
                ::close(held.fd);
                throw IoError(QStringLiteral("%1 を開けません").arg(QDir::toNativeSeparators(f + FolderLockFileName)));
            }
            if (deadline.hasExpired()) {
                ::close(held.fd);
                throw IoError(FolderInUseText(f));
            }
            QThread::msleep(20);
        }
    }
    heldLocks().insert(key_, held);
}

FolderLock::~FolderLock() {
    auto at = heldLocks().find(key_);
    if (at == heldLocks().end() || --at->count > 0) return;
    if (at->fd >= 0) ::close(at->fd);  // closing the only descriptor gives the lock up
    heldLocks().erase(at);
}

void FolderLock::SetWaitForTests(int ms) { lockWaitMs = ms < 0 ? LockWaitMs : ms; }

FolderTransaction::FolderTransaction(const QString& folder) : folder_(FileUtil::withSlash(folder)) {
    if (folder_.isEmpty()) folder_ = QStringLiteral("./");
}

FolderTransaction::~FolderTransaction() = default;

namespace {

// The name in the folder of a path given as a full path in it or a bare name.
QString nameIn(const QString& folder, const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const auto absolute = [](const QString& dir) { return QDir::cleanPath(QDir(dir.isEmpty() ? QStringLiteral(".") : dir).absolutePath()); };
    if (name.isEmpty() || (slash >= 0 && absolute(path.left(slash + 1)) != absolute(folder)))
        throw std::invalid_argument("FolderTransaction: a path outside the folder");
    // What a recovery accepts: a step on any other name would make the journal foreign.
    if (!FileUtil::isDataOrSettingsName(name)) throw std::invalid_argument("FolderTransaction: not a file of the program");
    return name;
}

}  // namespace

void FolderTransaction::replaceFile(const QString& path, const QByteArray& content) {
    steps_.append({Step::Replace, nameIn(folder_, path), {}, content, 0});
}

void FolderTransaction::renameFile(const QString& from, const QString& to) {
    steps_.append({Step::Rename, nameIn(folder_, from), nameIn(folder_, to), {}, 0});
}

void FolderTransaction::removeFile(const QString& path) {
    steps_.append({Step::Remove, nameIn(folder_, path), {}, {}, 0});
}

void FolderTransaction::writeInPlace(const QString& path, qint64 offset, const QByteArray& bytes) {
    if (offset < 0) throw std::invalid_argument("FolderTransaction: a negative offset");
    steps_.append({Step::InPlace, nameIn(folder_, path), {}, bytes, offset});
}

void FolderTransaction::commit() {
    if (done_) throw std::logic_error("FolderTransaction: committed twice");
    done_ = true;
    if (steps_.isEmpty()) return;
    const QString& folder = folder_;
    const FolderLock lock(folder);
    QString keptAs;
    if (settleJournal(folder, keptAs) == Found::Foreign) throw IoError(ForeignJournalText(folder, keptAs));

    // The steps as they will be done, against the folder as it is now: which names exist after each.
    QHash<QString, bool> exists;  // by lower-case name
    QHash<QString, QString> spelling;
    const auto key = [](const QString& n) { return n.toLower(); };
    const auto actual = [&](const QString& n) {
        const QString k = key(n);
        if (!spelling.contains(k)) {
            const QString resolved = FileUtil::resolve(folder, n).mid(folder.size());
            spelling.insert(k, resolved);
            exists.insert(k, QFileInfo(folder + resolved).isFile());
        }
        return spelling.value(k);
    };
    QHash<QString, qint64> inPlaceSize;
    QHash<QString, QList<qsizetype>> inPlaceWrites;  // indices in entries
    QList<Entry> entries;
    entries.reserve(steps_.size());
    const auto notFile = [&](const QString& n) {
        const QString p = folder + n;
        return QFileInfo::exists(p) && !QFileInfo(p).isFile();
    };
    for (const Step& s : std::as_const(steps_)) {
        Entry e;
        e.kind = static_cast<quint8>(s.kind);
        e.name = actual(s.name);
        const QString k = key(e.name);
        if (s.kind != Step::InPlace && inPlaceWrites.contains(k))
            throw std::logic_error("FolderTransaction: a file written in place takes no other step");
        switch (s.kind) {
        case Step::Replace:
            if (notFile(e.name)) throw IoError(QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(folder + e.name)));
            e.staged = FileUtil::temporaryPathFor(folder + e.name).mid(folder.size());
            if (exists.value(k)) e.aside = FileUtil::temporaryPathFor(folder + e.name).mid(folder.size());
            e.newBytes = s.bytes;
            exists[k] = true;
            break;
        case Step::Rename: {
            e.to = actual(s.to);
            const QString kt = key(e.to);
            if (inPlaceWrites.contains(kt))
                throw std::logic_error("FolderTransaction: a file written in place takes no other step");
            if (!exists.value(k))
                throw IoError(QStringLiteral("%1 の名前を変更できません").arg(QDir::toNativeSeparators(folder + e.name)));
            if (notFile(e.to)) throw IoError(QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(folder + e.to)));
            if (exists.value(kt)) e.aside = FileUtil::temporaryPathFor(folder + e.to).mid(folder.size());
            exists[k] = false;
            exists[kt] = true;
            break;
        }
        case Step::Remove:
            if (!exists.value(k)) continue;
            e.aside = FileUtil::temporaryPathFor(folder + e.name).mid(folder.size());
            exists[k] = false;
            break;
        case Step::InPlace: {
            const QString p = folder + e.name;
            if (notFile(e.name) || s.offset + s.bytes.size() > FileUtil::MaxRecordFileBytes)
                throw IoError(QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(p)));
            if (!inPlaceSize.contains(k)) inPlaceSize.insert(k, exists.value(k) ? FileUtil::sizeOf(p) : -1);
            const qint64 size = inPlaceSize.value(k);
            e.offset = s.offset;
            e.oldSize = size;
            if (size > e.offset) {
                const qint64 length = std::min<qint64>(s.bytes.size(), size - e.offset);
                e.oldBytes = FileUtil::readRange(p, e.offset, length);
                if (e.oldBytes.size() != length) throw IoError(QStringLiteral("%1 を読み込めません").arg(QDir::toNativeSeparators(p)));
                // Earlier writes of this transaction to the same bytes come first.
                for (const qsizetype wi : inPlaceWrites.value(k)) {
                    const Entry* w = &entries.at(wi);
                    const qint64 from = std::max(e.offset, w->offset);
                    const qint64 to = std::min(e.offset + length, w->offset + w->newBytes.size());
                    for (qint64 at = from; at < to; ++at) e.oldBytes[at - e.offset] = w->newBytes[at - w->offset];
                }
            }
            e.newBytes = s.bytes;
            inPlaceSize[k] = std::max(size, e.offset + static_cast<qint64>(s.bytes.size()));
            exists[k] = true;
            break;
        }
        }
        if (s.kind == Step::InPlace) inPlaceWrites[k].append(entries.size());
        entries.append(e);
    }

    const QByteArray journalBytes = encodeJournal(entries);
    const QString journal = folder + JournalFileName;
    if (journalBytes.size() > MaxJournalBytes || entries.size() > qsizetype(MaxJournalSteps))
        throw IoError(QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(journal)));

    // 1. The staged files.
    const auto dropStaged = [&] {
        for (const Entry& e : std::as_const(entries)) {
            if (e.staged.isEmpty()) continue;
            try {
                FileUtil::removeFile(folder + e.staged);
            } catch (const IoError&) {
            }
        }
    };
    bool renames = false;
    try {
        for (const Entry& e : std::as_const(entries)) {
            if (e.kind != Step::InPlace) renames = true;
            if (!e.staged.isEmpty()) FileUtil::writeSynced(folder + e.staged, e.newBytes);
        }
    } catch (const IoError&) {
        dropStaged();
        throw;
    }

    // 2. The journal (its entry synced unless it is known to be on the disk already).
    const bool durable = knownDurable(folder);
    try {
        FileUtil::writeSynced(journal, journalBytes, FileUtil::Links::Refuse);
        if (!durable) FileUtil::syncFolder(folder);
    } catch (const IoError&) {
        durableJournals().remove(folder);
        try {
            if (present(journal)) FileUtil::truncateUnsynced(journal, 0, FileUtil::Links::Refuse);
        } catch (const IoError&) {
        }
        dropStaged();
        throw;
    }

    // Undoes the steps and drops the staged files when it can be; otherwise the journal stays for the
    // next opening of the folder.
    const auto undoSteps = [&] {
        Journal j;
        j.entries = entries;
        try {
            rollBack(folder, j);
            dropStaged();
        } catch (const IoError&) {
        }
    };

    // 3. The steps; a failure undoes them all. In-place writes in a row are synced together.
    try {
        QList<FileUtil::PlacedWrite> inPlace;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry& e = entries.at(i);
            const QString name = folder + e.name;
            if (e.kind == Step::InPlace) {
                inPlace.append({name, e.offset, e.newBytes, true});
                if (i + 1 == entries.size() || entries.at(i + 1).kind != Step::InPlace) {
                    FileUtil::writeAtEach(inPlace);
                    inPlace.clear();
                }
                continue;
            }
            switch (e.kind) {
            case Step::Replace:
                if (!e.aside.isEmpty()) FileUtil::renameOver(name, folder + e.aside);
                FileUtil::renameOver(folder + e.staged, name);
                break;
            case Step::Rename:
                if (!e.aside.isEmpty()) FileUtil::renameOver(folder + e.to, folder + e.aside);
                FileUtil::renameOver(name, folder + e.to);
                break;
            case Step::Remove: FileUtil::renameOver(name, folder + e.aside); break;
            default: break;
            }
        }
        if (renames) FileUtil::syncFolder(folder);
    } catch (const IoError&) {
        undoSteps();
        throw;
    }

    // 4. The commit point: the journal cut to 0 bytes. A journal that cannot be cut is undone instead.
    // The cut is synced before a file put aside is removed: should a removal reach the disk first, a
    // journal that came back after a power failure could not be undone.
    const bool aside = std::any_of(entries.cbegin(), entries.cend(), [](const Entry& e) { return !e.aside.isEmpty(); });
    try {
        if (aside) FileUtil::truncateTo(journal, 0, FileUtil::Links::Refuse);
        else FileUtil::truncateUnsynced(journal, 0, FileUtil::Links::Refuse);
        noteDurable(folder);
    } catch (const IoError&) {
        durableJournals().remove(folder);
        undoSteps();
        throw;
    }
    // 5. The files put aside. The change has landed: what fails from here is left for the next
    // opening of the folder to tidy. (As in a database's rollback journal, a cut with nothing put aside
    // is not synced: the steps are all on the disk before it is made, and should the power fail before
    // the cut reaches the disk, the journal comes back and the next opening undoes the change, so the
    // folder is still whole, as before.)
    for (const Entry& e : std::as_const(entries)) {
        if (e.aside.isEmpty()) continue;
        try {
            FileUtil::removeFile(folder + e.aside);
        } catch (const IoError&) {
            // A temporary name of the program's own: the next opening of the folder removes it.
        }
    }
}

FolderOpening OpenFolder(const QString& folder, FolderAccess access) {
    QString f = FileUtil::withSlash(folder);
    if (f.isEmpty()) f = QStringLiteral("./");
    FolderOpening out;
    if (!QFileInfo(f).isDir()) return out;
    const bool write = access == FolderAccess::Write && FileUtil::folderWritable(f);
    Found found = inspectJournal(f);
    const bool busy = found.kind == Found::Valid || found.kind == Found::Torn || found.kind == Found::Foreign;
    if (!write) {
        // Nothing is written: a change another copy is making is waited for, then looked at again.
        if (found.kind == Found::Valid) {
            const FolderLock lock(f, FolderLock::Mode::Read);
            found = inspectJournal(f);
        }
        out.unfinished = found.kind == Found::Valid;
        if (found.kind == Found::Foreign) out.notice = ForeignJournalText(f, {});
        return out;
    }
    if (!busy && !FileUtil::hasOwnTemporaries(f)) return out;
    const FolderLock lock(f);
    QString keptAs;
    const Found::Kind settled = settleJournal(f, keptAs);
    if (settled == Found::Foreign) out.notice = ForeignJournalText(f, keptAs);
    const int removed = FileUtil::removeOwnTemporaries(f);
    out.changed = settled == Found::Valid || settled == Found::Torn || settled == Found::Foreign || removed > 0;
    return out;
}

bool RecoverFolder(const QString& folder) { return OpenFolder(folder, FolderAccess::Write).changed; }

}  // namespace kestrow
