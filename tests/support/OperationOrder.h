#pragma once
// Records the counted file operations of a change (FileUtil::SetOperationObserver) and checks their
// order against what the folder transaction needs to hold after a power failure:
//   - each staged file is written, then synced, before the journal is written;
//   - the journal is synced before the first step (and, when it is new, the folder too);
//   - every in-place write is synced, and after the renames the folder, before the cut;
//   - nothing is removed before the cut, and the cut is synced before the first removal;
//   - in a recovery, each undo is synced (its file, or the folder after a rename or removal) before
//     the journal counts it.
#include "FileUtil.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrow {

class OperationLog {
public:
    OperationLog();   // starts recording
    ~OperationLog();  // stops
    OperationLog(const OperationLog&) = delete;
    OperationLog& operator=(const OperationLog&) = delete;

    QList<FileUtil::Operation> operations;
    QString text() const;  // one line per operation, for messages
};

// The faults of a commit's operations in `folder` (empty when every rule holds). `newJournal`: the
// folder held no journal before.
QStringList CommitOrderFaults(const QList<FileUtil::Operation>& ops, const QString& folder, bool newJournal);
// The faults of a recovery's operations.
QStringList RecoveryOrderFaults(const QList<FileUtil::Operation>& ops, const QString& folder);

}  // namespace kestrow
