/*
 * Reads files of fixed-size records into memory, finds records there with a caller's predicate and
 * writes changes back. Reads go through readWholeRecords, so the searches and edits see a byte
 * count that is a multiple of the record size. A save runs in two steps: askBeforeSave reads,
 * searches and may ask, then a staging function turns the match into an overwrite or an append on
 * a FolderTransaction. The stage functions leave the commit to their caller, while writeImageAt
 * and saveImage commit themselves.
 */
#include "RecordFile.h"

#include "FileUtil.h"
#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <utility>

namespace kestrow {

namespace RecordFile {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Each trailing part of a record is reported once per file and size while the program runs.
void reportFragment(const QString& path, qsizetype fragment, qsizetype fileSize) {
    static QSet<std::pair<QString, qsizetype>> reported;
    if (reported.contains({path, fileSize})) return;
    // Entered before the warning is shown, so another read of the same file at this size does not
    // warn again.
    reported.insert({path, fileSize});
    ShowWarning(QStringLiteral("%1 の末尾に不完全なレコード（%2 バイト）があります。読み飛ばします。")
                    .arg(shown(path))
                    .arg(fragment));
}

}  // namespace

QByteArray readWholeRecords(const QString& path, int recordSize) {
    const QString file = FileUtil::resolvePath(path);
    QByteArray bytes = FileUtil::readAll(file, FileUtil::MaxRecordFileBytes);
    // With records of 100 bytes, a file of 250 leaves a fragment of 50 and returns 200 bytes.
    const qsizetype fragment = bytes.size() % recordSize;
    if (fragment != 0) {
        reportFragment(file, fragment, bytes.size());
        bytes.truncate(bytes.size() - fragment);
    }
    return bytes;
}

void writeImageAt(const QString& path, int recordSize, qsizetype index, const QByteArray& image) {
    const QString file = FileUtil::resolvePath(path);
    FolderTransaction tx(FileUtil::folderOf(file));
    tx.writeInPlace(file, static_cast<qint64>(index) * recordSize, image);
    tx.commit();
}

qint64 offsetOf(const QByteArray& bytes, int recordSize, const ImageMatch& matches) {
    const char* data = bytes.constData();
    // The bound keeps the predicate from seeing a partial image; among duplicates the lowest
    // offset wins.
    for (qsizetype at = 0; at + recordSize <= bytes.size(); at += recordSize)
        if (matches(data + at)) return at;
    return -1;
}

SaveQuestion askBeforeSave(const QString& path, int recordSize, const ImageMatch& matches, const QString& confirmation) {
    SaveQuestion q;
    q.file = FileUtil::resolvePath(path);
    // Taken before the read, so a write that lands in between shows as a changed stamp and leads
    // to a new read, instead of old bytes passing as current.
    q.stamp = FileUtil::stampOf(q.file);
    q.bytes = readWholeRecords(q.file, recordSize);
    q.found = offsetOf(q.bytes, recordSize, matches);
    // Without a match `go` stays true: the save will append, and there is nothing to confirm.
    if (confirmation.isEmpty() || q.found < 0) return q;
    q.asked = true;
    q.go = confirmOverwrite(confirmation);
    return q;
}

namespace {

// `build` gets a pointer into `bytes`, so `at` must be an offset found in these same bytes. The
// append offset is the end of the whole records: 200 for a 250-byte file with records of 100.
void stageAt(FolderTransaction& tx, const QString& file, const QByteArray& bytes, qint64 at, const ImageBuild& build) {
    if (at >= 0) tx.writeInPlace(file, at, build(bytes.constData() + at));
    else tx.writeInPlace(file, bytes.size(), build(nullptr));
}

bool unchangedSince(const SaveQuestion& question) {
    // Resolving again notices when the name now leads to a different file.
    return FileUtil::resolvePath(question.file) == question.file && FileUtil::stampOf(question.file) == question.stamp;
}

}  // namespace

void stageSave(FolderTransaction& tx, const QString& path, int recordSize, const QByteArray& bytes,
               const ImageMatch& matches, const ImageBuild& build) {
    stageAt(tx, FileUtil::resolvePath(path), bytes, offsetOf(bytes, recordSize, matches), build);
}

void stageSaveAfter(FolderTransaction& tx, const SaveQuestion& question, int recordSize, const ImageMatch& matches,
                    const ImageBuild& build) {
    if (unchangedSince(question)) {
        stageAt(tx, question.file, question.bytes, question.found, build);
        return;
    }
    // The offset found earlier may no longer hold the record, so the new bytes are searched again.
    stageSave(tx, question.file, recordSize, readWholeRecords(question.file, recordSize), matches, build);
}

QByteArray recordsNow(const SaveQuestion& question, int recordSize) {
    if (unchangedSince(question)) return question.bytes;
    return readWholeRecords(question.file, recordSize);
}

bool saveImage(const QString& path, int recordSize, const ImageMatch& matches, const QString& confirmation,
               const ImageBuild& build) {
    SaveQuestion q = askBeforeSave(path, recordSize, matches, confirmation);
    if (!q.go) return false;
    // After a question the file is taken as it is then: another program may have changed it meanwhile.
    if (q.asked) q.bytes = recordsNow(q, recordSize);
    const QString file = FileUtil::resolvePath(path);
    FolderTransaction tx(FileUtil::folderOf(file));
    stageSave(tx, file, recordSize, q.bytes, matches, build);
    tx.commit();
    return true;
}

int stageDeleteAll(FolderTransaction& tx, const QString& path, int recordSize, const ImageMatch& matches,
                   bool firstOnly) {
    const QByteArray bytes = readWholeRecords(path, recordSize);
    QByteArray kept;
    int removed = 0;
    for (qsizetype at = 0; at < bytes.size(); at += recordSize) {
        // Once one record is removed, `firstOnly` keeps the rest without asking the predicate:
        // from A B A, matching A, it keeps B A; otherwise only B stays.
        if ((!firstOnly || removed == 0) && matches(bytes.constData() + at)) {
            ++removed;
        } else {
            kept.append(bytes.constData() + at, recordSize);
        }
    }
    if (removed > 0) tx.replaceFile(FileUtil::resolvePath(path), kept);
    return removed;
}

bool deleteAt(const QString& path, int recordSize, qsizetype index) {
    const QByteArray bytes = readWholeRecords(path, recordSize);
    // Index 2 with records of 100 needs 300 whole-record bytes; a trailing part does not count.
    if (index < 0 || (index + 1) * recordSize > bytes.size()) return false;
    rewrite(path, QByteArray(bytes).remove(index * recordSize, recordSize));
    return true;
}

void rewrite(const QString& path, const QByteArray& content) {
    FileUtil::writeAtomic(FileUtil::resolvePath(path), content);
}

bool confirmOverwrite(const QString& confirmation) {
    return confirmation.isEmpty() || ConfirmOkCancel(confirmation);
}

}  // namespace RecordFile

}  // namespace kestrow
