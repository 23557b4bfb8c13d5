/*
 * Compares a folder, reopened after a disturbed change, with snapshots taken around an undisturbed
 * run of the same change. BeforeAndAfter makes the two reference snapshots, and the crash and
 * failure loops start from them and give up when they already carry faults. For each trial setUp
 * runs in this process and the change in a forked child, so crash points, failure points and
 * limits set there end with the child. What comes back is the folder on disk and an exit code,
 * which inChild turns into an End.
 */
#include "CrashTest.h"

#include "Errors.h"
#include "FileUtil.h"
#include "FolderSnapshot.h"
#include "FolderTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace kestrow {

namespace CrashTest {

namespace {

enum class End { Succeeded, Reported, Crashed, Broken, NotReached };

// Runs `body` in a child process; the child's exit tells how it ended. A change that succeeded
// before reaching the operation `point` (when not 0) ends as NotReached.
End inChild(const std::function<bool()>& body, int point = 0) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return End::Broken;
    if (pid == 0) {
        int code = 3;
        try {
            code = body() ? 0 : 1;
            // With 7 counted operations, point 8 gives 7 < 8 and code 4, while point 7 keeps code
            // 0. The loops below rely on code 4 to know when to stop.
            if (code == 0 && point > 0 && FileUtil::OperationCount() < point) code = 4;
        } catch (const KestrowError&) {
            // An error of the program's own counts the same as an answer of false; anything else
            // thrown becomes code 3, which ends as Broken.
            code = 1;
        } catch (...) {
            code = 3;
        }
        // _exit runs no exit handlers or static destructors, which belong to the parent, and so
        // flushes nothing by itself.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    // A child killed by a signal has no exit code and counts as Broken, not as the planned crash.
    if (!WIFEXITED(status)) return End::Broken;
    switch (WEXITSTATUS(status)) {
    case 0: return End::Succeeded;
    case 1: return End::Reported;
    case 4: return End::NotReached;
    case FileUtil::CrashExitCode: return End::Crashed;
    default: return End::Broken;
    }
}

void openFolder(const QString& folder, const Open& open) {
    if (open) open(folder);
    else RecoverFolder(folder);
}

// Opens the folder and checks it against the states allowed; returns a fault text or empty.
QString check(const QString& folder, const Open& open, const QList<const Snapshot*>& allowed) {
    try {
        // A throw becomes a fault text, so the caller can name the trial it belongs to.
        openFolder(folder, open);
    } catch (const std::exception& e) {
        return QStringLiteral("opening the folder threw: ") + QString::fromLocal8Bit(e.what());
    }
    const Snapshot now = FolderSnapshot(folder);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QString name = it.key();
        const bool isFolder = name.endsWith(QLatin1Char('/'));
        const QString bare = isFolder ? name.chopped(1) : name;
        // Leftovers are looked for in the top level only: "sub/" becomes "sub" and is tested,
        // "sub/a" is skipped. An empty journal file never gets this far, as the snapshot omits it.
        if (bare.contains(QLatin1Char('/'))) continue;
        if (bare == JournalFileName || FileUtil::isOwnTemporary(bare, isFolder))
            return QStringLiteral("left behind: ") + name;
    }
    // Whole maps are compared, so a folder with one file from before and another from after
    // matches neither state.
    for (const Snapshot* s : allowed)
        if (now == *s) return {};
    // The message compares with the first state only, so `allowed` must hold at least one.
    return QStringLiteral("neither before nor after:\n") + Difference(*allowed.first(), now);
}

void clearFolder(const QString& folder) {
    const QDir dir(folder);
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A link to a folder is removed as a link; descending into it would delete files outside
        // the folder.
        if (e.isDir() && !e.isSymLink()) QDir(e.filePath()).removeRecursively();
        else QFile::remove(e.filePath());
    }
}

void restore(const QString& folder, const Snapshot& s) {
    clearFolder(folder);
    // The map is sorted, so "sub/" comes ahead of "sub/a" and the folder exists when its file is
    // written. Keys are simply appended, so `folder` must end with a slash.
    for (auto it = s.cbegin(); it != s.cend(); ++it) {
        if (it.key().endsWith(QLatin1Char('/'))) {
            QDir().mkpath(folder + it.key());
            continue;
        }
        QFile f(folder + it.key());
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size()) qFatal("cannot restore a snapshot");
    }
}

}  // namespace

QString Difference(const Snapshot& expected, const Snapshot& actual) {
    QStringList lines;
    // The first pass finds missing and changed entries, the second those only in `actual`.
    // Contents that differ at equal length still show, as "5 -> 5 bytes".
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key())) lines << QStringLiteral("  missing %1").arg(it.key());
        else if (actual.value(it.key()) != it.value())
            lines << QStringLiteral("  changed %1 (%2 -> %3 bytes)").arg(it.key()).arg(it.value().size()).arg(actual.value(it.key()).size());
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key())) lines << QStringLiteral("  new %1 (%2 bytes)").arg(it.key()).arg(it.value().size());
    return lines.join(QLatin1Char('\n'));
}

Outcome BeforeAndAfter(const QString& folder, const SetUp& setUp, const Change& change, const Open& open) {
    Outcome out;
    const QString f = FileUtil::withSlash(folder);
    setUp();
    out.before = FolderSnapshot(f);
    const End end = inChild([&] {
        FileUtil::SetCrashPoint(0);
        return change();
    });
    if (end != End::Succeeded) out.faults << QStringLiteral("the change did not succeed without a crash");
    try {
        // Opening may itself alter the folder, so the state after is taken behind it, as it is in
        // the trials.
        openFolder(f, open);
    } catch (const std::exception& e) {
        out.faults << QStringLiteral("opening the folder threw: ") + QString::fromLocal8Bit(e.what());
    }
    out.after = FolderSnapshot(f);
    return out;
}

Outcome EveryCrashPoint(const QString& folder, const SetUp& setUp, const Change& change, const Open& open,
                        bool crashRecoveryToo) {
    const QString f = FileUtil::withSlash(folder);
    Outcome out = BeforeAndAfter(f, setUp, change, open);
    if (!out.faults.isEmpty()) return out;
    const QList<const Snapshot*> allowed{&out.before, &out.after};
    for (int n = 1; n < 100000; ++n) {
        setUp();
        End end = inChild(
            [&] {
                FileUtil::SetCrashPoint(n);
                return change();
            },
            n);
        // A change of 7 operations crashes at n = 1 to 7 and runs whole at n = 8. That last run is
        // still checked and counted, giving 8 points.
        if (end == End::NotReached) end = End::Succeeded;
        ++out.points;
        // A crash point makes no operation fail, so a reported failure is as wrong here as a
        // broken child.
        if (end == End::Broken || end == End::Reported) {
            out.faults << QStringLiteral("crash point %1: the change ended badly").arg(n);
            break;
        }
        if (crashRecoveryToo && end == End::Crashed) {
            const Snapshot crashed = FolderSnapshot(f);
            for (int m = 1; m < 100000; ++m) {
                // Each opening starts from the same crashed state, not from what the previous one
                // repaired.
                restore(f, crashed);
                const End opened = inChild([&] {
                    FileUtil::SetCrashPoint(m);
                    openFolder(f, open);
                    return true;
                });
                const QString fault = check(f, open, allowed);
                if (!fault.isEmpty()) out.faults << QStringLiteral("crash point %1, opening crashed at %2: %3").arg(n).arg(m).arg(fault);
                // The opening that no longer crashes ends the loop, after its result has been
                // checked as well.
                if (opened != End::Crashed) break;
            }
            // Without this the check below would see a folder that is already recovered.
            restore(f, crashed);
        }
        // A crash may fall on either side of the commit, so both states are allowed; a finished
        // change must show the state after.
        const QString fault = check(f, open, end == End::Succeeded ? QList<const Snapshot*>{&out.after} : allowed);
        if (!fault.isEmpty()) out.faults << QStringLiteral("crash point %1: %2").arg(n).arg(fault);
        if (end == End::Succeeded) break;
    }
    return out;
}

Outcome EveryFailurePoint(const QString& folder, const SetUp& setUp, const Change& change, const Open& open) {
    const QString f = FileUtil::withSlash(folder);
    Outcome out = BeforeAndAfter(f, setUp, change, open);
    if (!out.faults.isEmpty()) return out;
    for (int n = 1; n < 100000; ++n) {
        setUp();
        End end = inChild(
            [&] {
                FileUtil::SetFailPoint(n);
                return change();
            },
            n);
        // Kept apart because `end` is overwritten: a success may also mean that the change coped
        // with the failed operation, and then the loop must go on.
        const bool last = end == End::NotReached;
        if (last) end = End::Succeeded;
        ++out.points;
        if (end == End::Broken || end == End::Crashed) {
            out.faults << QStringLiteral("failure point %1: the change ended badly").arg(n);
            break;
        }
        if (end == End::Reported) ++out.reported;
        // Here the answer decides the state: if operation 3 fails and the change answers false,
        // only the state before passes.
        const QString fault = check(f, open, end == End::Reported ? QList<const Snapshot*>{&out.before}
                                                                  : QList<const Snapshot*>{&out.after});
        if (!fault.isEmpty())
            out.faults << QStringLiteral("failure point %1 (%2): %3")
                              .arg(n)
                              .arg(end == End::Reported ? QStringLiteral("reported") : QStringLiteral("success"), fault);
        if (last) break;
    }
    return out;
}

Outcome FailureLeavesBefore(const QString& folder, const SetUp& setUp, const std::function<void()>& inject,
                            const Change& change, const Open& open) {
    Outcome out;
    const QString f = FileUtil::withSlash(folder);
    setUp();
    out.before = FolderSnapshot(f);
    // The injection happens in the child, so a limit it sets does not hamper the check in this
    // process.
    const End end = inChild([&] {
        inject();
        return change();
    });
    out.points = 1;
    // What the injection made in place of a file is part of the state before.
    if (end != End::Reported) out.faults << QStringLiteral("the failure was not reported");
    else out.reported = 1;
    const QString fault = check(f, open, {&out.before});
    if (!fault.isEmpty()) out.faults << fault;
    return out;
}

}  // namespace CrashTest

}  // namespace kestrow
