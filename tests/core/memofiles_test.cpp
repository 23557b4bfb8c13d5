/*
 * Checks the memo documents, from the list that Create builds through choosing, editing, saving
 * and opening to the file that brings a document back on the next start, and then the date, time
 * and calendar texts. A memo entry has a caption shown in the box, a key and a path, and much
 * depends on which of these a call compares. Tests write their files before Create, which reads
 * the folder, and queue an answer before a call that will ask. YearText, MemoDate and
 * PrintMonthText are globals shared with the calendar.
 */
#include "Codec.h"
#include "PayrollFiles.h"
#include "Errors.h"
#include "Globals.h"
#include "MemoFiles.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// Encodes a readable literal into the bytes a memo file holds.
QByteArray S(const char* utf8) { return Codec::encode(U(utf8)); }

// One packed name record, for joining into a names file.
QByteArray nameImage(const char* id, const char* name) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(U(name));
    return r.pack();
}

// The messages object takes the place of the dialogs: answer() queues a reply, and shown and
// texts() hold what was asked. The memo object does nothing with the files until a test calls
// Create.
struct MemoFixture : ::testing::Test {
    TestFolder folder;
    ScriptedMessages messages;
    MemoFiles memo;
    // A set year makes the month keys predictable, such as 2024_01.
    void SetUp() override { CurrentYearText = QStringLiteral("2024"); }
    QString path(const char* name) const { return folder.file(QString::fromUtf8(name)); }
};

}  // namespace

TEST_F(MemoFixture, TheListHoldsTheMonthsTheEmployeesAndMyMemo) {
    folder.write(QStringLiteral("MyMemo.txt"), S("一行目\r\n二行目\r\n"));
    memo.Create();
    // No names file exists yet, so the months are followed directly by MyMemo, which makes 13
    // entries.
    QStringList expected;
    for (int m = 1; m <= 12; ++m) expected << QString::number(m) + U("月");
    expected << QStringLiteral("MyMemo");
    EXPECT_EQ(memo.DisplayNames(), expected);
    // The caption has the plain month number, while key and file name use two digits so that they
    // keep one width.
    EXPECT_EQ(memo.Entries().at(0), (MemoEntry{U("1月"), QStringLiteral("2024_01"), path("2024_01.txt")}));
    EXPECT_EQ(memo.Entries().at(11).key, QStringLiteral("2024_12"));
    EXPECT_EQ(memo.Caption(), QStringLiteral("MyMemo"));
    EXPECT_EQ(memo.WindowTitle(), QStringLiteral("MyMemo.txt"));
    // Line ends become a single \n, and the one after the last line is dropped, so no empty line
    // appears in the editor.
    EXPECT_EQ(memo.Text(), U("一行目\n二行目"));
    EXPECT_FALSE(memo.Modified());
    EXPECT_EQ(YearText, QStringLiteral("2024"));
    // Without a reopen file the memo date is today's.
    EXPECT_EQ(MemoDate, QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));

    // With the names file, one memo per employee in file order, between the months and MyMemo.
    folder.write(QStringLiteral("Name.Dat"), nameImage("007", "山田") + nameImage("002", "佐藤"));
    // A new object, because the entries are built in Create and the first one has done that
    // without the names file.
    MemoFiles withNames;
    withNames.Create();
    // 12 months, 2 employees and MyMemo.
    ASSERT_EQ(withNames.Entries().size(), 15);
    // An employee's caption is the bare id; the key puts ID_ in front, and the file is named after
    // the key.
    EXPECT_EQ(withNames.Entries().at(12), (MemoEntry{QStringLiteral("007"), QStringLiteral("ID_007"), path("ID_007.txt")}));
    EXPECT_EQ(withNames.Entries().at(13).caption, QStringLiteral("002"));
    EXPECT_EQ(withNames.Entries().at(14).caption, QStringLiteral("MyMemo"));

    // Choosing an employee's memo shows the name; two entries of one display name: the later wins.
    EXPECT_TRUE(withNames.Choose(QStringLiteral("007")));
    EXPECT_EQ(withNames.Key(), QStringLiteral("ID_007"));
    EXPECT_EQ(withNames.EmployeeName(), U("山田"));
    EXPECT_TRUE(withNames.EmployeeNameShown());
}

TEST_F(MemoFixture, ChoosingADocumentLoadsItOrKeepsThePreviousFile) {
    folder.write(QStringLiteral("2024_03.txt"), S("三月\r\n"));
    folder.write(QStringLiteral("MyMemo.txt"), "mine\r\n");
    memo.Create();
    EXPECT_FALSE(memo.Choose(QStringLiteral("MyMemo")));  // the current one: nothing happens
    EXPECT_FALSE(memo.Choose(QString()));
    // The revision has to rise when another text is loaded.
    const int revision = memo.TextRevision();
    EXPECT_TRUE(memo.Choose(U("3月")));
    EXPECT_GT(memo.TextRevision(), revision);
    EXPECT_EQ(memo.Key(), QStringLiteral("2024_03"));
    EXPECT_EQ(memo.FileName(), path("2024_03.txt"));
    EXPECT_EQ(memo.BoxHint(), path("2024_03.txt"));
    EXPECT_EQ(memo.Text(), U("三月"));
    EXPECT_FALSE(memo.EmployeeNameShown());

    // A text that matches no display name reloads the previous document's file.
    EXPECT_TRUE(memo.Choose(QStringLiteral("3")));
    // The caption follows what was typed, although key and text still belong to March. Caption and
    // key can therefore differ, and the key tells which document is loaded.
    EXPECT_EQ(memo.Caption(), QStringLiteral("3"));
    EXPECT_EQ(memo.Key(), QStringLiteral("2024_03"));
    EXPECT_EQ(memo.Text(), U("三月"));
    // A month without a file leaves the editor empty.
    EXPECT_TRUE(memo.Choose(U("4月")));
    EXPECT_EQ(memo.Text(), QString());
    // The text was not edited in this test, so none of the changes of document may ask.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MemoFixture, AChangedTextIsOfferedForSavingBeforeItGoes) {
    folder.write(QStringLiteral("MyMemo.txt"), "old\r\n");
    memo.Create();

    // Choosing another document: Yes saves the text in the document it belongs to.
    memo.SetText(QStringLiteral("new\nlines"));
    messages.answer(true);
    // The question comes before the switch. A save after it would put the text of MyMemo into
    // 2024_01.txt.
    memo.Choose(U("1月"));
    EXPECT_EQ(messages.texts(), QStringList{U("このテキストを保存しますか？")});
    // Each \n is written as CR LF, and the last line gets a line end although the text has none.
    EXPECT_EQ(folder.read(QStringLiteral("MyMemo.txt")), QByteArray("new\r\nlines\r\n"));
    EXPECT_FALSE(memo.Modified());

    // No drops it; choosing again without an edit asks nothing.
    memo.SetText(QStringLiteral("typed"));
    messages.answer(false);
    memo.Choose(QStringLiteral("MyMemo"));
    // The dropped text belonged to January, which had no file, and No must not create one.
    EXPECT_FALSE(folder.exists(QStringLiteral("2024_01.txt")));
    // This is the text saved by the first answer, read back from the file.
    EXPECT_EQ(memo.Text(), QStringLiteral("new\nlines"));
    memo.Choose(U("2月"));
    // The loaded text counts as unmodified, so the count stays at the two questions above.
    EXPECT_EQ(messages.shown.size(), 2);

    // Closing: a new document with text is asked about, an unchanged one is not.
    memo.SetText(QStringLiteral("feb"));
    messages.answer(true);
    memo.Close();
    EXPECT_EQ(folder.read(QStringLiteral("2024_02.txt")), QByteArray("feb\r\n"));
    EXPECT_EQ(messages.shown.size(), 3);
    // The save during the first Close cleared the modified state.
    memo.Close();
    EXPECT_EQ(messages.shown.size(), 3);

    // An edit of an existing file is asked about as well; No leaves the file as it was.
    memo.SetText(QStringLiteral("feb edited"));
    messages.answer(false);
    memo.Close();
    EXPECT_EQ(messages.shown.size(), 4);
    EXPECT_EQ(folder.read(QStringLiteral("2024_02.txt")), QByteArray("feb\r\n"));
}

TEST_F(MemoFixture, SaveAsksBeforeOverwritingAndWritesCrLfLines) {
    memo.Create();
    // The text already ends in a line end, so the save adds no second one: three lines, the middle
    // one empty.
    memo.SetText(QStringLiteral("a\n\nb\n"));
    EXPECT_TRUE(memo.Save());  // no file yet: no question
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("MyMemo.txt")), QByteArray("a\r\n\r\nb\r\n"));

    memo.SetText(QStringLiteral("c"));
    messages.answer(false);
    // After No the save reports false and the text stays modified, so it will still be offered for
    // saving later.
    EXPECT_FALSE(memo.Save());
    EXPECT_EQ(messages.texts(), QStringList{U("上書きしますか？")});
    EXPECT_EQ(folder.read(QStringLiteral("MyMemo.txt")), QByteArray("a\r\n\r\nb\r\n"));
    EXPECT_TRUE(memo.Modified());

    // A text that code page 932 cannot hold stops the save and keeps the file.
    memo.SetText(U("😀"));
    // Yes is needed here, because with No the save would end before it reaches the encoding.
    messages.answer(true);
    EXPECT_THROW(memo.Save(), EncodingError);
    // The encoding has to fail before the file is opened for writing, or the old text would be
    // lost.
    EXPECT_EQ(folder.read(QStringLiteral("MyMemo.txt")), QByteArray("a\r\n\r\nb\r\n"));

    // With the box emptied by typing, Save does nothing.
    memo.SetText(QStringLiteral("d"));
    memo.Choose(QString());
    EXPECT_FALSE(memo.Save());
}

TEST_F(MemoFixture, OpenNeedsATextFileAndARefusalChangesNothing) {
    // Makes a folder whose name ends in .txt, so the ending alone cannot decide.
    QDir(folder.path()).mkpath(QStringLiteral("other/dir.txt"));
    folder.write(QStringLiteral("other/2024_01.txt"), "opened\r\n");
    folder.write(QStringLiteral("other/notes.txt.bak"), "x");
    folder.write(QStringLiteral("MyMemo.txt"), "mine\r\n");
    memo.Create();
    // The changed text shows whether a refused file is turned down before the question about
    // saving; otherwise a second message would appear.
    memo.SetText(QStringLiteral("typed, not saved"));

    struct Refusal { const char* name; const char* message; };
    // The ending is tested before the file is looked for: notes.csv does not exist, yet it gets
    // the message about the ending.
    const Refusal refusals[] = {
        {"other/notes.txt.bak", "txtファイルを指定して下さい"},   // ".txt" inside the name is not enough
        {"other/notes.csv", "txtファイルを指定して下さい"},
        {"other/missing.txt", "ファイル名が不正です"},
        {"other/dir.txt", "ファイル名が不正です"},                // a folder is no memo
    };
    for (const Refusal& r : refusals) {
        // Cleared for each file, so the comparison below sees one message and nothing left from
        // the case before.
        messages.shown.clear();
        EXPECT_FALSE(memo.Open(path(r.name))) << r.name;
        EXPECT_EQ(messages.texts(), QStringList{U(r.message)}) << r.name;
        EXPECT_EQ(memo.BoxText(), QStringLiteral("MyMemo"));
        EXPECT_EQ(memo.Caption(), QStringLiteral("MyMemo"));
        EXPECT_EQ(memo.Text(), QStringLiteral("typed, not saved"));
    }

    // A file whose key is a month memo's takes over that entry; the changed text is asked about first.
    messages.shown.clear();
    messages.answer(false);
    // The file is looked up by its key, 2024_01, which is that of the January entry. This entry
    // takes the key as its caption and the new path, so the list stays at 13.
    EXPECT_TRUE(memo.Open(path("other/2024_01.txt")));
    EXPECT_EQ(messages.texts(), QStringList{U("このテキストを保存しますか？")});
    EXPECT_EQ(memo.Entries().at(0), (MemoEntry{QStringLiteral("2024_01"), QStringLiteral("2024_01"), path("other/2024_01.txt")}));
    EXPECT_EQ(memo.Entries().size(), 13);
    EXPECT_EQ(memo.Caption(), QStringLiteral("2024_01"));
    EXPECT_EQ(memo.BoxText(), QStringLiteral("2024_01"));
    EXPECT_EQ(memo.WindowTitle(), QStringLiteral("2024_01.txt"));
    EXPECT_EQ(memo.Text(), QStringLiteral("opened"));

    // A new key is appended; a long key is cut to 16 bytes, the caption to 10, the path stays whole.
    folder.write(QStringLiteral("other/a_very_long_memo_name.txt"), "long\r\n");
    EXPECT_TRUE(memo.Open(path("other/a_very_long_memo_name.txt")));
    // The name has 21 characters before the ending. The first 16 make the key, and the first 10
    // make the caption of the open document, while the caption inside the entry keeps 16. The path
    // must stay whole, as a shortened one would name another file.
    EXPECT_EQ(memo.Key(), QStringLiteral("a_very_long_memo"));
    EXPECT_EQ(memo.Caption(), QStringLiteral("a_very_lon"));
    EXPECT_EQ(memo.FileName(), path("other/a_very_long_memo_name.txt"));
    EXPECT_EQ(memo.Entries().last(), (MemoEntry{QStringLiteral("a_very_long_memo"), QStringLiteral("a_very_long_memo"),
                                                path("other/a_very_long_memo_name.txt")}));
}

TEST_F(MemoFixture, SaveAsAppendsOrRedirectsByDisplayName) {
    memo.Create();
    memo.SetText(QStringLiteral("text"));
    messages.shown.clear();
    // The ending is tested before anything is written.
    EXPECT_FALSE(memo.SaveAs(path("copy.doc")));
    EXPECT_EQ(messages.texts(), QStringList{U("txtファイルを指定して下さい")});
    EXPECT_FALSE(folder.exists(QStringLiteral("copy.doc")));

    // A key equal to no display name is appended, although an entry has that key.
    EXPECT_TRUE(memo.SaveAs(path("sub_2024_02.txt")));
    // The February entry has this key but the caption 2月. SaveAs compares captions, so it finds no
    // match and appends, where Open would have taken the entry over. The list grows from 13 to 15
    // with the two saves.
    EXPECT_TRUE(memo.SaveAs(path("2024_02.txt")));
    EXPECT_EQ(memo.Entries().size(), 15);
    EXPECT_EQ(memo.Entries().last(), (MemoEntry{QStringLiteral("2024_02"), QStringLiteral("2024_02"), path("2024_02.txt")}));
    EXPECT_EQ(memo.Entries().at(1).caption, U("2月"));
    EXPECT_EQ(folder.read(QStringLiteral("2024_02.txt")), QByteArray("text\r\n"));
    EXPECT_FALSE(memo.Modified());

    // Saving under an existing display name points that entry at the new file, after the question.
    memo.SetText(QStringLiteral("more"));
    messages.answer(false);
    // The display name 2024_02 exists since the save above, and so does the file, so this call
    // asks and stops at No.
    EXPECT_FALSE(memo.SaveAs(path("2024_02.txt")));
    EXPECT_EQ(folder.read(QStringLiteral("2024_02.txt")), QByteArray("text\r\n"));
    // MyMemo.txt has not been written yet, so there is no question. Entry 12 follows the twelve
    // months and is reused, which keeps the size at 15.
    EXPECT_TRUE(memo.SaveAs(path("MyMemo.txt")));
    EXPECT_EQ(memo.Entries().at(12).path, path("MyMemo.txt"));
    EXPECT_EQ(memo.Entries().size(), 15);
}

TEST_F(MemoFixture, TheReopenFileBringsTheDocumentBackOnce) {
    folder.write(QStringLiteral("ID_003.txt"), "three\r\n");
    folder.write(QStringLiteral("Name.Dat"), nameImage("003", "鈴木"));
    memo.Create();
    memo.Choose(QStringLiteral("003"));
    memo.SetText(QStringLiteral("three and more"));
    // A day in the past, so that the date read back later cannot be mistaken for today's.
    MemoDate = QStringLiteral("2024/05/06");
    // Saves over the existing file without a question, then writes caption, key, path and date to
    // the reopen file, one to a line.
    memo.SaveAndRemember();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("ID_003.txt")), QByteArray("three and more\r\n"));
    EXPECT_EQ(folder.read(QStringLiteral("DARiru.txt")),
              QByteArray("003\r\nID_003\r\n") + folder.file(QStringLiteral("ID_003.txt")).toUtf8() + "\r\n2024/05/06\r\n");

    // Cleared, so the date expected below has to come from the file. The new object plays the part
    // of the next start.
    MemoDate.clear();
    MemoFiles again;
    again.Create();
    EXPECT_EQ(again.Caption(), QStringLiteral("003"));
    EXPECT_EQ(again.Key(), QStringLiteral("ID_003"));
    EXPECT_EQ(again.BoxText(), QStringLiteral("003"));
    EXPECT_EQ(again.Text(), QStringLiteral("three and more"));
    EXPECT_EQ(MemoDate, QStringLiteral("2024/05/06"));
    // Create removes the file once it has read it, so the third object starts with MyMemo again.
    EXPECT_FALSE(folder.exists(QStringLiteral("DARiru.txt")));
    MemoFiles third;
    third.Create();
    EXPECT_EQ(third.Caption(), QStringLiteral("MyMemo"));

    // Three lines: the date stays today's, the name is looked up for the (hidden) name button.
    folder.write(QStringLiteral("DARiru.txt"), "003\r\nID_003\r\n" + folder.file(QStringLiteral("ID_003.txt")).toUtf8() + "\r\n");
    MemoFiles three;
    three.Create();
    EXPECT_EQ(three.Key(), QStringLiteral("ID_003"));
    EXPECT_EQ(three.EmployeeName(), U("鈴木"));
    // The name is known but not shown, unlike after Choose, which shows it for the same kind of
    // memo.
    EXPECT_FALSE(three.EmployeeNameShown());

    // Anything but a plain text file, or fewer than three lines, starts with MyMemo and is removed.
    QDir(folder.path()).mkpath(QStringLiteral("folder.txt"));
    // In order: too few lines, an existing file with another ending, a folder ending in .txt, and
    // a file that is missing. The names file is the important one, since loading it as a memo
    // could lead to a save over the employee data.
    const QByteArray refused[] = {
        "a\r\nb\r\n",
        "x\r\nx\r\n" + folder.file(QStringLiteral("Name.Dat")).toUtf8() + "\r\n",
        "x\r\nx\r\n" + folder.file(QStringLiteral("folder.txt")).toUtf8() + "\r\n",
        "x\r\nx\r\n" + folder.file(QStringLiteral("missing.txt")).toUtf8() + "\r\n",
        "x\r\nx\r\n/dev/null.txt\r\n",
    };
    for (const QByteArray& content : refused) {
        folder.write(QStringLiteral("DARiru.txt"), content);
        MemoFiles m;
        m.Create();
        EXPECT_EQ(m.Key(), QStringLiteral("MyMemo")) << content.constData();
        // A refused reopen file is removed as well, or it would be tried again at each start.
        EXPECT_FALSE(folder.exists(QStringLiteral("DARiru.txt")));
    }
}

TEST_F(MemoFixture, TheCalendarHandsOverAMonthAfterAskingAboutTheText) {
    folder.write(QStringLiteral("2024_03.txt"), "march\r\n");
    memo.Create();
    memo.SetText(QStringLiteral("unsaved"));
    messages.answer(true);
    // The month comes twice, as text for the print month and as a number for key and date. The old
    // text is saved under MyMemo before March is loaded.
    memo.HandOverMonth(QStringLiteral("2024"), QStringLiteral("3"), 3, 9);
    EXPECT_EQ(messages.texts(), QStringList{U("このテキストを保存しますか？")});
    EXPECT_EQ(folder.read(QStringLiteral("MyMemo.txt")), QByteArray("unsaved\r\n"));
    // The key 2024_03 finds the March entry at index 2, whose caption changes from 3月 to the key,
    // as it does after Open.
    EXPECT_EQ(memo.Entries().at(2), (MemoEntry{QStringLiteral("2024_03"), QStringLiteral("2024_03"), path("2024_03.txt")}));
    EXPECT_EQ(memo.Caption(), QStringLiteral("2024_03"));
    EXPECT_EQ(memo.BoxText(), QStringLiteral("2024_03"));
    EXPECT_EQ(memo.Text(), QStringLiteral("march"));
    EXPECT_EQ(YearText, QStringLiteral("2024"));
    EXPECT_EQ(PrintMonthText, QStringLiteral("3"));
    // Month and day are filled up to two digits.
    EXPECT_EQ(MemoDate, QStringLiteral("2024/03/09"));

    // A month of another year is appended; the working year only takes a complete year.
    memo.HandOverMonth(QStringLiteral("2031"), QStringLiteral("11"), 11, 30);
    // The list holds the months of 2024, so this key matches none of them.
    EXPECT_EQ(memo.Entries().last().key, QStringLiteral("2031_11"));
    EXPECT_EQ(YearText, QStringLiteral("2031"));
    // An unfinished year leaves YearText at 2031 but still goes into the key as typed, 203_01.
    memo.HandOverMonth(QStringLiteral("203"), QStringLiteral("1"), 1, 1);
    EXPECT_EQ(YearText, QStringLiteral("2031"));
    EXPECT_EQ(memo.Key(), QStringLiteral("203_01"));
    // The second and third hand-over met a loaded text without edits and asked nothing.
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST(MemoTexts, DatesFollowTheEraInForce) {
    struct Case { QDate date; const char* era; const char* eraWeekday; const char* western; };
    // The dates lie mostly at the borders between eras: 7 January 1989 is still 昭和 and the next
    // day is 平成. The era year is the year less the first year of the era, plus 1: 2019 - 1989 + 1
    // = 31 on 30 April, and 1 from 1 May, when 令和 begins. A first year is written as 1, not as 元.
    const Case cases[] = {
        {QDate(1997, 3, 15), "平成9年3月15日", "平成9年3月15日 土曜日", "1997/03/15 土曜日"},
        {QDate(2019, 5, 1), "令和1年5月1日", "令和1年5月1日 水曜日", "2019/05/01 水曜日"},
        {QDate(2019, 4, 30), "平成31年4月30日", "平成31年4月30日 火曜日", "2019/04/30 火曜日"},
        {QDate(1989, 1, 7), "昭和64年1月7日", "昭和64年1月7日 土曜日", "1989/01/07 土曜日"},
        {QDate(1989, 1, 8), "平成1年1月8日", "平成1年1月8日 日曜日", "1989/01/08 日曜日"},
        {QDate(1926, 12, 25), "昭和1年12月25日", "昭和1年12月25日 土曜日", "1926/12/25 土曜日"},
        {QDate(1912, 7, 29), "明治45年7月29日", "明治45年7月29日 月曜日", "1912/07/29 月曜日"},
        {QDate(2026, 1, 4), "令和8年1月4日", "令和8年1月4日 日曜日", "2026/01/04 日曜日"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EraDateText(c.date), U(c.era));
        EXPECT_EQ(EraDateWeekdayText(c.date), U(c.eraWeekday));
        EXPECT_EQ(WesternDateWeekdayText(c.date), U(c.western));
    }
    // The western form fills month and day to two digits, the era form does not.
    EXPECT_EQ(WesternDateText(QDate(2024, 1, 2)), QStringLiteral("2024/01/02"));
}

TEST(MemoTexts, TwelveAndTwentyFourHourTimes) {
    struct Case { QTime time; const char* h12; const char* h24; };
    // Hours 0 and 12 are both written as 12 and differ in am and pm. Minutes have two digits in
    // both forms, hours are not filled up.
    const Case cases[] = {
        {QTime(0, 7), "12:07am", "0:07"},  {QTime(9, 5), "9:05am", "9:05"},   {QTime(11, 59), "11:59am", "11:59"},
        {QTime(12, 5), "12:05pm", "12:05"}, {QTime(13, 0), "1:00pm", "13:00"}, {QTime(23, 59), "11:59pm", "23:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Time12Text(c.time), QString::fromLatin1(c.h12));
        EXPECT_EQ(Time24Text(c.time), QString::fromLatin1(c.h24));
    }
    // The calendar keeps its hour box's own form for the morning; from 12 o'clock it counts from 0.
    struct Box { const char* hour; const char* minute; const char* h12; };
    // Here the hour is text: "09" and "9" stay as given before noon. From 12 on, 12 is taken away,
    // so 12 gives 0, 13 gives 1 and 23 gives 11.
    const Box boxes[] = {{"09", "05", "09:05am"}, {"9", "05", "9:05am"}, {"12", "05", "0:05pm"},
                         {"00", "07", "00:07am"}, {"13", "00", "1:00pm"}, {"23", "59", "11:59pm"}};
    for (const Box& b : boxes)
        EXPECT_EQ(CalendarTime12Text(QString::fromLatin1(b.hour), QString::fromLatin1(b.minute)), QString::fromLatin1(b.h12));
    // The two texts are joined unchanged, where Time24Text would give 9:05.
    EXPECT_EQ(CalendarTime24Text(QStringLiteral("09"), QStringLiteral("05")), QStringLiteral("09:05"));
}

TEST(CalendarHint, DatedLinesAreListedByTheirFirstTenBytes) {
    ScriptedMessages messages;
    struct Case { const char* content; const char* hint; };
    // A kanji takes two bytes, so 平09/03/15 fills exactly ten, as 2024/03/05 does. 平成09/03/15
    // needs twelve and is cut before its day. The date has to start the line, be of full width and
    // not lie as early as 1899. A bare \n also ends a line, the last line needs no end, and
    // without any date the hint names the month.
    const Case cases[] = {
        {"2024/03/05 会議\r\n平09/03/15\r\nメモ\r\n", "2024/03/05\r\n平09/03/15"},
        {"平成09/03/15 era in two characters\r\n", "3月：日付未登録"},
        {"1997/3/5 short\r\n1997/03/01 ok", "1997/03/01"},
        {"令08/01/04 new era\n1899/01/01 before\n", "令08/01/04"},
        {"- a line that starts with a minus\r\n-\r\n- 2024/03/05\r\n", "3月：日付未登録"},
        {"", "3月：日付未登録"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatedLinesHint(S(c.content), QStringLiteral("3")), U(c.hint)) << c.content;
    // Lines that hold no date are passed over without a message.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(TwoDigitMonth(QStringLiteral("3")), QStringLiteral("03"));
    EXPECT_EQ(TwoDigitMonth(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_TRUE(IsYearText(QStringLiteral("2024")));
    // The last one consists of full-width digits, which Qt's general digit test would accept, so
    // the year needs four plain ASCII digits.
    for (const char* partial : {"", "2", "20", "202", "20245", "２０２４"})
        EXPECT_FALSE(IsYearText(U(partial))) << partial;
}
