/*
 * Drives the totals window through a real main window and checks the amounts, labels, settings,
 * PDF pages and CSV that come out. Each test builds a Fixture, which writes a small pay file and
 * an ini file into a test folder, sets the current year and month globals and registers the
 * window's factory; open() then opens the window and keeps a pointer to it. Input goes in as mouse
 * and key events, triggered actions or direct calls to handlers, and results are read from the
 * model, the settings and the output files. Questions and prompts are answered by
 * ScriptedMessages, so an answer other than plain acceptance has to be queued before the action
 * that asks.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "Codec.h"
#include "CsvExport.h"
#include "FullDisk.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "PrinterSetup.h"
#include "Records.h"
#include "ReportOutput.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "SpinButton.h"
#include "TestFolder.h"
#include "TextFormats.h"
#include "TotalsModel.h"
#include "TotalsWindow.h"

using namespace kestrow;

namespace {

// Builds one record whose items agree with each other: item 12 is basic plus family, and item 25
// is that sum less the 3000 of item 24. For 200000 and 10000 they are 210000 and 207000. Changing
// one item here means recomputing the totals that the tests expect.
PayRecord pay(const char* category, const char* month, int basic, int family) {
    PayRecord r;
    r.category.setBytes(category);
    r.id = 1;
    r.year.setBytes("2026");
    // The month can be a bonus name such as "賞与1", so it is set as text, while the category and
    // year are plain ASCII bytes.
    r.month.setText(U(month));
    // Basic pay is stored as formatted by the model and the other amounts as bare digits, so the
    // sums checked below are taken over both forms.
    r.setValue(1, TotalsModel::FormatAmount(basic));
    r.setValue(3, QString::number(family));
    r.setValue(12, QString::number(basic + family));
    r.setValue(16, QStringLiteral("3000"));
    r.setValue(24, QStringLiteral("3000"));
    r.setValue(25, QString::number(basic + family - 3000));
    return r;
}

// The MediaBox sizes in points of every page of a PDF file.
QList<QSizeF> PdfPages(const QString& path) {
    QFile f(path);
    // A file that can't be opened gives an empty list, which a caller sees as a page count of 0.
    if (!f.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    QList<QSizeF> sizes;
    // Latin-1 turns each byte into one character, so the binary parts of the PDF can't upset the
    // search. Only boxes that start at 0 0 and stand uncompressed in the file are found.
    for (auto it = box.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

// The folder and the scripted messages are declared before the main window, so they exist before
// it and outlive it. The window pointer is borrowed: after the totals window closes it must not be
// used until open() has looked it up again.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;
    TotalsWindow* window = nullptr;
    QString pdf;
    QString csv;

    Fixture() {
        CurrentYearText = QStringLiteral("2026");
        CurrentMonthText = QStringLiteral("04");
        QByteArray bytes;
        // April has two records of category 1 and one of category 2; May has one of category 1;
        // category 3 has only a bonus. This spread lets a test tell a month, a bonus, the months
        // together and the whole year apart.
        for (const PayRecord& r : {pay("1", "4", 200000, 10000), pay("1", "4", 180000, 0), pay("2", "4", 90000, 5000),
                                   pay("1", "5", 210000, 10000), pay("3", "賞与1", 300000, 0)})
            bytes += r.pack();
        folder.write(QStringLiteral("2026_Pay.Dat"), bytes);
        // Only categories 1 and 2 get names, so category 3 shows its fallback heading "区分3".
        folder.write(QStringLiteral("Kestrow.ini"), Codec::encode(U("[登録名]\r\n区分1=正社員\r\n区分2=パート\r\n")));
        pdf = folder.file(QStringLiteral("totals.pdf"));
        csv = folder.file(QStringLiteral("totals.csv"));
        // The choosers stand in for file dialogs and read the path when called. They capture this,
        // so they are valid only while the fixture lives.
        ChoosePdfFile = [this](QWidget*) { return pdf; };
        ChooseCsvFile = [this](QWidget*) { return csv; };
        main.resize(1100, 760);
        main.show();
        // The factory has to be registered before open(), because OpenTotals creates the window
        // through it.
        main.RegisterWorkingWindow(WorkingKind::Totals, [](MainWindow* m) { return new TotalsWindow(m); });
    }
    void open() {
        main.OpenTotals();
        window = static_cast<TotalsWindow*>(main.WindowOf(WorkingKind::Totals));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    // Takes the column first and then the row, as the model's Cell does, while index() takes the
    // row first.
    QString cell(int c, int r) const { return window->Model()->Cell(c, r); }
    // The point is in viewport coordinates, so mouse events that use it must be sent to the grid's
    // viewport and not to the grid.
    QPoint cellCentre(int c, int r) const {
        return window->Grid()->visualRect(window->Model()->index(r, c)).center();
    }
    // A combo box emits activated() only for a user's own choice, so the handler is called here
    // after the text is set.
    void choosePeriod(const QString& period) {
        window->PeriodBox()->setCurrentText(period);
        window->OnPeriodChanged();
    }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase once before
// the others.
class TotalsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void openingShowsThisMonth();
    void periodAndYearChanges();
    void labelPressAndTemporaryRename();
    void clearingAndZero();
    void rowHeightAndColumnWidth();
    void printsOnePageAndExportsCsv();
    void printThatWritesNothingSaysSo();
};

void TotalsWindowTest::openingShowsThisMonth() {
    Fixture f;
    f.open();
    QCOMPARE(SumFormState, 2);
    QCOMPARE(f.main.WorkingButton(WorkingKind::Totals)->CaptionColor(), QColor(0, 128, 128));
    QCOMPARE(f.window->YearBox()->currentText(), U("2026"));
    QCOMPARE(f.window->PeriodBox()->currentText(), U("4"));
    QVERIFY(f.main.menuBar()->actions().contains(f.window->WindowMenu()->menuAction()));
    QCOMPARE(f.cell(0, 0), U("4月"));
    QCOMPARE(f.cell(1, 0), U("正社員"));
    QCOMPARE(f.cell(6, 0), U("合計"));
    QCOMPARE(f.cell(0, 26), U("支給額－通勤手当"));
    // Category 1 in April: 200,000 + 180,000. With the 90,000 of category 2 the total column gives
    // 470,000, and item 25 gives 207,000 + 177,000 + 92,000 = 476,000.
    QCOMPARE(f.cell(1, 1), U("380,000"));
    QCOMPARE(f.cell(1, 3), U("10,000"));
    QCOMPARE(f.cell(6, 1), U("470,000"));
    QCOMPARE(f.cell(6, 25), U("476,000"));
    // A category without a record in the period shows "0", not an empty cell.
    QCOMPARE(f.cell(3, 1), U("0"));
    f.window->DisplayNamesBox()->setChecked(false);
    QCOMPARE(f.cell(1, 0), U("区分1"));
    f.window->DisplayNamesBox()->setChecked(true);

    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(f.window->SubWindow()->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/totals-window.png")));

    // A second open raises the same window; closing gives the button its blue again.
    f.main.OpenTotals();
    QCOMPARE(f.main.WindowOf(WorkingKind::Totals), static_cast<WorkingWindow*>(f.window));
    f.window->CloseButton()->clicked();
    // Closing may finish only in the event loop, so the state is polled while events are
    // processed.
    QTRY_COMPARE(SumFormState, 0);
    QCOMPARE(f.main.WorkingButton(WorkingKind::Totals)->CaptionColor(), QColor(0, 0, 255));
}

void TotalsWindowTest::periodAndYearChanges() {
    Fixture f;
    f.open();
    f.choosePeriod(U("賞与1"));
    QCOMPARE(f.cell(0, 0), U("賞与1"));
    QCOMPARE(f.cell(3, 1), U("300,000"));
    QCOMPARE(f.cell(1, 1), U("0"));
    f.choosePeriod(U("年間合計"));
    // The year takes in bonuses: 200,000 + 180,000 + 210,000 for category 1, and with 90,000 and
    // 300,000 the total is 980,000. The months-only period below leaves out the bonus and gives
    // 680,000.
    QCOMPARE(f.cell(1, 1), U("590,000"));
    QCOMPARE(f.cell(6, 1), U("980,000"));
    f.choosePeriod(U("1～12月"));
    QCOMPARE(f.cell(6, 1), U("680,000"));
    f.choosePeriod(U("なし"));  // a typed text of no record
    QCOMPARE(f.cell(6, 1), U("0"));

    // A year change empties the table until a period is chosen.
    f.window->YearBox()->setCurrentText(U("2025"));
    f.window->OnYearChanged();
    f.window->PeriodBox()->hidePopup();
    QCOMPARE(YearText, U("2025"));
    QCOMPARE(f.window->PeriodBox()->currentText(), QString());
    // QCOMPARE treats a null and an empty QString as equal, so this accepts either, but not "0".
    QCOMPARE(f.cell(1, 1), QString());
    QCOMPARE(f.cell(0, 1), U("基本給"));
    f.choosePeriod(U("4"));  // no pay file for 2025: zeros
    QCOMPARE(f.cell(1, 1), U("0"));
}

void TotalsWindowTest::labelPressAndTemporaryRename() {
    Fixture f;
    f.open();
    QTableView* grid = f.window->Grid();
    // A press on the label of a total row leaves renaming disabled; a press on an item label such
    // as row 3 enables it and selects that row's six amounts without the label.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(0, 12));  // "《支給額合計》"
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(0, 12));
    QVERIFY(!f.window->RenameAction()->isEnabled());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(0, 3));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(0, 3));
    QVERIFY(f.window->RenameAction()->isEnabled());
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 6);
    for (const QModelIndex& i : selected) {
        QCOMPARE(i.row(), 3);
        QVERIFY(i.column() >= 1);
    }
    f.messages.answerInput(U("住宅手当"));
    f.window->RenameAction()->trigger();
    QCOMPARE(f.messages.prompts, QStringList({U("項目名を入力して下さい")}));
    QCOMPARE(f.cell(0, 3), U("住宅手当"));
    f.messages.answerInput(QString());  // an empty answer keeps the label
    f.window->RenameAction()->trigger();
    QCOMPARE(f.cell(0, 3), U("住宅手当"));
    // "消去" empties the highlighted row's amounts; the label stays.
    f.window->findChild<QAction*>(QStringLiteral("clearPopupAction"))->trigger();
    QCOMPARE(f.cell(1, 3), QString());
    QCOMPARE(f.cell(6, 3), QString());
    QCOMPARE(f.cell(0, 3), U("住宅手当"));
    // Recalculation puts the row back as "0" and keeps the totals.
    f.window->findChild<QAction*>(QStringLiteral("recalculateAction"))->trigger();
    QCOMPARE(f.cell(1, 3), U("0"));
    // The records hold 390,000 here; with the 10,000 of row 3 cleared, the recalculated sum is
    // 380,000.
    QCOMPARE(f.cell(1, 12), U("380,000"));
    QCOMPARE(f.cell(1, 26), U("380,000"));
}

void TotalsWindowTest::clearingAndZero() {
    Fixture f;
    f.open();
    QTableView* grid = f.window->Grid();
    // A drag from lower right to upper left, then Delete with editing off: nothing changes.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(3, 5));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(1, 1));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.cell(1, 1), U("380,000"));
    // From the label column and the heading row down to an amount: only amounts change.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(0, 0));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, f.cellCentre(2, 2));
    // Editing is still off, as it was for the first Delete. The difference is the direction of the
    // drag: from upper left to lower right the keys write to the selection.
    QTest::keyClick(grid, Qt::Key_0);
    QCOMPARE(f.cell(0, 0), U("4月"));
    QCOMPARE(f.cell(0, 1), U("基本給"));
    QCOMPARE(f.cell(1, 0), U("正社員"));
    QCOMPARE(f.cell(1, 1), U("0"));
    QCOMPARE(f.cell(2, 2), U("0"));
    QCOMPARE(f.cell(3, 1), U("0"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.cell(1, 1), QString());
    QCOMPARE(f.cell(0, 1), U("基本給"));
    // "'0'を代入" on a selection that takes in the labels writes only amounts.
    grid->selectAll();
    f.window->findChild<QAction*>(QStringLiteral("zeroAction"))->trigger();
    QCOMPARE(f.cell(0, 12), U("《支給額合計》"));
    QCOMPARE(f.cell(6, 0), U("合計"));
    QCOMPARE(f.cell(6, 26), U("0"));
    // With editing on the keys edit the current cell only.
    f.window->EditBox()->setChecked(true);
    QVERIFY(f.window->Model()->flags(f.window->Model()->index(4, 2)) & Qt::ItemIsEditable);
    QVERIFY(!(f.window->Model()->flags(f.window->Model()->index(4, 0)) & Qt::ItemIsEditable));
}

void TotalsWindowTest::rowHeightAndColumnWidth() {
    Fixture f;
    f.open();
    QTableView* grid = f.window->Grid();
    QCOMPARE(grid->rowHeight(0), 15);
    f.window->RowHeightSpin()->DownButton()->click();  // the down arrow makes the rows taller
    QCOMPARE(grid->rowHeight(0), 16);
    QCOMPARE(grid->rowHeight(26), 16);
    QCOMPARE(Ini::SumRowHeight(), 16);
    f.window->RowHeightSpin()->UpButton()->click();
    // The up arrow takes back the one pixel, and the stored setting follows at once.
    QCOMPARE(Ini::SumRowHeight(), 15);
    // The height stops at 1.
    Ini::write(Ini::Key::SumRowHeight, 2);
    f.window->FitToMainForm();
    // Despite the arrow directions above, RowHeightDown lowers the height: from 2 it goes to 1,
    // and two more calls leave it there.
    f.window->RowHeightDown();
    f.window->RowHeightDown();
    f.window->RowHeightDown();
    QCOMPARE(f.window->RowHeightSetting(), 1);
    QCOMPARE(grid->rowHeight(5), 1);
    QCOMPARE(Ini::SumRowHeight(), 1);
    Ini::write(Ini::Key::SumRowHeight, -3);  // a stored height below 1 is taken as 1
    f.window->FitToMainForm();
    QCOMPARE(grid->rowHeight(5), 1);
    Ini::write(Ini::Key::SumRowHeight, 15);

    // The width bar sets the data columns and keeps the width for the next window.
    f.window->WidthBar()->setValue(110);
    QCOMPARE(grid->columnWidth(3), 110);
    QCOMPARE(grid->columnWidth(0), 120);
    QCOMPARE(Ini::SumColWidth(), 110);
    f.window->CloseButton()->clicked();
    QTRY_COMPARE(SumFormState, 0);
    f.open();
    QCOMPARE(f.window->Grid()->columnWidth(6), 110);
    QCOMPARE(f.window->WidthBar()->value(), 110);
    // A stored width beyond the bar's range moves a new window's bar to its end, which sets the columns.
    f.window->CloseButton()->clicked();
    QTRY_COMPARE(SumFormState, 0);
    Ini::write(Ini::Key::SumColWidth, 130);
    f.open();
    QCOMPARE(f.window->WidthBar()->value(), 110);
    QCOMPARE(f.window->Grid()->columnWidth(1), 110);
    QCOMPARE(Ini::SumColWidth(), 110);
}

void TotalsWindowTest::printsOnePageAndExportsCsv() {
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is installed; this case needs the PDF output");
    Fixture f;
    f.open();
    // Cancel prints nothing.
    f.messages.answer(false);
    f.window->PrintButton()->clicked();
    QCOMPARE(f.messages.texts().last(), U("表のデータをＢ５紙横置きに印刷します"));
    QVERIFY(!QFile::exists(f.pdf));
    f.window->PrintButton()->clicked();
    QList<QSizeF> pages = PdfPages(f.pdf);
    QCOMPARE(pages.size(), 1);
    // This is the JIS size, 257 by 182 mm: 257 / 25.4 * 72 = 728.5 points. ISO B5 is smaller and
    // would fail. The one-point margin allows for rounding in the file.
    QVERIFY(qAbs(pages[0].width() - 728.5) < 1 && qAbs(pages[0].height() - 515.9) < 1);  // B5 landscape
    f.window->A4Button()->setChecked(true);
    f.window->PrintButton()->clicked();
    QCOMPARE(f.messages.texts().last(), U("表のデータをＡ４紙横置きに印刷します"));
    pages = PdfPages(f.pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(qAbs(pages[0].width() - 841.9) < 1 && qAbs(pages[0].height() - 595.3) < 1);  // A4 landscape

    // The page as printed, at 150 dpi, for a look.
    QImage page(Round(297 / 25.4 * 150), Round(210 / 25.4 * 150), QImage::Format_RGB32);
    // The resolution must be set before the painter starts, since the painter takes its scale from
    // the device. An A4 page at 150 dpi is about 1754 by 1240 pixels.
    page.setDotsPerMeterX(Round(150 / 0.0254));
    page.setDotsPerMeterY(Round(150 / 0.0254));
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&page);
        f.window->PaintTable(painter);
    }
    QVERIFY(page.save(QStringLiteral(KESTROW_TEST_OUTPUT "/totals-page-a4.png")));

    // CSV: the grid lines; an existing file is replaced only after OK.
    f.window->findChild<QAction*>(QStringLiteral("csvAction"))->trigger();
    const QByteArray written = f.folder.read(QStringLiteral("totals.csv"));
    QCOMPARE(written, CsvFileContent(f.window->Model()->CsvRows()));
    QVERIFY(written.startsWith(Codec::encode(U("\"4月\",\"正社員\",\"パート\",\"区分3\""))));
    f.folder.write(QStringLiteral("totals.csv"), "old");
    f.messages.answer(false);
    f.window->ExportCsvCommand();
    QCOMPARE(f.messages.texts().last(), U("上書きしますか？"));
    // A refusal must leave the old bytes untouched; the export after it, accepted, must give the
    // same bytes as the first one.
    QCOMPARE(f.folder.read(QStringLiteral("totals.csv")), QByteArray("old"));
    f.window->ExportCsvCommand();
    QCOMPARE(f.folder.read(QStringLiteral("totals.csv")), written);
}

// A printout cut short (here by a full disk) is no printout: the user is told, the PDF file named.
void TotalsWindowTest::printThatWritesNothingSaysSo() {
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is installed; this case needs the PDF output");
    Fixture f;
    f.open();
    const QString failed = U("PDF ファイル ") + QDir::toNativeSeparators(f.pdf) + U(" を書き込めませんでした");
    {
        // The disk counts as full only while this object lives, so it needs a name and a block of
        // its own; the print after the block succeeds.
        const FullDisk full(600);
        f.window->PrintButton()->clicked();
    }
    QCOMPARE(f.messages.texts().last(), failed);
    // A whole printout gives no message after the question.
    f.window->PrintButton()->clicked();
    QCOMPARE(f.messages.texts().last(), U("表のデータをＢ５紙横置きに印刷します"));
    QCOMPARE(PdfPages(f.pdf).size(), 1);
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_MAIN(TotalsWindowTest)
#include "totalswindow_test.moc"
