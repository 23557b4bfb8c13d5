#include "FolderTransaction.h"

#include "Errors.h"
#include "FileUtil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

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

struct Journal {
    bool valid = false;
    quint32 undone = 0;
    QList<Entry> entries;
};

Journal decodeJournal(const QByteArray& data) {
    Journal j;
    if (data.size() < HeaderSize + HashSize || !data.startsWith(QByteArray(Magic, 8))) return j;
    if (qFromLittleEndian<quint32>(data.constData() + 8) != Version) return j;
    const qint64 bodyLength = qFromLittleEndian<qint64>(data.constData() + 20);
    if (bodyLength != data.size() - HeaderSize - HashSize) return j;
    const qsizetype end = HeaderSize + bodyLength;
    if (hashOf(data, end) != data.mid(end, HashSize)) return j;
    const quint32 count = qFromLittleEndian<quint32>(data.constData() + 16);
    Reader r(data, HeaderSize, end);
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
        j.entries.append(e);
    }
    if (!r.ok() || !r.done()) return {};
    j.undone = qFromLittleEndian<quint32>(data.constData() + 12);
    j.valid = true;
    return j;
}

bool present(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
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
    FileUtil::truncateTo(folder + JournalFileName, 0);
    FileUtil::syncFolder(folder);
    noteDurable(folder);
}

// Undoes one step from whatever state a commit or an earlier recovery left it in. Every later step
// is undone already and every earlier one is done (or partly done, or not begun); doing it again
// after a kill during it comes to the same.
void undo(const QString& folder, const Entry& e) {
    const QString name = folder + e.name;
    switch (e.kind) {
    case FolderTransaction::Step::Replace:
        if (!e.aside.isEmpty()) {
            if (present(folder + e.aside)) FileUtil::renameOver(folder + e.aside, name);
        } else if (!present(folder + e.staged)) {
            // The staged file was renamed to the name: what is there is the new file. (A staged file
            // stays until the journal is gone, so that this holds when a recovery is run again.)
            FileUtil::removeFile(name);
        }
        break;
    case FolderTransaction::Step::Rename:
        if (!present(name) && present(folder + e.to)) FileUtil::renameOver(folder + e.to, name);
        if (!e.aside.isEmpty() && present(folder + e.aside)) FileUtil::renameOver(folder + e.aside, folder + e.to);
        break;
    case FolderTransaction::Step::Remove:
        if (!e.aside.isEmpty() && present(folder + e.aside)) FileUtil::renameOver(folder + e.aside, name);
        break;
    case FolderTransaction::Step::InPlace:
        if (e.oldSize < 0) {
            FileUtil::removeFile(name);
        } else if (present(name)) {
            if (!e.oldBytes.isEmpty()) FileUtil::writeAt(name, e.offset, e.oldBytes, false);
            if (FileUtil::sizeOf(name) != e.oldSize) FileUtil::truncateTo(name, e.oldSize);
        }
        break;
    default: break;
    }
}

// Undoes the journal's steps from the last one not yet undone back to the first, noting each in the
// journal, then empties the journal.
void rollBack(const QString& folder, const Journal& j) {
    const QString path = folder + JournalFileName;
    const qsizetype n = j.entries.size();
    for (qsizetype i = n - 1 - qsizetype(j.undone); i >= 0; --i) {
        undo(folder, j.entries.at(i));
        char b[4];
        qToLittleEndian(static_cast<quint32>(n - i), b);
        FileUtil::writeAt(path, 12, QByteArray(b, 4), false);
    }
    FileUtil::syncFolder(folder);
    emptyJournal(folder);
}

// Settles a journal left in the folder; true when there was one that was not empty.
bool settleJournal(const QString& folder) {
    const QString path = folder + JournalFileName;
    if (!present(path)) return false;
    const QByteArray data = FileUtil::readAll(path, FileUtil::MaxRecordFileBytes);
    if (data.isEmpty()) return false;
    const Journal j = decodeJournal(data);
    if (j.valid) {
        rollBack(folder, j);
    } else {
        // Cut short or damaged: it was never complete, so none of its steps was begun.
        emptyJournal(folder);
    }
    return true;
}

}  // namespace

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
    settleJournal(folder);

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
            if (notFile(e.name)) throw IoError(QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(p)));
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
    const QString journal = folder + JournalFileName;
    const bool durable = knownDurable(folder);
    try {
        FileUtil::writeSynced(journal, encodeJournal(entries));
        if (!durable) FileUtil::syncFolder(folder);
    } catch (const IoError&) {
        durableJournals().remove(folder);
        try {
            if (present(journal)) FileUtil::truncateUnsynced(journal, 0);
        } catch (const IoError&) {
        }
        dropStaged();
        throw;
    }

    // Undoes the steps and drops the staged files when it can be; otherwise the journal stays for the
    // next opening of the folder.
    const auto undoSteps = [&] {
        Journal j;
        j.valid = true;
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
    try {
        FileUtil::truncateUnsynced(journal, 0);
        noteDurable(folder);
    } catch (const IoError&) {
        durableJournals().remove(folder);
        undoSteps();
        throw;
    }
    // 5. The files put aside. The change has landed: what fails from here is left for the next
    // opening of the folder to tidy. (As in a database's rollback journal, the cut is not synced: the
    // steps are all on the disk before it is made, and should the power fail before the cut reaches
    // the disk, the journal comes back and the next opening undoes the change, so the folder is
    // still whole, as before.)
    for (const Entry& e : std::as_const(entries)) {
        if (e.aside.isEmpty()) continue;
        try {
            FileUtil::removeFile(folder + e.aside);
        } catch (const IoError&) {
            // A temporary name of the program's own: the next opening of the folder removes it.
        }
    }
}

bool RecoverFolder(const QString& folder) {
    QString f = FileUtil::withSlash(folder);
    if (f.isEmpty()) f = QStringLiteral("./");
    if (!QFileInfo(f).isDir()) return false;
    const bool settled = settleJournal(f);
    const int removed = FileUtil::removeOwnTemporaries(f);
    return settled || removed > 0;
}

}  // namespace kestrow
