/*
 * Exercises the settings window and the user information window with simulated mouse, key and
 * focus events, then checks what the controls show, what the ini file holds and which messages
 * were shown. Each test builds its own Fixture, usually writes an ini text first because the
 * windows load from it, opens a window, acts on it and reads the stored keys back. Commands that
 * open a modal window block until it closes, so the steps to run inside it are queued beforehand
 * with whenModal. ShowWorkData, InputFormState and MenuF are globals that a Fixture does not own;
 * tests that depend on them set or check them themselves.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QLabel>

#include "Codec.h"
#include "FloatingMenu.h"
#include "Globals.h"
#include "LayoutChecks.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "SalaryWindow.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "SettingsDialog.h"
#include "ShadowLabel.h"
#include "SpinButton.h"
#include "StartupSequence.h"
#include "TestFolder.h"
#include "TextFormats.h"
#include "UserInfoDialog.h"

using namespace kestrow;

namespace {

// Tests write, delete and even block this one file, and the windows under test read it, so the
// name has to match the one the settings code uses.
const QString IniName = QStringLiteral("Kestrow.ini");

// A salary window that records what the settings window hands it, and what the file held then.
class RecordingSalaryWindow : public WorkingWindow {
public:
    explicit RecordingSalaryWindow(MainWindow* main) : WorkingWindow(WorkingKind::SalaryEntry, main) {}
    // The ini file is read during the call itself, because that is the one moment that shows how
    // far the save has got. After the save has returned, every key would be there and the order of
    // the steps could no longer be seen.
    void ApplySettings(const SettingsForm& settings) override {
        ++calls;
        labourInsuranceData = settings.labourInsuranceData;
        workData = settings.workData;
        showWorkData = ShowWorkData;
        // "(none)" stands for a missing key, which sets it apart from a key stored with an empty
        // value.
        storedWorkData = ReadIniString(QStringLiteral("User"), U("勤務データ"), QStringLiteral("(none)"));
        storedStartSize = ReadIniString(QStringLiteral("User"), U("起動"), QStringLiteral("(none)"));
    }
    // The starting values are the opposite of what the test expects after the call:
    // labourInsuranceData must turn true, workData and showWorkData false. A call that copied
    // nothing would therefore be noticed.
    int calls = 0;
    bool labourInsuranceData = false;
    bool workData = true;
    bool showWorkData = true;
    QString storedWorkData;
    QString storedStartSize;
};

// Members are destroyed in reverse order, so the dialog goes first, while the main window it was
// given still exists, and the folder with the ini file goes last. Keep `dialog` after `main`.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;
    std::unique_ptr<SettingsDialog> dialog;

    Fixture() {
        main.resize(900, 600);
        main.show();
    }
    // The text is the whole content of the file, not an addition: footerBoxFollowsTheFooter passes
    // an empty string to take an earlier footer away.
    void writeIni(const QString& text) const { folder.write(IniName, Codec::encode(text)); }
    // Reads the key back through the settings code. A missing key gives "(none)", a key stored
    // empty gives an empty string, and the tests rely on telling the two apart.
    QString stored(const QString& section, const QString& key) const {
        return ReadIniString(section, key, QStringLiteral("(none)"));
    }
    // The fixture keeps ownership of the returned window. click() and type() use `dialog` without
    // a check, so open() has to come first. A window that is not exposed in time gives a warning
    // and the test goes on.
    SettingsDialog* open() {
        dialog = std::make_unique<SettingsDialog>(&main, &main);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("settings window not exposed");
        return dialog.get();
    }
    // Shows the page that holds the control, then clicks it where a user would, on its indicator.
    void click(QWidget* control) {
        QTabWidget* pages = dialog->pages;
        // A control on a page that is not current is hidden, so its page is brought forward first.
        // A control outside the pages matches none of them and leaves the current page as it is.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(control)) pages->setCurrentIndex(i);
        // Without a position QTest clicks the centre of the widget, and a check box or radio
        // button ignores a click beyond its indicator and label. A control 20 pixels high is
        // clicked at (8, 10).
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(8, control->height() / 2));
    }
    // Replaces the content: with everything selected, the first character typed overwrites the old
    // text.
    void type(QLineEdit* field, const QString& text) {
        QTabWidget* pages = dialog->pages;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(field)) pages->setCurrentIndex(i);
        field->setFocus();
        field->selectAll();
        // The character travels as the text of the event and the key code stays unknown, so
        // characters without a key of their own can be typed as well.
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Unlike click(), this does not turn to the page the button is on; a test that wants the page
    // in front sets it itself.
    void press(PanelButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Runs `step` on the modal dialog that the next command opens, once it is up.
    template <class Dialog, class Step>
    static void whenModal(Step step) {
        // The timer fires when an event loop next runs, which is the modal dialog's own loop. Call
        // this directly before the command: after it would be too late, as the command does not
        // return while the dialog is open, and event processing in between would run the step with
        // no dialog up. Variables the step captures by reference must still exist when the command
        // runs.
        QTimer::singleShot(0, [step] {
            // The cast also gives null when a modal window of another type is open.
            auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // A failure here is recorded but leaves just this lambda, not the test function. That
            // is why the tests also set a flag in their step and check it after the command.
            QVERIFY2(modal, "the expected modal dialog is not open");
            step(modal);
            // Closes what the step left open, so that the blocked command can return. A step that
            // closes the dialog itself is left alone.
            if (modal->isVisible()) modal->close();
        });
    }
};

}  // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the substitutions are in place before any
    // window is built and measured.
    void initTestCase() { InstallFontSubstitutions(); }
    void controlKeys_data();
    void controlKeys();
    void textKeys_data();
    void textKeys();
    void headerFontSpin();
    void closingQuestion_data();
    void closingQuestion();
    void failedSaveKeepsTheWindowOpen();
    void salaryWindowGetsTheStoredSettings();
    void salaryWindowPanelsAndUserInfoCommand();
    void helpButtons();
    void footerBoxFollowsTheFooter();
    void userInfoSaveShowsTheCompanyName();
    void pictureOpensTheUserInfo();
    void mainWindowCommands();
    void everyPageShowsItsControlsWhole();
};

// One row per control and stored value: the controls ticked and not ticked after loading, the
// control clicked (none: saved as loaded), and the value stored then.
void SettingsDialogTest::controlKeys_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storedValue");  // empty: the key is missing
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("saved");
    const QString user = QStringLiteral("User");
    // Keys and values may be Japanese and go through U(), while the names of controls are plain
    // Latin object names. An empty `clicked` means that the loaded state is saved untouched.
    auto row = [&](const char* name, const QString& section, const char* key, const char* value, QStringList ticked,
                   QStringList unticked, const char* clicked, const char* saved) {
        QTest::newRow(name) << section << U(key) << U(value) << ticked << unticked << QString::fromLatin1(clicked)
                            << U(saved);
    };
    row("labour default", user, "労働保険データ", "", {}, {"labourInsuranceBox"}, "labourInsuranceBox", "1");
    row("labour on", user, "労働保険データ", "1", {"labourInsuranceBox"}, {}, "labourInsuranceBox", "0");
    row("employment table default", user, "雇用保険表", "", {"employmentFromRateButton"}, {"employmentFromTableButton"},
        "employmentFromTableButton", "1");
    row("employment table on", user, "雇用保険表", "1", {"employmentFromTableButton"}, {"employmentFromRateButton"},
        "employmentFromRateButton", "0");
    // Traced for the next row, "rate 5": the file holds 5, so employmentRate5Button is ticked;
    // employmentRate4Button is clicked and saved, and the file then holds 4.
    row("rate default", U("雇用保険料率"), "％×10", "", {"employmentRate4Button"}, {"employmentRate5Button"},
        "employmentRate5Button", "5");
    row("rate 5", U("雇用保険料率"), "％×10", "5", {"employmentRate5Button"}, {"employmentRate4Button"},
        "employmentRate4Button", "4");
    // 6 matches neither button. It loads as 5, and saving without a click replaces the stored 6 by
    // 5.
    row("rate other", U("雇用保険料率"), "％×10", "6", {"employmentRate5Button"}, {}, "", "5");
    row("social default", user, "社会保険", "", {"socialInsuranceBox"}, {}, "socialInsuranceBox", "0");
    row("health default", user, "健康保険", "", {"health82Button"}, {"health85Button"}, "health85Button", "85");
    // An unlisted value and a missing key load differently here: 83 ticks the 85 button, while the
    // missing key of the row above ticks 82.
    row("health other", user, "健康保険", "83", {"health85Button"}, {"health82Button"}, "health82Button", "82");
    row("pension default", user, "厚生年金", "", {"pension1735Button"}, {"pension1915Button"}, "pension1915Button", "1915");
    row("pension 1915", user, "厚生年金", "1915", {"pension1915Button"}, {"pension1735Button"}, "pension1735Button", "1735");
    row("bonus default", user, "賞与回数", "", {"bonus5Button"}, {"bonus0Button"}, "bonus2Button", "2");
    row("bonus 3", user, "賞与回数", "3", {"bonus3Button"}, {"bonus5Button"}, "bonus0Button", "0");
    // 7 has no button, so 5 is ticked, the same as for a missing key, and saving writes 5 over it.
    row("bonus 7 keeps 5", user, "賞与回数", "7", {"bonus5Button"}, {"bonus0Button", "bonus3Button"}, "", "5");
    row("work data default", user, "勤務データ", "", {"workDataBox"}, {}, "workDataBox", "0");
    row("work data off", user, "勤務データ", "0", {}, {"workDataBox"}, "workDataBox", "1");
    row("half year", user, "1～6月", "0", {}, {"halfYearBox"}, "halfYearBox", "1");
    row("year", user, "1～12月", "", {"yearBox"}, {}, "yearBox", "0");
    row("year end", user, "年調", "0", {}, {"yearEndBox"}, "yearEndBox", "1");
    // The value runs against the name of the key: 1 hides the retired, 0 or a missing key shows
    // them.
    row("retired default", user, "退職者表示", "", {"showRetiredButton"}, {"hideRetiredButton"}, "hideRetiredButton", "1");
    row("retired hidden", user, "退職者表示", "1", {"hideRetiredButton"}, {"showRetiredButton"}, "showRetiredButton", "0");
    row("paper default", user, "印刷設定", "", {"paperB5Button"}, {"paperA4Button"}, "paperA4Button", "A");
    row("paper A", user, "印刷設定", "A", {"paperA4Button"}, {"paperB5Button"}, "paperB5Button", "B");
    // An unknown letter loads as A4, although a missing key loads as B5.
    row("paper other", user, "印刷設定", "X", {"paperA4Button"}, {}, "", "A");
    row("header category", user, "Header1", "", {"headerCategoryBox"}, {}, "headerCategoryBox", "0");
    row("backup default", user, "更新確認", "", {"confirmBackupButton"}, {"autoBackupButton"}, "autoBackupButton", "0");
    row("backup auto", user, "更新確認", "0", {"autoBackupButton"}, {"confirmBackupButton"}, "confirmBackupButton", "1");
    row("start size default", user, "起動", "", {"maximisedButton"}, {"lastSizeButton"}, "lastSizeButton", "0");
    row("start size last", user, "起動", "0", {"lastSizeButton"}, {"maximisedButton"}, "maximisedButton", "1");
    row("password default", user, "PassWord", "", {"passwordOnButton"}, {"passwordOffButton"}, "passwordOffButton", "0");
    row("password off", user, "PassWord", "0", {"passwordOffButton"}, {"passwordOnButton"}, "passwordOnButton", "1");
    row("menu default", user, "MenuB", "", {"floatingMenuButton"}, {"menuBarButton"}, "menuBarButton", "1");
    row("menu bar", user, "MenuB", "1", {"menuBarButton"}, {"floatingMenuButton"}, "floatingMenuButton", "0");
}

void SettingsDialogTest::controlKeys() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, storedValue);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, unticked);
    QFETCH(QString, clicked);
    QFETCH(QString, saved);
    // A new fixture for each row, so no stored key or message carries over from the row before.
    Fixture f;
    // For an empty stored value no file is written at all, so the row tests the defaults of a
    // program started without settings.
    if (!storedValue.isEmpty())
        f.writeIni(QStringLiteral("[%1]\r\n%2=%3\r\n").arg(section, key, storedValue));
    SettingsDialog* d = f.open();
    // The lambda returns a value, and QVERIFY cannot be used there because it leaves with a plain
    // return. A mistyped name in the table therefore ends the run through qFatal instead of going
    // on with a null pointer.
    auto button = [d](const QString& name) {
        auto* b = d->findChild<QAbstractButton*>(name);
        if (!b) qFatal("no control %s", qPrintable(name));
        return b;
    };
    for (const QString& name : ticked) QVERIFY2(button(name)->isChecked(), qPrintable(name));
    for (const QString& name : unticked) QVERIFY2(!button(name)->isChecked(), qPrintable(name));
    if (!clicked.isEmpty()) {
        f.click(button(clicked));
        QVERIFY(d->SettingsDirty());
    }
    // Rows without a click save as well; this is where an out-of-range value gets replaced by the
    // one shown.
    f.press(d->saveButton);
    QCOMPARE(f.stored(section, key), saved);
    // Exactly one message is expected, and the blank at its end belongs to the text.
    QCOMPARE(f.messages.texts(), QStringList{U("設定完了 ")});
    QVERIFY(d->isVisible());  // the window stays open after saving
    QVERIFY(!d->SettingsDirty());
    // Saving this key must also update the global that the salary window goes by; the other keys
    // have no such counterpart checked here.
    if (key == U("勤務データ")) QCOMPARE(ShowWorkData, saved == QLatin1String("1"));
}

void SettingsDialogTest::textKeys_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("storedValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("saved");
    QTest::newRow("address") << "addressField" << "Adress" << U("東京都千代田区") << "1-2-3" << "1-2-3" << "1-2-3";
    QTest::newRow("tel") << "telField" << "Tel" << U("03-1111-2222") << "0120-00" << "0120-00" << "0120-00";
    QTest::newRow("fax") << "faxField" << "Fax" << U("") << "03-9" << "03-9" << "03-9";
    // The field shows a thousands separator, but the file gets the bare number: typed 1000, shown
    // 1,000, stored 1000.
    QTest::newRow("header size") << "headerFontSizeField" << "HeaderFontSize" << U("12") << "1000" << "1,000" << "1000";
    // A typed size is not held to the limits of the spin buttons, which headerFontSpin finds to
    // stop at 9 and 15.
    QTest::newRow("header size outside") << "headerFontSizeField" << "HeaderFontSize" << U("") << "7" << "7" << "7";
    // Letters leave the field empty, and an empty size is stored as 0, not as the former 12.
    QTest::newRow("header size no digits") << "headerFontSizeField" << "HeaderFontSize" << U("12") << "ab" << "" << "0";
}

void SettingsDialogTest::textKeys() {
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, storedValue);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    Fixture f;
    if (!storedValue.isEmpty()) f.writeIni(QStringLiteral("[User]\r\n%1=%2\r\n").arg(key, storedValue));
    SettingsDialog* d = f.open();
    auto* edit = d->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    // The header size is the one field here with a default of its own, 14; the others stay empty
    // when their key is missing.
    const QString loaded = storedValue.isEmpty() && key == QLatin1String("HeaderFontSize") ? QStringLiteral("14") : storedValue;
    QCOMPARE(edit->text(), loaded);
    f.type(edit, typed);
    QCOMPARE(edit->text(), shown);
    QVERIFY(d->SettingsDirty());
    f.press(d->saveButton);
    QCOMPARE(f.stored(QStringLiteral("User"), key), saved);
}

void SettingsDialogTest::headerFontSpin() {
    Fixture f;
    SettingsDialog* d = f.open();
    QLineEdit* size = d->headerFontSizeField;
    QCOMPARE(size->text(), QStringLiteral("14"));
    QVERIFY(!d->SettingsDirty());
    // setCurrentWidget() needs the tab page itself, which lies three parents above the field.
    // Another level of nesting in the dialog's layout means changing this chain.
    d->pages->setCurrentWidget(size->parentWidget()->parentWidget()->parentWidget());
    QToolButton* up = d->headerFontSpin->UpButton();
    QToolButton* down = d->headerFontSpin->DownButton();
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(size->text(), QStringLiteral("15"));
    QVERIFY(d->SettingsDirty());
    // 15 is the upper limit, so a second click up changes nothing.
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(size->text(), QStringLiteral("15"));
    // From 15, six clicks reach 9 and the last two have no effect, which shows the lower limit.
    for (int i = 0; i < 8; ++i) QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(size->text(), QStringLiteral("9"));
    f.press(d->saveButton);
    QCOMPARE(Ini::HeaderFontSize(), 9);
    // Entering the size box alone counts as a change.
    QVERIFY(!d->SettingsDirty());
    // Focus events reach a field only in the active window, so the activation has to be complete
    // before the focus is moved.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    // setFocus() on a field that already has the focus sends no focus event, so another field is
    // asked first.
    d->addressField->setFocus();
    size->setFocus();
    QVERIFY(d->SettingsDirty());
}

// Scenarios of the closing question: what is done before the window is closed by its button.
enum Before { NoChange, ClickRadio, SaveAfterClick, UserInfoAfterClick, HelpAfterClick, ReactivatedAfterClick, TypeAddress };
// Lets Qt Test keep a Before value in a column of the data table. It has to stand ahead of the
// first use of the type there.
Q_DECLARE_METATYPE(Before)

void SettingsDialogTest::closingQuestion_data() {
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("storedPaper");
    // When no question is expected, the answer in the row has no influence on the result.
    QTest::newRow("no change") << NoChange << true << false << "(none)";
    QTest::newRow("radio, No") << ClickRadio << false << true << "(none)";
    QTest::newRow("radio, Yes") << ClickRadio << true << true << "A";
    // Only the address is typed, yet the paper key is stored too: saving writes the controls that
    // were not touched as well, here with the default B.
    QTest::newRow("text, Yes") << TypeAddress << true << true << "B";
    QTest::newRow("saved before closing") << SaveAfterClick << true << false << "A";
    QTest::newRow("user info after the change") << UserInfoAfterClick << false << true << "(none)";
    QTest::newRow("help box after the change") << HelpAfterClick << true << true << "A";
    QTest::newRow("activated again after the change") << ReactivatedAfterClick << true << true << "A";
}

void SettingsDialogTest::closingQuestion() {
    QFETCH(Before, before);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(QString, storedPaper);
    Fixture f;
    SettingsDialog* d = f.open();
    // The first activation is completed before any change is made, so that the later activations
    // in the scenarios are the ones being tested.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QVERIFY(!d->SettingsDirty());  // loading the controls counts for nothing
    switch (before) {
    case NoChange: break;
    case ClickRadio: f.click(d->paperA4Button); break;
    case TypeAddress: f.type(d->addressField, QStringLiteral("X")); break;
    case SaveAfterClick:
        f.click(d->paperA4Button);
        f.press(d->saveButton);
        break;
    case UserInfoAfterClick:
        f.click(d->paperA4Button);
        // An empty step is enough, since whenModal closes the dialog afterwards and the click on
        // the picture can return.
        Fixture::whenModal<UserInfoDialog>([](UserInfoDialog*) {});
        QTest::mouseClick(d->userInfoPicture, Qt::LeftButton);
        d->activateWindow();  // as the window system does once the dialog has gone
        QVERIFY(QTest::qWaitForWindowActive(d));
        break;
    case HelpAfterClick:
        f.click(d->paperA4Button);
        f.press(d->labourHelpButton);
        break;
    case ReactivatedAfterClick:
    {
        f.click(d->paperA4Button);
        // The block ends the life of this window when the case is left, before the closing
        // question is tested. It also keeps the switch from jumping over its construction.
        QWidget other;  // another program's window takes the focus, then the user comes back
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        break;
    }
    }
    // The changes made before a later activation still count.
    QCOMPARE(d->SettingsDirty(), before != NoChange && before != SaveAfterClick);
    // The save and help scenarios have already shown a message of their own; without this it would
    // be counted with those of closing.
    f.messages.shown.clear();
    // The answer has to be set before the button is pressed, because the question is asked and
    // answered within that click.
    f.messages.answer(answer);
    f.press(d->closeButton);
    QVERIFY(!d->isVisible());
    QStringList expected;
    // "radio, Yes" expects the question and then the message that the settings are stored, "radio,
    // No" the question alone, and "no change" neither.
    if (asked) expected << U("設定を更新しますか？");
    if (asked && answer) expected << U("設定完了 ");
    QCOMPARE(f.messages.texts(), expected);
    // Without a question the list is empty, so its first entry may be looked at only here.
    if (asked) QCOMPARE(f.messages.shown[0].buttons, MsgButtons::YesNo);
    QCOMPARE(f.stored(QStringLiteral("User"), U("印刷設定")), storedPaper);
    // Opening and closing the window unchanged must not even create the file.
    if (before == NoChange) QVERIFY(!f.folder.exists(IniName));
}

void SettingsDialogTest::failedSaveKeepsTheWindowOpen() {
    Fixture f;
    SettingsDialog* d = f.open();
    f.click(d->paperA4Button);
    // A folder of that name cannot be opened for writing, so the save fails. It can be created
    // because opening the window and clicking have not written the file yet.
    QVERIFY(QDir().mkdir(f.folder.file(IniName)));  // a folder where the settings file should be
    f.messages.answer(true);
    f.press(d->closeButton);
    // The question comes first and the error second. The count is checked before the second entry
    // is read.
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.messages.shown[1].type, MsgType::Error);
    QVERIFY(!f.messages.saw(U("設定完了 ")));
    QVERIFY(d->isVisible());
    QVERIFY(d->paperA4Button->isChecked());

    // rmdir() removes an empty folder only, so this also shows that the failed save left nothing
    // inside. The same close is then tried again with the choice still in the window.
    QVERIFY(QDir().rmdir(f.folder.file(IniName)));
    f.messages.shown.clear();
    f.messages.answer(true);
    f.press(d->closeButton);
    QCOMPARE(f.messages.texts(), (QStringList{U("設定を更新しますか？"), U("設定完了 ")}));
    QVERIFY(!d->isVisible());
    QCOMPARE(f.stored(QStringLiteral("User"), U("印刷設定")), QStringLiteral("A"));
}

void SettingsDialogTest::salaryWindowGetsTheStoredSettings() {
    Fixture f;
    SettingsDialog* d = f.open();
    f.press(d->saveButton);  // no working window open: nothing to update
    // The factory makes the main window open the recording window in place of the real one, and it
    // is what the static_cast below relies on.
    f.main.RegisterWorkingWindow(WorkingKind::SalaryEntry, [](MainWindow* m) { return new RecordingSalaryWindow(m); });
    f.main.OpenWorkingWindow(WorkingKind::SalaryEntry);
    auto* salary = static_cast<RecordingSalaryWindow*>(f.main.WindowOf(WorkingKind::SalaryEntry));
    QVERIFY(salary);
    QVERIFY(InputFormState != 0);
    // The save above has written every key already. With the file gone, a key found during
    // ApplySettings must come from the save that follows.
    QFile::remove(f.folder.file(IniName));
    // Set to the opposite of the value expected, so that the false recorded later can come from
    // nothing but this save.
    ShowWorkData = true;
    // Both boxes change from their defaults: the work data box from ticked to unticked, the labour
    // insurance box the other way.
    f.click(d->workDataBox);
    f.click(d->labourInsuranceBox);
    f.press(d->saveButton);
    QCOMPARE(salary->calls, 1);
    QVERIFY(salary->labourInsuranceData);
    QVERIFY(!salary->workData);
    QVERIFY(!salary->showWorkData);
    // Between the two steps: the work-day key is written, the start-up keys are not yet.
    QCOMPARE(salary->storedWorkData, QStringLiteral("0"));
    QCOMPARE(salary->storedStartSize, QStringLiteral("(none)"));
    // By the time the click returns, the second step has run too, and the start-up key missing
    // during the call is now there.
    QCOMPARE(f.stored(QStringLiteral("User"), U("起動")), QStringLiteral("1"));

    salary->SubWindow()->close();
    // Deleting the closed window is put off to an event that this call delivers at once; otherwise
    // it could still exist at the next save. `salary` must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.press(d->saveButton);  // a closed window is left alone
    QCOMPARE(InputFormState, 0);
}

// The program's own salary window, as the program registers it.
void SettingsDialogTest::salaryWindowPanelsAndUserInfoCommand() {
    Fixture f;
    RegisterWorkingWindows(f.main);
    f.main.OpenWorkingWindow(WorkingKind::SalaryEntry);
    auto* salary = static_cast<SalaryWindow*>(f.main.WindowOf(WorkingKind::SalaryEntry));
    QVERIFY(salary);
    // The global outlives a fixture, and the preceding test last saved it as off. When the tests
    // run in order, true here means that it was set anew for this one.
    QVERIFY(ShowWorkData);
    // isVisibleTo() asks whether the panel would show if the salary window did, so it does not
    // matter whether that window itself is in sight.
    QVERIFY(salary->WorkDayPanel()->isVisibleTo(salary));
    QVERIFY(salary->workSaveButton->isVisibleTo(salary));
    QVERIFY(!salary->labourSaveButton->isVisibleTo(salary));

    SettingsDialog* d = f.open();
    f.click(d->workDataBox);
    f.click(d->labourInsuranceBox);
    f.press(d->saveButton);
    QVERIFY(!salary->WorkDayPanel()->isVisibleTo(salary));
    QVERIFY(!salary->workSaveButton->isVisibleTo(salary));
    // The list spells out QWidget* because its members are pointers to different classes, from
    // which no common type is deduced.
    for (QWidget* shown : std::initializer_list<QWidget*>{salary->labourSaveButton, salary->accidentInsuredBox, salary->elderlyBox})
        QVERIFY(shown->isVisibleTo(salary));
    QCOMPARE(salary->saveButton->toolTip(), U("給与・労働保険データを登録"));  // the activation ran again
    d->close();

    bool opened = false;
    Fixture::whenModal<UserInfoDialog>([&](UserInfoDialog*) { opened = true; });
    // OpenUserInfo is a callable member that has to be filled in before it can be called, so that
    // is checked first.
    QVERIFY(salary->OpenUserInfo);
    salary->OpenUserInfo();
    QVERIFY(opened);
}

void SettingsDialogTest::helpButtons() {
    Fixture f;
    SettingsDialog* d = f.open();
    f.press(d->helpButton);
    // Page 1 is 労働保険, and page 4 further down is データ設定; the numbers follow the tab order checked
    // in mainWindowCommands.
    d->pages->setCurrentIndex(1);
    f.press(d->labourHelpButton);
    d->pages->setCurrentIndex(4);
    f.press(d->workDataHelpButton);
    QCOMPARE(f.messages.texts(), (QStringList{U("Kestrow.hlp が同じフォルダにありません"),
                                              U("雇用保険・労災保険・高年齢者の\n各月　被保険者人数・支給総額・負担額を記録します"),
                                              U("各月の勤務日数・欠勤日数・有給消化日数・\n有給累計日数を記録します")}));
    for (const ShownMessage& m : f.messages.shown) QCOMPARE(m.type, MsgType::Information);
    // After the click the help buttons must be flat again, with no bevel left over from being
    // pressed.
    QCOMPARE(d->labourHelpButton->BevelInner(), TBevel::bvNone);
    QCOMPARE(d->workDataHelpButton->BevelInner(), TBevel::bvNone);
    QVERIFY(!d->SettingsDirty());
}

void SettingsDialogTest::footerBoxFollowsTheFooter() {
    Fixture f;
    f.writeIni(U("[Footer]\r\nFooter=毎月25日支給\r\n"));
    {
        // The footer is loaded on construction, so this window need not be shown. Its scope ends
        // before the file is rewritten, and the second window starts from the empty one.
        UserInfoDialog info(&f.main);
        QCOMPARE(info.footerField->text(), U("毎月25日支給"));
        QVERIFY(info.footerBox->isChecked());
    }
    f.writeIni(QString());
    UserInfoDialog info(&f.main);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QVERIFY(!info.footerBox->isChecked());
    info.pages->setCurrentIndex(1);
    auto clickBox = [&] {
        QTest::mouseClick(info.footerBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, info.footerBox->height() / 2));
    };
    // Adds to the text without selecting it first; each call below starts from an empty field, so
    // the result is exactly the text given.
    auto typeFooter = [&](const QString& text) {
        info.footerField->setFocus();
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, info.footerField, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, info.footerField, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    };
    typeFooter(QStringLiteral("A"));
    QVERIFY(info.footerBox->isChecked());
    QTest::keyClick(info.footerField, Qt::Key_Backspace);  // emptied: no footer
    QVERIFY(!info.footerBox->isChecked());
    // Ticked by hand on an empty footer, the box stays ticked until the footer changes or is left.
    clickBox();
    QVERIFY(info.footerBox->isChecked());
    // Entering the empty field does not untick the box; leaving it, by moving the focus to the
    // close button, does.
    info.footerField->setFocus();
    QVERIFY(info.footerBox->isChecked());
    info.closeButton->setFocus();
    QVERIFY(!info.footerBox->isChecked());
    clickBox();
    typeFooter(QStringLiteral("B"));
    QTest::keyClick(info.footerField, Qt::Key_Backspace);
    QVERIFY(!info.footerBox->isChecked());
    // Cleared by hand, the box takes the footer away.
    typeFooter(QStringLiteral("Pay day 25"));
    QVERIFY(info.footerBox->isChecked());
    // The link works both ways: text ticks the box, and unticking it empties the field, so the
    // save below stores an empty footer.
    clickBox();
    QVERIFY(!info.footerBox->isChecked());
    QCOMPARE(info.footerField->text(), QString());
    QTest::mouseClick(info.saveButton, Qt::LeftButton);
    QCOMPARE(Ini::Footer(), QString());
}

void SettingsDialogTest::userInfoSaveShowsTheCompanyName() {
    Fixture f;
    // The floating menu has to exist before the save, as the new company name must reach its label
    // too.
    f.main.OpenFloatingMenu();
    UserInfoDialog info(&f.main);
    // With no file written, the second farewell shows its default text. That makes it possible to
    // test below that emptying it lasts.
    QCOMPARE(info.farewell2Field->text(), U("おやすみなさい"));
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    info.companyField->setText(U("株式会社ケストロウ"));
    info.footerField->setText(U("毎月25日支給"));
    info.farewell1Field->setText(U("また明日"));
    info.farewell2Field->setText(QString());
    QTest::mouseClick(info.saveButton, Qt::LeftButton);
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(info.isVisible());
    QCOMPARE(f.main.windowTitle(), U("Kestrow - 株式会社ケストロウ"));
    QVERIFY(MenuF);
    QCOMPARE(MenuF->CompanyLabel()->Caption(), U("株式会社ケストロウ"));
    QCOMPARE(Ini::CompanyName(), U("株式会社ケストロウ"));
    QCOMPARE(Ini::Footer(), U("毎月25日支給"));
    QCOMPARE(Ini::Farewell1(), U("また明日"));
    // The key must be present and empty, not "(none)": a missing key would bring the default text
    // back.
    QCOMPARE(f.stored(QStringLiteral("Message"), U("終了2")), QString());
    // With the second farewell empty, the text consists of the first one and the fixed ending,
    // with no line in between for the missing part.
    QCOMPARE(MainWindow::FarewellText(3), U("また明日") + QStringLiteral("\n\r\n\r    《 終了 》"));
    QTest::mouseClick(info.closeButton, Qt::LeftButton);
    QVERIFY(!info.isVisible());
    // MenuF is global, so the menu is closed here and not left open for the tests that follow.
    MenuF->close();
}

void SettingsDialogTest::pictureOpensTheUserInfo() {
    Fixture f;
    f.writeIni(U("[社名]\r\n社名=旧社名\r\n"));
    SettingsDialog* d = f.open();
    QCOMPARE(d->companyLabel->Caption(), U("旧社名"));
    bool opened = false;
    Fixture::whenModal<UserInfoDialog>([&](UserInfoDialog* info) {
        opened = true;
        QCOMPARE(info->windowTitle(), U("ユーザー情報"));
        QCOMPARE(info->companyField->text(), U("旧社名"));
        info->companyField->setText(U("新社名"));
        QTest::mouseClick(info->saveButton, Qt::LeftButton);
        // The step closes the dialog itself, so whenModal finds it no longer visible and does
        // nothing more.
        QTest::mouseClick(info->closeButton, Qt::LeftButton);
    });
    QTest::mouseClick(d->userInfoPicture, Qt::RightButton);  // any mouse button
    QVERIFY(opened);
    // The click has returned, so the dialog is closed and the label behind it must already show
    // the new name without the settings window being reopened.
    QCOMPARE(d->companyLabel->Caption(), U("新社名"));
    QCOMPARE(f.main.windowTitle(), U("Kestrow - 新社名"));
    QVERIFY(d->findChildren<UserInfoDialog*>().isEmpty());  // released after closing
}

void SettingsDialogTest::mainWindowCommands() {
    Fixture f;
    bool settingsOpened = false;
    Fixture::whenModal<SettingsDialog>([&](SettingsDialog* d) {
        settingsOpened = true;
        QCOMPARE(d->windowTitle(), U("設定"));
        // The size follows the screen scale: at 1.25 it is 566 by 405, from 566.25 and 405.
        QCOMPARE(d->size(), QSize(Round(453 * ScreenScale), Round(324 * ScreenScale)));
        QCOMPARE(d->pages->count(), 7);
        QStringList tabs;
        for (int i = 0; i < 7; ++i) tabs << d->pages->tabText(i);
        QCOMPARE(tabs, (QStringList{U("会社情報"), U("労働保険"), U("社会保険"), U("賞与"), U("データ設定"), U("印刷"), U("その他")}));
    });
    f.main.findChild<QAction*>(QStringLiteral("settingsAction"))->trigger();
    QVERIFY(settingsOpened);
    // trigger() comes back after the modal window has closed, and by then the main window must not
    // hold on to it as a child.
    QVERIFY(f.main.findChildren<SettingsDialog*>().isEmpty());

    bool infoOpened = false;
    Fixture::whenModal<UserInfoDialog>([&](UserInfoDialog* info) {
        infoOpened = true;
        QCOMPARE(info->size(), QSize(Round(425 * ScreenScale), Round(223 * ScreenScale)));
        QStringList tabs;
        for (int i = 0; i < info->pages->count(); ++i) tabs << info->pages->tabText(i);
        QCOMPARE(tabs, (QStringList{U("会社情報"), QStringLiteral("Footer"), U("終了メッセージ１"), U("終了メッセージ２")}));
    });
    f.main.findChild<QAction*>(QStringLiteral("userInfoAction"))->trigger();
    QVERIFY(infoOpened);
    QVERIFY(f.main.findChildren<UserInfoDialog*>().isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
}

// Every page of the settings window and of the user information, as the user sees it: its controls
// in sight and none over another.
void SettingsDialogTest::everyPageShowsItsControlsWhole() {
    Fixture f;
    // The fields are filled with longer, realistic texts, so the layout is checked and pictured
    // with content in place.
    f.writeIni(U("[社名]\r\n社名=株式会社ケストロウ\r\n[Footer]\r\nFooter=毎月25日支給\r\n[User]\r\nAdress=東京都千代田区丸の内1-1-1\r\nTel=03-1234-5678\r\n"));
    SettingsDialog* d = f.open();
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    for (int i = 0; i < d->pages->count(); ++i) {
        d->pages->setCurrentIndex(i);
        int checked = 0;
        // LayoutFaults returns the faults found, so an empty list is a pass, and it counts the
        // controls it looked at in `checked`.
        QCOMPARE(LayoutFaults(d, &checked), QStringList());
        int onPage = 0;
        LayoutFaults(d->pages->currentWidget(), &onPage);
        // Guards against a pass that checked nothing: the page must contribute controls, and the
        // whole window more than the page alone, since the buttons outside the pages count too.
        QVERIFY(onPage > 0 && checked > onPage);
        // The pictures are numbered from 1, so page 0 becomes settings-1.png.
        QVERIFY(d->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/settings-%1.png").arg(i + 1)));
    }
    UserInfoDialog info(&f.main);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    for (int i = 0; i < info.pages->count(); ++i) {
        info.pages->setCurrentIndex(i);
        int checked = 0;
        QCOMPARE(LayoutFaults(&info, &checked), QStringList());
        int onPage = 0;
        LayoutFaults(info.pages->currentWidget(), &onPage);
        QVERIFY(onPage > 0 && checked > onPage);
        QVERIFY(info.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/user-info-%1.png").arg(i + 1)));
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SettingsDialogTest)
#include "settingsdialog_test.moc"
