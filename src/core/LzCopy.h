#pragma once
// Copies a data file for backup and restore. A plain file is copied byte for byte; a file in the
// "SZDD" compressed format of the Windows expansion library is expanded on the way.
#include <QString>

namespace kestrow {

// True when the destination now holds the (expanded) content of the source. The copy is written
// beside the destination and renamed over it, so a failure leaves an existing destination whole.
// A source that is the destination itself is refused. Failures report nothing and give false.
bool LzCopyFile(const QString& source, const QString& destination);

}  // namespace kestrow
