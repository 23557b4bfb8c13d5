#pragma once
// File names in a folder compare without regard to case; files that are rewritten or shortened are
// written whole beside the old one and renamed over it.
#include <QByteArray>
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

// The whole content of a file of at most maxBytes bytes; an empty array when it does not exist.
// Every file that the program reads whole is read here. Only a regular file (or a link to one) is
// read: a named pipe, device, folder or socket is refused without waiting on it. Throws IoError
// naming the file when it is not a regular file, holds more than maxBytes bytes, or cannot be read.
QByteArray readAll(const QString& path, qint64 maxBytes);

// Writes the whole content beside the file and renames it over it; throws IoError on any failure,
// leaving the old file whole.
void writeAtomic(const QString& path, const QByteArray& content);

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
