#pragma once
// The shared ways of reading, searching, saving and deleting records of a typed file: a plain
// sequence of fixed-size record images without a header.
//
// Every operation opens, scans and closes its file before it returns. File names are matched
// without regard to case (an existing file whose name differs only in case is the one used; a new
// file gets the spelling given). A missing file holds no records. A trailing part of a record is
// never read into a record; it is reported once per file and size. A file that is not a regular file
// or holds more than FileUtil::MaxRecordFileBytes is refused as unreadable.
//
// Saving overwrites one record in place or appends one, at whole-record offsets (an append to a file
// that ends in a part of a record replaces that part), as a FolderTransaction: the bytes it replaces
// are kept in the folder's journal until the write has landed, so a kill or a failed write leaves the
// old record. Several saves can be staged into one transaction (askBeforeSave, then stageSave), so
// that they land together. Deleting rewrites the whole file beside the old one and renames it over
// it, so a failure leaves the old file whole. I/O failures throw IoError.
#include "Errors.h"
#include "RecordScan.h"
#include "FileUtil.h"
#include "FolderTransaction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kestrow {

namespace RecordFile {

// The file's content up to its last whole record; empty when the file does not exist.
QByteArray readWholeRecords(const QString& path, int recordSize);
// Writes one image at record index `index` (index == count appends, dropping a trailing part).
// Creates the file when it does not exist.
void writeImageAt(const QString& path, int recordSize, qsizetype index, const QByteArray& image);
// Removes the record at `index` by rewriting the file; false (nothing written) when there is none.
bool deleteAt(const QString& path, int recordSize, qsizetype index);
// Replaces the whole content of the file (beside it, then renamed over it).
void rewrite(const QString& path, const QByteArray& content);
// Asks the OK/Cancel question; true without asking when the text is empty.
bool confirmOverwrite(const QString& confirmation);

// The write side by record images: a record is matched on its raw image (key bytes compared in place).
using ImageMatch = std::function<bool(const char* image)>;
// The image to write from the image it replaces (nullptr when the record is appended).
using ImageBuild = std::function<QByteArray(const char* replaced)>;

// The byte offset of the first whole record that matches in `bytes` (a file's whole records), or -1.
qint64 offsetOf(const QByteArray& bytes, int recordSize, const ImageMatch& matches);

// The first step of a save: reads the file and, when a record matches, asks `confirmation` (when it
// is not empty). `go` is false when Cancel was chosen; `bytes` are the whole records as read.
struct SaveQuestion {
    bool go = true;
    bool asked = false;
    QByteArray bytes;
    QString file;               // the file as resolved
    FileUtil::FileStamp stamp;  // taken before the read
    qint64 found = -1;          // the byte offset of the first record that matches in `bytes`, or -1
};
SaveQuestion askBeforeSave(const QString& path, int recordSize, const ImageMatch& matches, const QString& confirmation);
// The file's whole records as they are now: those the question read while the file has not changed
// since (same identity, size and change times), else read again. Another program that wrote the
// file meanwhile (while a question was open) changes its stamp.
QByteArray recordsNow(const SaveQuestion& question, int recordSize);
// The second step: finds the record again in `bytes` (the file's whole records as they are just
// before the commit; a key gone meanwhile is appended) and stages its image in place or after the
// last whole record.
void stageSave(FolderTransaction& tx, const QString& path, int recordSize, const QByteArray& bytes,
               const ImageMatch& matches, const ImageBuild& build);
// The second step after a question: stages the save into the file's whole records as they are now
// (recordsNow), using the record the question found while the file has not changed since.
void stageSaveAfter(FolderTransaction& tx, const SaveQuestion& question, int recordSize, const ImageMatch& matches,
                    const ImageBuild& build);
// Both steps and the commit of one save; false when cancelled.
bool saveImage(const QString& path, int recordSize, const ImageMatch& matches, const QString& confirmation,
               const ImageBuild& build);
// Stages the file without the records that match (a whole new content, the bytes after the last
// whole record dropped as a delete drops them); returns how many go. Nothing is staged when none.
int stageDeleteAll(FolderTransaction& tx, const QString& path, int recordSize, const ImageMatch& matches,
                   bool firstOnly = false);

// The image of `record` to write over `replaced` (its pad and unknown bytes kept) or new.
template <class T>
QByteArray imageFor(const T& record, const char* replaced, const std::function<void(T& out, const T* replaced)>& prepare) {
    T out = record;
    if (replaced) {
        const T old = T::unpack(replaced);
        out.image = old.image;
        if (prepare) prepare(out, &old);
    } else if (prepare) {
        prepare(out, nullptr);
    }
    return out.pack();
}

// ---- Reading and searching ----------------------------------------------------------------------
// findIndex and findFirst take a predicate on the unpacked record (const T&) or on the record image
// in place (RecordScan::Image, see RecordScan.h); the latter unpacks only the record found.

template <class T>
QList<T> readAll(const QString& path) {
    const QByteArray bytes = readWholeRecords(path, T::Size);
    QList<T> records;
    records.reserve(bytes.size() / T::Size);
    for (qsizetype at = 0; at < bytes.size(); at += T::Size) records.append(T::unpack(bytes.constData() + at));
    return records;
}

// Index of the first record of the list that matches, or -1.
template <class T, class Pred>
qsizetype indexIn(const QList<T>& records, Pred&& matches) {
    for (qsizetype i = 0; i < records.size(); ++i)
        if (matches(records.at(i))) return i;
    return -1;
}

// Index of the first record of the file that matches, or -1.
template <class T, class Pred>
qsizetype findIndex(const QString& path, Pred&& matches) {
    return RecordScan::indexOf<T>(readWholeRecords(path, T::Size), matches);
}

template <class T, class Pred>
std::optional<T> findFirst(const QString& path, Pred&& matches) {
    const QByteArray bytes = readWholeRecords(path, T::Size);
    const qsizetype at = RecordScan::indexOf<T>(bytes, matches);
    if (at < 0) return std::nullopt;
    return T::unpack(bytes.constData() + at * T::Size);
}

// Saves `record`: over the first record that matches (after the OK/Cancel question `confirmation`
// when it is not empty; Cancel writes nothing) or at the end. After the question the file is read
// again and the record found again, since another program may have changed the file while the
// question was open; when the key has gone meanwhile the record is appended. An overwritten
// record's pad and unknown bytes are kept. `prepare` may adjust the record to write from the one it
// replaces, as read just before the write (nullptr when appending). Returns whether it wrote.
template <class T, class Pred>
bool save(const QString& path, const T& record, Pred&& matches, const QString& confirmation = {},
          const std::function<void(T& out, const T* replaced)>& prepare = {}) {
    return saveImage(
        path, T::Size, [&](const char* image) { return matches(T::unpack(image)); }, confirmation,
        [&](const char* replaced) { return imageFor<T>(record, replaced, prepare); });
}

// Removes the first record that matches; returns whether one was removed.
template <class T, class Pred>
bool deleteFirst(const QString& path, Pred&& matches) {
    const QByteArray bytes = readWholeRecords(path, T::Size);
    for (qsizetype at = 0; at < bytes.size(); at += T::Size) {
        if (matches(T::unpack(bytes.constData() + at))) {
            rewrite(path, QByteArray(bytes).remove(at, T::Size));
            return true;
        }
    }
    return false;
}

// Removes every record that matches in one rewrite; returns how many went. Nothing is written when
// none matches.
template <class T, class Pred>
int deleteAll(const QString& path, Pred&& matches) {
    const QByteArray bytes = readWholeRecords(path, T::Size);
    QByteArray kept;
    int removed = 0;
    for (qsizetype at = 0; at < bytes.size(); at += T::Size) {
        if (matches(T::unpack(bytes.constData() + at))) {
            ++removed;
        } else {
            kept.append(bytes.constData() + at, T::Size);
        }
    }
    if (removed > 0) rewrite(path, kept);
    return removed;
}

}  // namespace RecordFile

}  // namespace kestrow
