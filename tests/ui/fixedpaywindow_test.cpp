/*
 * Tests the window for fixed pay: choosing an employee, saving, overwriting and deleting the
 * record in Kestrow.dat, and working out insurance grades and premiums from a remuneration. The
 * Fixture registers three employees and, unless told otherwise, writes the insurance table, but
 * leaves opening to the test so that records and settings can be prepared first. From there a test
 * types an ID, types into fields found by index, and either clicks a button or calls the window's
 * method directly. Results are read from the fields, the status line, the scripted messages and
 * the raw bytes of the file.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include "FileUtil.h"
#include "FixedPayData.h"
#include "FixedPayWindow.h"
#include "Globals.h"
#include "LayoutChecks.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "ShippedTables.h"
#include "TestFolder.h"

using namespace kestrow;

namespace {

// Writes the name and the info record through the program's own save functions, so the data folder
// of the fixture has to exist already. An empty leaving date means the employee has not left;
// retiredFilter passes a date to get a retired one.
void registerEmployee(const char* id, const char* name, const char* category, const char* leaving = "") {
    NameRecord n;
    n.id.setBytes(id);
    n.name.setText(U(name));
    QVERIFY(SaveNameRecord(n));
    InfoRecord i;
    i.id.setBytes(id);
    i.category.setBytes(category);
    i.leavingDate.setBytes(leaving);
    QVERIFY(SaveInfoRecord(i));
}

// One month of category 1 in 2026. Value 12 holds the total, which is the figure mayToJulyAverage
// expects to be averaged.
PayRecord pay(int id, const char* month, const char* total) {
    PayRecord r;
    r.category.setBytes("1");
    r.id = id;
    r.year.setBytes("2026");
    r.month.setBytes(month);
    r.setValue(12, U(total));
    return r;
}

// A data folder with three employees and the shipped grade table, and the window open on it.
struct Fixture {
    // The folder is built before the window and destroyed after it, so the files are there for as
    // long as the window may use them.
    TestFolder folder;
    ScriptedMessages messages;
    MainWindow main;
    // Null until open() has run. The helpers below follow it without a check, so a test calls
    // open() first.
    FixedPayWindow* window = nullptr;

    // With withTable false the insurance file is left out, which is how missingTableIsReportedOnce
    // gets its case.
    explicit Fixture(bool withTable = true) {
        if (withTable)
            folder.write(InsuranceFileName,
                         ShippedTables::buildInsurance(FileUtil::readAll(QStringLiteral(KESTROW_DATA_DIR "insurance-2026.tsv"), FileUtil::MaxTextFileBytes)));
        // Two employees in category 1 and one in category 2; the counts expected of the ID list
        // follow from this.
        registerEmployee("001", "山田太郎", "1");
        registerEmployee("002", "佐藤花子", "1");
        registerEmployee("003", "鈴木一郎", "2");
        main.resize(1000, 700);
        main.show();
        // Registers how to build the window; OpenFixedPay can produce it only after this.
        main.RegisterWorkingWindow(WorkingKind::FixedPay, [](MainWindow* m) { return new FixedPayWindow(m); });
    }
    // May be called again after the window was closed, and then sets the pointer to the new
    // window.
    void open() {
        main.OpenFixedPay();
        window = static_cast<FixedPayWindow*>(main.WindowOf(WorkingKind::FixedPay));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    // Low indexes are the pay fields, which share their numbers with the stored values; the others
    // have names such as HourlyWage and Remuneration.
    QLineEdit* field(int i) const { return window->FieldAt(i); }
    QString status() const { return window->StatusLine()->text(); }
    bool statusRed() const { return window->StatusLine()->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
    // Typing over the selected text makes the window see each digit as it comes. Nothing is
    // confirmed with Enter: the third digit is enough to show the employee.
    void typeId(const char* id) {
        window->IdBox()->setFocus();
        window->IdBox()->lineEdit()->selectAll();
        QTest::keyClicks(window->IdBox()->lineEdit(), QString::fromLatin1(id));
    }
    // Goes through key presses because grouping of digits and grading take place while the user
    // types. Text that should merely be in place is set with setText instead.
    void type(int i, const QString& text) {
        field(i)->setFocus();
        field(i)->selectAll();
        QTest::keyClicks(field(i), text);
    }
    PanelButton* button(const char* name) const { return window->findChild<PanelButton*>(QString::fromLatin1(name)); }
    QCheckBox* box(const char* name) const { return window->findChild<QCheckBox*>(QString::fromLatin1(name)); }
    // The panel is hidden at opening. The click lands on the tick box near the corner and toggles
    // it, so this is called once per opening; a second call would hide the panel again.
    void showPanel() {
        QTest::mouseClick(box("calculationBox"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(field(FixedPayWindow::Remuneration)->isVisible());
    }
    QByteArray kestrowDat() const { return folder.read(KestrowDatFileName); }
};

}  // namespace

class FixedPayWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void openingShowsTheFirstCategory();
    void saveWritesTheRecord();
    void savingAgainAsksAndOverwritesInPlace();
    void longHourlyWageIsRefused();
    void storedRecordIsShown();
    void deleteRemovesTheRecord();
    void idEntryFaults();
    void employeeOfAnotherCategorySwitchesTheList();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for every row.
    void retiredFilter_data();
    void retiredFilter();
    void nextWalksTheList();
    void mayToJulyAverage();
    void gradingAndPremiums_data();
    void gradingAndPremiums();
    void gradeFieldsRegrade();
    void premiumsFromTheTableFactors();
    void missingTableIsReportedOnce();
    void tableIsReadOncePerOpening();
    void everyControlInSight();
};

void FixedPayWindowTest::openingShowsTheFirstCategory() {
    Fixture f;
    f.open();
    QCOMPARE(FixedPayFormState, 2);
    QCOMPARE(f.window->CategoryBox()->currentText(), QStringLiteral("1"));
    QCOMPARE(f.window->IdBox()->count(), 2);
    QCOMPARE(f.status(), U("ID を入力して下さい"));
    QVERIFY(!f.field(FixedPayWindow::Remuneration)->isVisible());
    const QSize size = f.window->SubWindow()->size();
    QCOMPARE(size, QSize(564, 445));
    // Centred and then moved 10 to the left; with a main window 1000 wide that is (1000 - 564) / 2
    // - 10 = 208.
    QCOMPARE(f.window->SubWindow()->pos(), QPoint((f.main.width() - 564) / 2 - 10, 0));
}

// Follows typed values into the bytes of the record, so a change to the file layout is noticed
// here even if the program could still read back its own output.
void FixedPayWindowTest::saveWritesTheRecord() {
    Fixture f;
    f.open();
    // One digit is not yet an ID, so no name is looked up; the name appears with the third digit.
    f.typeId("1");
    QCOMPARE(f.field(FixedPayWindow::EmployeeName)->text(), QString());
    f.typeId("001");
    QCOMPARE(f.field(FixedPayWindow::EmployeeName)->text(), U("山田太郎"));
    QCOMPARE(f.status(), U("ID  : 001 固定給未登録"));
    f.type(0, QStringLiteral("250000"));
    QCOMPARE(f.field(0)->text(), QStringLiteral("250,000"));
    f.type(2, QStringLiteral("0"));
    f.type(FixedPayWindow::HealthPremium, QStringLiteral("9850"));
    f.type(FixedPayWindow::HourlyWage, QStringLiteral("1500"));
    QCOMPARE(f.field(FixedPayWindow::HourlyWage)->text(), QStringLiteral("1,500"));
    QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
    QCOMPARE(f.status(), U("固定給登録完了"));
    QVERIFY(DataChanged);
    QCOMPARE(f.field(2)->text(), QString());  // "0" emptied before the save
    const QByteArray dat = f.kestrowDat();
    QCOMPARE(dat.size(), PayRecord::Size);
    // Texts are stored as a length byte followed by the characters: the category at 0, the hourly
    // wage at 8 and "Save" at 13. The ID is a 32-bit number at 4. The wage is stored without its
    // comma, so 1,500 takes 4 bytes.
    QCOMPARE(dat.mid(0, 2), QByteArray("\x01" "1"));
    QCOMPARE(RecordBytes::readInt32(dat.constData(), 4), 1);
    QCOMPARE(dat.mid(8, 5), QByteArray("\x04" "1500"));
    QCOMPARE(dat.mid(13, 5), QByteArray("\x04" "Save"));
    // Values start at byte 20 and take 15 bytes each, so value 2 begins at 50 and value 12, the
    // health premium, at 200. The length byte 0 at 50 shows that the emptied "0" was stored as no
    // text.
    QCOMPARE(dat.mid(20, 8), QByteArray("\x07" "250,000"));
    QCOMPARE(dat.at(20 + 15 * 2), '\0');
    QCOMPARE(dat.mid(20 + 15 * 12, 6), QByteArray("\x05" "9,850"));
    QVERIFY(f.messages.shown.isEmpty());
}

void FixedPayWindowTest::savingAgainAsksAndOverwritesInPlace() {
    Fixture f;
    f.open();
    f.typeId("002");
    // Puts the record of 001 into the file behind the window's back, so that 002 becomes the
    // second record. Overwriting in place can then be told from overwriting the start of the file.
    QVERIFY(SaveFixedPayRecord(BuildFixedPayRecord(QStringLiteral("1"), QStringLiteral("001"), {}, {})));
    f.type(0, QStringLiteral("100"));
    QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
    const QByteArray first = f.kestrowDat();
    QCOMPARE(first.size(), 2 * PayRecord::Size);
    f.type(0, QStringLiteral("200"));
    // "No" to the question must leave the file as it was, byte for byte.
    f.messages.answer(false);
    QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
    QVERIFY(f.messages.saw(U("再登録します")));
    QCOMPARE(f.kestrowDat(), first);
    f.messages.answer(true);
    f.window->SaveFixedPay();
    const QByteArray second = f.kestrowDat();
    QCOMPARE(second.size(), first.size());
    // The file has not grown and the record of 001 is unchanged, so the new 200 went into the
    // second record, whose values start at PayRecord::Size + 20.
    QCOMPARE(second.left(PayRecord::Size), first.left(PayRecord::Size));
    QCOMPARE(second.mid(PayRecord::Size + 20, 4), QByteArray("\x03" "200"));
}

// The wage has room for 4 characters in the record. 12000 needs 5 and is refused without writing a
// file, with the focus put back on the field; 9999 is the largest that fits.
void FixedPayWindowTest::longHourlyWageIsRefused() {
    Fixture f;
    f.open();
    f.typeId("001");
    f.type(FixedPayWindow::HourlyWage, QStringLiteral("12000"));
    QCOMPARE(f.field(FixedPayWindow::HourlyWage)->text(), QStringLiteral("12,000"));
    QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), QStringList{U(HourlyWageTooLongText)});
    QVERIFY(!f.folder.exists(KestrowDatFileName));
    QVERIFY(f.field(FixedPayWindow::HourlyWage)->hasFocus());
    f.type(FixedPayWindow::HourlyWage, QStringLiteral("9999"));
    f.window->SaveFixedPay();
    QCOMPARE(f.kestrowDat().mid(8, 5), QByteArray("\x04" "9999"));
}

void FixedPayWindowTest::storedRecordIsShown() {
    Fixture f;
    FixedPayValues values;
    // The first value and value 21 are filled, so a shift in the numbering between record and
    // fields would show at one end or the other.
    values[0] = QStringLiteral("250,000");
    values[21] = QStringLiteral("3,000");
    QVERIFY(SaveFixedPayRecord(BuildFixedPayRecord(QStringLiteral("1"), QStringLiteral("002"), values, QStringLiteral("1200"))));
    f.open();
    f.typeId("002");
    QCOMPARE(f.status(), U("ID  :  002 固定給登録済み"));
    QCOMPARE(f.field(0)->text(), QStringLiteral("250,000"));
    QCOMPARE(f.field(21)->text(), QStringLiteral("3,000"));
    // The stored 1200 has no comma; it is grouped again when shown.
    QCOMPARE(f.field(FixedPayWindow::HourlyWage)->text(), QStringLiteral("1,200"));
    f.typeId("001");  // another employee empties every field first
    QCOMPARE(f.field(0)->text(), QString());
    QCOMPARE(f.field(FixedPayWindow::HourlyWage)->text(), QString());
}

void FixedPayWindowTest::deleteRemovesTheRecord() {
    Fixture f;
    QVERIFY(SaveFixedPayRecord(BuildFixedPayRecord(QStringLiteral("1"), QStringLiteral("001"), {QStringLiteral("5")}, {})));
    f.open();
    f.typeId("001");
    // The refusal is used up by the first delete. The second one finds no queued answer and goes
    // ahead.
    f.messages.answer(false);
    f.window->DeleteFixedPay();
    QCOMPARE(f.messages.texts().last(), U("山田太郎殿 の固定給データを削除してもよろしいですか？"));
    QCOMPARE(f.kestrowDat().size(), PayRecord::Size);
    f.window->DeleteFixedPay();
    QCOMPARE(f.kestrowDat().size(), 0);  // the only record: an empty file stays
    QCOMPARE(f.status(), U("削除完了"));
    QCOMPARE(f.field(0)->text(), QString());
    // The delete empties the pay fields but keeps the employee chosen, so a new record could be
    // entered straight away.
    QCOMPARE(f.field(FixedPayWindow::EmployeeName)->text(), U("山田太郎"));
    f.window->DeleteFixedPay();
    QCOMPARE(f.messages.texts().last(), U("削除するデータはありません"));
}

void FixedPayWindowTest::idEntryFaults() {
    Fixture f;
    f.open();
    f.typeId("009");
    QCOMPARE(f.status(), U(" ID : 009 社員未登録"));
    QVERIFY(f.statusRed());
    // Saving looks at the employee again and words the fault differently: 従業員未登録 here, 社員未登録 while
    // typing.
    f.window->SaveFixedPay();
    QCOMPARE(f.status(), U(" ID : 009 従業員未登録"));
    QVERIFY(!f.folder.exists(KestrowDatFileName));
    // The fourth character is cut off, which leaves 001 in the box, and the status line explains
    // the rule of three digits.
    f.typeId("0012");
    QCOMPARE(f.window->IdBox()->currentText(), QStringLiteral("001"));
    QCOMPARE(f.status(), U("IDは半角３桁の数字です"));
    // Two digits are no complete ID, so the save asks for one and writes nothing.
    f.typeId("12");
    f.window->SaveFixedPay();
    QCOMPARE(f.status(), U("ID を入力して下さい"));
    QVERIFY(!f.folder.exists(KestrowDatFileName));
}

void FixedPayWindowTest::employeeOfAnotherCategorySwitchesTheList() {
    Fixture f;
    // Written so that a settings file exists; otherwise its reads could not be counted.
    Ini::write(Ini::Key::RetiredDisplay, QStringLiteral("0"));  // a settings file to read
    f.open();
    // The switch reads each file it needs once (the settings file too, for all the item names).
    QHash<QString, int> reads;
    // Counts reads by file name. The observer holds reads by reference and is taken away right
    // after the typing, so later reads are not counted and it cannot outlive the map.
    FileUtil::SetReadObserver([&](const QString& path) { ++reads[QFileInfo(path).fileName()]; });
    f.typeId("003");
    FileUtil::SetReadObserver(nullptr);
    QVERIFY(!reads.isEmpty());
    for (auto it = reads.cbegin(); it != reads.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 read %2 times").arg(it.key()).arg(it.value())));
    QCOMPARE(f.window->CategoryBox()->currentText(), QStringLiteral("2"));
    QCOMPARE(f.window->IdBox()->count(), 1);
    QCOMPARE(f.window->IdBox()->currentText(), QStringLiteral("003"));
    QCOMPARE(f.status(), U("ID  : 003 固定給未登録"));
    // The record is saved under category 2, the one the window switched to, not the one it was
    // opened with.
    f.window->SaveFixedPay();
    QCOMPARE(f.kestrowDat().mid(0, 2), QByteArray("\x01" "2"));
}

// The value "1" leaves out employees with a leaving date; other values show them. Category 1 has 2
// employees in the fixture and the retired one makes 3.
void FixedPayWindowTest::retiredFilter_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("count");
    QTest::newRow("left out") << QStringLiteral("1") << 2;
    QTest::newRow("shown") << QStringLiteral("0") << 3;
    QTest::newRow("other value") << QStringLiteral("2") << 3;
}

void FixedPayWindowTest::retiredFilter() {
    QFETCH(QString, setting);
    QFETCH(int, count);
    Fixture f;
    // The employee and the setting are written before open(), which fills the list.
    registerEmployee("004", "退職者", "1", "2020/03/31");
    Ini::write(Ini::Key::RetiredDisplay, setting);
    f.open();
    QCOMPARE(f.window->IdBox()->count(), count);
}

void FixedPayWindowTest::nextWalksTheList() {
    Fixture f;
    f.open();
    QTest::mouseClick(f.button("nextButton"), Qt::LeftButton);
    QCOMPARE(f.window->IdBox()->currentText(), QStringLiteral("001"));
    QCOMPARE(f.field(FixedPayWindow::EmployeeName)->text(), U("山田太郎"));
    // After NEXT the focus is in the hourly wage, ready for the next figure.
    QVERIFY(f.field(FixedPayWindow::HourlyWage)->hasFocus());
    f.window->NextEmployee();
    QCOMPARE(f.window->IdBox()->currentText(), QStringLiteral("002"));
    // An entry that was not saved; it must survive NEXT at the end of the list.
    f.field(0)->setText(QStringLiteral("1"));
    f.window->NextEmployee();
    QCOMPARE(f.status(), U("002： 区分1の最終ID"));
    QVERIFY(f.statusRed());
    QCOMPARE(f.field(0)->text(), QStringLiteral("1"));  // nothing changes at the end of the list
}

void FixedPayWindowTest::mayToJulyAverage() {
    Fixture f;
    // The year text decides which pay file is read, here 2026_Pay.Dat.
    YearText = QStringLiteral("2026");
    f.open();
    f.showPanel();
    QTest::mouseClick(f.button("averageButton"), Qt::LeftButton);
    QVERIFY(f.messages.shown.isEmpty());  // no ID: nothing
    f.typeId("001");
    f.window->AverageMayToJuly();
    QCOMPARE(f.messages.texts(), QStringList{U("データがありません")});
    // Written while the window is open, so the average has to read the file at the call. The
    // 900,000 belongs to employee 2 and must be left out: (300,000 + 310,000 + 300,001) / 3 =
    // 303,333.67, shown as 303,334.
    f.folder.write(QStringLiteral("2026_Pay.Dat"), pay(1, "5", "300,000").pack() + pay(1, "6", "310,000").pack() +
                                                       pay(2, "6", "900,000").pack() + pay(1, "7", "300,001").pack());
    f.window->AverageMayToJuly();
    QCOMPARE(f.field(FixedPayWindow::Remuneration)->text(), QStringLiteral("303,334"));
    QCOMPARE(f.field(FixedPayWindow::HealthGrade)->text(), QStringLiteral("22"));
    QCOMPARE(f.field(FixedPayWindow::HealthStandard)->text(), QStringLiteral("300,000"));
    // Two months on file are divided by 2, not by 3: 600,001 / 2 = 300,000.5, shown as 300,001.
    f.folder.write(QStringLiteral("2026_Pay.Dat"), pay(1, "5", "300,000").pack() + pay(1, "6", "300,001").pack());
    f.window->AverageMayToJuly();
    QCOMPARE(f.field(FixedPayWindow::Remuneration)->text(), QStringLiteral("300,001"));
}

// The premiums follow from the standard amount, not from the typed one: 575,000 has the standard
// 590,000, and 4.1% of that is 24,190. For pension 8.675% gives 51,182.5, shown as 51,182. Above
// the cap the health standard goes on to 710,000, while the pension standard stays at 590,000.
void FixedPayWindowTest::gradingAndPremiums_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("healthStandard");
    QTest::addColumn<QString>("healthGrade");
    QTest::addColumn<QString>("pensionStandard");
    QTest::addColumn<QString>("pensionGrade");
    QTest::addColumn<QString>("health");
    QTest::addColumn<QString>("pension");
    QTest::newRow("200,000") << "200000" << "200,000" << "17" << "200,000" << "17" << "8,200" << "17,350";
    QTest::newRow("at the cap") << "575000" << "590,000" << "33" << "590,000" << "33" << "24,190" << "51,182";
    QTest::newRow("above the cap") << "700000" << "710,000" << "37" << "590,000" << "30" << "29,110" << "51,182";
    QTest::newRow("zero") << "0" << "" << "" << "" << "" << "1" << "2";
}

void FixedPayWindowTest::gradingAndPremiums() {
    QFETCH(QString, typed);
    QFETCH(QString, healthStandard);
    QFETCH(QString, healthGrade);
    QFETCH(QString, pensionStandard);
    QFETCH(QString, pensionGrade);
    QFETCH(QString, health);
    QFETCH(QString, pension);
    Fixture f;
    f.open();
    f.typeId("001");
    f.showPanel();
    // Figures put in beforehand make the "zero" row meaningful: the standards and grades are
    // emptied, but the premiums 1 and 2 stay as they were.
    f.field(FixedPayWindow::HealthPremium)->setText(QStringLiteral("1"));
    f.field(FixedPayWindow::PensionPremium)->setText(QStringLiteral("2"));
    // Both boxes are ticked before the remuneration is typed, so the premiums are worked out as it
    // changes.
    f.box("healthFromTableBox")->setChecked(true);
    f.box("pensionFromTableBox")->setChecked(true);
    f.type(FixedPayWindow::Remuneration, typed);
    QCOMPARE(f.field(FixedPayWindow::HealthStandard)->text(), healthStandard);
    QCOMPARE(f.field(FixedPayWindow::HealthGrade)->text(), healthGrade);
    QCOMPARE(f.field(FixedPayWindow::PensionStandard)->text(), pensionStandard);
    QCOMPARE(f.field(FixedPayWindow::PensionGrade)->text(), pensionGrade);
    QCOMPARE(f.field(FixedPayWindow::HealthPremium)->text(), health);
    QCOMPARE(f.field(FixedPayWindow::PensionPremium)->text(), pension);
    QVERIFY(f.messages.shown.isEmpty());
}

// Once a remuneration is given it decides the grades: the typed 5 is replaced by 37 and the typed
// 1 by 30. Without a remuneration there is nothing to grade by and the typed number remains.
void FixedPayWindowTest::gradeFieldsRegrade() {
    Fixture f;
    f.open();
    f.showPanel();
    f.type(FixedPayWindow::HealthGrade, QStringLiteral("5"));  // no remuneration: the typed grade stays
    QCOMPARE(f.field(FixedPayWindow::HealthGrade)->text(), QStringLiteral("5"));
    f.type(FixedPayWindow::Remuneration, QStringLiteral("700000"));
    QCOMPARE(f.field(FixedPayWindow::Remuneration)->text(), QStringLiteral("700,000"));
    f.type(FixedPayWindow::HealthGrade, QStringLiteral("5"));
    QCOMPARE(f.field(FixedPayWindow::HealthGrade)->text(), QStringLiteral("37"));
    f.type(FixedPayWindow::PensionGrade, QStringLiteral("1"));
    QCOMPARE(f.field(FixedPayWindow::PensionGrade)->text(), QStringLiteral("30"));
    QCOMPARE(f.field(FixedPayWindow::HealthPremium)->text(), QString());  // boxes not ticked
}

// Ticking a box with a remuneration already in place gives other premiums than typing does. For
// 200,000 the tick yields 9,850 and 18,300, whereas the next change of the remuneration yields
// 8,200 and 17,350, though 200,001 still has the same standard.
void FixedPayWindowTest::premiumsFromTheTableFactors() {
    Fixture f;
    f.open();
    f.typeId("001");
    f.showPanel();
    f.type(FixedPayWindow::Remuneration, QStringLiteral("200000"));
    QTest::mouseClick(f.box("healthFromTableBox"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.field(FixedPayWindow::HealthPremium)->text(), QStringLiteral("9,850"));
    QTest::mouseClick(f.box("pensionFromTableBox"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.field(FixedPayWindow::PensionPremium)->text(), QStringLiteral("18,300"));
    f.type(FixedPayWindow::Remuneration, QStringLiteral("200001"));  // a change goes back to the rates
    QCOMPARE(f.field(FixedPayWindow::HealthPremium)->text(), QStringLiteral("8,200"));
    QCOMPARE(f.field(FixedPayWindow::PensionPremium)->text(), QStringLiteral("17,350"));
}

void FixedPayWindowTest::missingTableIsReportedOnce() {
    Fixture f(false);
    f.open();
    f.typeId("001");
    f.showPanel();
    f.field(FixedPayWindow::HealthPremium)->setText(QStringLiteral("1,000"));
    f.box("healthFromTableBox")->setChecked(true);
    // Six key presses and the tick that follows all want the table, yet the message appears once.
    // The premium already entered must not be emptied for lack of a table.
    f.type(FixedPayWindow::Remuneration, QStringLiteral("200000"));
    QTest::mouseClick(f.box("pensionFromTableBox"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.messages.texts(), QStringList{U("Insurance.Dat がありません")});
    QCOMPARE(f.field(FixedPayWindow::HealthPremium)->text(), QStringLiteral("1,000"));
    QCOMPARE(f.field(FixedPayWindow::PensionPremium)->text(), QString());
    QCOMPARE(f.field(FixedPayWindow::HealthStandard)->text(), QString());
    QCOMPARE(f.field(FixedPayWindow::HealthGrade)->text(), QString());
    // The next opening reports it again.
    f.window->close();
    // The closed window is deleted here and now, so the next open() builds a new one, which has
    // not reported the missing table yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.open();
    f.showPanel();
    f.type(FixedPayWindow::Remuneration, QStringLiteral("3"));
    QCOMPARE(f.messages.texts().size(), 2);
}

void FixedPayWindowTest::tableIsReadOncePerOpening() {
    Fixture f;
    f.open();
    f.showPanel();
    // The first key press makes the window read the table and keep it.
    f.type(FixedPayWindow::Remuneration, QStringLiteral("1"));
    // remove() succeeds only if the file was there, so this also confirms that there was a table
    // to read.
    QVERIFY(QFile::remove(f.folder.file(InsuranceFileName)));  // keystrokes after the first read no file
    f.type(FixedPayWindow::Remuneration, QStringLiteral("200000"));
    QCOMPARE(f.field(FixedPayWindow::HealthStandard)->text(), QStringLiteral("200,000"));
    QVERIFY(f.messages.shown.isEmpty());
}

// The window as the user sees it, with an employee's figures and the remuneration panel shown: every
// field, label and button in sight and none over another.
void FixedPayWindowTest::everyControlInSight() {
    Fixture f;
    f.open();
    f.typeId("001");
    f.type(0, QStringLiteral("250000"));
    f.type(FixedPayWindow::HourlyWage, QStringLiteral("1200"));
    f.showPanel();
    f.type(FixedPayWindow::Remuneration, QStringLiteral("303334"));
    // Counts the controls looked at. An empty list of faults would also result from looking at
    // nothing, so at least 60 are required.
    int checked = 0;
    QCOMPARE(LayoutFaults(f.window, &checked), QStringList());
    QVERIFY(checked >= 60);  // the ID row, the pay fields with their labels, the panel, the buttons
    QVERIFY(f.field(FixedPayWindow::HealthStandard)->isVisible());
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    // The subwindow is grabbed rather than its content, so the picture includes the title bar and
    // frame.
    QVERIFY(f.window->SubWindow()->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/fixed-pay-window.png")));
}

// Provides main() with a QApplication and runs the slots; the include below brings in the
// generated code for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(FixedPayWindowTest)
#include "fixedpaywindow_test.moc"
