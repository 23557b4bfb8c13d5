#pragma once
// File names in a folder compare without regard to case; files that are rewritten or shortened are
// written whole beside the old one and renamed over it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace kestrow {

namespace FileUtil {

// The path of `name` in `dir` (dir ends with "/" or is empty for the current directory): an existing
// entry whose name differs only in case when there is one, else dir + name as written.
QString resolve(const QString& dir, const QString& name);

// Same for a full path: the folder part is taken as it is, the file name is matched without case.
QString resolvePath(const QString& path);

// True when `name` exists in `dir`, whatever the case of its letters.
bool existsIn(const QString& dir, const QString& name);

// Bounds of the files that are read whole, by kind. A file beyond its bound is refused unread.
// Settings files hold a few KiB in use.
inline constexpr qint64 MaxIniFileBytes = qint64(4) * 1024 * 1024;
// The largest record file in sensible use is a year of time-card records of 999 employees (12 x 999
// records of 1,568 bytes, about 19 MB); a yearly pay file of 999 employees stays under 8 MB.
inline constexpr qint64 MaxRecordFileBytes = qint64(64) * 1024 * 1024;
// Texts read whole: the sources of the shipped tables, memo and list files.
inline constexpr qint64 MaxTextFileBytes = qint64(4) * 1024 * 1024;

// Whether a routine goes through a symbolic link in the file's place (Follow: the user's own links to
// data files keep working) or refuses it (Refuse: O_NOFOLLOW; what a folder's opening touches).
enum class Links { Follow, Refuse };

// The whole content of a file of at most maxBytes bytes; an empty array when it does not exist.
// Every file that the program reads whole is read here. Only a regular file (or a link to one) is
// read: a named pipe, device, folder or socket is refused without waiting on it. Throws IoError
// naming the file when it is not a regular file, holds more than maxBytes bytes, or cannot be read.
QByteArray readAll(const QString& path, qint64 maxBytes);
// The same for a file that must be a regular file itself, not a link (read from the disk, never from
// a ReadScope).
QByteArray readRegularFile(const QString& path, qint64 maxBytes);

// Writes the whole content beside the file (under a temporary name of the program's own), syncs it,
// renames it over the file and syncs the folder; throws IoError on any failure, leaving the old file
// whole and no temporary file behind.
void writeAtomic(const QString& path, const QByteArray& content);

// The file layer's operations that change a folder. Each write, rename, sync (of a file or a folder),
// truncation and removal below counts as one operation; every change the program makes to its data
// and settings files goes through them. Each throws IoError naming the file when it fails.

// Creates or empties the file, writes the content, syncs the file and closes it, checking each step.
void writeSynced(const QString& path, const QByteArray& content, Links links = Links::Follow);
// Writes the bytes at `offset` of the file (creating it when `create` and it does not exist), then
// syncs it. The file keeps its other bytes; it grows when the bytes go past its end.
void writeAt(const QString& path, qint64 offset, const QByteArray& bytes, bool create, Links links = Links::Follow);
// Cuts the file (which must exist) to `size` bytes and syncs it.
void truncateTo(const QString& path, qint64 size, Links links = Links::Follow);
// Cuts the file (which must exist) to `size` bytes without syncing it.
void truncateUnsynced(const QString& path, qint64 size, Links links = Links::Follow);
// Several writes as writeAt does them, each synced, but the write-back of every one is started
// (sync_file_range, counted as a sync) before the first is waited for (fdatasync, in order), so that
// the disk works on them together. A failure throws naming its file; the writes before it may have
// landed.
struct PlacedWrite {
    QString path;
    qint64 offset = 0;
    QByteArray bytes;
    bool create = false;
};
void writeAtEach(const QList<PlacedWrite>& writes);
// Renames, replacing an existing `to`.
void renameOver(const QString& from, const QString& to);
// Removes the file; a file that is not there is no failure.
void removeFile(const QString& path);
// Syncs the folder's entries (after a create, rename or removal in it).
void syncFolder(const QString& folder);
// Reads the whole source (a regular file of at most maxBytes) and writes it to `to` as writeAtomic
// does: a copy that cannot be written whole leaves `to` as it was and throws.
void copyFile(const QString& from, const QString& to, qint64 maxBytes = MaxRecordFileBytes);

// Up to `length` bytes of the file from `offset` (fewer at its end; empty when it does not exist).
QByteArray readRange(const QString& path, qint64 offset, qint64 length);
// The size of the file, or -1 when it does not exist.
qint64 sizeOf(const QString& path);

// What tells whether a file changed: its identity, size and change times (to the nanosecond).
struct FileStamp {
    bool exists = false;
    qint64 device = 0, inode = 0, size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const QString& path);

// The program's own temporary names: "<name>.kestrow-XXXXXX.tmp" beside a file, and work folders
// "kestrow-work-XXXXXX" (XXXXXX: six ASCII letters and digits). A fresh name for a file beside `path`
// that nothing has yet.
QString temporaryPathFor(const QString& path);
// Six random ASCII letters and digits: the XXXXXX of the names above.
QString randomSuffix();
// A fresh work folder in `folder` (created); returns its path with a trailing "/".
QString makeWorkFolder(const QString& folder);
// True for a name of the program's own temporary patterns above, and nothing else: a name that only
// ends in six letters and digits (a user's "Name.Dat.Backup", or what earlier versions left) is not.
bool isOwnTemporary(const QString& name, bool isFolder);
// True when `temporary` is a temporary name of the program's own for the file `name` (bare names).
bool isTemporaryOf(const QString& name, const QString& temporary);
// True for the names of the data and settings files the program writes in a data folder (compared
// without case): "Name.Dat", "Info.dat", "Kestrow.ini", "Kestrow.dat", "Co_Info.dat", "Print.Dat", the yearly "<yyyy>_Pay.Dat",
// "<yyyy>_WRK.Dat", "<yyyy>_RH.Dat", and the old files a conversion reads and keeps ("ID.Dat",
// "Employee.Dat", "Pay.dat", "<yyyy>Pay.dat" and their ".old" names, "Info.old", "Kestrow.old",
// "<yyyy>_Pay.old", "<yyyy>_WRK.old", "<yyyy>_RH.old").
bool isDataOrSettingsName(const QString& name);
// Removes every own temporary file and work folder directly in `folder` (a link under such a name is
// removed itself, never followed); one that cannot be removed stays. Returns how many went.
int removeOwnTemporaries(const QString& folder);
// True when the folder holds an own temporary file or work folder.
bool hasOwnTemporaries(const QString& folder);
// True when files can be made, changed and removed in the folder (not on read-only media, and
// writable for this process).
bool folderWritable(const QString& folder);
// Tests: replaces the check above (nullptr: the real one).
void SetWritableCheck(std::function<bool(const QString& folder)> check);

// Tests: every counted operation below is handed to the observer before it is done (nullptr: none).
struct Operation {
    enum Kind { Write, Sync, StartWriteBack, Truncate, Rename, Remove, SyncFolder, MakeFolder, RemoveFolder };
    Kind kind;
    QString path;
    QString to;  // Rename: the new name
};
void SetOperationObserver(std::function<void(const Operation& operation)> observer);

// Tests: the process ends at once with _exit(CrashExitCode) at the n-th counted operation from now
// (n = 0: never); a write of more than 512 bytes that is the n-th operation writes the first half of
// its bytes first (a smaller one writes nothing). The
// environment variable KESTROW_CRASH_AT sets the same at the first operation of a process.
inline constexpr int CrashExitCode = 86;
void SetCrashPoint(int n);
// Tests: the n-th counted operation from now fails as on a failing disk (a write lands half of its
// bytes); n = 0: none. Replaces a crash point.
void SetFailPoint(int n);
// The counted operations since the last SetCrashPoint (or the start).
int OperationCount();

// While a ReadScope exists, readAll reads each file once: a second read of the same path gives the
// content read first (or its absence). Any write through this unit or RecordFile drops what was
// kept. Scopes nest; the content goes with the outermost one. A command that looks several things
// up in the same files (selecting an employee, loading a month) runs inside one.
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};
// Drops the content kept by the open scopes (called by every writer).
void ForgetReads();
// Called with the path of every file that readAll actually opens (tests count reads with it);
// nullptr removes it.
void SetReadObserver(std::function<void(const QString& path)> observer);

// The folder of a path with a trailing "/".
QString folderOf(const QString& path);

// The folder text with exactly one trailing "/" (empty stays empty).
QString withSlash(const QString& folder);

// ---- Reading a file in pieces ------------------------------------------------------------------

// Reads a file as readAll(path, maxBytes) does (the same checks, bounds, errors and read observer)
// and hands its bytes to `take` in order while they come in, so that each piece is looked at while it
// is still in the cache instead of after the whole file has passed through it. Every piece but the
// last holds a whole number of `unit` bytes; the last one holds the rest, which may end in a part of a
// unit. No piece is empty. A piece lies in a buffer that the next piece uses again: `take` copies
// what it keeps. Returns the number of bytes read (0 for a missing file, which hands nothing).
// Inside a ReadScope the content is read and kept as readAll keeps it (or taken from the scope) and
// handed as one piece. When it throws, the pieces read before the failure have been handed already.
qint64 readInPieces(const QString& path, qint64 maxBytes, int unit, const std::function<void(QByteArrayView piece)>& take);

}  // namespace FileUtil

}  // namespace kestrow
