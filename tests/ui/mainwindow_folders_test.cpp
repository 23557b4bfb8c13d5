/*
 * Tests what the main window does when its data folder changes: to another input folder, to a
 * reference folder where data may not be changed, back to the program folder, and when a backup is
 * restored over it. The fixture answers the folder chooser with a path the test sets, and the
 * message boxes with scripted answers. A test sets the path, runs a command, then checks the
 * globals DataDir and DataChanged, the message texts, the open working windows and the files on
 * disk. The yearly backup belongs here because leaving a changed folder, by a folder change or by
 * exit, makes one first.
 */
#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include "FloatingMenu.h"
#include "FolderSnapshot.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "TestFolder.h"

using namespace kestrow;

namespace {

// Captions of the working-window buttons are blue and those of the companion programs purple; grey
// marks them as disabled.
const QColor Blue(0, 0, 255);
const QColor Purple(128, 0, 128);
const QColor Grey(128, 128, 128);

// A data folder, scripted messages, a folder chooser that gives `chosen`, and the main window.
struct Fixture {
    // Members are built in this order and destroyed in reverse, so the data folder and the message
    // script exist before the main window and outlive it.
    TestFolder program;
    QTemporaryDir elsewhere;
    ScriptedMessages messages;
    MainWindow main;
    QString chosen;
    QStringList prompts;
    int created = 0;

    Fixture() {
        // The year names the yearly backup folder, here Pay2024 inside the data folder.
        CurrentYearText = QStringLiteral("2024");
        // Gives the backup a file to copy, by which a test can tell that the copy was made.
        program.write(QStringLiteral("Name.dat"), QByteArray(36, '\0'));
        // The lambda reads the chosen path at the time of the call, so a test can change it
        // between commands. The prompts are kept to show whether a folder was asked for at all.
        main.ChooseFolder = [this](const QString& prompt) {
            prompts << prompt;
            return chosen;
        };
        for (WorkingKind kind : {WorkingKind::SalaryEntry, WorkingKind::EmployeeList})
            main.RegisterWorkingWindow(kind, [this, kind](MainWindow* m) {
                // Counts windows made, so a refused command shows as an unchanged number.
                ++created;
                auto* w = new WorkingWindow(kind, m);
                w->setWindowTitle(QStringLiteral("window"));
                return w;
            });
        main.resize(1000, 600);
        main.show();
    }
    // Only composes a path and creates nothing. The callers pass the trailing slash, because
    // DataDir is joined to file names without adding one.
    QString other(const QString& relative) const { return elsewhere.path() + QLatin1Char('/') + relative; }
    QAction* action(const char* name) const { return main.findChild<QAction*>(QString::fromLatin1(name)); }
    PanelButton* button(const char* name) const { return main.findChild<PanelButton*>(QString::fromLatin1(name)); }
    PanelButton* menuButton(const char* name) const { return MenuF->findChild<PanelButton*>(QString::fromLatin1(name)); }
    int workingWindows() const { return main.MdiArea()->subWindowList().size(); }
};

// Commands that must be off in reference mode. A new command that writes data belongs in this
// list, and one that only reads or changes folder in the next.
const char* const DataActions[] = {"backupAction",     "restoreAction",  "salaryAction",     "employeeAction",
                                   "itemAction",       "fixedPayAction", "passwordAction",   "settingsAction",
                                   "taxProgramAction", "timeCardAction", "memoAction",       "userInfoAction"};
const char* const ViewActions[] = {"inputFolderAction", "referenceFolderAction", "programFolderAction",
                                   "employeeListAction", "dataTableAction", "totalsAction", "floatingMenuAction"};
const char* const DataMenuButtons[] = {"salaryButton", "employeeButton", "itemButton", "fixedPayButton", "taxProgramButton",
                                       "timeCardButton", "backupButton", "restoreButton", "settingsButton", "memoButton"};

}  // namespace

class MainWindowFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void referenceModeDisablesEveryCommandThatWritesData();
    void inputFolderChangeAsksForTheYearlyBackupOnlyAfterChanges_data();
    void inputFolderChangeAsksForTheYearlyBackupOnlyAfterChanges();
    void returnToTheProgramFolder();
    void aFailedYearlyBackupAtExitIsReportedAndTheExitGoesOn();
    void restoreClosesTheWorkingWindows();
};

void MainWindowFoldersTest::referenceModeDisablesEveryCommandThatWritesData() {
    Fixture f;
    // Switches the ID.dat conversion on first, so that finding it off later is the effect of
    // reference mode and not its starting state.
    f.main.SetConvertMenuEnabled(true, false);
    f.main.OpenEmployeeList();
    QCOMPARE(f.workingWindows(), 1);
    f.chosen = f.other(QStringLiteral("reference/"));
    f.main.ChangeReferenceFolder();

    QCOMPARE(DataDir, f.chosen);
    // The test has not made this folder, so the command itself creates a chosen folder that does
    // not exist yet.
    QVERIFY(QFileInfo(f.chosen).isDir());
    QVERIFY(f.main.ReferenceMode());
    QCOMPARE(f.prompts, QStringList({U("作業フォルダ")}));
    QCOMPARE(f.messages.texts().first(),
             U("作業フォルダ　：\r\n") + f.chosen + U("に変更します\r\nデータの変更は出来ません"));
    QCOMPARE(f.workingWindows(), 0);
    for (const char* name : DataActions) QVERIFY2(!f.action(name)->isEnabled(), name);
    for (const char* name : ViewActions) QVERIFY2(f.action(name)->isEnabled(), name);
    QVERIFY(!f.action("convertIdDatAction")->isEnabled());
    for (const char* name : {"salaryButton", "employeeButton", "itemButton", "fixedPayButton", "taxProgramButton", "timeCardButton"}) {
        QVERIFY2(!f.button(name)->isEnabled(), name);
        QCOMPARE(f.button(name)->CaptionColor(), Grey);
    }
    for (const char* name : {"backupButton", "restoreButton", "settingsButton", "memoButton"}) {
        QVERIFY2(!f.button(name)->isEnabled(), name);
        // Buttons with a picture instead of a caption show their state by the glyph: position 2
        // when disabled, 1 again once the mode has ended.
        QCOMPARE(f.button(name)->GlyphPosition(), 2);
    }
    QVERIFY(f.button("inputFolderButton")->isEnabled() && f.button("employeeListButton")->isEnabled());
    f.main.OpenFloatingMenu();
    for (const char* name : DataMenuButtons) QVERIFY2(!f.menuButton(name)->isEnabled(), name);
    QVERIFY(f.menuButton("inputFolderButton")->isEnabled() && f.menuButton("dataTableButton")->isEnabled());

    // The commands refuse when they are reached another way (the data table hands rows to salary entry).
    QFile names(DataDir + QStringLiteral("Name.dat"));
    QVERIFY(names.open(QIODevice::WriteOnly));
    names.close();
    f.chosen = f.other(QStringLiteral("backup/"));
    f.messages.shown.clear();
    f.main.OpenSalaryEntry();
    f.main.BackupToFolder();
    // The one window counted is the employee list from the start, and the one prompt is that of
    // the folder change: the backup was refused before it asked for a folder.
    QCOMPARE(f.created, 1);
    QVERIFY(f.prompts.size() == 1);
    QCOMPARE(f.messages.texts(), QStringList({U("データの変更は出来ません"), U("データの変更は出来ません")}));

    // A second reference folder keeps the mode; the input folder change ends it.
    f.chosen = f.other(QStringLiteral("reference2/"));
    f.main.ChangeReferenceFolder();
    QVERIFY(f.main.ReferenceMode());
    f.chosen = f.other(QStringLiteral("input/"));
    // With no changes pending, the folder change goes ahead without a yearly backup.
    DataChanged = false;
    f.main.ChangeInputFolder();
    QCOMPARE(DataDir, f.chosen);
    QVERIFY(!f.main.ReferenceMode());
    QVERIFY(!DataChanged);
    for (const char* name : DataActions) QVERIFY2(f.action(name)->isEnabled(), name);
    QVERIFY(f.action("convertIdDatAction")->isEnabled());
    for (const char* name : {"salaryButton", "employeeButton", "itemButton", "fixedPayButton"})
        QCOMPARE(f.button(name)->CaptionColor(), Blue);
    for (const char* name : {"taxProgramButton", "timeCardButton"}) QCOMPARE(f.button(name)->CaptionColor(), Purple);
    QCOMPARE(f.button("backupButton")->GlyphPosition(), 1);
    for (const char* name : DataMenuButtons) QVERIFY2(f.menuButton(name)->isEnabled(), name);
    // The floating menu is reached through a global and not through the fixture, so the test
    // closes it itself.
    MenuF->close();
}

// The setting decides only whether the user is asked. Changed data is backed up in both cases, and
// unchanged data in neither.
void MainWindowFoldersTest::inputFolderChangeAsksForTheYearlyBackupOnlyAfterChanges_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("confirmBackup");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("no changes") << false << true << false << false;
    QTest::newRow("changes, question") << true << true << true << true;
    QTest::newRow("changes, no question in the program folder") << true << false << false << true;
}

void MainWindowFoldersTest::inputFolderChangeAsksForTheYearlyBackupOnlyAfterChanges() {
    QFETCH(bool, changed);
    QFETCH(bool, confirmBackup);
    QFETCH(bool, asked);
    QFETCH(bool, backedUp);
    Fixture f;
    Ini::write(Ini::Key::ConfirmBackup, confirmBackup);
    DataChanged = changed;
    f.chosen = f.other(QStringLiteral("input/"));
    // No answer is scripted, and the row that asks still expects a backup, so an unanswered
    // question counts as yes here.
    f.main.ChangeInputFolder();

    const QString question = U("このフォルダのバックアップファイルを\r\n＜") + f.program.path() + U("Pay2024＞　に作成しますか？");
    QCOMPARE(f.messages.saw(question), asked);
    QCOMPARE(f.messages.saw(U("バックアップ完了")), asked);
    // The backup lies in the folder being left, so it has to be made before DataDir moves on.
    QCOMPARE(f.program.exists(QStringLiteral("Pay2024/Name.dat")), backedUp);
    QVERIFY(f.messages.saw(U("作業フォルダを ") + f.chosen + U(" に変更します")));
    QCOMPARE(DataDir, f.chosen);
    QVERIFY(!DataChanged);
}

void MainWindowFoldersTest::returnToTheProgramFolder() {
    Fixture f;
    f.main.ReturnToProgramFolder();  // already there: nothing is asked
    QVERIFY(f.messages.shown.isEmpty());

    // DataDir is set directly, which leaves out the messages and the backup of a real folder
    // change.
    DataDir = f.other(QStringLiteral("input/"));
    QDir().mkpath(DataDir);
    // This refusal serves one question. The first return is declined and leaves DataDir alone; the
    // second gets the default yes and moves it.
    f.messages.answer(false);
    f.main.ReturnToProgramFolder();
    QCOMPARE(DataDir, f.other(QStringLiteral("input/")));
    f.main.ReturnToProgramFolder();
    QCOMPARE(DataDir, f.program.path());
    QCOMPARE(f.messages.texts(), QStringList({U("作業フォルダをメインフォルダに変更します"), U("作業フォルダをメインフォルダに変更します")}));
}

void MainWindowFoldersTest::aFailedYearlyBackupAtExitIsReportedAndTheExitGoesOn() {
    Fixture f;
    Ini::write(Ini::Key::ConfirmBackup, false);
    // A plain file with the name of the yearly folder keeps that folder from being created, so the
    // backup has to fail.
    f.program.write(QStringLiteral("Pay2024"), "a file where the yearly folder goes");
    DataChanged = true;
    f.main.FarewellRandom = [] { return 0; };
    f.messages.answer(false);  // stay at the farewell
    f.main.close();
    QVERIFY(f.main.isVisible());
    // The error comes first and the farewell second: a failed backup is reported but does not stop
    // the exit. Only the scripted no keeps the window open.
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.messages.shown[0].type, MsgType::Error);
    QVERIFY(f.messages.shown[0].text.contains(QStringLiteral("Pay2024")));
    QCOMPARE(f.messages.shown[1].text, MainWindow::FarewellText(0));
}

void MainWindowFoldersTest::restoreClosesTheWorkingWindows() {
    Fixture f;
    const QString backup = f.other(QStringLiteral("backup/"));
    QDir().mkpath(backup);
    QFile names(backup + QStringLiteral("Name.dat"));
    QVERIFY(names.open(QIODevice::WriteOnly));
    // The backup differs from the fixture's file in length and in content, 72 bytes of 1 against
    // 36 of 0, so a file left as it was or only partly overwritten would be noticed.
    names.write(QByteArray(72, '\x01'));
    names.close();
    f.main.OpenEmployeeList();
    // Set by hand, as no data table is open in this test. The restore must bring it back to 0
    // along with closing the windows.
    DataFormOpen = 1;
    f.chosen = backup;
    f.main.RestoreFromFolder();
    QCOMPARE(f.program.read(QStringLiteral("Name.dat")), QByteArray(72, '\x01'));
    QVERIFY(f.messages.saw(U("リストア完了")));
    QCOMPARE(f.workingWindows(), 0);
    QCOMPARE(DataFormOpen, 0);
}

QTEST_MAIN(MainWindowFoldersTest)
#include "mainwindow_folders_test.moc"
