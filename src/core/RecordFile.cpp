/*
 * Reads and changes files of fixed-size records as raw bytes; the header's templates add packing
 * and unpacking around these functions. Reads leave out an incomplete tail, saves touch one record
 * in place, and deletions go through a rewrite of the whole file.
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
    // Noted before the warning is shown, so a read made while it is open does not raise it again.
    reported.insert({path, fileSize});
    ShowWarning(QStringLiteral("%1 の末尾に不完全なレコード（%2 バイト）があります。読み飛ばします。")
                    .arg(shown(path))
                    .arg(fragment));
}

}  // namespace

QByteArray readWholeRecords(const QString& path, int recordSize) {
    const QString file = FileUtil::resolvePath(path);
    QByteArray bytes = FileUtil::readAll(file, FileUtil::MaxRecordFileBytes);
    // With 36-byte records, a 100-byte file has a fragment of 28 bytes and yields the first 72.
    const qsizetype fragment = bytes.size() % recordSize;
    if (fragment != 0) {
        reportFragment(file, fragment, bytes.size());
        bytes.truncate(bytes.size() - fragment);
    }
    return bytes;
}

void writeImageAt(const QString& path, int recordSize, qsizetype index, const QByteArray& image) {
    FileUtil::ForgetReads();
    const QString file = FileUtil::resolvePath(path);
    const QString fail = QStringLiteral("%1 に書き込めません").arg(shown(file));
    QFile f(file);
    // ReadWrite creates a missing file and keeps the content of an existing one.
    if (!f.open(QIODevice::ReadWrite)) throw IoError(fail);
    const qint64 at = static_cast<qint64>(index) * recordSize;
    // An append lands at the end of the last whole record, replacing a trailing part.
    if (f.size() > at && f.size() < at + recordSize && !f.resize(at)) throw IoError(fail);
    // The flush brings a failed buffered write to light here, where it can still become an
    // IoError.
    if (!f.seek(at) || f.write(image) != image.size() || !f.flush()) throw IoError(fail);
    f.close();
    if (f.error() != QFileDevice::NoError) throw IoError(fail);
}

bool deleteAt(const QString& path, int recordSize, qsizetype index) {
    const QByteArray bytes = readWholeRecords(path, recordSize);
    if (index < 0 || (index + 1) * recordSize > bytes.size()) return false;
    // The bytes hold whole records only, so this rewrite also drops an incomplete tail.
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
