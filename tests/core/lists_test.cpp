/*
 * Checks the two small editable lists, words and phone numbers, and the commands that work on
 * their rows. Both lists share one shape, a ListRows whose first row is the heading, but the word
 * file holds entries alone while the phone file also stores its heading line. The file tests run
 * inside a temporary folder made the current directory, write or save a file, load it and compare
 * rows or raw bytes. They cover round trips, foreign input, line breaks and NUL bytes in cells,
 * failed saves and the upper bound on rows.
 */
#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FullDisk.h"
#include "PhoneList.h"
#include "TestFolder.h"
#include "WordList.h"
#include "TextFormats.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// Gives the bytes the list files are expected to hold for a text, so expectations can be written
// in readable form.
QByteArray S(const char* utf8) { return Codec::encode(U(utf8)); }

// Runs a test in its own folder as current directory, where the lists are opened by bare name.
struct ListFixture : ::testing::Test {
    TestFolder folder;
    // Taken when the fixture is constructed, before SetUp changes the directory.
    QString previous = QDir::currentPath();
    void SetUp() override { QDir::setCurrent(folder.path()); }
    // Runs before the members are destroyed, so the process has left the folder by the time its
    // TestFolder goes away.
    void TearDown() override { QDir::setCurrent(previous); }
};

}  // namespace

TEST_F(ListFixture, TheWordListRoundTripsItsLinesInBytes) {
    EXPECT_EQ(WordList::Load(), WordList::Empty());
    // One heading row and nine blank entry rows; this is what a missing file gives.
    EXPECT_EQ(WordList::Empty().size(), 10);

    const QByteArray bytes = S("ありがとう\r\n\r\nお世話になります\r\n");
    folder.write(QStringLiteral("Words.txt"), bytes);
    const ListRows rows = WordList::Load();
    // The heading "Words" is added on loading and left out on saving, so the first line of the
    // file is row 1. The empty line in the middle survives as an empty cell.
    EXPECT_EQ(rows, (ListRows{{QStringLiteral("Words")}, {U("ありがとう")}, {QString()}, {U("お世話になります")}}));
    WordList::Save(rows);
    EXPECT_EQ(folder.read(QStringLiteral("Words.txt")), bytes);

    // An empty last cell is an empty last line; an empty file still gives one row to type in.
    WordList::Save({{QStringLiteral("Words")}, {QStringLiteral("a")}, {QString()}});
    EXPECT_EQ(folder.read(QStringLiteral("Words.txt")), QByteArray("a\r\n\r\n"));
    // Heading, "a" and the empty last line: the final line break ends a row and does not start a
    // fourth.
    EXPECT_EQ(WordList::Load().size(), 3);
    folder.write(QStringLiteral("Words.txt"), "");
    EXPECT_EQ(WordList::Load(), (ListRows{{QStringLiteral("Words")}, {QString()}}));
    // The file is found whatever the case of its name.
    QFile::remove(folder.file(QStringLiteral("Words.txt")));
    folder.write(QStringLiteral("WORDS.TXT"), "x\r\n");
    // value(1) gives an empty list if the row is missing, so a file that is not found fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(WordList::Load().value(1), QStringList{QStringLiteral("x")});
}

TEST_F(ListFixture, ThePhoneListReadsBackWhatItWrote) {
    EXPECT_EQ(PhoneList::Load(), PhoneList::Empty());
    const ListRows rows{
        {QStringLiteral("Name"), QStringLiteral("Tel"), U("備考")},
        {U("山田 太郎"), QStringLiteral("03-1234-5678"), U("営業部")},
        {QStringLiteral("Office:A"), QStringLiteral("10:00-18:00"), QStringLiteral("9:00 open")},
        {QStringLiteral("'quoted:already"), QStringLiteral("say \"hi\""), QStringLiteral("a \"remark\", too")},
        {QString(), QString(), QString()},
    };
    PhoneList::Save(rows);
    const QByteArray written = folder.read(QStringLiteral("Phone.csv"));
    // In the first two columns a cell with a colon is written behind an apostrophe, which loading
    // takes off again: "10:00-18:00" becomes "'10:00-18:00". A cell that already starts with an
    // apostrophe gets a second one, or the user's own would be lost on reading. The third column
    // is written without it, and quotes inside a cell are doubled.
    EXPECT_EQ(written, S("\"Name\",\"Tel\",\"備考\"\r\n"
                         "\"山田 太郎\",\"03-1234-5678\",\"営業部\"\r\n"
                         "\"'Office:A\",\"'10:00-18:00\",\"9:00 open\"\r\n"
                         "\"''quoted:already\",\"say \"\"hi\"\"\",\"a \"\"remark\"\", too\"\r\n"
                         "\"\",\"\",\"\"\r\n"));
    EXPECT_EQ(PhoneList::Load(), rows);
    // Loading and saving once more must give the same bytes, so apostrophes and quotes do not pile
    // up from save to save.
    PhoneList::Save(PhoneList::Load());
    EXPECT_EQ(folder.read(QStringLiteral("Phone.csv")), written);
}

TEST_F(ListFixture, PhoneLinesWrittenElsewhereAreSplitAndPadded) {
    // Outside quotes a blank separates fields just as a comma does, and blanks around a comma add
    // no field. Two commas in a row give an empty field, but a comma at the end gives none, so
    // "a," is one field. A quote left open runs to the end of the line.
    struct Case { const char* line; QStringList fields; };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"  \"x y\" , \"z\"\"q\" ,w  ", {"x y", "z\"q", "w"}},
        {"a b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"a,", {"a"}},
        {"\"open", {"open"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneList::SplitCommaText(QString::fromLatin1(c.line)), c.fields) << c.line;
    EXPECT_EQ(PhoneList::SplitCommaText(U("\"表,示\",ソフト")), (QStringList{U("表,示"), U("ソフト")}));

    folder.write(QStringLiteral("Phone.csv"), S("名前,電話\r\nonly\r\n\"a\",\"b\",\"c\",\"d\"\r\n"));
    // Rows are brought to three cells: short ones, the heading included, are padded with empty
    // cells, and the fourth field "d" is dropped.
    EXPECT_EQ(PhoneList::Load(), (ListRows{{U("名前"), U("電話"), QString()},
                                           {QStringLiteral("only"), QString(), QString()},
                                           {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}));
    folder.write(QStringLiteral("Phone.csv"), "");
    // An empty file gives the default heading and one blank row, unlike a missing file, which
    // gives the whole of Empty().
    EXPECT_EQ(PhoneList::Load(), (ListRows{PhoneList::Empty().first(), {QString(), QString(), QString()}}));
    folder.write(QStringLiteral("Phone.csv"), "\"N\",\"T\",\"R\"\r\n");
    EXPECT_EQ(PhoneList::Load().size(), 2);
}

TEST_F(ListFixture, ALineBreakInACellIsWrittenAsABlankSoTheFileReadsBack) {
    // A two-line address pasted into a cell, with a quote after the break.
    const QString address = U("東京都\r\n港区\"芝\"\n1-2\r3");
    // A carriage return with its line feed counts as one break and becomes one blank; a lone line
    // feed or carriage return becomes one blank too. Written as they are, the breaks would end the
    // line and split the entry into several rows.
    const QString asOneLine = U("東京都 港区\"芝\" 1-2 3");
    ListRows phones = PhoneList::Empty();
    phones[1] = QStringList{U("山田"), QStringLiteral("03\n1234"), address};
    phones[2] = QStringList{address, QString(), QStringLiteral("x")};
    PhoneList::Save(phones);
    ListRows expected = phones;
    expected[1] = QStringList{U("山田"), QStringLiteral("03 1234"), asOneLine};
    expected[2] = QStringList{asOneLine, QString(), QStringLiteral("x")};
    EXPECT_EQ(PhoneList::Load(), expected);
    // The blanks are ordinary text from now on, so a second round trip changes nothing more.
    PhoneList::Save(PhoneList::Load());
    EXPECT_EQ(PhoneList::Load(), expected);

    ListRows words = WordList::Empty();
    words[1][0] = address;
    words[2][0] = QStringLiteral("next");
    WordList::Save(words);
    // The rows saved above are reused as the expectation, with just the changed cell replaced.
    words[1][0] = asOneLine;
    EXPECT_EQ(WordList::Load(), words);
}

TEST_F(ListFixture, ANulByteIsReadAsABlank) {
    // The length is given because a plain literal would end at its first NUL. Unquoted, the blank
    // separates fields, so A and B land in two cells; inside quotes it stays in the cell as "C D";
    // alone between commas it leaves an empty field.
    folder.write(QStringLiteral("Phone.csv"), QByteArray("A\0B\r\n\"C\0D\",\0,\"E\"\r\n", 18));
    EXPECT_EQ(PhoneList::Load(), (ListRows{{QStringLiteral("A"), QStringLiteral("B"), QString()},
                                           {QStringLiteral("C D"), QString(), QStringLiteral("E")}}));
    folder.write(QStringLiteral("Words.txt"), QByteArray("A\0B\r\n\0\r\n", 8));
    // Word lines are not split, so here the blank is kept, even as the sole character of a line.
    EXPECT_EQ(WordList::Load(), (ListRows{{QStringLiteral("Words")}, {QStringLiteral("A B")}, {QStringLiteral(" ")}}));
}

TEST_F(ListFixture, AFailedSaveIsReportedAndKeepsTheOldFile) {
    folder.write(QStringLiteral("Words.txt"), "old\r\n");
    ListRows rows = WordList::Empty();
    rows[1][0] = QString(200, QLatin1Char('x'));
    {
        // Ten bytes are too few for the 200 characters being saved. The block ends the limit
        // before the file is read back.
        FullDisk full(10);
        EXPECT_THROW(WordList::Save(rows), IoError);
    }
    EXPECT_EQ(folder.read(QStringLiteral("Words.txt")), QByteArray("old\r\n"));
    rows[1][0] = U("😀");
    EXPECT_THROW(PhoneList::Save(rows), EncodingError);
    // The text cannot be encoded, and the failed save must not leave a new or empty file behind.
    EXPECT_FALSE(folder.exists(QStringLiteral("Phone.csv")));
}

// Rows are addressed by their index with the heading at 0, so entries count from 1. The commands
// change the rows in place; the moves tell by their result whether anything moved.
TEST(ListRows, RowCommands) {
    const auto list = [](std::initializer_list<const char*> cells) {
        ListRows rows{{QStringLiteral("H")}};
        for (const char* c : cells) rows.append({QString::fromLatin1(c)});
        return rows;
    };
    ListRows rows = list({"1", "2", "3", "4"});
    DeleteListRow(rows, 2);
    EXPECT_EQ(rows, list({"1", "3", "4"}));
    DeleteListRow(rows, 3);  // the last row
    EXPECT_EQ(rows, list({"1", "3"}));
    DeleteListRow(rows, 0);  // never the heading
    // An index beyond the end is ignored as well.
    DeleteListRow(rows, 9);
    EXPECT_EQ(rows, list({"1", "3"}));
    DeleteListRow(rows, 1);
    DeleteListRow(rows, 1);  // the only row is emptied, not removed
    EXPECT_EQ(rows, list({""}));
    AddListRow(rows);
    EXPECT_EQ(rows, list({"", ""}));

    rows = list({"a", "b", "c"});
    // Row 1 cannot rise above the heading, and the last row has nothing below it.
    EXPECT_FALSE(MoveListRowUp(rows, 1));
    EXPECT_FALSE(MoveListRowDown(rows, 3));
    EXPECT_TRUE(MoveListRowUp(rows, 3));
    EXPECT_EQ(rows, list({"a", "c", "b"}));
    EXPECT_TRUE(MoveListRowDown(rows, 1));
    EXPECT_EQ(rows, list({"c", "a", "b"}));

    ListRows phone = PhoneList::Empty();
    AddListRow(phone);
    // A new row is as wide as the list, three cells here, and an emptied sole row keeps that width
    // too.
    EXPECT_EQ(phone.last(), QStringList(3, QString()));
    phone[1] = QStringList{QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("r")};
    phone.resize(2);
    DeleteListRow(phone, 1);
    EXPECT_EQ(phone.at(1), QStringList(3, QString()));
}

// A list holds at most MaxListRows entry rows: a file is read up to them and says when it holds
// more (a file of nothing but line breaks included), and no row is added beyond them.
TEST_F(ListFixture, ListsHoldAtMostTheirRowBound) {
    const auto lines = [](int n, const char* line) {
        QByteArray content;
        for (int i = 0; i < n; ++i) content += QByteArray(line) + "\r\n";
        return content;
    };
    // The 64 bytes held back leave room for the 18-byte heading line that the phone file puts in
    // front, so both files stay within the size limit and the row bound is what cuts them.
    const QByteArray breaks(FileUtil::MaxTextFileBytes - 64, '\n');  // 4 MiB of empty lines
    const struct Case {
        const char* name;
        QByteArray words;  // the word list's file; the phone list's holds a heading line first
        int rows;          // entry rows read
        bool cut;
    } cases[] = {
        {"at the bound", lines(MaxListRows, "a"), MaxListRows, false},
        {"one line more", lines(MaxListRows + 1, "a"), MaxListRows, true},
        {"line breaks only", breaks, MaxListRows, true},
        {"a few", lines(3, "a"), 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(QStringLiteral("Words.txt"), c.words);
        folder.write(QStringLiteral("Phone.csv"), "\"Name\",\"Tel\",\"x\"\r\n" + c.words);
        // Both flags start as the opposite of what is expected, so a Load that does not set them
        // fails the test.
        bool wordsCut = !c.cut, phonesCut = !c.cut;
        const ListRows words = WordList::Load(WordListFileName, &wordsCut);
        const ListRows phones = PhoneList::Load(PhoneListFileName, &phonesCut);
        EXPECT_EQ(words.size(), c.rows + 1);
        EXPECT_EQ(phones.size(), c.rows + 1);
        EXPECT_EQ(wordsCut, c.cut);
        EXPECT_EQ(phonesCut, c.cut);
        EXPECT_EQ(phones.first().value(2), QStringLiteral("x"));
    }

    ListRows full = WordList::FromContent(lines(MaxListRows, "a"));
    // The bound counts entries without the heading: a full list has MaxListRows + 1 rows, refuses
    // another and stays as it is. Taking one away makes room for exactly one.
    EXPECT_FALSE(AddListRow(full));
    EXPECT_EQ(full.size(), MaxListRows + 1);
    full.removeLast();
    EXPECT_TRUE(AddListRow(full));
    EXPECT_EQ(full.size(), MaxListRows + 1);
}
