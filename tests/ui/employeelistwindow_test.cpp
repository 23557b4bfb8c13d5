/*
 * Drives the employee list window inside a real main window and checks its grid, its stored
 * heights and widths, its printed pages and its CSV file. Each test builds a Fixture, which writes
 * the data files and replaces the file choosers, then calls open() to create the window that the
 * checks work on. Printing is judged by the pages counted in the PDF and by the text of the last
 * message shown. A test that closes the window waits until InfoGridState is 0 before it calls
 * open() again, which also renews the window pointer.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "Codec.h"
#include "CsvExport.h"
#include "EmployeeListModel.h"
#include "EmployeeListWindow.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ReportOutput.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TestFolder.h"
#include "TextFormats.h"

using namespace kestrow;

namespace {

// Counts the /MediaBox entries in the raw file, which works as long as each page carries one of
// its own outside any compressed stream. Latin-1 maps every byte to one character, so binary parts
// cannot upset the search. A file that cannot be opened counts as 0 pages.
int PdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[)"));
    int n = 0;
    for (auto it = box.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext(); it.next()) ++n;
    return n;
}

// Category 1 holds `count` employees stored in descending ID order; category 2 one.
struct Fixture {
    // Members are destroyed in reverse order, so the main window goes first, while the folder and
    // the messages still exist.
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;
    // Null until open() has run, and out of date once the window is closed until open() runs
    // again.
    EmployeeListWindow* window = nullptr;
    QString pdf;
    QString csv;

    // Records are stored from the highest ID down, so a list that begins with 001 proves that the
    // window sorts. The files must be written before open(), which builds the list from them.
    explicit Fixture(int count = 30) {
        QByteArray info, names;
        for (int i = count; i >= 1; --i) {
            InfoRecord r;
            r.id.setBytes(FormatId3(i).toLatin1());
            r.category.setBytes("1");
            r.address.setText(U("東京都千代田区") + QString::number(i));
            r.yearEndAdjustment.setText(U("有"));
            info += r.pack();
            NameRecord n;
            n.id.setBytes(FormatId3(i).toLatin1());
            n.name.setText(U("社員") + QString::number(i));
            names += n.pack();
        }
        // Employee 500 has an info record but no name record, and must appear under category 2
        // only.
        InfoRecord other;
        other.id.setBytes("500");
        other.category.setBytes("2");
        info += other.pack();
        folder.write(InfoFileName, info);
        folder.write(NameFileName, names);
        // Only category 1 gets a name; the others show what the window falls back on, such as 区分3.
        folder.write(QStringLiteral("Kestrow.ini"), Codec::encode(U("[登録名]\r\n区分1=正社員\r\n")));
        pdf = folder.file(QStringLiteral("list.pdf"));
        csv = folder.file(QStringLiteral("list.csv"));
        // Both choosers are globals that capture this fixture, so they are good only while it
        // lives; the next Fixture replaces them.
        ChoosePdfFile = [this](QWidget*) { return pdf; };
        ChooseCsvFile = [this](QWidget*) { return csv; };
        main.resize(1200, 760);
        main.show();
        main.RegisterWorkingWindow(WorkingKind::EmployeeList, [](MainWindow* m) { return new EmployeeListWindow(m); });
    }
    // Must return void, because QVERIFY leaves the function with a plain return.
    void open() {
        main.OpenEmployeeList();
        window = static_cast<EmployeeListWindow*>(main.WindowOf(WorkingKind::EmployeeList));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    // Column first, then row. Row 0 is the heading, so row 1 here is row 0 of the table view.
    QString cell(int c, int r) const { return window->Model()->Cell(c, r); }
    // The index counts from 0, so 2 selects category 3. The handler is called directly, as
    // QComboBox emits activated() only for a choice made by the user.
    void chooseCategory(int index) {
        window->CategoryBox()->setCurrentIndex(index);
        window->OnCategoryChanged();
    }
    // Prints; the PDF's page count, 0 when nothing was printed.
    int print() {
        // Without this, a refused or cancelled print would count the pages of the previous PDF.
        QFile::remove(pdf);
        window->PrintButton()->clicked();
        return PdfPageCount(pdf);
    }
};

}  // namespace

// Each test chooses the number of employees its figures rest on: 30 for the page counts, 3 or 2
// where single rows or lines are followed.
class EmployeeListWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so every window is built with the substitutions in place.
    void initTestCase() { InstallFontSubstitutions(); }
    void listsTheCategoryInIdOrder();
    void removesRowsFromTheGrid();
    void rowHeightsAndDefaults();
    void rowsFollowTheTableFontUnlessAHeightIsStored();
    void columnWidthsAreKeptOnRelease();
    void printsTwoPasses();
    void refusesWhatDoesNotFit();
    void exportsCsv();
};

void EmployeeListWindowTest::listsTheCategoryInIdOrder() {
    Fixture f;
    f.open();
    // 2 while the list is open, 0 after it has closed; the button's caption colour changes along
    // with it.
    QCOMPARE(InfoGridState, 2);
    QCOMPARE(f.main.WorkingButton(WorkingKind::EmployeeList)->CaptionColor(), QColor(0, 128, 128));
    QCOMPARE(f.window->CountLabel()->text(), U("30"));
    QVERIFY(f.main.menuBar()->actions().contains(f.window->WindowMenu()->menuAction()));
    QCOMPARE(f.window->DisplayNameField()->text(), U("正社員"));
    QCOMPARE(f.cell(1, 1), U("001"));
    QCOMPARE(f.cell(0, 1), U("1"));
    QCOMPARE(f.cell(2, 1), U("社員1"));
    QCOMPARE(f.cell(1, 30), U("030"));
    QCOMPARE(f.window->Grid()->model()->headerData(29, Qt::Vertical).toString(), U("30"));
    QCOMPARE(f.window->Grid()->horizontalHeader()->height(), 19);
    QCOMPARE(f.window->Grid()->rowHeight(0), 18);
    QCOMPARE(f.window->Grid()->columnWidth(7), 300);

    // Saving an image creates no folder, so the path has to exist first.
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(f.window->SubWindow()->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/employee-list-window.png")));

    // Category 3 has nobody: one empty row and nothing left of the former list.
    f.chooseCategory(2);
    QCOMPARE(f.window->CountLabel()->text(), U("0"));
    // The heading row plus the one empty row.
    QCOMPARE(f.window->Model()->GridRowCount(), 2);
    QCOMPARE(f.cell(1, 1), QString());
    QCOMPARE(f.window->DisplayNameField()->text(), U("区分3"));
    f.chooseCategory(1);
    QCOMPARE(f.cell(1, 1), U("500"));

    f.window->findChild<PanelButton*>(QStringLiteral("closeButton"))->clicked();
    // Closing may finish only in the event loop, so the state is polled while events are
    // processed.
    QTRY_COMPARE(InfoGridState, 0);
    QCOMPARE(f.main.WorkingButton(WorkingKind::EmployeeList)->CaptionColor(), QColor(0, 0, 255));
}

void EmployeeListWindowTest::removesRowsFromTheGrid() {
    Fixture f(3);
    f.open();
    QTableView* grid = f.window->Grid();
    // A press on a row number selects that row, the target of "行削除".
    QHeaderView* numbers = grid->verticalHeader();
    // Section 1 is the second row, ID 002. After its removal 003 moves up into row 2 and is
    // renumbered from 3 to 2.
    QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, QPoint(numbers->width() / 2, numbers->sectionViewportPosition(1) + 3));
    QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, QPoint(numbers->width() / 2, numbers->sectionViewportPosition(1) + 3));
    f.window->findChild<QAction*>(QStringLiteral("removeRowPopupAction"))->trigger();
    QCOMPARE(f.window->Model()->GridRowCount(), 3);
    QCOMPARE(f.cell(1, 2), U("003"));
    QCOMPARE(f.cell(0, 2), U("2"));
    QCOMPARE(grid->currentIndex().column(), 1);
    // The label keeps the number of employees in the category; removing a row changes the grid
    // alone.
    QCOMPARE(f.window->CountLabel()->text(), U("3"));
    // The last row: dropped, the current cell back to row 1.
    grid->selectionModel()->clearSelection();
    grid->setCurrentIndex(grid->model()->index(1, 3));
    f.window->RemoveRowCommand();
    QCOMPARE(f.window->Model()->GridRowCount(), 2);
    QCOMPARE(grid->currentIndex().row(), 0);
    // The single row is emptied and stays.
    f.window->RemoveRowCommand();
    QCOMPARE(f.window->Model()->GridRowCount(), 2);
    QCOMPARE(f.cell(1, 1), QString());
    // The list comes back at the next activation.
    f.main.MdiArea()->setActiveSubWindow(nullptr);
    // Activating the window that is already active would signal nothing, hence the detour through
    // no active window.
    f.main.MdiArea()->setActiveSubWindow(f.window->SubWindow());
    QCOMPARE(f.cell(1, 3), U("003"));
}

void EmployeeListWindowTest::rowHeightsAndDefaults() {
    Fixture f(3);
    f.open();
    QTableView* grid = f.window->Grid();
    // From the design height 18: one step down gives 17, two steps up give 19, and each step is
    // stored at once.
    f.window->RowHeightDownButton()->click();
    QCOMPARE(grid->rowHeight(0), 17);
    QCOMPARE(Ini::InfoRowHeight(), 17);
    f.window->RowHeightUpButton()->click();
    f.window->RowHeightUpButton()->click();
    QCOMPARE(grid->rowHeight(2), 19);
    QCOMPARE(Ini::InfoRowHeight(), 19);
    // "△" stops at 15, and does nothing from a stored height below 16.
    for (int i = 0; i < 6; ++i) f.window->RowHeightDown();
    // From 19, four of the six calls lead to 15 and the last two change nothing.
    QCOMPARE(f.window->RowHeightSetting(), 15);
    // Written behind the open window's back; it takes effect when the window is opened again.
    Ini::write(Ini::Key::InfoRowHeight, 12);
    f.window->findChild<PanelButton*>(QStringLiteral("closeButton"))->clicked();
    QTRY_COMPARE(InfoGridState, 0);
    f.open();
    QCOMPARE(f.window->Grid()->rowHeight(0), 12);
    f.window->RowHeightDown();
    QCOMPARE(f.window->RowHeightSetting(), 12);
    // "Ｄ": height 19 and the default widths, stored.
    f.window->Grid()->setColumnWidth(7, 250);
    f.window->DefaultsButton()->click();
    // The button stores 19, one more than the 18 used at 9 points when nothing is stored.
    QCOMPARE(f.window->RowHeightSetting(), 19);
    QCOMPARE(Ini::InfoRowHeight(), 19);
    QCOMPARE(f.window->Grid()->columnWidth(7), 300);
    QCOMPARE(ReadIniInteger(QStringLiteral("ColWidths"), QStringLiteral("Info7"), 0), 300);
    // A stored height below 1 is taken as 1.
    Ini::write(Ini::Key::InfoRowHeight, 0);
    f.window->findChild<PanelButton*>(QStringLiteral("closeButton"))->clicked();
    QTRY_COMPARE(InfoGridState, 0);
    f.open();
    QCOMPARE(f.window->RowHeightSetting(), 1);
    QCOMPARE(f.window->Grid()->rowHeight(0), 1);
}

// With the table font at 14 points and no stored height, the rows and the heading row are tall enough
// for their text; the size box of the main window reaches them; a height the user stored holds.
void EmployeeListWindowTest::rowsFollowTheTableFontUnlessAHeightIsStored() {
    Fixture f(3);
    // Has to be set before open(), so that the window is built with the large font.
    Ini::write(Ini::Key::FontSize, QStringLiteral("14"));
    f.open();
    QTableView* grid = f.window->Grid();
    QCOMPARE(grid->font().pointSize(), 14);
    const QFontMetrics fm(grid->font());
    // Measures the drawn glyphs rather than the font's line height, so the test asks only that no
    // text is cut off.
    const int ink = fm.tightBoundingRect(U("社員1扶養家族氏名gy")).height();
    QVERIFY2(grid->rowHeight(0) >= ink, qPrintable(QStringLiteral("%1 < %2").arg(grid->rowHeight(0)).arg(ink)));
    QVERIFY(grid->rowHeight(2) == grid->rowHeight(0));
    QVERIFY(grid->horizontalHeader()->height() >= ink);
    QVERIFY(grid->rowHeight(0) > 18);
    QCOMPARE(ReadIniInteger(QStringLiteral("RowHeights"), QStringLiteral("Info"), -1), -1);  // nothing stored

    // Back to 9 points from the main window: the design heights.
    f.main.FontSizeBox()->clear();
    QTest::keyClicks(f.main.FontSizeBox(), QStringLiteral("9"));
    QCOMPARE(grid->font().pointSize(), 9);
    QCOMPARE(grid->rowHeight(0), 18);
    QCOMPARE(grid->horizontalHeader()->height(), 19);

    // "▽" stores a height; it then holds at any font size.
    f.window->RowHeightUpButton()->click();
    QCOMPARE(Ini::InfoRowHeight(), 19);
    f.main.FontSizeBox()->clear();
    QTest::keyClicks(f.main.FontSizeBox(), QStringLiteral("14"));
    QCOMPARE(grid->font().pointSize(), 14);
    QCOMPARE(grid->rowHeight(1), 19);
    // The stored height governs the employee rows only; the heading row still grows with the font.
    QVERIFY(grid->horizontalHeader()->height() >= ink);
    // "▽" at the large font starts from the height shown.
    Ini::write(Ini::Key::FontSize, QStringLiteral("14"));
    // Removes the stored 19, which would otherwise hold and hide the height that follows from the
    // font.
    WriteIniString(QStringLiteral("RowHeights"), QStringLiteral("Info"), QString());
    f.window->findChild<PanelButton*>(QStringLiteral("closeButton"))->clicked();
    QTRY_COMPARE(InfoGridState, 0);
    f.open();
    const int shown = f.window->Grid()->rowHeight(0);
    QVERIFY(shown > 19);
    f.window->RowHeightUpButton()->click();
    QCOMPARE(f.window->Grid()->rowHeight(0), shown + 1);
    QCOMPARE(Ini::InfoRowHeight(), shown + 1);
}

void EmployeeListWindowTest::columnWidthsAreKeptOnRelease() {
    Fixture f(3);
    f.open();
    QTableView* grid = f.window->Grid();
    // Setting a width in code stands in for dragging the column edge; the mouse release in the
    // grid below is what stores it.
    grid->setColumnWidth(2, 173);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(ReadIniInteger(QStringLiteral("ColWidths"), QStringLiteral("Info2"), 0), 173);
    // The array starts at column 1, so column 2 is element 1.
    QCOMPARE(InfoColWidths[1], 173);
    // The release also stores columns that were not touched.
    QCOMPARE(ReadIniInteger(QStringLiteral("ColWidths"), QStringLiteral("Info12"), 0), 180);
}

void EmployeeListWindowTest::printsTwoPasses() {
    // With a default printer the output would not go to the PDF whose pages are counted.
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is installed; these cases need the PDF output");
    Fixture f(30);
    f.open();
    // 30 employees at row height 18 on B5: 26 and 4 rows, two pages a pass.
    QCOMPARE(f.print(), 4);
    QCOMPARE(f.messages.texts().last(), U("Ｂ５紙に4枚印刷します"));
    f.window->A4Button()->setChecked(true);
    QCOMPARE(f.print(), 2);  // 31 rows an A4 page
    QCOMPARE(f.messages.texts().last(), U("Ａ４紙に2枚印刷します"));
    // Cancel prints nothing.
    f.messages.answer(false);
    QCOMPARE(f.print(), 0);
    // Taller rows: Trunc(570 / 40) = 14 rows a page, 3 pages a pass.
    for (int i = 0; i < 22; ++i) f.window->RowHeightUp();
    // Still on A4: 18 + 22 = 40 per row, 30 employees at 14 a page make 3 pages, times two passes.
    QCOMPARE(f.print(), 6);

    // The last page of each pass, at 150 dpi, for a look.
    f.window->B5Button()->setChecked(true);
    f.window->DefaultsButton()->click();
    // Read after the defaults button has brought the height back from 40 to 19, so the rows per
    // page match what PaintPage draws.
    const int rpp = EmployeeListPrint::RowsPerPage(false, ScreenScale, f.window->Grid()->rowHeight(0));
    for (int pass = 1; pass <= 2; ++pass) {
        // B5 lying on its side, 257 by 182 mm, gives 1518 by 1075 pixels at 150 dpi. The dots per
        // metre below tell the painter the same resolution.
        QImage page(Round(257 / 25.4 * 150), Round(182 / 25.4 * 150), QImage::Format_RGB32);
        page.setDotsPerMeterX(Round(150 / 0.0254));
        page.setDotsPerMeterY(Round(150 / 0.0254));
        page.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&page);
            f.window->PaintPage(painter, pass, 2, rpp);
        }
        QVERIFY(page.save(QStringLiteral(KESTROW_TEST_OUTPUT "/employee-list-page2-pass%1.png").arg(pass)));
    }

    // A category without employees prints 2 sheets.
    f.chooseCategory(3);
    // The single empty row still takes one page in each pass.
    QCOMPARE(f.print(), 2);
}

void EmployeeListWindowTest::refusesWhatDoesNotFit() {
    Fixture f(3);
    f.open();
    QTableView* grid = f.window->Grid();
    // The default widths take 827 in each pass and fit B5 (840).
    f.messages.answer(false);
    f.window->PrintList();
    QCOMPARE(f.messages.texts().last(), U("Ｂ５紙に2枚印刷します"));
    // 14 more than the default 180: 827 + 14 = 841, one over the 840 that B5 offers.
    grid->setColumnWidth(12, 194);
    QCOMPARE(f.print(), 0);
    QCOMPARE(f.messages.texts().last(), U("年調～備考の列幅を調節して下さい"));
    // Now both passes are too wide, and the message names the first one.
    grid->setColumnWidth(7, 314);
    QCOMPARE(f.print(), 0);
    QCOMPARE(f.messages.texts().last(), U("ID～住所の列幅を調節して下さい"));
    f.window->A4Button()->setChecked(true);
    f.messages.answer(false);
    f.window->PrintList();
    QCOMPARE(f.messages.texts().last(), U("Ａ４紙に2枚印刷します"));
    // A row taller than the band: no page count to form, so nothing is printed.
    f.window->B5Button()->setChecked(true);
    // Both widths go back to their defaults, so that only the row height can cause the refusal.
    grid->setColumnWidth(7, 300);
    grid->setColumnWidth(12, 180);
    // 18 + 463 = 481.
    for (int i = 0; i < 463; ++i) f.window->RowHeightUp();
    QCOMPARE(grid->rowHeight(0), 481);
    // Marks where the new messages begin, to prove that the refusal is the only one and no page
    // count is asked.
    const int shown = f.messages.shown.size();
    QCOMPARE(f.print(), 0);
    QCOMPARE(f.messages.texts().mid(shown), QStringList({U("行高を調節して下さい")}));
}

void EmployeeListWindowTest::exportsCsv() {
    Fixture f(2);
    f.open();
    f.window->findChild<QAction*>(QStringLiteral("csvAction"))->trigger();
    const QByteArray written = f.folder.read(QStringLiteral("list.csv"));
    // Compares with the model's own rows; the heading and the line count are checked separately,
    // so an error common to both sides would still show. Two employees and the heading make 3
    // lines.
    QCOMPARE(written, CsvFileContent(f.window->Model()->CsvRows()));
    QVERIFY(written.startsWith(Codec::encode(U("\"\",\"ID\",\"氏名\""))));
    QCOMPARE(written.count('\n'), 3);
    // The known content shows that a refused overwrite leaves the file as it was.
    f.folder.write(QStringLiteral("list.csv"), "old");
    f.messages.answer(false);
    f.window->ExportCsvCommand();
    QCOMPARE(f.messages.texts().last(), U("上書きしますか？"));
    QCOMPARE(f.folder.read(QStringLiteral("list.csv")), QByteArray("old"));
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(EmployeeListWindowTest)
#include "employeelistwindow_test.moc"
