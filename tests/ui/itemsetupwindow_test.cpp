/*
 * Drives the item setup window inside a real main window and checks what it shows, what it stores
 * in the settings file and where the keys move the focus. Each test builds its own Fixture and
 * calls open() before it touches the window pointer. Input goes in as key and mouse events, save()
 * clicks the save button, and stored() reads the settings back raw, so that a key that was not
 * written can be told from a written default. Messages go to a recorder that also notes what was
 * stored when they came up.
 */
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

#include "Globals.h"
#include "ItemSetup.h"
#include "ItemSetupWindow.h"
#include "LayoutChecks.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TestFolder.h"

using namespace kestrow;

namespace {

// Records, with every message, the display name stored at that moment.
class RecordingMessages : public ScriptedMessages {
public:
    // Grows by one entry per message, so an index here matches the same index in the recorded
    // messages.
    QStringList displayNamesAtMessage;
    bool show(MsgType type, const QString& text, MsgButtons buttons) override {
        // Read before the base class gets the message, so the list shows whether the settings were
        // already written when the message came up.
        displayNamesAtMessage.append(Ini::CategoryDisplayName(CategoryKey));
        return ScriptedMessages::show(type, text, buttons);
    }
};

// Members are built in this order and destroyed in reverse: the main window goes first, while the
// folder and the message recorder still exist.
struct Fixture {
    TestFolder folder;
    RecordingMessages messages;
    MainWindow main;
    // Not owned. It is set by open() and points to a dead window between the close and the new
    // open() inside reopen().
    ItemSetupWindow* window = nullptr;

    Fixture() {
        main.resize(1000, 700);
        main.show();
        main.RegisterWorkingWindow(WorkingKind::ItemSetup, [](MainWindow* m) { return new ItemSetupWindow(m); });
    }
    void open() {
        main.OpenItemSetup();
        // The cast holds because the factory registered above makes nothing but an ItemSetupWindow
        // for this kind.
        window = static_cast<ItemSetupWindow*>(main.WindowOf(WorkingKind::ItemSetup));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    void reopen() {
        window->close();
        // Closing only posts the deletion. It is carried out here so that open() creates a new
        // window that reads the settings again, instead of raising the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open();
    }
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        // With the old text selected, the first character replaces it. An empty text sends no key
        // and leaves the field as it was.
        field->selectAll();
        // One key event per character, the way an input method hands over committed text.
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void chooseCategory(int index) {
        QComboBox* box = window->CategoryBox();
        box->setCurrentIndex(index);
        // Qt emits textActivated only for a choice made by the user, not for setCurrentIndex(), so
        // the signal is sent by hand. Index 0 to 4 are the categories 1 to 5, index 5 is the
        // total.
        emit box->textActivated(box->currentText());
    }
    void save() { QTest::mouseClick(window->findChild<PanelButton*>(QStringLiteral("saveButton")), Qt::LeftButton); }
    QString stored(const char* section, const char* key) {
        // The fallback "(none)" marks a key that is absent from the file, even where the program
        // would read a default for it.
        return ReadIniString(U(section), U(key), QStringLiteral("(none)"));
    }
};

}  // namespace

class ItemSetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void defaultsOfAnUnsavedCategory();
    void categoryListIsFixed();
    void digitCheck_data();
    void digitCheck();
    void savedMessageFollowsTheDisplayName();
    void partTimeIsKeptInItem2();
    void totalsCategory();
    void namesAreLimitedTo14Bytes();
    void keyRoutes();
    void everyControlInSight();
};

void ItemSetupWindowTest::defaultsOfAnUnsavedCategory() {
    Fixture f;
    f.open();
    QCOMPARE(ItemFormState, 2);
    QCOMPARE(f.window->SubWindow()->size(), QSize(457, 421));
    // With a main window 1000 wide the left edge is (1000 - 457) / 2 = 271, rounded down by the
    // integer division.
    QCOMPARE(f.window->SubWindow()->pos(), QPoint((f.main.width() - 457) / 2, 0));
    QCOMPARE(f.window->DisplayNameField()->text(), U("区分1"));
    for (int i = 1; i <= 11; ++i) {
        // One table holds both halves: pay items 1 to 11 at index 0 to 10, deductions 1 to 11 at
        // index 11 to 21. Pay item 3 is entry 2, deduction 4 is entry 14.
        QCOMPARE(f.window->PayField(i)->text(), U(Ini::Key::ItemNameKeys[size_t(i - 1)].def));
        QCOMPARE(f.window->DeductionField(i)->text(), U(Ini::Key::ItemNameKeys[size_t(i + 10)].def));
    }
    QVERIFY(f.window->RegularButton()->isChecked());
    QVERIFY(f.window->PayField(3)->hasFocus());
    // These names are fixed and cannot be edited. With pay items 1 and 2 disabled, item 3 is the
    // first that can take the focus.
    for (QLineEdit* fixed : {f.window->PayField(1), f.window->PayField(2), f.window->PayField(11),
                             f.window->DeductionField(1), f.window->DeductionField(4)})
        QVERIFY(!fixed->isEnabled());
    // Names typed but not saved survive switching away and back.
    f.type(f.window->PayField(3), U("住宅手当"));
    f.window->SubWindow()->showMinimized();
    // Raises the minimised window and does not create a second one, so f.window stays valid and
    // the typed text must still be there.
    f.main.OpenItemSetup();
    QCOMPARE(f.window->PayField(3)->text(), U("住宅手当"));
}

void ItemSetupWindowTest::categoryListIsFixed() {
    Fixture f;
    f.open();
    QComboBox* box = f.window->CategoryBox();
    QVERIFY(!box->isEditable());
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    QCOMPARE(items, (QStringList{"1", "2", "3", "4", "5", U("合計")}));
}

void ItemSetupWindowTest::digitCheck_data() {
    QTest::addColumn<bool>("deduction");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    // A half-width digit inside a name is refused while its full-width twin is kept. "-5" and "0"
    // are accepted although they hold half-width digits.
    QTest::newRow("half-width digit") << false << 4 << U("手当1") << true;
    QTest::newRow("full-width digit") << false << 4 << U("手当１") << false;
    QTest::newRow("minus five") << true << 11 << U("-5") << false;
    QTest::newRow("zero") << false << 10 << U("0") << false;
    QTest::newRow("last deduction") << true << 11 << U("控除2") << true;
}

void ItemSetupWindowTest::digitCheck() {
    QFETCH(bool, deduction);
    QFETCH(int, item);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    Fixture f;
    f.open();
    f.type(deduction ? f.window->DeductionField(item) : f.window->PayField(item), name);
    f.save();
    const QString key = QString::number(item);
    const QString stored =
        ReadIniString(deduction ? U("区分1控除項目") : U("区分1支給項目"), key, QStringLiteral("(none)"));
    // A refused save leaves no trace: one message, no key in the file, and DataChanged still
    // false.
    if (refused) {
        QCOMPARE(f.messages.texts(), QStringList{U(ItemDigitsRefusedText)});
        QCOMPARE(stored, QStringLiteral("(none)"));
        QVERIFY(!DataChanged);
    } else {
        QCOMPARE(f.messages.texts(), QStringList{U(ItemsSavedText)});
        QCOMPARE(stored, name);
        QVERIFY(DataChanged);
    }
}

void ItemSetupWindowTest::savedMessageFollowsTheDisplayName() {
    Fixture f;
    f.open();
    f.type(f.window->DisplayNameField(), U("正社員"));
    f.save();
    QCOMPARE(f.messages.texts(), QStringList{U(ItemsSavedText)});
    // The new name is already stored when the message appears, so the settings are written before
    // the user is told.
    QCOMPARE(f.messages.displayNamesAtMessage, QStringList{U("正社員")});
    // The keys never written read back as their defaults.
    QCOMPARE(f.stored("区分1支給項目", "1"), QStringLiteral("(none)"));
    QCOMPARE(f.stored("区分1控除項目", "4"), QStringLiteral("(none)"));
    // Pay item 2 is written even with its default text, unlike items 1 and 4 above, because the
    // employment type is kept in it.
    QCOMPARE(f.stored("区分1支給項目", "2"), U("時間外手当"));
}

void ItemSetupWindowTest::partTimeIsKeptInItem2() {
    Fixture f;
    f.open();
    // The click aims near the left edge, at the radio button's indicator. The middle of a wide
    // button may lie beyond its label, where a click does not count.
    QTest::mouseClick(f.window->PartTimeButton(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.window->PayField(2)->text(), U("パート賃金"));
    f.save();
    f.reopen();
    // The reopened window has only the settings to go by, so the type must come back from them.
    QVERIFY(f.window->PartTimeButton()->isChecked());
    QCOMPARE(f.window->PayField(2)->text(), U("パート賃金"));
    QTest::mouseClick(f.window->RegularButton(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.window->PayField(2)->text(), U("時間外手当"));
    f.chooseCategory(1);  // another category keeps its own type
    QVERIFY(f.window->RegularButton()->isChecked());
}

void ItemSetupWindowTest::totalsCategory() {
    Fixture f;
    f.open();
    f.chooseCategory(5);
    // The total has no employment type, hence the hidden panel and a default for item 2 that
    // differs from the one category 1 shows below.
    QVERIFY(!f.window->EmploymentPanel()->isVisible());
    QCOMPARE(f.window->PayField(2)->text(), U("時間手当"));
    QCOMPARE(f.window->DisplayNameField()->text(), U("区分合計"));
    f.save();
    QCOMPARE(f.stored("区分合計支給項目", "2"), U("時間手当"));
    QCOMPARE(f.stored("登録名", "区分合計"), U("区分合計"));
    f.chooseCategory(0);
    QVERIFY(f.window->EmploymentPanel()->isVisible());
    QCOMPARE(f.window->PayField(2)->text(), U("時間外手当"));
}

void ItemSetupWindowTest::namesAreLimitedTo14Bytes() {
    Fixture f;
    f.open();
    QLineEdit* field = f.window->PayField(5);
    f.type(field, U("あいうえおかきくけ"));  // nine double-byte characters: seven fit
    QCOMPARE(field->text(), U("あいうえおかき"));
    f.type(field, U("ab"));
    f.type(field, QString(QChar(0x00E9)));  // "é" has no code page 932 form
    // The message may come after the key event has returned, so the check waits for it. A count of
    // one also shows that dropping the eighth and ninth character above raised no message.
    QTRY_COMPARE(f.messages.texts().size(), 1);
    // type() had selected "ab" before the refused character came, yet the refusal leaves the text
    // whole.
    QCOMPARE(field->text(), U("ab"));
    QVERIFY(f.messages.texts().first().contains(QChar(0x00E9)));
}

void ItemSetupWindowTest::keyRoutes() {
    Fixture f;
    f.open();
    auto press = [&](QWidget* w, int key) {
        // Each press sets its own starting point, so the routes below do not depend on one
        // another.
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key));
        return QApplication::focusWidget();
    };
    ItemSetupWindow* w = f.window;
    QCOMPARE(press(w->CategoryBox(), Qt::Key_Down), w->DisplayNameField());
    QCOMPARE(press(w->DisplayNameField(), Qt::Key_Up), w->CategoryBox());
    QCOMPARE(press(w->DisplayNameField(), Qt::Key_Return), w->PayField(3));
    QCOMPARE(press(w->PayField(4), Qt::Key_Up), w->PayField(3));
    // Down from pay item 10 passes over the disabled item 11 and deductions 1 to 4. Up takes the
    // same way back.
    QCOMPARE(press(w->PayField(10), Qt::Key_Down), w->DeductionField(5));
    QCOMPARE(press(w->DeductionField(5), Qt::Key_Up), w->PayField(10));
    PanelButton* save = w->findChild<PanelButton*>(QStringLiteral("saveButton"));
    QCOMPARE(press(w->DeductionField(11), Qt::Key_Return), save);
    // The caption is red while the button has the focus and navy again once Return has saved and
    // moved the focus on.
    QCOMPARE(save->CaptionColor(), QColor(255, 0, 0));
    QCOMPARE(press(save, Qt::Key_Return), w->CategoryBox());
    QCOMPARE(f.messages.texts(), QStringList{U(ItemsSavedText)});
    QCOMPARE(save->CaptionColor(), QColor(0, 0, 128));
}

// The window as the user sees it: every field, label and button in sight and none over another.
void ItemSetupWindowTest::everyControlInSight() {
    Fixture f;
    f.open();
    int checked = 0;
    QCOMPARE(LayoutFaults(f.window, &checked), QStringList());
    // A lower bound on the controls looked at; without it an empty window would pass with no
    // faults.
    QVERIFY(checked >= 50);  // the category box, the item names, their labels and the buttons
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(f.window->SubWindow()->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/item-setup-window.png")));
}

QTEST_MAIN(ItemSetupWindowTest)
#include "itemsetupwindow_test.moc"
