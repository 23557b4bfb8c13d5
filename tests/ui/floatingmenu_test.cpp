/*
 * Opens the floating menu over a real main window and checks what the user sees, what reaches the
 * main window and what gets stored. A Fixture first writes a company name and opens the data
 * folder; the test then calls OpenFloatingMenu and works on the menu through the global MenuF,
 * which is null while no menu is open. Font choices travel from the menu to the main window's
 * boxes, the font globals and the settings, while opening a folder refreshes the menu in the other
 * direction. Because these globals outlive a single test, a test sets or clears the ones it
 * compares before it acts.
 */
#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QToolButton>

#include "Globals.h"
#include "SettingKeys.h"
#include "ShadowLabel.h"
#include "MainWindow.h"
#include "FloatingMenu.h"
#include "LayoutChecks.h"
#include "PanelButton.h"
#include "MessageBoxes.h"
#include "ScriptedMessages.h"
#include "SpinButton.h"
#include "TestFolder.h"

using namespace kestrow;

namespace {

// Finds menus among the application's parentless windows, hidden and minimised ones included, so a
// second menu shows up even when MenuF no longer points at it.
int floatingMenus() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FloatingMenu*>(w)) ++n;
    return n;
}

// The member order matters: the main window is built last and destroyed first, so the folder and
// the scripted messages are there for its whole life.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;

    Fixture() {
        // Written before the folder is opened, because the menu's company label is later compared
        // with this name.
        WriteIniString(QStringLiteral("社名"), QStringLiteral("社名"), U("山田商店"));
        main.show();
        main.OpenDataFolder();
        DataChanged = false;  // the first opening of a folder sets its conversion flags and DataChanged
        // Drops whatever the opening reported, so a test can compare the complete list of messages
        // with its own.
        messages.shown.clear();
    }
    // Needs an open menu, since it goes through MenuF. An unknown object name gives null, so the
    // names in the tests must match the menu's.
    PanelButton* menuButton(const char* name) const {
        return MenuF->findChild<PanelButton*>(QString::fromLatin1(name));
    }
};

}  // namespace

class FloatingMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the substitutions are in place before any
    // window is built.
    void initTestCase() { InstallFontSubstitutions(); }
    void openAndClose();
    void buttons();
    void fontControls_data();
    void fontControls();
    void typingDoesNothingByItself();
    void refreshedWhenAFolderOpens();
    void everyControlInSightFourByFour();
};

// Follows one menu through opening, reopening while minimised, closing by its button and closing
// as a window, and checks at each turn that the tool bar is shown only while the menu is not.
void FloatingMenuTest::openAndClose() {
    Fixture f;
    // A scale that leaves fractions, so that rounding and truncating give different sizes below.
    ScreenScale = 1.25;
    f.main.SetToolBarShown(true);
    QVERIFY(f.main.ToolBarShown());

    f.main.OpenFloatingMenu();
    QVERIFY(MenuF);
    QVERIFY(MenuF->isVisible());
    QVERIFY(!f.main.ToolBarShown());
    QCOMPARE(MenuF->windowTitle(), U("メニュー"));
    // 371 × 1.25 is 463.75, which truncation would turn into 463; the height comes out even at
    // 350.
    QCOMPARE(MenuF->size(), QSize(464, 350));  // Round(371 × 1.25) wide, Round(280 × 1.25) high
    QVERIFY(MenuF->isWindow() && !MenuF->parentWidget());
    QVERIFY(MenuF->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(MenuF->windowType(), Qt::Window);  // its own task-bar button, not a tool window
    QCOMPARE(MenuF->CompanyLabel()->Caption(), U("山田商店"));
    QCOMPARE(MenuF->FontCombo()->currentText(), U("ＭＳ ゴシック"));
    QCOMPARE(MenuF->FontCombo()->count(), f.main.FontCombo()->count());
    QCOMPARE(MenuF->FontSizeBox()->text(), QStringLiteral("9"));

    // A second open shows the same menu again.
    FloatingMenu* first = MenuF;
    // Minimised first, so the second open has to restore the window as well as reuse it.
    first->showMinimized();
    f.main.OpenFloatingMenu();
    QCOMPARE(MenuF, first);
    QCOMPARE(floatingMenus(), 1);
    QVERIFY(!MenuF->isMinimized());

    // Closing by its button releases it and brings the tool bar back.
    QPointer<FloatingMenu> menu = MenuF;
    QTest::mouseClick(f.menuButton("showMenuBarButton"), Qt::LeftButton);
    QCOMPARE(MenuF, nullptr);
    // 26 × 1.25 is 32.5, which rounding up would turn into 33.
    QCOMPARE(f.main.findChild<QWidget*>(QStringLiteral("toolBarPanel"))->height(), 32);  // Trunc(26 × 1.25)
    // MenuF is cleared during the click, but the object itself goes by a deferred delete. Sending
    // those events here makes the deletion happen now, and the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menu);

    // And again: "フロートメニュー" opens a new one and hides the tool bar.
    f.main.OpenFloatingMenu();
    QVERIFY(MenuF && MenuF != first);
    QVERIFY(!f.main.ToolBarShown());
    MenuF->close();  // the close box does the same
    QCOMPARE(MenuF, nullptr);
    QVERIFY(f.main.ToolBarShown());
}

void FloatingMenuTest::buttons() {
    Fixture f;
    f.main.OpenFloatingMenu();
    // Object name, caption and hint of each button. The last two rows have no caption, which is
    // how the layout test tells them from the sixteen command buttons.
    const struct { const char* name; const char* caption; const char* hint; } table[] = {
        {"salaryButton", "給与入力", "給与入力ウィンドウへ"},    {"dataTableButton", "データ表", "データ表ウィンドウへ"},
        {"employeeButton", "社員情報", "社員情報入力ウィンドウへ"}, {"employeeListButton", "社員一覧", "社員一覧ウィンドウへ"},
        {"itemButton", "給与項目", "給与項目設定ウィンドウへ"}, {"totalsButton", "合計表", "合計表ウィンドウへ"},
        {"fixedPayButton", "固定給", "固定給入力ウィンドウへ"},     {"taxProgramButton", "Vorlaim", "Vorlaimを起動"},
        {"timeCardButton", "QLBCard", "QLBCard２を起動"},          {"backupButton", "保存", "データのバックアップ"},
        {"restoreButton", "リストア", "リストア(データの復元)"},  {"inputFolderButton", "移動", "フォルダ変更（入力）"},
        {"settingsButton", "設定", "設定ウィンドウへ"},           {"memoButton", "メモ", "メモを開く"},
        {"stickyNoteButton", "付箋紙", "付箋紙を開く"},                        {"exitButton", "終了", "Kestrowの終了"},
        {"minimiseButton", "", "最小化（タスクバーに収納）"},      {"showMenuBarButton", "", "メニューバーを表示"},
    };
    for (const auto& row : table) {
        PanelButton* b = f.menuButton(row.name);
        // Stops the test with the button's name before a null pointer is used on the next lines.
        QVERIFY2(b, row.name);
        QCOMPARE(b->Caption(), U(row.caption));
        QCOMPARE(b->toolTip(), U(row.hint));
    }
    QCOMPARE(f.menuButton("stickyNoteButton")->Color(), QColor(0, 255, 255));
    QCOMPARE(f.menuButton("salaryButton")->BevelInner(), TBevel::bvRaised);

    // The buttons reach the main window's commands and their messages.
    QTest::mouseClick(f.menuButton("salaryButton"), Qt::LeftButton);
    QTest::mouseClick(f.menuButton("timeCardButton"), Qt::LeftButton);
    // Comparing the whole list also fixes the order of the two messages and shows that neither
    // click raised another one.
    QCOMPARE(f.messages.texts(),
             QStringList({U("先に社員情報を登録して下さい"), U("QLBCard2.exe が同じフォルダにありません")}));

    // Minimising keeps the menu, flat after the click.
    PanelButton* minimise = f.menuButton("minimiseButton");
    QTest::mouseClick(minimise, Qt::LeftButton);
    QVERIFY(MenuF && MenuF->isMinimized());
    QCOMPARE(minimise->BevelInner(), TBevel::bvNone);

    // Its exit button asks the farewell question of the main window.
    f.main.FarewellRandom = [] { return 0; };
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is handled. A "no" leaves the main window open.
    f.messages.answer(false);
    QTest::mouseClick(f.menuButton("exitButton"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.last().text, MainWindow::FarewellText(0));
    QVERIFY(f.main.isVisible());
}

// The size runs from 8 to 14. The column "shown" is the menu's box after one click, and "applied"
// tells whether the click passes a size on; at either limit it does not.
void FloatingMenuTest::fontControls_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("applied");
    QTest::newRow("up from 12") << "12" << true << "13" << true;
    QTest::newRow("up from 14") << "14" << true << "14" << false;
    QTest::newRow("down from 9") << "9" << false << "8" << true;
    QTest::newRow("down from 8") << "8" << false << "8" << false;
}

// For "up from 12" the menu, the main window, FontSizeText and the settings all end at 13. For "up
// from 14" the menu keeps 14, the main window stays at 9, FontSizeText stays empty and the stored
// size is unchanged.
void FloatingMenuTest::fontControls() {
    QFETCH(QString, start);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    QFETCH(bool, applied);
    Fixture f;
    f.main.OpenFloatingMenu();
    MenuF->FontSizeBox()->setText(start);
    // Cleared after the text is set, so only the click can fill it.
    FontSizeText.clear();
    const QString before = Ini::FontSize();

    SpinButton* spin = MenuF->FontSpin();
    QTest::mouseClick(up ? spin->UpButton() : spin->DownButton(), Qt::LeftButton);

    QCOMPARE(MenuF->FontSizeBox()->text(), shown);
    QCOMPARE(f.main.FontSizeBox()->text(), applied ? shown : QStringLiteral("9"));
    QCOMPARE(FontSizeText, applied ? shown : QString());
    QCOMPARE(Ini::FontSize(), applied ? shown : before);
}

void FloatingMenuTest::typingDoesNothingByItself() {
    Fixture f;
    f.main.OpenFloatingMenu();
    FontSizeText.clear();
    MenuF->FontSizeBox()->clear();
    QTest::keyClicks(MenuF->FontSizeBox(), QStringLiteral("12"));
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("9"));
    QCOMPARE(FontSizeText, QString());
    // The next spin passes the typed size on.
    QTest::mouseClick(MenuF->FontSpin()->UpButton(), Qt::LeftButton);
    // The step counts from the typed 12; counting from the main window's 9 would give 10.
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("13"));

    // A font name picked here goes to the main window's box and is applied there.
    const QString family = MenuF->FontCombo()->itemText(0);
    MenuF->FontCombo()->lineEdit()->clear();
    QTest::keyClicks(MenuF->FontCombo()->lineEdit(), family);
    QCOMPARE(f.main.FontCombo()->currentText(), family);
    // Unlike the size, the name is applied by typing alone. It is kept to its first 30 characters
    // in the global and in the settings, while the main window's box shows it whole.
    QCOMPARE(FontNameText, family.left(30));
    QCOMPARE(Ini::FontName(), family.left(30));
}

void FloatingMenuTest::refreshedWhenAFolderOpens() {
    Fixture f;
    f.main.OpenFloatingMenu();
    // Both values go straight into the settings while the menu is open, so it can learn of them
    // only through OpenDataFolder. No font name is written, and the name shown stays as it was.
    WriteIniString(QStringLiteral("社名"), QStringLiteral("社名"), U("鈴木工業"));
    WriteIniString(QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("12"));
    f.main.OpenDataFolder();
    QCOMPARE(MenuF->CompanyLabel()->Caption(), U("鈴木工業"));
    QCOMPARE(MenuF->FontSizeBox()->text(), QStringLiteral("12"));
    QCOMPARE(MenuF->FontCombo()->currentText(), U("ＭＳ ゴシック"));
}

// The menu as the user sees it: the company label, the font controls and the sixteen command
// buttons inside it and apart, the buttons four by four in reading order with their captions.
void FloatingMenuTest::everyControlInSightFourByFour() {
    Fixture f;
    f.main.OpenFloatingMenu();
    QVERIFY(QTest::qWaitForWindowExposed(MenuF));
    QCOMPARE(LayoutFaults(MenuF), QStringList());
    const char* captions[] = {"給与入力", "データ表", "社員情報", "社員一覧", "給与項目", "合計表", "固定給", "Vorlaim",
                              "QLBCard", "保存", "リストア", "移動", "設定", "メモ", "付箋紙", "終了"};
    QList<PanelButton*> buttons;
    // Only direct children are taken, so panel buttons nested inside another control would not
    // count. Leaving out the two without a caption makes 18 into 16.
    for (PanelButton* b : MenuF->findChildren<PanelButton*>(Qt::FindDirectChildrenOnly))
        if (!b->Caption().isEmpty()) buttons << b;
    QCOMPARE(buttons.size(), 16);
    // Sorts by row, then by column, so the check does not depend on the order the buttons were
    // created in.
    std::sort(buttons.begin(), buttons.end(), [](PanelButton* a, PanelButton* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(buttons[i]->Caption(), U(captions[i]));
        // Integer division finds the first button of the row and the remainder the top one of the
        // column: button 6 is compared with button 4 for its height and with button 2 for its left
        // edge.
        QCOMPARE(buttons[i]->y(), buttons[i / 4 * 4]->y());   // four to a row
        QCOMPARE(buttons[i]->x(), buttons[i % 4]->x());       // in four columns
        QVERIFY(buttons[i]->isVisible());
    }
    for (QWidget* w : {static_cast<QWidget*>(MenuF->CompanyLabel()), static_cast<QWidget*>(MenuF->FontCombo()),
                       static_cast<QWidget*>(MenuF->FontSizeBox())})
        QVERIFY(w->isVisible() && w->y() + w->height() <= buttons.first()->y());

    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    // The picture must be taken before the close below, which sets MenuF to null.
    QVERIFY(MenuF->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/floating-menu.png")));
    MenuF->close();
}

// The class is declared in a source file, so the generated .moc has to be included after it for
// its slots and meta-object to be built.
QTEST_MAIN(FloatingMenuTest)
#include "floatingmenu_test.moc"
