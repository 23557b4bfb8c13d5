// Backup, restore and the old-file conversion, killed at every counted file operation and made to
// fail: once the folders are opened again as the program opens them, every file is byte for byte as
// before or as after, and no temporary file of the program's own is left. The openings after a killed
// backup or restore are themselves killed at each of their operations too.
#include "Backup.h"
#include "CrashTest.h"
#include "DataFolders.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FolderSnapshot.h"
#include "FolderTransaction.h"
#include "FullDisk.h"
#include "Globals.h"
#include "Messages.h"
#include "OldFileConversion.h"
#include "OldLayoutImages.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestrow;

namespace {

std::string Text(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }

const QByteArray FlagsIni("[社名]\r\n社名=Kita\r\n[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n");

QByteArray Names(std::initializer_list<const char*> ids) {
    QByteArray out;
    for (const char* id : ids) {
        QByteArray r(36, '\0');
        PutStr(r, 0, 3, id);
        PutStr(r, 4, 20, QByteArray("Name") + id);
        PutInt32(r, 28, 1);
        out += r;
    }
    return out;
}

// A few employees and two years, in the current layouts, with `tag` in every record.
void WriteCurrentFolder(const QString& folder, const QByteArray& tag, int employees) {
    QDir().mkpath(folder);
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QByteArray pay2023, pay2024, work;
    for (int i = 1; i <= employees; ++i) {
        pay2023 += Pay428Image(i, "2023", "12", tag);
        pay2024 += Pay428Image(i, "2024", "1", tag);
        work += WorkImage(40, "00" + QByteArray::number(i), "2024", "1", {"20", "1", "0", tag});
    }
    put(QStringLiteral("Name.Dat"), Names({"001", "002", "003"}).left(36 * employees));
    put(QStringLiteral("Info.dat"), QByteArray(272 * employees, tag[0]));
    put(QStringLiteral("Kestrow.ini"), FlagsIni + "[Tag]\r\nTag=" + tag + "\r\n");
    put(QStringLiteral("2023_Pay.Dat"), pay2023);
    put(QStringLiteral("2024_Pay.Dat"), pay2024);
    put(QStringLiteral("2024_WRK.Dat"), work);
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class DataFolderCrashTest : public ::testing::Test {
protected:
    TestFolder root;
    ScriptedMessages messages;  // every question answered Yes
    QString data, backup;

    void SetUp() override {
        CurrentYearText = QStringLiteral("2024");
        data = root.file("data/");
        backup = root.file("backup/");
        DataDir = data;
    }
    // Brings the root back to nothing but what `fill` makes.
    void Reset(const std::function<void()>& fill) const {
        QDir(data).removeRecursively();
        QDir(backup).removeRecursively();
        fill();
    }
    // Opens the data folder as the program does (settling, conversions) and settles the backup folder
    // as the next backup into it or restore from it does.
    static void OpenAsTheProgram(const QString& dataFolder, const QString& backupFolder) {
        DataFolders::SettleFolder(dataFolder);
        DataFolders::SettleFolder(dataFolder + QStringLiteral("Pay2024/"));
        DataFolders::SettleFolder(backupFolder);
        OldFileConversion::FolderFiles files(dataFolder);
        OldFileConversion::Outcome outcome;
        OldFileConversion::ConvertOldEmployeeFiles(files, outcome);
        OldFileConversion::ConvertByFlags(files, outcome);
    }
    CrashTest::Open Open() const {
        return [this](const QString&) { OpenAsTheProgram(data, backup); };
    }
    DataFolders::ChooseFolderFn Choose(const QString& folder) const {
        return [folder](const QString&) { return folder; };
    }
};

// The yearly backup over an earlier one and the backup into a chosen folder over an earlier one.
TEST_F(DataFolderCrashTest, BackupIsWholeAtEveryCrashPoint) {
    const auto setUp = [&] {
        Reset([&] {
            WriteCurrentFolder(data, "new", 3);
            WriteCurrentFolder(data + "Pay2024/", "old", 2);
            WriteCurrentFolder(backup, "old", 2);
        });
    };
    for (bool yearly : {true, false}) {
        SCOPED_TRACE(yearly ? "yearly" : "chosen");
        const auto change = [&] {
            return yearly ? Backup::BackupToYearFolder() : Backup::BackupToChosenFolder(Choose(backup));
        };
        const auto r = CrashTest::EveryCrashPoint(root.path(), setUp, change, Open(), true);
        EXPECT_TRUE(r.faults.isEmpty()) << Text(r.faults);
        EXPECT_GT(r.points, 6);
        EXPECT_NE(r.before, r.after);
    }
}

TEST_F(DataFolderCrashTest, RestoreIsWholeAtEveryCrashPoint) {
    const auto current = [&] {
        Reset([&] {
            WriteCurrentFolder(data, "now", 3);
            WriteCurrentFolder(backup, "bak", 2);
        });
    };
    // An old backup: an employee file, a 396-byte pay file, a 32-byte work-day file and a misfit.
    const auto old = [&] {
        Reset([&] {
            WriteCurrentFolder(data, "now", 3);
            QDir().mkpath(backup);
            Put(backup + "Employee.Dat", EmployeeImage("1", 1, "Aoki", 0) + EmployeeImage("2", 2, "Baba", 1));
            Put(backup + "2023_Pay.Dat", Pay396Image(1, "2023", "4", "b"));
            Put(backup + "2024_WRK.Dat", WorkImage(32, "001", "2024", "1", {"1", "2", "3", "4"}));
            Put(backup + "2001_WRK.Dat", QByteArray(10, '\x05'));
        });
    };
    for (const auto& setUp : {std::function<void()>(current), std::function<void()>(old)}) {
        const auto change = [&] { return Backup::RestoreFromChosenFolder(Choose(backup)); };
        const auto r = CrashTest::EveryCrashPoint(root.path(), setUp, change, Open(), true);
        EXPECT_TRUE(r.faults.isEmpty()) << Text(r.faults);
        EXPECT_GT(r.points, 6);
        EXPECT_NE(r.before, r.after);
        // No work folder nor any other file of the program's own is left in the data folder.
        for (auto it = r.after.cbegin(); it != r.after.cend(); ++it)
            EXPECT_FALSE(it.key().contains(QStringLiteral("restore-")) || it.key().contains(QStringLiteral(".tmp")))
                << it.key().toStdString();
    }
}

// Every old layout at once, with a misfit: each file's step is whole, so opening again after a kill
// always comes to the state of a conversion that ran to its end.
TEST_F(DataFolderCrashTest, ConversionIsWholeAtEveryCrashPoint) {
    const auto allLayouts = [&] {
        Reset([&] {
            QDir().mkpath(data);
            Put(data + "ID.Dat", IdImage("001", "Aoki") + IdImage("002", "Baba"));
            Put(data + "Employee.Dat", EmployeeImage("1", 1, "Aoki", 0));
            Put(data + "Info.Dat", QByteArray(272, 'i'));
            Put(data + "1996Pay.dat", OldPayImage(1, "1996", "4", "o"));
            Put(data + "Pay.dat", OldPayImage(1, "0000", "Save", "f"));
            Put(data + "2003_Pay.Dat", Pay396Image(1, "2003", "5", "p") + Pay396Image(2, "2003", "6", "q"));
            Put(data + "2024_WRK.Dat", WorkImage(32, "001", "2024", "1", {"1", "2", "3", "4"}));
            Put(data + "2001_WRK.Dat", QByteArray(10, '\x05'));
        });
    };
    const auto pay396 = [&] {
        Reset([&] {
            QDir().mkpath(data);
            Put(data + "Name.Dat", Names({"001", "002"}));
            Put(data + "Kestrow.ini", "[DataConvert]\r\nWorkDay1=1\r\n");
            Put(data + "2023_Pay.Dat", Pay396Image(1, "2023", "1", "a") + Pay396Image(2, "2023", "1", "b"));
            Put(data + "2024_Pay.Dat", Pay396Image(1, "2024", "3", "c"));
            Put(data + "Kestrow.dat", Pay396Image(1, "", "Save", "s"));
        });
    };
    for (const auto& setUp : {std::function<void()>(allLayouts), std::function<void()>(pay396)}) {
        const auto change = [&] {
            OpenAsTheProgram(data, backup);
            return true;
        };
        const auto r = CrashTest::EveryCrashPoint(root.path(), setUp, change, Open());
        EXPECT_TRUE(r.faults.isEmpty()) << Text(r.faults);
        EXPECT_GT(r.points, 10);
        EXPECT_NE(r.before, r.after);
        // After a kill the opening only ever finishes the conversion: with "open" the only state left,
        // a lost or cut file would show as a fault above; here the end state itself is checked.
        EXPECT_FALSE(r.after.contains(QStringLiteral("TMP.Dat")));
    }
}

// A write that fails (the file-size limit, a folder in place of a file) is reported, and the folders
// are as before.
TEST_F(DataFolderCrashTest, AFailedWriteIsReportedAndLeavesTheFoldersAsBefore) {
    const auto full = [] { static std::optional<FullDisk> limit; limit.emplace(600); };
    const auto withBackup = [&] {
        Reset([&] {
            WriteCurrentFolder(data, "new", 3);
            WriteCurrentFolder(data + "Pay2024/", "old", 2);
            WriteCurrentFolder(backup, "old", 2);
        });
    };
    const auto blockedBackup = [&] {
        withBackup();
        QFile::remove(backup + "2024_WRK.Dat");
        QDir().mkpath(backup + "2024_WRK.Dat");
        QFile::remove(data + "Pay2024/2024_WRK.Dat");
        QDir().mkpath(data + "Pay2024/2024_WRK.Dat");
    };
    const auto blockedData = [&] {
        withBackup();
        QFile::remove(data + "2023_Pay.Dat");
        QDir().mkpath(data + "2023_Pay.Dat");
    };
    const auto nothing = [] {};
    const auto backupChosen = [&] { return Backup::BackupToChosenFolder(Choose(backup)); };
    const auto backupYearly = [&] { return Backup::BackupToYearFolder(); };
    const auto restore = [&] { return Backup::RestoreFromChosenFolder(Choose(backup)); };
    struct Case {
        const char* what;
        std::function<void()> setUp, inject;
        std::function<bool()> change;
    };
    const Case cases[] = {
        {"backup, disk full", withBackup, full, backupChosen},
        {"yearly backup, disk full", withBackup, full, backupYearly},
        {"restore, disk full", withBackup, full, restore},
        {"backup, a folder in place of a file", blockedBackup, nothing, backupChosen},
        {"yearly backup, a folder in place of a file", blockedBackup, nothing, backupYearly},
        {"restore, a folder in place of a file", blockedData, nothing, restore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = CrashTest::FailureLeavesBefore(root.path(), c.setUp, c.inject, c.change, Open());
        EXPECT_TRUE(r.faults.isEmpty()) << Text(r.faults);
    }

    // Each counted operation of a backup and a restore failing in turn.
    for (const auto& change : {std::function<bool()>(backupChosen), std::function<bool()>(restore)}) {
        const auto r = CrashTest::EveryFailurePoint(root.path(), withBackup, change, Open());
        EXPECT_TRUE(r.faults.isEmpty()) << Text(r.faults);
        EXPECT_GT(r.reported, 3);
    }
}

}  // namespace

namespace {

// Runs the change in a child process that is killed at its n-th counted file operation.
void KilledAt(int n, const std::function<void()>& change) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        FileUtil::SetCrashPoint(n);
        change();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A backup killed in its commit leaves a journal in the backup folder; the next restore from it and
// the next backup into it settle it first, so neither reads nor writes a half-changed set.
TEST_F(DataFolderCrashTest, AnUnfinishedJournalInABackupFolderIsSettledByTheNextBackupOrRestore) {
    const auto setUp = [&] {
        Reset([&] {
            WriteCurrentFolder(data, "new", 3);
            WriteCurrentFolder(data + "Pay2024/", "old", 2);
            WriteCurrentFolder(backup, "old", 2);
        });
    };
    setUp();
    const auto oldSet = FolderSnapshot(backup);
    const auto backupInto = [&] { Backup::BackupToChosenFolder(Choose(backup)); };
    FileUtil::SetCrashPoint(0);
    backupInto();
    const int operations = FileUtil::OperationCount();
    const auto newSet = FolderSnapshot(backup);
    ASSERT_NE(oldSet, newSet);

    int journals = 0;
    for (int n = 1; n < operations; ++n) {
        SCOPED_TRACE(n);
        // The restore from the folder a killed backup left.
        setUp();
        KilledAt(n, backupInto);
        if (FileUtil::sizeOf(backup + JournalFileName) <= 0) continue;  // none, or empty: nothing unfinished
        ++journals;
        const auto dataBefore = FolderSnapshot(data);
        // Answered Cancel, the restore changes nothing in the backup folder, its journal included.
        const auto killed = FolderSnapshot(root.path());
        messages.answer(false);
        EXPECT_FALSE(Backup::RestoreFromChosenFolder(Choose(backup)));
        EXPECT_EQ(FolderSnapshot(root.path()), killed) << CrashTest::Difference(killed, FolderSnapshot(root.path())).toStdString();
        EXPECT_TRUE(Backup::RestoreFromChosenFolder(Choose(backup)));
        EXPECT_LE(FileUtil::sizeOf(backup + JournalFileName), 0);
        EXPECT_EQ(FolderSnapshot(backup), oldSet);
        EXPECT_EQ(StrAt(FileUtil::readAll(data + "2024_Pay.Dat", 1 << 20), 20), "old1");
        EXPECT_EQ(FileUtil::readAll(data + "Name.Dat", 1 << 20).size(), 72);
        EXPECT_NE(FolderSnapshot(data), dataBefore);

        // The next backup into the folder a killed backup left.
        setUp();
        KilledAt(n, backupInto);
        EXPECT_TRUE(Backup::BackupToChosenFolder(Choose(backup)));
        EXPECT_EQ(FolderSnapshot(backup), newSet);
    }
    EXPECT_GT(journals, 2);
}

}  // namespace

namespace {

// A journal as the layout in FolderTransaction.cpp has it, with a valid checksum (which anyone can
// compute).
struct JournalStep {
    quint8 kind = 0;
    QString name{}, staged{}, aside{}, to{};
    qint64 offset = 0;
    qint64 oldSize = -1;
    QByteArray oldBytes{};
};

QByteArray Le32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}
QByteArray Le64(qint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    return QByteArray(b, 8);
}

QByteArray Journal(const QList<JournalStep>& steps, quint32 undone = 0) {
    QByteArray body;
    const auto text = [&](const QString& t) {
        body += Le32(quint32(t.toUtf8().size())) + t.toUtf8();
    };
    for (const JournalStep& s : steps) {
        body += char(s.kind);
        text(s.name);
        text(s.staged);
        text(s.aside);
        text(s.to);
        body += Le64(s.offset) + Le64(s.oldSize) + Le32(quint32(s.oldBytes.size())) + s.oldBytes;
    }
    QByteArray out = QByteArray("KSTRWJNL") + Le32(1) + Le32(undone) + Le32(quint32(steps.size())) + Le64(body.size()) + body;
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(out.constData(), 12));
    h.addData(QByteArrayView(out.constData() + 16, out.size() - 16));
    return out + h.result();
}

// The name a foreign journal was kept under, or empty.
QString KeptJournal(const QString& folder) {
    const QStringList kept = QDir(folder).entryList({ForeignJournalPrefix + "*"}, QDir::Files | QDir::System | QDir::Hidden);
    return kept.size() == 1 ? kept.first() : QString();
}

// Folders as they come from a stick, another PC or a share: a journal that the program did not write
// (or whose writing was cut), the user's own files, and files beside the data folder. The restore
// from such a folder, answered Cancel, changes nothing at all; its opening (twice) changes nothing
// outside the folder, none of the user's files, does nothing the journal lists, tells the user once,
// and leaves the folder usable.
TEST_F(DataFolderCrashTest, AJournalThatTheProgramDidNotWriteChangesNothingAndIsToldOnce) {
    const QString current = root.file("current/");
    const QString victim = root.file("victim.txt");
    const QByteArray document("a document of the user's 27");
    const qint64 tib = qint64(1) << 40;
    QList<JournalStep> manyKindZero, beyondBound;
    for (int i = 0; i < 2000; ++i) manyKindZero.push_back({0, "Name.Dat"});
    for (qint64 i = 0; i <= MaxJournalBytes / 400; ++i) beyondBound.push_back({4, "Name.Dat", {}, {}, {}, 0, 72, QByteArray(400, 'z')});
    QByteArray flipped = Journal({{4, "Name.Dat", {}, {}, {}, 0, 72, "OVERWRIT"}});
    flipped[40] = char(flipped[40] ^ 1);
    const struct {
        const char* what;
        QByteArray journal;  // empty: a link to the document
        bool told = true;    // false: a journal whose writing was cut, emptied without a word
    } cases[] = {
        {"a replace step on a file beside the folder", Journal({{1, "../victim.txt", "../victim.txt.kestrow-aaaaaa.tmp"}})},
        {"an in-place step on a file beside the folder, old size 0", Journal({{4, "../victim.txt", {}, {}, {}, 0, 0}})},
        {"an in-place step on a file beside the folder, old bytes", Journal({{4, "../victim.txt", {}, {}, {}, 0, 27, "OVERWRIT"}})},
        {"a remove step whose aside is another file", Journal({{3, "../victim.txt", {}, "evil.bin"}})},
        {"a rename step whose aside lies outside", Journal({{2, "Name.Dat", {}, "../outside/secret.txt", "Info.dat"}})},
        {"a step into a subfolder", Journal({{1, "sub/x", "sub/x.kestrow-aaaaaa.tmp"}})},
        {"a step through a subfolder out of the folder", Journal({{1, "sub/../../x", "sub/../../x.kestrow-aaaaaa.tmp"}})},
        {"an absolute path", Journal({{1, victim, victim + ".kestrow-aaaaaa.tmp"}})},
        {"a back-slashed path", Journal({{1, "..\\victim.txt", "..\\victim.txt.kestrow-aaaaaa.tmp"}})},
        {"a replace step on a user's file", Journal({{1, "my-notes.txt", "my-notes.txt.kestrow-aaaaaa.tmp"}})},
        {"the journal a link to a document", {}},
        {"an old size of 2^40", Journal({{4, "Name.Dat", {}, {}, {}, 0, tib}})},
        {"a negative old size", Journal({{4, "Name.Dat", {}, {}, {}, 0, -7}})},
        {"an offset of 2^62", Journal({{4, "Name.Dat", {}, {}, {}, qint64(1) << 62, 72, "OVERWRIT"}})},
        {"a recovery count above the steps", Journal({{4, "Name.Dat", {}, {}, {}, 0, 72, "OVERWRIT"}}, 5)},
        {"steps of kind 0", Journal(manyKindZero)},
        {"a step of kind 5", Journal({{5, "Name.Dat"}})},
        {"a journal beyond its bound", Journal(beyondBound)},
        {"an in-place step on a link to a file beside the folder",
         Journal({{4, "2025_Pay.Dat", {}, {}, {}, 0, 27, "OVERWRIT"}})},
        {"one byte of its body flipped", flipped, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset([&] {
            QDir(root.path()).removeRecursively();
            QDir().mkpath(root.file("outside"));
            Put(victim, document);
            Put(root.file("x"), "x beside");
            Put(root.file("outside/secret.txt"), "secret");
            WriteCurrentFolder(current, "cur", 3);
            WriteCurrentFolder(data, "dat", 2);
            for (const char* user : {"Name.Dat.Backup", "Kestrow.ini.Before", "Info.dat.Copy01", "2026_Pay.Dat.OldOne",
                                     "MyMemo.txt.2026v2", "Phone.csv.Copy01", "report.pdf.Draft2", "my-notes.txt", "evil.bin"})
                Put(data + user, QByteArray("the user's ") + user);
            QDir().mkpath(data + "sub");
            Put(data + "sub/x", "in a subfolder");
            QFile::link(victim, data + "2025_Pay.Dat");
            if (c.journal.isEmpty()) QFile::link(victim, data + JournalFileName);
            else Put(data + JournalFileName, c.journal);
        });
        DataDir = current;
        const auto before = FolderSnapshot(root.path());

        messages.answer(false);
        EXPECT_FALSE(Backup::RestoreFromChosenFolder(Choose(data)));
        EXPECT_EQ(FolderSnapshot(root.path()), before) << CrashTest::Difference(before, FolderSnapshot(root.path())).toStdString();
        messages.shown.clear();

        // The opening, twice.
        DataDir = data;
        DataFolders::SettleFolder(data);
        const QString kept = KeptJournal(data);
        auto expected = before;
        expected.remove("data/" + JournalFileName);
        auto opened = FolderSnapshot(root.path());
        if (!kept.isEmpty()) {
            EXPECT_EQ(opened.take("data/" + kept), c.journal.isEmpty() ? document : c.journal);
        }
        EXPECT_EQ(opened, expected) << CrashTest::Difference(expected, opened).toStdString();
        EXPECT_EQ(kept.isEmpty(), !c.told);
        EXPECT_EQ(messages.texts(), c.told ? QStringList{ForeignJournalText(data, kept)} : QStringList());
        if (!kept.isEmpty()) expected.insert("data/" + kept, c.journal.isEmpty() ? document : c.journal);
        messages.shown.clear();
        DataFolders::SettleFolder(data);
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(FolderSnapshot(root.path()), expected);

        // The folder stays usable: a month's save lands.
        FolderTransaction save(data);
        save.writeInPlace("2024_Pay.Dat", 0, Pay428Image(1, "2024", "2", "new"));
        save.writeInPlace("2024_WRK.Dat", 40, WorkImage(40, "002", "2024", "2", {"20", "1", "0", "new"}));
        EXPECT_NO_THROW(save.commit());
        EXPECT_FALSE(RecoverFolder(data));
        EXPECT_EQ(FileUtil::readAll(data + "2024_Pay.Dat", 1 << 20).left(428), Pay428Image(1, "2024", "2", "new"));
        EXPECT_EQ(FileUtil::readAll(victim, 1 << 20), document);
    }
}

}  // namespace

namespace {

// A change of the data folder killed amid its steps leaves its journal there.
void KillAChangeOf(const QString& folder, int n) {
    KilledAt(n, [&] {
        FolderTransaction tx(folder);
        tx.replaceFile("Name.Dat", QByteArray(108, 'N'));
        tx.writeInPlace("2024_Pay.Dat", 0, QByteArray(428, 'P'));
        tx.commit();
    });
}

// A backup from a data folder that holds an unfinished change copies the folder as it was before
// that change, never the half-made one.
TEST_F(DataFolderCrashTest, ABackupFromAFolderWithAnUnfinishedChangeCopiesTheFolderAsBeforeIt) {
    const auto setUp = [&] {
        Reset([&] {
            WriteCurrentFolder(data, "new", 3);
            WriteCurrentFolder(backup, "old", 2);
        });
    };
    int journals = 0;
    for (int n = 1; n < 20; ++n) {
        SCOPED_TRACE(n);
        setUp();
        const QByteArray name = FileUtil::readAll(data + "Name.Dat", 1 << 20);
        const QByteArray pay = FileUtil::readAll(data + "2024_Pay.Dat", 1 << 20);
        KillAChangeOf(data, n);
        if (FileUtil::sizeOf(data + JournalFileName) <= 0) continue;
        ++journals;
        EXPECT_TRUE(Backup::BackupToChosenFolder(Choose(backup)));
        EXPECT_EQ(FileUtil::readAll(backup + "Name.Dat", 1 << 20), name);
        EXPECT_EQ(FileUtil::readAll(backup + "2024_Pay.Dat", 1 << 20), pay);
        EXPECT_LE(FileUtil::sizeOf(data + JournalFileName), 0);
    }
    EXPECT_GT(journals, 2);
}

// A folder that cannot be written (read-only media) and a reference folder are not written: a stray
// temporary file stays; an unfinished change is reported and the folder is not opened (for
// reference: until it is opened as the input folder); a restore from such a backup asks nothing.
TEST_F(DataFolderCrashTest, AReadOnlyOrReferenceFolderIsNotWritten) {
    const QString stray = QStringLiteral("Name.Dat.kestrow-Ab12Cd.tmp");
    const auto setUp = [&](bool unfinished) {
        Reset([&] {
            WriteCurrentFolder(data, "dat", 2);
            WriteCurrentFolder(backup, "bak", 3);
            Put(backup + stray, "stray");
            if (unfinished) KillAChangeOf(backup, 9);
        });
        ASSERT_EQ(FileUtil::sizeOf(backup + JournalFileName) > 0, unfinished);
    };
    bool writable = true;
    FileUtil::SetWritableCheck([&](const QString& folder) { return writable || !DataFolders::SameFolder(folder, backup); });
    const struct {
        const char* what;
        bool readOnly, unfinished;
        DataFolders::FolderUse use;
        QString refusal;  // empty: opened
    } cases[] = {
        {"read-only, a stray temporary", true, false, DataFolders::FolderUse::Input, {}},
        {"read-only, an unfinished change", true, true, DataFolders::FolderUse::Input, UnfinishedChangeReadOnlyText(backup)},
        {"reference, a stray temporary", false, false, DataFolders::FolderUse::Reference, {}},
        {"reference, an unfinished change", false, true, DataFolders::FolderUse::Reference,
         UnfinishedChangeReferenceText(backup)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setUp(c.unfinished);
        writable = !c.readOnly;
        const auto before = FolderSnapshot(root.path());
        const bool reference = c.use == DataFolders::FolderUse::Reference;
        try {
            if (reference) {
                EXPECT_TRUE(DataFolders::ChooseReferenceFolder(Choose(backup)));
            } else {
                DataFolders::SettleFolder(backup, c.use);
                EXPECT_TRUE(c.refusal.isEmpty());
            }
        } catch (const IoError& e) {
            EXPECT_EQ(e.message(), c.refusal);
        }
        EXPECT_EQ(DataDir, reference && c.refusal.isEmpty() ? backup : data);
        EXPECT_EQ(FolderSnapshot(root.path()), before) << CrashTest::Difference(before, FolderSnapshot(root.path())).toStdString();
        DataDir = data;
        if (!c.readOnly || !c.unfinished) continue;
        // A restore from it is refused before any question.
        messages.shown.clear();
        try {
            Backup::RestoreFromChosenFolder(Choose(backup));
            ADD_FAILURE() << "the restore went on";
        } catch (const IoError& e) {
            EXPECT_EQ(e.message(), c.refusal);
        }
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(FolderSnapshot(root.path()), before);
    }
    // Opened as the input folder once it can be written, the unfinished change is undone.
    writable = true;
    setUp(true);
    EXPECT_TRUE(DataFolders::ChangeInputFolder(Choose(backup)));
    EXPECT_EQ(DataDir, backup);
    EXPECT_LE(FileUtil::sizeOf(backup + JournalFileName), 0);
    EXPECT_FALSE(QFile::exists(backup + stray));
    EXPECT_NE(FileUtil::readAll(backup + "Name.Dat", 1 << 20), QByteArray(108, 'N'));
    FileUtil::SetWritableCheck(nullptr);
}

}  // namespace
