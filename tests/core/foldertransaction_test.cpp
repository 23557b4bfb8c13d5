#include "CrashTest.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FolderSnapshot.h"
#include "FolderTransaction.h"
#include "FullDisk.h"
#include "Messages.h"
#include "OperationOrder.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace kestrow;

namespace {

std::string text(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

QByteArray bytes(int n, char c) { return QByteArray(n, c); }

// A folder with a file of each kind of step.
void fill(const TestFolder& t) {
    QDir(t.path()).removeRecursively();
    QDir().mkpath(t.path());
    t.write("Name.Dat", bytes(700, 'n'));
    t.write("2003_Pay.Dat", bytes(2000, 'p'));
    t.write("2003_Pay.old", bytes(10, 'x'));
    t.write("2002_RH.Dat", bytes(30, 'g'));
    t.write("2004_Pay.Dat", bytes(1300, 'q'));
}

// One transaction with every kind of step, the conversion's rename and rewrite of one name among them.
bool everyKind(const QString& folder) {
    FolderTransaction tx(folder);
    tx.replaceFile(folder + "Name.Dat", bytes(900, 'N'));
    tx.replaceFile("Info.dat", bytes(600, 'I'));
    tx.renameFile("2003_Pay.Dat", "2003_Pay.old");
    tx.replaceFile("2003_Pay.Dat", bytes(2100, 'P'));
    tx.removeFile("2002_RH.Dat");
    tx.writeInPlace("2004_Pay.Dat", 428, bytes(428, 'A'));
    tx.writeInPlace("2004_Pay.Dat", 1284, bytes(428, 'B'));  // replaces a trailing part, grows
    tx.writeInPlace("2004_Pay.Dat", 500, bytes(10, 'C'));    // over bytes the first write wrote
    tx.writeInPlace("2005_WRK.Dat", 0, bytes(40, 'W'));      // a new file
    tx.commit();
    return true;
}

TEST(FolderTransaction, DoesEveryKindOfStepAndLeavesNothingElse) {
    TestFolder t;
    fill(t);
    everyKind(t.path());
    QByteArray pay = bytes(1300, 'q');
    pay.replace(428, 428, bytes(428, 'A'));
    pay.truncate(1284);
    pay.append(bytes(428, 'B'));
    pay.replace(500, 10, bytes(10, 'C'));
    const QMap<QString, QByteArray> expected{{"Name.Dat", bytes(900, 'N')},     {"Info.dat", bytes(600, 'I')},
                                             {"2003_Pay.old", bytes(2000, 'p')}, {"2003_Pay.Dat", bytes(2100, 'P')},
                                             {"2004_Pay.Dat", pay},              {"2005_WRK.Dat", bytes(40, 'W')}};
    EXPECT_EQ(FolderSnapshot(t.path()), expected) << CrashTest::Difference(expected, FolderSnapshot(t.path())).toStdString();
    EXPECT_FALSE(RecoverFolder(t.path()));
}

TEST(FolderTransaction, ChangesTheFileWhoseNameDiffersInCase) {
    TestFolder t;
    t.write("NAME.DAT", "old");
    FolderTransaction tx(t.path());
    tx.replaceFile("Name.Dat", "new");
    tx.commit();
    EXPECT_EQ(t.read("NAME.DAT"), "new");
    EXPECT_FALSE(t.exists("Name.Dat"));
}

TEST(FolderTransaction, RefusedOrUncommittedChangesLeaveTheFolderAsItWas) {
    TestFolder t;
    fill(t);
    const auto before = FolderSnapshot(t.path());
    {
        FolderTransaction tx(t.path());
        tx.replaceFile("Name.Dat", "new");
    }
    EXPECT_EQ(FolderSnapshot(t.path()), before);
    FolderTransaction missing(t.path());
    missing.replaceFile("Name.Dat", "new");
    missing.renameFile("2001_Pay.Dat", "2001_Pay.old");
    EXPECT_THROW(missing.commit(), IoError);
    EXPECT_EQ(FolderSnapshot(t.path()), before);
    // A folder in place of a file to write.
    QDir(t.path()).mkdir("Info.dat");
    const auto withFolder = FolderSnapshot(t.path());
    FolderTransaction blocked(t.path());
    blocked.replaceFile("Name.Dat", "new");
    blocked.replaceFile("Info.dat", "info");
    EXPECT_THROW(blocked.commit(), IoError);
    EXPECT_EQ(FolderSnapshot(t.path()), withFolder);
}

TEST(FolderTransaction, AFullDiskDuringTheStepsUndoesTheEarlierOnes) {
    TestFolder t;
    fill(t);
    const auto before = FolderSnapshot(t.path());
    FolderTransaction tx(t.path());
    tx.replaceFile("Name.Dat", bytes(900, 'N'));
    tx.writeInPlace("2003_Pay.Dat", 0, bytes(100, 'Z'));
    tx.writeInPlace("2004_Pay.Dat", 1300, bytes(3000, 'G'));  // past the limit
    {
        FullDisk full(4000);
        EXPECT_THROW(tx.commit(), IoError);
    }
    EXPECT_EQ(FolderSnapshot(t.path()), before) << CrashTest::Difference(before, FolderSnapshot(t.path())).toStdString();
}

// The journal is cut, or the process killed, at every write, rename, sync and removal of the commit,
// and the opening of the folder is killed at each of its own in turn as well.
TEST(FolderTransaction, AKillAtAnyPointLeavesBeforeOrAfterOnceOpened) {
    TestFolder t;
    const auto r = CrashTest::EveryCrashPoint(t.path(), [&] { fill(t); }, [&] { return everyKind(t.path()); }, {}, true);
    EXPECT_TRUE(r.faults.isEmpty()) << text(r.faults);
    EXPECT_GT(r.points, 20);
    EXPECT_NE(r.before, r.after);
}

TEST(FolderTransaction, AFailureAtAnyPointIsReportedAndLeavesBefore) {
    TestFolder t;
    const auto r = CrashTest::EveryFailurePoint(t.path(), [&] { fill(t); }, [&] { return everyKind(t.path()); });
    EXPECT_TRUE(r.faults.isEmpty()) << text(r.faults);
    EXPECT_GT(r.reported, 20);
}

// The journal as a later change finds it: left empty by an earlier change of this process, or an
// empty one the process does not know (left by another or by a killed one).
TEST(FolderTransaction, AKillOrAFailureAtAnyPointWithTheJournalAlreadyThereLeavesBeforeOrAfter) {
    TestFolder t;
    const struct {
        const char* journal;
        std::function<void()> setUp;
    } cases[] = {
        {"empty, left by an earlier change",
         [&] {
             fill(t);
             FolderTransaction tx(t.path());
             tx.writeInPlace("2009_WRK.Dat", 0, "earlier");
             tx.commit();
         }},
        {"empty, of unknown origin",
         [&] {
             fill(t);
             t.write("Kestrow.journal", {});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journal);
        const auto killed = CrashTest::EveryCrashPoint(t.path(), c.setUp, [&] { return everyKind(t.path()); }, {}, true);
        EXPECT_TRUE(killed.faults.isEmpty()) << text(killed.faults);
        EXPECT_GT(killed.points, 20);
        const auto failed = CrashTest::EveryFailurePoint(t.path(), c.setUp, [&] { return everyKind(t.path()); });
        EXPECT_TRUE(failed.faults.isEmpty()) << text(failed.faults);
        EXPECT_GT(failed.reported, 20);
    }
}

// Between changes the journal stays, empty; a change after the first leaves the folder's entries
// alone (no folder sync), unless the journal there is not the one the last change left.
TEST(FolderTransaction, TheJournalStaysEmptyBetweenChangesAndItsEntryIsSyncedOnce) {
    TestFolder t;
    t.write("2004_Pay.Dat", bytes(856, 'q'));
    const auto save = [&](char c) {
        FileUtil::SetCrashPoint(0);
        FolderTransaction tx(t.path());
        tx.writeInPlace("2004_Pay.Dat", 428, bytes(428, c));
        tx.commit();
        return FileUtil::OperationCount();
    };
    const int first = save('A');
    ASSERT_TRUE(t.exists("Kestrow.journal"));
    EXPECT_EQ(t.read("Kestrow.journal"), QByteArray());
    EXPECT_FALSE(RecoverFolder(t.path()));
    EXPECT_TRUE(t.exists("Kestrow.journal"));
    // The journal's write and sync, the record's write, start of write-back and sync, the cut.
    EXPECT_EQ(save('B'), 6);
    EXPECT_EQ(first, 7);  // and the folder's sync
    // Another file under the journal's name: its entry is synced again.
    QFile::remove(t.file("Kestrow.journal"));
    t.write("Kestrow.journal", {});
    EXPECT_EQ(save('C'), 7);
    EXPECT_EQ(save('D'), 6);
    // A journal torn or damaged is emptied by the opening, which syncs the folder.
    t.write("Kestrow.journal", "KSTRWJNL");
    EXPECT_TRUE(RecoverFolder(t.path()));
    EXPECT_EQ(t.read("Kestrow.journal"), QByteArray());
    EXPECT_EQ(save('E'), 6);
    EXPECT_EQ(t.read("2004_Pay.Dat"), bytes(428, 'q') + bytes(428, 'E'));
}

// A journal left by a killed change is settled before the next change of the folder commits.
TEST(FolderTransaction, ACommitSettlesAJournalLeftBehindFirst) {
    TestFolder t;
    fill(t);
    auto expected = FolderSnapshot(t.path());
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        FileUtil::SetCrashPoint(13);  // past the journal, amid the steps
        everyKind(t.path());
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FileUtil::CrashExitCode);
    ASSERT_TRUE(t.exists("Kestrow.journal"));
    ASSERT_NE(FolderSnapshot(t.path()), expected);

    FolderTransaction tx(t.path());
    tx.writeInPlace("2009_WRK.Dat", 0, "new");
    tx.commit();
    RecoverFolder(t.path());  // the temporaries of the killed change
    expected.insert("2009_WRK.Dat", "new");
    EXPECT_EQ(FolderSnapshot(t.path()), expected) << CrashTest::Difference(expected, FolderSnapshot(t.path())).toStdString();
}

// An in-place write into a file that exists and is empty is undone to the empty file.
TEST(FolderTransaction, AnInPlaceWriteIntoAnExistingEmptyFileIsUndoneToEmpty) {
    TestFolder t;
    const auto setUp = [&] {
        fill(t);
        t.write("2005_RH.Dat", {});
    };
    const auto change = [&] {
        FolderTransaction tx(t.path());
        tx.writeInPlace("2005_RH.Dat", 0, bytes(64, 'r'));
        tx.replaceFile("Name.Dat", bytes(900, 'N'));
        tx.commit();
        return true;
    };
    const auto killed = CrashTest::EveryCrashPoint(t.path(), setUp, change, {}, true);
    EXPECT_TRUE(killed.faults.isEmpty()) << text(killed.faults);
    EXPECT_EQ(killed.before.value("2005_RH.Dat"), QByteArray());
    EXPECT_EQ(killed.after.value("2005_RH.Dat"), bytes(64, 'r'));
    const auto failed = CrashTest::EveryFailurePoint(t.path(), setUp, change);
    EXPECT_TRUE(failed.faults.isEmpty()) << text(failed.faults);
    EXPECT_GT(failed.reported, 5);
}

// The operations of each kind of change keep every sync that a power failure needs: the staged
// files' data and the journal before the steps, the folder after the renames, the in-place writes
// before the cut, the cut before the removals.
TEST(FolderTransaction, EachKindOfChangeKeepsTheOrderOfItsSyncs) {
    TestFolder t;
    const struct {
        const char* what;
        bool earlierChange;  // the journal is left, empty, by an earlier change of this process
        std::function<void(FolderTransaction&)> stage;
    } cases[] = {
        {"replace a file and write a new one", false,
         [](FolderTransaction& tx) {
             tx.replaceFile("Name.Dat", bytes(900, 'N'));
             tx.replaceFile("Info.dat", bytes(600, 'I'));
         }},
        {"rename over a file", true, [](FolderTransaction& tx) { tx.renameFile("2003_Pay.Dat", "2003_Pay.old"); }},
        {"remove a file", true, [](FolderTransaction& tx) { tx.removeFile("2002_RH.Dat"); }},
        {"write in place, the first change", false,
         [](FolderTransaction& tx) { tx.writeInPlace("2004_Pay.Dat", 428, bytes(428, 'A')); }},
        {"write in place in two files", true,
         [](FolderTransaction& tx) {
             tx.writeInPlace("2004_Pay.Dat", 428, bytes(428, 'A'));
             tx.writeInPlace("2005_WRK.Dat", 0, bytes(40, 'W'));
         }},
        {"every kind", false, [&](FolderTransaction&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fill(t);
        QFile::remove(t.file("Kestrow.journal"));
        if (c.earlierChange) {
            FolderTransaction earlier(t.path());
            earlier.writeInPlace("2009_WRK.Dat", 0, "earlier");
            earlier.commit();
        } else {
            // Another file under the journal's name than the one this process left: its entry is synced.
            t.write("Kestrow.journal", {});
        }
        OperationLog log;
        if (QString::fromUtf8(c.what) == "every kind") {
            everyKind(t.path());
        } else {
            FolderTransaction tx(t.path());
            c.stage(tx);
            tx.commit();
        }
        const QStringList faults = CommitOrderFaults(log.operations, t.path(), !c.earlierChange);
        EXPECT_TRUE(faults.isEmpty()) << text(faults) << "\n" << log.text().toStdString();
    }
}

// A recovery notes a step as undone only once the undo is on the disk.
TEST(RecoverFolder, CountsEachUndoOnlyOnceItIsSynced) {
    TestFolder t;
    FileUtil::SetCrashPoint(0);
    fill(t);
    everyKind(t.path());
    const int operations = FileUtil::OperationCount();
    int recoveries = 0;
    for (int n = 1; n < operations; ++n) {
        SCOPED_TRACE(n);
        fill(t);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            FileUtil::SetCrashPoint(n);
            everyKind(t.path());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (FileUtil::sizeOf(t.file("Kestrow.journal")) <= 0) continue;
        OperationLog log;
        RecoverFolder(t.path());
        const QStringList faults = RecoveryOrderFaults(log.operations, t.path());
        EXPECT_TRUE(faults.isEmpty()) << text(faults) << "\n" << log.text().toStdString();
        ++recoveries;
    }
    EXPECT_GT(recoveries, 10);
}

// Two copies of the program on one folder: while one holds its commit at the commit point, the
// other's opening and commit wait, then say that the folder is in use and change nothing; the first
// one's reported change stays.
TEST(FolderLock, AnotherCopysOpeningOrCommitNeverUndoesAChangeItIsMaking) {
    TestFolder t;
    fill(t);
    FolderLock::SetWaitForTests(50);
    int atCut[2], goOn[2];
    ASSERT_EQ(::pipe(atCut), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const QString journal = t.file("Kestrow.journal");
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    if (holder == 0) {
        FileUtil::SetOperationObserver([&](const FileUtil::Operation& op) {
            if (op.kind != FileUtil::Operation::Truncate || op.path != journal) return;
            char c = 'x';
            (void)!::write(atCut[1], &c, 1);
            (void)!::read(goOn[0], &c, 1);
        });
        bool saved = false;
        try {
            FolderTransaction tx(t.path());
            tx.writeInPlace("2004_Pay.Dat", 428, bytes(428, 'A'));
            tx.replaceFile("Name.Dat", bytes(900, 'N'));
            tx.commit();
            saved = true;
        } catch (...) {
        }
        ::_exit(saved ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(atCut[0], &c, 1), 1);
    const auto held = FolderSnapshot(t.path());
    EXPECT_GT(FileUtil::sizeOf(journal), 0);
    const QString inUse = FolderInUseText(t.path());
    try {
        RecoverFolder(t.path());
        ADD_FAILURE() << "the opening went on";
    } catch (const IoError& e) {
        EXPECT_EQ(e.message(), inUse);
    }
    try {
        FolderTransaction tx(t.path());
        tx.writeInPlace("2004_Pay.Dat", 0, bytes(10, 'B'));
        tx.commit();
        ADD_FAILURE() << "the commit went on";
    } catch (const IoError& e) {
        EXPECT_EQ(e.message(), inUse);
    }
    EXPECT_EQ(FolderSnapshot(t.path()), held);
    ASSERT_EQ(::write(goOn[1], "g", 1), 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);  // the save reported success
    EXPECT_FALSE(RecoverFolder(t.path()));
    EXPECT_EQ(t.read("Name.Dat"), bytes(900, 'N'));
    EXPECT_EQ(t.read("2004_Pay.Dat").mid(428), bytes(428, 'A') + bytes(1300 - 856, 'q'));
    for (int fd : {atCut[0], atCut[1], goOn[0], goOn[1]}) ::close(fd);
    FolderLock::SetWaitForTests(-1);
    // With the folder free again the other copy's change goes through.
    FolderTransaction tx(t.path());
    tx.writeInPlace("2004_Pay.Dat", 0, bytes(10, 'B'));
    tx.commit();
    EXPECT_EQ(t.read("2004_Pay.Dat").left(10), bytes(10, 'B'));
}

// A commit that meets a journal the program did not write (here a link to a document) keeps it aside,
// follows nothing, says so and changes nothing else; the next commit goes through.
TEST(FolderTransaction, ACommitKeepsAForeignJournalAsideAndSaysSo) {
    TestFolder root;
    root.write("document.txt", "the user's document");
    QDir(root.path()).mkdir("data");
    const QString data = root.file("data/");
    root.write("data/2004_Pay.Dat", bytes(428, 'q'));
    ASSERT_TRUE(QFile::link(root.file("document.txt"), data + JournalFileName));
    const auto save = [&] {
        FolderTransaction tx(data);
        tx.writeInPlace("2004_Pay.Dat", 0, bytes(428, 'A'));
        tx.commit();
    };
    try {
        save();
        ADD_FAILURE() << "the commit went on";
    } catch (const IoError& e) {
        const QStringList kept = QDir(data).entryList({ForeignJournalPrefix + "*"}, QDir::Files | QDir::System);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(e.message(), ForeignJournalText(data, kept.first()));
        EXPECT_TRUE(QFileInfo(data + kept.first()).isSymLink());
    }
    EXPECT_EQ(root.read("document.txt"), "the user's document");
    EXPECT_EQ(root.read("data/2004_Pay.Dat"), bytes(428, 'q'));
    save();
    EXPECT_EQ(root.read("data/2004_Pay.Dat"), bytes(428, 'A'));
    EXPECT_EQ(root.read("document.txt"), "the user's document");
}

TEST(RecoverFolder, ATornOrDamagedJournalMeansNothingWasDone) {
    TestFolder t;
    fill(t);
    const auto before = FolderSnapshot(t.path());
    for (const QByteArray& journal : {QByteArray("KSTRWJNL\x01"), QByteArray(200, 'j')}) {
        t.write("Kestrow.journal", journal);
        EXPECT_TRUE(RecoverFolder(t.path()));
        EXPECT_EQ(FolderSnapshot(t.path()), before);
    }
}

// Only names that are unmistakably the program's own go: a user's copies whose names end in six
// letters and digits stay, whatever their case, and so does what earlier versions left.
TEST(RecoverFolder, RemovesTheProgramsOwnTemporariesOnly) {
    TestFolder root;
    root.write("outside.txt", "outside");
    QDir(root.path()).mkdir("data");
    const QString data = root.file("data/");
    const QStringList own{"Name.Dat.kestrow-a1B2c3.tmp", "2003_Pay.Dat.kestrow-zzzzzz.tmp", "notes.txt.kestrow-ABCDEF.tmp"};
    const QStringList users{"Name.Dat.Backup",    "Kestrow.ini.Before", "Info.dat.Copy01",   "2026_Pay.Dat.OldOne",
                            "MyMemo.txt.2026v2",  "Phone.csv.Copy01",   "report.pdf.Draft2", "Name.Dat.backup",
                            "Name.Dat.Xy12ab",    "Kestrow.ini.Qw9ErT", "2004_Pay.Dat.aB3dE5", "convert-Ab12Cd.tmp",
                            "Name.Dat.old",       "notes.tmp",          "convert-notes.tmp", "Other.txt.Ab12Cd",
                            "kestrow-a1B2c3.tmp", "Name.Dat.kestrow-a1B2c.tmp", "Name.Dat.kestrow-a1B2c3.tmp.txt",
                            "Kestrow.journal.foreign-Ab12Cd", "Name.Dat"};
    for (const QString& n : own + users) root.write("data/" + n, "x");
    // A link under a temporary name goes itself; what it leads to stays.
    ASSERT_TRUE(QFile::link(root.file("outside.txt"), data + "Info.dat.kestrow-Qq11Zz.tmp"));
    QDir(data).mkpath("kestrow-work-abc123/sub");
    QDir(data).mkpath("restore-aB12cD/sub");
    QDir(data).mkpath("restore-backup");
    EXPECT_TRUE(RecoverFolder(data));
    QStringList left = QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = users + QStringList{"restore-aB12cD", "restore-backup", "Kestrow.lock"};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(root.read("outside.txt"), "outside");
    EXPECT_FALSE(RecoverFolder(data));
}

TEST(FileUtilWrites, AtomicWriteThatFailsLeavesTheOldFileAndNoTemporary) {
    TestFolder t;
    t.write("Kestrow.ini", bytes(100, 'o'));
    {
        FullDisk full(1000);
        EXPECT_THROW(FileUtil::writeAtomic(t.file("Kestrow.ini"), bytes(5000, 'n')), IoError);
    }
    EXPECT_EQ(FolderSnapshot(t.path()), (QMap<QString, QByteArray>{{"Kestrow.ini", bytes(100, 'o')}}));
    // Each of its operations failing in turn: the old file or the new, never a cut one or a temporary.
    const auto r = CrashTest::EveryFailurePoint(
        t.path(), [&] { t.write("Kestrow.ini", bytes(100, 'o')); },
        [&] {
            FileUtil::writeAtomic(t.file("Kestrow.ini"), bytes(5000, 'n'));
            return true;
        },
        [](const QString&) {});
    EXPECT_TRUE(r.faults.isEmpty()) << text(r.faults);
    EXPECT_GE(r.reported, 3);
}

TEST(FileUtilWrites, CopyChecksItsEndAndLeavesTheTargetWhole) {
    TestFolder t;
    t.write("Info.dat", bytes(68000, 'i'));
    t.write("copy.dat", bytes(10, 'c'));
    {
        FullDisk full(66000);
        EXPECT_THROW(FileUtil::copyFile(t.file("Info.dat"), t.file("copy.dat")), IoError);
    }
    EXPECT_EQ(t.read("copy.dat"), bytes(10, 'c'));
    FileUtil::copyFile(t.file("Info.dat"), t.file("copy.dat"));
    EXPECT_EQ(t.read("copy.dat"), bytes(68000, 'i'));
    EXPECT_THROW(FileUtil::copyFile(t.file("none.dat"), t.file("copy.dat")), IoError);
}

}  // namespace
