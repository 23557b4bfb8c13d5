/*
 * Follows fixed pay from the field texts to the stored bytes and back, then through the file that
 * keeps it. BuildFixedPayRecord checks the ID and lays the texts out in the form of a pay record,
 * FixedPayFieldTexts reverses this, and saving, finding and deleting work on the record by its
 * number. MayToJulyAverage and CategoryIdList read pay and information files, which the tests
 * write into a TestFolder first.
 */
#include "Errors.h"
#include "FixedPayData.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// Value 12 is the pay total, the figure that MayToJulyAverage works from. Year and category are
// fixed, so the tests vary only ID, month and total.
PayRecord pay(int id, const char* month, const char* total) {
    PayRecord r;
    r.category.setBytes("1");
    r.id = id;
    r.year.setBytes("2026");
    r.month.setText(QString::fromUtf8(month));
    r.setValue(12, QString::fromUtf8(total));
    return r;
}

InfoRecord info(const char* id, const char* category, const char* leaving = "") {
    InfoRecord r;
    r.id.setBytes(id);
    r.category.setBytes(category);
    r.leavingDate.setBytes(leaving);
    return r;
}

template <class T>
QByteArray images(std::initializer_list<T> records) {
    QByteArray out;
    for (const T& r : records) out += r.pack();
    return out;
}

}  // namespace

TEST(FixedPayData, RecordFromFieldTexts) {
    // The 22 fields skip the total, so indexes 0 to 10 become values 1 to 11 and indexes 11 to 21
    // become values 13 to 23.
    FixedPayValues values;
    values[0] = QStringLiteral("250,000");
    values[2] = QStringLiteral("0");        // stored empty
    values[10] = QStringLiteral("12,300");  // commuting allowance, value 11
    values[11] = QStringLiteral("9,850");   // health insurance, value 13
    values[21] = QStringLiteral("-1,000");  // deduction 11, value 23
    const FixedPayRecord r = BuildFixedPayRecord(QStringLiteral("2"), QStringLiteral("007"), values,
                                                 QStringLiteral("1,250"));
    const QByteArray image = r.pack();
    ASSERT_EQ(image.size(), PayRecord::Size);
    EXPECT_EQ(image.mid(0, 2), QByteArray("\x01" "2", 2));
    EXPECT_EQ(RecordBytes::readInt32(image.constData(), 4), 7);
    // The hourly wage sits in the year field, without its comma because only four characters fit;
    // the amounts further on keep theirs.
    EXPECT_EQ(image.mid(8, 5), QByteArray("\x04" "1250"));
    EXPECT_EQ(image.mid(13, 5), QByteArray("\x04" "Save"));
    // Value k starts at 20 + 15 * (k - 1) with its length byte: value 1 at 20, value 13 at 200,
    // value 23 at 350.
    EXPECT_EQ(image.mid(20, 8), QByteArray("\x07" "250,000"));
    EXPECT_EQ(image.at(20 + 15 * 2), '\0');               // value 3 "0" stored empty
    EXPECT_EQ(image.mid(20 + 15 * 10, 7), QByteArray("\x06" "12,300"));
    EXPECT_EQ(image.at(20 + 15 * 11), '\0');              // pay total empty
    EXPECT_EQ(image.mid(20 + 15 * 12, 6), QByteArray("\x05" "9,850"));
    EXPECT_EQ(image.mid(20 + 15 * 22, 7), QByteArray("\x06" "-1,000"));
    for (int k = 24; k <= 27; ++k) EXPECT_EQ(image.at(20 + 15 * (k - 1)), '\0') << k;
    // The way back skips value 12 again, and the "0" given at index 2 returns as an empty text.
    EXPECT_EQ(FixedPayFieldTexts(r), (FixedPayValues{values[0], {}, {}, {}, {}, {}, {}, {}, {}, {}, values[10],
                                                     values[11], {}, {}, {}, {}, {}, {}, {}, {}, {}, values[21]}));
}

TEST(FixedPayData, OnlyIdsFrom001To999MakeARecord) {
    // " 12" and "+12" have three characters and would pass as the number 12 in a plain conversion,
    // so each character has to be a digit.
    struct Case {
        const char* id;
        int number;  // 0: refused
    } cases[] = {
        {"001", 1}, {"999", 999}, {"042", 42}, {"000", 0}, {"-12", 0}, {"12", 0},
        {"1000", 0}, {"", 0},     {"ab1", 0},  {" 12", 0}, {"+12", 0},
    };
    for (const Case& c : cases) {
        const QString id = QString::fromUtf8(c.id);
        if (c.number == 0) {
            EXPECT_THROW(BuildFixedPayRecord(QStringLiteral("1"), id, {}, {}), ConversionError) << c.id;
        } else {
            EXPECT_EQ(BuildFixedPayRecord(QStringLiteral("1"), id, {}, {}).id, c.number) << c.id;
        }
    }
}

TEST(FixedPayData, HourlyWageFitsFourDigits) {
    // An empty wage fits. The comma is not counted, so "9,999" is four characters.
    EXPECT_TRUE(HourlyWageFits(QString()));
    EXPECT_TRUE(HourlyWageFits(QStringLiteral("9,999")));
    EXPECT_FALSE(HourlyWageFits(QStringLiteral("12,000")));  // would be stored as 1200
    EXPECT_FALSE(HourlyWageFits(QStringLiteral("-1,000")));  // "-1000" holds five characters
}

TEST(FixedPayData, FindAndDeleteTheRecordOfTheId) {
    TestFolder folder;
    ScriptedMessages messages;
    FixedPayRecord one = BuildFixedPayRecord(QStringLiteral("1"), QStringLiteral("001"), {}, QStringLiteral("900"));
    // Shares number 1 and the file with the first fixed-pay record, so finding and deleting have
    // to tell the two kinds apart.
    CheckStateRecord chk;
    chk.id = 1;
    ASSERT_TRUE(SaveCheckStateRecord(chk));
    ASSERT_TRUE(SaveFixedPayRecord(one));
    ASSERT_TRUE(SaveFixedPayRecord(BuildFixedPayRecord(QStringLiteral("1"), QStringLiteral("002"), {}, {})));
    ASSERT_TRUE(FindFixedPayRecord(1));
    EXPECT_EQ(FindFixedPayRecord(1)->year.text(), QStringLiteral("900"));
    EXPECT_FALSE(FindFixedPayRecord(3));
    EXPECT_TRUE(DeleteFixedPayRecord(1));
    // Nothing is left to delete: the check state of the same number must not be taken instead.
    EXPECT_FALSE(DeleteFixedPayRecord(1));
    EXPECT_EQ(folder.read(KestrowDatFileName).size(), 2 * PayRecord::Size);  // the check states stay
    EXPECT_TRUE(DeleteFixedPayRecord(2));
    EXPECT_EQ(folder.read(KestrowDatFileName).size(), PayRecord::Size);
}

TEST(FixedPayData, MayToJulyAverage) {
    TestFolder folder;
    ScriptedMessages messages;
    EXPECT_FALSE(MayToJulyAverage(QStringLiteral("2026"), 1));  // no pay file
    EXPECT_FALSE(MayToJulyAverage(QString(), 1));               // no working year yet
    folder.write(QStringLiteral("2026_Pay.Dat"),
                 images<PayRecord>({pay(1, "5", "300,000"), pay(1, "6", "310,000"), pay(2, "7", "999,999"),
                                    pay(1, "4", "1,000,000"), pay(1, "賞与5", "1,000,000"),
                                    pay(1, "7", "300,001")}));
    // Only months 5, 6 and 7 of ID 1 count: 300,000 + 310,000 + 300,001 = 910,001, and a third of
    // it is rounded to 303,334. Month 4, the bonus "賞与5" and the record of ID 2 stay out.
    EXPECT_EQ(MayToJulyAverage(QStringLiteral("2026"), 1), 303334);  // 910,001 ÷ 3
    folder.write(QStringLiteral("2026_Pay.Dat"), images<PayRecord>({pay(1, "5", "300,000"), pay(1, "6", "300,001")}));
    // The sum is divided by the months found, here two and not three. The small addition makes
    // sure that a half goes up.
    EXPECT_EQ(MayToJulyAverage(QStringLiteral("2026"), 1), 300001);  // 300,000.5 + 0.0001
    EXPECT_FALSE(MayToJulyAverage(QStringLiteral("2026"), 3));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(FixedPayData, CategoryIdListSortedWithoutRetired) {
    TestFolder folder;
    // The records are out of order, so the sorted lists below do not simply repeat the file.
    folder.write(InfoFileName, images<InfoRecord>({info("003", "1"), info("001", "1"), info("002", "1", "2020/03/31"),
                                                   info("004", "2"), info("005", "1", "12345")}));
    const QStringList all{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("005")};
    // With false, 002 stays in the list despite its leaving date; with true it drops out.
    EXPECT_EQ(CategoryIdList(QStringLiteral("1"), false), all);
    EXPECT_EQ(CategoryIdList(QStringLiteral("1"), true),
              (QStringList{QStringLiteral("001"), QStringLiteral("003"), QStringLiteral("005")}));  // 5 bytes: still here
    EXPECT_EQ(CategoryIdList(QStringLiteral("2"), true), QStringList{QStringLiteral("004")});
}
