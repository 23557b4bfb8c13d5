/*
 * Checks RecordFile against real files in a test folder: fixed-size records are searched by
 * predicate, overwritten or appended by save, and removed by the delete calls. Helpers build
 * record images and boil a file down to a short string, so one comparison covers content, count
 * and order. ScriptedMessages plays the user, answering the overwrite question and recording what
 * was shown. FullDisk makes writes fail partway, to show that a failed change leaves the old bytes
 * in place.
 */
#include "Errors.h"
#include "FullDisk.h"
#include "RecordFile.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kestrow;

namespace {

// A work-day record image with the ID text and month text; `tag` marks the pad-free tail field.
QByteArray work(const char* id, const char* month, char tag = 'x') {
    // Fields not set here keep the defaults of WorkRecord, so two images differ just in ID, month
    // and tail.
    WorkRecord r;
    r.id.setBytes(id);
    r.year.setBytes("2026");
    r.month.setBytes(month);
    r.paidLeaveYear.setBytes(QByteArray(1, tag));
    return r.pack();
}

// Joins ID and month of each record: "0011 0021" is ID 001 month 1, then ID 002 month 1.
QByteArray ids(const QList<WorkRecord>& records) {
    QByteArray out;
    for (const auto& r : records) out += r.id.bytes + r.month.bytes + ' ';
    return out.trimmed();
}

auto byId(const char* id) {
    // The lambda keeps the pointer, not a copy of the text, so pass a literal or something else
    // that outlives the predicate.
    return [id](const WorkRecord& r) { return r.id.bytes == id; };
}

}  // namespace

TEST(RecordFile, AMissingFileHoldsNothingAndIsNotCreatedBySearchOrDelete) {
    TestFolder folder;
    const QString path = folder.file("2026_WRK.Dat");
    EXPECT_TRUE(RecordFile::readAll<WorkRecord>(path).isEmpty());
    EXPECT_EQ(RecordFile::findIndex<WorkRecord>(path, byId("001")), -1);
    EXPECT_FALSE(RecordFile::deleteFirst<WorkRecord>(path, byId("001")));
    EXPECT_EQ(RecordFile::deleteAll<WorkRecord>(path, byId("001")), 0);
    EXPECT_FALSE(RecordFile::deleteAt(path, WorkRecord::Size, 0));
    EXPECT_FALSE(folder.exists("2026_WRK.Dat"));
}

TEST(RecordFile, ATrailingPartOfARecordIsNeverReadAndIsReportedOncePerSize) {
    TestFolder folder;
    ScriptedMessages msgs;
    // The part is a length byte of 3 and the ID "003", four bytes in all. The literal is split
    // because the digits would otherwise be read as part of the hex escape.
    folder.write("2026_WRK.Dat", work("001", "1") + work("002", "1") + QByteArray("\x03" "003", 4));
    const QString path = folder.file("2026_WRK.Dat");
    EXPECT_EQ(ids(RecordFile::readAll<WorkRecord>(path)), "0011 0021");
    // The part would match by its ID, so -1 shows that it was not looked at.
    EXPECT_EQ(RecordFile::findIndex<WorkRecord>(path, byId("003")), -1);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].type, MsgType::Warning);
    EXPECT_TRUE(msgs.shown[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("4 バイト")));

    // Appending lands at the end of the last whole record, replacing the part.
    EXPECT_TRUE(RecordFile::save<WorkRecord>(path, WorkRecord::unpack(work("003", "2").constData()), byId("003")));
    // Two whole records plus the new one, with nothing left of the four stray bytes.
    EXPECT_EQ(folder.read("2026_WRK.Dat").size(), 3 * WorkRecord::Size);
    EXPECT_EQ(ids(RecordFile::readAll<WorkRecord>(path)), "0011 0021 0032");

    folder.write("2026_WRK.Dat", folder.read("2026_WRK.Dat") + "zz");  // another size: reported again
    RecordFile::readAll<WorkRecord>(path);
    RecordFile::readAll<WorkRecord>(path);
    // One message for the four-byte part and one for the two-byte part, though the latter was read
    // twice.
    EXPECT_EQ(msgs.shown.size(), 2);
}

TEST(RecordFile, SaveOverwritesTheFirstMatchAfterTheQuestionOrAppends) {
    // The file holds 002 twice, so the rows that find it also show that the second match stays as
    // it was. An empty question overwrites without asking, and an append has no match to ask
    // about.
    struct Case {
        const char* what;
        const char* id;
        QString question;
        bool answer;
        bool wrote;
        QByteArray after;  // ID, month, tail of each record
        int asked;
    } cases[] = {
        {"overwrite after OK", "002", QStringLiteral("上書き"), true, true, "0011x 0021N 0021x", 1},
        {"cancel", "002", QStringLiteral("上書き"), false, false, "0011x 0021x 0021x", 1},
        {"no question", "002", QString(), true, true, "0011x 0021N 0021x", 0},
        {"append", "009", QStringLiteral("上書き"), true, true, "0011x 0021x 0021x 0091N", 0},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        ScriptedMessages msgs;
        msgs.answer(c.answer);
        folder.write("2026_WRK.Dat", work("001", "1") + work("002", "1") + work("002", "1"));
        const QString path = folder.file("2026_WRK.Dat");
        // The tail 'N' marks the new record, as those already in the file carry 'x'.
        const WorkRecord rec = WorkRecord::unpack(work(c.id, "1", 'N').constData());
        EXPECT_EQ(RecordFile::save<WorkRecord>(path, rec, byId(c.id), c.question), c.wrote) << c.what;
        QByteArray after;
        for (const auto& r : RecordFile::readAll<WorkRecord>(path))
            after += r.id.bytes + r.month.bytes + r.paidLeaveYear.bytes + ' ';
        EXPECT_EQ(after.trimmed(), c.after) << c.what;
        EXPECT_EQ(msgs.shown.size(), c.asked) << c.what;
        if (c.asked) {
            EXPECT_EQ(msgs.shown[0].text, c.question) << c.what;
        }
    }
}

TEST(RecordFile, AnOverwriteKeepsThePadBytesOfTheRecordItReplaces) {
    TestFolder folder;
    QByteArray old = NameRecord().pack();
    // Length byte 3 and the ID, so that the predicate below finds this record.
    old.replace(0, 4, "\x03" "001");
    // A save that simply wrote the packed new record over the old one would lose these three
    // bytes.
    old.replace(25, 3, "PAD");
    folder.write("Name.Dat", old);
    NameRecord fresh;
    fresh.id.setBytes("001");
    fresh.name.setText(QStringLiteral("新しい名前"));
    ASSERT_TRUE(RecordFile::save<NameRecord>(folder.file("Name.Dat"), fresh,
                                             [](const NameRecord& r) { return r.id.bytes == "001"; }));
    const QByteArray written = folder.read("Name.Dat");
    EXPECT_EQ(written.mid(25, 3), "PAD");
    EXPECT_EQ(NameRecord::unpack(written.constData()).name.text(), QStringLiteral("新しい名前"));
}

TEST(RecordFile, FileNamesMatchWithoutCaseAndNewFilesTakeTheWritersSpelling) {
    TestFolder folder;
    // An empty file under another spelling: the save to "Name.Dat" must land in it and not create
    // a second file beside it.
    folder.write("name.DAT", QByteArray());
    WorkRecord r = WorkRecord::unpack(work("001", "1").constData());
    ASSERT_TRUE(RecordFile::save<WorkRecord>(folder.file("Name.Dat"), r, byId("001")));
    ASSERT_TRUE(RecordFile::save<WorkRecord>(folder.file("2026_WRK.Dat"), r, byId("001")));
    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    files.sort();
    // The journal and the folder's lock file stay, empty.
    EXPECT_EQ(files, QStringList({"2026_WRK.Dat", "Kestrow.journal", "Kestrow.lock", "name.DAT"}));
    EXPECT_EQ(RecordFile::readAll<WorkRecord>(folder.file("NAME.dat")).size(), 1);
}

TEST(RecordFile, DeletingMovesLaterRecordsForwardAndShortensTheFile) {
    const QByteArray a = work("001", "1"), b = work("002", "1"), c = work("003", "1");
    struct Case {
        const char* what;
        QByteArray before;
        // deleteAt and deleteFirst answer with a bool, deleteAll with a count; as an int, success
        // is above 0 in each case.
        std::function<int(const QString&)> remove;
        QByteArray after;
    } cases[] = {
        {"middle", a + b + c, [](const QString& p) { return int(RecordFile::deleteAt(p, WorkRecord::Size, 1)); }, "0011 0031"},
        {"last", a + b + c, [](const QString& p) { return int(RecordFile::deleteAt(p, WorkRecord::Size, 2)); }, "0011 0021"},
        {"first match only", a + b + b, [](const QString& p) { return int(RecordFile::deleteFirst<WorkRecord>(p, byId("002"))); }, "0011 0021"},
        // Adjacent matches: the record moved into place is examined too.
        {"every match", b + b + a + b + c + b, [](const QString& p) { return RecordFile::deleteAll<WorkRecord>(p, byId("002")); }, "0011 0031"},
        {"the only record", a, [](const QString& p) { return RecordFile::deleteAll<WorkRecord>(p, byId("001")); }, ""},
        // A trailing part goes with the rewrite.
        {"with a trailing part", a + b + "zz", [](const QString& p) { return int(RecordFile::deleteAt(p, WorkRecord::Size, 0)); }, "0021"},
    };
    for (const Case& cs : cases) {
        TestFolder folder;
        ScriptedMessages msgs;
        folder.write("2026_WRK.Dat", cs.before);
        const QString path = folder.file("2026_WRK.Dat");
        EXPECT_GT(cs.remove(path), 0) << cs.what;
        EXPECT_EQ(ids(RecordFile::readAll<WorkRecord>(path)), cs.after) << cs.what;
        // Removing the only record leaves an empty file, not a missing one.
        EXPECT_TRUE(folder.exists("2026_WRK.Dat")) << cs.what;
        EXPECT_EQ(folder.read("2026_WRK.Dat").size() % WorkRecord::Size, 0) << cs.what;
    }
}

TEST(RecordFile, AFailedDeleteLeavesTheOldFileWhole) {
    TestFolder folder;
    const QByteArray before = work("001", "1") + work("002", "1");
    folder.write("2026_WRK.Dat", before);
    const QString path = folder.file("2026_WRK.Dat");
    {
        FullDisk full(WorkRecord::Size / 2);  // the rewritten file cannot take its one record
        EXPECT_THROW(RecordFile::deleteAll<WorkRecord>(path, byId("001")), IoError);
    }
    EXPECT_EQ(folder.read("2026_WRK.Dat"), before);
    // No other file remains, such as a half-written copy or a journal.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"2026_WRK.Dat"});
}

TEST(RecordFile, AFileThatCannotBeWrittenOrReadThrowsNamingIt) {
    TestFolder folder;
    QDir(folder.path()).mkdir("Name.Dat");  // a folder where the file should be
    const QString path = folder.file("Name.Dat");
    NameRecord r;
    try {
        // The predicate is never true, so there is no match to overwrite and the error has to come
        // from the path itself.
        RecordFile::save<NameRecord>(path, r, [](const NameRecord&) { return false; });
        FAIL() << "no IoError";
    } catch (const IoError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path)));
    }
    // A full disk: the appended record does not fit, the file keeps its bytes.
    folder.write("2026_RH.Dat", QByteArray(RHRecord::Size, 'r'));
    {
        FullDisk full(RHRecord::Size + 4);
        EXPECT_THROW(RecordFile::save<RHRecord>(folder.file("2026_RH.Dat"), RHRecord(), [](const RHRecord&) { return false; }),
                     IoError);
    }
    EXPECT_EQ(folder.read("2026_RH.Dat"), QByteArray(RHRecord::Size, 'r'));
    EXPECT_LE(FileUtil::sizeOf(folder.file("Kestrow.journal")), 0);  // none, or empty: nothing unfinished
    // Root ignores the permission bits, so the cases below would not throw for it.
    if (geteuid() == 0) return;
    folder.write("2026_WRK.Dat", work("001", "1"));
    QFile::setPermissions(folder.file("2026_WRK.Dat"), QFile::ReadOwner);
    EXPECT_THROW(RecordFile::save<WorkRecord>(folder.file("2026_WRK.Dat"), WorkRecord(), byId("001")), IoError);
    // With no permission left the read fails too; it must throw and not pass the file off as
    // empty, as a missing one is.
    QFile::setPermissions(folder.file("2026_WRK.Dat"), {});
    EXPECT_THROW(RecordFile::readAll<WorkRecord>(folder.file("2026_WRK.Dat")), IoError);
}
