#pragma once
// Copies a data file for backup and restore. A plain file is copied byte for byte; a file in the
// "SZDD" compressed format of the Windows expansion library is expanded on the way.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kestrow {

// True when the destination now holds the (expanded) content of the source. The copy is written
// beside the destination and renamed over it, so a failure leaves an existing destination whole.
// A source that is the destination itself is refused. Failures report nothing and give false.
// The content is read whole (at most FileUtil::MaxRecordFileBytes) and written as FileUtil::writeAtomic
// writes: a disk or file-size limit that refuses the last part, or a commit that fails, leaves the
// destination as it was and gives false.
bool LzCopyFile(const QString& source, const QString& destination);

// The (expanded) content of a data file of at most maxBytes bytes (expanded), for a copy that is put
// in place together with others. Nothing for a missing, unreadable, damaged or too large file.
std::optional<QByteArray> LzReadFile(const QString& source, qint64 maxBytes);

}  // namespace kestrow
