/*
 * Checks how the shared printer is set up for landscape B5 and A4, which canvas font the settings
 * give, and what page size ends up in a PDF. The cases work on the one printer behind
 * SharedPrinter, so they first put it into a known paper and orientation or run a setup function.
 * They need PDF output and are skipped as a whole where a default printer exists.
 */
#include "PrinterSetup.h"

#include "Errors.h"
#include "Globals.h"
#include "Settings.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

using namespace kestrow;

namespace {

using Setup = void (*)();

// The page size in points of every page of a PDF file, as its MediaBox entries state it.
QList<QSizeF> PdfPageSizes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Latin-1 maps each byte to one character, so the binary parts of the file do not disturb the
    // search. Boxes are found where they stand as plain text and start at 0 0; an unreadable file
    // gives an empty list.
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    QList<QSizeF> sizes;
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

// Puts the shared printer into a given paper and orientation, as another program part might leave it.
void LeavePrinterAt(QPageSize::PageSizeId id, QPageLayout::Orientation orientation) {
    SharedPrinter().setPageSize(QPageSize(id));
    SharedPrinter().setPageOrientation(orientation);
}

}  // namespace

class PrinterSetupTest : public QObject {
    Q_OBJECT
private slots:
    // A skip in initTestCase passes over all cases of the class, not just this function.
    void initTestCase() {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed; these cases need the PDF output");
    }
    // Qt Test calls init and cleanup around each data row as well, so a row starts with a new
    // folder and with PrinterIndex back at -1, even after the case that sets bad indexes.
    void init() {
        folder_.emplace();
        PrinterIndex = -1;
    }
    void cleanup() { folder_.reset(); }

    void landscapeOnTheChosenPaper_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("startOrientation");
        QTest::addColumn<int>("page");
        // The value GetPrinterPaperSize has to return, 13 in the B5 rows and 9 in the A4 rows. The
        // enums travel as int and are cast back in the test.
        QTest::addColumn<int>("code");
        QTest::addColumn<QSizeF>("mm");
        const Setup b5 = SetupPrinterB5Landscape, a4 = SetupPrinterA4Landscape;
        const int portrait = QPageLayout::Portrait, landscape = QPageLayout::Landscape;
        QTest::newRow("B5 from A4 portrait") << b5 << int(QPageSize::A4) << portrait << int(QPageSize::JisB5) << 13
                                             << QSizeF(257, 182);
        QTest::newRow("B5 from Letter landscape") << b5 << int(QPageSize::Letter) << landscape
                                                  << int(QPageSize::JisB5) << 13 << QSizeF(257, 182);
        QTest::newRow("A4 from B5 landscape") << a4 << int(QPageSize::JisB5) << landscape << int(QPageSize::A4) << 9
                                              << QSizeF(297, 210);
        // The paper is already right here, so this row fails if the setup leaves the orientation
        // alone.
        QTest::newRow("A4 from A4 portrait") << a4 << int(QPageSize::A4) << portrait << int(QPageSize::A4) << 9
                                             << QSizeF(297, 210);
    }
    void landscapeOnTheChosenPaper() {
        QFETCH(Setup, setup);
        QFETCH(int, start);
        QFETCH(int, startOrientation);
        QFETCH(int, page);
        QFETCH(int, code);
        QFETCH(QSizeF, mm);
        LeavePrinterAt(QPageSize::PageSizeId(start), QPageLayout::Orientation(startOrientation));
        setup();
        const QPageLayout layout = SharedPrinter().pageLayout();
        QCOMPARE(SharedPrinter().outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(int(layout.pageSize().id()), page);
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        // In landscape the rectangle has its long side as width, 257 x 182 for B5. Rounding to
        // whole millimetres absorbs the fractions left by converting the paper size.
        QCOMPARE(layout.fullRect(QPageLayout::Millimeter).size().toSize(), mm.toSize());
        QCOMPARE(GetPrinterPaperSize(-1), code);
        QCOMPARE(int(SharedPrinter().pageLayout().pageSize().id()), page);  // reading keeps the paper
    }

    void printerThatCannotBeSelectedStopsThePrintout() {
        // The first index is one past the last printer, 0 when there are none; the second lies
        // below -1, which the other cases use with success. Both must throw instead of falling
        // back to some other printer.
        for (const int index : {int(QPrinterInfo::availablePrinters().size()), -2}) {
            PrinterIndex = index;
            QVERIFY_THROWS_EXCEPTION(KestrowError, SetupPrinterB5Landscape());
            QVERIFY_THROWS_EXCEPTION(KestrowError, GetPrinterPaperSize(index));
        }
    }

    void canvasFontFromTheSettings_data() {
        QTest::addColumn<QString>("name");   // empty: not set
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::newRow("defaults") << QString() << QString() << QStringLiteral("ＭＳ ゴシック") << 9;
        QTest::newRow("chosen") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("12") << QStringLiteral("ＭＳ 明朝")
                                << 12;
        // A size without digits reads as 0 and not as the default 9. The family is the default
        // again, so the name written by the row before must not carry over.
        QTest::newRow("size without digits") << QString() << QStringLiteral("大") << QStringLiteral("ＭＳ ゴシック") << 0;
    }
    void canvasFontFromTheSettings() {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(QString, family);
        QFETCH(int, points);
        ScriptedMessages messages;
        // An empty column leaves the key unwritten, so the defaults row tests a missing setting
        // and not an empty one.
        if (!name.isEmpty()) WriteIniString(QStringLiteral("Font"), QStringLiteral("Name"), name);
        if (!size.isEmpty()) WriteIniString(QStringLiteral("Font"), QStringLiteral("Size"), size);
        SetupPrinterA4Landscape();
        const QFont font = PrinterCanvasFont();
        QCOMPARE(font.family(), family);
        QCOMPARE(PrinterCanvasFontSize(), points);
        // A size of 0 cannot be a QFont point size: the font keeps the application's default size.
        QCOMPARE(font.pointSize(), points > 0 ? points : QFont().pointSize());
        QVERIFY(messages.shown.isEmpty());
    }

    void printedPageIsLandscape_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QSizeF>("points");
        // Millimetres become points at 72 to 25.4: 257 x 182 gives about 728.5 x 515.9. The cast
        // turns the function into the pointer type that the column was declared with.
        QTest::newRow("B5") << Setup(SetupPrinterB5Landscape) << QSizeF(257, 182) * (72 / 25.4);
        QTest::newRow("A4") << Setup(SetupPrinterA4Landscape) << QSizeF(297, 210) * (72 / 25.4);
    }
    void printedPageIsLandscape() {
        QFETCH(Setup, setup);
        QFETCH(QSizeF, points);
        LeavePrinterAt(QPageSize::A4, QPageLayout::Portrait);
        setup();
        QPrinter& printer = SharedPrinter();
        const QString pdf = folder_->file(QStringLiteral("page.pdf"));
        // The file name has to be set before the painter begins, as that opens the output.
        printer.setOutputFileName(pdf);
        {
            QPainter painter;
            QVERIFY(painter.begin(&printer));
            // Set after begin, which resets the painter's font to that of the device.
            painter.setFont(PrinterCanvasFont());
            // 9 points at the printer's own resolution.
            QCOMPARE(painter.fontInfo().pixelSize(), qRound(9 * printer.logicalDpiY() / 72.0));
            painter.drawText(QPoint(500, 500), QStringLiteral("支給控除一覧表"));
            QVERIFY(painter.end());
        }
        // The printer outlives this case, so the name is cleared to keep later output from going
        // to page.pdf.
        printer.setOutputFileName(QString());
        const QList<QSizeF> pages = PdfPageSizes(pdf);
        QCOMPARE(pages.size(), 1);
        // One point of tolerance covers rounding in the file, while a B5 page left in portrait
        // would be off by more than 200.
        QVERIFY2(qAbs(pages[0].width() - points.width()) < 1 && qAbs(pages[0].height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(pages[0].width()).arg(pages[0].height())));
    }

private:
    // Optional so that init and cleanup can build and destroy the folder for each row, as the test
    // object itself lives through all of them.
    std::optional<TestFolder> folder_;
};

QTEST_MAIN(PrinterSetupTest)
#include "printersetup_test.moc"
