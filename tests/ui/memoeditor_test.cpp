/*
 * Drives the memo editor and its calendar, word list and phone list dialogs as real widgets and
 * checks what they show, ask and write. Tests begin with a Fixture, which gives them a folder as
 * current directory, a fixed year and month, and message boxes that answer from a script. They
 * then write files, operate buttons and menus by object name, and compare widget texts, message
 * texts and file bytes. Globals such as MemoF, PasteViaClipboard, YearText and ScreenScale are
 * shared by the tests, so a test sets those it depends on before it builds a window.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "CalendarDialog.h"
#include "Codec.h"
#include "FileUtil.h"
#include "CodePageTextEdit.h"
#include "Globals.h"
#include "LayoutChecks.h"
#include "MainWindow.h"
#include "MemoEditor.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PhoneList.h"
#include "PhoneListDialog.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "StartupSequence.h"
#include "SettingKeys.h"
#include "TestFolder.h"
#include "WordListDialog.h"
#include "WhenShown.h"

#include <functional>
#include <memory>

using namespace kestrow;

namespace {

// Turns a literal into the encoded bytes a file holds, so files can be prepared and compared byte
// for byte, line ends included.
QByteArray S(const char* utf8) { return Codec::encode(U(utf8)); }

// QVERIFY returns only from the function it stands in. A picture that cannot be written marks the
// test as failed, but the caller carries on.
void Save(QWidget* w, const char* name) {
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(w->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/") + QString::fromLatin1(name)));
}

// Members are built in the order written and before the constructor body, so previous holds the
// old directory before setCurrent leaves it. Dialogs a test declares after its Fixture are
// destroyed first, so one built with the memo editor's pointer is gone before the editor is.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    QString previous = QDir::currentPath();
    Fixture() {
        // The files the tests prepare are named for this year and month, such as 2024_03.txt, so
        // the real date must not decide which ones are looked up.
        CurrentYearText = QStringLiteral("2024");
        CurrentMonthText = QStringLiteral("03");
        QDir::setCurrent(folder.path());
    }
    ~Fixture() {
        // MemoF is null when the test has already closed the editor and run its deferred deletion;
        // deleting null does nothing. The editor goes while the folder is still the current
        // directory, and the folder member outlives both steps.
        delete MemoF;
        QDir::setCurrent(previous);
    }
    // Searches all descendants by object name and gives null when none matches. The tests use the
    // result at once, so an object name changed in a window has to be changed here too.
    PanelButton* button(QWidget* w, const char* name) const { return w->findChild<PanelButton*>(QString::fromLatin1(name)); }
    QAction* action(QMenu* menu, const char* name) const { return menu->findChild<QAction*>(QString::fromLatin1(name)); }
};

// Packs a single record into the bytes of a Name.Dat with one employee, which adds one entry to
// the document box: 14 instead of 13.
QByteArray nameImage(const char* id, const char* name) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(U(name));
    return r.pack();
}

}  // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself but supplies the rows for the slot of the same name without that ending.
class MemoEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the substitutions are in place before a window asks for
    // a font. The font dialog test depends on this.
    void initTestCase() { InstallFontSubstitutions(); }
    void opensOnceFromTheMainWindow();
    void documentsAndTheChangeQuestion();
    void insertionsAndThePopupMenu();
    void reopenFileAndSize();
    void calendarOutputsAndHint();
    void calendarOpensTheMonthMemo();
    void wordListHandsOverAndSaves();
    void phoneListRowsAndSave();
    void lineBreaksTypedOrPastedIntoACellBecomeBlanks();
    void aListNotReadWholeIsSavedOnlyWhenTheUserAgrees_data();
    void aListNotReadWholeIsSavedOnlyWhenTheUserAgrees();
    void aStoredHeightNeverHidesTheButtons();
    void fontDialogOpensOnTheFontInUseAndKeepsItsName_data();
    void fontDialogOpensOnTheFontInUseAndKeepsItsName();
};

// At most one memo editor exists: MemoF points to it and MemoFormOpen is 1 while it is there. Both
// must be back to null and 0 after closing, or the next command could not build a new one.
void MemoEditorTest::opensOnceFromTheMainWindow() {
    Fixture f;
    MainWindow main;
    RegisterWorkingWindows(main);  // the accessories the commands open, as at start
    QAction* memoAction = main.findChild<QAction*>(QStringLiteral("memoAction"));
    QVERIFY(memoAction);
    memoAction->trigger();
    QVERIFY(MemoF);
    QCOMPARE(MemoFormOpen, 1);
    QVERIFY(MemoF->isVisible());
    QVERIFY(MemoF->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!MemoF->parentWidget());  // its own task-bar button
    QCOMPARE(MemoF->windowTitle(), QStringLiteral("MyMemo.txt"));
    QCOMPARE(MemoF->DocumentBox()->count(), 13);
    QCOMPARE(MemoF->DocumentBox()->currentText(), QStringLiteral("MyMemo"));
    // The fixture sets only CurrentYearText, so this checks the working year the opening leaves
    // behind.
    QCOMPARE(YearText, QStringLiteral("2024"));

    // F1 goes to the help file (not in the program folder here, which the main window says).
    MainWindow* previousMain = MainF;
    // MainF points to the local window just for this trigger. It is put back before any check can
    // return early, because main is destroyed at the end of the test and the global would
    // otherwise dangle.
    MainF = &main;
    MemoF->findChild<QAction*>(QStringLiteral("helpAction"))->trigger();
    MainF = previousMain;
    QVERIFY(f.messages.saw(QStringLiteral("Kestrow.hlp が同じフォルダにありません")));

    MemoEditor* first = MemoF;
    // The command must bring back the minimized window, not build a second one, hence the
    // comparison with the pointer kept in first.
    first->showMinimized();
    f.button(&main, "memoButton")->clicked();
    QCOMPARE(MemoF, first);
    QVERIFY(!MemoF->isMinimized());

    // Closing releases it; the next command builds it afresh.
    QPointer<MemoEditor> gone = MemoF;
    f.button(MemoF, "closeButton")->clicked();
    // Deferred deletion waits for control to return to the event loop, which does not happen
    // inside a test function. Sending these events by hand destroys the editor now, and only then
    // does the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
    QCOMPARE(MemoFormOpen, 0);
    QCOMPARE(MemoF, nullptr);
    main.OpenMemoEditor();
    QVERIFY(MemoF && MemoFormOpen == 1);

    // New sticky notes: one per command, each on top.
    main.NewStickyNote();
    main.findChild<QAction*>(QStringLiteral("stickyNoteAction"))->trigger();
    int notes = 0;
    // The notes are found among all top-level windows by object name. Two are expected, one from
    // the direct call and one from the menu action.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("StickyNote") && w->isVisible()) ++notes;
    QCOMPARE(notes, 2);
}

void MemoEditorTest::documentsAndTheChangeQuestion() {
    Fixture f;
    f.folder.write(QStringLiteral("2024_03.txt"), S("三月の予定\r\n"));
    f.folder.write(QStringLiteral("Name.Dat"), nameImage("005", "高橋"));
    MemoEditor* memo = MemoEditor::Open();
    QCOMPARE(memo->DocumentBox()->count(), 14);

    // Picking a month loads it; typing in the editor and picking another asks first.
    memo->DocumentBox()->setCurrentIndex(2);
    QCOMPARE(memo->windowTitle(), QStringLiteral("2024_03.txt"));
    // The closing line break of the file is not part of the editor's text; saving adds it again.
    // That is why the words typed next end up before the \r\n in the saved file.
    QCOMPARE(memo->Editor()->toPlainText(), U("三月の予定"));
    QCOMPARE(memo->DocumentBox()->toolTip(), f.folder.file(QStringLiteral("2024_03.txt")));
    QTest::keyClicks(memo->Editor(), QStringLiteral(" more"));
    // The answer has to be waiting before the index changes, since the question is asked and
    // answered inside setCurrentIndex.
    f.messages.answer(true);
    // Indexes count from zero: March is 2 and July 6, so the months fill 0 to 11 and the first
    // employee follows them.
    memo->DocumentBox()->setCurrentIndex(12);  // the employee 005
    QCOMPARE(f.messages.texts(), QStringList{U("このテキストを保存しますか？")});
    QCOMPARE(f.folder.read(QStringLiteral("2024_03.txt")), S("三月の予定 more\r\n"));
    QCOMPARE(memo->windowTitle(), QStringLiteral("ID_005.txt"));
    // isVisibleTo tells whether the button would show if the editor did, so the check does not
    // depend on the state of the window itself.
    QVERIFY(memo->NameButton()->isVisibleTo(memo));
    QCOMPARE(memo->NameButton()->Caption(), U("高橋"));
    memo->NameButton()->clicked();
    QCOMPARE(memo->Editor()->toPlainText(), U("高橋"));

    // Save as: "上書きしますか？" is not needed for a new file; the document box follows.
    memo->SaveAsPath(f.folder.file(QStringLiteral("notes.txt")));
    QCOMPARE(f.folder.read(QStringLiteral("notes.txt")), S("高橋\r\n"));
    QCOMPARE(memo->DocumentBox()->currentText(), QStringLiteral("notes"));
    QCOMPARE(memo->DocumentBox()->itemText(memo->DocumentBox()->count() - 1), QStringLiteral("notes"));

    // A refused open leaves text and box as they were.
    QTest::keyClicks(memo->Editor(), QStringLiteral("!"));
    f.messages.shown.clear();
    // The text has just been changed, yet the refusal is the only message. The kind of file is
    // judged before the question about unsaved text is asked.
    memo->OpenPath(f.folder.file(QStringLiteral("Name.Dat")));
    QCOMPARE(f.messages.texts(), QStringList{U("txtファイルを指定して下さい")});
    QCOMPARE(memo->DocumentBox()->currentText(), QStringLiteral("notes"));
    QCOMPARE(memo->Editor()->toPlainText(), U("高橋!"));

    // Save after the overwrite question.
    f.messages.answer(true);
    f.button(memo, "saveButton")->clicked();
    QCOMPARE(f.folder.read(QStringLiteral("notes.txt")), S("高橋!\r\n"));

    // A character without a code page 932 form is refused where it is typed.
    f.messages.shown.clear();
    // This character takes two UTF-16 units, so it is sent as the text of one key event with key
    // code 0, both halves together. Processing events afterwards lets a message that is posted for
    // later arrive before the count.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, U("😀"));
    QApplication::sendEvent(memo->Editor(), &typed);
    QCoreApplication::processEvents();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.shown.first().text.contains(U("保存できない文字です")));
    QCOMPARE(memo->Editor()->toPlainText(), U("高橋!"));

    // Closing with a changed text asks; No closes without writing.
    QTest::keyClicks(memo->Editor(), QStringLiteral("?"));
    f.messages.shown.clear();
    // The No answer drops the question mark just typed: the file keeps the text of the last save,
    // and close still succeeds.
    f.messages.answer(false);
    QVERIFY(memo->close());
    QCOMPARE(f.messages.texts(), QStringList{U("このテキストを保存しますか？")});
    QCOMPARE(f.folder.read(QStringLiteral("notes.txt")), S("高橋!\r\n"));
}

void MemoEditorTest::insertionsAndThePopupMenu() {
    Fixture f;
    MemoEditor* memo = MemoEditor::Open();
    const QDate today = QDate::currentDate();
    f.button(memo, "eraDateButton")->clicked();
    // Date insertions end in two blanks, which set them apart from whatever is typed next.
    QCOMPARE(memo->Editor()->toPlainText(), EraDateWeekdayText(today) + QStringLiteral("  "));
    memo->Editor()->clear();
    f.button(memo, "westernDateButton")->clicked();
    QCOMPARE(memo->Editor()->toPlainText(), WesternDateWeekdayText(today) + QStringLiteral("  "));

    // An insertion replaces the selection.
    memo->Editor()->setPlainText(QStringLiteral("before[x]after"));
    QTextCursor c = memo->Editor()->textCursor();
    // The word before fills positions 0 to 5, so 6 to 9 selects [x]. Replacing those three
    // characters with IN leaves the cursor at 6 + 2 = 8.
    c.setPosition(6);
    c.setPosition(9, QTextCursor::KeepAnchor);
    memo->Editor()->setTextCursor(c);
    memo->InsertText(QStringLiteral("IN"));
    QCOMPARE(memo->Editor()->toPlainText(), QStringLiteral("beforeINafter"));
    QCOMPARE(memo->Editor()->textCursor().position(), 8);

    QMenu* popup = memo->PopupMenu();
    QCOMPARE(f.action(popup, "eraDateAction")->text(), EraDateText(today));
    QCOMPARE(f.action(popup, "westernDateAction")->text(), WesternDateText(today));
    QCOMPARE(f.action(popup, "weekdayAction")->text(), WeekdayText(today));
    QVERIFY(f.action(popup, "imeAction")->isChecked());
    // Triggering a checkable action flips it. The first trigger stores the input method as off,
    // the second turns it on again, and then the attribute is set without another press in the
    // editor.
    f.action(popup, "imeAction")->trigger();
    QCOMPARE(Ini::MemoIme(), false);
    QTest::mouseClick(memo->Editor()->viewport(), Qt::LeftButton);  // a press in the editor sets its input method
    QVERIFY(!memo->Editor()->testAttribute(Qt::WA_InputMethodEnabled));
    f.action(popup, "imeAction")->trigger();
    QVERIFY(memo->Editor()->testAttribute(Qt::WA_InputMethodEnabled));
    f.action(popup, "clearAction")->trigger();
    QCOMPARE(memo->Editor()->toPlainText(), QString());
    f.action(popup, "weekdayAction")->trigger();
    QCOMPARE(memo->Editor()->toPlainText(), WeekdayText(today) + QStringLiteral("  "));

    memo->Editor()->setPlainText(U("メモの例\n会議 10:00"));
    Save(memo, "memo-editor.png");
}

void MemoEditorTest::reopenFileAndSize() {
    Fixture f;
    // The fixture does not reset this global, so a test that depends on sizes sets its own scale
    // before opening the editor.
    ScreenScale = 1.25;
    f.folder.write(QStringLiteral("2024_07.txt"), "july\r\n");
    MemoEditor* memo = MemoEditor::Open();
    QCOMPARE(memo->height(), 400);  // Trunc(320 × 1.25)
    QVERIFY(memo->width() >= memo->minimumWidth());
    // The height is stored as the window is resized, not when it closes. 300 differs from the 400
    // of a first opening, so the reopened editor shows which of the two it used.
    memo->resize(memo->width() + 40, 300);
    QCOMPARE(ReadIniInteger(QStringLiteral("Memo"), QStringLiteral("Height"), 0), 300);

    memo->DocumentBox()->setCurrentIndex(6);
    QTest::keyClicks(memo->Editor(), QStringLiteral(" and"));
    // Saves without asking, closes the editor and leaves DARiru.txt behind. The next opening goes
    // to the remembered document and removes that file, so it serves one opening.
    f.action(memo->PopupMenu(), "saveAndRememberAction")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(MemoF, nullptr);
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.folder.read(QStringLiteral("2024_07.txt")), QByteArray("july and\r\n"));
    QVERIFY(f.folder.exists(QStringLiteral("DARiru.txt")));

    memo = MemoEditor::Open();
    QCOMPARE(memo->windowTitle(), QStringLiteral("2024_07.txt"));
    QCOMPARE(memo->DocumentBox()->currentText(), U("7月"));
    QCOMPARE(memo->height(), 300);
    QVERIFY(!f.folder.exists(QStringLiteral("DARiru.txt")));
}

void MemoEditorTest::calendarOutputsAndHint() {
    Fixture f;
    f.folder.write(QStringLiteral("2024_03.txt"), S("2024/03/05 会議\r\n平09/03/15\r\nメモ\r\n- minus\r\n"));
    MemoEditor* memo = MemoEditor::Open();
    // 0 sends the dialogs' outputs to the memo editor, 1 to the clipboard. It is a global, so it
    // is set before each dialog is built.
    PasteViaClipboard = 0;
    CalendarDialog calendar(memo);
    calendar.show();
    QCOMPARE(calendar.windowTitle(), QStringLiteral("Calendar"));
    QCOMPARE(calendar.YearBox()->text(), QStringLiteral("2024"));
    QCOMPARE(calendar.MonthBox()->text(), QStringLiteral("3"));
    // Only lines that begin with a date are collected, in either the western or the era form, and
    // only the date is kept: 会議 after 2024/03/05 is cut off. メモ and - minus give nothing.
    QCOMPARE(calendar.Book()->toolTip(), U("2024/03/05\r\n平09/03/15"));
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(f.button(&calendar, "monthMemoButton")->isVisibleTo(&calendar));

    // Another month without a file; partial years set no working year.
    calendar.MonthBox()->setValue(4);
    QCOMPARE(calendar.Book()->toolTip(), U("4月：日付未登録"));
    QCOMPARE(calendar.Grid()->selectedDate().month(), 4);
    YearText = QStringLiteral("2024");
    // With the old year selected, the first key replaces it. After 203 the year is incomplete and
    // YearText stays 2024; the fourth digit makes 2030, and then YearText and the grid follow.
    calendar.YearBox()->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(calendar.YearBox()->findChild<QLineEdit*>(), QStringLiteral("203"));
    QCOMPARE(YearText, QStringLiteral("2024"));
    QTest::keyClicks(calendar.YearBox()->findChild<QLineEdit*>(), QStringLiteral("0"));
    QCOMPARE(YearText, QStringLiteral("2030"));
    QCOMPARE(calendar.Grid()->selectedDate().year(), 2030);

    // Outputs go into the memo editor.
    calendar.Grid()->setSelectedDate(QDate(2030, 4, 6));
    memo->Editor()->clear();
    f.button(&calendar, "eraDateButton")->clicked();
    // The Reiwa era counts 2019 as year 1, so 2030 - 2018 gives 12.
    QCOMPARE(memo->Editor()->toPlainText(), U("令和12年4月6日 土曜日  "));
    calendar.HourBox()->setValue(12);
    calendar.MinuteBox()->setValue(5);
    memo->Editor()->clear();
    f.button(&calendar, "time12Button")->clicked();
    f.button(&calendar, "time24Button")->clicked();
    // The 12-hour form writes the hour after noon as 0, so 12:05 becomes 0:05pm. Times carry no
    // trailing blanks, unlike dates, so the two outputs stand side by side.
    QCOMPARE(memo->Editor()->toPlainText(), QStringLiteral("0:05pm12:05"));
    Save(&calendar, "calendar.png");

    // For a sticky note: the month memo button is hidden and outputs go to the clipboard.
    PasteViaClipboard = 1;
    CalendarDialog forNote(nullptr);
    forNote.show();
    QVERIFY(!f.button(&forNote, "monthMemoButton")->isVisibleTo(&forNote));
    forNote.Grid()->setSelectedDate(QDate(2024, 3, 15));
    f.button(&forNote, "westernDateButton")->clicked();
    QCOMPARE(QGuiApplication::clipboard()->text(), U("2024/03/15 金曜日  "));

    f.button(&forNote, "hintHelpButton")->clicked();
    QCOMPARE(f.messages.texts().last(), U("日付は yyyy/mm/dd 形式で\"月毎のメモ\"の行頭に\r\n記入しておくと、BookImageのTipHelpに抽出できます"));
}

void MemoEditorTest::calendarOpensTheMonthMemo() {
    Fixture f;
    f.folder.write(QStringLiteral("2024_03.txt"), "march\r\n");
    MemoEditor* memo = MemoEditor::Open();
    QTest::keyClicks(memo->Editor(), QStringLiteral("unsaved"));

    // The memo editor's calendar button opens the calendar modally; its month command asks about
    // the changed text, opens March and closes the calendar.
    f.messages.answer(true);
    // The action is registered before the click because the click does not return until the modal
    // calendar has closed. Code placed after it could no longer reach the dialog.
    WhenShown<CalendarDialog>([&](CalendarDialog* calendar) {
        calendar->Grid()->setSelectedDate(QDate(2024, 3, 9));
        f.button(calendar, "monthMemoButton")->clicked();
    });
    f.button(memo, "calendarButton")->clicked();
    QCOMPARE(f.messages.texts(), QStringList{U("このテキストを保存しますか？")});
    QCOMPARE(f.folder.read(QStringLiteral("MyMemo.txt")), QByteArray("unsaved\r\n"));
    QCOMPARE(memo->DocumentBox()->currentText(), QStringLiteral("2024_03"));
    // March keeps its index 2, but the entry reads as the base name of the file, where
    // reopenFileAndSize finds a month label for July.
    QCOMPARE(memo->DocumentBox()->itemText(2), QStringLiteral("2024_03"));
    QCOMPARE(memo->Editor()->toPlainText(), QStringLiteral("march"));
    // The month is kept without a leading zero, while the date beside it is padded to two digits:
    // 3 and 2024/03/09.
    QCOMPARE(PrintMonthText, QStringLiteral("3"));
    QCOMPARE(MemoDate, QStringLiteral("2024/03/09"));
    QCOMPARE(YearText, QStringLiteral("2024"));
}

void MemoEditorTest::wordListHandsOverAndSaves() {
    Fixture f;
    f.folder.write(QStringLiteral("Words.txt"), S("お世話になっております\r\nよろしくお願いします\r\n"));
    MemoEditor* memo = MemoEditor::Open();
    PasteViaClipboard = 0;
    WordListDialog words(memo);
    words.show();
    QCOMPARE(words.windowTitle(), U("文字列"));
    QCOMPARE(words.Grid()->rowCount(), 2);
    QCOMPARE(words.Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Words"));

    words.Grid()->setCurrentCell(1, 0);
    f.button(&words, "handOverButton")->clicked();
    QCOMPARE(memo->Editor()->toPlainText(), U("よろしくお願いします"));

    f.button(&words, "addButton")->clicked();
    words.Grid()->item(2, 0)->setText(U("以上"));
    words.Grid()->setCurrentCell(2, 0);
    // The move works on the selected row, so the new row 2 is selected as well as made current. 以上
    // goes up to row 1 and the line that stood there drops to row 2, the order the saved file then
    // shows.
    words.Grid()->setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 0), true);
    f.action(words.PopupMenu(), "upAction")->trigger();
    QCOMPARE(words.Grid()->item(1, 0)->text(), U("以上"));
    f.button(&words, "saveButton")->clicked();
    QCOMPARE(f.messages.texts(), QStringList{U("保存しました")});
    QCOMPARE(f.folder.read(QStringLiteral("Words.txt")), S("お世話になっております\r\n以上\r\nよろしくお願いします\r\n"));

    // Copy and paste use the top-left cell of the selection.
    words.Grid()->clearSelection();
    words.Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 0), true);
    f.action(words.PopupMenu(), "copyAction")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), U("お世話になっております"));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    f.action(words.PopupMenu(), "pasteAction")->trigger();
    QCOMPARE(words.Grid()->item(0, 0)->text(), QStringLiteral("pasted"));
    QCOMPARE(words.Grid()->item(1, 0)->text(), U("以上"));
    Save(&words, "word-list.png");
}

void MemoEditorTest::phoneListRowsAndSave() {
    Fixture f;
    // The first line supplies the column headings. The apostrophe belongs to the file only:
    // reading drops it from '03:1234, and saving puts one before 9:00-17:00 but not before 鈴木. The
    // row with one field is filled up with empty cells.
    f.folder.write(QStringLiteral("Phone.csv"), S("\"Name\",\"Tel\",\"備考\"\r\n\"山田\",\"'03:1234\",\"本社\"\r\n\"佐藤\"\r\n"));
    PasteViaClipboard = 1;
    PhoneListDialog phones(nullptr);
    phones.show();
    QCOMPARE(phones.windowTitle(), QStringLiteral("Tel List"));
    QCOMPARE(phones.Grid()->columnCount(), 3);
    QCOMPARE(phones.Grid()->horizontalHeaderItem(2)->text(), U("備考"));
    QCOMPARE(phones.Grid()->rowCount(), 2);
    QCOMPARE(phones.Grid()->item(0, 1)->text(), QStringLiteral("03:1234"));
    QCOMPARE(phones.Grid()->item(1, 2)->text(), QString());

    phones.Grid()->setCurrentCell(0, 1);
    f.action(phones.PopupMenu(), "handOverAction")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("03:1234"));

    phones.Grid()->setCurrentCell(0, 0);
    f.button(&phones, "deleteButton")->clicked();
    QCOMPARE(phones.Grid()->rowCount(), 1);
    QCOMPARE(phones.Grid()->item(0, 0)->text(), U("佐藤"));
    f.button(&phones, "deleteButton")->clicked();  // the only row is emptied
    QCOMPARE(phones.Grid()->rowCount(), 1);
    QCOMPARE(phones.Grid()->item(0, 0)->text(), QString());
    phones.Grid()->item(0, 0)->setText(U("鈴木"));
    phones.Grid()->item(0, 1)->setText(QStringLiteral("9:00-17:00"));
    f.button(&phones, "saveButton")->clicked();
    QCOMPARE(f.folder.read(QStringLiteral("Phone.csv")),
             S("\"Name\",\"Tel\",\"備考\"\r\n\"鈴木\",\"'9:00-17:00\",\"\"\r\n"));
    Save(&phones, "phone-list.png");
}

void MemoEditorTest::lineBreaksTypedOrPastedIntoACellBecomeBlanks() {
    Fixture f;
    PasteViaClipboard = 1;
    PhoneListDialog phones(nullptr);
    phones.show();
    // No Phone.csv exists yet, so the list opens with four blank rows.
    QCOMPARE(phones.Grid()->rowCount(), 4);

    // The pop-up's paste.
    QGuiApplication::clipboard()->setText(U("東京都\r\n港区\"芝\"\n1-2"));
    phones.Grid()->setCurrentCell(0, 2);
    f.action(phones.PopupMenu(), "pasteAction")->trigger();
    // A \r\n pair counts as one break and gives one blank, as the lone \n does. The quotation
    // marks stay in the text.
    QCOMPARE(phones.Grid()->item(0, 2)->text(), U("東京都 港区\"芝\" 1-2"));

    // Pasted into the cell's editor and taken with Enter.
    phones.Grid()->setCurrentCell(1, 0);
    // The line edit exists only while a cell is being edited, as a child of the grid's viewport,
    // so it can be looked up only after this call.
    phones.Grid()->editItem(phones.Grid()->item(1, 0));
    auto* editor = phones.Grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText(U("大阪\n支店"));
    editor->paste();
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter hands the text to the table through the event loop, so the comparison is repeated
    // until it arrives.
    QTRY_COMPARE(phones.Grid()->item(1, 0)->text(), U("大阪 支店"));

    f.button(&phones, "saveButton")->clicked();
    const QByteArray written = f.folder.read(QStringLiteral("Phone.csv"));
    // Five line ends are the heading and four rows. Equal counts of \r, \n and the pair show that
    // no stray break from a cell got into the file.
    QCOMPARE(written.count("\r\n"), 5);
    QCOMPARE(written.count('\n'), 5);
    QCOMPARE(written.count('\r'), 5);
    // The rows are emptied and the window is shown again so that it reads the file anew. The texts
    // compared below therefore come from the disk, not from cells left in memory.
    phones.SetRows(PhoneList::Empty());
    phones.hide();
    phones.show();
    QCOMPARE(phones.Grid()->rowCount(), 4);
    QCOMPARE(phones.Grid()->item(0, 2)->text(), U("東京都 港区\"芝\" 1-2"));
    QCOMPARE(phones.Grid()->item(1, 0)->text(), U("大阪 支店"));
}

// A list file that holds more rows than a list keeps, or that cannot be read, is not overwritten
// unasked: the list says so when it opens, and saving asks first; Cancel leaves the file as it was.
void MemoEditorTest::aListNotReadWholeIsSavedOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<bool>("phones");
    QTest::addColumn<bool>("unreadable");  // larger than a list file is read, instead of too many rows
    QTest::newRow("word list, too many rows") << false << false;
    QTest::newRow("phone list, too many rows") << true << false;
    QTest::newRow("word list, unreadable") << false << true;
}

void MemoEditorTest::aListNotReadWholeIsSavedOnlyWhenTheUserAgrees() {
    QFETCH(bool, phones);
    QFETCH(bool, unreadable);
    Fixture f;
    PasteViaClipboard = 1;
    const QString name = phones ? QStringLiteral("Phone.csv") : QStringLiteral("Words.txt");
    QByteArray content = phones ? QByteArray("\"Name\",\"Tel\",\"x\"\r\n") : QByteArray();
    // Counting up to and including MaxListRows writes one row more than a list keeps.
    for (int i = 0; i <= MaxListRows; ++i) content += "\"a\"\r\n";
    // The blanks alone are as long as the largest text file that is read, so together with the
    // rows the file is over that size.
    if (unreadable) content += QByteArray(int(FileUtil::MaxTextFileBytes), ' ');
    f.folder.write(name, content);
    std::unique_ptr<ListDialog> list;
    if (phones) list = std::make_unique<PhoneListDialog>(nullptr);
    else list = std::make_unique<WordListDialog>(nullptr);
    list->show();
    QCOMPARE(f.messages.shown.size(), 1);
    if (!unreadable) {
        QCOMPARE(f.messages.texts().first(), name + U(" は 10,000 行を超えています\r\n初めの 10,000 行だけを読み込みました"));
        QCOMPARE(list->Grid()->rowCount(), MaxListRows);
        f.button(list.get(), "addButton")->clicked();
        QCOMPARE(f.messages.texts().last(), U("行数は 10,000 行までです"));
        QCOMPARE(list->Grid()->rowCount(), MaxListRows);
    }
    const QString question = name + U(" には読み込んでいない行があります\r\n保存すると、その行は失われます\r\n保存してもよろしいですか？");
    f.messages.shown.clear();
    f.messages.answer(false);
    f.button(list.get(), "saveButton")->clicked();
    QCOMPARE(f.messages.texts(), QStringList{question});
    QCOMPARE(f.folder.read(name), content);

    f.messages.shown.clear();
    f.messages.answer(true);
    f.button(list.get(), "saveButton")->clicked();
    // The parentheses around the list are needed: the preprocessor would take the comma between
    // the braces as separating macro arguments.
    QCOMPARE(f.messages.texts(), (QStringList{question, U("保存しました")}));
    // After a partial reading the rows that were kept are written, 10,000 of them, plus the
    // heading line for phones. After a failed reading the list holds nine rows, and just those are
    // written.
    QCOMPARE(f.folder.read(name).count("\r\n"), unreadable ? 9 : MaxListRows + (phones ? 1 : 0));
    // What was saved is the list as it stands: the next save asks nothing.
    f.messages.shown.clear();
    f.button(list.get(), "saveButton")->clicked();
    QCOMPARE(f.messages.texts(), QStringList{U("保存しました")});
}

// A stored height too small for the row of buttons opens tall enough to show them and the editor.
void MemoEditorTest::aStoredHeightNeverHidesTheButtons() {
    Fixture f;
    ScreenScale = 1.0;
    WriteIniInteger(QStringLiteral("Memo"), QStringLiteral("Height"), 4);
    MemoEditor* memo = MemoEditor::Open();
    // Sizes are settled only once the window is on the screen, so the layout is measured after
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(memo));
    int checked = 0;
    QCOMPARE(LayoutFaults(memo, &checked), QStringList());
    // Guards against a pass with nothing measured: no faults would also be the result if no widget
    // had been looked at.
    QVERIFY(checked > 5);
    QVERIFY(memo->Editor()->height() >= memo->Editor()->minimumSizeHint().height());
}

// The font dialog opens on the editor's font, which "ＭＳ ゴシック" names and a substitute draws; a
// change of the size alone keeps the stored name, a family the user chose replaces it.
void MemoEditorTest::fontDialogOpensOnTheFontInUseAndKeepsItsName_data() {
    QTest::addColumn<QString>("family");  // chosen in the dialog; empty: the one it opened on
    QTest::addColumn<QString>("stored");
    QTest::newRow("the size alone") << QString() << U("ＭＳ ゴシック");
    QTest::newRow("another family") << QStringLiteral("IPAMincho") << QStringLiteral("IPAMincho");
}

void MemoEditorTest::fontDialogOpensOnTheFontInUseAndKeepsItsName() {
    QFETCH(QString, family);
    QFETCH(QString, stored);
    Fixture f;
    MemoEditor* memo = MemoEditor::Open();
    memo->FormActivate();
    // QFontInfo gives the family that really draws the text, while font().family() gives the name
    // asked for. The dialog must open on the first, and the settings must keep the second.
    const QString drawnBy = QFontInfo(memo->Editor()->font()).family();
    QString title, openedOn;
    // The dialog runs inside ChooseFont, so this has to be registered first. A failing check in
    // here would leave only the lambda, so title and family are copied out and compared
    // afterwards.
    WhenShown<QFontDialog>([&](QFontDialog* dialog) {
        title = dialog->windowTitle();
        openedOn = dialog->currentFont().family();
        QFont font = dialog->currentFont();
        font.setPointSize(14);
        if (!family.isEmpty()) font.setFamily(family);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    memo->ChooseFont();
    QCOMPARE(title, U("フォントの選択"));
    QCOMPARE(openedOn, drawnBy);
    QCOMPARE(Ini::MemoFontName(), stored);
    QCOMPARE(Ini::MemoFontSize(), 14);
    memo->FormActivate();  // the next activation takes the stored font
    QCOMPARE(memo->Editor()->font().family(), stored);
}

// Creates the QApplication that widgets need and runs the slots. The .moc include below it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(MemoEditorTest)
#include "memoeditor_test.moc"
