#pragma once
// Runs a change of a folder in a child process that is ended at each counted file operation in turn
// (FileUtil::SetCrashPoint), or that meets a failing operation, a full disk or another injected
// failure, and checks what the folder holds once it has been opened again: byte for byte the state
// before the change or the state after it, the whole folder as one, and no temporary file of the
// program's own (nor a journal that is not empty) left.
//
//   const CrashTest::Outcome r = CrashTest::EveryCrashPoint(folder, setUp, change, open);
//   EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join('\n').toStdString();
//   EXPECT_GT(r.points, 3);
//
// `setUp` brings the folder to the state before (it is run before every trial, in this process);
// `change` is the operation (run in the child; it answers true when it reports success, false when
// it reports a failure; an IoError thrown counts as a reported failure); `open` opens the folder the
// way the program does (nullptr: RecoverFolder alone), run in this process after each trial.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace kestrow {

namespace CrashTest {

using SetUp = std::function<void()>;
using Change = std::function<bool()>;
using Open = std::function<void(const QString& folder)>;
using Snapshot = QMap<QString, QByteArray>;

struct Outcome {
    int points = 0;       // trials run (crash or failure points)
    int reported = 0;     // trials in which the change reported a failure
    Snapshot before, after;
    QStringList faults;   // one line per trial that broke a rule; empty when all held
};

// The folder after setUp and after the change run to its end (then opened); faults when the change
// did not report success.
Outcome BeforeAndAfter(const QString& folder, const SetUp& setUp, const Change& change, const Open& open = {});

// Crash at operation N = 1, 2, … until the change ends without reaching N. With
// `crashRecoveryToo`, each crashed trial's opening is itself crashed at M = 1, 2, … (each time
// followed by a whole opening) before the folder is checked.
Outcome EveryCrashPoint(const QString& folder, const SetUp& setUp, const Change& change, const Open& open = {},
                        bool crashRecoveryToo = false);

// Operation N = 1, 2, … fails (FileUtil::SetFailPoint) until the change ends without reaching N.
// A change that reports a failure must leave the folder as before, one that reports success as after.
Outcome EveryFailurePoint(const QString& folder, const SetUp& setUp, const Change& change, const Open& open = {});

// One trial with a failure made by `inject` in the child before the change (a FullDisk…; a folder in
// place of a file is made by setUp, as part of the state before): the change must report the
// failure and leave the folder as before.
Outcome FailureLeavesBefore(const QString& folder, const SetUp& setUp, const std::function<void()>& inject,
                            const Change& change, const Open& open = {});

// The differences of two snapshots, for messages.
QString Difference(const Snapshot& expected, const Snapshot& actual);

}  // namespace CrashTest

}  // namespace kestrow
