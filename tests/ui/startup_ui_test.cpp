/*
 * Tests the program's start: first the password dialog and the splash window alone, then
 * StartProgram as a whole with its main window, tool bar or floating menu. Settings and data go
 * into a TestFolder, lambdas answer the password question, and ScriptedMessages collects the
 * message boxes. Results are read from the windows and from globals such as EnteredPassword,
 * ScreenScale, MainF and MenuF. These globals outlive a test, so cleanup() drops the scale
 * override and deletes MainF between cases.
 */
#include "Codec.h"
#include "Errors.h"
#include "FloatingMenu.h"
#include "Globals.h"
#include "MainWindow.h"
#include "PanelButton.h"
#include "SplashWindow.h"
#include "PasswordDialog.h"
#include "ScriptedMessages.h"
#include "StartupSequence.h"
#include "TestFolder.h"
#include "VersionDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace kestrow;

namespace {

// A failed QVERIFY in here marks the test as failed but leaves just this helper, so the calling
// test runs on. The folder is made first because saving a pixmap does not create directories.
void saveShot(QWidget& w, const QString& name) {
    QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT));
    QVERIFY(w.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/") + name));
}

void writeIni(const TestFolder& folder, const QString& text) {
    folder.write(QStringLiteral("Kestrow.ini"), Codec::encode(text));
}

// The title the window system shows: Qt's platform windows (X11, Wayland, Windows) append the
// application's display name to a top-level title that does not already end with it.
QString shownTitle(QWidget* w) {
    // windowHandle() is null until the widget has a native window, so show the widget first. The
    // title "version" under a display name "App" comes back as "version — App"; a title already
    // ending in "App" is unchanged.
    const QString title = w->windowHandle()->title();
    const QString name = QGuiApplication::applicationDisplayName();
    return title.endsWith(name) ? title : title + QStringLiteral(" — ") + name;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test, failed ones included. The test's locals are gone by
    // then, so MainF is destroyed after the TestFolder it ran with. The pointer is cleared because
    // a later case checks it against null and the next cleanup deletes it again.
    void cleanup() {
        SetScreenScaleOverride(std::nullopt);
        delete MainF;
        MainF = nullptr;
    }

    void passwordDialogMasksAndCopiesAtMost100Characters() {
        PasswordDialog dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("パスワードダイアログ"));
        QCOMPARE(dlg.findChild<QLabel*>()->text(), QStringLiteral("パスワードの入力:"));
        QCOMPARE(dlg.passwordField->echoMode(), QLineEdit::Password);
        dlg.show();
        QCOMPARE(dlg.focusWidget(), dlg.passwordField);
        QTest::keyClicks(dlg.passwordField, QStringLiteral("pass12"));
        QCOMPARE(dlg.passwordField->displayText(), QStringLiteral("******"));
        saveShot(dlg, QStringLiteral("password.png"));

        // The lengths lie on both sides of the limit of 100. The letters cycle from a to z so that
        // a cut at the wrong end shows: of 101 characters, index 99 is 'v' and index 100 is 'w',
        // so the copy must end in 'v'.
        for (const int length : {0, 20, 100, 101, 130}) {
            QString typed;
            for (int i = 0; i < length; ++i) typed += QChar(u'a' + i % 26);
            dlg.show();
            dlg.passwordField->setText(typed);
            dlg.okButton->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(EnteredPassword, typed.left(100));
        }
        dlg.show();
        dlg.cancelButton->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The pass with 130 letters left 100 of them in EnteredPassword, so an empty value here
        // means they were cleared.
        QVERIFY(EnteredPassword.isEmpty());
    }

    void splashSetsSharedStateAndClosesWhenBarIsFull() {
        TestFolder folder;
        // Each value differs from the one expected after the splash, so a missing reset shows. The
        // six state numbers add up to 13 here and to 0 afterwards.
        DataChanged = true;
        InputFormState = InfoFormState = ItemFormState = FixedPayFormState = 2;
        DataFormOpen = 1;
        DataFormSerial = 4;
        PrinterIndex = 3;
        MemoDate = QStringLiteral("2026/01/05");
        SetScreenScaleOverride(1.25);
        int opened = 0;
        SplashWindow splash([&] { ++opened; });

        // No event loop has run yet, so the constructor itself must have called the callback.
        QCOMPARE(opened, 1);
        QCOMPARE(ScreenScale, 1.25);
        const QDate today = QDate::currentDate();
        QCOMPARE(CurrentYearText, today.toString(QStringLiteral("yyyy")));
        QCOMPARE(CurrentMonthText, today.toString(QStringLiteral("MM")));
        QCOMPARE(CurrentDayText, today.toString(QStringLiteral("dd")));
        QVERIFY(!DataChanged);
        QCOMPARE(InputFormState + InfoFormState + ItemFormState + FixedPayFormState + DataFormOpen + DataFormSerial, 0);
        QCOMPARE(PrinterIndex, -1);
        QVERIFY(MemoDate.isEmpty());
        QCOMPARE(splash.windowTitle(), QStringLiteral("Kestrow"));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(splash.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(splash.progressBar->maximum(), 66);
        QVERIFY(splash.progressTimer->isActive());
        QVERIFY(splash.closeTimer->isActive());
        QCOMPARE(splash.progressTimer->interval(), 15);
        QCOMPARE(splash.closeTimer->interval(), 1000);

        splash.show();
        splash.progressBar->setValue(40);
        saveShot(splash, QStringLiteral("splash.png"));
        // With the timer stopped and the bar back at 0, the value depends on the direct calls
        // alone. A step adds 2: 32 calls give 64, where closing is refused, the 33rd gives 66, and
        // the 34th must leave it there.
        splash.progressTimer->stop();
        splash.progressBar->setValue(0);
        for (int i = 0; i < 32; ++i) splash.AdvanceProgress();
        splash.CloseWhenFull();
        QVERIFY(splash.isVisible());  // 64 of 66
        splash.AdvanceProgress();
        splash.AdvanceProgress();
        QCOMPARE(splash.progressBar->value(), 66);
        splash.CloseWhenFull();
        QVERIFY(!splash.isVisible());
    }

    // The callback's IoError must not escape from the constructor: its text becomes a message and
    // the close timer still starts, so the splash does not stay on top after a failed opening.
    void splashClosesAlsoWhenOpeningTheFolderFails() {
        TestFolder folder;
        ScriptedMessages msgs;
        SplashWindow splash([] { throw IoError(QStringLiteral("Name.Dat を読み込めません")); });
        QVERIFY(msgs.saw(QStringLiteral("Name.Dat を読み込めません")));
        QVERIFY(splash.closeTimer->isActive());
        splash.show();
        // Here the timers do the work, since the macro runs the event loop while it waits. Five
        // seconds leave room beside the one-second close interval.
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
    }

    void splashFillsFontBoxAndDecidesConversionItems() {
        struct Case {
            QStringList files;
            bool idItem, employeeItem;
        };
        // Upper and lower case in the file names make no difference. With both files present the
        // last case enables the id item alone.
        const Case cases[] = {
            {{}, false, false},
            {{QStringLiteral("id.dat")}, true, false},
            {{QStringLiteral("EMPLOYEE.DAT")}, false, true},
            {{QStringLiteral("ID.Dat"), QStringLiteral("Employee.Dat")}, true, false},
        };
        for (const Case& c : cases) {
            TestFolder folder;
            for (const QString& name : c.files) folder.write(name, "x");
            // The splash is not handed the window, so the window is built first. Destruction runs
            // the other way: splash, window, folder.
            MainWindow main;
            SplashWindow splash([] {});
            const QString files = c.files.join(QLatin1Char(','));
            QVERIFY2(main.findChild<QAction*>(QStringLiteral("convertIdDatAction"))->isEnabled() == c.idItem, qPrintable(files));
            QVERIFY2(main.findChild<QAction*>(QStringLiteral("convertEmployeeDatAction"))->isEnabled() == c.employeeItem,
                     qPrintable(files));
            QStringList items;
            for (int i = 0; i < main.FontCombo()->count(); ++i) items << main.FontCombo()->itemText(i);
            QCOMPARE(items, QFontDatabase::families());
        }
    }

    // MenuB=1 chooses the tool bar, so MenuF stays null. StartProgram takes the program folder,
    // the password question and the folder opening; with the last left empty the program's own
    // opening runs.
    void sequenceWithMenuBShowsToolBarScaled() {
        TestFolder folder;
        writeIni(folder, QStringLiteral("[User]\r\nMenuB=1\r\n"));
        SetScreenScaleOverride(1.25);
        ScriptedMessages msgs;
        int asked = 0;
        // An empty optional as the answer ends the start when a password is set, so success with
        // asked at 0 shows that the question was skipped.
        QVERIFY(StartProgram({folder.path(), [&] { ++asked; return std::optional<QString>(); }, {}}));
        QCOMPARE(asked, 0);
        QVERIFY(MainF && MainF->isVisible());
        QCOMPARE(ProgramDir, folder.path());
        QCOMPARE(DataDir, folder.path());
        QCOMPARE(ScreenScale, 1.25);
        QVERIFY(MainF->ToolBarShown());
        QCOMPARE(MainF->findChild<QWidget*>(QStringLiteral("toolBarPanel"))->height(), 32);
        QVERIFY(!MenuF);
        QVERIFY(msgs.saw(QStringLiteral("先に社員情報を登録して下さい。")));  // the real folder opening ran
        // The tool bar's employee button opens the employee register of the started program.
        QTest::mouseClick(MainF->findChild<PanelButton*>(QStringLiteral("employeeButton")), Qt::LeftButton);
        QVERIFY(MainF->WindowOf(WorkingKind::EmployeeRegister));
        QCOMPARE(InfoFormState, 2);
    }

    void sequenceWithoutIniOpensFloatingMenu() {
        TestFolder folder;
        int asked = 0;
        QVERIFY(StartProgram({folder.path(), [&] { ++asked; return std::optional<QString>(); }, {}}));
        QCOMPARE(asked, 0);
        QVERIFY(MainF);
        QVERIFY(MenuF);
        QVERIFY(!MainF->ToolBarShown());
        // The start writes no settings but the conversion flags of the folder it opens.
        QCOMPARE(folder.read(QStringLiteral("Kestrow.ini")), QByteArray("[DataConvert]\r\nWorkDay1=1\r\nPayData5=1\r\n"));
        QTest::mouseClick(MenuF->findChild<PanelButton*>(QStringLiteral("employeeButton")), Qt::LeftButton);
        QVERIFY(MainF->WindowOf(WorkingKind::EmployeeRegister));
    }

    // A folder in place of the program folder's Kestrow.ini cannot be read, whoever runs the test.
    void sequenceWithUnreadableIniStartsWithDefaults() {
        TestFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Kestrow.ini")));
        // The file is present, though empty, and exactly two messages are expected below. The
        // message to register employees first, which the MenuB test gets from a folder without
        // Name.Dat, must therefore stay away.
        folder.write(QStringLiteral("Name.Dat"), QByteArray());
        ScriptedMessages msgs;
        int asked = 0;
        QVERIFY(StartProgram({folder.path(), [&] { ++asked; return std::optional<QString>(); }, {}}));
        QCOMPARE(asked, 0);
        QVERIFY(MainF && MainF->isVisible());
        QVERIFY(MenuF && MenuF->isVisible());
        QVERIFY(!MainF->ToolBarShown());
        QCOMPARE(MainF->windowTitle(), QStringLiteral("Kestrow - "));
        QCOMPARE(MainF->frameGeometry(), MainF->screen()->availableGeometry());
        // The warning that the file cannot be read, then the error that the opening cannot store the
        // folder's conversion flags in it.
        QCOMPARE(msgs.shown.size(), 2);
        QCOMPARE(msgs.shown[0].type, MsgType::Warning);
        QCOMPARE(msgs.shown[1].type, MsgType::Error);
        for (const ShownMessage& m : msgs.shown)
            QVERIFY2(m.text.contains(QDir::toNativeSeparators(folder.file(QStringLiteral("Kestrow.ini")))), qPrintable(m.text));
    }

    void titlesAreTheCaptionsAsShown() {
        TestFolder folder;
        writeIni(folder, QString::fromUtf8("[社名]\r\n社名=山田商店\r\n"));
        folder.write(QStringLiteral("Name.Dat"), QByteArray());
        QVERIFY(StartProgram({folder.path(), [] { return std::optional<QString>(); }, {}}));
        // StartProgram has to come before the table below, which copies the pointers MainF and
        // MenuF, and the version window has to be shown to get the native window that shownTitle()
        // reads.
        VersionDialog version;
        version.show();
        const struct {
            QWidget* window;
            QString caption;
        } windows[] = {
            {MainF, QString::fromUtf8("Kestrow - 山田商店")},
            {MenuF, QString::fromUtf8("メニュー")},
            {&version, QStringLiteral("version")},
        };
        for (const auto& w : windows) {
            QVERIFY(w.window && w.window->windowHandle());
            // The first check reads the widget's own title, the second the title on screen, so a
            // display name appended to a caption fails the second alone.
            QCOMPARE(w.window->windowTitle(), w.caption);
            QCOMPARE(shownTitle(w.window), w.caption);
        }
    }

    void sequenceEndsSilentlyOnWrongPassword() {
        TestFolder folder;
        writeIni(folder, QStringLiteral("[Password]\r\nPassword=secret\r\n"));
        ScriptedMessages msgs;
        const qsizetype windows = QApplication::topLevelWidgets().size();
        // The first answer differs from the password in case alone; the second is no answer at
        // all.
        for (const std::optional<QString>& answer : {std::optional<QString>(QStringLiteral("Secret")),
                                                     std::optional<QString>()}) {
            QVERIFY(!StartProgram({folder.path(), [&] { return answer; }, [] {}}));
            QVERIFY(!MainF);
        }
        QVERIFY(msgs.shown.isEmpty());
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        // The right password comes last because it creates MainF, which the refused starts must
        // leave null.
        QVERIFY(StartProgram({folder.path(), [] { return std::optional<QString>(QStringLiteral("secret")); }, [] {}}));
        QVERIFY(MainF);
        // After a successful start the plain word must be gone from the settings file.
        QVERIFY(!folder.read(QStringLiteral("Kestrow.ini")).contains("secret"));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_ui_test.moc"
