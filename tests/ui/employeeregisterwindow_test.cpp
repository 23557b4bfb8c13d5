/*
 * Drives the employee register window as a user would, through mouse clicks, key presses and
 * committed text, and compares the outcome with its fields, status panels, message boxes and the
 * bytes of the data files. Every test builds its own Fixture, fills the data folder if it needs
 * records, opens the window, types an ID and then presses a button. Answers to coming questions
 * are queued beforehand with messages.answer() and used up in the order asked, while the texts
 * shown collect in messages.shown. Records have to be written before open(), because the ID list
 * is filled from them at opening. Some checks read program-wide variables such as DataChanged,
 * InfoFormState and YearText instead of the window.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>

#include "Codec.h"
#include "EmployeeRegisterWindow.h"
#include "EntryField.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "StartupSequence.h"
#include "StatusPanels.h"
#include "TestFolder.h"

using namespace kestrow;
using W = EmployeeRegisterWindow;

namespace {

// Japanese text arrives from the input method as a committed string.
void commitText(QWidget* widget, const QString& text) {
    // sendEvent delivers the event before it returns, so the committed text has been accepted or
    // refused by the time the caller checks the field.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

// timeCard goes into timeCardRegistered; 1 marks an employee the time-card program knows, which
// the window reports in status panel 3. With the default of 0 the employee is known to the
// register alone.
NameRecord nameRecord(const char* id, const char* name, int32_t timeCard = 0) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(U(name));
    r.timeCardRegistered = timeCard;
    return r;
}

InfoRecord infoRecord(const char* id, const char* category) {
    InfoRecord r;
    r.id.setBytes(id);
    r.category.setBytes(category);
    return r;
}

// Returns packed bytes so that several calls can be joined with + into a whole file. The ID is a
// number here, so 5 belongs to the employee whose other records carry the text "005". The month is
// free text: besides "1" or "12" the tests pass "賞与1" and "Save", the latter for the records of
// Kestrow.dat.
QByteArray payRecord(int32_t id, const char* category, const char* month) {
    PayRecord r;
    r.id = id;
    r.category.setBytes(category);
    r.year.setBytes("2026");
    r.month.setText(U(month));
    r.setValue(1, QStringLiteral("200,000"));
    return r.pack();
}

// A data folder with scripted messages and a shown main window whose commands know the register.
struct Fixture {
    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top, so the main window goes away while the folder and the scripted messages still
    // exist.
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;

    Fixture() {
        // Fixes the program's date texts at 1 April 2026, so that results drawn from them do not
        // depend on the day of the run.
        SetTodayTexts(QDate(2026, 4, 1));
        // The width of 1000 enters the position expected in
        // opensFromTheToolBarPlacedAndClosesAgain, so changing it here shifts that check.
        main.resize(1000, 700);
        main.show();
        main.activateWindow();
        // Focus checks and typed keys need an active window, and activation can arrive later than
        // the call that asks for it, hence the wait.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        RegisterWorkingWindows(main);
    }
    // The cast relies on the main window holding an EmployeeRegisterWindow under this kind, which
    // RegisterWorkingWindows in the constructor arranges. The pointer is good until the window is
    // closed and its deferred deletion has run.
    W* open() {
        main.OpenEmployeeRegister();
        return static_cast<W*>(main.WindowOf(WorkingKind::EmployeeRegister));
    }
    W* window() const { return static_cast<W*>(main.WindowOf(WorkingKind::EmployeeRegister)); }
    EntryField* field(W::Field f) const { return window()->InfoField(f); }
    // Looks the object up by type and object name. findChild returns null if either does not
    // match, so a widget that is not a QPushButton needs its type given as T.
    template <class T = QPushButton>
    T* child(const char* name) const { return window()->findChild<T*>(QString::fromLatin1(name)); }
    // Replaces the ID by real key presses, so the window reacts to every step as it does for a
    // user. The focus is not moved away afterwards: three digits such as "012" show the employee
    // at once, while a shorter text such as "7" stays as typed until the box is left and then
    // becomes "007".
    void typeId(const QString& text) const {
        QLineEdit* edit = window()->IdBox()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Panel 1 shows the ID, panel 2 its registration in this program and panel 3 the registration
    // by the time-card program.
    QString status(int panel) const { return window()->RegistrationStatus()->Text(panel); }
    // Panel 0 carries prompts and results; the number of employees in the category stands beside
    // it in panel 1 and is read directly by the tests.
    QString message() const { return window()->MessageStatus()->Text(0); }
    // Two employees in category 1 and one in category 3 who is registered by the time-card program.
    void writeEmployees() const {
        // The third employee carries the two date forms side by side: a birth date with an era in
        // front and an entry date with a four-digit year. Showing this record therefore has to
        // split one date into era and rest and leave the other whole.
        InfoRecord third = infoRecord("012", "3");
        third.birthDate.setText(U("平成12/03/04"));
        third.entryDate.setText(QStringLiteral("1990/01/02"));
        third.postalCode.setText(QStringLiteral("1000001"));
        third.dependants = 2;
        third.yearEndAdjustment.setText(U("有"));
        // Both files list the employees in the same order, 001, 005, 012. Tests count on this, for
        // example when the record of 012 is read back at 2 * NameRecord::Size.
        folder.write("Name.Dat", nameRecord("001", "一郎").pack() + nameRecord("005", "五郎").pack() +
                                     nameRecord("012", "十二", 1).pack());
        folder.write("Info.dat", infoRecord("001", "1").pack() + infoRecord("005", "1").pack() + third.pack());
    }
};

}  // namespace

// Qt Test calls the private slots one after another in the order declared. initTestCase runs once
// before them, so the font substitutions are in place before the first window is built.
class EmployeeRegisterWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void opensFromTheToolBarPlacedAndClosesAgain();
    void registersANewEmployeeTypedIntoTheFields();
    void showsAnEmployeeOfAnotherCategory();
    void overwriteAsksAndCancelLeavesTheFiles();
    void refusesFaultyInput();
    void invalidDateIsReportedAndLeftOut();
    void movesTheEmployeeToAnotherCategory();
    void deletesTheEmployeeFromEveryFile();
    void aBackupAskedForThatFailsEndsTheDelete();
    void nextWalksTheList();
    void theClickAfterASaveLandsWhereItWasAimed();
    void enterMovesAlongTheEntry();
    void elapsedTimeAndHelp();
    void fieldFontFollowsTheTableFont();
    void screenshot();
};

void EmployeeRegisterWindowTest::opensFromTheToolBarPlacedAndClosesAgain() {
    Fixture f;
    // The button is pressed with a real mouse click, so the tool bar has to be in sight first.
    f.main.SetToolBarShown(true);
    PanelButton* button = f.main.findChild<PanelButton*>(QStringLiteral("employeeButton"));
    QTest::mouseClick(button, Qt::LeftButton);
    W* w = f.window();
    QVERIFY(w);
    // InfoFormState is 2 while the window is open and goes back to 0 once it is closed. The
    // caption colour of the tool bar button follows the same change, teal when open and blue when
    // closed.
    QCOMPARE(InfoFormState, 2);
    QCOMPARE(button->CaptionColor(), QColor(0, 128, 128));
    QCOMPARE(w->SubWindow()->windowTitle(), U("社員情報"));
    // Centred in the main window and then moved 10 to the left: (1000 - 646) / 2 - 10 = 177 - 10 =
    // 167, at the top edge.
    QCOMPARE(w->SubWindow()->geometry(), QRect((1000 - 646) / 2 - 10, 0, 646, 420));
    QCOMPARE(w->CategoryBox()->currentText(), QStringLiteral("1"));
    QCOMPARE(w->MessageStatus()->Text(0), U("ＩＤ・区分・氏名・扶養家族　は入力必修項目です"));
    QCOMPARE(w->MessageStatus()->Text(1), U("区分別登録人数 : 0名"));
    // CategoryKey is also the key under which a category's name is looked up in the settings. No
    // name is stored here, so the label shows the key itself; screenshot() stores one for category
    // 3 and sees that name instead.
    QCOMPARE(CategoryKey, U("区分1"));
    QCOMPARE(w->CategoryNameLabel()->text(), U("区分1"));
    QCOMPARE(w->BirthEraBox()->currentText(), U("昭和"));
    QCOMPARE(w->EntryEraBox()->currentText(), U("平成"));
    QVERIFY(w->IdBox()->hasFocus());

    // Its menu stands in the main menu bar while it is open; the menu item opens the same window.
    auto titles = [&] {
        // The list is built anew at every call, so the same lambda serves to see the menu title
        // both appear and disappear.
        QStringList t;
        for (QAction* a : f.main.menuBar()->actions()) t << a->text();
        return t;
    };
    QVERIFY(titles().contains(U("社員情報(&J)")));
    f.main.findChild<QAction*>(QStringLiteral("employeeAction"))->trigger();
    QCOMPARE(f.main.MdiArea()->subWindowList().size(), 1);

    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
    // No event loop runs in the test, so the deferred deletion of the closed window has to be
    // carried out by hand. After this line w must not be used; button belongs to the main window
    // and stays valid.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(InfoFormState, 0);
    QCOMPARE(button->CaptionColor(), QColor(0, 0, 255));
    QVERIFY(!titles().contains(U("社員情報(&J)")));
}

// Follows a new employee from the typed ID to the stored records. The two dates are entered in the
// two forms the window knows, and the number of dependants is left blank to see what a save makes
// of it.
void EmployeeRegisterWindowTest::registersANewEmployeeTypedIntoTheFields() {
    Fixture f;
    W* w = f.open();
    f.typeId(QStringLiteral("7"));
    QTest::keyClick(w->IdBox(), Qt::Key_Return);  // leaving the box pads the ID and shows it
    QCOMPARE(w->IdBox()->currentText(), QStringLiteral("007"));
    QCOMPARE(f.status(1), QStringLiteral("ID : 007"));
    QCOMPARE(f.status(2), U("Kestrow未登録"));
    QVERIFY(f.field(W::Name)->hasFocus());

    commitText(f.field(W::Name), U("山田太郎"));
    QTest::keyClicks(f.field(W::Telephone), QStringLiteral("03-1234-5678"));
    // The window opens with 昭和 in this box, and an empty era asks for a four-digit year. The era
    // has to be settled before the date is typed, since choosing an era empties the date. With
    // none, the digits 19700520 become 1970/05/20.
    w->BirthEraBox()->setEditText(QString());
    QTest::keyClicks(f.field(W::BirthDate), QStringLiteral("19700520"));
    QCOMPARE(f.field(W::BirthDate)->text(), QStringLiteral("1970/05/20"));
    QTest::keyClicks(f.field(W::EntryDate), QStringLiteral("120401"));  // era 平成
    QCOMPARE(f.field(W::EntryDate)->text(), QStringLiteral("12/04/01"));
    // The letter is dropped, so the field is still empty at the save. The save then shows it as
    // "0" and stores the number 0.
    QTest::keyClicks(f.field(W::Dependants), QStringLiteral("x"));
    QCOMPARE(f.field(W::Dependants)->text(), QString());  // only digits stay

    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    QCOMPARE(f.message(), U("登録完了 d(^^)"));
    QCOMPARE(f.status(2), U("Kestrow登録完了"));
    QCOMPARE(f.field(W::Dependants)->text(), QStringLiteral("0"));
    QVERIFY(DataChanged);
    QCOMPARE(w->IdBox()->count(), 1);
    QCOMPARE(w->MessageStatus()->Text(1), U("区分別登録人数 : 1名"));
    // An ID that is not yet on file is saved without a question; the question about overwriting
    // belongs to registered employees.
    QVERIFY(f.messages.shown.isEmpty());

    // Reads the employee back from the register instead of from the window. Both parts must be
    // present before they are followed. The entry date comes back with its era joined on, 平成 and
    // 12/04/01 giving 平成12/04/01, while the birth date stays as shown because its era was empty.
    const StoredEmployee stored = EmployeeRegister::LoadEmployee(QStringLiteral("007"));
    QVERIFY(stored.name && stored.info);
    QCOMPARE(stored.name->name.text(), U("山田太郎"));
    QCOMPARE(stored.info->category.text(), QStringLiteral("1"));
    QCOMPARE(stored.info->birthDate.text(), QStringLiteral("1970/05/20"));
    QCOMPARE(stored.info->entryDate.text(), U("平成12/04/01"));
    QCOMPARE(stored.info->telephone.text(), QStringLiteral("03-1234-5678"));
    QCOMPARE(stored.info->dependants, 0);
}

// Typing the ID of an employee from another category makes the window change to that category by
// itself and keep the typed ID. A category chosen by the user has the opposite effect and empties
// the ID.
void EmployeeRegisterWindowTest::showsAnEmployeeOfAnotherCategory() {
    Fixture f;
    f.writeEmployees();
    W* w = f.open();
    // Opening starts in category 1, which holds 001 and 005. After 012 is typed the list holds the
    // one employee of category 3.
    QCOMPARE(w->IdBox()->count(), 2);
    f.typeId(QStringLiteral("012"));
    QCOMPARE(w->CategoryBox()->currentText(), QStringLiteral("3"));
    QCOMPARE(CategoryKey, U("区分3"));
    QCOMPARE(w->IdBox()->count(), 1);
    QCOMPARE(f.status(2), U("区分 3に 登録済み"));
    QCOMPARE(f.status(3), U("Quillobrasten登録済み"));
    QCOMPARE(w->RegistrationStatus()->TextColor(), QColor(255, 0, 0));
    QCOMPARE(f.field(W::Name)->text(), U("十二"));
    QCOMPARE(f.field(W::PostalCode)->text(), QStringLiteral("1000001"));
    QCOMPARE(f.field(W::Dependants)->text(), QStringLiteral("2"));
    QCOMPARE(w->YearEndBox()->currentText(), U("有"));
    QCOMPARE(w->BirthEraBox()->currentText(), U("平成"));
    QCOMPARE(f.field(W::BirthDate)->text(), QStringLiteral("12/03/04"));
    // The byte limit follows the form of the date: 8 bytes for 12/03/04 beside an era, 10 bytes
    // for 1990/01/02 without one.
    QCOMPARE(f.field(W::BirthDate)->ByteLimit(), 8);
    QCOMPARE(w->EntryEraBox()->currentText(), QString());
    QCOMPARE(f.field(W::EntryDate)->text(), QStringLiteral("1990/01/02"));
    QCOMPARE(f.field(W::EntryDate)->ByteLimit(), 10);
    // Filling the form and switching the category must not take the focus from the box in which
    // the user is still typing.
    QVERIFY(w->IdBox()->hasFocus());

    // A category chosen by the user empties the ID and the first seven fields only.
    f.field(W::LeavingDate)->setText(QStringLiteral("2020/01/01"));
    f.field(W::Remarks)->setText(U("残る"));
    w->CategoryBox()->lineEdit()->selectAll();
    QTest::keyClicks(w->CategoryBox()->lineEdit(), QStringLiteral("1"));
    QCOMPARE(w->IdBox()->currentText(), QString());
    QCOMPARE(f.field(W::Name)->text(), QString());
    QCOMPARE(f.field(W::EntryDate)->text(), QString());
    QCOMPARE(f.field(W::LeavingDate)->text(), QStringLiteral("2020/01/01"));
    QCOMPARE(f.field(W::Remarks)->text(), U("残る"));
    QCOMPARE(w->IdBox()->count(), 2);
    // The prompt after a change of category says 扶養人数, whereas the one at opening says 扶養家族. They
    // are two separate texts, so the expected strings cannot be shared.
    QCOMPARE(f.message(), U("ＩＤ・区分・氏名・扶養人数　は入力必修項目です"));
}

void EmployeeRegisterWindowTest::overwriteAsksAndCancelLeavesTheFiles() {
    Fixture f;
    f.writeEmployees();
    W* w = f.open();
    f.typeId(QStringLiteral("012"));
    f.field(W::Name)->setText(U("十二改"));
    // Whole files are kept for the comparison, so a refused save is caught even if it rewrites a
    // record with the same length.
    const QByteArray names = f.folder.read("Name.Dat");
    const QByteArray infos = f.folder.read("Info.dat");
    f.messages.answer(false);
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{U("登録済みです。更新してもよろしいですか？")});
    QCOMPARE(f.folder.read("Name.Dat"), names);
    QCOMPARE(f.folder.read("Info.dat"), infos);
    QVERIFY(!DataChanged);

    f.messages.answer(true);
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    const QByteArray saved = f.folder.read("Name.Dat");
    QCOMPARE(saved.size(), names.size());
    // The record is changed where it stands: the file keeps its size and 012 is still the third
    // record, at index 2. The form has no entry for the time-card mark, so the save must carry the
    // stored 1 over instead of writing a fresh record.
    const NameRecord r = NameRecord::unpack(saved.constData() + 2 * NameRecord::Size);
    QCOMPARE(r.name.text(), U("十二改"));
    QCOMPARE(r.timeCardRegistered, 1);
    QCOMPARE(f.folder.read("Info.dat").size(), infos.size());
    QVERIFY(DataChanged);
    Q_UNUSED(w);
}

// Runs through the faults one after another in the same window, each with its own message, and
// ends with a good save to show that the refusals leave the window usable.
void EmployeeRegisterWindowTest::refusesFaultyInput() {
    Fixture f;
    W* w = f.open();
    f.typeId(QStringLiteral("000"));
    QCOMPARE(f.message(), U("ID:000 は登録出来ません"));
    f.field(W::Name)->setText(U("名"));
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    // Typing 000 shows the message silently; the beep belongs to the attempt to save, so exactly
    // one has been counted by now.
    QCOMPARE(f.messages.beeps, 1);
    QCOMPARE(f.message(), U("ID:000 は登録出来ません"));

    f.typeId(QStringLiteral("001"));
    // setText goes past the limit applied to typed keys, which is how a name that is too long
    // reaches the save. Ten full-width characters take 2 bytes each, 20 in all, and the letter a
    // makes 21.
    f.field(W::Name)->setText(U("山田山田山田山田山田") + QStringLiteral("a"));  // 21 bytes
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    QCOMPARE(f.message(), U("氏名は全角１０字以内で入力"));
    f.field(W::Name)->setText(U("山田山田山田山田山田"));  // 20 bytes
    // The category box takes only 1 to 5.
    QLineEdit* category = w->CategoryBox()->lineEdit();
    // The box is emptied first, so a refused "6" leaves it blank and the save has to ask for a
    // category.
    category->selectAll();
    QTest::keyClick(category, Qt::Key_Backspace);
    QTest::keyClicks(category, QStringLiteral("6"));
    QCOMPARE(w->CategoryBox()->currentText(), QString());
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    QCOMPARE(f.message(), U("区分を選択して下さい"));
    QVERIFY(!f.folder.exists("Name.Dat"));

    // Typed characters beyond a field's bytes, or without a code-page form, do not get in.
    QTest::keyClicks(f.field(W::Name), QStringLiteral("b"));
    // The name already fills its 20 bytes, so one more letter would make 21 and is not taken.
    QCOMPARE(f.field(W::Name)->text(), U("山田山田山田山田山田"));
    f.field(W::Remarks)->clear();
    QTest::keyClicks(f.field(W::Remarks), QStringLiteral("a"));
    commitText(f.field(W::Remarks), U("한"));
    QCOMPARE(f.field(W::Remarks)->text(), QStringLiteral("a"));
    // Lets pending events run before the message is looked for, so a report that waits for the
    // event loop has been shown by then.
    QCoreApplication::processEvents();
    QVERIFY(f.messages.saw(U("「한」はこのプログラムでは保存できない文字です")));

    QTest::keyClicks(category, QStringLiteral("5"));  // a category chosen empties the entry
    f.typeId(QStringLiteral("001"));
    f.field(W::Name)->setText(U("名"));
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    QCOMPARE(EmployeeRegister::LoadEmployee(QStringLiteral("001")).info->category.text(), QStringLiteral("5"));
}

// A date that does not exist does not stop the save. It is reported, the field is emptied and the
// employee is stored without it.
void EmployeeRegisterWindowTest::invalidDateIsReportedAndLeftOut() {
    Fixture f;
    W* w = f.open();
    f.typeId(QStringLiteral("003"));
    f.field(W::Name)->setText(U("三"));
    w->BirthEraBox()->setEditText(U("平成"));
    // The digits are grouped as 10/02/30 without regard to the calendar. That 30 February does not
    // exist comes out at the save.
    f.field(W::BirthDate)->setText(QStringLiteral("100230"));
    QCOMPARE(f.field(W::BirthDate)->text(), QStringLiteral("10/02/30"));
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{U("生年月日：不正な値です")});
    QCOMPARE(f.field(W::BirthDate)->text(), QString());
    const StoredEmployee stored = EmployeeRegister::LoadEmployee(QStringLiteral("003"));
    QVERIFY(stored.info);
    QVERIFY(stored.info->birthDate.isEmpty());

    // Choosing an era empties its date and tells the form of the date.
    f.field(W::EntryDate)->setText(QStringLiteral("1990/01/02"));
    w->EntryEraBox()->lineEdit()->selectAll();
    QTest::keyClick(w->EntryEraBox()->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(f.field(W::EntryDate)->text(), QString());
    QCOMPARE(f.field(W::EntryDate)->toolTip(), U("yyyy/mm/dd形式で入力"));
}

// Moving an employee has to change the category in every file that holds records of the ID and
// leave the records of the others byte for byte as they were.
void EmployeeRegisterWindowTest::movesTheEmployeeToAnotherCategory() {
    Fixture f;
    f.writeEmployees();
    // The employee to move stands at positions 0 and 2, once with a month and once with a bonus,
    // and employee 1 lies between them. A move that stops at the first match, or that touches a
    // neighbour, therefore shows up in the comparison.
    const QByteArray pay2026 = payRecord(5, "1", "1") + payRecord(1, "1", "1") + payRecord(5, "1", "賞与1");
    const QByteArray kestrow = payRecord(5, "1", "Save") + payRecord(1, "1", "Save");
    f.folder.write("2026_Pay.Dat", pay2026);
    // A year far from the current one shows that the move is not limited to the recent pay files.
    f.folder.write("1996_Pay.Dat", payRecord(5, "1", "12"));
    f.folder.write("Kestrow.dat", kestrow);
    W* w = f.open();
    // A plain widget plays the part of an open data window. The MDI area takes it over, so the
    // test does not delete it, and DataFormOpen is set by hand because no real data window is
    // there to do so.
    auto* data = new QWidget;
    data->setWindowTitle(QStringLiteral("Data 1"));
    QMdiSubWindow* dataSub = f.main.MdiArea()->addSubWindow(data);
    dataSub->setAttribute(Qt::WA_DeleteOnClose);
    dataSub->show();
    DataFormOpen = 1;
    // Showing the second window can make it the active one, so the register is activated again
    // before keys are sent to it.
    f.main.MdiArea()->setActiveSubWindow(w->SubWindow());

    f.typeId(QStringLiteral("005"));
    // The click is aimed at the left edge, where the tick box is drawn; a click in the middle of
    // the widget could miss both the box and its text.
    QTest::mouseClick(w->MoveCategoryBox(), Qt::LeftButton, {}, QPoint(4, w->MoveCategoryBox()->height() / 2));
    QVERIFY(w->MoveCategoryBox()->isChecked());
    w->CategoryBox()->lineEdit()->selectAll();
    QTest::keyClicks(w->CategoryBox()->lineEdit(), QStringLiteral("2"));
    QCOMPARE(f.field(W::Name)->text(), U("五郎"));  // the box only chooses the new category
    QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);  // OK at the name question

    // Builds the expected file from the one written. A record starts with the length byte of the
    // category, followed by its character, so the character of record i is at i * PayRecord::Size
    // + 1. For {0, 2} that is byte 1 and byte 2 * Size + 1; everything else must stay equal.
    auto moved = [](QByteArray bytes, std::initializer_list<int> records) {
        for (int i : records) bytes[i * PayRecord::Size + 1] = '2';
        return bytes;
    };
    QCOMPARE(f.folder.read("2026_Pay.Dat"), moved(pay2026, {0, 2}));
    QCOMPARE(f.folder.read("1996_Pay.Dat"), moved(payRecord(5, "1", "12"), {0}));
    QCOMPARE(f.folder.read("Kestrow.dat"), moved(kestrow, {0}));
    QCOMPARE(EmployeeRegister::LoadEmployee(QStringLiteral("005")).info->category.text(), QStringLiteral("2"));
    // The tick is taken away after the move, so the next category chosen is an ordinary change of
    // category again.
    QVERIFY(!w->MoveCategoryBox()->isChecked());
    QCOMPARE(YearText, QStringLiteral("2028"));
    // The data window has been closed by the move. Its subwindow leaves the MDI area when the
    // deferred deletion is carried out, after which the register is the one window left.
    QCOMPARE(DataFormOpen, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.main.MdiArea()->subWindowList().size(), 1);
    QCOMPARE(w->IdBox()->count(), 1);  // category 2 now holds the employee
}

// Covers three outcomes in one window: an ID that is not registered, a delete cancelled at the
// question, and a delete carried out. It then goes on until no employee is left.
void EmployeeRegisterWindowTest::deletesTheEmployeeFromEveryFile() {
    Fixture f;
    f.writeEmployees();
    // Employee 1 shares this file with employee 5, so the record that must survive can be compared
    // as well. The other files hold employee 5 alone and end up with no bytes.
    f.folder.write("2026_Pay.Dat", payRecord(5, "1", "1") + payRecord(1, "1", "1"));
    f.folder.write("Kestrow.dat", payRecord(5, "1", "Save"));
    WorkRecord work;
    work.id.setBytes("005");
    f.folder.write("2026_WRK.Dat", work.pack());
    RHRecord rh;
    rh.id.setBytes("005");
    f.folder.write("2027_RH.Dat", rh.pack());
    W* w = f.open();

    // The single digit reaches the message as 009. An unknown ID ends the delete before the backup
    // question, so one message is all that appears.
    f.typeId(QStringLiteral("9"));
    QTest::mouseClick(f.child("deleteButton"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{U("ID : 009 のデータは登録されていません ")});

    // Empties the collected texts, so the next comparison covers just the questions of the coming
    // delete.
    f.messages.shown.clear();
    f.typeId(QStringLiteral("005"));
    f.messages.answer(false);  // no backup
    f.messages.answer(false);  // Cancel
    QTest::mouseClick(f.child("deleteButton"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList({U("バックアップデータを作成しますか？"),
                                              U("ID : 005 ・五郎殿  の個人情報・給与データを削除します ")}));
    QCOMPARE(f.folder.read("Name.Dat").size(), 3 * NameRecord::Size);

    // The same two questions come again, so both answers are queued anew: no backup, then go
    // ahead.
    f.messages.answer(false);
    f.messages.answer(true);
    QTest::mouseClick(f.child("deleteButton"), Qt::LeftButton);
    QCOMPARE(f.message(), U("削除完了 "));
    QCOMPARE(w->IdBox()->currentText(), QString());
    QCOMPARE(f.field(W::Name)->text(), QString());
    QVERIFY(DataChanged);
    QCOMPARE(f.folder.read("Name.Dat").size(), 2 * NameRecord::Size);
    QCOMPARE(f.folder.read("Info.dat").size(), 2 * InfoRecord::Size);
    QCOMPARE(f.folder.read("2026_Pay.Dat"), payRecord(1, "1", "1"));
    QCOMPARE(f.folder.read("Kestrow.dat").size(), 0);
    QCOMPARE(f.folder.read("2026_WRK.Dat").size(), 0);
    QCOMPARE(f.folder.read("2027_RH.Dat").size(), 0);
    // The list still belongs to category 1, where 001 is now the only employee.
    QCOMPARE(w->IdBox()->count(), 1);

    // The last employee goes with "Name.Dat".
    for (const char* id : {"001", "012"}) {
        // Typing 012 also switches to category 3, so the loop can delete employees of different
        // categories without touching the category box.
        f.typeId(QString::fromLatin1(id));
        f.messages.answer(false);
        f.messages.answer(true);
        QTest::mouseClick(f.child("deleteButton"), Qt::LeftButton);
    }
    QVERIFY(!f.folder.exists("Name.Dat"));
    QCOMPARE(w->IdBox()->count(), 0);
}

// "Yes" to the backup question and then a backup that is cancelled or fails: nothing is removed.
void EmployeeRegisterWindowTest::aBackupAskedForThatFailsEndsTheDelete() {
    Fixture f;
    f.writeEmployees();
    W* w = f.open();
    QVERIFY(w);
    QTemporaryDir elsewhere;
    const QString blocked = elsewhere.path() + QStringLiteral("/blocked/");
    QDir().mkpath(blocked + QStringLiteral("Info.dat"));  // a folder where the backup's file goes
    const QString good = elsewhere.path() + QStringLiteral("/good/");
    QString chosen;
    // The lambda holds chosen by reference, so each round just assigns it before the click. An
    // empty path stands for a folder choice that was cancelled.
    f.main.ChooseFolder = [&](const QString&) { return chosen; };
    const QByteArray names = f.folder.read("Name.Dat");

    for (const QString& folder : {QString(), blocked}) {
        chosen = folder;
        f.messages.shown.clear();
        f.typeId(QStringLiteral("005"));
        // Two answers are enough, because the delete question must not be reached in these rounds.
        // The check on the last text shown confirms that it was not asked.
        f.messages.answer(true);   // a backup first
        f.messages.answer(false);  // no yearly backup folder
        QTest::mouseClick(f.child("deleteButton"), Qt::LeftButton);
        QVERIFY(!f.messages.saw(U("バックアップ完了")));
        QVERIFY(!f.messages.texts().last().contains(U("削除します")));
        QCOMPARE(f.folder.read("Name.Dat"), names);
    }

    // This folder is not created beforehand, so the backup has to make it.
    chosen = good;
    f.typeId(QStringLiteral("005"));
    f.messages.answer(true);
    f.messages.answer(false);
    f.messages.answer(true);  // delete
    QTest::mouseClick(f.child("deleteButton"), Qt::LeftButton);
    QVERIFY(f.messages.saw(U("バックアップ完了")));
    // The copy is compared with the size taken before the delete, which shows that the backup ran
    // first and holds all three employees. It is looked up as Name.dat, while the data file is
    // Name.Dat; where file names are case-sensitive these are two different names.
    QCOMPARE(QFile(good + QStringLiteral("Name.dat")).size(), names.size());
    QCOMPARE(f.folder.read("Name.Dat").size(), 2 * NameRecord::Size);
}

// NEXT goes from no ID to 001, then to 005. At the end of the list it gives a message and keeps
// the employee shown.
void EmployeeRegisterWindowTest::nextWalksTheList() {
    Fixture f;
    f.writeEmployees();
    W* w = f.open();
    QTest::mouseClick(f.child("nextButton"), Qt::LeftButton);
    QCOMPARE(w->IdBox()->currentText(), QStringLiteral("001"));
    QCOMPARE(f.field(W::Name)->text(), U("一郎"));
    QTest::mouseClick(f.child("nextButton"), Qt::LeftButton);
    QCOMPARE(w->IdBox()->currentText(), QStringLiteral("005"));
    QTest::mouseClick(f.child("nextButton"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{U("005： 区分1の最終ID")});
    QCOMPARE(f.field(W::Name)->text(), U("五郎"));
    // A text that is no entry starts again at the first; leaving the box picks nothing by itself.
    f.typeId(QStringLiteral("00"));
    QTest::mouseClick(f.child("nextButton"), Qt::LeftButton);
    QCOMPARE(w->IdBox()->currentText(), QStringLiteral("001"));
    f.field(W::Name)->setText(U("一郎改"));
    // Moving the focus must not load the employee again, or the changed name would be replaced by
    // the stored one.
    f.field(W::Remarks)->setFocus();
    QCOMPARE(f.field(W::Name)->text(), U("一郎改"));
    QCOMPARE(f.messages.shown.size(), 1);
}

// After a save the focus is in the ID box; the first click goes where it was aimed, and the keys
// typed there change that field, not the ID (which is left as it was and loads nothing again).
void EmployeeRegisterWindowTest::theClickAfterASaveLandsWhereItWasAimed() {
    // One row of the table below. The click goes to the field named by clicked, then come the
    // special keys and after them the typed text; expected is the whole content of that field
    // afterwards.
    struct Case {
        const char* id;
        bool registered;  // asks "登録済みです。更新してもよろしいですか？" first
        W::Field clicked;
        QList<int> keys;  // keys after the typed text
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"005", true, W::Telephone, {}, "99", "99"},
        {"007", false, W::Telephone, {}, "99", "99"},
        {"005", true, W::Name, {Qt::Key_End, Qt::Key_Backspace}, "", "五"},
    };
    // Every case starts from a fresh window and fresh files, so a save in one row cannot turn a
    // new ID of another row into a registered one.
    for (const Case& c : cases) {
        Fixture f;
        f.writeEmployees();
        W* w = f.open();
        f.typeId(QString::fromLatin1(c.id));
        // A new employee needs a name for the save, while 005 brings its own from the file and
        // needs an answer to the overwrite question instead.
        if (!c.registered) commitText(f.field(W::Name), U("七"));
        if (c.registered) f.messages.answer(true);
        QTest::mouseClick(f.child("saveButton"), Qt::LeftButton);
        QCOMPARE(f.message(), U("登録完了 d(^^)"));
        QVERIFY(w->IdBox()->hasFocus());
        const QString name = f.field(W::Name)->text();

        EntryField* target = f.field(c.clicked);
        // Aimed near the right edge, clear of the short text at the left, as a user clicking into
        // the empty part of a field would.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, target->height() / 2));
        QVERIFY(target->hasFocus());
        // The keys go to whatever widget has the focus, not straight to target. If the click had
        // left the focus in the ID box, the text would land there and the checks below would
        // notice.
        for (int key : c.keys) QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QCOMPARE(target->text(), U(c.expected));
        QCOMPARE(w->IdBox()->currentText(), QString::fromLatin1(c.id));
        QCOMPARE(f.message(), U("登録完了 d(^^)"));  // nothing was shown again
        if (c.clicked != W::Name) QCOMPARE(f.field(W::Name)->text(), name);

        // Leaving again keeps the ID and the entry.
        f.field(W::Remarks)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w->IdBox()->currentText(), QString::fromLatin1(c.id));
        QCOMPARE(target->text(), U(c.expected));
    }
}

// Checks the path of the Enter key from the category box through the ten fields and the boxes
// between them to the save button, and where the focus goes from there.
void EmployeeRegisterWindowTest::enterMovesAlongTheEntry() {
    Fixture f;
    W* w = f.open();
    // With an empty name the later fields would send the focus back to the name, as the last part
    // of this test shows, and the walk could not be completed.
    f.field(W::Name)->setText(U("名"));
    w->CategoryBox()->setFocus();
    QStringList order;
    // Sixteen presses for sixteen stops: the ID box, ten fields, three era boxes, the year-end box
    // and the save button.
    for (int i = 0; i < 16; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"idBox", "nameField", "dependantsField", "telephoneField", "postalCodeField",
                                 "birthEraBox", "birthDateField", "addressField", "yearEndBox", "entryEraBox",
                                 "entryDateField", "leavingEraBox", "leavingDateField", "dependantNamesField",
                                 "remarksField", "saveButton"}));
    QPushButton* save = f.child("saveButton");
    // The button with the focus has red text, the others navy.
    QCOMPARE(save->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    QCOMPARE(f.child("nextButton")->palette().color(QPalette::ButtonText), QColor(0, 0, 128));

    // Enter on the save button saves (the ID is missing here) and goes on to NEXT.
    QTest::keyClick(save, Qt::Key_Return);
    QCOMPARE(f.message(), U("IDは半角３桁の数字です"));
    // The focus moves on to NEXT even though the save was refused for the missing ID.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("nextButton"));

    // Entering a field of the entry before the name sends the focus to the name.
    f.field(W::Name)->clear();
    f.field(W::Address)->setFocus();
    QVERIFY(f.field(W::Name)->hasFocus());
}

void EmployeeRegisterWindowTest::elapsedTimeAndHelp() {
    Fixture f;
    W* w = f.open();
    // The era boxes are emptied before the dates are set, here and below, because choosing an era
    // empties its date.
    w->BirthEraBox()->setEditText(QString());
    f.field(W::BirthDate)->setText(QStringLiteral("1970/05/20"));
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("ageButton")), Qt::LeftButton);
    // The expected text is worked out with the real date of the run, not with the day fixed in the
    // fixture, as the age changes over time.
    const auto age = EmployeeRegister::AgeMessage(QString(), QStringLiteral("1970/05/20"), QDate::currentDate());
    QCOMPARE(f.messages.texts(), QStringList{*age});

    w->EntryEraBox()->setEditText(QString());
    w->LeavingEraBox()->setEditText(QString());
    f.field(W::EntryDate)->setText(QStringLiteral("2000/04/01"));
    // One day before the entry, so there is no length of service to report and the count of
    // messages stays at 1.
    f.field(W::LeavingDate)->setText(QStringLiteral("2000/03/31"));
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("serviceUntilLeavingButton")), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), 1);  // leaving before entry shows nothing
    f.field(W::LeavingDate)->setText(QStringLiteral("2010/03/31"));
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("serviceUntilLeavingButton")), Qt::LeftButton);
    // The span is one day short of ten years. Whole months are counted, 119 of them from
    // 2000/04/01, which gives 9 years and 11 months.
    QCOMPARE(f.messages.texts().last(), U("退職までの在職年数：9年11ヶ月"));

    f.messages.shown.clear();
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
    w->findChild<QAction*>(QStringLiteral("helpContentsAction"))->trigger();
    // The key is sent to a field inside the register, so F1 has to be handled on its way up from
    // there. A third text, and no fourth, shows that the main window does not answer the same key
    // again.
    f.field(W::Name)->setFocus();
    QTest::keyClick(f.field(W::Name), Qt::Key_F1);  // the window's own help, once
    QCOMPARE(f.messages.texts(), QStringList({U("Kestrow.hlp が同じフォルダにありません"),
                                              U("K_Stro16.hlp が同じフォルダにありません"),
                                              U("Kestrow.hlp が同じフォルダにありません")}));
    QStringList popup;
    for (QAction* a : w->PopupMenu()->actions()) popup << a->text();
    QCOMPARE(popup, QStringList({U("登録"), U("削除"), U("ヘルプ")}));
}

void EmployeeRegisterWindowTest::fieldFontFollowsTheTableFont() {
    Fixture f;
    // Written before the window is opened, since the size is taken from the settings at opening.
    // The later change through the main window's box has to reach the fields of the open window.
    WriteIniString(QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("11"));
    W* w = f.open();
    QCOMPARE(f.field(W::Remarks)->font().pointSize(), 11);
    f.main.FontSizeBox()->setText(QStringLiteral("12"));  // the main window's size change
    QCOMPARE(f.field(W::Name)->font().pointSize(), 12);
    QVERIFY(w->CategoryBox()->font().pointSize() != 12);  // only the ten fields
}

void EmployeeRegisterWindowTest::screenshot() {
    Fixture f;
    f.writeEmployees();
    // Stores a name for category 3 under its key, so that the label shows パート once 012 has
    // switched the category.
    WriteIniString(U("登録名"), U("区分3"), U("パート"));
    f.main.SetToolBarShown(true);
    f.main.resize(1000, 520);
    W* w = f.open();
    f.typeId(QStringLiteral("012"));
    f.field(W::Address)->setText(U("東京都千代田区千代田1-1"));
    f.field(W::DependantNames)->setText(U("十二花子"));
    // KESTROW_TEST_OUTPUT comes from the build. The folder may not exist yet, and saving the
    // picture does not create it.
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QCoreApplication::processEvents();  // the layout requests of the shown window
    auto* scroll = w->findChild<QScrollArea*>();
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());  // the whole entry fits at its first size
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(f.main.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/employee-register.png")));
    QCOMPARE(w->CategoryNameLabel()->text(), U("パート"));
}

// Supplies main() with a QApplication and runs the slots of the class. The class has Q_OBJECT in a
// .cpp file, so its generated code is included below.
QTEST_MAIN(EmployeeRegisterWindowTest)
#include "employeeregisterwindow_test.moc"
