/*
 * Exercises the dialog in which the user picks whose payslips to print. A Fixture writes name,
 * employee and pay files to a test folder and sets the globals that say which month and category
 * to print; the dialog fills its candidate lists from them when it is first shown. Entries move
 * between a candidate and a chosen side, each a pair of ID and name lists kept in step. Confirmed
 * printing hands the chosen IDs to the caller's list and sets PrintMode, while closing leaves both
 * alone. The last test goes the whole way from the data table window to the finished PDF files.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DataTableWindow.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "PayslipSelectionDialog.h"
#include "Records.h"
#include "ReportOutput.h"
#include "ScriptedMessages.h"
#include "SpinButton.h"
#include "StartupSequence.h"
#include "TestFolder.h"
#include "TextFormats.h"

using namespace kestrow;

namespace {

// Builds the packed bytes of one pay record. The month goes in as text because it may be Japanese,
// such as 賞与2; category and year are plain ASCII here.
QByteArray payImage(const char* category, int32_t id, const QString& month) {
    PayRecord r;
    r.category.setBytes(category);
    r.id = id;
    r.year.setBytes("2026");
    r.month.setText(month);
    // The amounts depend on the ID, so records differ, and they add up. ID 3 gives 203000, a
    // fiftieth of it is 4060, and value 25 holds the remainder, 198940.
    const int basic = 200000 + id * 1000;
    r.setValue(1, FormatThousands(basic));
    r.setValue(12, FormatThousands(basic));
    r.setValue(16, FormatThousands(basic / 50));
    r.setValue(24, FormatThousands(basic / 50));
    r.setValue(25, FormatThousands(basic - basic / 50));
    return r.pack();
}

// The number at the end keeps the names distinct even where a family name would repeat. IDs must
// start at 1, because id - 1 is the index.
QString nameOf(int id) {
    static const char* family[] = {"佐藤", "田中", "鈴木", "高橋", "伊藤", "渡辺", "山本", "中村"};
    return U(family[(id - 1) % 8]) + QString::number(id);
}

// Employees 1 to 6 in category 1, 7 and 8 in category 2; employee 2 was also paid in category 2 in
// April. The pay file holds the records out of ID order, with May and a bonus beside.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    // The dialog writes to this list through a reference; it stays empty until a print is
    // confirmed.
    QStringList selectedIds;

    Fixture() {
        QByteArray names, infos;
        // Name and info records are written in step, one of each per employee, in ID order.
        for (int id = 1; id <= 8; ++id) {
            NameRecord n;
            n.id.setText(FormatId3(id));
            n.name.setText(nameOf(id));
            names += n.pack();
            InfoRecord i;
            i.id.setText(FormatId3(id));
            i.category.setText(id <= 6 ? QStringLiteral("1") : QStringLiteral("2"));
            infos += i.pack();
        }
        folder.write(NameFileName, names);
        folder.write(InfoFileName, infos);
        QByteArray pay;
        // April in category 1 starts as 4, 1, 6, 3, so a list that comes out in ID order must have
        // been sorted.
        for (int id : {4, 1, 6, 3}) pay += payImage("1", id, QStringLiteral("4"));
        // April thus has 1, 2, 3, 4 and 6 in category 1 and 2 and 8 in category 2; employee 5 has
        // no April record. The bonus 賞与2 has employee 5 in category 1 and employee 7 in category
        // 2.
        pay += payImage("2", 8, QStringLiteral("4")) + payImage("2", 2, QStringLiteral("4")) +
               payImage("1", 2, QStringLiteral("4")) + payImage("1", 5, QStringLiteral("5")) +
               payImage("1", 5, U("賞与2")) + payImage("2", 7, U("賞与2"));
        for (int id = 1; id <= 6; ++id) pay += payImage("1", id, QStringLiteral("5"));
        // The year is part of the file name, so a test that changes YearText finds no pay file.
        folder.write(QStringLiteral("2026") + PayFileSuffix, pay);
        CurrentYearText = YearText = QStringLiteral("2026");
        // Differs from PrintMonthText on purpose of the data table test, which can tell by it
        // which of the two months reached the dialog.
        CurrentMonthText = QStringLiteral("05");
        PrintMonthText = QStringLiteral("4");
        PrintCategoryText = QStringLiteral("1");
        ShowWorkData = false;
        // Confirmed printing sets PrintMode to 2, so a 3 found later shows that nothing was handed
        // over.
        PrintMode = 3;
        // The dialog's constructor has to raise this to 1, which the first test checks.
        PayslipCopies = 0;
    }
};

// Shows the box, which lists, and makes it the active window (for the focus changes).
void open(PayslipSelectionDialog& box) {
    box.show();
    box.activateWindow();
    // QVERIFY returns only from this helper; a failure is recorded, but the calling test goes on.
    QVERIFY(QTest::qWaitForWindowActive(&box));
}

QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The selected row of a list, -1 for none.
int selected(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void click(QListWidget* list, int row, bool twice = false) {
    // Focus comes first, as entering one side clears the selection on the other.
    list->setFocus();
    // visualItemRect is in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list. The row must exist.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) {
        // The second press of a double click arrives as the double click.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
}

QStringList names(std::initializer_list<int> ids) {
    QStringList out;
    for (int id : ids) out << nameOf(id);
    return out;
}

// The number of pages of a PDF file, from pdfinfo.
int pdfPageCount(const QString& path) {
    // Needs pdfinfo on the test machine. A tool that is missing, fails or prints no page count
    // gives -1, which matches no expected count.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of a PDF file without blanks (full-width ones included), from pdftotext; nothing else is
// folded, so a kanji must read back as itself.
QString pdfText(const QString& path) {
    // The "-" makes pdftotext write to standard output. On failure the text is empty, so a check
    // that a name is present fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QString t = QString::fromUtf8(p.readAllStandardOutput());
    // With Unicode properties on, \s also matches the full-width blank. Dropping every blank lets
    // a name match even if the PDF spaces its characters out or breaks the line.
    return t.remove(QRegularExpression(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption));
}

}  // namespace

// Each case builds its own Fixture, which sets the globals anew, so the cases do not depend on
// what an earlier one left in them.
class PayslipSelectionDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Done before any window is built, so that dialogs and printed pages use an installed Japanese
    // font.
    void initTestCase() { InstallFontSubstitutions(); }
    void opensWithTheEmployeesPaidInTheMonth();
    void allCategoriesListsEveryRecordOfTheMonth();
    void clicksKeepTheTwoListsOfASideInStep();
    void movesByButtonsAndDoubleClicks();
    void printAsksAndHandsTheChosenIdsOver();
    void aCopiesTextThatIsNoWholeNumberPrintsNothing();
    void workDataBoxFollowsShowWorkData();
    void closingHandsNothingOver();
    void windowSizeCommands();
    void dataTablePrintsTheSelectionToPdf();
};

void PayslipSelectionDialogTest::opensWithTheEmployeesPaidInTheMonth() {
    Fixture f;
    PayslipSelectionDialog box(f.selectedIds);
    // The Fixture left 0 here, so the 1 comes from the constructor.
    QCOMPARE(PayslipCopies, 1);
    QCOMPARE(box.windowTitle(), U("明細書印刷"));
    QVERIFY(box.isModal());
    QCOMPARE(box.size(), QSize(617, 375));
    QCOMPARE(box.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    QCOMPARE(box.CopiesBox()->currentText(), QStringLiteral("1"));
    QCOMPARE(box.CopiesBox()->count(), 3);
    QCOMPARE(box.CopiesBox()->toolTip(), U("ＩＤ毎の印刷枚数"));
    QCOMPARE(box.CloseButton()->toolTip(), U("閉じる"));
    QCOMPARE(box.SizeSpin()->toolTip(), U("ウィンドウサイズの変更"));
    QCOMPARE(box.PrintButton()->Caption(), U("印刷"));
    QCOMPARE(box.ChooseButton()->Caption(), U(">"));
    QCOMPARE(box.UnchooseAllButton()->Caption(), U("<<"));
    // Construction alone lists nothing; the lists are filled when the box is shown.
    QCOMPARE(box.CandidateIdList()->count(), 0);

    open(box);
    QCOMPARE(box.YearPanel()->text(), U("2026"));
    QCOMPARE(box.MonthPanel()->text(), U("4"));
    QCOMPARE(box.CategoryPanel()->text(), U("1"));
    // 005 has no April record and 008 belongs to category 2, so neither appears. The order is by
    // ID, although the file starts with 4, 1, 6, 3.
    QCOMPARE(items(box.CandidateIdList()), QStringList({"001", "002", "003", "004", "006"}));
    QCOMPARE(items(box.CandidateNameList()), names({1, 2, 3, 4, 6}));
    QCOMPARE(selected(box.CandidateIdList()), 0);
    QCOMPARE(selected(box.CandidateNameList()), 0);
    QCOMPARE(box.ChosenIdList()->count(), 0);
    QVERIFY(!box.WorkDataBox()->isVisible());
    QVERIFY(f.messages.shown.isEmpty());
    // Showing it again lists nothing again.
    box.ChooseAll();
    box.hide();
    open(box);
    QCOMPARE(box.CandidateIdList()->count(), 0);

    box.UnchooseAll();
    // Row 1 is 002. Moving it gives the saved picture entries on both sides.
    click(box.CandidateNameList(), 1);
    box.ChooseSelected();
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(box.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/payslip-selection.png")));
}

void PayslipSelectionDialogTest::allCategoriesListsEveryRecordOfTheMonth() {
    Fixture f;
    // 全区分 lifts the category filter, so the bonus finds employee 5 in category 1 and employee 7 in
    // category 2.
    PrintCategoryText = U("全区分");
    PrintMonthText = U("賞与2");
    PayslipSelectionDialog box(f.selectedIds);
    open(box);
    QCOMPARE(items(box.CandidateIdList()), QStringList({"005", "007"}));
    QCOMPARE(box.CategoryPanel()->text(), U("全区分"));

    PrintMonthText = QStringLiteral("4");
    PayslipSelectionDialog april(f.selectedIds);
    open(april);
    // There is one row for each record, not for each employee: 002 was paid in both categories in
    // April and is listed twice.
    QCOMPARE(items(april.CandidateIdList()), QStringList({"001", "002", "002", "003", "004", "006", "008"}));
    QCOMPARE(items(april.CandidateNameList()), names({1, 2, 2, 3, 4, 6, 8}));

    // Without a pay file for the year the lists stay empty and printing asks for a choice.
    YearText = QStringLiteral("2025");
    PayslipSelectionDialog none(f.selectedIds);
    open(none);
    QCOMPARE(none.CandidateIdList()->count(), 0);
    QTest::mouseClick(none.PrintButton(), Qt::LeftButton);
    // The list holds this one text, so opening the box without a pay file gave no message of its
    // own.
    QCOMPARE(f.messages.texts(), QStringList({U("明細書発行ＩＤを選択して下さい")}));
    QCOMPARE(f.messages.shown.first().type, MsgType::Information);
    QVERIFY(none.isVisible());
}

void PayslipSelectionDialogTest::clicksKeepTheTwoListsOfASideInStep() {
    Fixture f;
    PayslipSelectionDialog box(f.selectedIds);
    open(box);
    box.ChooseAll();
    // Rows are counted afresh after each move. Row 3 of 001, 002, 003, 004, 006 is 004; once it
    // has gone, row 1 is 002.
    click(box.ChosenIdList(), 3);
    box.UnchooseSelected();  // 004 back to the left
    click(box.ChosenIdList(), 1);
    box.UnchooseSelected();  // 002 back to the left
    // 004 went back before 002, yet they stand in ID order: a moved entry is inserted at its
    // place, not appended.
    QCOMPARE(items(box.CandidateIdList()), QStringList({"002", "004"}));
    QCOMPARE(items(box.ChosenIdList()), QStringList({"001", "003", "006"}));

    // A click in a name list selects the ID at the same place, and the other way round.
    click(box.CandidateNameList(), 1);
    QCOMPARE(selected(box.CandidateIdList()), 1);
    click(box.CandidateIdList(), 0);
    QCOMPARE(selected(box.CandidateNameList()), 0);
    // A click on the other side clears this one.
    click(box.ChosenNameList(), 2);
    // The click was in the name list; the ID list of the same side follows it to row 2.
    QCOMPARE(selected(box.ChosenIdList()), 2);
    QCOMPARE(selected(box.CandidateIdList()), -1);
    QCOMPARE(selected(box.CandidateNameList()), -1);
    click(box.CandidateIdList(), 1);
    QCOMPARE(selected(box.CandidateNameList()), 1);
    QCOMPARE(selected(box.ChosenIdList()), -1);
    QCOMPARE(selected(box.ChosenNameList()), -1);
    // Entering the other side by the keyboard clears this side too.
    box.ChosenIdList()->setFocus();
    QCOMPARE(selected(box.CandidateIdList()), -1);
    QCOMPARE(selected(box.CandidateNameList()), -1);
    // With nothing selected on a side, its move button does nothing.
    QTest::mouseClick(box.ChooseButton(), Qt::LeftButton);
    QTest::mouseClick(box.UnchooseButton(), Qt::LeftButton);
    QCOMPARE(items(box.CandidateIdList()), QStringList({"002", "004"}));
    QCOMPARE(items(box.ChosenIdList()), QStringList({"001", "003", "006"}));
}

void PayslipSelectionDialogTest::movesByButtonsAndDoubleClicks() {
    Fixture f;
    PayslipSelectionDialog box(f.selectedIds);
    open(box);
    // The first entry is selected on opening: ">" moves it.
    QTest::mouseClick(box.ChooseButton(), Qt::LeftButton);
    QCOMPARE(items(box.ChosenIdList()), QStringList({"001"}));
    QCOMPARE(items(box.ChosenNameList()), names({1}));
    QCOMPARE(items(box.CandidateIdList()), QStringList({"002", "003", "004", "006"}));
    QCOMPARE(items(box.CandidateNameList()), names({2, 3, 4, 6}));
    // Double clicks in either left list move to the right, in either right list back.
    click(box.CandidateNameList(), 3, true);  // 006
    // With 001 and 006 gone the left side reads 002, 003, 004, so row 1 is 003. It lands between
    // 001 and 006 on the right.
    click(box.CandidateIdList(), 1, true);    // 003
    QCOMPARE(items(box.ChosenIdList()), QStringList({"001", "003", "006"}));
    QCOMPARE(items(box.ChosenNameList()), names({1, 3, 6}));
    click(box.ChosenNameList(), 0, true);  // 001
    QCOMPARE(items(box.ChosenIdList()), QStringList({"003", "006"}));
    QCOMPARE(items(box.CandidateIdList()), QStringList({"001", "002", "004"}));
    QCOMPARE(items(box.CandidateNameList()), names({1, 2, 4}));
    // The right side now reads 003, 006, so row 1 is 006.
    click(box.ChosenIdList(), 1, true);  // 006
    QCOMPARE(items(box.ChosenIdList()), QStringList({"003"}));
    click(box.ChosenIdList(), 0);
    QTest::mouseClick(box.UnchooseButton(), Qt::LeftButton);
    QCOMPARE(box.ChosenIdList()->count(), 0);
    QCOMPARE(box.ChosenNameList()->count(), 0);

    // The bulk buttons must move names along with IDs, so both lists are checked on each side.
    QTest::mouseClick(box.ChooseAllButton(), Qt::LeftButton);
    QCOMPARE(box.CandidateIdList()->count(), 0);
    QCOMPARE(box.CandidateNameList()->count(), 0);
    QCOMPARE(items(box.ChosenIdList()), QStringList({"001", "002", "003", "004", "006"}));
    QCOMPARE(items(box.ChosenNameList()), names({1, 2, 3, 4, 6}));
    QTest::mouseClick(box.UnchooseAllButton(), Qt::LeftButton);
    QCOMPARE(box.ChosenIdList()->count(), 0);
    QCOMPARE(box.ChosenNameList()->count(), 0);
    QCOMPARE(items(box.CandidateNameList()), names({1, 2, 3, 4, 6}));
    QVERIFY(f.messages.shown.isEmpty());
}

void PayslipSelectionDialogTest::printAsksAndHandsTheChosenIdsOver() {
    // The question names category, year, month and the number of payslips. A bonus month appears
    // as it is, while "4" gets 月 after it.
    struct Case {
        QString category, month;
        QString question;
    } cases[] = {
        {"1", "4", U("区分：1  2026年  4月　 2名分 の給与明細書を発行します\r\nＢ５紙をセットして下さい")},
        {U("全区分"), U("賞与2"), U("区分：全区分  2026年  賞与2　 2名分 の給与明細書を発行します\r\nＢ５紙をセットして下さい")},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Set after the Fixture, whose constructor would otherwise overwrite both, and before the
        // box that reads them.
        PrintCategoryText = c.category;
        PrintMonthText = c.month;
        PayslipSelectionDialog box(f.selectedIds);
        open(box);
        // Moved in descending order; handed over ascending.
        click(box.CandidateIdList(), box.CandidateIdList()->count() - 1, true);
        click(box.CandidateIdList(), 0, true);
        // Taken before printing, as the value the handed-over list is compared with.
        const QStringList chosen = items(box.ChosenIdList());
        QCOMPARE(chosen.size(), 2);
        QLineEdit* copies = box.CopiesBox()->lineEdit();
        // Selecting the old text makes the typed digit replace it; otherwise the box would hold
        // both digits. 5 is more than the three entries offer, so typed counts are not bound to
        // the list.
        copies->selectAll();
        QTest::keyClicks(copies, QStringLiteral("5"));
        QCOMPARE(PayslipCopies, 5);

        // Cancel leaves the box open and hands nothing over.
        f.messages.answer(false);
        // The answer is queued before the click because the question is asked and answered within
        // it.
        QTest::mouseClick(box.PrintButton(), Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList({c.question}));
        QCOMPARE(f.messages.shown.first().type, MsgType::Information);
        QCOMPARE(f.messages.shown.first().buttons, MsgButtons::OkCancel);
        QVERIFY(box.isVisible());
        QVERIFY(f.selectedIds.isEmpty());
        QCOMPARE(PrintMode, 3);

        // OK hands the IDs over in ascending order and closes.
        f.messages.answer(true);
        QTest::mouseClick(box.PrintButton(), Qt::LeftButton);
        // The record was not cleared, so it counts the cancelled question and this one.
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.selectedIds, chosen);
        // IDs have three digits with leading zeros, so comparing them as text gives their numeric
        // order.
        QVERIFY(f.selectedIds.first() < f.selectedIds.last());
        QCOMPARE(PrintMode, 2);
        QCOMPARE(PayslipCopies, 5);
        QVERIFY(!ShowWorkData);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
}

void PayslipSelectionDialogTest::aCopiesTextThatIsNoWholeNumberPrintsNothing() {
    Fixture f;
    PayslipSelectionDialog box(f.selectedIds);
    open(box);
    QTest::mouseClick(box.ChooseAllButton(), Qt::LeftButton);
    // A choice from the list sets the copies; "0" typed gives none.
    box.CopiesBox()->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself. Index 2 is the third entry, hence 3 copies.
    emit box.CopiesBox()->activated(2);
    QCOMPARE(PayslipCopies, 3);
    QLineEdit* copies = box.CopiesBox()->lineEdit();
    copies->selectAll();
    QTest::keyClicks(copies, QStringLiteral("0"));
    // 0 is a whole number and is accepted without a message.
    QCOMPARE(PayslipCopies, 0);

    // Not a whole number: refused with its message while typing, the copies keep their value.
    QTest::keyClicks(copies, QStringLiteral("x"));
    QCOMPARE(copies->text(), QStringLiteral("0x"));
    QCOMPARE(f.messages.texts(), QStringList({U("'0x' は整数ではありません")}));
    QCOMPARE(f.messages.shown.first().type, MsgType::Error);
    QCOMPARE(PayslipCopies, 0);

    // "印刷" gives the message again and asks nothing: nothing is handed over, the box stays open.
    f.messages.shown.clear();
    QTest::mouseClick(box.PrintButton(), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList({U("'0x' は整数ではありません")}));
    QVERIFY(f.selectedIds.isEmpty());
    QCOMPARE(PrintMode, 3);
    QVERIFY(box.isVisible());

    // The text set right prints.
    QTest::keyClick(copies, Qt::Key_Backspace);
    // No answer was queued, and the scripted messages take the question as confirmed here. A count
    // of 0 does not stop the hand-over of the five chosen IDs.
    QTest::mouseClick(box.PrintButton(), Qt::LeftButton);
    QCOMPARE(PrintMode, 2);
    QCOMPARE(PayslipCopies, 0);
    QCOMPARE(f.selectedIds.size(), 5);
}

void PayslipSelectionDialogTest::workDataBoxFollowsShowWorkData() {
    Fixture f;
    // Set after the Fixture, which turns it off, and before the dialog is built.
    ShowWorkData = true;
    PayslipSelectionDialog box(f.selectedIds);
    // The check box stays hidden until the dialog is shown, even with ShowWorkData on.
    QVERIFY(box.WorkDataBox()->isHidden());
    open(box);
    QVERIFY(box.WorkDataBox()->isVisible());
    QVERIFY(box.WorkDataBox()->isChecked());
    QCOMPARE(box.WorkDataBox()->text(), U("勤務データ印刷"));
    // The user clears the box for this print run.
    QTest::mouseClick(box.WorkDataBox(), Qt::LeftButton);
    QTest::mouseClick(box.ChooseButton(), Qt::LeftButton);
    QTest::mouseClick(box.PrintButton(), Qt::LeftButton);
    QCOMPARE(PrintMode, 2);
    // The cleared box has been written back to the global by the time printing is confirmed.
    QVERIFY(!ShowWorkData);
    // Only ">" was pressed, and it moved the entry that is selected on opening.
    QCOMPARE(f.selectedIds, QStringList({"001"}));
}

void PayslipSelectionDialogTest::closingHandsNothingOver() {
    Fixture f;
    PayslipSelectionDialog box(f.selectedIds);
    open(box);
    QTest::mouseClick(box.ChooseAllButton(), Qt::LeftButton);
    QTest::mouseClick(box.CloseButton(), Qt::LeftButton);
    QVERIFY(!box.isVisible());
    // All entries were on the chosen side, so what counts is the way the box was left, not what it
    // held.
    QCOMPARE(box.result(), int(QDialog::Rejected));
    QVERIFY(f.selectedIds.isEmpty());
    QCOMPARE(PrintMode, 3);
    QVERIFY(f.messages.shown.isEmpty());
}

void PayslipSelectionDialogTest::windowSizeCommands() {
    Fixture f;
    PayslipSelectionDialog box(f.selectedIds);
    open(box);
    // The down button enlarges the window and the up button shrinks it.
    QTest::mouseClick(box.SizeSpin()->DownButton(), Qt::LeftButton);
    QCOMPARE(box.size(), QSize(649, 395));  // Round(617 / 0.95), Round(375 / 0.95)
    box.ShrinkAction()->trigger();
    // Rounding brings the old size back exactly: 649 x 0.95 = 616.55 gives 617 and 395 x 0.95 =
    // 375.25 gives 375.
    QCOMPARE(box.size(), QSize(617, 375));
    QTest::mouseClick(box.SizeSpin()->UpButton(), Qt::LeftButton);
    QCOMPARE(box.size(), QSize(586, 356));  // Round(617 x 0.95), Round(375 x 0.95)
    // Smaller than its contents, the box scrolls them.
    auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    // A maximum above 0 means that part of the contents lies outside the visible area.
    QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    box.EnlargeAction()->trigger();
    // 586 / 0.95 = 616.8 and 356 / 0.95 = 374.7 round to the opening size again.
    QCOMPARE(box.size(), QSize(617, 375));
    // With this policy Qt builds the context menu from the widget's own actions.
    QCOMPARE(box.findChild<QWidget*>(QStringLiteral("contents"))->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(box.EnlargeAction()->text(), U("ｳｨﾝﾄﾞｳ拡大"));
    QCOMPARE(box.ShrinkAction()->text(), U("ｳｨﾝﾄﾞｳ縮小"));
}

// The data table's "  明細" with ID selection opens the box; the chosen payslips print as many times
// as the copies say, two to a sheet.
void PayslipSelectionDialogTest::dataTablePrintsTheSelectionToPdf() {
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a printer is installed; this case needs the PDF output");
    Fixture f;
    MainWindow main;
    // Comes before OpenDataTable, which needs the main window to know how to make its working
    // windows.
    RegisterWorkingWindows(main);
    QStringList pdfs;
    // Takes the place of the file dialog and notes each name it gives out. The files are run1.pdf,
    // run2.pdf and so on, so the length of pdfs is the number of print runs.
    ChoosePdfFile = [&](QWidget*) {
        pdfs << f.folder.file(QStringLiteral("run%1.pdf").arg(pdfs.size() + 1));
        return pdfs.last();
    };
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.OpenDataTable();
    auto* table = static_cast<DataTableWindow*>(main.WindowOf(WorkingKind::DataTable));
    QVERIFY(table);
    // This check box makes the payslip button open the selection dialog.
    table->findChild<QCheckBox*>(QStringLiteral("idWindowBox"))->setChecked(true);

    QString month, category;
    bool opened = false;
    // Queued before the button is pressed, because the press does not return while the modal box
    // is open. The timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<PayslipSelectionDialog*>(QApplication::activeModalWidget());
        if (!box) {
            // If some other dialog came up, every visible one is rejected so that the blocked call
            // can return; opened then stays false and the test fails instead of hanging.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
            return;
        }
        opened = true;
        // Copied now, since the box no longer exists when the values are compared.
        month = box->MonthPanel()->text();
        category = box->CategoryPanel()->text();
        // 005, 002, 003 chosen: three payslips, two sheets a run; two runs.
        for (const QString& id : {QStringLiteral("005"), QStringLiteral("002"), QStringLiteral("003")}) {
            // The row is looked up by ID each time because every move shifts the rows below it.
            const int row = items(box->CandidateIdList()).indexOf(id);
            click(box->CandidateIdList(), row, true);
        }
        QLineEdit* copies = box->CopiesBox()->lineEdit();
        copies->selectAll();
        QTest::keyClicks(copies, QStringLiteral("2"));
        QTest::mouseClick(box->PrintButton(), Qt::LeftButton);
        // If printing was refused the box would still be open and block the test, so it is closed
        // here.
        if (box->isVisible()) box->reject();
    });
    // Emits the signal directly instead of using the mouse. The call returns after the dialog and
    // the printing are done.
    table->findChild<PanelButton*>(QStringLiteral("payslipButton"))->clicked();
    QVERIFY(opened);
    // The 5 matches CurrentMonthText "05" without its zero, not the "4" the Fixture put in
    // PrintMonthText.
    QCOMPARE(month, QStringLiteral("5"));
    QCOMPARE(category, QStringLiteral("1"));
    QVERIFY(f.messages.saw(U("区分：1  2026年  5月　 3名分 の給与明細書を発行します\r\nＢ５紙をセットして下さい")));
    // Two copies mean two separate runs, each with a file of its own, rather than one longer file.
    QCOMPARE(pdfs.size(), 2);
    for (const QString& pdf : pdfs) {
        // Three payslips at two to a sheet need two pages.
        QCOMPARE(pdfPageCount(pdf), 2);
        const QString text = pdfText(pdf);
        // A printed name must be followed by 殿. For employees not chosen even the bare name must
        // be missing, which is the stricter check.
        for (int id : {2, 3, 5}) QVERIFY2(text.contains(nameOf(id) + U("殿")), qPrintable(nameOf(id)));
        for (int id : {1, 4, 6}) QVERIFY2(!text.contains(nameOf(id)), qPrintable(nameOf(id)));
    }
    // The data table leaves no selection dialog behind under the main window.
    QVERIFY(main.findChildren<PayslipSelectionDialog*>().isEmpty());
}

QTEST_MAIN(PayslipSelectionDialogTest)
#include "payslipselectiondialog_test.moc"
