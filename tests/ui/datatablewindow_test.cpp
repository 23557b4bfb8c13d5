#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "DataGrid.h"
#include "DataTableWindow.h"
#include "Globals.h"
#include "LayoutChecks.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TestFolder.h"
#include "TextFormats.h"

using namespace kestrow;

namespace {

// A data folder with three employees of category 1 and their May pay, and a main window with the
// data table registered.
struct Fixture {
    // Members are built in this order and destroyed in reverse, so the folder and the scripted
    // messages exist before the main window and outlast it.
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;
    // Counts factory calls, which tells a newly built window from one that was merely brought back
    // by a second open().
    int created = 0;

    Fixture() {
        // Both globals have to be set before open(), since the first view is the current month.
        // The month has a leading zero here while the records hold "5"; the two forms must still
        // match for the May pay to appear.
        CurrentYearText = QStringLiteral("2026");
        CurrentMonthText = QStringLiteral("05");
        QByteArray names, infos, pay;
        const QList<std::tuple<int, const char*, int>> people{{3, "佐藤花子", 210000}, {7, "田中一郎", 305000}, {12, "鈴木次郎", 188500}};
        for (const auto& [id, name, basic] : people) {
            NameRecord n;
            n.id.setText(FormatId3(id));
            n.name.setText(U(name));
            names += n.pack();
            InfoRecord i;
            i.id.setText(FormatId3(id));
            i.category.setText(QStringLiteral("1"));
            infos += i.pack();
            PayRecord p;
            p.category.setText(QStringLiteral("1"));
            p.id = id;
            p.year.setText(QStringLiteral("2026"));
            p.month.setText(QStringLiteral("5"));
            // The amounts agree with each other. Employee 3 gets 210,000 + 3,000 = 213,000 in
            // value 12, 10,500 + 4,200 = 14,700 in value 24 and 213,000 - 14,700 = 198,300 in
            // value 25. The three basic amounts divide by 20 and by 50 without remainder, so
            // integer division loses nothing.
            p.setValue(1, FormatThousands(basic));
            p.setValue(2, FormatThousands(id * 1000));
            p.setValue(12, FormatThousands(basic + id * 1000));
            p.setValue(13, FormatThousands(basic / 20));
            p.setValue(16, FormatThousands(basic / 50));
            p.setValue(24, FormatThousands(basic / 20 + basic / 50));
            p.setValue(25, FormatThousands(basic + id * 1000 - basic / 20 - basic / 50));
            p.setValue(27, QStringLiteral("12:30"));
            pay += p.pack();
        }
        folder.write(NameFileName, names);
        folder.write(InfoFileName, infos);
        folder.write(QStringLiteral("2026") + PayFileSuffix, pay);
        // The factory captures this to count its calls, and it has to be registered before open()
        // asks the main window for the table.
        main.RegisterDataTable([this](MainWindow* m, int left, int top) {
            ++created;
            return new DataTableWindow(m, left, top);
        });
        main.resize(1200, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }

    // Opens the table, or returns to the one already open, and fetches it from the main window by
    // its kind. The cast holds because the factory registered above makes nothing but
    // DataTableWindow objects.
    DataTableWindow* open() {
        main.OpenDataTable();
        return static_cast<DataTableWindow*>(main.WindowOf(WorkingKind::DataTable));
    }
};

// Middle of a column's heading in header viewport coordinates. Grid column 0 is drawn by the
// vertical header, so column 3 is section 2. The section position takes scrolling into account; a
// column scrolled out of sight gives a point outside the viewport.
QPoint ColumnHeading(DataGrid* grid, int col) {
    QHeaderView* h = grid->horizontalHeader();
    return QPoint(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2, h->height() / 2);
}

QPoint RowHeading(DataGrid* grid, int row) {
    QHeaderView* h = grid->verticalHeader();
    return QPoint(h->width() / 2, h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2);
}

// Takes column before row, as Model().Cell() does, while index() wants row first. Cell (2, 4)
// becomes index(3, 1).
QPoint CellAt(DataGrid* grid, int col, int row) {
    return grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
}

void PressColumn(DataGrid* grid, int col) {
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, ColumnHeading(grid, col));
}

void PressRow(DataGrid* grid, int row) {
    QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {}, RowHeading(grid, row));
}

void PressCell(DataGrid* grid, int col, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellAt(grid, col, row));
}

// Typing into a cell in editing mode: the first key opens the editor, the others go into it.
void TypeInto(DataGrid* grid, const QString& text) {
    // "12345" is split into "1" for the grid and "2345" for the editor. The check between them
    // keeps the remaining keys from going to a null editor when the first key opened none.
    QTest::keyClicks(grid, text.left(1));
    QVERIFY(grid->OpenEditor());
    QTest::keyClicks(grid->OpenEditor(), text.mid(1));
}

// Names the enabled actions in the order of the list below, not in the order they were switched
// on, so expected lists have to follow it too. An action left out of the list is not noticed: the
// bonus premium action, for one, is checked separately.
QStringList Enabled(DataTableWindow* w) {
    QStringList on;
    for (const char* role : {"copyColumnAction", "deleteColumnsAction", "pasteColumnAction", "clearCellsAction",
                             "clearCellsMainAction", "deleteRowsAction", "itemChangeAction", "copyRangeAction",
                             "sortSelectedRowAction", "pasteRangeAction", "salaryReentryAction"})
        if (w->Action(role)->isEnabled()) on << QString::fromLatin1(role);
    return on;
}

}  // namespace

class DataTableWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void opensOnceAndClosesItsCount();
    void layoutButtonsAtTheirLimits();
    void rowsFollowTheTableFontUnlessAHeightIsStored();
    void headingPressesSelectAndEnable();
    void editModeRegroupsAndMoves();
    void clipboardCopyAndPaste();
    void columnAndRowDeleteEdges();
    void selectionBoxesRebuildTheView();
    void panelShowsEveryControlWhole();
    void aStoredHeightTooSmallForThePanelOpensTallEnough_data();
    void aStoredHeightTooSmallForThePanelOpensTallEnough();
};

void DataTableWindowTest::opensOnceAndClosesItsCount() {
    Fixture f;
    DataTableWindow* w = f.open();
    QVERIFY(w);
    f.open();
    QCOMPARE(f.created, 1);
    QCOMPARE(DataFormOpen, 1);
    QCOMPARE(DataFormSerial, 1);
    QCOMPARE(w->windowTitle(), U("Data - 5月"));
    QCOMPARE(w->Model().Cell(1, 0), U("佐藤花子"));
    QCOMPARE(w->Model().Cell(4, 0), U("合計"));
    // Column 4 follows the three employees and adds them up: 210,000 + 305,000 + 188,500 =
    // 703,500.
    QCOMPARE(w->Model().Cell(4, 1), QStringLiteral("703,500"));
    PanelButton* button = f.main.WorkingButton(WorkingKind::DataTable);
    QCOMPARE(button->CaptionColor(), QColor(0, 128, 128));
    QCOMPARE(button->GlyphPosition(), 2);
    // Its menu is merged into the main window's menu bar while it is active.
    QAction* menu = w->findChild<QMenu*>(QStringLiteral("tableMenu"))->menuAction();
    QVERIFY(f.main.menuBar()->actions().contains(menu));
    QVERIFY(f.main.menuBar()->actions().contains(w->findChild<QMenu*>(QStringLiteral("dataHelpMenu"))->menuAction()));

    w->SubWindow()->close();
    // Deferred deletes normally wait for the event loop. Sending them here finishes the ones
    // close() may have posted before the counter and the button are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataFormOpen, 0);
    QCOMPARE(button->CaptionColor(), QColor(0, 0, 255));
    QCOMPARE(button->GlyphPosition(), 1);
    DataTableWindow* again = f.open();
    QCOMPARE(f.created, 2);
    // The serial goes on counting after a close, whereas DataFormOpen went back to 0.
    QCOMPARE(DataFormSerial, 2);
    QVERIFY(again->windowTitle().startsWith(QStringLiteral("Data")));
}

void DataTableWindowTest::layoutButtonsAtTheirLimits() {
    Fixture f;
    // Stored sizes have to be written before open(), which reads them. Both start one step above
    // their lower limit, so the first click reaches the limit and the second must change nothing:
    // 51, 50, 50 for the width and 13, 12, 12 for the height.
    WriteIniInteger(QStringLiteral("ColWidths"), QStringLiteral("Input"), 51);
    WriteIniInteger(QStringLiteral("RowHeights"), QStringLiteral("Data"), 13);
    DataTableWindow* w = f.open();
    DataGrid* grid = w->Grid();
    QCOMPARE(w->GridColWidth, 51);
    QCOMPARE(grid->columnWidth(0), 51);
    const auto click = [w](const char* name) { QTest::mouseClick(w->findChild<PanelButton*>(QString::fromLatin1(name)), Qt::LeftButton); };
    click("narrowButton");
    click("narrowButton");
    QCOMPARE(w->GridColWidth, 50);
    QCOMPARE(ReadIniInteger(QStringLiteral("ColWidths"), QStringLiteral("Input"), 0), 50);
    click("widenButton");
    QCOMPARE(grid->columnWidth(2), 51);
    click("defaultWidthButton");
    QCOMPARE(w->GridColWidth, 75);
    QCOMPARE(grid->verticalHeader()->width(), 120);

    QCOMPARE(w->GridRowHeight, 13);
    // Raising the row edge makes rows shorter and lowering it makes them taller, so raiseButton is
    // the one that runs into the lower limit.
    click("raiseButton");
    click("raiseButton");
    QCOMPARE(w->GridRowHeight, 12);
    QCOMPARE(grid->rowHeight(5), 12);
    QCOMPARE(grid->horizontalHeader()->height(), 12);
    click("lowerButton");
    QCOMPARE(ReadIniInteger(QStringLiteral("RowHeights"), QStringLiteral("Data"), 0), 13);
    click("defaultHeightButton");
    QCOMPARE(grid->rowHeight(0), 18);

    // F2 folds the panel to a thin strip and back.
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("panel"))->width(), 136);
    w->TogglePanel();
    QCOMPARE(w->findChild<QWidget*>(QStringLiteral("panel"))->width(), 5);
    QVERIFY(!w->Action("menuPanelAction")->isChecked() && !w->Action("panelToggleAction")->isChecked());
    w->TogglePanel();
    QVERIFY(w->PanelShown());
}

// With the table font at 14 points and no stored height, the rows are tall enough for their text,
// also after a change of the font from the main window; a stored height holds.
void DataTableWindowTest::rowsFollowTheTableFontUnlessAHeightIsStored() {
    Fixture f;
    Ini::write(Ini::Key::FontSize, QStringLiteral("14"));
    DataTableWindow* w = f.open();
    DataGrid* grid = w->Grid();
    const auto ink = [grid] { return QFontMetrics(grid->font()).tightBoundingRect(U("佐藤花子703,500gy")).height(); };
    QCOMPARE(grid->font().pointSize(), 14);
    QVERIFY2(grid->rowHeight(3) >= ink(), qPrintable(QStringLiteral("%1 < %2").arg(grid->rowHeight(3)).arg(ink())));
    QCOMPARE(grid->horizontalHeader()->height(), grid->rowHeight(3));
    const int large = grid->rowHeight(3);
    // Activated again (the height is read at every activation): the same.
    f.main.MdiArea()->setActiveSubWindow(nullptr);
    f.main.MdiArea()->setActiveSubWindow(w->SubWindow());
    QCOMPARE(grid->rowHeight(3), large);

    f.main.FontSizeBox()->clear();
    QTest::keyClicks(f.main.FontSizeBox(), QStringLiteral("9"));
    QCOMPARE(grid->font().pointSize(), 9);
    QCOMPARE(grid->rowHeight(3), 15);
    f.main.FontSizeBox()->clear();
    QTest::keyClicks(f.main.FontSizeBox(), QStringLiteral("14"));
    QCOMPARE(grid->rowHeight(3), large);

    // "△" stores the height shown less one; it holds at any font.
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("raiseButton")), Qt::LeftButton);
    QCOMPARE(grid->rowHeight(3), large - 1);
    QCOMPARE(ReadIniInteger(QStringLiteral("RowHeights"), QStringLiteral("Data"), 0), large - 1);
    f.main.FontSizeBox()->clear();
    QTest::keyClicks(f.main.FontSizeBox(), QStringLiteral("9"));
    QCOMPARE(grid->rowHeight(3), large - 1);
}

void DataTableWindowTest::headingPressesSelectAndEnable() {
    Fixture f;
    DataTableWindow* w = f.open();
    DataGrid* grid = w->Grid();
    const int lastRow = w->Model().RowCount() - 1;

    PressColumn(grid, 3);
    // QRect built from two points includes both corners. x carries columns and y rows, and row 0
    // is left out because it is the heading.
    QCOMPARE(grid->SelectionRect(), QRect(QPoint(3, 1), QPoint(3, lastRow)));
    QCOMPARE(Enabled(w), QStringList({"copyColumnAction", "deleteColumnsAction", "pasteColumnAction", "salaryReentryAction"}));
    QCOMPARE(w->SelCol, 3);

    PressRow(grid, 16);  // 所得税: nothing selected, nothing enabled
    QCOMPARE(Enabled(w), QStringList());
    // The refused press leaves the grid's rectangle on column 3 although the listed actions are
    // off. What is enabled therefore can't be worked out from the rectangle alone.
    QCOMPARE(grid->SelectionRect().left(), 3);

    PressRow(grid, 13);  // 健康保険
    QCOMPARE(grid->SelectionRect(), QRect(QPoint(1, 13), QPoint(w->Model().ColCount() - 1, 13)));
    QCOMPARE(Enabled(w), QStringList({"deleteRowsAction", "itemChangeAction", "sortSelectedRowAction"}));

    PressCell(grid, 2, 4);
    QCOMPARE(Enabled(w), QStringList({"clearCellsAction", "clearCellsMainAction", "copyRangeAction", "pasteRangeAction"}));
    QCOMPARE(w->GridSelection.left, 2);
    QCOMPARE(w->GridSelection.bottom, 4);

    // The typed "0" and Delete work on the mouse range.
    QTest::keyClicks(grid, QStringLiteral("0"));
    QCOMPARE(w->Model().Cell(2, 4), QStringLiteral("0"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(w->Model().Cell(2, 4), QString());

    // The item-name change renames the row in the grid only.
    PressRow(grid, 13);
    // trigger() runs the command, prompt included, before it returns, so the answer has to be
    // waiting beforehand.
    f.messages.answerInput(U("社会保険"));
    w->Action("itemChangeAction")->trigger();
    QCOMPARE(w->Model().Cell(0, 13), U("社会保険"));
    QCOMPARE(f.messages.prompts.last(), U("項目名を入力して下さい"));
}

void DataTableWindowTest::editModeRegroupsAndMoves() {
    Fixture f;
    DataTableWindow* w = f.open();
    DataGrid* grid = w->Grid();
    w->findChild<QCheckBox*>(QStringLiteral("editBox"))->setChecked(true);
    grid->setFocus();
    PressCell(grid, 1, 3);
    TypeInto(grid, QStringLiteral("12345"));
    QTest::keyClick(grid->OpenEditor(), Qt::Key_Return);
    // Return commits the text with its thousands regrouped and moves down one row in the same
    // column, which is where the next TypeInto() starts.
    QCOMPARE(w->Model().Cell(1, 3), QStringLiteral("12,345"));
    QCOMPARE(grid->CurrentRow(), 4);
    QCOMPARE(grid->CurrentCol(), 1);

    TypeInto(grid, QStringLiteral("8:30"));
    QTest::keyClick(grid->OpenEditor(), Qt::Key_Down);
    // Down commits as Return does. The colon is dropped in this row, leaving the digits 830, and
    // the current cell moves on to row 5.
    QCOMPARE(w->Model().Cell(1, 4), QStringLiteral("830"));
    TypeInto(grid, QStringLiteral("abc"));
    QTest::keyClick(grid->OpenEditor(), Qt::Key_Return);
    QCOMPARE(w->Model().Cell(1, 5), QString());
    QVERIFY(f.messages.saw(U("不正な入力です")));

    const int lastRow = w->Model().RowCount() - 1, lastCol = w->Model().ColCount() - 1;
    // Return on the last row wraps to row 1 of the next column, here from column 2 to 3. In the
    // last column there is nowhere to go and the current cell stays put.
    grid->SetCurrentCell(2, lastRow);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->CurrentCol(), 3);
    QCOMPARE(grid->CurrentRow(), 1);
    grid->SetCurrentCell(lastCol, lastRow);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->CurrentCol(), lastCol);
    QCOMPARE(grid->CurrentRow(), lastRow);

    // Recalculation takes the edited amounts; nothing is written to the pay file.
    const QByteArray before = f.folder.read(QStringLiteral("2026") + PayFileSuffix);
    w->Recalculate();
    QCOMPARE(f.folder.read(QStringLiteral("2026") + PayFileSuffix), before);
}

void DataTableWindowTest::clipboardCopyAndPaste() {
    Fixture f;
    DataTableWindow* w = f.open();
    DataGrid* grid = w->Grid();
    grid->setFocus();
    const int lastRow = w->Model().RowCount() - 1;

    PressColumn(grid, 2);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\r'));
    // Rows 0 to lastRow make lastRow + 1 cells, and split() adds an empty string after the final
    // "\r".
    QCOMPARE(lines.size(), lastRow + 2);  // one cell per line, each ending with "\r"
    QCOMPARE(lines.first(), U("田中一郎"));
    QCOMPARE(lines.at(1), QStringLiteral("305,000"));
    QCOMPARE(lines.last(), QString());
    QVERIFY(!QGuiApplication::clipboard()->text().contains(QLatin1Char('\n')));
    QCOMPARE(w->ColumnClip[0], U("田中一郎"));

    // The clip keeps 10 bytes: a heading of six double-byte characters comes back with five.
    w->Model().SetCell(3, 0, U("一二三四五六"));
    // Eleven single-byte characters, one more than the clip keeps. The paste brings back
    // "123,456,78" just as it was cut, without regrouping the digits.
    w->Model().SetCell(3, 1, QStringLiteral("123,456,789"));
    PressColumn(grid, 3);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    PressColumn(grid, 1);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->Model().Cell(1, 0), U("一二三四五"));
    QCOMPARE(w->Model().Cell(1, 1), QStringLiteral("123,456,78"));

    // A drag over data cells copies the range without headings.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CellAt(grid, 1, 1));
    QTest::mouseMove(grid->viewport(), CellAt(grid, 2, 2));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, CellAt(grid, 2, 2));
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Column 1 now holds what was pasted from column 3, so its second row is the 12,000 of
    // employee 12, next to the 7,000 of employee 7.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("123,456,78\t305,000\r12,000\t7,000\r"));

    // The pressed cell is the top left corner of the paste. Tabs move right and "\r" moves down;
    // 2000 gains its comma, abc leaves its cell empty, and the short second line fills column 2
    // only.
    QGuiApplication::clipboard()->setText(QStringLiteral("1,000\t2000\tabc\r500\r"));
    PressCell(grid, 2, 3);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->Model().Cell(2, 3), QStringLiteral("1,000"));
    QCOMPARE(w->Model().Cell(3, 3), QStringLiteral("2,000"));
    QCOMPARE(w->Model().Cell(4, 3), QString());
    QCOMPARE(w->Model().Cell(2, 4), QStringLiteral("500"));
    QGuiApplication::clipboard()->setText(QStringLiteral("7\n8\n"));  // from a Linux program
    PressCell(grid, 1, 6);
    w->PasteRange();
    QCOMPARE(w->Model().Cell(1, 7), QStringLiteral("8"));
}

void DataTableWindowTest::columnAndRowDeleteEdges() {
    Fixture f;
    DataTableWindow* w = f.open();
    DataGrid* grid = w->Grid();
    grid->setFocus();
    // The item names, three employees and the total make five columns.
    QCOMPARE(w->Model().ColCount(), 5);
    PressColumn(grid, 3);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->Model().ColCount(), 4);
    QCOMPARE(grid->CurrentCol(), 2);
    QCOMPARE(Enabled(w), QStringList());
    // Takes the count from 4 to 3 to 2, leaving the item names and a single data column. The next
    // delete can only empty that one, because the grid keeps at least one data column.
    for (int k = 0; k < 2; ++k) {
        PressColumn(grid, 1);
        QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    }
    QCOMPARE(w->Model().ColCount(), 2);  // the only data column went: one empty column stays
    PressColumn(grid, 1);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->Model().ColCount(), 2);
    QCOMPARE(w->Model().Cell(1, 0), QString());

    w->ShowMonthView();
    const int rows = w->Model().RowCount();
    PressRow(grid, rows - 1);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->Model().RowCount(), rows - 1);
    QVERIFY(w->Action("deleteRowsAction")->isEnabled());  // the old row number stays recorded
    // The recorded row number now lies past the end of the grid, so this second delete must leave
    // the row count alone.
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(w->Model().RowCount(), rows - 1);
    PressRow(grid, 5);
    w->DeleteRows();
    QCOMPARE(w->Model().RowCount(), rows - 2);
    // Row 5 lies above the pay total, so the total moves up from 12 to 11. The earlier delete at
    // the bottom did not shift it.
    QCOMPARE(w->Model().PayTotalRow, 11);
    QCOMPARE(grid->CurrentRow(), 5);
    QCOMPARE(Enabled(w), QStringList());
}

void DataTableWindowTest::selectionBoxesRebuildTheView() {
    Fixture f;
    DataTableWindow* w = f.open();
    auto* id = w->findChild<QComboBox*>(QStringLiteral("idBox"));
    QCOMPARE(id->count(), 3);
    // The third digit completes the ID, and the view changes from the month to the person. There
    // the months run across, so column 5 is May and row 1 still holds the basic amount.
    id->setEditText(QStringLiteral("007"));
    QCOMPARE(w->Model().Cell(0, 0), U("田中一郎殿"));
    QCOMPARE(w->windowTitle(), U("Data - 田中一郎殿"));
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("nameBox"))->text(), U("田中一郎"));
    QCOMPARE(w->Model().Cell(5, 1), QStringLiteral("305,000"));
    // A fourth character is cut off again, which leaves the ID and the view as they were.
    id->setEditText(QStringLiteral("0071"));
    QCOMPARE(id->currentText(), QStringLiteral("007"));

    auto* month = w->findChild<QComboBox*>(QStringLiteral("monthBox"));
    month->setCurrentText(U("賞与1"));
    // QComboBox sends activated() only for a choice made by the user, so the test emits it itself
    // after setting the text.
    emit month->activated(month->currentIndex());
    QCOMPARE(w->Model().Cell(0, 0), U("賞与1"));
    QVERIFY(w->findChild<PanelButton*>(QStringLiteral("bonusPremiumButton"))->isVisibleTo(w));
    QVERIFY(w->Action("bonusPremiumMainAction")->isEnabled());

    // click() sends clicked() as a user's press would; setChecked() would send only toggled().
    w->findChild<QCheckBox*>(QStringLiteral("allCategoriesBox"))->click();
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("stateLabel"))->text(), U("全区分"));
    QVERIFY(!w->findChild<QComboBox*>(QStringLiteral("categoryBox"))->isVisibleTo(w));
}

// The right-hand panel: every control in sight inside it, none over another, and the month box wide
// enough for the text of each of its items ("賞与1" to "賞与5" included) at the box's font.
void DataTableWindowTest::panelShowsEveryControlWhole() {
    Fixture f;
    DataTableWindow* w = f.open();
    w->SubWindow()->setGeometry(0, 0, 760, 640);
    QCoreApplication::processEvents();
    auto* month = w->findChild<QComboBox*>(QStringLiteral("monthBox"));
    int checked = 0;
    QCOMPARE(LayoutFaults(month->parentWidget(), &checked), QStringList());
    QVERIFY(checked > 20);
    QStyleOptionComboBox option;
    option.initFrom(month);
    option.editable = month->isEditable();
    option.frame = month->hasFrame();
    const QRect field = month->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, month);
    QCOMPARE(month->itemText(month->count() - 1), U("固定給"));
    QVERIFY(month->findText(U("賞与5")) >= 0);
    for (int i = 0; i < month->count(); ++i)
        QVERIFY2(month->fontMetrics().horizontalAdvance(month->itemText(i)) <= field.width(), qPrintable(month->itemText(i)));

    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(f.main.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/data-table.png")));
}

// The height stored after the windows were tiled is too small for the panel: the window opens tall
// enough to show every control of the panel whole; a height that is large enough is kept.
void DataTableWindowTest::aStoredHeightTooSmallForThePanelOpensTallEnough_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("after tiling") << 489 << false;
    QTest::newRow("hardly any") << 40 << false;
    QTest::newRow("tall enough") << 760 << true;
}

void DataTableWindowTest::aStoredHeightTooSmallForThePanelOpensTallEnough() {
    QFETCH(int, stored);
    QFETCH(bool, kept);
    Fixture f;
    f.main.resize(1200, 900);
    Ini::writeInteger(Ini::Key::DataFormHeight, stored);
    DataTableWindow* w = f.open();
    QCoreApplication::processEvents();
    if (kept) QCOMPARE(w->SubWindow()->height(), stored);
    else QVERIFY(w->SubWindow()->height() > stored);
    QCOMPARE(ReadIniInteger(QStringLiteral("Data"), QStringLiteral("FormHeight"), 0), w->SubWindow()->height());
    QCOMPARE(LayoutFaults(w), QStringList());
    for (const char* name : {"csvButton", "printerButton", "previewButton", "payslipPreviewButton"}) {
        auto* b = w->findChild<PanelButton*>(QString::fromLatin1(name));
        QVERIFY2(w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())), name);
    }
}

QTEST_MAIN(DataTableWindowTest)
#include "datatablewindow_test.moc"
