/*
 * Drives the data table window's commands through its real buttons and menu actions and compares
 * the messages, dialogs, files and grid cells that result. Every case builds its own Fixture,
 * which writes a small data folder first and then shows the main window, so that opening the data
 * table loads those records. Questions are answered from the ScriptedMessages queue, and with yes
 * when it is empty. Dialogs are checked by a WhenShown callback that must be scheduled before the
 * click, because the click returns only after the dialog has closed.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "BonusPremiumDialog.h"
#include "CashBreakdownDialog.h"
#include "Codec.h"
#include "DataGrid.h"
#include "DataTableWindow.h"
#include "FileUtil.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ReportOutput.h"
#include "SalaryCalculation.h"
#include "SalaryWindow.h"
#include "ScriptedMessages.h"
#include "Settings.h"
#include "ShippedTables.h"
#include "SpinButton.h"
#include "StartupSequence.h"
#include "TestFolder.h"
#include "TextFormats.h"
#include "WhenShown.h"

using namespace kestrow;

namespace {

// Writes a picture of the widget for a person to look at; no check compares it.
// KESTROW_TEST_OUTPUT has to be a string literal, as it is joined with "/" at compile time.
void Save(QWidget* w, const char* name) {
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(w->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/") + QString::fromLatin1(name)));
}

// A data folder with three employees of category 1, two of them of the same name, their pay of May
// and of the second bonus, and "Insurance.Dat"; the program's windows registered.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;

    // The files are complete before the data table is opened, since it shows what it finds in the
    // folder. The year and month are set in the body, after the folder member has reset the shared
    // state.
    Fixture() {
        CurrentYearText = QStringLiteral("2026");
        CurrentMonthText = QStringLiteral("05");
        QByteArray names, infos, pay;
        // The tuples are ID, name and net pay. 003 and 009 share a name, so a lookup by name alone
        // would end at 003; the negative net pay of 009 tests signs in sums, counts and rounding.
        const QList<std::tuple<int, const char*, int>> people{{3, "佐藤花子", 187654}, {7, "田中一郎", 3}, {9, "佐藤花子", -1230}};
        for (const auto& [id, name, net] : people) {
            NameRecord n;
            n.id.setText(FormatId3(id));
            n.name.setText(U(name));
            names += n.pack();
            InfoRecord i;
            i.id.setText(FormatId3(id));
            i.category.setText(QStringLiteral("1"));
            infos += i.pack();
            for (int m = 1; m <= 5; ++m) {
                PayRecord p;
                p.category.setText(QStringLiteral("1"));
                p.id = id;
                p.year.setText(QStringLiteral("2026"));
                p.month.setText(QString::number(m));
                // Value 1 encodes employee and month, so that a shown figure tells which record
                // was loaded: 009 in May gives 9 x 10,000 + 5 = 90,005.
                p.setValue(1, FormatThousands(id * 10000 + m));
                // February has 310,000, March 300,001 and the other months 300,000, which makes
                // the three-month average uneven and March recognizable.
                p.setValue(12, FormatThousands(300000 + (m == 3 ? 1 : m == 2 ? 10000 : 0)));
                p.setValue(25, FormatThousands(net));
                pay += p.pack();
            }
            PayRecord b;
            b.category.setText(QStringLiteral("1"));
            b.id = id;
            b.year.setText(QStringLiteral("2026"));
            b.month.setText(U("賞与2"));
            // Neither amount is a full hundred, so the premium case shows where the rounding is
            // done. Values 13 and 14 are zero for some employees to keep them out of one count or
            // the other.
            b.setValue(12, FormatThousands(id == 3 ? 123456 : 50099));
            b.setValue(13, id == 3 ? QStringLiteral("370") : QStringLiteral("0"));
            b.setValue(14, id == 7 ? QStringLiteral("0") : QStringLiteral("617"));
            pay += b.pack();
        }
        folder.write(NameFileName, names);
        folder.write(InfoFileName, infos);
        folder.write(QStringLiteral("2026") + PayFileSuffix, pay);
        const QByteArray tsv = FileUtil::readAll(QStringLiteral(KESTROW_DATA_DIR "insurance-2026.tsv"), FileUtil::MaxTextFileBytes);
        folder.write(InsuranceFileName, ShippedTables::buildInsurance(tsv));
        RegisterWorkingWindows(main);
        main.resize(1200, 800);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    // ChooseCsvFile is a global hook and may hold a lambda that refers to locals of the finished
    // case, so it is cleared here.
    ~Fixture() { ChooseCsvFile = nullptr; }

    DataTableWindow* open() {
        main.OpenDataTable();
        return static_cast<DataTableWindow*>(main.WindowOf(WorkingKind::DataTable));
    }
    static void chooseMonth(DataTableWindow* w, const QString& month) {
        auto* box = w->findChild<QComboBox*>(QStringLiteral("monthBox"));
        box->setCurrentText(month);
        // QComboBox sends activated only for a choice by the user, so setting the text in code
        // needs the signal sent by hand.
        emit box->activated(box->currentIndex());
    }
    static void choosePerson(DataTableWindow* w, const QString& id) {
        w->findChild<QComboBox*>(QStringLiteral("idBox"))->setEditText(id);
    }
    SalaryWindow* salary() const { return qobject_cast<SalaryWindow*>(main.WindowOf(WorkingKind::SalaryEntry)); }
};

// Looks from column 1, as column 0 holds the row titles, and gives the first match or -1. Used for
// the year view, where subtotal columns stand among the months and fixed numbers would be hard to
// follow.
int ColumnOf(DataTableWindow* w, const QString& heading) {
    for (int c = 1; c < w->Model().ColCount(); ++c)
        if (w->Model().Cell(c, 0) == heading) return c;
    return -1;
}

// Takes a column number of the model, where 0 is the row titles; the view has no section for that
// one, so section and index are col - 1. The column is scrolled into view first because the
// position of a section depends on the scroll state. The click goes to the middle, away from the
// edges where a header starts a resize.
void PressColumn(DataGrid* grid, int col) {
    QHeaderView* h = grid->horizontalHeader();
    grid->scrollTo(grid->model()->index(0, col - 1));
    const QPoint at(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class DataTableCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void cashBreakdownOfTheMonth();
    void bonusPremiumsOfABonusMonth();
    void standardRemunerationOfThreeMonths();
    void cellCalculatorsOnTheSelection();
    void csvExportWritesTheGrid();
    void handOffToSalaryEntry();
};

void DataTableCommandsTest::cashBreakdownOfTheMonth() {
    Fixture f;
    DataTableWindow* w = f.open();
    QCOMPARE(w->Model().Cell(4, 0), U("合計"));
    bool shown = false;
    // The lambda runs inside the dialog's own event loop, during the click further down, so
    // capturing shown by reference is valid; shown proves afterwards that the dialog came up at
    // all.
    WhenShown<CashBreakdownDialog>([&](CashBreakdownDialog* d) {
        shown = true;
        QCOMPARE(d->windowTitle(), U("金種"));
        QCOMPARE(d->size(), QSize(368, 380));
        QCOMPARE(d->CategoryCaption()->text(), U("区分"));
        QCOMPARE(d->CategoryLabel()->text(), QStringLiteral("1"));
        // 187,654 + 3 - 1,230: the total column is left out.
        const QStringList names{"一万", "五千", "千", "五百", "百", "五十", "十", "五", "一"};
        // Each net pay is broken down alone and the counts are added, a negative pay giving
        // negative counts. For 1,000: 2 from 187,654, none from 3 and -1 from -1,230, so 1. For
        // 100: 1 - 2 = -1. For 1: 4 + 3 = 7. Were the total column counted too, the first count
        // would be 36.
        const QStringList counts{"18", "1", "1", "1", "-1", "1", "-3", "0", "7"};
        const QStringList amounts{"180,000", "5,000", "1,000", "500", "-100", "50", "-30", "0", "7"};
        for (int k = 0; k < 9; ++k) {
            QCOMPARE(d->NameField(k)->text(), names.at(k));
            QCOMPARE(d->CountField(k)->text(), counts.at(k));
            QCOMPARE(d->AmountField(k)->text(), amounts.at(k));
        }
        QCOMPARE(d->TotalField()->text(), QStringLiteral("186,427"));
        QCOMPARE(d->TotalField()->font().pointSize(), 11);
        d->FontSizeBox()->setValue(13);
        QCOMPARE(d->CountField(3)->font().pointSize(), 13);
        QCOMPARE(d->NameField(8)->font().pointSize(), 13);
        QCOMPARE(d->TotalField()->font().pointSize(), 13);
        Save(d, "cash-breakdown.png");
        d->SizeSpin()->DownButton()->click();  // larger
        QCOMPARE(d->size(), QSize(387, 400));   // Round(368 / 0.95), Round(380 / 0.95)
        d->findChild<QAction*>(QStringLiteral("shrinkAction"))->trigger();
        QCOMPARE(d->size(), QSize(368, 380));
        QTest::mouseClick(d->CloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("cashButton")), Qt::LeftButton);
    QVERIFY(shown);

    // All categories: "全区分" and no category.
    w->findChild<QCheckBox*>(QStringLiteral("allCategoriesBox"))->click();
    // Reset, or a second dialog that never appeared would go unnoticed.
    shown = false;
    WhenShown<CashBreakdownDialog>([&](CashBreakdownDialog* d) {
        shown = true;
        QCOMPARE(d->CategoryCaption()->text(), U("全区分"));
        QCOMPARE(d->CategoryLabel()->text(), QString());
        QCOMPARE(d->CountField(0)->text(), QStringLiteral("18"));
        d->accept();
    });
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("cashButton")), Qt::LeftButton);
    QVERIFY(shown);

    // One employee's year: refused.
    w->findChild<QCheckBox*>(QStringLiteral("allCategoriesBox"))->click();
    Fixture::choosePerson(w, QStringLiteral("003"));
    QVERIFY(w->Model().IsPersonView());
    f.messages.shown.clear();
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("cashButton")), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{U("月別表示にして下さい")});
}

void DataTableCommandsTest::bonusPremiumsOfABonusMonth() {
    Fixture f;
    DataTableWindow* w = f.open();
    Fixture::chooseMonth(w, U("賞与2"));
    auto* button = w->findChild<PanelButton*>(QStringLiteral("bonusPremiumButton"));
    QVERIFY(button->isVisibleTo(w));
    bool shown = false;
    WhenShown<BonusPremiumDialog>([&](BonusPremiumDialog* d) {
        shown = true;
        QCOMPARE(d->windowTitle(), U("特別保険料"));
        QCOMPARE(d->size(), QSize(358, 338));
        // Health: only 佐藤 (003) with 370; pension: 003 and 009 with 617 each.
        QCOMPARE(d->HealthBaseLabel()->text(), QStringLiteral("123,400"));
        QCOMPARE(d->HealthPremiumLabel()->text(), QStringLiteral("987"));
        QCOMPARE(d->HealthCountLabel()->text(), QStringLiteral("1"));
        QCOMPARE(d->HealthBorneLabel()->text(), QStringLiteral("370"));
        // Each bonus is cut to full hundreds before adding: 123,456 gives 123,400 and 50,099 gives
        // 50,000, together 173,400. Cutting the sum 173,555 instead would give 173,500. 007 has a
        // bonus as well but no pension amount, so it is left out of base and count.
        QCOMPARE(d->PensionBaseLabel()->text(), QStringLiteral("173,400"));
        QCOMPARE(d->PensionPremiumLabel()->text(), QStringLiteral("1,734"));
        QCOMPARE(d->PensionCountLabel()->text(), QStringLiteral("2"));
        QCOMPARE(d->PensionBorneLabel()->text(), QStringLiteral("1,234"));
        Save(d, "bonus-premium.png");
        QTest::mouseClick(d->CloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(!w->findChild<BonusPremiumDialog*>());  // released after it closed

    // The main menu's item does the same; in one employee's year it is refused.
    Fixture::choosePerson(w, QStringLiteral("003"));
    f.messages.shown.clear();
    // An action that has been disabled ignores trigger(), so it is enabled here to reach the
    // refusal inside the command itself.
    w->Action("bonusPremiumMainAction")->setEnabled(true);
    w->Action("bonusPremiumMainAction")->trigger();
    QCOMPARE(f.messages.texts(), QStringList{U("賞与表示にして下さい")});
}

void DataTableCommandsTest::standardRemunerationOfThreeMonths() {
    Fixture f;
    DataTableWindow* w = f.open();
    QAction* command = w->Action("remunerationAction");
    command->trigger();
    QCOMPARE(f.messages.texts().last(), U("個人別表示にして下さい"));

    Fixture::choosePerson(w, QStringLiteral("007"));
    QVERIFY(w->Model().IsPersonView());
    w->Model().FindSpecialRows();
    const int row = w->Model().PayTotalRow;
    // The right row but two months only; the next selection has three months but one row too many.
    // Each breaks one condition and gets its own message.
    w->Grid()->SelectRect(1, row, 2, row);
    command->trigger();
    QCOMPARE(f.messages.texts().last(), U("《支給額合計》３ヶ月分を選択して下さい"));
    w->Grid()->SelectRect(1, row, 3, row + 1);
    w->Action("remunerationMainAction")->trigger();
    QCOMPARE(f.messages.texts().last(), U("《支給額合計》の行を選択して下さい"));

    // January to March: 300,000, 310,000 and 300,001.
    w->Grid()->SelectRect(1, row, 3, row);
    // (300,000 + 310,000 + 300,001) / 3 = 303,333.67, shown as 303,334. The average only picks the
    // grade; the premiums are worked out from the standard amount of 300,000, as the round 15,000
    // further down shows.
    f.messages.shown.clear();
    command->trigger();
    QCOMPARE(f.messages.texts(), QStringList{U("平均額　：　303,334\r\n\r\n\r\n"
                                                "健康保険等級　：　22\r\n\r\n"
                                                "健康保険標準月額　：　300,000\r\n\r\n"
                                                "健康保険料　：　12,300\r\n\r\n\r\n"
                                                "厚生年金等級　：　22\r\n\r\n"
                                                "厚生年金標準月額　：　300,000\r\n\r\n"
                                                "厚生年金料　：　26,025")});

    // The rates are read at every use; without the table the command says so.
    WriteIniInteger(QStringLiteral("User"), U("健康保険"), 100);
    command->trigger();
    QVERIFY(f.messages.texts().last().contains(U("健康保険料　：　15,000")));
    QFile::remove(f.folder.file(InsuranceFileName));
    command->trigger();
    QCOMPARE(f.messages.texts().last(), U("Insurance.Datがありません"));
}

void DataTableCommandsTest::cellCalculatorsOnTheSelection() {
    Fixture f;
    DataTableWindow* w = f.open();
    DataTableModel& m = w->Model();
    m.FindSpecialRows();
    QCOMPARE(m.Cell(1, 1), QStringLiteral("30,005"));
    QCOMPARE(m.Cell(3, 1), QStringLiteral("90,005"));
    const int net = m.NetPayRow;
    w->Grid()->SelectRect(1, net, 3, net);
    w->Action("averageAction")->trigger();
    QCOMPARE(f.messages.texts().last(), U("選択セルの平均値：\r\n\r\n   62,142"));  // 186,427 / 3
    w->Action("cellSumAction")->trigger();
    QCOMPARE(f.messages.texts().last(), U("選択セルの合計値：\r\n\r\n   186,427"));
    w->Action("roundDownAction")->trigger();
    // Cutting goes toward zero: -1,230 becomes -1,200, not -1,300, and 3 becomes 0. The total
    // column is not worked out again, so it keeps 186,427 while the three cells now add up to
    // 186,400.
    QCOMPARE(m.Cell(1, net), QStringLiteral("187,600"));
    QCOMPARE(m.Cell(2, net), QStringLiteral("0"));
    QCOMPARE(m.Cell(3, net), QStringLiteral("-1,200"));
    QCOMPARE(m.Cell(4, net), QStringLiteral("186,427"));  // outside the selection
    // The grid shows the new texts.
    QCOMPARE(w->Grid()->model()->index(net - 1, 0).data().toString(), QStringLiteral("187,600"));
}

void DataTableCommandsTest::csvExportWritesTheGrid() {
    Fixture f;
    DataTableWindow* w = f.open();
    const QString path = f.folder.file(QStringLiteral("may.csv"));
    int asked = 0;
    // Takes the place of the save dialog: asked counts the calls and the returned path is the
    // user's choice, an empty one meaning Cancel.
    ChooseCsvFile = [&](QWidget*) {
        ++asked;
        return path;
    };
    QTest::mouseClick(w->findChild<PanelButton*>(QStringLiteral("csvButton")), Qt::LeftButton);
    QCOMPARE(asked, 1);
    const QByteArray bytes = f.folder.read(QStringLiteral("may.csv"));
    const QList<QByteArray> lines = bytes.split('\n');
    // Every row ends in CR LF, so splitting at the line feed leaves a carriage return on each line
    // and one empty piece after the last row, hence the + 1.
    QCOMPARE(lines.size(), w->Model().RowCount() + 1);
    QCOMPARE(lines.at(0), Codec::encode(U("\"5月\",\"佐藤花子\",\"田中一郎\",\"佐藤花子\",\"合計\"\r")));
    QCOMPARE(lines.at(1), Codec::encode(U("\"基本給\",\"30,005\",\"70,005\",\"90,005\",\"190,015\"\r")));
    QCOMPARE(lines.at(25), Codec::encode(U("\"《差引支給額》\",\"187,654\",\"3\",\"-1,230\",\"186,427\"\r")));
    QVERIFY(lines.last().isEmpty());  // the last line ends in CR LF too

    // An existing file: the question, Cancel writes nothing, OK replaces it.
    f.folder.write(QStringLiteral("may.csv"), "old");
    f.messages.answer(false);
    w->Action("csvAction")->trigger();
    QCOMPARE(f.messages.texts().last(), U("上書きしますか？"));
    QCOMPARE(f.folder.read(QStringLiteral("may.csv")), QByteArray("old"));
    f.messages.answer(true);
    w->Action("csvAction")->trigger();
    QCOMPARE(f.folder.read(QStringLiteral("may.csv")), bytes);
    // Cancelling the save dialog does nothing.
    ChooseCsvFile = [](QWidget*) { return QString(); };
    f.messages.shown.clear();
    w->Action("csvAction")->trigger();
    QVERIFY(f.messages.shown.isEmpty());
}

void DataTableCommandsTest::handOffToSalaryEntry() {
    Fixture f;
    DataTableWindow* w = f.open();
    QAction* handOff = w->Action("salaryReentryAction");

    // The month view: the second 佐藤花子 (009), not the first of that name.
    PressColumn(w->Grid(), 3);
    QVERIFY(handOff->isEnabled());
    handOff->trigger();
    SalaryWindow* s = f.salary();
    QVERIFY(s);
    QCOMPARE(s->CategoryBox()->currentText(), QStringLiteral("1"));
    QCOMPARE(s->YearBox()->currentText(), QStringLiteral("2026"));
    QCOMPARE(s->MonthBox()->currentText(), QStringLiteral("5"));
    QCOMPARE(s->IdBox()->currentText(), QStringLiteral("009"));
    QCOMPARE(s->Field(SalaryField::BasicPay)->text(), QStringLiteral("90,005"));
    QVERIFY(s->BonusPanel()->isHidden());

    // The "合計" column is refused.
    f.main.OpenDataTable();
    // The hand-off moved on to the salary window, so the data table is opened again before its
    // header is clicked. w and s stay the same windows for the whole case.
    PressColumn(w->Grid(), 4);
    f.messages.shown.clear();
    handOff->trigger();
    QCOMPARE(f.messages.texts(), QStringList{U("社員名を選択してください")});

    // One employee's year: a bonus column sets the bonus month and its panel; a subtotal is refused.
    Fixture::choosePerson(w, QStringLiteral("003"));
    PressColumn(w->Grid(), ColumnOf(w, U("賞与2")));
    handOff->trigger();
    QCOMPARE(s->MonthBox()->currentText(), U("賞与2"));
    QCOMPARE(s->IdBox()->currentText(), QStringLiteral("003"));
    QVERIFY(!s->BonusPanel()->isHidden());
    QVERIFY(s->WorkDayPanel()->isHidden());
    QCOMPARE(s->PreviousMonthBox()->currentIndex(), -1);
    QCOMPARE(s->Field(SalaryField::PayTotal)->text(), QStringLiteral("123,456"));
    QCOMPARE(f.messages.texts().count(U("賞与の前月を選択して下さい")), 1);  // the month is loaded once
    Save(f.main.centralWidget(), "salary-after-hand-off.png");

    f.main.OpenDataTable();
    PressColumn(w->Grid(), ColumnOf(w, U("3月")));
    handOff->trigger();
    QCOMPARE(s->MonthBox()->currentText(), QStringLiteral("3"));
    QVERIFY(s->BonusPanel()->isHidden());
    // Only March has 300,001, so this shows that the record was loaded and not just the month box
    // set.
    QCOMPARE(s->Field(SalaryField::PayTotal)->text(), QStringLiteral("300,001"));

    f.main.OpenDataTable();
    PressColumn(w->Grid(), ColumnOf(w, U("1～6月計")));
    f.messages.shown.clear();
    handOff->trigger();
    QCOMPARE(f.messages.texts(), QStringList{U("月・賞与・年調を選択してください")});
    QCOMPARE(s->MonthBox()->currentText(), QStringLiteral("3"));  // unchanged

    // The fixed-pay view hands nothing over.
    PayRecord fixed;
    // A fixed-pay record has "Save" as its month and is read when the view is chosen, so the file
    // is written first. Only 007 has one, which is why it stands in column 1, where the month view
    // has 003.
    fixed.id = 7;
    fixed.month.setText(QStringLiteral("Save"));
    fixed.setValue(1, QStringLiteral("200,000"));
    f.folder.write(KestrowDatFileName, fixed.pack());
    Fixture::chooseMonth(w, U("固定給"));
    QCOMPARE(w->Model().Cell(1, 0), U("田中一郎"));
    PressColumn(w->Grid(), 1);
    f.messages.shown.clear();
    handOff->trigger();
    QCOMPARE(f.messages.texts(), QStringList{U("固定給表示では給与再入力は出来ません")});
    QCOMPARE(s->MonthBox()->currentText(), QStringLiteral("3"));

    // When the salary command refuses (no "Name.Dat"), nothing is handed over.
    Fixture::chooseMonth(w, QStringLiteral("5"));
    // Removed only after the grid has loaded the month, so that the names are still in the
    // headings and it is the salary command that meets the missing file.
    QFile::remove(f.folder.file(NameFileName));
    PressColumn(w->Grid(), 2);
    f.messages.shown.clear();
    handOff->trigger();
    QCOMPARE(f.messages.texts(), QStringList{U("先に社員情報を登録して下さい")});
    // Column 2 is 007 in month 5, so the old 3 and 003 prove that no part was handed over.
    QCOMPARE(s->MonthBox()->currentText(), QStringLiteral("3"));
    QCOMPARE(s->IdBox()->currentText(), QStringLiteral("003"));
}

QTEST_MAIN(DataTableCommandsTest)
#include "datatablecommands_test.moc"
