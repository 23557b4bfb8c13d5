#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CodePageTextEdit.h"
#include "ColorPalette.h"
#include "DragOutline.h"
#include "Globals.h"
#include "MemoFiles.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "StickyNote.h"
#include "TestFolder.h"
#include "WordListDialog.h"
#include "TextFormats.h"
#include "WhenShown.h"

#include <functional>

using namespace kestrow;

namespace {

// A mouse event on the note's text area at a point of it (the buttons held after the event).
void Mouse(StickyNote& note, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* area = note.Memo()->viewport();
    QMouseEvent event(type, QPointF(at), QPointF(area->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    QAction* action(StickyNote& note, const char* name) const {
        return note.PopupMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }
};

}  // namespace

class StickyNoteTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void outlineStateMachine();
    void dragging();
    void settingsAndSizeKept();
    void colourConversionAndPalette();
    void linesAndTheClipboard();
    void aStoredSizeTooSmallKeepsTheTextInSight();
    void fontDialogOpensOnTheFontInUseAndKeepsItsName_data();
    void fontDialogOpensOnTheFontInUseAndKeepsItsName();
};

void StickyNoteTest::outlineStateMachine() {
    TestFolder folder;
    ScreenScale = 2.0;
    DragOutline outline;
    outline.SetBounds(QRect(0, 0, 100, 40));
    // The frame of a position: inset by Trunc(ScreenScale), out to the note's width and height.
    QCOMPARE(outline.FrameAt(QPoint(10, 20)), QRect(QPoint(12, 22), QPoint(109, 59)));

    // Press and release without moving: no frame ever.
    outline.BeginDrag(QPoint(10, 20));
    QVERIFY(outline.Dragging());
    QCOMPARE(outline.Count(), 1);
    outline.EndDrag(QPoint(10, 20));
    QVERIFY(!outline.Dragging());
    QVERIFY(outline.Frames().isEmpty());

    // The first four positions draw nothing; then frames come and go in pairs.
    const QPoint a(10, 20), b(15, 25), c(30, 31);
    outline.BeginDrag(a);       // 1
    outline.DragTo(a);          // 2
    outline.DragTo(b);          // 3
    QVERIFY(outline.Frames().isEmpty());
    outline.DragTo(b);          // 4
    outline.DragTo(c);          // 5: drawn
    QCOMPARE(outline.Frames(), QList<QRect>{outline.FrameAt(c)});
    QVERIFY(outline.OutlineWindow());
    QCOMPARE(outline.OutlineWindow()->geometry(), outline.FrameAt(c));
    QVERIFY(outline.OutlineWindow()->testAttribute(Qt::WA_TransparentForMouseEvents));
    outline.DragTo(c);          // removed
    outline.DragTo(b);          // drawn at b
    QCOMPARE(outline.Frames(), QList<QRect>{outline.FrameAt(b)});
    outline.EndDrag(b);         // the last frame goes
    QVERIFY(outline.Frames().isEmpty());
    QVERIFY(!outline.OutlineWindow());
}

void StickyNoteTest::dragging() {
    Fixture f;
    StickyNote note(nullptr);
    note.show();
    const QPoint start = note.pos();

    // Press, one single move, release: no frame was shown, but the note moves.
    Mouse(note, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
    Mouse(note, QEvent::MouseMove, QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
    QVERIFY(note.Outline().Frames().isEmpty());
    Mouse(note, QEvent::MouseButtonRelease, QPoint(50, 30), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(note.pos(), start + QPoint(30, 20));

    // Further moves show an outline of the note's own size; another button gives the drag up.
    const QPoint second = note.pos();
    Mouse(note, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Mouse(note, QEvent::MouseMove, QPoint(6, 6), Qt::NoButton, Qt::LeftButton);
    Mouse(note, QEvent::MouseMove, QPoint(45, 25), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(note.Outline().Frames().size(), 1);
    QCOMPARE(note.Outline().Frames().first().bottomRight(), second + QPoint(40, 20) + QPoint(note.width() - 1, note.height() - 1));
    Mouse(note, QEvent::MouseButtonPress, QPoint(45, 25), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    QVERIFY(!note.Outline().Dragging());
    Mouse(note, QEvent::MouseButtonRelease, QPoint(45, 25), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(note.pos(), second);

    // Two notes of different sizes: each outline has its own note's size.
    StickyNote other(nullptr);
    other.show();
    other.resize(300, 100);
    QCOMPARE(other.Outline().Bounds(), QRect(0, 0, 300, 100));
    QCOMPARE(note.Outline().Bounds(), QRect(0, 0, note.width(), note.height()));
}

void StickyNoteTest::settingsAndSizeKept() {
    Fixture f;
    ScreenScale = 1.25;
    auto* note = new StickyNote(nullptr);
    note->show();
    QVERIFY(note->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(note->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(note->size(), QSize(322, 87));  // Trunc(258 × 1.25) × Trunc(70 × 1.25)
    QCOMPARE(note->NoteColor(), 16776960);
    QCOMPARE(note->Memo()->palette().color(QPalette::Base), QColor(0, 255, 255));

    note->resize(300, 100);
    note->close();
    QCOMPARE(ReadIniInteger(QStringLiteral("Husen"), QStringLiteral("Width"), 0), 300);
    QCOMPARE(ReadIniInteger(QStringLiteral("Husen"), QStringLiteral("Height"), 0), 100);

    StickyNote next(nullptr);
    QCOMPARE(next.size(), QSize(300, 100));
    // The default size does not change the stored size until the note closes.
    next.findChild<QAction*>(QStringLiteral("defaultSizeAction"))->trigger();
    QCOMPARE(next.size(), QSize(322, 87));
    QCOMPARE(ReadIniInteger(QStringLiteral("Husen"), QStringLiteral("Width"), 0), 300);

    // Minimising takes the first line as the caption.
    next.show();
    next.Memo()->setPlainText(U("買い物\n牛乳"));
    f.action(next, "minimizeAction")->trigger();
    QCOMPARE(next.windowTitle(), U("買い物"));

    // The input-method switch is stored in the program folder's settings.
    QVERIFY(f.action(next, "imeAction")->isChecked());
    f.action(next, "imeAction")->trigger();
    QCOMPARE(Ini::HusenIme(), false);
    QVERIFY(!f.action(next, "imeAction")->isChecked());
}

void StickyNoteTest::colourConversionAndPalette() {
    Fixture f;
    struct Case { int value; QColor color; };
    const Case cases[] = {{16776960, QColor(0, 255, 255)}, {65280, QColor(0, 255, 0)}, {65535, QColor(255, 255, 0)},
                          {255, QColor(255, 0, 0)}, {0x123456, QColor(0x56, 0x34, 0x12)}, {0, QColor(0, 0, 0)}};
    for (const Case& c : cases) {
        QCOMPARE(ColorOfValue(c.value), c.color);
        QCOMPARE(ValueOfColor(c.color), c.value);
    }

    // At 8 bits per pixel the palette opens; its choice colours the note that asked and is stored.
    StickyNote::DisplayDepth = [] { return 8; };
    StickyNote older(nullptr);
    StickyNote newer(nullptr);
    WhenShown<ColorPalette>([](ColorPalette* palette) {
        palette->findChild<PanelButton*>(QStringLiteral("colorButton3"))->clicked();
    });
    f.action(older, "colorAction")->trigger();
    QCOMPARE(older.NoteColor(), 65535);
    QCOMPARE(newer.NoteColor(), 16776960);
    QCOMPARE(Ini::HusenColor(), 65535);

    // Closed without a choice: the colour stays and is stored again.
    Ini::write(Ini::Key::HusenColor, 1);
    WhenShown<ColorPalette>([](ColorPalette* palette) { palette->reject(); });
    f.action(newer, "colorAction")->trigger();
    QCOMPARE(Ini::HusenColor(), 16776960);

    // Above 8 bits the colour dialog opens instead.
    StickyNote::DisplayDepth = [] { return 32; };
    QString title;
    WhenShown<QColorDialog>([&title](QColorDialog* dialog) {
        title = dialog->windowTitle();
        dialog->setCurrentColor(QColor(255, 0, 255));
        dialog->accept();
    });
    f.action(newer, "colorAction")->trigger();
    QCOMPARE(title, U("色を選択"));  // as Qt's own colour dialog is titled in Japanese
    QCOMPARE(newer.NoteColor(), 16711935);
    QCOMPARE(Ini::HusenColor(), 16711935);

    ColorPalette palette(nullptr);
    palette.show();
    palette.findChild<PanelButton*>(QStringLiteral("paletteInfoButton"))->clicked();
    QCOMPARE(f.messages.texts().last(), U("ハイカラー以上の環境ではカラー\n\rダイアログでの色指定ができます"));
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(palette.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/color-palette.png")));
}

void StickyNoteTest::linesAndTheClipboard() {
    Fixture f;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(f.folder.path());
    f.folder.write(QStringLiteral("Words.txt"), "hello\r\n");
    StickyNote note(nullptr);
    note.show();
    note.Memo()->setPlainText(QStringLiteral("first"));
    note.Memo()->moveCursor(QTextCursor::Start);
    f.action(note, "weekdayAction")->trigger();  // a new last line, wherever the caret is
    QCOMPARE(note.Memo()->toPlainText(), QStringLiteral("first\n") + WeekdayText(QDate::currentDate()));

    // The word list hands its cell over through the clipboard, which it finds empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("old clipboard"));
    note.Memo()->setPlainText(QStringLiteral("a b"));
    QTextCursor c = note.Memo()->textCursor();
    c.setPosition(1);
    c.setPosition(2, QTextCursor::KeepAnchor);
    note.Memo()->setTextCursor(c);
    WhenShown<WordListDialog>([](WordListDialog* words) {
        words->Grid()->setCurrentCell(0, 0);
        words->HandOver();
        words->close();
    });
    f.action(note, "wordListAction")->trigger();
    QCOMPARE(PasteViaClipboard, 1);
    QCOMPARE(note.Memo()->toPlainText(), QStringLiteral("ahellob"));

    // Closing the list without picking inserts nothing and keeps the selection.
    note.Memo()->selectAll();
    WhenShown<WordListDialog>([](WordListDialog* words) { words->close(); });
    f.action(note, "wordListAction")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(note.Memo()->toPlainText(), QStringLiteral("ahellob"));

    f.action(note, "clearAction")->trigger();
    QCOMPARE(note.Memo()->toPlainText(), QString());
    note.Memo()->setPlainText(U("14:00 打ち合わせ\n資料を印刷"));
    QVERIFY(note.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/sticky-note.png")));
    QDir::setCurrent(previous);
}

// A note has no frame to find it by: a stored size too small for its text field opens large enough
// to show it; the default size is larger still.
void StickyNoteTest::aStoredSizeTooSmallKeepsTheTextInSight() {
    Fixture f;
    ScreenScale = 1.0;
    WriteIniInteger(QStringLiteral("Husen"), QStringLiteral("Width"), 1);
    WriteIniInteger(QStringLiteral("Husen"), QStringLiteral("Height"), 1);
    StickyNote note(nullptr);
    note.show();
    QVERIFY(note.Memo()->width() >= note.Memo()->minimumSizeHint().width());
    QVERIFY(note.Memo()->height() >= note.Memo()->minimumSizeHint().height());
    QVERIFY(QRect(QPoint(0, 0), note.size()).contains(note.Memo()->geometry()));
    note.findChild<QAction*>(QStringLiteral("defaultSizeAction"))->trigger();
    QCOMPARE(note.size(), QSize(258, 70));
}

// The font dialog opens on the note's font, which "ＭＳ ゴシック" names and a substitute draws; a
// change of the size alone keeps the stored name, a family the user chose replaces it.
void StickyNoteTest::fontDialogOpensOnTheFontInUseAndKeepsItsName_data() {
    QTest::addColumn<QString>("family");  // chosen in the dialog; empty: the one it opened on
    QTest::addColumn<QString>("stored");
    QTest::newRow("the size alone") << QString() << U("ＭＳ ゴシック");
    QTest::newRow("another family") << QStringLiteral("IPAMincho") << QStringLiteral("IPAMincho");
}

void StickyNoteTest::fontDialogOpensOnTheFontInUseAndKeepsItsName() {
    QFETCH(QString, family);
    QFETCH(QString, stored);
    Fixture f;
    StickyNote note(nullptr);
    note.show();
    const QString drawnBy = QFontInfo(note.Memo()->font()).family();
    QString title, openedOn, colorTitle;
    WhenShown<QDialog>([&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* fonts = dialog->findChild<QFontDialog*>();
        openedOn = fonts->currentFont().family();
        QFont font = fonts->currentFont();
        font.setPointSize(14);
        if (!family.isEmpty()) font.setFamily(family);
        fonts->setCurrentFont(font);
        WhenShown<QColorDialog>([&colorTitle](QColorDialog* colors) {
            colorTitle = colors->windowTitle();
            colors->reject();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("fontColorButton"))->click();
        dialog->accept();
    });
    f.action(note, "fontAction")->trigger();
    QCOMPARE(title, U("フォントの選択"));
    QCOMPARE(colorTitle, U("色を選択"));
    QCOMPARE(openedOn, drawnBy);
    QCOMPARE(Ini::HusenFontName(), stored);
    QCOMPARE(Ini::HusenFontSize(), 14);
    QCOMPARE(note.Memo()->font().family(), stored);
}

QTEST_MAIN(StickyNoteTest)
#include "stickynote_test.moc"
