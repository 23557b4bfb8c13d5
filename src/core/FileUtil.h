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

// The whole content of a file; an empty array when it does not exist. Throws IoError when it exists
// but cannot be read.
QByteArray readAll(const QString& path);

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

}  // namespace FileUtil

}  // namespace kestrow
