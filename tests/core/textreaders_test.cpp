// Every reader of a file that comes from outside ends on any bytes and gives a result of a size in
// proportion to what it read: random contents made of the bytes that matter to the readers (NUL, CR,
// LF, quotes, commas, tabs, lone lead bytes of code page 932 and other bytes) go through each one.
#include "Codec.h"
#include "Errors.h"
#include "IniFile.h"
#include "MemoFiles.h"
#include "PayrollFiles.h"
#include "PhoneList.h"
#include "Records.h"
#include "ShippedTables.h"
#include "StandardRemuneration.h"
#include "TestFolder.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <random>

using namespace kestrow;

namespace {

// The same contents on every run.
class RandomContents {
public:
    // The length runs from 0 to maxLength inclusive, so empty contents turn up as well.
    QByteArray next(int maxLength = 120) {
        static const char special[] = {'\0', '\r', '\n', '"', ',', ' ', '\t', '\'', ':', 'a', '1', '.', '-',
                                       'e', '#', '[', ']', '=', ';', '\x81', '\x82', '\x9F', '\xE0', '\xEF',
                                       '\xFC', '\x80', '\xA0', '\xFD', '\xFF', '\x7F', '\x40'};
        QByteArray out;
        const int length = int(random_() % unsigned(maxLength + 1));
        // About one byte in four is drawn from all 256 values, the others from the list above. The
        // list is a braced set of chars without a terminator, so sizeof is exactly its number of
        // entries.
        for (int i = 0; i < length; ++i)
            out += random_() % 4 == 0 ? char(random_() % 256) : special[random_() % sizeof special];
        return out;
    }
    uint32_t number() { return random_(); }

private:
    // The fixed seed makes a failure repeatable, and the standard defines the output of mt19937
    // exactly. Each test creates its own object and so starts at the beginning of the sequence.
    std::mt19937 random_{20261230};
};

constexpr int Rounds = 300;

// No more rows than lines, no more text than bytes, and no NUL left in a cell.
void expectSane(const ListRows& rows, const QByteArray& content, int headingRows) {
    // CR and LF are counted separately, so a CR LF pair allows two rows; the extra 1 is for a last
    // line without an ending. With one heading row, "a\\r\\n1" may give at most 1 + 1 + 1 + 1 = 4
    // rows.
    EXPECT_LE(rows.size(), content.count('\n') + content.count('\r') + headingRows + 1) << content.toHex().constData();
    qsizetype text = 0;
    for (const QStringList& row : rows)
        for (const QString& cell : row) {
            text += cell.size();
            EXPECT_FALSE(cell.contains(QChar(0))) << content.toHex().constData();
        }
    // The allowance of 30 characters is fixed, so text that grows faster than the input still
    // fails.
    EXPECT_LE(text, content.size() + 30) << content.toHex().constData();
}

}  // namespace

TEST(TextReaders, TheListsAndMemoTextsEndOnAnyBytes) {
    RandomContents contents;
    for (int i = 0; i < Rounds; ++i) {
        const QByteArray content = contents.next();
        expectSane(PhoneList::FromContent(content), content, 1);
        expectSane(WordList::FromContent(content), content, 1);
        const QStringList lines = SplitLines(Codec::decode(content));
        // Stricter than the row limit above: empty content must give no lines at all, and a single
        // LF at most one.
        EXPECT_LE(lines.size(), content.size());
        for (const QString& line : lines) EXPECT_FALSE(line.contains(QChar(0)));
        EXPECT_LE(DatedLinesHint(content, QStringLiteral("3")).size(), content.size() + 20);
    }
    // The files themselves, through the readers that open them.
    TestFolder folder;
    // Draws on from the same generator, so these contents follow those of the first loop instead
    // of repeating them.
    for (int i = 0; i < 20; ++i) {
        const QByteArray content = contents.next();
        folder.write(QStringLiteral("memo.txt"), content);
        EXPECT_LE(MemoFiles::ReadMemoText(folder.file(QStringLiteral("memo.txt"))).size(), content.size());
        folder.write(QStringLiteral("Phone.csv"), content);
        expectSane(PhoneList::Load(folder.file(QStringLiteral("Phone.csv"))), content, 1);
        folder.write(QStringLiteral("Words.txt"), content);
        expectSane(WordList::Load(folder.file(QStringLiteral("Words.txt"))), content, 1);
        // The heading puts the random bytes into the section that the lookups below ask for, at
        // least until a random '[' line opens another.
        folder.write(QStringLiteral("Kestrow.ini"), "[User]\r\n" + content);
        const IniFile ini(folder.file(QStringLiteral("Kestrow.ini")));
        // The default is empty, so whatever comes back has to stem from the content.
        EXPECT_LE(ini.readString(QStringLiteral("User"), QStringLiteral("a"), QString()).size(), content.size());
        // The value doesn't matter here; the call only has to return without throwing.
        ini.readInteger(QStringLiteral("User"), QStringLiteral("e"), 0);
    }
}

TEST(TextReaders, TheTableSourcesEndOnAnyBytesWithARecordPerRowOrARefusal) {
    RandomContents contents;
    // A TableError counts as a proper refusal. Any other exception leaves the lambda and fails the
    // test, and accepted input must produce whole records, no more than there are lines.
    const auto build = [](auto builder, const QByteArray& tsv, int recordSize) {
        try {
            const QByteArray out = builder(tsv, QStringLiteral("source"));
            EXPECT_EQ(out.size() % recordSize, 0);
            EXPECT_LE(out.size() / recordSize, tsv.count('\n') + 1);
        } catch (const ShippedTables::TableError&) {
        }
    };
    for (int i = 0; i < Rounds; ++i) {
        const QByteArray rows = contents.next();
        // A valid heading goes first so that the random bytes get as far as the parsing of rows.
        build(ShippedTables::buildTax1, "code\trate\tamount\tthreshold\n" + rows, Tax1Record::Size);
        build(ShippedTables::buildTax2, "dependants\trate\tlowest\n" + rows, Tax2Record::Size);
        build(ShippedTables::buildInsurance, "kind\tgrade\tvalue\tlower\n" + rows, InsuranceRecord::Size);
        // Without the heading, the random bytes stand where the heading is expected.
        build(ShippedTables::buildInsurance, rows, InsuranceRecord::Size);
    }
}

TEST(TextReaders, AnInsuranceTableOfAnyValuesIsGradedOrRefused) {
    RandomContents contents;
    TestFolder folder;
    const char* kinds[] = {"2", "R1", "R2", "x"};
    const int32_t grades[] = {1, 100, 200, 7};
    for (int i = 0; i < Rounds; ++i) {
        QByteArray bytes;
        // Between 0 and 5 records, so an empty file is among the cases.
        for (uint32_t k = contents.number() % 6; k > 0; --k) {
            InsuranceRecord r;
            // Kind and grade are drawn independently, which also gives pairs the grading ignores,
            // such as "R1" with grade 7.
            r.kind.setBytes(kinds[contents.number() % 4]);
            r.grade = grades[contents.number() % 4];
            char value[6];
            // Any six bytes may form the value, including ones that fromDouble might not produce.
            for (char& b : value) b = char(contents.number());
            r.value = Real6::fromBytes(value);
            r.lower = int32_t(contents.number() % 700000);
            bytes += r.pack();
        }
        folder.write(InsuranceFileName, bytes);
        std::optional<InsuranceTable> table;
        try {
            table = InsuranceTable::Load(InsuranceFilePath());
        } catch (const InsuranceTableError& e) {
            EXPECT_TRUE(e.message().contains(InsuranceFileName));
            continue;
        }
        // The file exists, so an empty optional is not accepted here: loading either throws or
        // delivers a table.
        ASSERT_TRUE(table);
        // Lower bounds stay below 700,000, so INT32_MAX reaches every band, while 0 and 1 reach
        // hardly any.
        for (const int32_t remuneration : {0, 1, 300000, INT32_MAX}) {
            const Grading g = StandardRemuneration(*table, remuneration);
            // Nothing is caught from here on: a ConversionError would mean that loading let
            // through an amount or factor it has to refuse. The premiums themselves are discarded.
            const int32_t health = g.healthStandard();
            if (g.healthFactor) PremiumFromFactor(health, *g.healthFactor);
            if (g.pensionFactor) PremiumFromFactor(g.standardAmount, *g.pensionFactor);
            // Cannot overflow by itself: even INT32_MAX at this rate gives only about 88 million.
            HealthPremiumFromRate(health, 82);
            PensionPremiumFromRate(g.standardAmount, 1735);
        }
    }
}
