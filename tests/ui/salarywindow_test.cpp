#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "DataTableCalculators.h"
#include "FileUtil.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "SalaryCalculation.h"
#include "SalaryWindow.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "SettingsForm.h"
#include "TestFolder.h"
#include "TextFormats.h"
#include "TimeCardImport.h"
#include "WithholdingTax.h"

using namespace kestrow;
using namespace kestrow::SalaryField;

namespace {

const QColor Red(255, 0, 0);
const QColor Gray(128, 128, 128);

struct Employee {
    const char* id;
    const char* name;
    const char* category;
    int dependants = 0;
    const char* leaving = "";
};

QByteArray nameFile(const QList<Employee>& employees) {
    QByteArray bytes;
    for (const Employee& e : employees) {
        NameRecord r;
        r.id.setText(U(e.id));
        r.name.setText(U(e.name));
        bytes += r.pack();
    }
    return bytes;
}

QByteArray infoFile(const QList<Employee>& employees) {
    QByteArray bytes;
    for (const Employee& e : employees) {
        InfoRecord r;
        r.id.setText(U(e.id));
        r.category.setText(U(e.category));
        r.dependants = e.dependants;
        r.leavingDate.setText(U(e.leaving));
        bytes += r.pack();
    }
    return bytes;
}

// A pay record (or a fixed-pay record with month "Save" and the wage in the year field).
QByteArray payRecord(const char* category, int id, const char* year, const char* month,
                     const QHash<int, QString>& values) {
    PayRecord r;
    r.category.setText(U(category));
    r.id = id;
    r.year.setText(U(year));
    r.month.setText(U(month));
    for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
    return r.pack();
}

// Saved check states: the thirteen values in their order.
QByteArray checkRecord(int id, const char* values) {
    QHash<int, QString> v;
    for (int k = 1; k <= 13; ++k) v.insert(k, QString(QLatin1Char(values[k - 1])));
    return payRecord("1", id, "Chk", "Chk", v);
}

QByteArray qlbRecord(const char* id, int month, int overtimePay, int days, int minutes) {
    QlbRecord r;
    r.id.setText(U(id));
    r.month = static_cast<uint16_t>(month);
    r.overtimePay = overtimePay;
    r.daysWorked = days;
    r.overtimeMinutes = minutes;
    return r.pack();
}

// Closes a dropped-down list the way a user does, the focus going back to its box.
void closePopups() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QComboBox* box : top->findChildren<QComboBox*>()) {
            if (!box->view()->isVisible()) continue;
            box->hidePopup();
            box->setFocus(Qt::PopupFocusReason);
        }
    }
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        closePopups();
    }
}

// A data folder with the shipped tax tables, scripted messages and the main window with the salary
// entry registered. Today is 15 April 2026.
struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    QHash<QString, int> reads;  // files opened for reading, by name
    std::unique_ptr<MainWindow> main;
    SalaryWindow* w = nullptr;

    explicit Fixture(const QList<Employee>& employees) {
        SetTodayTexts(QDate(2026, 4, 15));
        for (const char* table : {"Tax1.Dat", "Tax2.Dat"})
            QVERIFY(QFile::copy(QDir::cleanPath(QStringLiteral(KESTROW_TEST_OUTPUT "/../program/") + QLatin1String(table)),
                                folder.file(QLatin1String(table))));
        folder.write(NameFileName, nameFile(employees));
        folder.write(InfoFileName, infoFile(employees));
        QDir::setCurrent(folder.path());  // the time-card file is looked for here
        FileUtil::SetReadObserver([this](const QString& path) { ++reads[QFileInfo(path).fileName()]; });
    }
    ~Fixture() {
        FileUtil::SetReadObserver(nullptr);
        closePopups();
        main.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    void open() {
        main = std::make_unique<MainWindow>();
        main->RegisterWorkingWindow(WorkingKind::SalaryEntry, [](MainWindow* m) { return new SalaryWindow(m); });
        main->resize(1000, 700);
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        main->OpenSalaryEntry();
        w = static_cast<SalaryWindow*>(main->WindowOf(WorkingKind::SalaryEntry));
        QVERIFY(w);
        settle();
    }

    void typeId(const char* id) {
        w->IdBox()->setFocus();
        settle();
        w->IdBox()->lineEdit()->clear();
        QTest::keyClicks(w->IdBox(), QString::fromLatin1(id));
        settle();
    }
    void chooseMonth(const QString& month) {
        QComboBox* box = w->MonthBox();
        box->setCurrentIndex(box->findText(month));
        emit box->activated(box->currentIndex());
        settle();
    }
    void choosePreviousMonth(const char* month) {
        QComboBox* box = w->PreviousMonthBox();
        box->setCurrentIndex(box->findText(QString::fromLatin1(month)));
        emit box->activated(box->currentIndex());
        settle();
    }
    void type(int k, const char* text) {
        w->Field(k)->setFocus();
        settle();
        w->Field(k)->selectAll();
        QTest::keyClicks(w->Field(k), QString::fromLatin1(text));
        settle();
    }
    void press(QWidget* target, int key) {
        target->setFocus();
        settle();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        settle();
    }
    QString text(int k) const { return w->Field(k)->text(); }
    QColor statusColor() const { return w->StatusLine()->palette().color(QPalette::WindowText); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QList<PayRecord> payRecords(const char* file = "2026_Pay.Dat") const {
        return RecordFile::readAll<PayRecord>(folder.file(QLatin1String(file)));
    }
};

const QList<Employee> Staff{
    {"001", "山田太郎", "1"},
    {"002", "鈴木花子", "1", 1},
    {"003", "佐藤一郎", "1", 2},
    {"010", "田中次郎", "2"},
};

}  // namespace

class SalaryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void openingState();
    void roadOfOneEntry();
    void loadStoredMonth();
    void newMonthFromFixedPay();
    void newMonthFromTimeCard();
    void bonusPreviousMonthAndRate();
    void yearEndAdjustment();
    void retiredEmployee();
    void nextEdgeCases();
    void statusTexts();
    void yearBoxNamesOnlyListedYears();
    void keyRoutes();
    void readsEachFileOnce();
    void screenshot();
    void typedMonthOutsideListIsRefused();
    void panelsFollowMonthKindOverActivation();
    void previousMonthAskedOnce();
    void unreadableIniGivesDefaults();
    void fixedPayPanelNamesEmployeeShown();
    void typedMonthCountsWhenTypingIsDone();
    void handOffLoadsItsCategory();
};

void SalaryWindowTest::openingState() {
    Fixture f(Staff);
    f.open();
    SalaryWindow* w = f.w;
    QCOMPARE(InputFormState, 2);
    QCOMPARE(w->YearBox()->currentText(), U("2026"));
    QCOMPARE(w->YearBox()->itemText(0), U("1996"));
    QCOMPARE(w->YearBox()->itemText(w->YearBox()->count() - 1), U("2028"));
    QCOMPARE(w->MonthBox()->currentText(), U("4"));
    QCOMPARE(w->MonthBox()->count(), 18);
    QCOMPARE(w->CategoryBox()->currentText(), U("1"));
    QCOMPARE(YearText, U("2026"));
    QStringList ids;
    for (int i = 0; i < w->IdBox()->count(); ++i) ids << w->IdBox()->itemText(i);
    QCOMPARE(ids, QStringList({U("001"), U("002"), U("003")}));
    QCOMPARE(f.text(CategoryName), U("区分1"));
    QCOMPARE(w->StatusText(), U("ＩＤを入力して下さい"));
    QVERIFY(!w->saveButton->isEnabled());
    QCOMPARE(w->saveButton->CaptionColor(), Gray);
    QCOMPARE(w->saveButton->toolTip(), U("給与・勤務データを登録"));  // work data on by default
    QVERIFY(w->WorkDayPanel()->isVisible());
    QVERIFY(!w->BonusPanel()->isVisible());
    QVERIFY(!w->accidentInsuredBox->isVisible());
    QVERIFY(!w->labourSaveButton->isVisible());
    QVERIFY(!w->workDataBox->isVisible());
    // Design ticks.
    QVERIFY(w->employmentAutoBox->isChecked() && w->taxAutoBox->isChecked() && w->fixedPayBox->isChecked());
    QVERIFY(!w->timeCardBox->isChecked() && !w->elderlyBox->isChecked());
    // Placement: top 0, 738 x 475, centred on the main window less 10.
    const QRect g = w->SubWindow()->geometry();
    QCOMPARE(g.size(), QSize(Round(738 * ScreenScale), Round(475 * ScreenScale)));
    QCOMPARE(g.top(), 0);
    QCOMPARE(g.left(), (f.main->width() - g.width()) / 2 - 10);
    // The window's menu is merged into the main window's while it is active.
    QStringList menus;
    for (QAction* a : f.main->menuBar()->actions()) menus << a->text();
    QVERIFY(menus.contains(U("給与入力(&P)")));
    QStringList items;
    for (QAction* a : w->WindowMenu()->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, QStringList({U("計算"), U("データ登録"), U("データ削除"), U("-"), U("チェック記憶")}));
    // Closing gives the state word back and takes the merged menu away.
    w->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(InputFormState, 0);
    menus.clear();
    for (QAction* a : f.main->menuBar()->actions()) menus << a->text();
    QVERIFY(!menus.contains(U("給与入力(&P)")));
}

void SalaryWindowTest::roadOfOneEntry() {
    Fixture f(Staff);
    f.open();
    SalaryWindow* w = f.w;
    f.typeId("001");
    QCOMPARE(f.text(EmployeeName), U("山田太郎"));
    QCOMPARE(w->StatusText(), U("給与入力"));
    QVERIFY(w->FixedPayPanel()->isVisible());  // no fixed pay for 001
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->Field(Overtime)));

    // Typing regroups the field's own text and reads no file.
    f.reads.clear();
    f.type(BasicPay, "250000");
    f.type(Commuting, "10000");
    QCOMPARE(f.text(BasicPay), U("250,000"));
    QCOMPARE(f.text(Commuting), U("10,000"));
    QVERIFY(f.text(PayTotal).isEmpty());
    QVERIFY2(f.reads.isEmpty(), qPrintable(QStringList(f.reads.keys()).join(QLatin1Char(' '))));

    // Save before calculating is refused.
    w->SaveMonth();
    QVERIFY(f.messages.saw(U("計算して下さい")));
    QVERIFY(!f.folder.exists(QStringLiteral("2026_Pay.Dat")));

    // Enter on the calculate button calculates and goes on to the save button.
    f.press(w->calculateButton, Qt::Key_Return);
    QCOMPARE(f.text(PayTotal), U("260,000"));
    QCOMPARE(f.text(EmploymentInsurance), U("1,040"));
    QCOMPARE(f.text(TaxableAmount), U("248,960"));
    QVERIFY(!f.text(IncomeTax).isEmpty());
    const int deductions = 1040 + ParseAmount(f.text(IncomeTax));
    QCOMPARE(f.text(DeductionTotal), FormatThousands(deductions));
    QCOMPARE(f.text(NetPay), FormatThousands(260000 - deductions));
    QVERIFY(w->saveButton->isEnabled());
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->saveButton));
    QCOMPARE(w->saveButton->CaptionColor(), Red);
    QCOMPARE(f.text(Overtime), U("00:00"));  // empty overtime becomes 00:00

    f.press(w->saveButton, Qt::Key_Return);
    QCOMPARE(w->StatusText(), U("ID : 001 登録完了"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->nextButton));
    QVERIFY(DataChanged);
    const QByteArray bytes = f.folder.read(QStringLiteral("2026_Pay.Dat"));
    QCOMPARE(bytes.size(), PayRecord::Size);
    QCOMPARE(bytes.mid(0, 2), QByteArray("\x01" "1", 2));
    QCOMPARE(RecordBytes::readInt32(bytes.constData(), 4), 1);
    QCOMPARE(bytes.mid(8, 5), QByteArray("\x04" "2026", 5));
    QCOMPARE(bytes.mid(13, 2), QByteArray("\x01" "4", 2));
    QCOMPARE(bytes.mid(20, 8), QByteArray("\x07" "250,000", 8));              // value 1
    QCOMPARE(bytes.mid(20 + 15 * 10, 7), QByteArray("\x06" "10,000", 7));      // value 11
    QCOMPARE(bytes.mid(20 + 15 * 11, 8), QByteArray("\x07" "260,000", 8));     // value 12
    const QByteArray net = Codec::encode(f.text(NetPay));
    QCOMPARE(bytes.mid(20 + 15 * 24, 1 + net.size()), char(net.size()) + net);  // value 25
    QCOMPARE(bytes.mid(20 + 15 * 26, 6), QByteArray("\x05" "00:00", 6));       // value 27
    // The work-day record goes with it while work data is kept.
    QCOMPARE(f.folder.read(QStringLiteral("2026_WRK.Dat")).size(), WorkRecord::Size);

    // Saving again asks before overwriting; the file keeps its length.
    f.messages.answer(true);
    w->SaveMonth();
    QVERIFY(f.messages.saw(U("給与データを上書きします")));
    QCOMPARE(f.folder.read(QStringLiteral("2026_Pay.Dat")).size(), PayRecord::Size);
}

void SalaryWindowTest::loadStoredMonth() {
    Fixture f(Staff);
    QByteArray pay = payRecord("1", 2, "2026", "4",
                               {{1, U("200,000")}, {2, U("1,400")}, {12, U("201,400")}, {16, U("3,000")},
                                {24, U("3,000")}, {25, U("198,400")}, {26, U("201,400")}, {27, U("1:30")}});
    pay += payRecord("1", 2, "2026", "賞与1", {{1, U("300,000")}, {25, U("280,000")}});
    f.folder.write(QStringLiteral("2026_Pay.Dat"), pay);
    f.folder.write(KestrowDatFileName, payRecord("1", 2, "1000", "Save", {{1, U("180,000")}}));
    WorkRecord march, april;
    march.id.setText(U("002"));
    march.month.setText(U("3"));
    march.paidLeaveYear.setText(U("4.5"));
    april.id.setText(U("002"));
    april.month.setText(U("4"));
    april.daysWorked.setText(U("20"));
    april.paidLeaveTaken.setText(U("1"));
    f.folder.write(QStringLiteral("2026_WRK.Dat"), march.pack() + april.pack());
    f.open();
    SalaryWindow* w = f.w;

    f.typeId("002");
    QCOMPARE(w->StatusText(), U("ID  :  002  4月  登録済み"));
    QCOMPARE(f.text(DaysWorked), U("20"));
    QCOMPARE(f.text(PaidLeaveTaken), U("1"));
    QCOMPARE(f.text(PaidLeaveYear), U("4.5"));  // last month's total
    QCOMPARE(f.statusColor(), QColor(Qt::black));
    QCOMPARE(f.text(BasicPay), U("200,000"));
    QCOMPARE(f.text(NetPay), U("198,400"));
    QCOMPARE(f.text(HourlyWage), U("1000"));
    QCOMPARE(f.text(Dependants), U("1"));
    // What was stored, not the overtime pay worked out again (1:30 at today's 1,000 yen is 1,500).
    QCOMPARE(f.text(Overtime), U("1:30"));
    QCOMPARE(f.text(OvertimePay), U("1,400"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->Field(BasicPay)));
    QVERIFY(!w->FixedPayPanel()->isVisible());
    QVERIFY(!w->saveButton->isEnabled());

    // A stored bonus: no "月" after the month text.
    f.chooseMonth(U("賞与1"));
    QVERIFY(f.messages.saw(U("賞与の前月を選択して下さい")));
    QCOMPARE(f.text(BasicPay), U("300,000"));
    QCOMPARE(w->StatusText(), U("賞与の前月を選択して下さい"));  // the empty previous-month box has the focus
    QVERIFY(w->BonusPanel()->isVisible());
    QVERIFY(!w->WorkDayPanel()->isVisible());
    QVERIFY(w->bonusHealthBox->isVisible() && w->bonusPensionBox->isVisible());
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->PreviousMonthBox()));
    f.typeId("002");
    QCOMPARE(w->StatusText(), U("ID  :  002  賞与1  登録済み"));

    // Back from the bonus to the month: the work-day panel is shown before the month is loaded, so
    // its work days come back with it.
    f.chooseMonth(U("4"));
    QVERIFY(w->WorkDayPanel()->isVisible());
    QCOMPARE(f.text(DaysWorked), U("20"));
    QCOMPARE(f.text(PaidLeaveYear), U("4.5"));
    QCOMPARE(w->PaidLeaveLabel()->text(), U("先月累計"));
    QCOMPARE(f.text(OvertimePay), U("1,400"));

    // Calculated and saved again, the month keeps its overtime pay; the user's own ticking of the
    // box works it out.
    w->Calculate();
    w->SaveMonth();
    settle();
    QCOMPARE(f.payRecords().at(0).value(OvertimePay), U("1,400"));
    QCOMPARE(f.payRecords().at(0).value(PayTotal), U("201,400"));
    QTest::mouseClick(w->overtimeAutoBox, Qt::LeftButton);
    QTest::mouseClick(w->overtimeAutoBox, Qt::LeftButton);
    QVERIFY(w->overtimeAutoBox->isChecked());
    QCOMPARE(f.text(OvertimePay), U("1,500"));
}

void SalaryWindowTest::newMonthFromFixedPay() {
    Fixture f(Staff);
    QByteArray kestrow = payRecord("1", 3, "1200", "Save", {{1, U("200,000")}, {3, U("10,000")}, {11, U("5,000")}});
    f.folder.write(KestrowDatFileName, kestrow);
    f.open();
    SalaryWindow* w = f.w;

    f.typeId("003");
    QCOMPARE(f.text(BasicPay), U("200,000"));
    QCOMPARE(f.text(3), U("10,000"));
    QCOMPARE(f.text(Commuting), U("5,000"));
    QCOMPARE(f.text(HourlyWage), U("1,200"));
    QCOMPARE(f.text(Dependants), U("2"));
    QVERIFY(!w->FixedPayPanel()->isVisible());
    QCOMPARE(w->StatusText(), U("給与入力"));

    // Overtime typed into the new month: 130 is 1:30 at 1,200 yen.
    f.type(Overtime, "130");
    QCOMPARE(f.text(Overtime), U("1:30"));
    QCOMPARE(f.text(OvertimePay), U("1,800"));

    // Without the fixed-pay box nothing is filled and no panel is shown.
    w->fixedPayBox->setChecked(false);
    w->SaveCheckStates();
    f.typeId("002");
    f.typeId("003");
    QVERIFY(f.text(BasicPay).isEmpty());
    QVERIFY(!w->FixedPayPanel()->isVisible());
}

void SalaryWindowTest::newMonthFromTimeCard() {
    Fixture f(Staff);
    // 002 imports from the time card (value 6) and does not work out overtime pay (value 9).
    f.folder.write(KestrowDatFileName, checkRecord(2, "1111111101000"));
    f.folder.write(QStringLiteral("2026_fv2.qlb"), qlbRecord("002", 4, 12345, 20, 95));
    f.open();
    SalaryWindow* w = f.w;

    f.typeId("002");
    QVERIFY(w->timeCardBox->isChecked());
    QVERIFY(!w->overtimeAutoBox->isChecked());
    QCOMPARE(f.text(OvertimePay), U("12,345"));
    QCOMPARE(f.text(Overtime), U("1:35"));
    QCOMPARE(f.text(DaysWorked), U("20"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->Field(Overtime)));
    QCOMPARE(w->StatusText(), U("給与入力"));

    // A month the time card does not hold: entering the empty overtime field says so.
    f.chooseMonth(U("5"));
    f.typeId("002");
    QVERIFY(f.text(OvertimePay).isEmpty());
    QCOMPARE(w->StatusText(), U("給与入力"));
    w->Field(BasicPay)->setFocus();
    settle();
    w->Field(Overtime)->setFocus();
    settle();
    QCOMPARE(w->StatusText(), U("Obrasten データ未登録"));

    // The two boxes exclude each other.
    QTest::mouseClick(w->overtimeAutoBox, Qt::LeftButton);
    QVERIFY(w->overtimeAutoBox->isChecked());
    QVERIFY(!w->timeCardBox->isChecked());
    QTest::mouseClick(w->timeCardBox, Qt::LeftButton);
    QVERIFY(w->timeCardBox->isChecked());
    QVERIFY(!w->overtimeAutoBox->isChecked());
}

void SalaryWindowTest::bonusPreviousMonthAndRate() {
    Fixture f(Staff);
    f.folder.write(QStringLiteral("2026_Pay.Dat"), payRecord("1", 3, "2026", "3", {{26, U("300,000")}}));
    f.open();
    SalaryWindow* w = f.w;
    f.typeId("003");

    // Choosing a bonus asks for the previous month first.
    f.chooseMonth(U("賞与1"));
    QVERIFY(f.messages.saw(U("賞与の前月を選択して下さい")));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->PreviousMonthBox()));
    QVERIFY(f.messages.prompts.isEmpty());

    // The previous month's stored taxable amount and its rate.
    f.choosePreviousMonth("3");
    QCOMPARE(f.text(PreviousTaxable), U("300,000"));
    const std::optional<QString> rate = LookupBonusRate(U("2"), 300000);
    QVERIFY(rate);
    QCOMPARE(f.text(BonusRate), *rate);
    QVERIFY(*rate != U("0"));
    QCOMPARE(w->StatusText(), U("賞与入力"));

    // A month without a record: the taxable amount is asked for and kept.
    f.messages.answerInput(U("250000"));
    f.choosePreviousMonth("2");
    QCOMPARE(f.messages.prompts, QStringList({U("課税対象額を入力して下さい")}));
    QCOMPARE(f.text(PreviousTaxable), U("250,000"));
    QCOMPARE(f.text(BonusRate), *LookupBonusRate(U("2"), 250000));

    // Typing the previous month's amount looks the rate up again at every keystroke, from the
    // table already read: no file is read.
    f.reads.clear();
    f.type(PreviousTaxable, "400000");
    QCOMPARE(f.text(BonusRate), *LookupBonusRate(U("2"), 400000));
    QVERIFY2(f.reads.isEmpty(), qPrintable(QStringList(f.reads.keys()).join(QLatin1Char(' '))));
    f.type(PreviousTaxable, "250000");

    // The bonus is taxed at that rate.
    f.type(BasicPay, "500000");
    w->Calculate();
    settle();
    QCOMPARE(f.text(PayTotal), U("500,000"));
    QVERIFY(!f.text(IncomeTax).isEmpty());
    QVERIFY(!f.text(NetPay).isEmpty());

    // Without a rate the calculation stops: what it worked out is shown, and nothing of the
    // calculation before.
    const QString rateText = f.text(BonusRate);
    w->Field(BonusRate)->clear();
    w->Calculate();
    settle();
    QVERIFY(f.messages.saw(BonusRateMissingText));
    QCOMPARE(f.text(PayTotal), U("500,000"));
    QVERIFY(!f.text(TaxableAmount).isEmpty());
    QVERIFY(f.text(IncomeTax).isEmpty());
    QVERIFY(f.text(DeductionTotal).isEmpty());
    QVERIFY(f.text(NetPay).isEmpty());
    w->Field(BonusRate)->setText(rateText);

    // Another bonus kind with a previous month chosen: the box and both fields are emptied before
    // the month is loaded, so nothing is asked only to be thrown away.
    f.chooseMonth(U("賞与2"));
    QCOMPARE(f.messages.prompts.size(), 1);
    QCOMPARE(w->PreviousMonthBox()->currentIndex(), -1);
    QVERIFY(f.text(PreviousTaxable).isEmpty());
    QVERIFY(f.text(BonusRate).isEmpty());
    f.messages.answerInput(U("123456"));
    f.choosePreviousMonth("1");
    QCOMPARE(f.text(PreviousTaxable), U("123,456"));

    // The help button of the panel explains the rule.
    w->bonusHelpButton->clicked();
    QVERIFY(f.messages.saw(U("課税率が入力されていない時は\n\r賞与の税額を計算できません\n\r"
                             "（前月の課税対象額が0以下か、賞与がその10倍を超える時を除く）")));
}

void SalaryWindowTest::yearEndAdjustment() {
    Fixture f(Staff);
    f.open();
    SalaryWindow* w = f.w;
    f.typeId("001");
    // The main window's year-end command sets the month box and runs its change.
    w->SetMonthText(U("年調"));
    settle();
    QCOMPARE(w->MonthBox()->currentText(), U("年調"));
    for (int k = 1; k <= Overtime; ++k)
        QCOMPARE(w->Field(k)->isEnabled(), k == IncomeTax || k == DeductionTotal || k == NetPay);
    QCOMPARE(w->StatusText(), U("年調税額入力"));
    QVERIFY(!w->WorkDayPanel()->isVisible());
    QVERIFY(!w->workSaveButton->isVisible());
    QVERIFY(!w->BonusPanel()->isVisible());
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->IdBox()));

    f.type(IncomeTax, "-5000");
    QCOMPARE(f.text(IncomeTax), U("-5,000"));
    // Up from the income tax goes to the ID box, Enter to the calculate button.
    f.press(w->Field(IncomeTax), Qt::Key_Up);
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->IdBox()));
    f.press(w->Field(IncomeTax), Qt::Key_Return);
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->calculateButton));
    f.press(w->calculateButton, Qt::Key_Return);
    QCOMPARE(f.text(DeductionTotal), U("-5,000"));
    QCOMPARE(f.text(NetPay), U("5,000"));
    w->SaveMonth();
    const QList<PayRecord> records = f.payRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).month.text(), U("年調"));
    QCOMPARE(records.at(0).value(IncomeTax), U("-5,000"));

    // Loaded again it is stored.
    f.typeId("002");
    f.typeId("001");
    QCOMPARE(w->StatusText(), U("ID  :  001  年調  登録済み"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->Field(IncomeTax)));
}

void SalaryWindowTest::retiredEmployee() {
    QList<Employee> staff = Staff;
    staff.append({"007", "退職三郎", "1", 0, "2026/03/31"});
    Fixture f(staff);
    f.open();
    Ini::write(Ini::Key::RetiredDisplay, U("1"));
    SalaryWindow* w = f.w;
    w->LoadIdList();
    QCOMPARE(w->IdBox()->findText(U("007")), -1);
    QCOMPARE(w->IdBox()->count(), 3);

    // Typed, the month loads with the red leaving note.
    f.typeId("007");
    QCOMPARE(f.text(EmployeeName), U("退職三郎"));
    QCOMPARE(w->StatusText(), U("ID  :  007　退社"));
    QCOMPARE(f.statusColor(), Red);

    // Saving asks first; Cancel writes nothing.
    f.type(BasicPay, "100000");
    w->Calculate();
    f.messages.answer(false);
    w->SaveMonth();
    QVERIFY(f.messages.saw(U("退社社員です。登録しますか？")));
    QVERIFY(!f.folder.exists(QStringLiteral("2026_Pay.Dat")));
    f.messages.answer(true);
    w->SaveMonth();
    QCOMPARE(f.payRecords().size(), 1);

    // A bonus of a retired employee asks for no taxable amount.
    f.chooseMonth(U("賞与1"));
    f.choosePreviousMonth("2");
    QVERIFY(f.messages.prompts.isEmpty());
    QVERIFY(f.text(PreviousTaxable).isEmpty());
}

void SalaryWindowTest::nextEdgeCases() {
    Fixture f(Staff);
    f.open();
    SalaryWindow* w = f.w;

    // With no ID the first entry is taken; then each next one.
    w->NextId();
    settle();
    QCOMPARE(w->IdBox()->currentText(), U("001"));
    QCOMPARE(f.text(EmployeeName), U("山田太郎"));
    f.press(w->nextButton, Qt::Key_Return);  // NEXT, then the overtime field
    QCOMPARE(w->IdBox()->currentText(), U("002"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->Field(Overtime)));

    // A typed ID goes on from its own entry.
    f.typeId("001");
    w->NextId();
    settle();
    QCOMPARE(w->IdBox()->currentText(), U("002"));

    // The last ID stays, with the red last-ID note.
    f.typeId("003");
    f.type(BasicPay, "1000");
    w->NextId();
    settle();
    QCOMPARE(w->IdBox()->currentText(), U("003"));
    QCOMPARE(w->StatusText(), U("003： 区分1の最終ID"));
    QCOMPARE(f.statusColor(), Red);
    QCOMPARE(f.text(BasicPay), U("1,000"));  // nothing cleared

    // Down released on NEXT moves on and goes to the ID box; Up goes to the calculate button.
    f.typeId("001");
    w->nextButton->setFocus();
    settle();
    QTest::keyRelease(w->nextButton, Qt::Key_Down);
    settle();
    QCOMPARE(w->IdBox()->currentText(), U("002"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->IdBox()));
    w->nextButton->setFocus();
    settle();
    QTest::keyRelease(w->nextButton, Qt::Key_Up);
    settle();
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->calculateButton));

    // An employee of another category: the window follows to category 2 and its list.
    f.typeId("010");
    QCOMPARE(w->CategoryBox()->currentText(), U("2"));
    QCOMPARE(w->IdBox()->count(), 1);
    QCOMPARE(f.text(EmployeeName), U("田中次郎"));
    QCOMPARE(w->StatusText(), U("給与入力"));

    // A category without employees: NEXT does nothing.
    w->CategoryBox()->setCurrentIndex(2);
    emit w->CategoryBox()->activated(2);
    settle();
    QCOMPARE(w->IdBox()->count(), 0);
    QCOMPARE(w->StatusText(), U("ID を入力して下さい"));
    w->NextId();
    QCOMPARE(w->IdBox()->currentText(), QString());
}

void SalaryWindowTest::statusTexts() {
    Fixture f(Staff);
    f.open();
    SalaryWindow* w = f.w;

    // Two digits load nothing; leaving the box reports them in red.
    f.typeId("12");
    QVERIFY(f.text(EmployeeName).isEmpty());
    w->Field(BasicPay)->setFocus();
    settle();
    QCOMPARE(w->StatusText(), U("ID:12 社員未登録"));
    QCOMPARE(f.statusColor(), Red);

    // Four digits keep three.
    f.typeId("1234");
    QCOMPARE(w->IdBox()->currentText(), U("123"));
    QCOMPARE(w->StatusText(), U("IDは半角３桁の数字です"));
    QCOMPARE(f.statusColor(), QColor(Qt::black));

    // An ID without a name.
    f.typeId("099");
    QCOMPARE(w->StatusText(), U(" ID : 099 社員未登録"));
    QCOMPARE(f.statusColor(), Red);

    // Entering an empty ID box.
    w->Field(BasicPay)->setFocus();
    settle();
    w->IdBox()->lineEdit()->clear();
    w->IdBox()->setFocus();
    settle();
    QCOMPARE(w->StatusText(), U("IDを選択して下さい"));

    // A change of year empties the month and asks for it; leaving it empty turns the text red.
    w->YearBox()->setCurrentIndex(w->YearBox()->findText(U("2025")));
    emit w->YearBox()->activated(w->YearBox()->currentIndex());
    settle();
    QCOMPARE(YearText, U("2025"));
    QCOMPARE(w->MonthBox()->currentText(), QString());
    QCOMPARE(w->StatusText(), U("月を選択して下さい"));
    QCOMPARE(f.statusColor(), QColor(Qt::black));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->MonthBox()));
    w->IdBox()->setFocus();
    settle();
    QCOMPARE(w->StatusText(), U("月を選択して下さい"));
    QCOMPARE(f.statusColor(), Red);
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->MonthBox()));

    // A typed ID without a month: the selection check asks for the month.
    f.chooseMonth(U("4"));
    QCOMPARE(w->StatusText(), U("ID を入力して下さい"));
    f.typeId("001");
    QCOMPARE(w->StatusText(), U("給与入力"));

    // A change of category.
    w->CategoryBox()->setCurrentIndex(1);
    emit w->CategoryBox()->activated(1);
    settle();
    QCOMPARE(w->StatusText(), U("ID を入力して下さい"));
    QCOMPARE(w->IdBox()->currentText(), QString());
    QVERIFY(f.text(EmployeeName).isEmpty());

    // Calculating without an ID.
    w->Calculate();
    settle();
    QCOMPARE(w->StatusText(), U("ID を入力して下さい"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->IdBox()));
}

void SalaryWindowTest::yearBoxNamesOnlyListedYears() {
    Fixture f(Staff);
    f.folder.write(QStringLiteral("2026_Pay.Dat"), payRecord("1", 1, "2026", "4", {{1, U("1,000")}, {25, U("1,000")}}));
    f.open();
    SalaryWindow* w = f.w;
    // A partly typed year is no year: nothing is cleared, no file is named.
    w->YearBox()->setFocus();
    settle();
    w->YearBox()->lineEdit()->selectAll();
    QTest::keyClicks(w->YearBox(), QStringLiteral("20"));
    settle();
    QCOMPARE(YearText, U("2026"));
    QCOMPARE(w->MonthBox()->currentText(), U("4"));
    f.typeId("001");
    QCOMPARE(w->StatusText(), U("年を選択して下さい"));
    QVERIFY(f.text(BasicPay).isEmpty());
    QVERIFY(!f.messages.saw(U("'20' は4桁の年ではありません")));
    // The whole year typed is one of the list.
    w->YearBox()->setFocus();
    settle();
    QTest::keyClicks(w->YearBox(), QStringLiteral("26"));
    settle();
    QCOMPARE(YearText, U("2026"));
    f.chooseMonth(U("4"));
    f.typeId("001");
    QCOMPARE(w->StatusText(), U("ID  :  001  4月  登録済み"));
}

void SalaryWindowTest::keyRoutes() {
    Fixture f(Staff);
    f.open();
    SalaryWindow* w = f.w;
    f.typeId("001");
    struct Route {
        int from;
        int key;
        bool employmentAuto;
        bool taxAuto;
        QWidget* to;
    };
    const QList<Route> routes{
        {Pension, Qt::Key_Return, false, true, w->Field(EmploymentInsurance)},
        {Pension, Qt::Key_Return, true, true, w->Field(IncomeTax + 1)},
        {Pension, Qt::Key_Return, true, false, w->Field(IncomeTax)},
        {EmploymentInsurance, Qt::Key_Return, true, true, w->Field(IncomeTax + 1)},
        {EmploymentInsurance, Qt::Key_Return, true, false, w->Field(IncomeTax)},
        {IncomeTax, Qt::Key_Up, true, true, w->Field(EmploymentInsurance)},
        {IncomeTax, Qt::Key_Return, true, true, w->Field(IncomeTax + 1)},
        {Commuting, Qt::Key_Down, true, true, w->Field(HealthInsurance)},
        {HealthInsurance, Qt::Key_Up, true, true, w->Field(Commuting)},
        {HealthInsurance + 10, Qt::Key_Return, true, true, w->Field(DaysWorked)},
        {DaysWorked, Qt::Key_Return, true, true, w->Field(DaysAbsent)},
        {PaidLeaveTaken, Qt::Key_Return, true, true, w->calculateButton},
    };
    for (const Route& r : routes) {
        w->employmentAutoBox->setChecked(r.employmentAuto);
        w->taxAutoBox->setChecked(r.taxAuto);
        f.press(w->Field(r.from), r.key);
        QVERIFY2(f.focused() == r.to, qPrintable(QStringLiteral("from field %1 key %2").arg(r.from).arg(r.key)));
    }
    // Overtime: Enter on an empty field writes 00:00; Up goes to the ID box.
    w->Field(Overtime)->clear();
    f.press(w->Field(Overtime), Qt::Key_Return);
    QCOMPARE(f.text(Overtime), U("00:00"));
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->Field(BasicPay)));
    f.press(w->Field(Overtime), Qt::Key_Up);
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->IdBox()));
    // Enter in the ID box goes to the overtime field.
    f.press(w->IdBox(), Qt::Key_Return);
    QCOMPARE(f.focused(), static_cast<QWidget*>(w->Field(Overtime)));
    // Buttons turn red with the focus and back when they lose it.
    w->deleteButton->setFocus();
    settle();
    QCOMPARE(w->deleteButton->CaptionColor(), Red);
    w->calculateButton->setFocus();
    settle();
    QCOMPARE(w->deleteButton->CaptionColor(), QColor(0, 128, 128));
    QCOMPARE(w->calculateButton->CaptionColor(), Red);
    // Clicking the employment-insured box while no labour data is kept carries it over.
    QTest::mouseClick(w->employmentInsuredBox, Qt::LeftButton);
    QVERIFY(!w->employmentInsuredBox->isChecked());
    QVERIFY(!w->accidentInsuredBox->isChecked());
    // Typing stops at ten characters, separators included.
    f.type(BasicPay, "123456789");
    QCOMPARE(f.text(BasicPay), U("12,345,678"));
    // The right mouse button on the picture opens the user information.
    int userInfo = 0;
    w->OpenUserInfo = [&userInfo] { ++userInfo; };
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("picture")), Qt::RightButton);
    QCOMPARE(userInfo, 1);
    // "消去" empties fields 1 to 27 only.
    f.type(BasicPay, "5");
    w->ClearAmounts();
    QVERIFY(f.text(BasicPay).isEmpty());
    QCOMPARE(f.text(EmployeeName), U("山田太郎"));
    // Help without the help file says so.
    w->ShowHelp(7);
    QVERIFY(f.messages.saw(U("Kestrow.hlp が同じフォルダにありません")));
}

void SalaryWindowTest::readsEachFileOnce() {
    // 999 employees in categories 1 to 5 and a full year of months.
    QList<Employee> staff;
    QList<QByteArray> ids;
    for (int i = 1; i <= 999; ++i) ids.append(QByteArray::number(i).rightJustified(3, '0'));
    for (int i = 0; i < 999; ++i) {
        static const char* categories[] = {"1", "2", "3", "4", "5"};
        staff.append({ids.at(i).constData(), "社員", categories[i % 5], 1});
    }
    Fixture f(staff);
    QByteArray pay;
    QByteArray kestrow;
    for (int i = 1; i <= 999; ++i) {
        for (int m = 1; m <= 12; ++m)
            pay += payRecord("1", i, "2026", QByteArray::number(m).constData(), {{1, U("100,000")}, {25, U("100,000")}});
        kestrow += payRecord("1", i, "1000", "Save", {{1, U("100,000")}});
        kestrow += checkRecord(i, "1111101101011");
    }
    f.folder.write(QStringLiteral("2026_Pay.Dat"), pay);
    f.folder.write(KestrowDatFileName, kestrow);
    f.open();
    SalaryWindow* w = f.w;
    f.chooseMonth(U("5"));

    const auto onceEach = [&f](const char* what) {
        QVERIFY2(!f.reads.isEmpty(), what);
        for (auto it = f.reads.cbegin(); it != f.reads.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1: %2 read %3 times").arg(QLatin1String(what), it.key()).arg(it.value())));
    };
    f.reads.clear();
    f.typeId("507");  // category 2: the window switches to it
    QCOMPARE(w->CategoryBox()->currentText(), U("2"));
    QCOMPARE(w->StatusText(), U("ID  :  507  5月  登録済み"));
    onceEach("choosing an employee");

    f.reads.clear();
    f.chooseMonth(U("6"));
    QCOMPARE(w->StatusText(), U("ID  :  507  6月  登録済み"));
    onceEach("choosing a month");

    f.reads.clear();
    w->NextId();
    settle();
    onceEach("NEXT");

    f.reads.clear();
    f.type(BasicPay, "123456");
    f.type(Overtime, "130");
    QVERIFY(f.reads.isEmpty());
}

void SalaryWindowTest::screenshot() {
    Fixture f(Staff);
    f.folder.write(KestrowDatFileName, payRecord("1", 2, "1000", "Save", {{1, U("180,000")}, {11, U("8,000")}}));
    f.open();
    SalaryWindow* w = f.w;
    f.typeId("002");
    f.type(Overtime, "130");
    w->Calculate();
    settle();
    // The pictures show the calculated month, then the bonus panel in the place of the work-day
    // panel: the whole window, the bonus panel's area changed and the rest of the fields as shown.
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    const QImage month = w->SubWindow()->grab().toImage();
    QVERIFY(month.save(QStringLiteral(KESTROW_TEST_OUTPUT "/salary-window.png")));
    QVERIFY(!f.text(NetPay).isEmpty());
    QVERIFY(w->WorkDayPanel()->isVisible() && !w->BonusPanel()->isVisible());
    f.chooseMonth(U("賞与1"));
    const QImage bonus = w->SubWindow()->grab().toImage();
    QVERIFY(bonus.save(QStringLiteral(KESTROW_TEST_OUTPUT "/salary-window-bonus.png")));
    QVERIFY(w->BonusPanel()->isVisible());
    QCOMPARE(month.size(), w->SubWindow()->size() * month.devicePixelRatio());
    QCOMPARE(bonus.size(), month.size());
    const QRect panel(w->BonusPanel()->mapTo(w->SubWindow(), QPoint(0, 0)), w->BonusPanel()->size());
    const QRect title(w->findChild<QWidget*>(QStringLiteral("titleLabel"))->mapTo(w->SubWindow(), QPoint(0, 0)),
                      QSize(20, 20));
    const auto area = [](const QImage& image, const QRect& r) { return image.copy(r); };
    QVERIFY(area(month, panel) != area(bonus, panel));  // the bonus panel is in the picture
    QCOMPARE(area(month, title), area(bonus, title));    // the title is the same in both
    const QImage titleArea = area(month, title);
    bool drawn = false;  // the title is drawn, not a blank
    for (int y = 0; y < titleArea.height() && !drawn; ++y)
        for (int x = 0; x < titleArea.width() && !drawn; ++x) drawn = titleArea.pixel(x, y) != titleArea.pixel(0, 0);
    QVERIFY(drawn);
}

void SalaryWindowTest::typedMonthOutsideListIsRefused() {
    Fixture f(Staff);
    f.open();
    SalaryWindow* w = f.w;
    const auto typeMonth = [&](const char* month) {
        w->MonthBox()->setFocus();
        settle();
        w->MonthBox()->lineEdit()->selectAll();
        QTest::keyClicks(w->MonthBox(), U(month));
    };
    // April is calculated; a month typed that no list holds is no month: saving is refused.
    for (const char* typed : {"05", "13"}) {
        f.typeId("001");
        f.type(BasicPay, "100000");
        w->Calculate();
        settle();
        QVERIFY(!f.text(NetPay).isEmpty());
        typeMonth(typed);
        w->SaveMonth();
        settle();
        QCOMPARE(w->StatusText(), U("月を選択して下さい"));
        QVERIFY(!f.folder.exists(QStringLiteral("2026_Pay.Dat")));
        QVERIFY(!f.folder.exists(QStringLiteral("2026_WRK.Dat")));
        // Leaving the box with it says so in red, and the focus comes back.
        w->Field(BasicPay)->setFocus();
        settle();
        QCOMPARE(w->StatusText(), U("月を選択して下さい"));
        QCOMPARE(f.statusColor(), Red);
        QCOMPARE(f.focused(), static_cast<QWidget*>(w->MonthBox()));
        f.chooseMonth(U("4"));
    }
    // A month of the list typed is chosen: its month is loaded.
    f.folder.write(QStringLiteral("2026_Pay.Dat"), payRecord("1", 1, "2026", "5", {{1, U("5,000")}, {25, U("5,000")}}));
    typeMonth("5");
    settle();
    f.typeId("001");
    QCOMPARE(w->StatusText(), U("ID  :  001  5月  登録済み"));
    QCOMPARE(f.text(BasicPay), U("5,000"));
    // A month text set from outside is loaded, calculated and saved.
    w->SetMonthText(U("固定給"));
    f.typeId("002");
    f.type(BasicPay, "7000");
    w->Calculate();
    w->SaveMonth();
    settle();
    QCOMPARE(w->StatusText(), U("ID : 002 登録完了"));
    const QList<PayRecord> records = f.payRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).month.text(), U("固定給"));
}

void SalaryWindowTest::panelsFollowMonthKindOverActivation() {
    Fixture f(Staff);
    Ini::write(Ini::Key::LabourInsuranceData, true);
    f.open();
    SalaryWindow* w = f.w;
    SettingsForm settings;
    settings.labourInsuranceData = true;
    settings.workData = true;
    const auto reactivate = [&](int way) {
        if (way == 0) w->FormActivate();
        else w->ApplySettings(settings);
        settle();
    };
    for (int way = 0; way < 2; ++way) {
        f.chooseMonth(U("賞与1"));
        reactivate(way);
        QVERIFY(w->BonusPanel()->isVisible());
        QVERIFY(!w->WorkDayPanel()->isVisible());
        QVERIFY(!w->workSaveButton->isVisible());
        QVERIFY(w->labourSaveButton->isVisible());
        f.chooseMonth(U("年調"));
        reactivate(way);
        QVERIFY(!w->WorkDayPanel()->isVisible());
        QVERIFY(!w->workSaveButton->isVisible());
        QVERIFY(!w->labourSaveButton->isVisible());
        QVERIFY(!w->accidentInsuredBox->isVisible());
        QVERIFY(!w->BonusPanel()->isVisible());
        f.chooseMonth(U("4"));
        reactivate(way);
        QVERIFY(w->WorkDayPanel()->isVisible());
        QVERIFY(w->workSaveButton->isVisible());
        QVERIFY(w->labourSaveButton->isVisible());
        QVERIFY(!w->BonusPanel()->isVisible());
    }
    // Saved after an activation, a bonus and a year-end adjustment write no work-day record, and
    // the year-end adjustment no labour-insurance record.
    f.chooseMonth(U("賞与1"));
    f.typeId("001");
    f.messages.answerInput(U("300000"));  // the previous month's taxable amount, for the bonus rate
    f.choosePreviousMonth("3");
    QVERIFY(!f.text(BonusRate).isEmpty());
    f.type(BasicPay, "100000");
    w->FormActivate();
    settle();
    w->Calculate();
    w->SaveMonth();
    settle();
    QCOMPARE(w->StatusText(), U("ID : 001 登録完了"));
    f.chooseMonth(U("年調"));
    f.typeId("001");
    f.type(IncomeTax, "-500");
    w->FormActivate();
    settle();
    w->Calculate();
    w->SaveMonth();
    settle();
    QCOMPARE(w->StatusText(), U("ID : 001 登録完了"));
    QCOMPARE(f.payRecords().size(), 2);
    QVERIFY(!f.folder.exists(QStringLiteral("2026_WRK.Dat")));
    const QList<RHRecord> labour = RecordFile::readAll<RHRecord>(f.folder.file(QStringLiteral("2026_RH.Dat")));
    QCOMPARE(labour.size(), 1);
    QCOMPARE(labour.at(0).month.text(), U("賞与1"));
}

void SalaryWindowTest::previousMonthAskedOnce() {
    Fixture f(Staff);
    f.open();
    f.chooseMonth(U("賞与1"));
    f.typeId("001");
    QCOMPARE(f.messages.texts().count(U("賞与の前月を選択して下さい")), 1);
    f.messages.shown.clear();
    f.w->NextId();
    settle();
    QCOMPARE(f.messages.texts().count(U("賞与の前月を選択して下さい")), 1);
}

void SalaryWindowTest::unreadableIniGivesDefaults() {
    Fixture f(Staff);
    QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("Kestrow.ini")));
    f.open();
    SalaryWindow* w = f.w;
    QCOMPARE(w->MonthBox()->currentText(), U("4"));
    QVERIFY(w->WorkDayPanel()->isVisible());  // the work-data default
    int named = 0;
    for (const QString& text : f.messages.texts()) named += text.contains(QStringLiteral("Kestrow.ini")) ? 1 : 0;
    QCOMPARE(named, 1);
}

void SalaryWindowTest::fixedPayPanelNamesEmployeeShown() {
    Fixture f(Staff);
    f.folder.write(KestrowDatFileName, payRecord("1", 2, "1000", "Save", {{1, U("180,000")}}));
    f.open();
    SalaryWindow* w = f.w;
    f.typeId("001");
    QVERIFY(w->FixedPayPanel()->isVisible());
    QCOMPARE(w->FixedPayPanel()->text(), U("ID : 001 固定給未登録"));
    f.typeId("002");
    QVERIFY(!w->FixedPayPanel()->isVisible());
    f.typeId("003");
    QVERIFY(w->FixedPayPanel()->isVisible());
    QCOMPARE(w->FixedPayPanel()->text(), U("ID : 003 固定給未登録"));
}

void SalaryWindowTest::typedMonthCountsWhenTypingIsDone() {
    Fixture f(Staff);
    QByteArray pay;
    for (const char* month : {"1", "5", "10", "12"})
        pay += payRecord("1", 1, "2026", month, {{1, U(month) + U(",000")}, {25, U(month) + U(",000")}});
    f.folder.write(QStringLiteral("2026_Pay.Dat"), pay);
    f.open();
    SalaryWindow* w = f.w;
    // After "1" the typing waits, the focus in the box; it is done with the second key, with Enter
    // or on leaving the box, and the month is chosen as from the list.
    const struct {
        const char* rest;
        Qt::Key end;
        const char* month;
    } cases[] = {{"2", Qt::Key_unknown, "12"}, {"0", Qt::Key_unknown, "10"}, {"", Qt::Key_Return, "1"},
                 {"", Qt::Key_Tab, "1"}};
    for (const auto& c : cases) {
        const QString month = U(c.month);
        f.chooseMonth(U("5"));
        f.typeId("001");
        QCOMPARE(f.text(BasicPay), U("5,000"));
        w->MonthBox()->setFocus();
        settle();
        w->MonthBox()->lineEdit()->selectAll();
        QTest::keyClicks(w->MonthBox(), QStringLiteral("1"));
        settle();
        QCOMPARE(f.focused(), static_cast<QWidget*>(w->MonthBox()));
        QCOMPARE(w->MonthBox()->currentText(), U("1"));
        QCOMPARE(f.text(BasicPay), U("5,000"));  // nothing chosen yet
        if (*c.rest) {
            QTest::keyClicks(w->MonthBox(), U(c.rest));
        } else {
            // Until then the text stands for no month: May's figures are not saved as January.
            w->SaveMonth();
            settle();
            QCOMPARE(w->StatusText(), U("月を選択して下さい"));
            QCOMPARE(f.payRecords().at(0).value(BasicPay), U("1,000"));
            QCOMPARE(f.focused(), static_cast<QWidget*>(w->MonthBox()));
            QTest::keyClick(w->MonthBox(), c.end);
        }
        settle();
        QCOMPARE(w->MonthBox()->currentText(), month);
        QCOMPARE(w->StatusText(), U("ID  :  001  ") + month + U("月  登録済み"));
        QCOMPARE(f.text(BasicPay), month + U(",000"));
        QCOMPARE(w->IdBox()->currentText(), U("001"));
        QCOMPARE(f.focused(), static_cast<QWidget*>(w->IdBox()));
    }
    // December typed, changed and saved is filed under December.
    w->MonthBox()->setFocus();
    settle();
    w->MonthBox()->lineEdit()->selectAll();
    QTest::keyClicks(w->MonthBox(), QStringLiteral("12"));
    settle();
    f.type(BasicPay, "12345");
    w->Calculate();
    w->SaveMonth();
    settle();
    QCOMPARE(w->StatusText(), U("ID : 001 登録完了"));
    const QList<PayRecord> records = f.payRecords();
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.at(3).month.text(), U("12"));
    QCOMPARE(records.at(3).value(BasicPay), U("12,345"));
    QCOMPARE(records.at(0).value(BasicPay), U("1,000"));
}

void SalaryWindowTest::handOffLoadsItsCategory() {
    Fixture f(Staff);
    CategoryKey = U("区分2");
    LoadItemNames();
    ItemNames[2] = U("営業手当");  // pay item 3 of category 2
    WriteItemNames();
    f.open();
    SalaryWindow* w = f.w;
    auto* item3 = w->findChild<QLabel*>(QStringLiteral("payLabel3"));
    f.typeId("010");  // the window follows the employee to category 2
    QCOMPARE(w->CategoryBox()->currentText(), U("2"));
    QCOMPARE(item3->text(), U("営業手当"));

    // Handed category 1: its list, item names and display name, as choosing it.
    w->TakeHandOff({U("1"), U("2026"), U("4"), U("002")});
    settle();
    QCOMPARE(w->CategoryBox()->currentText(), U("1"));
    QCOMPARE(w->IdBox()->currentText(), U("002"));
    QCOMPARE(f.text(EmployeeName), U("鈴木花子"));
    QCOMPARE(f.text(CategoryName), U("区分1"));
    QCOMPARE(item3->text(), U("家族手当"));
    QStringList ids;
    for (int i = 0; i < w->IdBox()->count(); ++i) ids << w->IdBox()->itemText(i);
    QCOMPARE(ids, QStringList({U("001"), U("002"), U("003")}));
    w->NextId();
    settle();
    QCOMPARE(w->IdBox()->currentText(), U("003"));
}

QTEST_MAIN(SalaryWindowTest)
#include "salarywindow_test.moc"
