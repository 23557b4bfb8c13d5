// Every question, message and dialog of the program stands above every window of the program and
// takes the focus, whichever window stays on top.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "CodePageTextEdit.h"
#include "DialogPlacement.h"
#include "FloatingMenu.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "ReportOutput.h"
#include "ShadowLabel.h"
#include "StartupSequence.h"
#include "StickyNote.h"
#include "TestFolder.h"

using namespace kestrow;

namespace {

// What a dialog looked like once it ran.
struct SeenDialog {
    QString title, text;
    QWidget* parent = nullptr;
    bool onTop = false;
    bool active = false;
    int width = 0;
    QRect frame;
};

// Watches for the modal dialogs that open from now on; records each once it has the focus (or two
// seconds have passed), then has `answer` close it.
class DialogWatch : public QObject {
public:
    explicit DialogWatch(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        connect(&timer_, &QTimer::timeout, this, &DialogWatch::look);
        timer_.start(10);
    }
    QList<SeenDialog> seen;

private:
    void look() {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || handled_.contains(dialog)) return;
        handled_.append(dialog);
        const QPointer<QWidget> guard(dialog);
        SeenDialog s;
        s.active = QTest::qWaitFor([&] { return guard && guard->isActiveWindow(); }, 2000);
        if (!guard) return;
        s.title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) s.text = box->text();
        s.parent = dialog->parentWidget();
        s.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        s.width = dialog->width();
        s.frame = dialog->frameGeometry();
        seen.append(s);
        answer_(dialog);
    }

    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QList<QPointer<QWidget>> handled_;
};

// Answers a message box with No (or its only button) and closes any other dialog.
void AnswerNo(QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        QAbstractButton* no = box->button(QMessageBox::No);
        (no ? no : box->buttons().first())->click();
    } else if (auto* d = qobject_cast<QDialog*>(dialog)) {
        d->reject();
    }
}

// A window that stays on top without blocking, as the memo editor and the sticky notes do.
QWidget* OnTopWindow(const QString& title) {
    auto* w = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    w->setWindowTitle(title);
    w->resize(200, 150);
    return w;
}

}  // namespace

class DialogPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        InstallQtTranslations();
        SetMessages(&boxes_);
    }
    void cleanupTestCase() { SetMessages(nullptr); }

    void exitQuestionsStandAboveTheFloatingMenu();
    void messagesStandAboveWhicheverWindowStaysOnTop_data();
    void messagesStandAboveWhicheverWindowStaysOnTop();
    void pdfDialogStandsAboveTheModalPreviewAndSpeaksJapanese();
    void questionsAreCentredOnTheWindowThatAsked_data();
    void questionsAreCentredOnTheWindowThatAsked();
    void secondCopyWarnsAboveEveryWindowAndEnds();
    void messageBoxShowsItsWholeTitle();
    void printerSetupSaysItPrintsNothing();

private:
    MessageBoxes boxes_;
};

// At the exit the backup question and then the farewell question open while the floating menu
// stays on top: both stand above it, and the exit can be answered.
void DialogPlacementTest::exitQuestionsStandAboveTheFloatingMenu() {
    TestFolder folder;
    SetMessages(&boxes_);
    auto* main = new MainWindow;
    main->FarewellRandom = [] { return 0; };
    main->resize(900, 600);
    main->show();
    main->OpenFloatingMenu();
    QVERIFY(MenuF && QTest::qWaitForWindowActive(MenuF));
    DataChanged = true;

    DialogWatch watch(AnswerNo);
    QVERIFY(!main->close());  // No to the farewell keeps the program running
    QCOMPARE(watch.seen.size(), 2);
    QVERIFY(watch.seen[0].text.contains(U("バックアップファイルを更新しますか？")));
    QCOMPARE(watch.seen[1].text, main->FarewellText(0));
    for (const SeenDialog& s : watch.seen) {
        QVERIFY2(s.onTop, qPrintable(s.text));
        QVERIFY(s.parent == MenuF || s.parent == main);
        QVERIFY2(s.active, qPrintable(s.text));
    }
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DialogPlacementTest::messagesStandAboveWhicheverWindowStaysOnTop_data() {
    QTest::addColumn<bool>("memoOnTop");
    QTest::addColumn<bool>("memoActive");
    QTest::newRow("a window on top, active") << true << true;
    QTest::newRow("a window on top, another one active") << true << false;
    QTest::newRow("no window on top") << false << false;
}

void DialogPlacementTest::messagesStandAboveWhicheverWindowStaysOnTop() {
    QFETCH(bool, memoOnTop);
    QFETCH(bool, memoActive);
    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.resize(600, 400);
    main.show();
    QWidget* memo = memoOnTop ? OnTopWindow(QStringLiteral("memo")) : new QWidget;
    memo->show();
    QWidget* active = memoActive ? memo : &main;
    active->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active));

    DialogWatch watch(AnswerNo);
    QVERIFY(!ConfirmYesNo(U("保存しますか？")));
    QCOMPARE(watch.seen.size(), 1);
    const SeenDialog& s = watch.seen.first();
    QCOMPARE(s.onTop, memoOnTop);  // a program with no window on top keeps its boxes ordinary
    QCOMPARE(s.parent, memoOnTop ? memo : active);  // a dialog of the window on top, raised with it
    QVERIFY(s.active);
    delete memo;
}

// Printing from the full-screen, stay-on-top preview without a printer names the PDF file: the save
// dialog stands over the preview, says that a PDF file is written and speaks Japanese.
void DialogPlacementTest::pdfDialogStandsAboveTheModalPreviewAndSpeaksJapanese() {
    QWidget report;
    report.show();
    QDialog preview(&report, Qt::Dialog | Qt::WindowStaysOnTopHint);
    preview.resize(800, 600);
    QString chosen = QStringLiteral("unset");
    QStringList labels;
    QList<SeenDialog> seen;
    QTimer::singleShot(0, &preview, [&] {
        DialogWatch watch([&labels](QWidget* dialog) {
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) labels << b->text();
            for (QLabel* l : dialog->findChildren<QLabel*>()) labels << l->text();
            static_cast<QDialog*>(dialog)->reject();
        });
        chosen = ChoosePdfFile(&report);  // the parent the report hands over lies under the preview
        seen = watch.seen;
        preview.accept();
    });
    ExecAboveProgram(preview);
    QCOMPARE(chosen, QString());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, U("PDF ファイルに印刷"));
    QCOMPARE(seen.first().parent, &preview);
    QVERIFY(seen.first().onTop);
    QVERIFY(seen.first().active);
    // Qt's own texts of the dialog are Japanese.
    QVERIFY2(labels.contains(U("キャンセル")), qPrintable(labels.join(QLatin1Char('|'))));
    QVERIFY2(!labels.contains(QStringLiteral("Cancel")) && !labels.contains(QStringLiteral("&Save")),
             qPrintable(labels.join(QLatin1Char('|'))));
}

namespace {

// The part of the screen a window takes, its frame included.
QRect Area(QWidget* w) {
    return w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// `dialog` is centred on `target`, as far as the screen lets it: on each axis its centre is the
// target's, or it stands against the screen's edge on the target's side.
bool CentredOn(const QRect& dialog, const QRect& target) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint d = dialog.center() - target.center();
    const bool x = qAbs(d.x()) <= 1 || (d.x() > 0 && dialog.left() == room.left()) ||
                   (d.x() < 0 && dialog.right() == room.right());
    const bool y = qAbs(d.y()) <= 1 || (d.y() > 0 && dialog.top() == room.top()) ||
                   (d.y() < 0 && dialog.bottom() == room.bottom());
    return x && y;
}

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// The main window with a working window at its top left, the floating menu at the bottom right and a
// sticky note at the bottom left. The user last pressed a key or the mouse in one window while the
// window system keeps another active (it activates a window only after the press has arrived, and
// may activate the floating menu when a box closes); every question of the command is centred on the
// window whose command asked, and stands above all, the window raised last included.
void DialogPlacementTest::questionsAreCentredOnTheWindowThatAsked_data() {
    QTest::addColumn<QString>("pressed");   // where the user pressed last
    QTest::addColumn<QString>("active");    // the window the window system keeps active
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");  // where every question is centred
    QTest::addColumn<QString>("raised");    // the window that stays on top raised last
    QTest::newRow("a button of the floating menu") << "menu" << "menu" << "question" << "main" << "menu";
    QTest::newRow("the floating menu pressed, a dragged note still active")
        << "menu" << "note" << "question" << "main" << "menu";
    QTest::newRow("the main window pressed, a dragged note still active")
        << "main" << "note" << "question" << "main" << "note";
    QTest::newRow("a working window's answer, then its next question")
        << "work" << "menu" << "two questions" << "work" << "menu";
    QTest::newRow("a new start-up password asked twice from the menu")
        << "menu" << "menu" << "password" << "main" << "menu";
    QTest::newRow("a report's PDF file, the floating menu active") << "menu" << "menu" << "pdf" << "work" << "menu";
    QTest::newRow("the sticky note's colour") << "note" << "note" << "note colour" << "note" << "note";
}

void DialogPlacementTest::questionsAreCentredOnTheWindowThatAsked() {
    QFETCH(QString, pressed);
    QFETCH(QString, active);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QFETCH(QString, raised);
    TestFolder folder;
    SetMessages(&boxes_);
    auto* main = new MainWindow;
    main->setGeometry(0, 0, 760, 560);
    main->show();
    auto* work = new QWidget;
    auto* field = new QLineEdit(work);
    QMdiSubWindow* sub = main->MdiArea()->addSubWindow(work);
    sub->setGeometry(0, 0, 300, 220);
    sub->show();
    main->OpenFloatingMenu();
    QVERIFY(MenuF);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    MenuF->move(room.right() - MenuF->frameGeometry().width(), room.bottom() - MenuF->frameGeometry().height());
    auto* note = new StickyNote(main);
    note->show();
    note->move(room.left() + 10, room.bottom() - note->height() - 10);
    QMap<QString, QWidget*> windows, pressPoints;
    windows[QStringLiteral("main")] = main;
    windows[QStringLiteral("work")] = sub;
    windows[QStringLiteral("menu")] = MenuF;
    windows[QStringLiteral("note")] = note;
    pressPoints[QStringLiteral("main")] = main->menuBar();
    pressPoints[QStringLiteral("work")] = field;
    pressPoints[QStringLiteral("menu")] = MenuF->CompanyLabel();
    pressPoints[QStringLiteral("note")] = note->Memo()->viewport();

    QWidget* keptActive = windows[active]->window();
    keptActive->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(keptActive));
    QTest::mouseClick(pressPoints[pressed], Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(QApplication::activeWindow() == keptActive);

    DialogWatch watch([keptActive](QWidget* dialog) {
        if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            input->setTextValue(QStringLiteral("kestrow"));
            input->accept();
        } else {
            AnswerNo(dialog);
        }
        keptActive->activateWindow();  // the window system activates another window again
    });
    int expectedCount = 1;
    if (command == QLatin1String("question")) {
        ShowInformation(U("作業フォルダを /home/kestrow/給与/2026/株式会社サンプル商事/給与データ に変更します"));
    } else if (command == QLatin1String("two questions")) {
        ShowInformation(U("前月の金額"));
        QVERIFY(QTest::qWaitForWindowActive(keptActive));
        ShowInformation(U("賞与税データ Tax2.Dat がありません"));
        expectedCount = 2;
    } else if (command == QLatin1String("password")) {
        main->ChangeStartupPassword();
        expectedCount = 2;
    } else if (command == QLatin1String("pdf")) {
        QCOMPARE(ChoosePdfFile(work), QString());
    } else if (command == QLatin1String("note colour")) {
        StickyNote::DisplayDepth = [] { return 32; };
        note->ChooseColor();
    }
    QCOMPARE(watch.seen.size(), expectedCount);
    for (const SeenDialog& s : watch.seen) {
        const QRect target = Area(windows[expected]);
        QVERIFY2(CentredOn(s.frame, target),
                 qPrintable(s.title + QLatin1Char(' ') + Describe(s.frame) + QStringLiteral(" on ") + Describe(target)));
        QVERIFY2(s.onTop && s.active, qPrintable(s.title));
        // A dialog of the window on top that was raised last (on the press, perhaps only after the
        // dialog has appeared): the window system raises the dialog with it.
        QCOMPARE(s.parent, windows[raised]);
    }
    delete note;
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A second copy of the program has no window of its own: its warning stays on top, so that the
// running copy's floating menu (or any other program's window that stays on top) cannot hide it,
// takes the focus, and the copy ends once it is answered.
void DialogPlacementTest::secondCopyWarnsAboveEveryWindowAndEnds() {
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    SingleInstance running;
    QVERIFY(running.Claim());
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    for (QWidget* w : before) QVERIFY(!w->isVisible());

    DialogWatch watch(AnswerNo);
    QCOMPARE(RunProgram(), 0);
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().text, U("Kestrow.exe は起動されています"));
    QVERIFY(watch.seen.first().onTop);
    QVERIFY(watch.seen.first().active);
    QVERIFY(!MainF);
    running.Release();
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// A box with a short text is still wide enough for its whole title beside the frame's icon and its
// three buttons.
void DialogPlacementTest::messageBoxShowsItsWholeTitle() {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int needed = metrics.horizontalAdvance(QStringLiteral("Kestrow")) + 4 * (metrics.height() + 6);
    for (const QString& text : {U("登録完了"), QStringLiteral("OK"), QString()}) {
        DialogWatch watch(AnswerNo);
        ShowInformation(text);
        QCOMPARE(watch.seen.size(), 1);
        QCOMPARE(watch.seen.first().title, QStringLiteral("Kestrow"));
        QVERIFY2(watch.seen.first().width >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(watch.seen.first().width).arg(needed)));
    }
}

// The printer set-up of the reports chooses a printer and prints nothing: it does not look like the
// print dialog (title "Print", button "Print").
void DialogPlacementTest::printerSetupSaysItPrintsNothing() {
    QStringList buttons;
    DialogWatch watch([&buttons](QWidget* dialog) {
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible()) buttons << b->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    ShowPrinterDialog(nullptr);
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().title, U("プリンターの設定"));
    QVERIFY2(buttons.contains(QStringLiteral("OK")), qPrintable(buttons.join(QLatin1Char('|'))));
    QVERIFY2(!buttons.contains(U("印刷(&P)")) && !buttons.contains(U("印刷")) && !buttons.contains(QStringLiteral("&Print")),
             qPrintable(buttons.join(QLatin1Char('|'))));
}

QTEST_MAIN(DialogPlacementTest)
#include "dialogplacement_test.moc"
