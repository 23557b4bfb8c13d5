/*
 * Checks that whole files are read through one size-bounded reader which refuses pipes, devices
 * and folders at once instead of blocking or reading without end. The tests set up a path in a
 * TestFolder and hand the read to expectRefused, which wants an IoError naming that path. Where a
 * read could block, a PipeGuard is started before it and finished after it, so that a stuck read
 * ends as a failure. The last test repeats this for the settings, record, tax table and text
 * readers.
 */
#include "Errors.h"
#include "FileUtil.h"
#include "IniFile.h"
#include "RecordFile.h"
#include "Records.h"
#include "ShippedTables.h"
#include "TestFolder.h"
#include "WithholdingTax.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

using namespace kestrow;

namespace {

// Should a reader block on a named pipe, this opens the pipe for writing after a while and so
// releases it: a reader that waits makes the test fail instead of hanging.
class PipeGuard {
public:
    // The thread starts in the initialiser list and uses the other members at once, so thread_
    // must stay the last member declared: members are built in declaration order.
    explicit PipeGuard(const QString& fifo)
        : name_(QFile::encodeName(fifo)), thread_([this] {
              std::unique_lock lock(mutex_);
              // The predicate also covers a finish() that comes before the wait begins: done_ is
              // already true and the wait returns at once.
              if (done_cv_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) return;
              fired_ = true;
              // Without O_NONBLOCK this open would itself block when no reader holds the pipe;
              // with it the open fails and fd is negative. fired_ reports the timeout alone,
              // whether or not a reader was there.
              const int fd = ::open(name_.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~PipeGuard() { finish(); }
    // Stops the guard; true when it had to release a blocked reader.
    bool finish() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        // After the join the thread can no longer write fired_, so it is read without the lock.
        // The joinable() test lets the destructor call finish() again after a test has done so.
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    QByteArray name_;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

void makeFifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }

void makeSparse(const QString& path, qint64 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Growing a file by resize writes no data, so a file just over a large bound takes hardly any
    // disk space where the file system supports holes.
    ASSERT_TRUE(f.resize(size));
}

// Runs `read`, which must refuse `path` with an IoError that names it.
void expectRefused(const std::function<void()>& read, const QString& path, const char* what) {
    try {
        read();
        ADD_FAILURE() << what << ": read without an error";
    } catch (const IoError& e) {
        EXPECT_TRUE(e.message().startsWith(QDir::toNativeSeparators(path) + QStringLiteral(" を読み込めません")))
            << what << ": " << e.message().toStdString();
    }
}

}  // namespace

TEST(FileUtilReadAll, ReadsRegularFilesUpToTheBound) {
    TestFolder folder;
    folder.write("eight", "12345678");
    ASSERT_EQ(::symlink(QFile::encodeName(folder.file("eight")).constData(),
                        QFile::encodeName(folder.file("link")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(folder.file("dangling")).constData()), 0);
    // The bound is inclusive: eight bytes pass at 8 and are refused at 7. A missing file reads as
    // empty, but a link whose target is missing is refused.
    struct Case {
        const char* name;
        qint64 bound;
        const char* content;  // nullptr: refused
    } cases[] = {
        {"eight", 8, "12345678"},  {"eight", 100, "12345678"}, {"eight", 7, nullptr},
        {"link", 8, "12345678"},   {"missing", 8, ""},          {"dangling", 8, nullptr},
    };
    for (const Case& c : cases) {
        const QString path = folder.file(c.name);
        if (c.content)
            EXPECT_EQ(FileUtil::readAll(path, c.bound), QByteArray(c.content)) << c.name << " " << c.bound;
        else
            expectRefused([&] { FileUtil::readAll(path, c.bound); }, path, c.name);
    }
}

TEST(FileUtilReadAll, RefusesPipesDevicesAndFoldersWithoutWaiting) {
    TestFolder folder;
    makeFifo(folder.file("pipe"));
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(folder.file("zero")).constData()), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    for (const char* name : {"pipe", "zero", "folder"}) {
        const QString path = folder.file(name);
        PipeGuard guard(folder.file("pipe"));
        expectRefused([&] { FileUtil::readAll(path, FileUtil::MaxIniFileBytes); }, path, name);
        EXPECT_FALSE(guard.finish()) << name << ": the read waited on the pipe";
    }
}

// The settings files, the record files, the shipped tables and their sources are read through the
// one reader, each with the bound of its kind.
TEST(FileUtilReadAll, EveryWholeFileReaderRefusesPipesDevicesAndOversizedFiles) {
    // ReadTax1Table takes no path, so its case relies on the table being looked up in the live
    // TestFolder.
    struct Reader {
        const char* file;
        qint64 bound;
        std::function<void(const TestFolder&)> read;
    } readers[] = {
        {"Kestrow.ini", FileUtil::MaxIniFileBytes,
         [](const TestFolder& f) { IniFile(f.file("Kestrow.ini")).readString("User", "Tel", QString()); }},
        {"Name.Dat", FileUtil::MaxRecordFileBytes,
         [](const TestFolder& f) { RecordFile::readAll<NameRecord>(f.file("Name.Dat")); }},
        {"Tax1.Dat", FileUtil::MaxRecordFileBytes, [](const TestFolder&) { ReadTax1Table(); }},
        {"tax1-2026.tsv", FileUtil::MaxTextFileBytes,
         [](const TestFolder& f) { ShippedTables::buildAll(f.path(), f.path()); }},
    };
    for (const Reader& r : readers) {
        for (const char* kind : {"pipe", "zero", "oversized"}) {
            TestFolder folder;
            const QString path = folder.file(r.file);
            // `kind` is a plain pointer; comparing through string_view compares the text and not
            // the addresses.
            if (kind == std::string_view("pipe")) makeFifo(path);
            else if (kind == std::string_view("zero"))
                ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0);
            else makeSparse(path, r.bound + 1);
            PipeGuard guard(path);
            expectRefused([&] { r.read(folder); }, path, r.file);
            EXPECT_FALSE(guard.finish()) << r.file << " " << kind << ": the read waited on the pipe";
        }
    }
}
