/*
 * Records file operations as they happen and checks afterwards whether they came in an order that
 * survives a crash. An OperationLog collects them through the observer while it lives.
 * CommitOrderFaults cuts such a list into single commits and has oneCommitFaults judge each, while
 * RecoveryOrderFaults judges the undoing of an unfinished one. Both work on the list alone, never
 * touch the disk, and answer with no lines when the order held.
 */
#include "OperationOrder.h"

#include "FolderTransaction.h"

namespace kestrow {

using Op = FileUtil::Operation;

OperationLog::OperationLog() {
    // The observer holds this object's address, so the destructor must take it out before
    // `operations` is gone.
    FileUtil::SetOperationObserver([this](const Op& op) { operations.append(op); });
}

OperationLog::~OperationLog() { FileUtil::SetOperationObserver(nullptr); }

namespace {

const char* kindName(Op::Kind k) {
    // There is no default label, so a compiler can warn when a new kind has no name here.
    switch (k) {
    case Op::Write: return "write";
    case Op::Sync: return "sync";
    case Op::StartWriteBack: return "start write-back";
    case Op::Truncate: return "truncate";
    case Op::Rename: return "rename";
    case Op::Remove: return "remove";
    case Op::SyncFolder: return "sync folder";
    case Op::MakeFolder: return "make folder";
    case Op::RemoveFolder: return "remove folder";
    }
    return "?";
}

// The first operation from `from` on (up to `to`) that `match` takes; -1 when there is none.
template <class Match>
qsizetype find(const QList<Op>& ops, qsizetype from, qsizetype to, Match match) {
    // Callers may pass on a -1 from an earlier search, which then means the start. `to` itself is
    // excluded, and an empty range gives -1.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < to && i < ops.size(); ++i)
        if (match(ops.at(i))) return i;
    return -1;
}

}  // namespace

QString OperationLog::text() const {
    QStringList lines;
    // All three values go into one arg call, so a "%2" inside a path is not taken for a
    // placeholder.
    for (const Op& op : operations)
        lines << QStringLiteral("%1 %2%3").arg(QString::fromLatin1(kindName(op.kind)), op.path,
                                               op.to.isEmpty() ? QString() : QStringLiteral(" -> ") + op.to);
    return lines.join(QLatin1Char('\n'));
}

namespace {

// An order that passes: write and sync the staged file, write and sync the journal, rename, sync
// the folder, cut the journal, sync it, remove files no longer needed.
QStringList oneCommitFaults(const QList<Op>& ops, const QString& folder, bool newJournal) {
    QStringList faults;
    const QString journal = folder + JournalFileName;
    const qsizetype n = ops.size();
    const auto is = [](Op::Kind k, const QString& path) { return [k, path](const Op& o) { return o.kind == k && o.path == path; }; };
    const qsizetype written = find(ops, 0, n, is(Op::Write, journal));
    if (written < 0) return {QStringLiteral("the journal is never written")};
    // The staged files: each synced after its last write and before the journal.
    for (qsizetype i = 0; i < written; ++i) {
        const Op& o = ops.at(i);
        if (o.kind != Op::Write) continue;
        // Only the last write counts: with writes of one file at 0 and 2, the sync must come after
        // 2.
        if (find(ops, i + 1, written, is(Op::Write, o.path)) >= 0) continue;  // a later write of it
        if (find(ops, i + 1, written, is(Op::Sync, o.path)) < 0)
            faults << QStringLiteral("the staged file %1 is not synced before the journal").arg(o.path);
    }
    const qsizetype cut = find(ops, written, n, is(Op::Truncate, journal));
    if (cut < 0) return faults << QStringLiteral("the journal is never cut");
    // A step is an operation that touches the folder's real content; from the first one on, a
    // crash needs the journal on disk.
    const auto isStep = [&](const Op& o) {
        return o.kind == Op::Rename || o.kind == Op::Remove || ((o.kind == Op::Write || o.kind == Op::Truncate) && o.path != journal);
    };
    const qsizetype firstStep = find(ops, written, cut, isStep);
    const qsizetype journalSynced = find(ops, written, n, is(Op::Sync, journal));
    if (journalSynced < 0 || (firstStep >= 0 && journalSynced > firstStep))
        faults << QStringLiteral("the journal is not synced before the first step");
    // Syncing a new file does not secure its name in the folder, so a crash could lose the whole
    // journal. Without a step, the cut is the limit.
    if (newJournal && find(ops, journalSynced, firstStep < 0 ? cut : firstStep,
                           [](const Op& o) { return o.kind == Op::SyncFolder; }) < 0)
        faults << QStringLiteral("the new journal's entry is not synced before the first step");
    qsizetype lastRename = -1;
    for (qsizetype i = written; i < cut; ++i) {
        const Op& o = ops.at(i);
        if (o.kind == Op::Rename) lastRename = i;
        // Until the cut the journal still stands for an unfinished commit, so no file may go yet.
        if (o.kind == Op::Remove) faults << QStringLiteral("%1 is removed before the cut").arg(o.path);
        if (o.kind == Op::Write && o.path != journal && find(ops, i + 1, cut, is(Op::Sync, o.path)) < 0)
            faults << QStringLiteral("the write of %1 is not synced before the cut").arg(o.path);
    }
    // A folder sync after the last rename covers the earlier ones too, so only the last is
    // remembered.
    if (lastRename >= 0 && find(ops, lastRename + 1, cut, [](const Op& o) { return o.kind == Op::SyncFolder; }) < 0)
        faults << QStringLiteral("the folder is not synced after the renames, before the cut");
    // If a removal reached the disk ahead of the cut, a crash could bring back a journal whose
    // files are gone.
    const qsizetype firstRemoval = find(ops, cut, n, [](const Op& o) { return o.kind == Op::Remove; });
    if (firstRemoval >= 0 && find(ops, cut, firstRemoval, is(Op::Sync, journal)) < 0)
        faults << QStringLiteral("the cut is not synced before %1 is removed").arg(ops.at(firstRemoval).path);
    return faults;
}

}  // namespace

QStringList CommitOrderFaults(const QList<Op>& ops, const QString& folder, bool newJournal) {
    // One commit after the other: each ends with the removals after its cut.
    const QString journal = folder + JournalFileName;
    QStringList faults;
    qsizetype start = 0;
    bool first = true;
    while (start < ops.size()) {
        const qsizetype written = find(ops, start, ops.size(), [&](const Op& o) { return o.kind == Op::Write && o.path == journal; });
        if (written < 0) break;
        const qsizetype cut = find(ops, written, ops.size(), [&](const Op& o) { return o.kind == Op::Truncate && o.path == journal; });
        // With the cut at 6, a journal sync at 7, a removal at 8 and a staged write at 9, this
        // commit is 0 to 8 and the next starts at 9. Without a cut the rest of the list is one
        // commit, which is then reported as never cut.
        qsizetype end = cut < 0 ? ops.size() : cut + 1;
        while (end < ops.size() && (ops.at(end).kind == Op::Remove || (ops.at(end).kind == Op::Sync && ops.at(end).path == journal))) ++end;
        // Only the first commit can have created the journal; later ones find it in place.
        faults += oneCommitFaults(ops.mid(start, end - start), folder, first && newJournal);
        first = false;
        start = end;
    }
    if (first) faults << QStringLiteral("the journal is never written");
    return faults;
}

QStringList RecoveryOrderFaults(const QList<Op>& ops, const QString& folder) {
    QStringList faults;
    const QString journal = folder + JournalFileName;
    // Start of the stretch since the last journal write. Each such write is taken as counting the
    // undo steps before it, and these must be on disk first, or a second recovery would skip a
    // step that was lost.
    qsizetype since = 0;
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const Op& count = ops.at(i);
        if (count.kind != Op::Write || count.path != journal) continue;
        qsizetype lastEntryChange = -1;
        for (qsizetype k = since; k < i; ++k) {
            const Op& o = ops.at(k);
            if (o.kind == Op::Rename || o.kind == Op::Remove) lastEntryChange = k;
            // File content needs a sync of that same file between the change and the count,
            // whereas renames and removals need a folder sync, checked once below for the last of
            // them.
            if ((o.kind == Op::Write || o.kind == Op::Truncate) && o.path != journal &&
                find(ops, k + 1, i, [&](const Op& s) { return s.kind == Op::Sync && s.path == o.path; }) < 0)
                faults << QStringLiteral("the undo on %1 is not synced before it is counted").arg(o.path);
        }
        if (lastEntryChange >= 0 && find(ops, lastEntryChange + 1, i, [](const Op& o) { return o.kind == Op::SyncFolder; }) < 0)
            faults << QStringLiteral("the undo %1 is counted before the folder is synced").arg(ops.at(lastEntryChange).path);
        since = i + 1;
    }
    return faults;
}

}  // namespace kestrow
