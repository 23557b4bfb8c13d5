/*
 * Counts how often FileUtil::readAll really opens a file, to fix what a ReadScope keeps and when
 * it lets go. While a scope is open, the first read of a path is kept and later reads are answered
 * from it; a nested scope shares what the outer one holds. Writes through RecordFile or FileUtil
 * drop the kept content, so the next read sees the new bytes.
 */
#include "FileUtil.h"
#include "RecordFile.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;

namespace {

struct CountedReads {
    int reads = 0;
    CountedReads() {
        // The observer holds a pointer to this object, so the destructor has to clear it before
        // the counter is gone.
        FileUtil::SetReadObserver([this](const QString&) { ++reads; });
    }
    ~CountedReads() { FileUtil::SetReadObserver(nullptr); }
};

}  // namespace

TEST(ReadScope, ReadsEachFileOnceWhileOpen) {
    TestFolder folder;
    folder.write(QStringLiteral("a.dat"), "abcd");
    CountedReads counted;
    const QString path = folder.file(QStringLiteral("a.dat"));
    FileUtil::readAll(path, FileUtil::MaxRecordFileBytes);
    FileUtil::readAll(path, FileUtil::MaxRecordFileBytes);
    EXPECT_EQ(counted.reads, 2);  // without a scope every read opens the file
    {
        FileUtil::ReadScope once;
        EXPECT_EQ(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes), QByteArray("abcd"));
        {
            FileUtil::ReadScope nested;
            EXPECT_EQ(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes), QByteArray("abcd"));
        }
        EXPECT_EQ(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes), QByteArray("abcd"));
        // Two reads before the scope plus one for the three inside it: closing the nested scope
        // drops nothing.
        EXPECT_EQ(counted.reads, 3);
        // A missing file reads as empty inside a scope too.
        EXPECT_TRUE(FileUtil::readAll(folder.file(QStringLiteral("none.dat")), FileUtil::MaxRecordFileBytes).isEmpty());
    }
    FileUtil::readAll(path, FileUtil::MaxRecordFileBytes);
    EXPECT_EQ(counted.reads, 4);  // the content went with the scope
}

TEST(ReadScope, AWriteDropsWhatWasKept) {
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Print.Dat"));
    FileUtil::ReadScope once;
    // Reads the missing file first, so that an empty answer kept by the scope would show in the
    // read after the create.
    EXPECT_TRUE(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes).isEmpty());
    RecordFile::writeImageAt(path, 4, 0, QByteArray("wxyz"));  // creates the file
    EXPECT_EQ(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes), QByteArray("wxyz"));
    RecordFile::writeImageAt(path, 4, 1, QByteArray("1234"));  // appends
    EXPECT_EQ(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes), QByteArray("wxyz1234"));
    FileUtil::writeAtomic(path, QByteArray("new!"));
    EXPECT_EQ(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes), QByteArray("new!"));
    EXPECT_TRUE(RecordFile::deleteAt(path, 4, 0));
    EXPECT_TRUE(FileUtil::readAll(path, FileUtil::MaxRecordFileBytes).isEmpty());
}
