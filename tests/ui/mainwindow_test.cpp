/*
 * Tests the main window, mostly with dummy children in place of the real working windows: menus
 * and tool bar, opening and closing of children, fonts, the exit, companion programs, the password
 * and the choice of a data folder. A test registers a dummy for each kind it needs, runs a command
 * of the main window and reads what the dummy recorded. Answers to questions are queued before the
 * command that asks them. The results show up in globals such as DataDir, DataChanged and
 * FontSizeText and in the settings file of the data folder, so many tests check both.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QScreen>
#include <QWindow>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "FullDisk.h"
#include "Globals.h"
#include "LayoutChecks.h"
#include "SettingKeys.h"
#include "MainWindow.h"
#include "PasswordHash.h"
#include "PanelButton.h"
#include "MessageBoxes.h"
#include "ScriptedMessages.h"
#include "FileUtil.h"
#include "FolderSnapshot.h"
#include "FolderTransaction.h"
#include "Messages.h"
#include "SpinButton.h"
#include "TestFolder.h"

using namespace kestrow;

namespace {

// Blue is the caption of a tool-bar button whose working window is closed, teal of one whose
// window is open. Purple marks the buttons for the companion programs and the exit.
const QColor Blue(0, 0, 255);
const QColor Teal(0, 128, 128);
const QColor Purple(128, 0, 128);

// A working window that records what the main window asks of it.
class Dummy : public WorkingWindow {
public:
    // The caption is more than a label: the main window picks the children that take a whole font
    // by how their caption begins.
    Dummy(WorkingKind kind, MainWindow* main, const QString& caption) : WorkingWindow(kind, main) {
        setWindowTitle(caption);
        resize(240, 120);
    }
    // The counters start at 0, so a test can tell a call that did not come from one that came once
    // or twice.
    int fits = 0;
    int fieldFonts = 0;
    int gridSize = 0;
    QString gridName;
    QFont gridFont;
    // Set together with gridFont, since a default QFont alone would not show whether a font was
    // handed over.
    bool wholeGridFont = false;
    QString month;

    void FitToMainForm() override { ++fits; }
    void ApplyFieldFont() override { ++fieldFonts; }
    void SetGridFont(const QFont& font) override {
        gridFont = font;
        wholeGridFont = true;
    }
    void SetGridFontSize(int points) override { gridSize = points; }
    void SetGridFontName(const QString& name) override { gridName = name; }
    void SetMonthText(const QString& m) override { month = m; }
};

// A data folder, scripted messages and a main window shown on it.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;
    int created = 0;
    // -1 is no state of a window; it means that the factory has not run yet.
    int stateAtCreation = -1;

    Fixture() {
        main.resize(1000, 700);
        main.show();
    }

    // Registers a dummy window for a kind; returns nothing, the window is found with WindowOf().
    void registerDummy(WorkingKind kind, const QString& caption) {
        // The factory runs later, when the window is opened, so kind and caption are captured by
        // value. The captured fixture outlives the main window that holds the factory, because
        // that window is its member.
        main.RegisterWorkingWindow(kind, [this, kind, caption](MainWindow* m) {
            ++created;
            auto* w = new Dummy(kind, m, caption);
            // Read inside the factory, so it is the state word as it stands before the new window
            // is activated.
            stateAtCreation = *StateWordOf(kind);
            return w;
        });
    }
    // The cast holds only for kinds registered with a Dummy. A kind without an open window gives
    // null.
    Dummy* window(WorkingKind kind) const { return static_cast<Dummy*>(main.WindowOf(kind)); }
    PanelButton* button(const char* name) const {
        return main.findChild<PanelButton*>(QString::fromLatin1(name));
    }
    void setSizeQuietly(const QString& text) {
        // With its signals blocked, the box takes the text without applying or storing it, so a
        // test can start from a size that no window and no settings file knows yet.
        const QSignalBlocker quiet(main.FontSizeBox());
        main.FontSizeBox()->setText(text);
    }
};

// Closing a child only posts its deletion. Running it here makes the child gone for the next
// check, without a turn of the event loop.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void menuAndToolBarCaptions();
    void openOrRaiseProtocol();
    void mergedMenuFollowsTheActiveWindow();
    void cascadeKeepsEachWindowsSize_data();
    void cascadeKeepsEachWindowsSize();
    void salaryNeedsEmployeeNames();
    void fontSpin_data();
    void fontSpin();
    void typedFontSizeReachesOpenWindows();
    void fontNameChange();
    void exitSequence_data();
    void exitSequence();
    void exitEndsWhenTheSizeCannotBeSaved_data();
    void exitEndsWhenTheSizeCannotBeSaved();
    void farewellTexts();
    void companionPrograms_data();
    void companionPrograms();
    void helpAndFolderInformation();
    void passwordCommand_data();
    void passwordCommand();
    void openDataFolder_data();
    void openDataFolder();
    void openingAFolderWritesNoFontSize();
    void aMisfitFileStopsNoneOfTheOpening();
    void aReferenceFolderIsOpenedWithoutWriting();
    void showFromSettings();
    void savedFrameOffEveryScreen_data();
    void savedFrameOffEveryScreen();
    void toolBarAndMenuShownWhole();
};

void MainWindowTest::menuAndToolBarCaptions() {
    Fixture f;
    QStringList menus;
    // Each menu becomes one string, the title, a colon and the items joined by bars, with
    // separators left out, so that wording and order are compared in one step.
    for (QAction* a : f.main.menuBar()->actions()) {
        QStringList items;
        for (QAction* i : a->menu()->actions())
            if (!i->isSeparator()) items << i->text();
        menus << a->text() + QLatin1Char(':') + items.join(QLatin1Char('|'));
    }
    QCOMPARE(menus, QStringList({
        U("ﾌｧｲﾙ(&F):バックアップ|リストア|フォルダ変更（入力）|フォルダ変更（参照）|起動フォルダ|フォルダ情報|"
          "Employee.datからのコンバート|ID.datからのコンバート|閉じる(&C)|終了(&X)"),
        U("入力(&N):給与|社員情報|項目|固定給"),
        U("データ(&D):社員一覧|データ表|合計表|労働保険"),
        U("ｳｨﾝﾄﾞｳ(&W):重ねて表示(&C)|並べて表示(&T)|ｱｲｺﾝの整列(&A)|すべてをｱｲｺﾝ化(&M)"),
        U("設定(&S):各種設定|起動パスワード"),
        U("ｵﾌﾟｼｮﾝ(&O):フロートメニュー|Quillobrasten|Vorlaim（年調・社会保険）|メモ|付箋紙|ユーザー設定"),
        U("ﾍﾙﾌﾟ(&H):ヘルプ|ヘルプの使い方|ﾊﾞｰｼﾞｮﾝ情報(&A)"),
    }));

    // The conversion items follow what the start found.
    auto* idDat = f.main.findChild<QAction*>(QStringLiteral("convertIdDatAction"));
    auto* employeeDat = f.main.findChild<QAction*>(QStringLiteral("convertEmployeeDatAction"));
    // The two flags stand for ID.dat and Employee.dat, in this order. ID.dat wins: with both set,
    // as in the second call, only its conversion can be chosen.
    f.main.SetConvertMenuEnabled(false, true);
    QVERIFY(!idDat->isEnabled() && employeeDat->isEnabled());
    f.main.SetConvertMenuEnabled(true, true);
    QVERIFY(idDat->isEnabled() && !employeeDat->isEnabled());

    // Tool bar, left to right, with hints and caption colours.
    const QStringList order{"backupButton", "restoreButton", "inputFolderButton", "referenceFolderButton", "settingsButton",
                            "memoButton", "stickyNoteButton", "floatingMenuButton", "dataTableButton", "fontNameBox", "fontSizeBox",
                            "fontSizeSpin", "salaryButton", "employeeButton", "itemButton", "employeeListButton", "totalsButton", "fixedPayButton",
                            "taxProgramButton", "timeCardButton", "exitButton"};
    f.main.SetToolBarShown(true);
    // Starts below 0 so that a first control at the very left edge passes. From there on each x
    // must be larger than the one before.
    int lastX = -1;
    for (const QString& name : order) {
        QWidget* w = f.main.findChild<QWidget*>(name);
        QVERIFY2(w && w->x() > lastX, qPrintable(name));
        lastX = w->x();
    }
    const struct { const char* name; const char* caption; const char* hint; QColor colour; } buttons[] = {
        {"salaryButton", "給与", "給与入力ウィンドウへ", Blue},
        {"employeeButton", "社員", "社員情報入力ウィンドウへ", Blue},
        {"itemButton", "項目", "支給・控除項目設定ウィンドウへ", Blue},
        {"employeeListButton", "一覧", "社員一覧ウィンドウへ", Blue},
        {"totalsButton", "合計", "区分１～５の合計表", Blue},
        {"fixedPayButton", "固定", "固定給登録ウィンドウへ", Blue},
        {"taxProgramButton", "Vorlaim", "Vorlaimを起動します", Purple},
        {"timeCardButton", "QLB", "Quillobrastenを起動します", Purple},
        {"exitButton", "終了", "", Purple},
        {"backupButton", "", "バックアップ", QColor()},
        {"restoreButton", "", "リストア(データの復元)", QColor()},
        {"floatingMenuButton", "", "フロートメニューを表示", QColor()},
        {"stickyNoteButton", "", "付箋紙", QColor()},
    };
    for (const auto& b : buttons) {
        PanelButton* button = f.button(b.name);
        QCOMPARE(button->Caption(), U(b.caption));
        QCOMPARE(button->toolTip(), U(b.hint));
        // An invalid colour in the table means that the row makes no claim about the caption
        // colour, as for the buttons without a caption.
        if (b.colour.isValid()) QCOMPARE(button->CaptionColor(), b.colour);
    }
    QCOMPARE(f.button("stickyNoteButton")->Color(), QColor(0, 255, 255));

    // Releasing the mouse leaves a button flat, except the reference-folder, sticky-note and exit buttons.
    for (const char* name : {"backupButton", "dataTableButton", "referenceFolderButton", "stickyNoteButton", "exitButton"}) {
        PanelButton* button = f.button(name);
        QTest::mousePress(button, Qt::RightButton);
        QTest::mouseRelease(button, Qt::RightButton);
        // Looks the name up in one joined text. That works because none of the other names tried
        // here occurs in it.
        const bool staysRaised = QByteArray("referenceFolderButton stickyNoteButton exitButton").contains(name);
        QCOMPARE(button->BevelInner(), staysRaised ? TBevel::bvRaised : TBevel::bvNone);
    }

    // Hidden and shown heights of the tool bar.
    ScreenScale = 1.25;
    f.main.SetToolBarShown(true);
    // At a screen scale of 1.25 the shown bar is 32 pixels high. Hidden, it keeps a height of 1
    // pixel, not 0.
    QCOMPARE(f.main.findChild<QWidget*>(QStringLiteral("toolBarPanel"))->height(), 32);
    QVERIFY(f.main.ToolBarShown());
    f.main.SetToolBarShown(false);
    QCOMPARE(f.main.findChild<QWidget*>(QStringLiteral("toolBarPanel"))->height(), 1);
    QVERIFY(!f.main.ToolBarShown());
}

void MainWindowTest::openOrRaiseProtocol() {
    Fixture f;
    f.registerDummy(WorkingKind::EmployeeList, QStringLiteral("List"));
    PanelButton* button = f.button("employeeListButton");
    QCOMPARE(button->CaptionColor(), Blue);

    f.main.OpenEmployeeList();
    // The state word runs through three values: 1 while the window is being created, 2 once it has
    // been activated, and 0 after it has closed.
    QCOMPARE(f.stateAtCreation, 1);
    QCOMPARE(InfoGridState, 2);  // activated once
    QCOMPARE(button->CaptionColor(), Teal);
    Dummy* w = f.window(WorkingKind::EmployeeList);
    QVERIFY(w);
    // Opening a window also fits it to the main window, and so does raising it below, hence the
    // count of 2 there.
    QCOMPARE(w->fits, 1);

    // A second press raises and places the same window again.
    w->SubWindow()->showMinimized();
    f.main.OpenEmployeeList();
    // The factory has not run again, so the command raised the minimised window and restored it.
    QCOMPARE(f.created, 1);
    QCOMPARE(f.main.MdiArea()->subWindowList().size(), 1);
    QCOMPARE(w->fits, 2);
    QVERIFY(!w->SubWindow()->isMinimized());
    QCOMPARE(f.main.MdiArea()->activeSubWindow(), w->SubWindow());

    // The window menu lists the open children.
    QMenu* windowMenu = f.main.findChild<QMenu*>(QStringLiteral("WindowMenu"));
    // The entries for the children are brought up to date when the menu is about to show. The menu
    // is not opened here, so the signal is sent by hand.
    emit windowMenu->aboutToShow();
    QCOMPARE(windowMenu->actions().last()->text(), QStringLiteral("&1 List"));

    // Closing by the frame and by the window itself both end the window the same way.
    for (bool byFrame : {true, false}) {
        Dummy* open = f.window(WorkingKind::EmployeeList);
        QVERIFY(open);
        if (byFrame)
            open->SubWindow()->close();
        else
            open->close();
        // Without this the closed window would still be waiting for its deletion and could be
        // found by the checks that follow.
        flushDeletes();
        QCOMPARE(InfoGridState, 0);
        QCOMPARE(button->CaptionColor(), Blue);
        QVERIFY(!f.main.WindowOf(WorkingKind::EmployeeList));
        QCOMPARE(f.main.MdiArea()->subWindowList().size(), 0);
        f.main.OpenEmployeeList();  // opens anew
        QCOMPARE(button->CaptionColor(), Teal);
    }
    QCOMPARE(f.created, 3);

    // A kind without a registered window does nothing.
    f.main.OpenItemSetup();
    f.main.OpenDataTable();
    QCOMPARE(ItemFormState, 0);
    // The one child left is the employee list that the last pass of the loop opened again.
    QCOMPARE(f.main.MdiArea()->subWindowList().size(), 1);
    QCOMPARE(f.button("itemButton")->CaptionColor(), Blue);
}

void MainWindowTest::salaryNeedsEmployeeNames() {
    Fixture f;
    f.registerDummy(WorkingKind::SalaryEntry, QStringLiteral("Salary"));
    f.registerDummy(WorkingKind::EmployeeRegister, QStringLiteral("Register"));
    f.main.OpenSalaryEntry();
    // Without a name file the salary window is held back. The user is told why, and the employee
    // register opens in its place.
    QCOMPARE(f.messages.texts(), QStringList{U("先に社員情報を登録して下さい")});
    QVERIFY(!f.main.WindowOf(WorkingKind::SalaryEntry));
    QVERIFY(f.main.WindowOf(WorkingKind::EmployeeRegister));

    // An empty file is enough, since only its presence counts.
    f.folder.write(QStringLiteral("NAME.DAT"), QByteArray());  // the name compares without case
    f.main.OpenSalaryEntry();
    // Still the one message from the first try, so the second opening raised none.
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.main.WindowOf(WorkingKind::SalaryEntry));
    QCOMPARE(InputFormState, 2);
}

void MainWindowTest::fontSpin_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("applied");
    // The spin button moves between 8 and 14. At either end a click changes nothing, so no size is
    // applied or stored.
    QTest::newRow("down from 9") << "9" << false << "8" << true;
    QTest::newRow("down from 8") << "8" << false << "8" << false;
    QTest::newRow("up from 13") << "13" << true << "14" << true;
    QTest::newRow("up from 14") << "14" << true << "14" << false;
}

void MainWindowTest::fontSpin() {
    QFETCH(QString, start);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    QFETCH(bool, applied);
    Fixture f;
    // The salary window opens only when employee names exist.
    f.folder.write(QStringLiteral("Name.dat"), QByteArray());
    f.registerDummy(WorkingKind::SalaryEntry, QStringLiteral("Salary"));
    f.main.OpenSalaryEntry();
    f.setSizeQuietly(start);

    QToolButton* arrow = up ? f.main.FontSpin()->UpButton() : f.main.FontSpin()->DownButton();
    QTest::mouseClick(arrow, Qt::LeftButton);

    QCOMPARE(f.main.FontSizeBox()->text(), shown);
    QCOMPARE(f.window(WorkingKind::SalaryEntry)->fieldFonts, applied ? 1 : 0);
    // At a limit the global stays empty and the settings read back as their default 9, although
    // the box shows 8 or 14. This tells a size that was applied from one that is merely shown.
    QCOMPARE(FontSizeText, applied ? shown : QString());
    QCOMPARE(Ini::FontSize(), applied ? shown : QStringLiteral("9"));
}

void MainWindowTest::typedFontSizeReachesOpenWindows() {
    Fixture f;
    f.folder.write(QStringLiteral("Name.dat"), QByteArray());
    // The four kinds with entry fields. They are told to apply the field font, while the list and
    // the totals get a grid size instead.
    const WorkingKind fieldKinds[] = {WorkingKind::SalaryEntry, WorkingKind::EmployeeRegister, WorkingKind::ItemSetup,
                                      WorkingKind::FixedPay};
    for (WorkingKind kind : fieldKinds) f.registerDummy(kind, QStringLiteral("Entry"));
    f.registerDummy(WorkingKind::EmployeeList, QStringLiteral("List"));
    f.registerDummy(WorkingKind::Totals, QStringLiteral("Sum"));
    for (WorkingKind kind : fieldKinds) f.main.OpenWorkingWindow(kind);
    f.main.OpenEmployeeList();
    f.main.OpenTotals();
    // The data table has a registration of its own. Its factory is handed the position and sets
    // DataFormOpen itself.
    f.main.RegisterDataTable([](MainWindow* m, int left, int top) {
        auto* w = new Dummy(WorkingKind::DataTable, m, QStringLiteral("Data1"));
        w->move(left, top);
        DataFormOpen = 1;
        return w;
    });
    f.main.OpenDataTable();
    auto* data = static_cast<Dummy*>(f.main.WindowOf(WorkingKind::DataTable));
    QVERIFY(data);
    QCOMPARE(DataFormOpen, 1);

    QLineEdit* box = f.main.FontSizeBox();
    box->clear();
    // 7 is below the smallest size, so it reaches neither the global, nor the file, nor a window.
    QTest::keyClicks(box, QStringLiteral("7"));
    QCOMPARE(FontSizeText, QString());
    QCOMPARE(Ini::FontSize(), QStringLiteral("9"));
    for (WorkingKind kind : fieldKinds) QCOMPARE(f.window(kind)->fieldFonts, 0);
    QVERIFY(!data->wholeGridFont);

    box->clear();
    // The keys arrive one by one. "1" is out of range and does nothing, only "12" is applied, and
    // so each entry window is called exactly once.
    QTest::keyClicks(box, QStringLiteral("12"));
    QCOMPARE(FontSizeText, QStringLiteral("12"));
    QCOMPARE(Ini::FontSize(), QStringLiteral("12"));
    for (WorkingKind kind : fieldKinds) QCOMPARE(f.window(kind)->fieldFonts, 1);
    QCOMPARE(f.window(WorkingKind::EmployeeList)->gridSize, 12);
    QCOMPARE(f.window(WorkingKind::Totals)->gridSize, 12);
    QVERIFY(data->wholeGridFont);
    // The data table receives a complete font, both family and size, where the other grids are
    // given just the number.
    QCOMPARE(data->gridFont.pointSize(), 12);
    QCOMPARE(data->gridFont.family(), U("ＭＳ ゴシック"));
    // Only children captioned "Data…" take the whole font.
    QVERIFY(!f.window(WorkingKind::Totals)->wholeGridFont);
    QVERIFY(!f.window(WorkingKind::EmployeeList)->wholeGridFont);
}

void MainWindowTest::fontNameChange() {
    Fixture f;
    f.registerDummy(WorkingKind::EmployeeList, QStringLiteral("List"));
    f.main.OpenEmployeeList();
    WriteIniString(QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("11"));
    QComboBox* combo = f.main.FontCombo();
    QVERIFY(combo->count() > 0);

    // A name that is not in the list changes nothing.
    combo->lineEdit()->clear();
    // Each key press leaves another partial name, and none of them is in the list, so nothing may
    // be applied on the way either.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("NoSuchFontAnywhere"));
    QCOMPARE(FontNameText, QString());
    QCOMPARE(Ini::FontName(), U("ＭＳ ゴシック"));
    QCOMPARE(f.window(WorkingKind::EmployeeList)->gridName, QString());

    const QString family = combo->itemText(combo->count() - 1);
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), family);
    // The name is cut to 30 characters for the global and the settings file, while the open window
    // gets it in full.
    QCOMPARE(FontNameText, family.left(30));
    QCOMPARE(Ini::FontName(), family.left(30));
    QCOMPARE(f.window(WorkingKind::EmployeeList)->gridName, family);
}

void MainWindowTest::exitSequence_data() {
    QTest::addColumn<bool>("dataChanged");
    QTest::addColumn<bool>("askBackup");
    QTest::addColumn<bool>("fillWorkArea");
    QTest::addColumn<bool>("yes");
    QTest::newRow("nothing changed, yes") << false << true << true << true;
    QTest::newRow("data changed, yes") << true << true << true << true;
    QTest::newRow("data changed, no") << true << true << true << false;
    QTest::newRow("data changed, backup without asking") << true << false << true << true;
    QTest::newRow("own size, yes") << false << true << false << true;
    // "yes" is the answer to the farewell question and, where it is asked, to the backup question
    // as well.
    QTest::newRow("own size, no") << false << true << false << false;
}

void MainWindowTest::exitSequence() {
    QFETCH(bool, dataChanged);
    QFETCH(bool, askBackup);
    QFETCH(bool, fillWorkArea);
    QFETCH(bool, yes);
    Fixture f;
    CurrentYearText = QStringLiteral("2026");
    WriteIniString(QStringLiteral("社名"), QStringLiteral("社名"), U("山田商店"));
    WriteIniBool(QStringLiteral("User"), U("起動"), fillWorkArea);
    WriteIniBool(QStringLiteral("User"), U("更新確認"), askBackup);
    DataChanged = dataChanged;
    // The farewell is picked by a random number. Fixing it at 1 makes the expected text known.
    f.main.FarewellRandom = [] { return 1; };
    f.main.setGeometry(30, 40, 700, 500);
    // x() and y() are those of the outer frame, width() and height() those of the inside. The
    // saved values mix them in the same way.
    const QRect frame(f.main.x(), f.main.y(), f.main.width(), f.main.height());
    // Answers are taken in the order they are queued, so this one may be added only when the
    // backup question will come; otherwise the farewell would receive it.
    if (dataChanged && askBackup) f.messages.answer(true);  // backup question
    f.messages.answer(yes);
    QSignalSpy closed(&f.main, &MainWindow::Closed);  // what ends the program's loop

    // Answering no refuses the close: the window stays visible and the signal that ends the
    // program is not sent.
    QCOMPARE(f.main.close(), yes);
    QCOMPARE(f.main.isVisible(), !yes);
    QCOMPARE(closed.count(), yes ? 1 : 0);

    QStringList expected;
    // The backup question comes before the farewell. If nothing changed, or the backup runs
    // without asking, the farewell is the only message.
    if (dataChanged && askBackup)
        expected << f.folder.path() + QStringLiteral("Pay2026\r\n") + U("山田商店のバックアップファイルを更新しますか？");
    expected << MainWindow::FarewellText(1);
    QCOMPARE(f.messages.texts(), expected);
    for (const ShownMessage& m : f.messages.shown) QCOMPARE(m.buttons, MsgButtons::YesNo);

    // The frame is stored only when the user really leaves and the window has a size of its own.
    // In the other cases the keys stay absent and the fallback -1 comes back.
    const bool saved = yes && !fillWorkArea;
    QCOMPARE(Ini::MainWidth(-1), saved ? frame.width() : -1);
    QCOMPARE(Ini::MainHeight(-1), saved ? frame.height() : -1);
    QCOMPARE(ReadIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainTop"), -1), saved ? frame.y() : -1);
    QCOMPARE(ReadIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainLeft"), -1), saved ? frame.x() : -1);
}

void MainWindowTest::exitEndsWhenTheSizeCannotBeSaved_data() {
    QTest::addColumn<bool>("fullDisk");  // else Kestrow.ini is a folder: it can neither be read nor written
    QTest::newRow("full disk") << true;
    QTest::newRow("settings file is a folder") << false;
}

// Both stand-ins for a file that cannot be written hold for root as well: the file-size limit of the
// process (a full disk) and a folder in the file's place.
void MainWindowTest::exitEndsWhenTheSizeCannotBeSaved() {
    QFETCH(bool, fullDisk);
    Fixture f;
    const QString ini = f.folder.file(QStringLiteral("Kestrow.ini"));
    // A window with its own size has something to save at the exit, which leads to the write that
    // must fail.
    if (fullDisk)
        WriteIniBool(QStringLiteral("User"), U("起動"), false);
    else
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("Kestrow.ini")));
    const QByteArray before = f.folder.read(QStringLiteral("Kestrow.ini"));
    f.main.FarewellRandom = [] { return 0; };
    f.messages.answer(true);
    QSignalSpy closed(&f.main, &MainWindow::Closed);

    bool left = false;
    {
        // Held in an optional because only one of the two cases needs the limit. It ends with the
        // block, before the checks.
        std::optional<FullDisk> full;
        // The limit is the present length of the settings file, so the file cannot grow and adding
        // the size must fail.
        if (fullDisk) full.emplace(before.size());
        left = f.main.close();
    }
    // A failed save is reported but does not hold the program back: the window closes and the
    // signal is sent once.
    QVERIFY(left);
    QVERIFY(!f.main.isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.messages.shown.size(), 2);  // the farewell, then the one error
    QCOMPARE(f.messages.shown[1].type, MsgType::Error);
    const QString error = f.messages.shown[1].text;
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(ini)), qPrintable(error));
    if (fullDisk) QCOMPARE(error, QDir::toNativeSeparators(ini) + U(" に書き込めません"));
    // The failed write must leave the old settings byte for byte, not a shortened file.
    QCOMPARE(f.folder.read(QStringLiteral("Kestrow.ini")), before);
}

void MainWindowTest::farewellTexts() {
    Fixture f;
    // The one text of the five that the user can set. It comes fourth, at number 3.
    WriteIniString(QStringLiteral("Message"), U("終了1"), U("また明日"));
    const QString end = U("\n\r\n\r    《 終了 》");
    // The order follows the random number from 0 to 4. Number 2 has an ending of its own with a
    // wider indent, so it does not use the common one.
    const QStringList expected{U("おつかれさまでした") + end, U("ごくろうさまでした") + end,
                               U("明日も元気に仕事しましょうね\n\r\n\r         《 終了 》"), U("また明日") + end,
                               U("おやすみなさい") + end};
    for (int r = 0; r < 5; ++r) {
        f.main.FarewellRandom = [r] { return r; };
        // Answering no keeps the window open, so the next round can try to close it again.
        f.messages.answer(false);
        QVERIFY(!f.main.close());
        QCOMPARE(f.messages.shown.last().text, expected[r]);
    }
}

// Each row names a command, the files put into the folder, the warnings expected and the month
// that the salary window is set to; an empty month means that this window is not opened.
void MainWindowTest::companionPrograms_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("salaryMonth");
    const QString vorlaimMissing = U("Vorlaim.exe が同じフォルダにありません");
    const QString qlbMissing = U("QLBCard2.exe が同じフォルダにありません");
    QTest::newRow("tax program missing, no employees") << "StartTaxProgram" << QStringList() << QStringList{vorlaimMissing}
                                                       << QString();
    QTest::newRow("tax program present, no employees") << "StartTaxProgram" << QStringList{"Vorlaim.exe"} << QStringList()
                                                       << QString();
    // With employees registered, a missing tax program leads on to entry by hand: the warning gets
    // a second line and the salary window opens at "年調".
    QTest::newRow("tax program missing, employees")
        << "StartTaxProgram" << QStringList{"Name.dat"}
        << QStringList{vorlaimMissing + U("\r\n年調過不足金額を計算の上、Kestrowで入力して下さい。")} << U("年調");
    // The program is present here, so the salary window stays closed even though the start fails.
    // The file name differs from the usual one in case and is still found.
    QTest::newRow("tax program does not start")
        << "StartTaxProgram" << QStringList{"Name.dat", "vorlaim.EXE"} << QStringList{U("Vorlaim.exe を起動できません")}
        << QString();
    QTest::newRow("time cards from the menu") << "StartTimeCardProgram" << QStringList() << QStringList{qlbMissing}
                                              << QString();
    // The tool bar and the menu share the check but not the text: the tool bar adds a line telling
    // the user to put the program into the same folder.
    QTest::newRow("time cards from the tool bar")
        << "StartTimeCardProgramFromToolBar" << QStringList() << QStringList{qlbMissing + U("\r\n同じフォルダに入れてください")} << QString();
    QTest::newRow("time cards do not start") << "StartTimeCardProgram" << QStringList{"QLBCard2.exe"}
                                             << QStringList{U("QLBCard2.exe を起動できません")} << QString();
}

void MainWindowTest::companionPrograms() {
    QFETCH(QString, command);
    QFETCH(QStringList, files);
    QFETCH(QStringList, messages);
    QFETCH(QString, salaryMonth);
    Fixture f;
    f.registerDummy(WorkingKind::SalaryEntry, QStringLiteral("Salary"));
    // Plain files that are not programs: present, but they cannot be started.
    for (const QString& name : files) f.folder.write(name, QByteArrayLiteral("not a program"));
    // Calls the command by its name from the table. It returns false when the main window has no
    // invokable method of that name, so a renamed command fails here.
    QVERIFY(QMetaObject::invokeMethod(&f.main, command.toLatin1().constData()));
    QCOMPARE(f.messages.texts(), messages);
    for (const ShownMessage& m : f.messages.shown) QCOMPARE(m.type, MsgType::Warning);
    Dummy* salary = f.window(WorkingKind::SalaryEntry);
    // A salary window that was not opened counts as an empty month.
    QCOMPARE(salary ? salary->month : QString(), salaryMonth);
}

void MainWindowTest::helpAndFolderInformation() {
    Fixture f;
    const QString missing = U("Kestrow.hlp が同じフォルダにありません");
    f.main.ShowHelpContents();
    f.main.ShowHelpOnHelp();
    f.main.activateWindow();
    // The key must reach an active window, so the test waits before it presses F1. The key is the
    // third way to the same message.
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    QTest::keyClick(&f.main, Qt::Key_F1);
    QCOMPARE(f.messages.texts(), QStringList({missing, missing, missing}));

    f.main.ShowFolderInfo();
    QString folder = f.folder.path();
    // The folder path ends with a slash, which the message leaves out.
    folder.chop(1);
    QCOMPARE(f.messages.shown.last().text, U("現在の作業フォルダ　：\n\r\n\r") + folder);
    QCOMPARE(f.messages.shown.last().type, MsgType::Information);
}

void MainWindowTest::passwordCommand_data() {
    QTest::addColumn<QStringList>("answers");  // "<cancel>" stands for Cancel
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("stored");
    // One character more than the 20 that are accepted further down.
    const QString twentyOne(21, QLatin1Char('p'));
    QTest::newRow("cancel") << QStringList{"<cancel>"} << QString() << false;
    QTest::newRow("empty") << QStringList{""} << QString() << false;
    QTest::newRow("answers differ") << QStringList{"abc", "abd"} << U("パスワードが不正です") << false;
    QTest::newRow("second cancelled") << QStringList{"abc", "<cancel>"} << QString() << false;
    // The expected warning comes from RefuseNewPassword() itself, so this row checks that the
    // command shows that text and stores nothing, not how the text is worded.
    QTest::newRow("the no-password text") << QStringList{"Rodidod"} << RefuseNewPassword("Rodidod") << false;
    QTest::newRow("21 characters") << QStringList{twentyOne} << RefuseNewPassword(twentyOne) << false;
    QTest::newRow("20 characters") << QStringList{QString(20, QLatin1Char('p')), QString(20, QLatin1Char('p'))}
                                   << QString() << true;
    QTest::newRow("accepted") << QStringList{U("給与abc"), U("給与abc")} << QString() << true;
}

void MainWindowTest::passwordCommand() {
    QFETCH(QStringList, answers);
    QFETCH(QString, warning);
    QFETCH(bool, stored);
    Fixture f;
    // An empty optional stands for Cancel, which is not the same as an empty answer confirmed with
    // OK.
    for (const QString& a : answers)
        f.messages.answerInput(a == QLatin1String("<cancel>") ? std::nullopt : std::optional<QString>(a));
    f.main.ChangeStartupPassword();

    // There are as many prompts as answers: a cancelled, empty or refused first entry ends the
    // command without asking a second time.
    QCOMPARE(f.messages.prompts.size(), answers.size());
    QCOMPARE(f.messages.prompts.first(), U("Passwordを設定して下さい"));
    if (answers.size() > 1) QCOMPARE(f.messages.prompts[1], U("もう一度同じパスワードを入力して下さい"));
    for (bool masked : f.messages.maskedInputs) QVERIFY(masked);
    QCOMPARE(f.messages.texts(), warning.isEmpty() ? QStringList() : QStringList{warning});

    const QString value = ReadIniString(QStringLiteral("Password"), QStringLiteral("Password"), QString());
    QCOMPARE(!value.isEmpty(), stored);
    // The flag in the User section follows the stored value, so no password means no flag.
    QCOMPARE(ReadIniBool(QStringLiteral("User"), QStringLiteral("PassWord"), false), stored);
    if (!stored) {
        QCOMPARE(StartupPassword, QString());
        return;
    }
    // What is stored is a hash that the accepted password matches. The global holds the same hash,
    // not the password, and the file must not contain the typed text.
    QVERIFY(IsPasswordHash(value));
    QVERIFY(CheckStartupPassword(value, answers.first()));
    QCOMPARE(StartupPassword, value);
    QVERIFY(!f.folder.read(QStringLiteral("Kestrow.ini")).contains(answers.first().toUtf8()));
}

void MainWindowTest::openDataFolder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("told");
    // Any one of three files is enough to count as employee data, whatever the case of its name.
    // An empty file name means that none is written.
    QTest::newRow("no employee data") << QString() << true;
    QTest::newRow("employee names") << "name.DAT" << false;
    QTest::newRow("old ID file") << "ID.Dat" << false;
    QTest::newRow("old employee file") << "employee.dat" << false;
}

void MainWindowTest::openDataFolder() {
    QFETCH(QString, file);
    QFETCH(bool, told);
    Fixture f;
    if (!file.isEmpty()) f.folder.write(file, QByteArray());
    WriteIniString(QStringLiteral("社名"), QStringLiteral("社名"), U("山田商店"));
    WriteIniBool(QStringLiteral("User"), U("勤務データ"), false);
    // Set against the value in the settings file, so the later false can only come from reading
    // that file.
    ShowWorkData = true;

    f.main.OpenDataFolder();

    QCOMPARE(f.messages.texts(), told ? QStringList{U("先に社員情報を登録して下さい。")} : QStringList());
    QCOMPARE(f.main.windowTitle(), U("Kestrow - 山田商店"));
    QCOMPARE(f.main.FontCombo()->currentText(), U("ＭＳ ゴシック"));
    // No font keys are stored yet, so the box shows the default.
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("9"));
    QVERIFY(!ShowWorkData);

    // The folder's own font keys are shown when there are some.
    WriteIniString(QStringLiteral("Font"), QStringLiteral("Name"), QStringLiteral("Noto Sans CJK JP"));
    WriteIniString(QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("11"));
    // Opening the same folder a second time reads its settings again and replaces the font shown.
    f.main.OpenDataFolder();
    QCOMPARE(f.main.FontCombo()->currentText(), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("11"));
}

// Opening a folder shows its font size in the size box; only a size that differs from the file's is
// written, so a fresh folder gains no Kestrow.ini and a folder that cannot be written says nothing.
void MainWindowTest::openingAFolderWritesNoFontSize() {
    Fixture f;
    // Keeps the message about missing employee data out of this part of the test.
    f.folder.write(QStringLiteral("Name.dat"), QByteArray());
    f.main.OpenDataFolder();
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("9"));
    QCOMPARE(FontSizeText, QStringLiteral("9"));
    // Only the conversion flags of a fresh folder are written.
    QCOMPARE(f.folder.read(QStringLiteral("Kestrow.ini")), QByteArray("[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n"));

    // The spaces around the 11 would give away a rewrite. The value must be read as 11 while the
    // text stays byte for byte the same.
    const QByteArray stored("[Font]\r\nSize = 11 \r\n[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n");
    f.folder.write(QStringLiteral("Kestrow.ini"), stored);
    f.main.OpenDataFolder();
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("11"));
    QCOMPARE(f.folder.read(QStringLiteral("Kestrow.ini")), stored);

    // A folder under a plain file: no file in it can be written, whoever runs the test.
    f.folder.write(QStringLiteral("plain"), QByteArray());
    // The opening ends where the conversion flags cannot be stored.
    DataDir = f.folder.file(QStringLiteral("plain")) + QLatin1Char('/');
    // Writing the conversion flags fails here and the opening ends with it. Two messages remain:
    // the notice that no employees are registered, then the error.
    QVERIFY(!Guarded([&] { f.main.OpenDataFolder(); }));
    QCOMPARE(f.messages.texts().size(), 2);
    QCOMPARE(f.messages.texts().first(), U("先に社員情報を登録して下さい。"));
    QCOMPARE(f.messages.shown.last().type, MsgType::Error);
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("9"));

    // A size the user chooses is still written, also the default one.
    DataDir = f.folder.path();
    f.main.OpenDataFolder();
    // The box shows 11 again at this point. The typed 9 differs from the file's 11 and has to be
    // stored, although it is also the default.
    f.main.FontSizeBox()->clear();
    QTest::keyClicks(f.main.FontSizeBox(), QStringLiteral("9"));
    QCOMPARE(Ini::FontSize(), QStringLiteral("9"));
    QCOMPARE(f.folder.read(QStringLiteral("Kestrow.ini")),
             QByteArray("[Font]\r\nSize=9\r\n[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n"));
}

// A file that cannot be converted is left and named; every other step of the opening runs.
void MainWindowTest::aMisfitFileStopsNoneOfTheOpening() {
    Fixture f;
    // One record of the old ID file in 25 bytes: a length byte of 3, then the three characters of
    // the ID. The replacement is as long as what it replaces, so the size stays 25.
    QByteArray id(25, '\0');
    id[0] = 3;
    id.replace(1, 3, "001");
    f.folder.write(QStringLiteral("ID.Dat"), id);
    // Ten bytes do not make up one old work record, which has 32 bytes like the file converted at
    // the end of this test.
    f.folder.write(QStringLiteral("2001_WRK.Dat"), QByteArray(10, '\x05'));
    WriteIniString(QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("12"));
    WriteIniBool(QStringLiteral("User"), U("勤務データ"), false);
    ShowWorkData = true;
    DataChanged = false;

    QVERIFY(f.main.OpenDataFolder());

    // The one ID record has become one name record of 36 bytes, although the other file could not
    // be converted.
    QCOMPARE(f.folder.read(QStringLiteral("Name.Dat")).size(), 36);
    QCOMPARE(f.folder.read(QStringLiteral("2001_WRK.Dat")), QByteArray(10, '\x05'));
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("12"));
    QVERIFY(!ShowWorkData);
    QVERIFY(DataChanged);
    QVERIFY(Ini::PayDataConverted());
    // The flag for the work files stays unset because one of them was left over, so their
    // conversion is tried again at the next opening. The pay data had no such file and is marked
    // as done.
    QVERIFY(!Ini::WorkDayConverted());
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].type, MsgType::Warning);
    QVERIFY(f.messages.shown[0].text.contains(QStringLiteral("2001_WRK.Dat")));

    // The input folder change keeps the mark of a conversion, for the yearly backup at the exit.
    f.folder.write(QStringLiteral("2002_WRK.Dat"), QByteArray(32, '\0'));
    f.main.ChooseFolder = [&](const QString&) { return f.folder.path(); };
    // Queued in the order in which the questions come: first the yearly backup, asked because
    // DataChanged is set, then the change of the folder.
    f.messages.answer(false);  // no yearly backup
    f.messages.answer(true);   // change the folder
    DataChanged = true;
    f.main.ChangeInputFolder();
    // The old record of 32 bytes has grown to 40, which shows that the conversion ran again on
    // this opening.
    QCOMPARE(f.folder.read(QStringLiteral("2002_WRK.Dat")).size(), 40);
    QVERIFY(DataChanged);
}

// A reference folder is never written: nothing is converted (the files of an old layout are named),
// no flag is set, a stray temporary file stays; one with an unfinished change is not opened.
void MainWindowTest::aReferenceFolderIsOpenedWithoutWriting() {
    Fixture f;
    // Ends with a slash, the form in which DataDir is compared below.
    const QString reference = f.folder.file(QStringLiteral("ref/"));
    QDir().mkpath(reference);
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QByteArray id(25, '\0');
    id[0] = 3;
    id.replace(1, 3, "001");
    put(reference + QStringLiteral("ID.Dat"), id);
    // A file of this size would be converted in an input folder, so an unchanged snapshot shows
    // that the step was left out here.
    put(reference + QStringLiteral("2001_WRK.Dat"), QByteArray(32, '\0'));
    put(reference + QStringLiteral("Kestrow.ini"), QByteArray("[Font]\r\nSize=11\r\n"));
    put(reference + QStringLiteral("Name.Dat.kestrow-Ab12Cd.tmp"), QByteArray("stray"));
    // Taken before the folder is opened and compared twice, after the opening and after the exit
    // was tried.
    const auto before = FolderSnapshot(reference);
    f.main.ChooseFolder = [&](const QString&) { return reference; };
    f.main.ChangeReferenceFolder();
    QCOMPARE(DataDir, reference);
    QVERIFY(f.main.ReferenceMode());
    QVERIFY(FolderSnapshot(reference) == before);
    QVERIFY(f.messages.texts().last().contains(QStringLiteral("ID.Dat")));
    QVERIFY(f.messages.texts().last().contains(U("データの変更は出来ません")));

    // Nor is it written at the exit: no yearly backup and no window size in its settings file,
    // although the data changed before the folder was chosen.
    WriteIniBool(QStringLiteral("User"), U("起動"), false);
    WriteIniInteger(QStringLiteral("Data"), QStringLiteral("FormHeight"), 489);
    // In an input folder this would bring up the backup question at the exit. Here the message
    // count may rise by just one, for the farewell.
    DataChanged = true;
    const auto asked = f.messages.texts().size();
    f.messages.answer(false);  // stay: the farewell question is the only one asked
    QVERIFY(!f.main.close());
    QCOMPARE(f.messages.texts().size(), asked + 1);
    QVERIFY(f.messages.texts().last().endsWith(U("《 終了 》")));
    QVERIFY(FolderSnapshot(reference) == before);

    // A change of the folder left unfinished: reported, and the folder not opened.
    const QString unfinished = f.folder.file(QStringLiteral("unfinished/"));
    QDir().mkpath(unfinished);
    put(unfinished + QStringLiteral("Name.Dat"), QByteArray(36, 'n'));
    // Empties the output buffers before the fork. Otherwise the child would hold a copy of the
    // waiting text and could print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // The child dies in the middle of commit(), after the journal is written and before the steps
    // are complete. Two files are changed, so there is a point between them to stop at.
    if (child == 0) {
        FileUtil::SetCrashPoint(6);  // amid the steps
        FolderTransaction tx(unfinished);
        tx.replaceFile(QStringLiteral("Name.Dat"), QByteArray(72, 'N'));
        tx.writeInPlace(QStringLiteral("2026_Pay.Dat"), 0, QByteArray(428, 'p'));
        tx.commit();
        ::_exit(0);
    }
    // The folder may be looked at only after the child has ended, hence the wait.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A journal with content is the mark of an unfinished change. It proves that the child did
    // stop midway, without which the rest would test nothing.
    QVERIFY(FileUtil::sizeOf(unfinished + JournalFileName) > 0);
    const auto killed = FolderSnapshot(unfinished);
    f.main.ChooseFolder = [&](const QString&) { return unfinished; };
    QVERIFY(!Guarded([&] { f.main.ChangeReferenceFolder(); }));
    // The refused folder does not become the current one: the reference folder opened before stays
    // in use, and the half-changed files are left as they were found.
    QCOMPARE(DataDir, reference);
    QCOMPARE(f.messages.texts().last(), UnfinishedChangeReferenceText(unfinished));
    QVERIFY(FolderSnapshot(unfinished) == killed);
}

void MainWindowTest::showFromSettings() {
    Fixture f;
    WriteIniBool(QStringLiteral("User"), U("起動"), false);
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainWidth"), 640);
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainHeight"), 480);
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainTop"), 20);
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainLeft"), 10);
    f.main.ShowFromSettings();
    // The position is that of the outer frame and the size that of the inside, the same mixture
    // that the exit saves.
    QCOMPARE(QRect(f.main.x(), f.main.y(), f.main.width(), f.main.height()), QRect(10, 20, 640, 480));

    // Filling the work area: the frame, title bar included, covers it, as the window system has it.
    WriteIniBool(QStringLiteral("User"), U("起動"), true);
    f.main.ShowFromSettings();
    const QRect area = f.main.screen()->availableGeometry();
    QCOMPARE(f.main.frameGeometry(), area);
    // The widget's own idea of its frame could differ from what the window system shows, so both
    // are compared with the work area.
    QCOMPARE(f.main.windowHandle()->frameGeometry(), area);
    QVERIFY(f.main.geometry() != area);  // the frame has a size here, so the inside is smaller
    QVERIFY(area.contains(f.main.geometry()));
}

void MainWindowTest::savedFrameOffEveryScreen_data() {
    QTest::addColumn<QRect>("saved");      // left, top, width, height
    QTest::addColumn<bool>("pastRight");   // left counts from the screen's right edge
    QTest::addColumn<bool>("kept");
    QTest::newRow("far off, up and right") << QRect(32767, -32767, 640, 480) << false << false;
    QTest::newRow("just past the right edge") << QRect(0, 0, 640, 480) << true << false;
    // 480 high and starting at -480, the frame covers the rows -480 to -1 and misses the screen by
    // a single row.
    QTest::newRow("just above the top") << QRect(0, -480, 640, 480) << false << false;
    // From -600 and 640 wide, the frame reaches column 39, so 40 columns are still on the screen
    // and the saved place is kept.
    QTest::newRow("mostly off, a corner shows") << QRect(-600, 100, 640, 480) << false << true;
}

// A saved frame that would lie on no screen gives way to the placement without saved values.
void MainWindowTest::savedFrameOffEveryScreen() {
    QFETCH(QRect, saved);
    QFETCH(bool, pastRight);
    QFETCH(bool, kept);
    Fixture f;
    const QRect screen = f.main.screen()->geometry();
    // The rows are worked out for a single screen. With a second one, a frame off the first could
    // still be in sight.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    // right() is the last column inside the screen, for example 799 when it is 800 wide. Adding 1
    // puts the frame on the first column outside.
    if (pastRight) saved.translate(screen.right() + 1, 0);
    WriteIniBool(QStringLiteral("User"), U("起動"), false);
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainLeft"), saved.x());
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainTop"), saved.y());
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainWidth"), saved.width());
    WriteIniInteger(QStringLiteral("MainForm"), QStringLiteral("MainHeight"), saved.height());
    f.main.ShowFromSettings();
    const QRect shown(f.main.x(), f.main.y(), f.main.width(), f.main.height());
    // A frame that is not kept gives way to the top left corner and the full size of the screen.
    QCOMPARE(shown, kept ? saved : QRect(QPoint(0, 0), screen.size()));
}

// The main window as the user sees it with the tool bar shown: every tool-bar control inside the
// bar and apart, the caption with the company name, a child inside the area, and the file menu
// opening with its items.
void MainWindowTest::toolBarAndMenuShownWhole() {
    Fixture f;
    WriteIniString(QStringLiteral("社名"), QStringLiteral("社名"), U("山田商店"));
    f.folder.write(QStringLiteral("Name.dat"), QByteArray());
    f.main.OpenDataFolder();
    f.main.SetToolBarShown(true);
    f.registerDummy(WorkingKind::EmployeeList, U("社員一覧"));
    f.main.OpenEmployeeList();
    QMdiSubWindow* child = f.main.WindowOf(WorkingKind::EmployeeList)->SubWindow();
    child->setGeometry(20, 20, 420, 220);
    f.main.resize(1100, 500);
    // Lets the resize and the layout take effect before positions are compared.
    QCoreApplication::processEvents();
    QCOMPARE(f.main.windowTitle(), U("Kestrow - 山田商店"));
    auto* bar = f.main.findChild<QWidget*>(QStringLiteral("toolBarPanel"));
    int checked = 0;
    QCOMPARE(LayoutFaults(bar, &checked), QStringList());
    // The tool bar has 21 controls, the same number that menuAndToolBarCaptions() lists by name.
    // The count shows that the layout check really saw them.
    QVERIFY(checked >= 21);
    QVERIFY(f.main.MdiArea()->viewport()->rect().contains(child->geometry()));
    QVERIFY(!bar->geometry().intersects(f.main.MdiArea()->geometry()));
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(f.main.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/main-window.png")));

    QMenu* file = f.main.menuBar()->actions().first()->menu();
    // popup() returns at once, where exec() would hold the test until the menu closes.
    file->popup(f.main.mapToGlobal(QPoint(0, f.main.menuBar()->height())));
    QVERIFY(file->isVisible());
    // Counts the items whose place lies wholly inside the menu, so one that is cut off is missing
    // from the total. Separators are not counted.
    int items = 0;
    for (QAction* a : file->actions())
        if (!a->isSeparator() && file->actionGeometry(a).isValid() && file->rect().contains(file->actionGeometry(a))) ++items;
    QCOMPARE(items, 10);
    QVERIFY(file->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/main-window-file-menu.png")));
    file->hide();
}

// A working window's own menu stands in the main menu bar, before the window menu, only while that
// window is the active one, and leaves when it closes.
void MainWindowTest::mergedMenuFollowsTheActiveWindow() {
    Fixture f;
    f.registerDummy(WorkingKind::FixedPay, QStringLiteral("fixed"));
    f.registerDummy(WorkingKind::Totals, QStringLiteral("totals"));
    auto titles = [&] {
        QStringList t;
        for (QAction* a : f.main.menuBar()->actions()) t << a->text();
        return t;
    };
    f.main.OpenWorkingWindow(WorkingKind::FixedPay);
    Dummy* fixed = f.window(WorkingKind::FixedPay);
    // The menu belongs to the child window, so it is destroyed together with it.
    auto* menu = new QMenu(U("固定給(&K)"), fixed);
    fixed->SetMergedMenu(menu);
    QStringList shown = titles();
    QCOMPARE(shown.count(U("固定給(&K)")), 1);
    // The menu stands directly before the window menu, with nothing between them.
    QCOMPARE(shown.indexOf(U("固定給(&K)")) + 1, shown.indexOf(U("ｳｨﾝﾄﾞｳ(&W)")));

    // Opening another window makes that one active, which takes the menu out although its owner is
    // still open.
    f.main.OpenWorkingWindow(WorkingKind::Totals);
    QVERIFY(!titles().contains(U("固定給(&K)")));
    f.main.MdiArea()->setActiveSubWindow(fixed->SubWindow());
    QCOMPARE(titles().count(U("固定給(&K)")), 1);

    fixed->SubWindow()->close();
    // Carries out the posted deletion, so the check sees the menu bar after the window and its
    // menu are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!titles().contains(U("固定給(&K)")));
}

void MainWindowTest::cascadeKeepsEachWindowsSize_data() {
    QTest::addColumn<bool>("tiledFirst");
    QTest::newRow("as placed") << false;
    QTest::newRow("after tiling") << true;
}

// "重ねて表示" brings every child to its normal size and cascades them; each keeps the size it had
// (a window without a layout of its own is not shrunk to its size hint), each title bar one step
// further down and right than the one behind it, every title bar inside the area.
void MainWindowTest::cascadeKeepsEachWindowsSize() {
    QFETCH(bool, tiledFirst);
    Fixture f;
    const WorkingKind kinds[] = {WorkingKind::EmployeeList, WorkingKind::Totals, WorkingKind::FixedPay};
    const QSize sizes[] = {QSize(620, 400), QSize(540, 330), QSize(700, 450)};
    for (int i = 0; i < 3; ++i) {
        f.registerDummy(kinds[i], QStringLiteral("W%1").arg(i));
        f.main.OpenWorkingWindow(kinds[i]);
        // The places are staggered by 30 and 20 pixels, so the third window starts at (60, 40).
        f.window(kinds[i])->SubWindow()->setGeometry(QRect(QPoint(30 * i, 20 * i), sizes[i]));
    }
    QMdiSubWindow* minimised = f.window(kinds[0])->SubWindow();
    QMdiSubWindow* maximised = f.window(kinds[2])->SubWindow();
    // One child is minimised and another maximised, so the cascade has to bring both back to
    // normal before their sizes can match.
    minimised->showMinimized();
    maximised->showMaximized();
    QMap<QMdiSubWindow*, QSize> expected;
    if (tiledFirst) {
        f.main.findChild<QAction*>(QStringLiteral("tileAction"))->trigger();
        // Tiling gives the children new sizes, and these are what the cascade has to keep from
        // here on.
        for (QMdiSubWindow* child : f.main.MdiArea()->subWindowList()) expected[child] = child->size();
    } else {
        // The sizes set before the one child was minimised and the other maximised.
        for (int i = 0; i < 3; ++i) expected[f.window(kinds[i])->SubWindow()] = sizes[i];
    }
    f.main.findChild<QAction*>(QStringLiteral("cascadeAction"))->trigger();

    // In stacking order the rearmost window comes first, so each child in the loop lies in front
    // of the one before it.
    const QList<QMdiSubWindow*> stack = f.main.MdiArea()->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stack.size(), 3);
    const QRect area = f.main.MdiArea()->viewport()->rect();
    // Lies outside the area, so a first child at (0, 0) passes the comparison. The negative y also
    // skips the title-bar check, as nothing stands behind the first one.
    QPoint last(-1, -1);
    for (QMdiSubWindow* child : stack) {
        QVERIFY(!child->isMinimized() && !child->isMaximized() && child->isVisible());
        QCOMPARE(child->size(), expected.value(child));
        QVERIFY2(child->x() > last.x() && child->y() > last.y(), qPrintable(child->windowTitle()));
        // The inner widget begins below the title bar, so its y is the height of that bar. Only
        // the bar has to be inside the area; the rest of a large window may reach beyond it.
        QVERIFY(area.contains(QRect(child->pos(), QSize(child->width(), child->widget()->y()))));
        // The title bar of the window behind stays in sight above this one.
        if (last.y() >= 0) QVERIFY(child->y() - last.y() >= child->widget()->y());
        last = child->pos();
    }
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
