/*
 * Prints and previews the data table and reads the resulting PDF back to check pages, paper sizes
 * and texts. Every case builds a Fixture that writes employees and settings, directs the output to
 * one PDF file and opens the data table. The preview cases replace ShowPreviewWindow, so their
 * lambda acts on the preview in place of its modal loop; after it the command puts the whole table
 * back into the grid. Questions are answered from the message queue, and with yes once it is
 * empty. printed() deletes the PDF, so file checks and page sizes come before it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "DataGrid.h"
#include "DataTableWindow.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PageFile.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "PrintPreviewWindow.h"
#include "PrinterSetup.h"
#include "Records.h"
#include "ReportOutput.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Codec.h"
#include "TestFolder.h"
#include "TextFormats.h"

using namespace kestrow;

namespace {

// A text as compared with what pdftotext reads back: without blanks (full-width ones included), as a
// layout may space columns any way. Nothing else is folded: a kanji must read back as itself, not
// as a Kangxi radical of the same glyph.
QString Flat(const QString& text) {
    QString t = text;
    // Only with the Unicode option does \s match the full-width blank U+3000 that the headings
    // contain.
    t.remove(QRegularExpression(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption));
    return t;
}

struct PdfPage {
    QString text;  // flattened
    // The wanted text is flattened as well, so callers can pass headings with their blanks; text
    // itself has to be flat already.
    bool has(const QString& t) const { return text.contains(Flat(t)); }
    QString left(int n) const { return text.left(n); }
};

// The texts of every page of a PDF file, read back with pdftotext.
QList<PdfPage> PdfTexts(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A missing tool, a run over 60 seconds or a failed one all give an empty list, which the
    // checks on the page count then report.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    // pdftotext ends every page with a form feed, so three pages split into four pieces; the empty
    // last one is dropped.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    QList<PdfPage> out;
    for (const QString& page : pages) out.append(PdfPage{Flat(page)});
    return out;
}

// The MediaBox sizes in points of the pages of a PDF file.
QList<QSizeF> PdfPageSizes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Searches the raw bytes, so it finds only page boxes written in plain text with the origin 0
    // 0. Latin-1 maps each byte to one character, so binary parts cannot upset the decoding.
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    QList<QSizeF> sizes;
    for (auto it = box.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

// JIS B5 is 257 x 182 mm: 257 / 25.4 x 72 = 728.5 points and 182 / 25.4 x 72 = 515.9. A tolerance
// of 1 point allows for rounding and still tells it from A4 and ISO B5.
bool IsB5Landscape(const QSizeF& s) { return qAbs(s.width() - 728.5) < 1 && qAbs(s.height() - 515.9) < 1; }
bool IsA4Landscape(const QSizeF& s) { return qAbs(s.width() - 841.9) < 1 && qAbs(s.height() - 595.3) < 1; }

// Gives 佐藤1, 田中2 and so on; after ten the family names repeat and the number keeps each name
// distinct, as 11 gives 佐藤11. IDs start at 1, or the index would be negative. 佐藤1 is also found
// inside 佐藤11, so its absence cannot be tested on a page that has 11.
QString NameOf(int id) {
    static const char* family[] = {"佐藤", "田中", "鈴木", "高橋", "伊藤", "渡辺", "山本", "中村", "小林", "加藤"};
    return U(family[(id - 1) % 10]) + QString::number(id);
}

// A data folder with `people` employees of category 1 ("正社員") and their May pay, and a main window
// with the data table and its printing registered. Prints go to one PDF file.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;
    DataTableWindow* window = nullptr;
    QString pdf;

    // ini is appended to the base settings as encoded bytes, so it has to start with its own
    // section. Everything is written before the window opens, as the paper and column width of the
    // settings are in effect from then on.
    explicit Fixture(int people, const QByteArray& ini = {}) {
        CurrentYearText = QStringLiteral("2026");
        CurrentMonthText = QStringLiteral("05");
        QByteArray names, infos, pay;
        for (int id = 1; id <= people; ++id) {
            NameRecord n;
            n.id.setText(FormatId3(id));
            n.name.setText(NameOf(id));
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
            // Pay depends on the ID so that a printed figure identifies its employee: 002 has
            // 202,000, less a fiftieth of 4,040, net 197,960.
            const int basic = 200000 + id * 1000;
            p.setValue(1, FormatThousands(basic));
            p.setValue(12, FormatThousands(basic));
            p.setValue(16, FormatThousands(basic / 50));
            p.setValue(24, FormatThousands(basic / 50));
            p.setValue(25, FormatThousands(basic - basic / 50));
            pay += p.pack();
        }
        folder.write(NameFileName, names);
        folder.write(InfoFileName, infos);
        folder.write(QStringLiteral("2026") + PayFileSuffix, pay);
        folder.write(QStringLiteral("Kestrow.ini"),
                     Codec::encode(U("[登録名]\r\n区分1=正社員\r\n[Footer]\r\nFooter=株式会社ケストロウ\r\n")) + ini);
        pdf = folder.file(QStringLiteral("print.pdf"));
        ChoosePdfFile = [this](QWidget*) { return pdf; };
        main.RegisterDataTable([](MainWindow* m, int left, int top) { return new DataTableWindow(m, left, top); });
        main.resize(1200, 800);
        main.show();
        if (!QTest::qWaitForWindowExposed(&main)) qWarning("main window not exposed");
        main.OpenDataTable();
        window = static_cast<DataTableWindow*>(main.WindowOf(WorkingKind::DataTable));
    }
    ~Fixture() {
        // The hooks are global and may still hold lambdas that refer to locals of the finished
        // case, so the normal behaviour is put back.
        ShowPreviewWindow = [](PrintPreviewWindow& w) { w.exec(); };
        DataTableHooks().payslipSelection = nullptr;
    }

    DataTableModel& grid() const { return window->Model(); }
    PanelButton* button(const char* name) const { return window->findChild<PanelButton*>(QString::fromLatin1(name)); }
    QRadioButton* radio(const char* name) const { return window->findChild<QRadioButton*>(QString::fromLatin1(name)); }
    QString perPage() const { return window->findChild<QLineEdit*>(QStringLiteral("columnsPerPageBox"))->text(); }
    void setPerPage(int k) const { window->findChild<QLineEdit*>(QStringLiteral("columnsPerPageBox"))->setText(QString::number(k)); }
    // Reads the pages and removes the file, so a later check for its existence speaks of the next
    // print only. Page sizes have to be read before this call.
    QList<PdfPage> printed() {
        QList<PdfPage> pages = PdfTexts(pdf);
        QFile::remove(pdf);
        return pages;
    }
    // Includes column 0; comparing this list before and after a preview shows that the whole
    // table, with names and order, has returned.
    QStringList headings() const {
        QStringList h;
        for (int c = 0; c < grid().ColCount(); ++c) h << grid().Cell(c, 0);
        return h;
    }
};

}  // namespace

class DataTablePrintingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        InstallFontSubstitutions();
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is installed; these cases need the PDF output");
    }
    void tablePrintsPagesOfColumnsOnB5AndA4();
    void personYearPrintsTheNameInItsHeader();
    void payslipsTwoToASheet();
    void pagePreviewPagesAndPrints();
    void previewZoomStopsAtItsLimits();
    void payslipPreview();
    void zeroColumnsPerPageIsRefused();
    void restoreKeepsThePageWidthOfTheFile();
    void payslipSelectionPrintsTheChosenIds();
    void printerSetupChoosesThePaper();
};

// 25 employees and "合計" at 10 columns a page print on 3 sheets; A4 takes 12 columns a page.
void DataTablePrintingTest::tablePrintsPagesOfColumnsOnB5AndA4() {
    Fixture f(25);
    // The title column, 25 employees and "合計". The 26 data columns fill sheets of 10, 10 and 6 at
    // 10 a page, of 12, 12 and 2 at 12 a page, and two full sheets at 13.
    QCOMPARE(f.grid().ColCount(), 27);
    QCOMPARE(f.perPage(), QStringLiteral("10"));  // Trunc(750 / 73)

    // The one queued no goes to the first confirmation; the second click finds the queue empty and
    // is confirmed.
    f.messages.answer(false);
    f.button("printButton")->clicked();
    QCOMPARE(f.messages.texts().last(), U("Ｂ５紙に3枚印刷します"));
    QVERIFY(!QFile::exists(f.pdf));

    f.button("printButton")->clicked();
    const QList<QSizeF> sizes = PdfPageSizes(f.pdf);
    QCOMPARE(sizes.size(), 3);
    QVERIFY(IsB5Landscape(sizes[0]));
    QList<PdfPage> pages = f.printed();
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages[0].has(U("正社員　2026年 5月")), qPrintable(pages[0].left(300)));
    QVERIFY(pages[0].has(NameOf(10)));
    QVERIFY2(pages[0].has(NameOf(7)), qPrintable(pages[0].left(300)));  // 山本7: 山 shares its glyph with a radical
    QVERIFY(!pages[0].has(NameOf(11)));
    QVERIFY(pages[0].has(U("《支給額合計》")));
    QVERIFY(pages[0].has(QStringLiteral("201,000")));
    QVERIFY(pages[2].has(NameOf(25)) && pages[2].has(U("合計")));

    // Checking a paper button works out the columns per page again. That is why the 13 further
    // down is set after the change back to B5.
    f.radio("a4Button")->setChecked(true);
    QCOMPARE(f.perPage(), QStringLiteral("12"));
    f.window->Action("printTableAction")->trigger();
    QCOMPARE(f.messages.texts().last(), U("Ａ４紙に3枚印刷します"));
    QVERIFY(IsA4Landscape(PdfPageSizes(f.pdf).value(0)));
    pages = f.printed();
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[0].has(NameOf(12)) && !pages[0].has(NameOf(13)));

    // Without the category in the header.
    Ini::write(Ini::Key::HeaderWithCategory, false);
    f.radio("b5Button")->setChecked(true);
    f.setPerPage(13);
    f.window->PrintTableCommand();
    QCOMPARE(f.messages.texts().last(), U("Ｂ５紙に2枚印刷します"));
    pages = f.printed();
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].has(U("2026年 5月")) && !pages[0].has(U("正社員")));
}

void DataTablePrintingTest::personYearPrintsTheNameInItsHeader() {
    Fixture f(3);
    f.window->findChild<QComboBox*>(QStringLiteral("idBox"))->setEditText(QStringLiteral("002"));
    QVERIFY(f.grid().Cell(0, 0).endsWith(U("殿")));
    f.window->PrintTableCommand();
    QCOMPARE(PrintMode, 1);
    const QList<PdfPage> pages = f.printed();
    QVERIFY(!pages.isEmpty());
    QVERIFY2(pages[0].has(U("正社員　2026年 ") + NameOf(2) + U("殿")), qPrintable(pages[0].left(300)));
    QVERIFY(pages[0].has(U("1月")));

    // Payslips need the month view.
    f.button("payslipButton")->clicked();
    QCOMPARE(f.messages.texts().last(), U("月別表示にして下さい"));
    QVERIFY(!QFile::exists(f.pdf));
}

// Payslips of 5 employees: "合計" left out gives 5 payslips on 3 sheets, the last with the left one
// only; a grid of one data column prints one payslip from the table print command.
void DataTablePrintingTest::payslipsTwoToASheet() {
    Fixture f(5);
    // Starts on A4 so that the switch to B5, which the payslip command makes even when the user
    // cancels, can be seen.
    f.radio("a4Button")->setChecked(true);
    // No to the total column, then Cancel: nothing printed, the column is back.
    f.messages.answer(false);
    f.messages.answer(false);
    f.button("payslipButton")->clicked();
    QCOMPARE(f.messages.texts().mid(f.messages.texts().size() - 2),
             (QStringList{U("合計データを明細書として印刷しますか？"), U("表のデータを明細書として印刷します\r\nＢ５紙を 3枚セットして下さい。")}));
    QVERIFY(f.radio("b5Button")->isChecked());
    QVERIFY(!QFile::exists(f.pdf));
    // The title column, 5 employees and "合計": the total column is left out for printing and is
    // back afterwards, whether or not anything was printed.
    QCOMPARE(f.grid().ColCount(), 7);
    QCOMPARE(f.grid().Cell(6, 0), U("合計"));

    f.messages.answer(false);
    f.button("payslipButton")->clicked();
    QCOMPARE(PrintMode, 2);
    QCOMPARE(f.grid().Cell(6, 0), U("合計"));
    QVERIFY(IsB5Landscape(PdfPageSizes(f.pdf).value(0)));
    QList<PdfPage> pages = f.printed();
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages[0].has(U("2026年 5月　") + NameOf(1) + U("殿")), qPrintable(pages[0].left(400)));
    QVERIFY(pages[0].has(NameOf(2) + U("殿")));
    QVERIFY(pages[0].has(U("株式会社ケストロウ")));
    QVERIFY(pages[0].has(QStringLiteral("197,960")));  // net pay of employee 2
    QVERIFY(pages[2].has(U("2026年 5月　") + NameOf(5) + U("殿")) && !pages[2].has(U("2026年 5月　合計")));

    // Yes: 6 payslips, the sixth the total without "殿".
    f.messages.answer(true);
    f.button("payslipButton")->clicked();
    QCOMPARE(f.messages.texts().last(), U("表のデータを明細書として印刷します\r\nＢ５紙を 3枚セットして下さい。"));
    pages = f.printed();
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[2].has(U("2026年 5月　合計")) && !pages[2].has(U("合計殿")));

    // One data column: the table print command prints it as one payslip on B5.
    f.grid().SetColCount(2);
    // Two columns leave the titles and employee 1. A4 is chosen again to show that this path also
    // goes to B5.
    f.radio("a4Button")->setChecked(true);
    f.button("printButton")->clicked();
    QCOMPARE(f.messages.texts().last(), U("表のデータを明細書としてＢ５用紙に印刷します"));
    QVERIFY(f.radio("b5Button")->isChecked());
    pages = f.printed();
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].has(NameOf(1) + U("殿")) && !pages[0].has(NameOf(2)));
}

// A table of 3 pages: paging through the page file, printing the shown page or all pages; the grid
// holds the whole table afterwards.
void DataTablePrintingTest::pagePreviewPagesAndPrints() {
    Fixture f(25);
    const QStringList whole = f.headings();
    QStringList seen;
    int openWhileShown = 0;
    ShowPreviewWindow = [&](PrintPreviewWindow& w) {
        openWhileShown = PreviewOpen;
        QCOMPARE(w.PaperText(), U("Ｂ５"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("pageCountLabel"))->text(), QStringLiteral("3"));
        QCOMPARE(f.grid().ColCount(), 11);
        QVERIFY(!f.button("payslipPreviewButton")->isEnabled());
        // Each entry is the page number and the first employee on it, so page number and grid
        // contents are checked to move together: 1 with 佐藤1, 3 with 佐藤21, 2 with 佐藤11. The third
        // Next finds no page after 3 and stays there.
        seen << QString::number(w.ShownPage()) + f.grid().Cell(1, 0);
        w.NextButton()->clicked();
        w.NextButton()->clicked();
        seen << QString::number(w.ShownPage()) + f.grid().Cell(1, 0);
        w.NextButton()->clicked();
        seen << QString::number(w.ShownPage());
        w.PreviousButton()->clicked();
        seen << QString::number(w.ShownPage()) + f.grid().Cell(1, 0);
        // Page 2 is shown at this point, so the PDF has to hold employees 11 to 20 only.
        w.ShownPageButton()->setChecked(true);
        w.PrintButton()->clicked();
    };
    f.button("previewButton")->clicked();
    QCOMPARE(openWhileShown, 1);
    QCOMPARE(seen, (QStringList{QStringLiteral("1") + NameOf(1), QStringLiteral("3") + NameOf(21), QStringLiteral("3"),
                                QStringLiteral("2") + NameOf(11)}));
    QCOMPARE(PreviewOpen, 0);
    QVERIFY(!f.folder.exists(PageFile::FileName));
    QCOMPARE(f.headings(), whole);
    QVERIFY(f.button("payslipPreviewButton")->isEnabled());
    QList<PdfPage> pages = f.printed();
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].has(NameOf(11)) && pages[0].has(NameOf(20)) && !pages[0].has(NameOf(10)));

    // All pages: 3 sheets.
    ShowPreviewWindow = [](PrintPreviewWindow& w) {
        // Paging to page 2 first shows that the page on display has no effect when all pages are
        // chosen, which is the state at opening.
        w.NextButton()->clicked();
        QVERIFY(w.AllPagesButton()->isChecked());
        w.PrintButton()->clicked();
    };
    f.window->Action("pagePreviewMainAction")->trigger();
    QCOMPARE(f.printed().size(), 3);
    QCOMPARE(f.headings(), whole);

    // Cancel at the confirmation: nothing printed, the table is still put back.
    f.messages.answer(false);
    // The lambda set above is still in place and clicks print again; this time the queued no stops
    // it at the confirmation.
    f.window->PagePreview();
    QVERIFY(!QFile::exists(f.pdf));
    QCOMPARE(f.headings(), whole);

    // One page: no paging and no print options; a table narrower than a page shows empty columns.
    Fixture small(4);
    ShowPreviewWindow = [&](PrintPreviewWindow& w) {
        QVERIFY(w.PrintOptions()->isHidden());
        QVERIFY(w.NextButton()->isHidden() && w.PreviousButton()->isHidden());
        QCOMPARE(small.grid().ColCount(), 11);
        QVERIFY(small.grid().Cell(10, 0).isEmpty());
        w.close();
    };
    small.window->PagePreview();
    QCOMPARE(small.grid().ColCount(), 6);
}

void DataTablePrintingTest::previewZoomStopsAtItsLimits() {
    Fixture f(12);
    QFont font = f.window->Grid()->font();
    font.setPointSize(9);
    f.window->Grid()->setFont(font);
    ShowPreviewWindow = [&](PrintPreviewWindow& w) {
        QCOMPARE(w.Image().size(), PreviewImageSize(false, true, ScreenScale, 1.0));
        // Glyph position 2 goes with a button at its limit and 1 with a usable one. The preview
        // opens at full size, so the click on zoom-in changes nothing.
        QCOMPARE(w.ZoomInButton()->GlyphPosition(), 2);
        w.ZoomInButton()->clicked();
        QCOMPARE(w.Zoom(), 1.0);
        QList<double> zooms;
        // Five clicks for four steps from 1.0: the fifth has to stay at 0.6.
        for (int i = 0; i < 5; ++i) {
            w.ZoomOutButton()->clicked();
            zooms << w.Zoom();
        }
        QCOMPARE(zooms, (QList<double>{0.9, 0.8, 0.7, 0.6, 0.6}));
        QVERIFY(!w.ZoomOutButton()->isEnabled());
        QCOMPARE(w.ZoomOutButton()->GlyphPosition(), 2);
        QCOMPARE(w.ImageFont().pointSize(), 4);  // Trunc((9 - 1) x 0.6)
        QCOMPARE(w.Image().size(), PreviewImageSize(false, true, ScreenScale, 0.6));
        w.ZoomInButton()->clicked();
        QVERIFY(w.ZoomOutButton()->isEnabled() && w.ZoomInButton()->isEnabled());
        QCOMPARE(w.ZoomOutButton()->GlyphPosition(), 1);
        for (int i = 0; i < 3; ++i) w.ZoomInButton()->clicked();
        QCOMPARE(w.Zoom(), 1.0);
        QVERIFY(!w.ZoomInButton()->isEnabled());
        QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT));
        QVERIFY(w.Image().save(QStringLiteral(KESTROW_TEST_OUTPUT "/datatable-preview.png")));
        w.close();
    };
    f.window->PagePreview();
    QCOMPARE(f.grid().ColCount(), 14);
}

// The payslip preview shows the first data column as "Ｂ６"; with [User] 勤務データ missing the
// work-day rows go; the whole table and the full name come back after it.
void DataTablePrintingTest::payslipPreview() {
    Fixture f(3);
    QCOMPARE(f.grid().RowCount(), 32);
    // Eight two-byte characters, of which the page file keeps six. The headings compared after the
    // preview therefore match only if the full name is kept somewhere besides that file.
    f.grid().SetCell(1, 0, U("渡辺あいうえおか"));  // 16 bytes: cut to 12 in the page file
    const QStringList whole = f.headings();
    ShowPreviewWindow = [&](PrintPreviewWindow& w) {
        QCOMPARE(w.PaperText(), U("Ｂ６"));
        QCOMPARE(PrintMode, 2);
        QCOMPARE(f.grid().ColCount(), 2);
        QCOMPARE(f.grid().RowCount(), 28);
        // The name has moved from the grid into PrintHeader, which has it in full.
        QVERIFY(f.grid().Cell(1, 0).isEmpty());
        QCOMPARE(f.window->PrintHeader, U("2026年 5月　渡辺あいうえおか殿"));
        QVERIFY(w.PrintOptions()->isHidden());
        QVERIFY(!f.button("previewButton")->isEnabled());
        QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT));
        QVERIFY(w.Image().save(QStringLiteral(KESTROW_TEST_OUTPUT "/payslip-preview.png")));
        w.PrintButton()->clicked();
    };
    f.button("payslipPreviewButton")->clicked();
    QVERIFY(!ShowWorkData);
    QCOMPARE(f.headings(), whole);
    QCOMPARE(f.grid().Cell(2, 0), NameOf(2));
    QVERIFY(f.button("previewButton")->isEnabled());
    const QList<PdfPage> pages = f.printed();
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].has(U("渡辺あいうえおか殿")), qPrintable(pages[0].left(300)));
    QVERIFY(pages[0].has(U("株式会社ケストロウ")));
    QVERIFY(!pages[0].has(U("労働日数")));

    // The per-employee year has no payslip preview.
    f.window->findChild<QComboBox*>(QStringLiteral("idBox"))->setEditText(QStringLiteral("002"));
    f.window->PayslipPreview();
    QCOMPARE(f.messages.texts().last(), U("月別表示にして下さい"));
}

void DataTablePrintingTest::zeroColumnsPerPageIsRefused() {
    Fixture f(3);
    bool shown = false;
    // Set although no preview is expected: the default would enter a modal loop and stop the test
    // there if one did open.
    ShowPreviewWindow = [&](PrintPreviewWindow& w) {
        shown = true;
        w.close();
    };
    f.setPerPage(0);
    f.window->PagePreview();
    QCOMPARE(f.messages.texts().last(), U("１ページの印刷列数が０列です\r\n列幅を狭くして下さい"));
    f.window->PrintTableCommand();
    QCOMPARE(f.messages.texts().last(), U("１ページの印刷列数が０列です\r\n列幅を狭くして下さい"));
    QVERIFY(!shown);
    QVERIFY(!f.folder.exists(PageFile::FileName));
    QVERIFY(!QFile::exists(f.pdf));
    QCOMPARE(f.grid().ColCount(), 5);
}

// Columns so wide that A4 holds one a page and B5 none: printing the page shown prints it as a
// payslip, which switches the paper to B5; the table still comes back at the page width the file
// was written with.
void DataTablePrintingTest::restoreKeepsThePageWidthOfTheFile() {
    // The columns are 800 wide: at 73 the B5 sheet takes Trunc(750 / 73) = 10, at 800 Trunc(750 /
    // 800) = 0. A4 is wide enough for one.
    Fixture f(2, Codec::encode(U("[ColWidths]\r\nInput=800\r\n[User]\r\n印刷設定=A\r\n")));
    QVERIFY(f.radio("a4Button")->isChecked());
    QCOMPARE(f.perPage(), QStringLiteral("1"));
    const QStringList whole = f.headings();
    ShowPreviewWindow = [&](PrintPreviewWindow& w) {
        QCOMPARE(f.grid().ColCount(), 2);
        w.ShownPageButton()->setChecked(true);
        w.PrintButton()->clicked();
    };
    f.window->PagePreview();
    QVERIFY(f.radio("b5Button")->isChecked());
    QCOMPARE(f.perPage(), QStringLiteral("0"));
    // The box now says 0, so a restore that took its page width from there could not rebuild the
    // three data columns.
    QCOMPARE(f.headings(), whole);
    QCOMPARE(f.printed().size(), 1);
}

// The payslip selection hands back the IDs to print and the number of runs.
void DataTablePrintingTest::payslipSelectionPrintsTheChosenIds() {
    Fixture f(6);
    // With this box checked the payslip command asks the payslipSelection hook which employees to
    // print.
    f.window->findChild<QCheckBox*>(QStringLiteral("idWindowBox"))->setChecked(true);
    QStringList printedRuns;
    // Called once per run, so its count gives the number of copies. Both runs go to the same path,
    // and the PDF holds one of them: three payslips on 2 sheets.
    ChoosePdfFile = [&](QWidget*) {
        printedRuns << f.pdf;
        return f.pdf;
    };
    // The hook gets PrintMode 3 and sets it to 2 to have the payslips printed; the second hook
    // below leaves it at 3, and the command ends without asking for a file.
    DataTableHooks().payslipSelection = [&](DataTableWindow&, QStringList& ids) {
        QCOMPARE(PrintMode, 3);
        QCOMPARE(PrintMonthText, QStringLiteral("5"));
        QCOMPARE(PrintCategoryText, QStringLiteral("1"));
        QCOMPARE(YearText, QStringLiteral("2026"));
        ids << QStringLiteral("005") << QStringLiteral("002") << QStringLiteral("003");
        PayslipCopies = 2;
        PrintMode = 2;
    };
    f.button("payslipButton")->clicked();
    QCOMPARE(printedRuns.size(), 2);
    QCOMPARE(f.headings(), (QStringList{U("5月　"), NameOf(5), NameOf(2), NameOf(3)}));
    const QList<PdfPage> pages = f.printed();
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].has(NameOf(5) + U("殿")) && pages[0].has(NameOf(2) + U("殿")));
    QVERIFY(pages[1].has(NameOf(3) + U("殿")) && !pages[1].has(U("5月　合計")));

    // Closed without printing: nothing printed.
    printedRuns.clear();
    DataTableHooks().payslipSelection = [](DataTableWindow&, QStringList&) {};
    f.button("payslipButton")->clicked();
    QVERIFY(printedRuns.isEmpty());
    QCOMPARE(PrintMode, 3);
}

void DataTablePrintingTest::printerSetupChoosesThePaper() {
    Fixture f(2);
    // Fixture does not restore this global hook, so the case keeps the previous value and puts it
    // back itself.
    const auto dialog = ShowPrinterDialog;
    int dialogs = 0;
    ShowPrinterDialog = [&](QWidget*) { ++dialogs; };
    // The printer is set to A4 while the window still shows B5, so that only the dialog path can
    // bring the two into line: cancelling keeps B5, confirming takes A4 with its 12 columns.
    SetupPrinterA4Landscape();
    f.messages.answer(false);
    f.button("printerButton")->clicked();
    QCOMPARE(f.messages.texts().last(), U("プリンターを変更します"));
    QCOMPARE(dialogs, 0);
    QVERIFY(f.radio("b5Button")->isChecked());
    f.window->Action("printerSetupAction")->trigger();
    QCOMPARE(dialogs, 1);
    QCOMPARE(PaperSize, PaperCodeA4);
    QVERIFY(f.radio("a4Button")->isChecked());
    QCOMPARE(f.perPage(), QStringLiteral("12"));
    QCOMPARE(f.button("printerButton")->toolTip(), PrinterHint());
    ShowPrinterDialog = dialog;
}

QTEST_MAIN(DataTablePrintingTest)
#include "datatableprinting_test.moc"
