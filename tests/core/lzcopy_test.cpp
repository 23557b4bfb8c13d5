/*
 * Checks LzCopyFile, which copies a plain file as it is, expands a compressed one and answers with
 * true or false. Input comes from three sources: generated bytes, the output of the external
 * mscompress program, and short streams put together by hand. The tests compare the destination
 * byte for byte after a success and demand that it still holds its earlier content after a
 * refusal. Tests that need the external program are skipped where it is not installed; the
 * handmade streams cover expansion without it.
 */
#include "LzCopy.h"

#include "FileUtil.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

using namespace kestrow;

namespace {

// Text, runs, leading blanks (which match the initial window) and noise, deterministically.
QByteArray MixedBytes(qsizetype size) {
    // A fixed seed, so a failing run can be repeated with the same generator sequence.
    std::mt19937 rng(20260401);
    // Starting with 40 blanks also keeps the buffer from being empty, which the remainder by
    // out.size() below depends on.
    QByteArray out = QByteArray(40, ' ');
    const QByteArray phrase = QByteArrayLiteral("基本給 残業手当 健康保険 厚生年金 ");
    while (out.size() < size) {
        switch (rng() % 4) {
        case 0: out += phrase; break;
        case 1: out += QByteArray(int(rng() % 300), char(rng())); break;
        case 2:
            for (int i = int(rng() % 500); i > 0; --i) out += char(rng());
            break;
        // Repeats up to 17 bytes from an earlier place, which gives the compressor matches to
        // find; near the end of the buffer mid() returns fewer.
        default: out += out.mid(qsizetype(rng() % out.size()), 17); break;
        }
    }
    // The last piece usually runs past the wanted size, so the excess is cut off here.
    out.truncate(size);
    return out;
}

bool HaveCompressor() { return !QStandardPaths::findExecutable(QStringLiteral("mscompress")).isEmpty(); }

// The compressed form of `content`, made by the independent compressor.
QByteArray Compressed(const TestFolder& folder, const QByteArray& content) {
    folder.write(QStringLiteral("plain.bin"), content);
    QProcess p;
    p.start(QStringLiteral("mscompress"), {folder.file(QStringLiteral("plain.bin"))});
    // An empty result stands for a failed or timed-out run. Real output has at least a header,
    // even for empty content, so the callers can tell the two apart.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QByteArray packed = folder.read(QStringLiteral("plain.bin_"));
    // Both helper files are removed because a later check counts the files in the folder to prove
    // that no temporary one is left.
    QFile::remove(folder.file(QStringLiteral("plain.bin")));
    QFile::remove(folder.file(QStringLiteral("plain.bin_")));
    return packed;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself.
#define REQUIRE_COMPRESSOR() \
    if (!HaveCompressor()) GTEST_SKIP() << "mscompress is not installed"

}  // namespace

TEST(LzCopyFile, PlainFileIsCopiedAndReplacesTheDestination) {
    TestFolder f;
    const QByteArray content = MixedBytes(5000);
    f.write(QStringLiteral("Name.Dat"), content);
    // The old destination is longer than the new content, so a copy that overwrites without
    // shortening would leave a tail of "x".
    f.write(QStringLiteral("copy.Dat"), QByteArray(9000, 'x'));
    EXPECT_TRUE(LzCopyFile(f.file(QStringLiteral("Name.Dat")), f.file(QStringLiteral("copy.Dat"))));
    EXPECT_EQ(f.read(QStringLiteral("copy.Dat")), content);
    EXPECT_TRUE(LzCopyFile(f.file(QStringLiteral("Name.Dat")), f.file(QStringLiteral("new.Dat"))));
    EXPECT_EQ(f.read(QStringLiteral("new.Dat")), content);
    f.write(QStringLiteral("empty"), {});
    EXPECT_TRUE(LzCopyFile(f.file(QStringLiteral("empty")), f.file(QStringLiteral("copy.Dat"))));
    EXPECT_EQ(f.read(QStringLiteral("copy.Dat")), QByteArray());
}

TEST(LzCopyFile, CompressedFileIsExpanded) {
    REQUIRE_COMPRESSOR();
    // From nothing at all to 300 KiB. The 70000 blanks are one long run that can be matched
    // against the initial window from the first byte.
    const QList<QByteArray> inputs = {
        {},
        QByteArrayLiteral("   給与 2026\r\n"),
        QByteArray(70000, ' '),
        MixedBytes(300 * 1024),
    };
    for (const QByteArray& content : inputs) {
        TestFolder f;
        const QByteArray packed = Compressed(f, content);
        // Makes sure the input really is compressed; otherwise the plain copy could pass this test
        // without any expansion.
        ASSERT_TRUE(packed.startsWith("SZDD\x88\xF0\x27\x33")) << content.size();
        f.write(QStringLiteral("Info.Da_"), packed);
        f.write(QStringLiteral("Info.Dat"), QByteArrayLiteral("old"));
        EXPECT_TRUE(LzCopyFile(f.file(QStringLiteral("Info.Da_")), f.file(QStringLiteral("Info.Dat"))));
        EXPECT_EQ(f.read(QStringLiteral("Info.Dat")), content) << content.size();
    }
}

TEST(LzCopyFile, FailuresGiveFalseAndLeaveTheDestinationWhole) {
    TestFolder f;
    const QByteArray content = MixedBytes(20000);
    const QByteArray old = QByteArrayLiteral("previous backup");
    f.write(QStringLiteral("src.Dat"), content);
    // The folder serves as a source that is no file, and "sub/../src.Dat" needs it to exist to
    // lead back to the source.
    QDir(f.path()).mkdir(QStringLiteral("sub"));
    QFile::link(f.file(QStringLiteral("src.Dat")), f.file(QStringLiteral("link.Dat")));
    // A hard link shares the file under another name without pointing to it, so comparing paths,
    // even resolved ones, would not reveal that source and destination are the same.
    ASSERT_EQ(::link(QFile::encodeName(f.file(QStringLiteral("src.Dat"))).constData(),
                     QFile::encodeName(f.file(QStringLiteral("hard.Dat"))).constData()), 0);

    struct Case { const char* source; const char* destination; };
    // The first three cases lack a readable source or a folder to write into. The other five name
    // one file twice, by symbolic link, roundabout path or hard link, where a copy would write
    // over its own source.
    const Case cases[] = {
        {"missing.Dat", "dest.Dat"},
        {"src.Dat", "nofolder/dest.Dat"},
        {"sub", "dest.Dat"},
        {"src.Dat", "link.Dat"},
        {"link.Dat", "src.Dat"},
        {"src.Dat", "sub/../src.Dat"},
        {"src.Dat", "./src.Dat"},
        {"src.Dat", "hard.Dat"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so damage done by one cannot hide in the next.
        f.write(QStringLiteral("dest.Dat"), old);
        EXPECT_FALSE(LzCopyFile(f.file(QString::fromLatin1(c.source)), f.file(QString::fromLatin1(c.destination))))
            << c.source << " -> " << c.destination;
        EXPECT_EQ(f.read(QStringLiteral("dest.Dat")), old);
        EXPECT_EQ(f.read(QStringLiteral("src.Dat")), content) << c.destination;
    }
    // A missing destination folder is reported and not created.
    EXPECT_FALSE(QFileInfo::exists(f.file(QStringLiteral("nofolder"))));
}

// Streams written by hand for what a compressor may or may not use: matches into the initial
// window of blanks, a match that overlaps its own output, and data beyond the stated length.
TEST(LzCopyFile, ExpandsWindowReferencesThatACompressorMaySkip) {
    const auto stream = [](uint32_t length, const QByteArray& data) {
        // The literal is split before "A_" because the letter A is a hexadecimal digit and would
        // otherwise be taken into the escape before it.
        QByteArray s = QByteArray("SZDD\x88\xF0\x27\x33" "A_", 10);
        // The expanded length follows the ten bytes with its lowest byte first: 9 is stored as 09
        // 00 00 00, which makes a header of 14 bytes.
        for (int i = 0; i < 4; ++i) s += char((length >> (8 * i)) & 0xFF);
        return s + data;
    };
    struct Case { QByteArray packed; QByteArray expanded; };
    // A flag byte is read from its lowest bit, 1 for a literal and 0 for a two-byte match. For F0
    // F4 the position is F0 plus the upper half of F4 as its high digits, FF0 or 4080, and the
    // lower half plus 3 is the length, 4 + 3 = 7. Flag 03 therefore means two literals followed by
    // a match.
    const Case cases[] = {
        // match at window position 0, 5 bytes: the initial blanks
        {stream(5, QByteArray("\x00\x00\x02", 3)), QByteArray(5, ' ')},
        // literal "ab" at 4080, then 7 bytes from 4080 while they are being written
        {stream(9, QByteArray("\x03" "ab" "\xF0\xF4", 5)), QByteArrayLiteral("ababababa")},
        // a match of 18 cut at the stated length; the rest of the data is ignored
        {stream(4, QByteArray("\x01" "x" "\xF0\xFF" "junk", 8)), QByteArrayLiteral("xxxx")},
        // 8 literals fill one flag byte, the ninth needs the next
        {stream(9, QByteArray("\xFF" "12345678" "\x01" "9", 11)), QByteArrayLiteral("123456789")},
    };
    TestFolder f;
    for (const Case& c : cases) {
        f.write(QStringLiteral("x.Da_"), c.packed);
        EXPECT_TRUE(LzCopyFile(f.file(QStringLiteral("x.Da_")), f.file(QStringLiteral("x.Dat"))));
        EXPECT_EQ(f.read(QStringLiteral("x.Dat")), c.expanded);
    }
}

TEST(LzCopyFile, DamagedCompressedFileGivesFalse) {
    REQUIRE_COMPRESSOR();
    TestFolder f;
    const QByteArray content = MixedBytes(50000);
    const QByteArray packed = Compressed(f, content);
    ASSERT_FALSE(packed.isEmpty());
    QByteArray otherMode = packed;
    // Byte 8 is the first one after the eight signature bytes, so the file is still recognised as
    // compressed but has another mode.
    otherMode[8] = 'B';
    // The cuts fall after the signature, inside the length, right after the header, halfway
    // through the data and one byte before the end. The last shows that even a single missing byte
    // is noticed.
    const QByteArray damaged[] = {packed.left(8), packed.left(13), packed.left(14), packed.left(packed.size() / 2),
                                  packed.left(packed.size() - 1), otherMode};
    const QByteArray old = QByteArrayLiteral("previous backup");
    for (const QByteArray& d : damaged) {
        f.write(QStringLiteral("bad.Da_"), d);
        f.write(QStringLiteral("dest.Dat"), old);
        EXPECT_FALSE(LzCopyFile(f.file(QStringLiteral("bad.Da_")), f.file(QStringLiteral("dest.Dat")))) << d.size();
        EXPECT_EQ(f.read(QStringLiteral("dest.Dat")), old);
    }
    // No temporary file is left beside the destination.
    EXPECT_EQ(QDir(f.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Each file operation of the copy failing in turn: the copy says so and the destination stays whole.
TEST(LzCopyFile, AFailureAtAnyStepLeavesTheDestinationAndIsReported) {
    TestFolder f;
    const QByteArray content = MixedBytes(70000);
    f.write(QStringLiteral("Info.dat"), content);
    f.write(QStringLiteral("copy.dat"), "earlier");
    int points = 0;
    // Lets operation n fail, one further each round. Once a copy takes fewer than n operations the
    // failure was not reached, so that copy must succeed and the loop ends. With five operations,
    // rounds 1 to 5 fail and round 6 is the clean one.
    for (int n = 1;; ++n) {
        FileUtil::SetCrashPoint(0);
        FileUtil::SetFailPoint(n);
        const bool copied = LzCopyFile(f.file(QStringLiteral("Info.dat")), f.file(QStringLiteral("copy.dat")));
        const bool reached = FileUtil::OperationCount() >= n;
        FileUtil::SetFailPoint(0);
        if (!reached) {
            EXPECT_TRUE(copied);
            EXPECT_EQ(f.read(QStringLiteral("copy.dat")), content);
            break;
        }
        ++points;
        // A failure after the rename (the folder's sync) may leave the new content; never a cut one.
        const QByteArray now = f.read(QStringLiteral("copy.dat"));
        // The two outcomes allowed are the old content whole or the new content whole; a mixture
        // or a cut file fails.
        EXPECT_TRUE(now == "earlier" || now == content) << n;
        // Success must not be claimed while the old content is still there. With the new content
        // in place either answer is accepted.
        if (now == "earlier") {
            EXPECT_FALSE(copied) << n;
        }
        // Puts the old content back so the next round can tell old from new again.
        f.write(QStringLiteral("copy.dat"), "earlier");
    }
    // Guards against a loop that ends at once because no failure was ever injected.
    EXPECT_GE(points, 2);
    EXPECT_EQ(QDir(f.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
}
