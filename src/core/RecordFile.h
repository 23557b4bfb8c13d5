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
// that ends in a part of a record replaces that part). Deleting rewrites the whole file beside the
// old one and renames it over it, so a failure leaves the old file whole. I/O failures throw IoError.
#include "Errors.h"
#include "RecordScan.h"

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
    QList<T> records = readAll<T>(path);
    qsizetype at = indexIn(records, matches);
    if (at >= 0 && !confirmation.isEmpty()) {
        if (!confirmOverwrite(confirmation)) return false;
        records = readAll<T>(path);
        at = indexIn(records, matches);
    }
    T out = record;
    if (at >= 0) {
        out.image = records.at(at).image;
        if (prepare) prepare(out, &records.at(at));
        writeImageAt(path, T::Size, at, out.pack());
    } else {
        if (prepare) prepare(out, nullptr);
        writeImageAt(path, T::Size, records.size(), out.pack());
    }
    return true;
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
