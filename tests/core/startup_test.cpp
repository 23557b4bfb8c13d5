/*
 * Tries the two gates a start has to pass: the password decision and the lock that refuses a
 * second running copy. The decision is tested first on plain values and then through
 * PassStartupPassword, which takes the stored password from Kestrow.ini, leaves it in the global
 * StartupPassword and writes a hash over a clear value. The lock tests prepare a lock file with
 * QLockFile, a forked child or plain bytes, then let SingleInstance claim the same path. AskLog
 * plays the user at the prompt, and ScriptedMessages collects message boxes and beeps, so both can
 * be counted.
 */
#include "Codec.h"
#include "Globals.h"
#include "PasswordHash.h"
#include "ScriptedMessages.h"
#include "Startup.h"
#include "TestFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestrow;

namespace {

// Longer than 20 characters on purpose: a clear password is compared by its first 20 characters,
// so Legacy20 is the entry that matches a stored Legacy25, and typing all 25 is refused.
const QString Legacy25 = QStringLiteral("abcdefghijklmnopqrstuvwxy");
const QString Legacy20 = Legacy25.left(20);

// Answers a password prompt with a fixed value and counts how often it was asked. An empty
// optional is the user who cancels.
struct AskLog {
    std::optional<QString> answer;
    int asked = 0;
    // The closure captures this, so the AskLog must outlive the returned function and must not be
    // moved while it is in use.
    AskPassword fn() {
        return [this] {
            ++asked;
            return answer;
        };
    }
};

}  // namespace

TEST(StartupPassword, Decisions) {
    const QString hash = HashStartupPassword(QStringLiteral("給与2026"));
    struct Case {
        const char* what;
        bool askSwitch;
        QString stored;
        std::optional<QString> answer;
        bool asked, goOn, upgraded;
    };
    // The three flags at the end of a row are asked, goOn and upgraded. With the switch off nobody
    // is asked, yet a clear password still yields a hash to store. "Rodidod" is the stored value
    // that means no password, so even with the switch on there is no prompt.
    const Case cases[] = {
        {"hash, switch on, right", true, hash, QStringLiteral("給与2026"), true, true, false},
        {"hash, switch on, wrong", true, hash, QStringLiteral("給与2025"), true, false, false},
        {"hash, switch on, cancelled", true, hash, std::nullopt, true, false, false},
        {"hash, switch off", false, hash, std::nullopt, false, true, false},
        {"no password, switch on", true, QStringLiteral("Rodidod"), std::nullopt, false, true, false},
        {"clear, right first 20", true, Legacy25, Legacy20, true, true, true},
        {"clear, whole 25 typed", true, Legacy25, Legacy25, true, false, false},
        {"clear, other case", true, QStringLiteral("secret"), QStringLiteral("Secret"), true, false, false},
        {"clear, switch off", false, QStringLiteral("secret"), std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AskLog ask{c.answer};
        const PasswordDecision d = DecideStartupPassword(c.askSwitch, c.stored, ask.fn());
        EXPECT_EQ(ask.asked, c.asked ? 1 : 0);
        EXPECT_EQ(d.goOn, c.goOn);
        ASSERT_EQ(d.storeHash.has_value(), c.upgraded);
        if (d.storeHash) {
            // The new hash is made from the first 20 characters, the same part the prompt is
            // compared with. For "secret" left(20) changes nothing; for Legacy25 it gives
            // Legacy20.
            EXPECT_TRUE(CheckStartupPassword(*d.storeHash, c.stored.left(20)));
            EXPECT_FALSE(d.storeHash->contains(c.stored.left(20)));
        }
    }
}

// With no ini the global takes the no-password value, and the check must not create the file as a
// side effect.
TEST(StartupPassword, WithoutIniNothingIsAsked) {
    TestFolder folder;
    AskLog ask;
    EXPECT_TRUE(PassStartupPassword(ask.fn()));
    EXPECT_EQ(ask.asked, 0);
    EXPECT_EQ(StartupPassword, QStringLiteral("Rodidod"));
    EXPECT_FALSE(folder.exists(QStringLiteral("Kestrow.ini")));
}

TEST(StartupPassword, ClearValueOfAnOlderFolderIsReplacedByItsHash) {
    TestFolder folder;
    // PassWord under [User] is the switch that turns asking on; Password under [Password] holds
    // the value itself, here in clear and 25 characters long.
    folder.write(QStringLiteral("Kestrow.ini"),
                 Codec::encode(QStringLiteral("[User]\r\nPassWord=1\r\n[Password]\r\nPassword=%1\r\n").arg(Legacy25)));
    AskLog ask{Legacy20};
    ASSERT_TRUE(PassStartupPassword(ask.fn()));
    EXPECT_EQ(ask.asked, 1);

    const QByteArray ini = folder.read(QStringLiteral("Kestrow.ini"));
    EXPECT_FALSE(ini.contains(Legacy20.toLatin1()));
    const qsizetype at = ini.indexOf("Password=$argon2id$");
    // Stops here if the hash is not found, since at would be -1 and the cut below would start at a
    // meaningless place.
    ASSERT_GE(at, 0) << ini.constData();
    // "Password=" is 9 bytes, so at + 9 is the '$' that opens the hash. The two splits end the
    // value at its line end, be it CR LF or LF alone.
    const QByteArray stored = ini.mid(at + 9).split('\r').first().split('\n').first();
    EXPECT_TRUE(CheckStartupPassword(QString::fromLatin1(stored), Legacy20));
    // The global has to follow the file, or the running program would go on holding the clear
    // text.
    EXPECT_EQ(StartupPassword, QString::fromLatin1(stored));

    // The next start checks against the hash: a wrong entry ends, the right one goes on.
    AskLog wrong{QStringLiteral("abc")};
    EXPECT_FALSE(PassStartupPassword(wrong.fn()));
    AskLog right{Legacy20};
    EXPECT_TRUE(PassStartupPassword(right.fn()));
    // Byte for byte the same: once a hash is stored, neither a refused nor an accepted entry
    // rewrites the file.
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), ini);
}

// A folder in place of the program folder's Kestrow.ini cannot be read, whoever runs the test.
TEST(StartupPassword, UnreadableIniAsksNothingAndNamesTheFileOnce) {
    TestFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Kestrow.ini")));
    ScriptedMessages msgs;
    AskLog ask;
    EXPECT_TRUE(PassStartupPassword(ask.fn()));
    EXPECT_EQ(ask.asked, 0);
    EXPECT_EQ(StartupPassword, QStringLiteral("Rodidod"));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].type, MsgType::Warning);
    EXPECT_TRUE(msgs.shown[0].text.contains(QDir::toNativeSeparators(folder.file(QStringLiteral("Kestrow.ini")))));
}

TEST(SingleInstance, SecondCopyIsRefusedWithBeepAndWarning) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hPrevInst.lock"));
    QLockFile other(path);
    // A timeout of 0 makes tryLock return at once instead of waiting for the lock.
    ASSERT_TRUE(other.tryLock(0));
    {  // a copy that has run for an hour still holds its lock
        // QLockFile by default counts a lock older than 30 seconds as possibly stale, so an
        // hour-old file shows that age alone does not cost a live copy its lock. ReadWrite does
        // not truncate, which keeps the holder's entry intact.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    ScriptedMessages msgs;
    SingleInstance second(path);
    EXPECT_FALSE(second.Claim());
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(msgs.beeps, 1);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].type, MsgType::Warning);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Kestrow.exe は起動されています"));
    EXPECT_EQ(msgs.shown[0].buttons, MsgButtons::Ok);
    // The refused claim must leave the first copy's lock in force.
    EXPECT_TRUE(other.isLocked());

    // Once the holder lets go, the same path can be claimed at once, and Release removes the file.
    other.unlock();
    SingleInstance next(path);
    EXPECT_TRUE(next.Claim());
    next.Release();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SingleInstance, LockOfADeadCopyIsTakenOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hPrevInst.lock"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(path);
        // _exit runs no destructors, so QLockFile cannot unlock and the file stays behind as after
        // a crash. The exit code tells the parent whether the child really got the lock.
        _exit(lock.tryLock(0) ? 0 : 1);  // dies holding the lock
    }
    int status = 0;
    // The child must be reaped before the claim: until then its process number still exists, and
    // the lock could look held.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(path));

    ScriptedMessages msgs;
    SingleInstance copy(path);
    EXPECT_TRUE(copy.Claim());
    EXPECT_EQ(msgs.beeps, 0);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// A lock file that no copy holds and whose holder cannot be read is left over: it is taken over.
TEST(SingleInstance, LockWithoutAReadableHolderIsTakenOver) {
    const QByteArray contents[] = {"", "\n", "garbage\n", "0\nKestrow\nhost\n", "-12\n", "\x81\x40\xff"};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hPrevInst.lock"));
        {
            // The inner block closes the file, and so flushes its bytes, before the claim reads
            // it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ScriptedMessages msgs;
        SingleInstance copy(path);
        EXPECT_TRUE(copy.Claim());
        EXPECT_TRUE(copy.Held());
        EXPECT_TRUE(msgs.shown.isEmpty());
        copy.Release();
        // Hidden files are listed too, so a takeover may leave neither the lock nor a helper file
        // behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A running copy keeps its lock even when its file has been damaged meanwhile.
TEST(SingleInstance, DamagedLockOfARunningCopyStillRefuses) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hPrevInst.lock"));
    QLockFile running(path);
    ASSERT_TRUE(running.tryLock(0));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same bytes are taken over in the test above, where nobody holds the file. Here the
        // refusal has to come from the live lock, as the text no longer names its holder.
        f.write("garbage\n");
    }
    ScriptedMessages msgs;
    SingleInstance second(path);
    EXPECT_FALSE(second.Claim());
    EXPECT_EQ(msgs.beeps, 1);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Kestrow.exe は起動されています")});
    EXPECT_TRUE(running.isLocked());
    EXPECT_TRUE(QFile::exists(path));
}

// A lock file under a plain file cannot be made, whoever runs the test (as a full disk or a folder
// that cannot be written): the message names the folder and does not claim that a copy runs.
TEST(SingleInstance, LockThatCannotBeMadeNamesItsFolder) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScriptedMessages msgs;
    SingleInstance copy(plain + QStringLiteral("/hPrevInst.lock"));
    EXPECT_FALSE(copy.Claim());
    EXPECT_FALSE(copy.Held());
    // No beep and an Error instead of a Warning: this is how a failed lock is told apart from a
    // second copy.
    EXPECT_EQ(msgs.beeps, 0);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].type, MsgType::Error);
    EXPECT_EQ(msgs.shown[0].text, QDir::toNativeSeparators(plain) + QStringLiteral(" に書き込めません"));
}
