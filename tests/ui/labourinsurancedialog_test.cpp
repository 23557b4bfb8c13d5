/*
 * Checks the labour insurance dialog against a small year file of packed records: whom it lists
 * for a year, month, category and kind of insurance, and how it reports a file or a year it cannot
 * use. The fixture fixes today's date and writes the name file, and writeYear() adds the year file
 * before the dialog is activated. A new dialog lists nothing, so the listing tests first call
 * activate(), then change a control and compare the two lists, the count and the recorded
 * messages.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "Globals.h"
#include "LabourInsuranceDialog.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "ShadowLabel.h"
#include "StartupSequence.h"
#include "TestFolder.h"

using namespace kestrow;

namespace {

// Packs one record of the year 2026, the year in the file's name. The month is a text because it
// can also name a bonus, such as "賞与1".
QByteArray rhImage(const char* id, const char* category, const QString& month, bool employment, bool accident,
                   bool elderly) {
    RHRecord r;
    r.id.setBytes(id);
    r.category.setBytes(category);
    r.year.setBytes("2026");
    r.month.setText(month);
    r.insuredEmployment = employment;
    r.insuredAccident = accident;
    r.elderly = elderly;
    return r.pack();
}

QByteArray nameImage(const char* id, const QString& name) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(name);
    return r.pack();
}

struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;

    Fixture() {
        // With today fixed, the dialog starts on year 2026 and month 4 whenever the test runs.
        SetTodayTexts(QDate(2026, 4, 5));
        // ID 004 has a record in the year file but no name here, which gives the case of a listed
        // person without a name.
        folder.write("Name.Dat", nameImage("001", U("山田太郎")) + nameImage("002", U("佐藤花子")) +
                                     nameImage("003", U("鈴木一郎")) + nameImage("006", U("田中")));
    }
    void writeYear() const {
        // The IDs are out of order and 001 comes twice, once with the elderly mark. For month 4,
        // category 1 and employment insurance, 003, 001 and 001 qualify and must be listed sorted
        // as 001, 001, 003.
        folder.write("2026_RH.Dat", rhImage("003", "1", "4", true, true, false) +
                                        rhImage("001", "1", "4", true, false, true) +
                                        rhImage("002", "1", "4", false, true, false) +
                                        rhImage("001", "1", "4", true, false, false) +
                                        rhImage("004", "2", "4", true, true, false) +
                                        rhImage("006", "1", U("賞与1"), true, true, false));
    }
};

void activate(LabourInsuranceDialog& box) {
    // Sent straight to the dialog and handled before the call returns, so no window system has to
    // grant the activation.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&box, &activation);
}

QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void choose(QComboBox* box, const QString& text) {
    // An empty text finds the empty last month item, since the match is exact.
    const int at = box->findText(text, Qt::MatchExactly);
    QVERIFY(at >= 0);
    box->setCurrentIndex(at);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so it is
    // sent by hand.
    emit box->activated(at);
}

}  // namespace

class LabourInsuranceDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void opensModallyFromTheMainWindowAndIsReleased();
    void startsOnTodayAndListsOnActivation();
    void relistsOnEveryChange();
    void anErrorIsNotShownAgainByTheActivationAfterIt();
    void aYearThatIsNoNumberIsRefusedWithTheConversionsMessage();
};

void LabourInsuranceDialogTest::opensModallyFromTheMainWindowAndIsReleased() {
    Fixture f;
    MainWindow main;
    RegisterWorkingWindows(main);
    main.show();
    QString title;
    bool modal = false;
    QWidget* owner = nullptr;
    // trigger() below does not return while the modal dialog is open. The timer is set beforehand
    // and fires inside the dialog's own event loop, where it reads the dialog and closes it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<LabourInsuranceDialog*>(QApplication::activeModalWidget());
        if (!box) {
            // Nothing to close: leave the test with the failure below.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
            return;
        }
        // Copied into locals because the dialog no longer exists when the checks run.
        title = box->windowTitle();
        modal = box->isModal();
        owner = box->parentWidget();
        box->CloseButton()->clicked();
    });
    main.findChild<QAction*>(QStringLiteral("labourInsuranceAction"))->trigger();
    QCOMPARE(title, U("労働保険"));
    QVERIFY(modal);
    QCOMPARE(owner, &main);
    // The closed dialog must be destroyed, not just hidden, or each opening would leave another
    // child on the main window.
    QVERIFY(main.findChildren<LabourInsuranceDialog*>().isEmpty());
}

void LabourInsuranceDialogTest::startsOnTodayAndListsOnActivation() {
    Fixture f;
    f.writeYear();
    LabourInsuranceDialog box;
    QCOMPARE(box.size(), QSize(388, 400));
    QCOMPARE(box.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    QCOMPARE(box.findChild<ShadowLabel*>(QStringLiteral("titleLabel"))->Caption(), U("労働保険データ"));
    QCOMPARE(box.CloseButton()->toolTip(), U("閉じる"));
    QCOMPARE(box.YearBox()->currentText(), U("2026"));
    // The years run from 1996 to 2028, both included, which makes 33 entries.
    QCOMPARE(box.YearBox()->count(), 2028 - 1996 + 1);
    QCOMPARE(box.YearBox()->itemText(0), U("1996"));
    QCOMPARE(box.MonthBox()->currentText(), U("4"));
    // Months 1 to 12 stand at index 0 to 11, "賞与1" follows at 12, and the last entry, index 17, is
    // empty.
    QCOMPARE(box.MonthBox()->count(), 18);
    QCOMPARE(box.MonthBox()->itemText(12), U("賞与1"));
    QCOMPARE(box.MonthBox()->itemText(17), QString());
    QCOMPARE(box.MonthBox()->findText(U("年調")), -1);
    QCOMPARE(box.CategoryBox()->currentText(), U("1"));
    QVERIFY(box.EmploymentButton()->isChecked());
    for (QComboBox* b : {box.YearBox(), box.MonthBox(), box.CategoryBox()})
        QVERIFY(!b->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    // Setting the texts at creation lists nothing; the activation does.
    QCOMPARE(box.IdList()->count(), 0);
    activate(box);
    QCOMPARE(items(box.IdList()), QStringList({"001", "001", "003"}));
    // The two lists run in parallel, one row per record, so a person with two records has the name
    // twice.
    QCOMPARE(items(box.NameList()), QStringList({U("山田太郎"), U("山田太郎"), U("鈴木一郎")}));
    QCOMPARE(box.CountLabel()->text(), U("3"));
    QVERIFY(f.messages.shown.isEmpty());

    box.show();
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(box.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/labour-insurance-list.png")));
}

void LabourInsuranceDialogTest::relistsOnEveryChange() {
    Fixture f;
    f.writeYear();
    LabourInsuranceDialog box;
    activate(box);
    QCOMPARE(box.CountLabel()->text(), U("3"));

    // Each kind at once, for the same month and category.
    QTest::mouseClick(box.AccidentButton(), Qt::LeftButton);
    // 002 and 003 carry the accident mark. The old rows are replaced, not added to.
    QCOMPARE(items(box.IdList()), QStringList({"002", "003"}));
    QCOMPARE(box.CountLabel()->text(), U("2"));
    QTest::mouseClick(box.ElderlyButton(), Qt::LeftButton);
    // Only the first of the two 001 records has the elderly mark, so the ID appears once.
    QCOMPARE(items(box.IdList()), QStringList({"001"}));

    // A bonus, then the empty last month item, which leaves the lists as they were.
    QTest::mouseClick(box.EmploymentButton(), Qt::LeftButton);
    choose(box.MonthBox(), U("賞与1"));
    QCOMPARE(items(box.IdList()), QStringList({"006"}));
    QCOMPARE(items(box.NameList()), QStringList({U("田中")}));
    choose(box.MonthBox(), QString());
    QCOMPARE(items(box.IdList()), QStringList({"006"}));
    QCOMPARE(box.CountLabel()->text(), U("1"));

    // A typed category.
    choose(box.MonthBox(), U("4"));
    QLineEdit* category = box.CategoryBox()->lineEdit();
    category->selectAll();
    // Typing into the edit line lists again at once, without an activation.
    QTest::keyClicks(category, QStringLiteral("2"));
    QCOMPARE(items(box.IdList()), QStringList({"004"}));
    // 004 has no entry in the name file. Its row stays, with an empty name, so both lists keep the
    // same length.
    QCOMPARE(items(box.NameList()), QStringList({QString()}));

    // A typed year: emptied, nothing happens; short of four digits, the list is empty with a count of
    // 0 and no message; four digits list again.
    QLineEdit* year = box.YearBox()->lineEdit();
    year->selectAll();
    QTest::keyClick(year, Qt::Key_Backspace);
    QCOMPARE(items(box.IdList()), QStringList({"004"}));
    // Passes through "2", "20" and "202", each a whole number but too short for a year.
    QTest::keyClicks(year, QStringLiteral("202"));
    QCOMPARE(box.IdList()->count(), 0);
    QCOMPARE(box.NameList()->count(), 0);
    QCOMPARE(box.CountLabel()->text(), U("0"));
    QTest::keyClicks(year, QStringLiteral("6"));
    QCOMPARE(items(box.IdList()), QStringList({"004"}));
    QCOMPARE(box.CountLabel()->text(), U("1"));
    QVERIFY(f.messages.shown.isEmpty());
}

void LabourInsuranceDialogTest::anErrorIsNotShownAgainByTheActivationAfterIt() {
    Fixture f;
    f.writeYear();
    LabourInsuranceDialog box;
    activate(box);
    QCOMPARE(box.CountLabel()->text(), U("3"));
    // The year's file cannot be read: the lists are emptied, the count keeps its text.
    QFile::remove(f.folder.file("2026_RH.Dat"));
    // A folder in the file's place cannot be read as a file, even by root, whom file permissions
    // would not stop.
    QVERIFY(QDir().mkdir(f.folder.file("2026_RH.Dat")));
    QTest::mouseClick(box.AccidentButton(), Qt::LeftButton);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().type, MsgType::Error);
    QCOMPARE(box.IdList()->count(), 0);
    QCOMPARE(box.NameList()->count(), 0);
    // The count is still the 3 of the listing before the click, although the lists are now empty.
    QCOMPARE(box.CountLabel()->text(), U("3"));
    // The activation that follows the closed message lists nothing; a later one lists again.
    activate(box);
    QCOMPARE(f.messages.shown.size(), 1);
    // Errors and activations take turns: the first activation was skipped, this one reads, fails
    // and shows the second message, and the next is skipped again.
    activate(box);
    QCOMPARE(f.messages.shown.size(), 2);
    activate(box);
    QCOMPARE(f.messages.shown.size(), 2);
    // Once the file can be read again, the next activation lists it.
    QVERIFY(QDir().rmdir(f.folder.file("2026_RH.Dat")));
    f.writeYear();
    // The skip after the second error is already used up, so this activation reads the file. The
    // accident kind chosen above still applies, hence 002 and 003.
    activate(box);
    QCOMPARE(items(box.IdList()), QStringList({"002", "003"}));
    QCOMPARE(box.CountLabel()->text(), U("2"));
}

// A typed year that is no whole number is refused with the integer conversion's error at once; the
// lists are emptied, the count keeps its text.
void LabourInsuranceDialogTest::aYearThatIsNoNumberIsRefusedWithTheConversionsMessage() {
    Fixture f;
    f.writeYear();
    LabourInsuranceDialog box;
    activate(box);
    QCOMPARE(box.CountLabel()->text(), U("3"));
    QLineEdit* year = box.YearBox()->lineEdit();
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("20x6"));
    // Each key press converts the text anew. "2" and "20" pass, "20x" and "20x6" fail, which makes
    // two messages.
    QCOMPARE(f.messages.texts(), QStringList({U("'20x' は整数ではありません"), U("'20x6' は整数ではありません")}));
    QCOMPARE(f.messages.shown.last().type, MsgType::Error);
    QCOMPARE(box.IdList()->count(), 0);
    QCOMPARE(box.NameList()->count(), 0);
    QCOMPARE(box.CountLabel()->text(), U("0"));  // from "20", a whole number short of four digits
    // This is the activation skipped after an error, so the bad year is not reported a third time.
    activate(box);
    QCOMPARE(f.messages.shown.size(), 2);
}

QTEST_MAIN(LabourInsuranceDialogTest)
#include "labourinsurancedialog_test.moc"
