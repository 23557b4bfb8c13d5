// Reading record images in place must answer exactly what unpacking the records and comparing their
// fields answered: clamped length bytes, bytes after the text, texts that are not ASCII, trailing
// parts of a record, the first of repeated keys.
#include "Codec.h"
#include "EmployeeListModel.h"
#include "EmployeeLookup.h"
#include "FileUtil.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "RecordScan.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TotalsModel.h"

#include <gtest/gtest.h>

using namespace kestrow;
using RecordScan::Image;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// A text field written byte by byte: length byte, then the bytes, then what follows them.
void putField(QByteArray& image, int offset, int capacity, char length, const QByteArray& bytes) {
    image[offset] = length;
    for (int i = 0; i < capacity && i < bytes.size(); ++i) image[offset + 1 + i] = bytes[i];
}

// Work-day record images whose ID and month fields are written raw.
QByteArray work(char idLength, const QByteArray& id, char monthLength, const QByteArray& month) {
    QByteArray image(WorkRecord::Size, '\0');
    putField(image, 0, 3, idLength, id);
    putField(image, 9, 6, monthLength, month);
    image[39] = char(image.size());  // a byte no field covers
    return image;
}

}  // namespace

// Each key is searched with a predicate on the unpacked record and one on the image: both find the
// same record, and findFirst gives the same record.
TEST(RecordScan, ImageSearchFindsWhatTheUnpackedSearchFinds) {
    TestFolder folder;
    ScriptedMessages msgs;
    const QByteArray sjisA = Codec::encode(u("あ"));
    QByteArray file;
    file += work(3, "001", 1, "1");
    file += work(9, "002xyz", 1, "1");            // length byte beyond the capacity: reads "002"
    file += work(2, "003", 1, "1");               // "00" with a "3" after the text
    file += work(0, "zzz", 2, "12");              // empty ID, padding not zero
    file += work(3, "001", 9, "12" + sjisA + "xyz");  // month clamped to six bytes
    file += work(char(sjisA.size()), sjisA, 1, "2");
    file += work(3, "002", 1, "1");               // repeats a key: the first one counts
    file += QByteArray("\x03" "004", 4);          // a trailing part of a record is never read
    folder.write("2026_WRK.Dat", file);
    const QString path = folder.file("2026_WRK.Dat");

    const struct {
        QByteArray id, month;
    } keys[] = {{"001", "1"}, {"002", "1"}, {"00", "1"}, {"003", "1"}, {"", "12"}, {"zzz", "12"},
                {"001", "12" + sjisA + "xy"}, {"001", "12" + sjisA + "xyz"}, {sjisA, "2"},
                {sjisA.left(1), "2"}, {"004", ""}, {"0011", "1"}};
    for (const auto& k : keys) {
        const auto unpacked = [&](const WorkRecord& r) { return r.id.bytes == k.id && r.month.bytes == k.month; };
        const auto inPlace = [&](Image r) {
            return r.textIs(RecordScan::WorkField::Id, k.id) && r.textIs(RecordScan::WorkField::Month, k.month);
        };
        const qsizetype expected = RecordFile::indexIn(RecordFile::readAll<WorkRecord>(path), unpacked);
        EXPECT_EQ(RecordFile::findIndex<WorkRecord>(path, inPlace), expected) << k.id.toHex().constData();
        EXPECT_EQ(RecordFile::findIndex<WorkRecord>(path, unpacked), expected) << k.id.toHex().constData();
        const auto found = RecordFile::findFirst<WorkRecord>(path, inPlace);
        ASSERT_EQ(found.has_value(), expected >= 0);
        if (found) {
            EXPECT_EQ(found->image, file.mid(expected * WorkRecord::Size, WorkRecord::Size));
        }
    }
    EXPECT_EQ(RecordFile::findIndex<WorkRecord>(path, [](Image) { return true; }), 0);
    EXPECT_EQ(msgs.shown.size(), 1);  // the trailing part is reported once
}

// The text helpers give what the codec gives, for every single byte and for double-byte characters
// whole, cut and followed by a byte that is no trail byte.
TEST(RecordScan, TextsAndKeysAgreeWithTheCodec) {
    QList<QByteArray> samples;
    for (int b = 0; b < 256; ++b) samples << QByteArray(1, char(b));
    for (const char* t : {"あ", "社員", "ｱｲ", "A\\~", "営業1"}) samples << Codec::encode(u(t));
    samples << QByteArray("\x82") << QByteArray("\x82" "1") << QByteArray("\x81\x7f") << QByteArray("\xfd\xfe\xff")
            << QByteArray("\xef\x40\x82\xa0") << QByteArray() << QByteArray("a\0b", 3);
    for (const QByteArray& s : samples) {
        const QString text = Codec::decode(s);
        EXPECT_EQ(RecordScan::textOf(s), text) << s.toHex().constData();
        EXPECT_EQ(Codec::decode(s), text) << "decoding again: " << s.toHex().constData();
        for (const QString& other : {text, text + u("x"), QString(), u("あ"), u("1")}) {
            EXPECT_EQ(RecordScan::textEquals(s, other), text == other) << s.toHex().constData();
            EXPECT_EQ(RecordScan::TextMatcher(other)(s), text == other) << s.toHex().constData();
        }
        EXPECT_EQ(RecordScan::keyOf(text), Codec::tryEncode(text)) << s.toHex().constData();
    }
    EXPECT_EQ(RecordScan::keyOf(u("𠮟")), std::nullopt);  // no form in code page 932
}

TEST(RecordScan, IdIndexKeepsTheFirstRecordOfEachId) {
    NameRecord a, b, c, d;
    a.id.setBytes("001");
    b.id.setBytes("002");
    c.id.setBytes("001");
    QByteArray bytes = a.pack() + b.pack() + c.pack() + d.pack();
    bytes[2 * NameRecord::Size] = 7;  // clamped: still "001"
    const RecordScan::IdIndex index(bytes, NameRecord::Size, RecordScan::NameField::Id);
    EXPECT_EQ(index.find("001"), 0);
    EXPECT_EQ(index.find("002"), NameRecord::Size);
    EXPECT_EQ(index.find(""), 3 * NameRecord::Size);
    EXPECT_EQ(index.find("003"), -1);
    EXPECT_EQ(index.find("00"), -1);
    EXPECT_EQ(index.find("0011"), -1);
    const RecordScan::IdIndex none(QByteArray(), NameRecord::Size, RecordScan::NameField::Id);
    EXPECT_EQ(none.find(""), -1);
}

// The totals read in place equal the sums of the unpacked records, for amounts ParseAmount takes in
// place and those it must look at itself (saying "無効な入力です" as often as before).
TEST(RecordScan, TotalsInPlaceEqualTheSumsOfTheUnpackedRecords) {
    const QStringList amounts = {u("1,234"), u(" 12"), u("-5"), u(" -5"), u("-"), QString(), u("1-2"),
                                 u("２３"), u("4あ5"), u("99999999999"), u("-abc"), u("abc"), u("-0"),
                                 u("2147483647"), u("00000000000007")};
    const QStringList months = {u("1"), u("6"), u("7"), u("12"), u("賞与1"), u("年調"), u("Save"), u("x賞")};
    QList<PayRecord> records;
    QByteArray bytes;
    int n = 0;
    for (const QString& month : months)
        for (const char* category : {"1", "3", "5", "6", "", "12"}) {
            PayRecord p;
            p.category.setBytes(category);
            p.month.setText(month);
            for (int k = 1; k <= 27; ++k) p.setValue(k, amounts.at((n + k) % amounts.size()));
            ++n;
            QByteArray image = p.pack();
            if (n % 7 == 0) image[20] = 20;  // value 1's length byte clamped to 14
            bytes += image;
            records << PayRecord::unpack(image.constData());
        }
    // The cut last byte of a double-byte character in a value.
    PayRecord cut = records.first();
    cut.values[1].setBytes(Codec::encode(u("1あ")).left(2));
    bytes += cut.pack();
    records << PayRecord::unpack(cut.pack().constData());

    qsizetype saidInAll = 0;
    for (const QString& period : {u("1～6月"), u("1～12月"), u("賞与合計"), u("年間合計"), u("7"), u("賞与1"), u("無い")}) {
        ScriptedMessages before;
        const TotalsModel::Totals expected = TotalsModel::SumRecords(records, period);
        const qsizetype said = before.shown.size();
        saidInAll += said;
        ScriptedMessages after;
        EXPECT_EQ(TotalsModel::SumImages(bytes, period), expected) << period.toStdString();
        EXPECT_EQ(after.shown.size(), said) << period.toStdString();
    }
    EXPECT_GT(saidInAll, 0);
}

// The employee list reads "Name.Dat" once; each row's name and the look-up's flags after the load
// are those of the name look-up.
TEST(RecordScan, EmployeeListReadsNamesOnceAndAgreesWithTheLookUp) {
    TestFolder folder;
    QByteArray infos, names;
    for (const char* id : {"003", "001", "002", "004"}) {
        InfoRecord i;
        i.id.setBytes(id);
        i.category.setBytes("1");
        i.address.setText(u("東京都"));
        infos += i.pack();
    }
    InfoRecord other;
    other.id.setBytes("005");
    other.category.setBytes("2");
    infos += other.pack();
    const struct {
        const char* id;
        const char* name;
        int32_t timeCard;
    } entries[] = {{"001", "山田", 0}, {"003", "鈴木", 1}, {"001", "二人目", 0}, {"004", "田中", 7}};
    for (const auto& e : entries) {
        NameRecord n;
        n.id.setBytes(e.id);
        n.name.setText(u(e.name));
        n.timeCardRegistered = e.timeCard;
        names += n.pack();
    }
    folder.write(InfoFileName, infos);
    folder.write(NameFileName, names);

    int nameReads = 0;
    FileUtil::SetReadObserver([&](const QString& path) { nameReads += path.endsWith(NameFileName); });
    EmployeeListModel m;
    m.ReloadList(u("1"));
    FileUtil::SetReadObserver(nullptr);
    EXPECT_EQ(nameReads, 1);
    const bool found = EmployeeFound, registered = QlbRegistered;
    ASSERT_EQ(m.GridRowCount(), 5);
    for (int r = 1; r < m.GridRowCount(); ++r) EXPECT_EQ(m.Cell(2, r), LookupEmployeeName(m.Cell(1, r))) << r;
    EXPECT_EQ(m.Cell(2, 2), QString());  // 002 has no name
    LookupEmployeeName(u("004"));          // the last row
    EXPECT_EQ(found, EmployeeFound);
    EXPECT_EQ(registered, QlbRegistered);
    EXPECT_TRUE(found && registered);
    EXPECT_EQ(m.CsvRows().at(1).at(7), u("東京都"));
}

TEST(RecordScan, CategoryIdsReadInPlaceEqualThoseOfTheUnpackedRecords) {
    TestFolder folder;
    QByteArray infos;
    const struct {
        const char* id;
        const char* category;
        const char* leaving;
    } entries[] = {{"010", "1", ""}, {"002", "1", "2024/03/31"}, {"00a", "1", ""}, {"00A", "1", ""},
                   {"002", "2", ""}, {"003", "2", "2024/03"}, {"003", "1", ""}, {"004", "\x82", ""},
                   {"005", "1", "12345"}};
    for (const auto& e : entries) {
        InfoRecord i;
        i.id.setBytes(e.id);
        i.category.setBytes(e.category);
        i.leavingDate.setBytes(e.leaving);
        infos += i.pack();
    }
    folder.write(InfoFileName, infos);
    const QList<InfoRecord> records = RecordFile::readAll<InfoRecord>(InfoFilePath());
    for (const QString& category : {u("1"), u("2"), QString(), u("3")})
        for (bool leaveOut : {false, true})
            EXPECT_EQ(CategoryIdList(category, leaveOut), CategoryIdList(records, category, leaveOut))
                << category.toStdString() << leaveOut;
}

TEST(RecordScan, PayLookUpsFindTheFirstRecordOfIdAndMonth) {
    TestFolder folder;
    QByteArray pay, fixed;
    for (int id : {7, 8, 7}) {
        PayRecord p;
        p.id = id;
        p.month.setText(u("賞与1"));
        p.setValue(1, QString::number(pay.size()));
        pay += p.pack();
        p.month.setBytes("Save");
        p.year.setBytes(QByteArray::number(id * 100 + fixed.size()));
        fixed += p.pack();
    }
    folder.write(QStringLiteral("2026") + PayFileSuffix, pay);
    Str<6> month;
    month.setText(u("賞与1"));
    EXPECT_EQ(FindStoredPay(u("2026"), 7, month)->image, pay.left(PayRecord::Size));
    EXPECT_EQ(FindStoredPay(u("2026"), 8, month)->value(1), QString::number(PayRecord::Size));
    EXPECT_FALSE(FindStoredPay(u("2026"), 9, month));
    EXPECT_FALSE(FindStoredPay(u("2025"), 7, month));
    // The ID text is converted only once the file holds a record.
    EXPECT_FALSE(FindFixedPay(u("x")));
    folder.write(KestrowDatFileName, fixed);
    EXPECT_EQ(LookupHourlyWage(u("007")), u("700"));
    EXPECT_EQ(FindFixedPay(u("8"))->image, fixed.mid(PayRecord::Size, PayRecord::Size));
    EXPECT_THROW(FindFixedPay(u("x")), ConversionError);
}
