/*
 * Checks the insurance and tax tables from both ends. The fixture builds all of them into a fresh
 * folder before each of its tests, which then read the files back through RecordFile and the
 * record types, so writer and reader are held to one layout. The last test hands small
 * tab-separated texts straight to the builders and expects a TableError for malformed ones.
 */
#include "RecordFile.h"
#include "Records.h"
#include "ShippedTables.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// Builds the shipped tables from the project's sources into a fresh program folder.
class ShippedTablesTest : public ::testing::Test {
protected:
    // KESTROW_DATA_DIR must be defined by the build as a string literal, since QStringLiteral
    // takes nothing else.
    void SetUp() override { ShippedTables::buildAll(QStringLiteral(KESTROW_DATA_DIR), folder_.path()); }
    TestFolder folder_;
};

}  // namespace

TEST_F(ShippedTablesTest, TheInsuranceTableHoldsFiftyGradesAndTwoFactors) {
    const QList<InsuranceRecord> rows = RecordFile::readAll<InsuranceRecord>(folder_.file("Insurance.Dat"));
    ASSERT_EQ(rows.size(), 52);
    // The file is records and nothing more: 52 times the record size leaves no room for a header
    // or trailer.
    EXPECT_EQ(folder_.read("Insurance.Dat").size(), 52 * InsuranceRecord::Size);
    for (int g = 0; g < 50; ++g) {
        EXPECT_EQ(rows[g].kind.bytes, "2");
        EXPECT_EQ(rows[g].grade, g + 1);
    }
    EXPECT_EQ(rows[0].value.value(), 58000.0L);
    EXPECT_EQ(rows[0].lower, 0);
    // Compared as raw bytes, which pins the stored byte order as well as the number.
    EXPECT_EQ(rows[32].value.toByteArray(), QByteArray::fromHex("94000000 0B10"));  // grade 33: 590000
    EXPECT_EQ(rows[32].lower, 575000);
    EXPECT_EQ(rows[49].value.value(), 1390000.0L);
    EXPECT_EQ(rows[50].kind.bytes + QByteArray::number(rows[50].grade), "R1100");
    // 0.04925 has no exact binary form, so the expected value is rounded to Real6 in the same way.
    // Whole numbers such as 58000 are exact and can be compared directly.
    EXPECT_EQ(rows[50].value, Real6::fromDouble(0.04925L));
    EXPECT_EQ(rows[51].kind.bytes + QByteArray::number(rows[51].grade), "R2200");
    EXPECT_EQ(rows[51].value, Real6::fromDouble(0.0915L));
}

TEST_F(ShippedTablesTest, TheTaxTablesHoldTheirRowsInFileOrder) {
    const QList<Tax1Record> tax1 = RecordFile::readAll<Tax1Record>(folder_.file("Tax1.Dat"));
    ASSERT_EQ(tax1.size(), 18);
    EXPECT_EQ(tax1[1].code.bytes, "2");
    EXPECT_EQ(tax1[1].rate.value(), 30.0L);
    EXPECT_EQ(tax1[1].amount.value(), 6667.0L);
    EXPECT_EQ(tax1[1].threshold.value(), 158334.0L);
    // Code 99 stands at row 5, ahead of code 11 at row 11, so a table sorted by code would fail
    // here.
    EXPECT_EQ(tax1[5].code.bytes, "99");
    EXPECT_EQ(tax1[11].code.bytes, "11");
    EXPECT_EQ(tax1[11].rate, Real6::fromDouble(5.105L));
    EXPECT_EQ(tax1[17].code.bytes, "17");
    EXPECT_EQ(folder_.read("Tax1.Dat").left(2), QByteArray(2, '\0'));

    const QList<Tax2Record> tax2 = RecordFile::readAll<Tax2Record>(folder_.file("Tax2.Dat"));
    ASSERT_EQ(tax2.size(), 200);
    EXPECT_EQ(tax2[0].dependants.bytes, "0");
    EXPECT_EQ(tax2[0].rate, Real6::fromDouble(2.042L));
    EXPECT_EQ(tax2[0].lowest, 82000);
    EXPECT_EQ(tax2[199].dependants.bytes, "9");
    EXPECT_EQ(tax2[199].lowest, 3717000);
}

TEST(ShippedTables, CommentsAndHeadingsAreSkippedAndMalformedLinesRefusedWithTheirLineNumber) {
    // Of these four lines only the last gives a record, and the lines end in CR LF; the malformed
    // texts below use LF alone.
    const QByteArray good = "# comment\r\ndependants\trate\tlowest\r\n\r\n3\t2.042\t181000\r\n";
    const QByteArray built = ShippedTables::buildTax2(good, "t");
    ASSERT_EQ(built.size(), Tax2Record::Size);
    EXPECT_EQ(Tax2Record::unpack(built.constData()).lowest, 181000);

    struct Case {
        QByteArray tsv;
        const char* where;
    } bad[] = {
        {"dependants\trate\n0\t1\t2\n", "t:1:"},                 // wrong headings
        {"#x\ndependants\trate\tlowest\n0\t1\n", "t:3:"},        // a column missing
        {"dependants\trate\tlowest\n0\t1\t2\t3\n", "t:2:"},      // one too many
        {"dependants\trate\tlowest\n0\t1,5\t2\n", "t:2:"},       // not a number
        {"dependants\trate\tlowest\n0\t1\t2x\n", "t:2:"},
        {"dependants\trate\tlowest\n0\t1\t99999999999\n", "t:2:"},
        {"dependants\trate\tlowest\n10\t1\t2\n", "t:2:"},        // text too long for its field
        {"dependants\trate\tlowest\n\t1\t2\n", "t:2:"},
        {"# only a comment\n", "t:"},
    };
    for (const auto& c : bad) {
        // A try block rather than EXPECT_THROW, because the message is examined too. ADD_FAILURE
        // marks a text that was accepted and lets the loop go on to the next.
        try {
            ShippedTables::buildTax2(c.tsv, "t");
            ADD_FAILURE() << "accepted: " << c.tsv.constData();
        } catch (const ShippedTables::TableError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.where))) << qPrintable(e.message());
        }
    }
    // The other two builders refuse as well: a code of four characters, and an amount in exponent
    // form, although 5.8e4 would be the valid 58000.
    EXPECT_THROW(ShippedTables::buildTax1("code\trate\tamount\tthreshold\n1234\t0\t0\t0\n", "t"),
                 ShippedTables::TableError);
    EXPECT_THROW(ShippedTables::buildInsurance("kind\tgrade\tvalue\tlower\n2\t1\t5.8e4\t0\n", "t"),
                 ShippedTables::TableError);
}
