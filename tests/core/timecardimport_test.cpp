/*
 * Looks up records by ID and month in a year's time-card file and loads the match into the global
 * QlbBuffer. The file name comes from the year and is found in upper or lower case, and the
 * fixture makes its own folder current for the search. QlbBuffer outlives a single test, so a test
 * that depends on its earlier content has to set it first.
 */
#include "TimeCardImport.h"
#include "TimeCardImport.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

QByteArray qlb(const char* id, uint16_t month, int32_t overtimePay) {
    QlbRecord r;
    r.id.setBytes(id);
    r.month = month;
    r.overtimePay = overtimePay;
    QByteArray image = r.pack();
    image[700] = 'Q';  // a byte of the time-card program's own
    return image;
}

// The time-card file is looked for in the current directory: the test works in its own folder.
class TimeCardFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    }
    // Leaves the folder while folder_ still exists, as members are destroyed only after TearDown.
    void TearDown() override { QDir::setCurrent(previous_); }
    TestFolder folder_;
    ScriptedMessages msgs_;

private:
    QString previous_;
};

}  // namespace

TEST_F(TimeCardFolder, FindsTheFirstRecordOfTheIdAndMonth) {
    QByteArray bad = qlb("001", 5, 0);
    bad[0] = '\xff';  // a length byte beyond the field: clamped to 11
    folder_.write("2026_FV2.QLB", qlb("001", 4, 10) + qlb("002", 5, 20) + qlb("001", 5, 30) + qlb("001", 5, 40) + bad);
    // Records 2 and 3 both fit "001" in May, and the first wins. IDs are compared whole, so "01"
    // does not find "001".
    struct Case {
        const char* id;
        int month;
        int index;
    } cases[] = {{"001", 5, 2}, {"002", 5, 1}, {"001", 4, 0}, {"001", 6, -1}, {"003", 5, -1}, {"01", 5, -1}};
    for (const auto& c : cases) EXPECT_EQ(FindQlbRecord(c.id, 2026, c.month), c.index) << c.id << " " << c.month;
    EXPECT_EQ(FindQlbRecord("001", 2025, 5), -1);  // no file for that year

    ASSERT_TRUE(ReadQlbRecord("001", 2026, 5));
    EXPECT_EQ(QlbBuffer.overtimePay, 30);
    // The whole image has to come back, including byte 700, which belongs to none of the fields
    // set here.
    EXPECT_EQ(QlbBuffer.image, qlb("001", 5, 30));
    EXPECT_TRUE(msgs_.shown.isEmpty());
}

TEST_F(TimeCardFolder, MissingRecordsAndFilesGiveNothingWithoutAMessage) {
    // Filled beforehand to show that a failed read leaves the buffer as it was.
    QlbBuffer = QlbRecord::unpack(qlb("777", 1, 1).constData());
    EXPECT_EQ(FindQlbRecord("001", 2026, 1), -1);
    EXPECT_FALSE(ReadQlbRecord("001", 2026, 1));
    EXPECT_EQ(QlbBuffer.id.bytes, "777");
    EXPECT_TRUE(msgs_.shown.isEmpty());
    // Looking for the file must not create it.
    EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(TimeCardFolder, ARecordCutShortAtTheEndIsNotRead) {
    folder_.write("2026_fv2.qlb", qlb("001", 1, 10) + qlb("002", 1, 20).left(1520));
    EXPECT_EQ(FindQlbRecord("002", 2026, 1), -1);
    EXPECT_EQ(FindQlbRecord("001", 2026, 1), 0);
    // Both lookups met the same cut file, yet only one message appears.
    EXPECT_EQ(msgs_.shown.size(), 1);  // reported once
}
