/*
 * Checks that fixed-size binary records keep their bytes when they are read from a file image and
 * written back. A table of layouts gives each record type its size, its text fields and two
 * functions, and one test sends noisy images through unpack and pack for the whole table. The
 * other tests set or read single bytes to pin sizes, number offsets, byte order and flags, and
 * then the rules for cutting, zeroing and keeping bytes when a field changes. The offsets are
 * written by hand, so a changed record needs its row changed too.
 */
#include "TimeCardImport.h"
#include "Errors.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <QList>
#include <functional>
#include <vector>

using namespace kestrow;

namespace {

// A length byte at offset is followed by capacity bytes of text, so the field takes capacity + 1
// bytes. {4, 20} has its length at 4 and its text at 5 to 24.
struct TextField {
    int offset;
    int capacity;
};

// Every layout with the places of its text fields: a noisy image must come back byte for byte, except
// that a length byte beyond its field's capacity comes back clamped.
struct Layout {
    const char* name;
    int size;
    std::vector<TextField> texts;
    std::function<QByteArray(const char*)> roundTrip;
    // Must return the texts in the order of the texts list above, since the test pairs the two by
    // index.
    std::function<QList<QByteArray>(const char*)> textsRead;
};

template <class T>
std::function<QByteArray(const char*)> roundTripOf() {
    return [](const char* image) { return T::unpack(image).pack(); };
}

std::vector<Layout> layouts() {
    std::vector<TextField> pay = {{0, 1}, {8, 4}, {13, 6}};
    // The 27 values lie 15 bytes apart, a length byte and 14 of text each. The first starts at 20,
    // the last at 20 + 15 * 26 = 410 and ends at 424, which leaves three bytes at the end of the
    // 428.
    for (int k = 0; k < 27; ++k) pay.push_back({20 + 15 * k, 14});
    return {
        {"NameRecord", 36, {{0, 3}, {4, 20}}, roundTripOf<NameRecord>(),
         [](const char* i) { auto r = NameRecord::unpack(i); return QList<QByteArray>{r.id.bytes, r.name.bytes}; }},
        {"InfoRecord", 272,
         {{0, 3}, {4, 1}, {6, 7}, {14, 60}, {75, 14}, {90, 12}, {103, 12}, {116, 12}, {129, 12}, {148, 60}, {209, 60}},
         roundTripOf<InfoRecord>(),
         [](const char* i) {
             auto r = InfoRecord::unpack(i);
             return QList<QByteArray>{r.id.bytes, r.category.bytes, r.postalCode.bytes, r.address.bytes,
                                      r.telephone.bytes, r.birthDate.bytes, r.yearEndAdjustment.bytes,
                                      r.entryDate.bytes, r.leavingDate.bytes, r.dependantNames.bytes,
                                      r.remarks.bytes};
         }},
        {"PayRecord", 428, pay, roundTripOf<PayRecord>(),
         [](const char* i) {
             auto r = PayRecord::unpack(i);
             QList<QByteArray> t{r.category.bytes, r.year.bytes, r.month.bytes};
             for (const auto& v : r.values) t.append(v.bytes);
             return t;
         }},
        {"WorkRecord", 40, {{0, 3}, {4, 4}, {9, 6}, {16, 5}, {22, 5}, {28, 5}, {34, 5}}, roundTripOf<WorkRecord>(),
         [](const char* i) {
             auto r = WorkRecord::unpack(i);
             return QList<QByteArray>{r.id.bytes, r.year.bytes, r.month.bytes, r.daysWorked.bytes,
                                      r.daysAbsent.bytes, r.paidLeaveTaken.bytes, r.paidLeaveYear.bytes};
         }},
        {"RHRecord", 32, {{0, 3}, {4, 1}, {6, 4}, {11, 6}}, roundTripOf<RHRecord>(),
         [](const char* i) {
             auto r = RHRecord::unpack(i);
             return QList<QByteArray>{r.id.bytes, r.category.bytes, r.year.bytes, r.month.bytes};
         }},
        {"InsuranceRecord", 20, {{0, 3}}, roundTripOf<InsuranceRecord>(),
         [](const char* i) { return QList<QByteArray>{InsuranceRecord::unpack(i).kind.bytes}; }},
        {"Tax1Record", 24, {{2, 3}}, roundTripOf<Tax1Record>(),
         [](const char* i) { return QList<QByteArray>{Tax1Record::unpack(i).code.bytes}; }},
        {"Tax2Record", 16, {{2, 1}}, roundTripOf<Tax2Record>(),
         [](const char* i) { return QList<QByteArray>{Tax2Record::unpack(i).dependants.bytes}; }},
        {"QlbRecord", 1568, {{0, 11}}, roundTripOf<QlbRecord>(),
         [](const char* i) { return QList<QByteArray>{QlbRecord::unpack(i).id.bytes}; }},
    };
}

// Repeatable pseudo-random bytes: the same size and seed give the same image, so a failure can be
// run again from the seed in its message. Unsigned arithmetic wraps by definition, and the byte is
// taken from bits 16 to 23 because the low bits of such a generator repeat after short cycles.
QByteArray noise(int size, unsigned seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = static_cast<char>(seed >> 16);
    }
    return b;
}

}  // namespace

TEST(Records, SizesAreTheFileRecordSizes) {
    EXPECT_EQ(NameRecord::Size, 36);
    EXPECT_EQ(InfoRecord::Size, 272);
    EXPECT_EQ(PayRecord::Size, 428);
    EXPECT_EQ(WorkRecord::Size, 40);
    EXPECT_EQ(RHRecord::Size, 32);
    EXPECT_EQ(InsuranceRecord::Size, 20);
    EXPECT_EQ(Tax1Record::Size, 24);
    EXPECT_EQ(Tax2Record::Size, 16);
    EXPECT_EQ(QlbRecord::Size, 1568);
}

TEST(Records, ImagesReadAndWriteBackByteForByteWithLengthBytesClamped) {
    for (const Layout& l : layouts()) {
        for (unsigned seed : {1u, 2u, 3u}) {
            QByteArray image = noise(l.size, seed);
            QByteArray expected = image;
            for (size_t i = 0; i < l.texts.size(); ++i) {
                // The remainder spreads the lengths from 0 to the capacity: field 1 with capacity
                // 1 gets 1, field 15 with capacity 14 gets 15 % 15 = 0, an empty text.
                const TextField f = l.texts[i];
                // seed 1: every length byte valid; seeds 2, 3: the noise, often beyond the capacity.
                if (seed == 1) image[f.offset] = expected[f.offset] = static_cast<char>(i % (f.capacity + 1));
                // Read as unsigned, or a length byte from 0x80 up would count as negative where
                // char is signed and win the minimum; 0xff in a field of 3 becomes 3.
                expected[f.offset] = static_cast<char>(std::min<int>(static_cast<uint8_t>(image[f.offset]), f.capacity));
            }
            EXPECT_EQ(l.roundTrip(image.constData()), expected) << l.name << " seed " << seed;
            const QList<QByteArray> texts = l.textsRead(image.constData());
            // Stops here on a mismatch, as the loop below indexes both lists.
            ASSERT_EQ(texts.size(), static_cast<qsizetype>(l.texts.size())) << l.name;
            for (size_t i = 0; i < l.texts.size(); ++i) {
                const TextField f = l.texts[i];
                EXPECT_EQ(texts[static_cast<qsizetype>(i)],
                          image.mid(f.offset + 1, static_cast<uint8_t>(expected[f.offset])))
                    << l.name << " text at " << f.offset;
            }
        }
    }
}

TEST(Records, NumbersAndFlagsSitAtTheirOffsets) {
    QByteArray name(36, '\0');
    name[28] = 1;
    // Little-endian: 05 at 32 and 80 at 35 make 0x80000005, so the top bit has to survive in the
    // signed field.
    name[32] = '\x05';
    name[35] = '\x80';
    const NameRecord n = NameRecord::unpack(name.constData());
    EXPECT_EQ(n.registered, 1);
    EXPECT_EQ(n.timeCardRegistered, static_cast<int32_t>(0x80000005u));

    QByteArray info(272, '\0');
    info[144] = 3;
    EXPECT_EQ(InfoRecord::unpack(info.constData()).dependants, 3);

    PayRecord p;
    p.id = 7;
    p.setValue(27, QStringLiteral("1:30"));
    const QByteArray pi = p.pack();
    EXPECT_EQ(pi.mid(4, 4), QByteArray::fromHex("07000000"));
    // Value 27 has index 26. The literal is split so that the hex escape ends after 04 and does
    // not swallow the 1.
    EXPECT_EQ(pi.mid(20 + 15 * 26, 5), QByteArray("\x04" "1:30"));

    RHRecord rh;
    rh.grossPay = 250000;
    rh.employmentInsurance = -1;
    rh.insuredAccident = true;
    const QByteArray ri = rh.pack();
    // 250000 is 0x0003d090, stored low byte first; then -1 as four ff bytes, then the flags at 28,
    // 29 and 30 and a zero byte.
    EXPECT_EQ(ri.mid(20, 12), QByteArray::fromHex("90d00300ffffffff00010000"));

    QByteArray ins(20, '\0');
    // A six-byte real: the exponent byte comes first, with 0x81 meaning 2^0, and the sign is the
    // top bit of the last byte. 0x94 gives 2^19 = 524288, the fraction bits 0x100b give 1.125 +
    // 11/32768, and the product is 589824 + 176 = 590000.
    ins.replace(8, 6, QByteArray::fromHex("94000000 0B10"));
    ins[16] = '\x18';
    ins[17] = '\xc6';
    ins[18] = '\x08';
    const InsuranceRecord ir = InsuranceRecord::unpack(ins.constData());
    EXPECT_EQ(ir.value.value(), 590000.0L);
    EXPECT_EQ(ir.lower, 575000);

    Tax1Record t1;
    t1.rate = Real6::fromDouble(1);
    t1.amount = Real6::fromDouble(-1);
    t1.threshold = Real6::fromDouble(590000);
    EXPECT_EQ(t1.pack().mid(6).toHex(), QByteArray("810000000000" "810000000080" "94000000" "0b10"));

    Tax2Record t2;
    t2.rate = Real6::fromDouble(0.5);
    t2.lowest = 82000;
    // The real ends at 9, two zero bytes follow, and 82000 = 0x00014050 starts at 12.
    EXPECT_EQ(t2.pack().mid(4).toHex(), QByteArray("800000000000" "0000" "50400100"));

    QByteArray qlb(1568, '\0');
    qlb[12] = '\x0c';
    qlb[1508] = 1;
    // The second byte of the number that starts at 1512, hence 256.
    qlb[1513] = 1;
    qlb[1519] = '\x7f';
    const QlbRecord q = QlbRecord::unpack(qlb.constData());
    EXPECT_EQ(q.month, 12);
    EXPECT_EQ(q.overtimePay, 1);
    EXPECT_EQ(q.daysWorked, 256);
    EXPECT_EQ(q.overtimeMinutes, 0x7f000000);
}

TEST(Records, NewRecordsAreZerosButTheirFields) {
    NameRecord n;
    n.id.setText(QStringLiteral("001"));
    QByteArray expected(36, '\0');
    expected.replace(0, 4, "\x03" "001");
    expected[28] = 1;  // this program's registration
    EXPECT_EQ(n.pack(), expected);
    EXPECT_EQ(PayRecord().pack(), QByteArray(428, '\0'));
}

TEST(Records, TextsAreCutToTheFieldCapacityInBytes) {
    Str<3> id;
    id.setText(QStringLiteral("あい"));  // 4 bytes: the cut falls inside the second character
    // 82 a0 is the first character and 82 the lead byte of the second. The stored bytes keep the
    // half character, while text() drops it.
    EXPECT_EQ(id.bytes, QByteArray("\x82\xa0\x82"));
    EXPECT_EQ(id.text(), QStringLiteral("あ"));

    NameRecord n;
    // Four two-byte characters and 16 letters make 24 bytes; the cut to 20 leaves 8 + 12, so the
    // letters end at L.
    n.name.setText(QStringLiteral("山田太郎ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(n.name.bytes.size(), 20);
    EXPECT_EQ(n.pack().at(4), 20);
    EXPECT_EQ(NameRecord::unpack(n.pack().constData()).name.text(), QStringLiteral("山田太郎ABCDEFGHIJKL"));

    EXPECT_THROW(n.name.setText(QStringLiteral("名前😀")), EncodingError);
}

TEST(Records, AChangedTextZeroesTheRestOfItsFieldAndAnUnchangedOneKeepsIt) {
    QByteArray image(40, '\0');
    image.replace(16, 6, "\x01" "3zzzz");  // days worked "3", leftovers after the text
    image.replace(22, 6, "\x01" "1yyyy");
    WorkRecord w = WorkRecord::unpack(image.constData());
    w.daysWorked.setText(QStringLiteral("2.5"));
    const QByteArray out = w.pack();
    // The explicit size 6 keeps the trailing zeros, which the literal would lose without it.
    EXPECT_EQ(out.mid(16, 6), QByteArray("\x03" "2.5\0\0", 6));
    EXPECT_EQ(out.mid(22, 6), QByteArray("\x01" "1yyyy"));
}

TEST(Records, BooleansKeepTheirByteUnlessTheirTruthChanges) {
    QByteArray image(32, '\0');
    // The byte 2 reads as true but differs from the 1 that a newly set flag writes, so an unwanted
    // rewrite would show.
    image[28] = 2;
    image[29] = 1;
    RHRecord r = RHRecord::unpack(image.constData());
    EXPECT_TRUE(r.insuredEmployment);
    r.insuredAccident = false;
    r.elderly = true;
    const QByteArray out = r.pack();
    EXPECT_EQ(out.mid(28, 3), QByteArray("\x02\x00\x01", 3));
}
