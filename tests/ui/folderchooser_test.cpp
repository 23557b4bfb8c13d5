/*
 * Runs the folder chooser as a user would and checks where it opens, which paths OK accepts, how
 * the path field, folder tree, file list and company box follow one another, and whether long
 * names fit. A Fixture must exist before the dialog, because it supplies the program folder and
 * sets the year and prompt globals. Results are read from the global ChosenFolder, from the
 * program's settings and from Co_Info.dat. The tree and the file list read the disk in the
 * background, so tests that depend on their rows wait for them with a time limit.
 */
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "CompanyList.h"
#include "FolderChooserDialog.h"
#include "Globals.h"
#include "LayoutChecks.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "TestFolder.h"
#include "TextFormats.h"

using namespace kestrow;

namespace {

// Keeps two separate roots: the program folder, where settings and the company list are stored,
// and a temporary folder outside it for the paths the user chooses.
struct Fixture {
    TestFolder program;
    ScriptedMessages messages;
    QTemporaryDir elsewhere;

    Fixture() {
        // The year decides the name of the yearly folder, here "Pay2024", and the prompt is shown
        // in the dialog.
        CurrentYearText = QStringLiteral("2024");
        FolderPrompt = U("BackUpフォルダ");
    }
    QString other(const QString& relative) const { return elsewhere.path() + QLatin1Char('/') + relative; }
    static QString stored() { return ReadProgIniString(U("BackUp"), U("フォルダ"), QStringLiteral("<none>")); }
};

// Looks the button up by object name and gives null for an unknown one, so callers must pass a
// name the dialog has.
PanelButton* Button(FolderChooserDialog& dialog, const char* name) {
    return dialog.findChild<PanelButton*>(QString::fromLatin1(name));
}

// The click is handled before this returns, so its effects and messages can be checked on the next
// line.
void Click(FolderChooserDialog& dialog, const char* name) { QTest::mouseClick(Button(dialog, name), Qt::LeftButton); }

}  // namespace

class FolderChooserTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void opensAtTheLastFolderOrTheProgramFolder_data();
    void opensAtTheLastFolderOrTheProgramFolder();
    void okHandsOverTheFolderWithASlashAndRemembersIt();
    void pathsThatWouldBeCutAreRefused_data();
    void pathsThatWouldBeCutAreRefused();
    void browsingKeepsThePathFieldInStepAndCancelHandsOverNothing();
    void theTreeScrollsToTheFolderItGoesTo();
    void companiesAreRegisteredPickedAndDeleted();
    void showsTheFolderItsFilesAndTheCompanies();
    void theListsShowAWholeShortFileName_data();
    void theListsShowAWholeShortFileName();
};

// A stored folder comes first if it still exists, and the yearly folder is tried only when nothing
// is stored. The last row shows the difference: the stored folder is gone and "Pay2024" exists,
// yet the chooser opens at the program folder.
void FolderChooserTest::opensAtTheLastFolderOrTheProgramFolder_data() {
    QTest::addColumn<QString>("storedFolder");  // relative to the program folder; "-" for none
    QTest::addColumn<bool>("yearlyFolderExists");
    QTest::addColumn<QString>("opensAt");       // relative to the program folder
    QTest::newRow("first use with the yearly folder") << "-" << true << "Pay2024/";
    QTest::newRow("first use without it") << "-" << false << "";
    QTest::newRow("stored folder exists") << "chosen/" << false << "chosen/";
    QTest::newRow("stored folder is gone") << "gone/" << true << "";
}

void FolderChooserTest::opensAtTheLastFolderOrTheProgramFolder() {
    QFETCH(QString, storedFolder);
    QFETCH(bool, yearlyFolderExists);
    QFETCH(QString, opensAt);
    Fixture f;
    QDir().mkpath(f.program.file("chosen"));
    if (yearlyFolderExists) QDir().mkpath(f.program.file("Pay2024"));
    // Has to be stored before the dialog is built, since the dialog takes its starting folder from
    // there.
    if (storedFolder != QLatin1String("-")) Ini::writeProgString(Ini::Key::BackupFolder, f.program.file(storedFolder));
    // Shows that opening the dialog empties the result, so an earlier choice cannot pass for a new
    // one after a cancel.
    ChosenFolder = QStringLiteral("left over");

    FolderChooserDialog dialog;
    dialog.show();
    QCOMPARE(dialog.InitialFolder(), f.program.file(opensAt));
    QCOMPARE(dialog.PathField()->text(), f.program.file(opensAt));
    QCOMPARE(ChosenFolder, QString());
    QCOMPARE(dialog.windowTitle(), U("フォルダ選択"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("promptLabel"))->text(), U("BackUpフォルダ"));
}

void FolderChooserTest::okHandsOverTheFolderWithASlashAndRemembersIt() {
    Fixture f;
    // Given without a closing slash, so the slash expected further down must have been added by
    // OK.
    const QString typed = f.other(QStringLiteral("company"));
    QDir().mkpath(typed);
    {
        // This dialog is destroyed before the next one is built, so the next can start at the
        // folder only through what OK left behind.
        FolderChooserDialog dialog;
        dialog.show();
        dialog.PathField()->setText(typed);
        Click(dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(ChosenFolder, typed + QLatin1Char('/'));
    QCOMPARE(Fixture::stored(), typed + QLatin1Char('/'));
    FolderChooserDialog next;
    next.show();
    QCOMPARE(next.PathField()->text(), typed + QLatin1Char('/'));
    QVERIFY(f.messages.shown.isEmpty());
}

// The limit of 100 counts bytes and includes the slash that OK adds. 1 + 98 + 1 is 100 and passes,
// 1 + 99 + 1 is 101 and is refused, and 50 double-byte characters make 1 + 100 + 1 = 102 although
// the path has only 52 characters.
void FolderChooserTest::pathsThatWouldBeCutAreRefused_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("refusal");  // empty: accepted
    const QString tooLong = U("フォルダ名が長すぎます（半角100文字まで）");
    QTest::newRow("empty") << QString() << U("フォルダを指定して下さい");
    QTest::newRow("100 bytes with the slash") << QStringLiteral("/") + QString(98, QLatin1Char('d')) << QString();
    QTest::newRow("101 bytes with the slash") << QStringLiteral("/") + QString(99, QLatin1Char('d')) << tooLong;
    QTest::newRow("double-byte characters count 2") << QStringLiteral("/") + QString(50, QChar(0x5546)) << tooLong;
    QTest::newRow("a character without a stored form") << QStringLiteral("/caf\u00e9") << U("「\u00e9」はこのプログラムでは保存できない文字です");
}

void FolderChooserTest::pathsThatWouldBeCutAreRefused() {
    QFETCH(QString, path);
    QFETCH(QString, refusal);
    Fixture f;
    FolderChooserDialog dialog;
    dialog.show();
    dialog.PathField()->setText(path);
    Click(dialog, "okButton");
    // The accepted path is never created on disk, so OK does not require the folder to exist.
    if (refusal.isEmpty()) {
        QCOMPARE(ChosenFolder, path + QLatin1Char('/'));
        QVERIFY(f.messages.shown.isEmpty());
        return;
    }
    // A refusal gives one message, keeps the dialog open for another try and changes neither the
    // result nor the stored folder.
    QCOMPARE(f.messages.texts(), QStringList({refusal}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(ChosenFolder, QString());
    QCOMPARE(Fixture::stored(), QStringLiteral("<none>"));
}

void FolderChooserTest::browsingKeepsThePathFieldInStepAndCancelHandsOverNothing() {
    Fixture f;
    const QString sub = f.program.file(QStringLiteral("browse/inner"));
    QDir().mkpath(sub);
    FolderChooserDialog dialog;
    dialog.show();
    // The cast holds only while the tree shows the file system model directly; a proxy model in
    // between would break it.
    auto* model = static_cast<QFileSystemModel*>(dialog.FolderTree()->model());
    // Making a folder the current item is enough to fill the path field, with the slash added.
    dialog.FolderTree()->setCurrentIndex(model->index(sub));
    QCOMPARE(dialog.PathField()->text(), sub + QLatin1Char('/'));
    // Browsing has already changed the path field here, so this shows that the field alone hands
    // over and stores nothing.
    Click(dialog, "cancelButton");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ChosenFolder, QString());
    QCOMPARE(Fixture::stored(), QStringLiteral("<none>"));
}

// The folder the chooser opens at, and one a company picks, is the tree's current item and in sight
// once the tree has read the folders above it (which come in the background and push it down).
void FolderChooserTest::theTreeScrollsToTheFolderItGoesTo() {
    Fixture f;
    const QString start = f.program.file(QStringLiteral("Pay2024"));
    // Several levels deep, so the tree has to read a chain of folders before it can show the last
    // one.
    const QString company = f.other(QStringLiteral("zz/deep/er/company"));
    QDir().mkpath(start);
    QDir().mkpath(company);
    // The names a00 to a39 sort before "Pay2024" and "zz", so these forty rows push the wanted
    // folder down, out of the first screenful.
    for (int i = 0; i < 40; ++i) QDir().mkpath(f.program.file(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
    for (int i = 0; i < 40; ++i) QDir().mkpath(f.other(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
    CompanyList::RegisterCompany(U("青木商店"), company + QLatin1Char('/'));
    FolderChooserDialog dialog;
    dialog.show();
    QTreeView* tree = dialog.FolderTree();
    auto* model = static_cast<QFileSystemModel*>(tree->model());
    // The index is looked up afresh on each call, and the row must be current and lie wholly
    // inside the viewport. A row that is not laid out yet has an empty rectangle, which counts as
    // out of sight.
    const auto inSight = [&](const QString& folder) {
        const QModelIndex index = model->index(folder);
        return tree->currentIndex() == index && tree->viewport()->rect().contains(tree->visualRect(index));
    };
    // The folders of the program folder are read, the start folder among them, before it can be seen.
    QVERIFY(QTest::qWaitFor([&] { return model->rowCount(model->index(f.program.path())) >= 41; }, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(inSight(start), 3000);
    QTest::qWait(200);  // later reads do not move it out of sight again
    QVERIFY(inSight(start));

    // The one registered company is at index 0; picking it sends both the path field and the tree
    // to its folder.
    dialog.CompanyBox()->setCurrentIndex(0);
    QCOMPARE(dialog.PathField()->text(), company + QLatin1Char('/'));
    QTRY_VERIFY_WITH_TIMEOUT(inSight(company), 3000);
}

// Takes a company through its whole life: refused registrations, a successful one, picking it in a
// second dialog, a declined deletion and a confirmed one.
void FolderChooserTest::companiesAreRegisteredPickedAndDeleted() {
    Fixture f;
    const QString folder = f.other(QStringLiteral("aoki/"));
    QDir().mkpath(folder);
    {
        FolderChooserDialog dialog;
        dialog.show();
        // Missing name, then a name too long for its field: nothing is stored.
        Click(dialog, "registerCompanyButton");
        // One character over the limit of 30.
        dialog.CompanyBox()->setCurrentText(QString(31, QLatin1Char('n')));
        Click(dialog, "registerCompanyButton");
        QCOMPARE(f.messages.texts(), QStringList({U("社名を入力して下さい"), U("社名が長すぎます（半角30文字まで）")}));
        // A refused registration does not even create the file.
        QVERIFY(!f.program.exists(QStringLiteral("Co_Info.dat")));

        f.messages.shown.clear();
        dialog.CompanyBox()->setCurrentText(U("青木商店"));
        dialog.PathField()->setText(folder);
        Click(dialog, "registerCompanyButton");
        QCOMPARE(f.messages.texts(), QStringList({U("登録完了")}));
        // The new entry is in the box at once, without opening the dialog again.
        QCOMPARE(dialog.CompanyBox()->count(), 1);
        QCOMPARE(Button(dialog, "registerCompanyButton")->BevelInner(), TBevel::bvNone);
    }
    f.messages.shown.clear();
    // A second dialog, so the company it lists has been loaded from what the first one stored.
    FolderChooserDialog dialog;
    dialog.show();
    QCOMPARE(dialog.CompanyBox()->itemText(0), U("青木商店"));
    dialog.CompanyBox()->setCurrentIndex(0);
    QCOMPARE(dialog.PathField()->text(), folder);
    // Picking a company moves the starting folder too, not only the text in the path field.
    QCOMPARE(dialog.InitialFolder(), folder);

    // Each answer is queued before the click that asks for it. After "no" the entry is still in
    // the stored list.
    f.messages.answer(false);
    Click(dialog, "deleteCompanyButton");
    QCOMPARE(CompanyList::LoadCompanyList()->size(), 1);
    f.messages.answer(true);
    Click(dialog, "deleteCompanyButton");
    // Two questions but one completion message, because the declined deletion says nothing more.
    QCOMPARE(f.messages.texts(), QStringList({U("登録を取り消してもよろしいですか？"), U("登録を取り消してもよろしいですか？"), U("取り消し完了")}));
    QCOMPARE(dialog.CompanyBox()->count(), 0);
    QCOMPARE(dialog.CompanyBox()->currentText(), QString());
    QCOMPARE(f.program.read(QStringLiteral("Co_Info.dat")), QByteArray());
}

// The chooser as the user sees it: the ".dat" files of the folder it opens at (whatever the case of
// the extension, nothing else), the company list, and every control in sight and apart.
void FolderChooserTest::showsTheFolderItsFilesAndTheCompanies() {
    Fixture f;
    ScreenScale = 1.0;
    QDir().mkpath(f.program.file(QStringLiteral("Pay2024")));
    // Lies in the program folder, not in the one the chooser opens at; if the list showed the
    // wrong folder, "2024_Pay.Dat" would be missing from it.
    f.program.write(QStringLiteral("Name.Dat"), QByteArray(36, '\0'));
    f.program.write(QStringLiteral("Pay2024/Name.dat"), QByteArray(36, '\0'));
    f.program.write(QStringLiteral("Pay2024/2024_Pay.Dat"), QByteArray());
    f.program.write(QStringLiteral("Pay2024/memo.txt"), QByteArray());
    CompanyList::RegisterCompany(U("山田商店"), f.program.file(QStringLiteral("Pay2024/")));
    FolderChooserDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.PathField()->text(), f.program.file(QStringLiteral("Pay2024/")));
    QListView* files = dialog.FileList();
    // Reads the rows under the list's root and sorts them, so the order in which the model
    // delivers them does not matter.
    const auto listed = [files] {
        QStringList names;
        const QModelIndex root = files->rootIndex();
        for (int r = 0; r < files->model()->rowCount(root); ++r) names << files->model()->index(r, 0, root).data().toString();
        names.sort();
        return names;
    };
    // The file list fills in the background.
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({QStringLiteral("2024_Pay.Dat"), QStringLiteral("Name.dat")}), 3000);
    QCOMPARE(dialog.CompanyBox()->count(), 1);
    QCOMPARE(dialog.CompanyBox()->itemText(0), U("山田商店"));
    int checked = 0;
    QCOMPARE(LayoutFaults(&dialog, &checked), QStringList());
    // Without a lower bound, a layout check that looked at no controls would also report no
    // faults.
    QVERIFY(checked >= 12);  // prompt, drives, folders, files, path, the company row, the buttons
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(dialog.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/folder-chooser.png")));
}

// The file list and the folder tree beside it are always wide enough for a whole 8.3 name: as the
// chooser opens, with the splitter moved as far as it goes either way (a long mount path in the
// drive box used to give the folder side so much of the room that the file list kept about 60
// pixels), and at the smallest size the user can give the window. A long mount path no longer
// widens the folder side.
void FolderChooserTest::theListsShowAWholeShortFileName_data() {
    QTest::addColumn<int>("split");  // 0 as it opens; -1 the folder side, 1 the file side as wide as it goes
    QTest::addColumn<bool>("smallest");
    QTest::newRow("as it opens") << 0 << false;
    QTest::newRow("the folder side at its widest") << -1 << false;
    QTest::newRow("the file side at its widest") << 1 << false;
    QTest::newRow("at its smallest") << -1 << true;
}

void FolderChooserTest::theListsShowAWholeShortFileName() {
    QFETCH(int, split);
    QFETCH(bool, smallest);
    Fixture f;
    ScreenScale = 1.0;
    const QString folder = f.program.file(QStringLiteral("Pay1996"));
    // W is a very wide letter in a proportional font, so eight of them, a dot and three more stand
    // for the widest 8.3 name. This folder is for the tree; the file of the same shape below is
    // for the list.
    QDir().mkpath(folder + QStringLiteral("/WWWWWWWW.WWW"));
    for (const char* name : {"1996Pay.dat", "WWWWWWWW.DAT"}) f.program.write(QStringLiteral("Pay1996/") + QLatin1String(name), QByteArray());
    // "Pay1996" is not the yearly folder of 2024, so the chooser opens there only because it is
    // stored.
    Ini::writeProgString(Ini::Key::BackupFolder, folder + QLatin1Char('/'));
    FolderChooserDialog dialog;
    const QString volume = QStringLiteral("/var/lib/containers/storage/overlay/") + QString(80, QLatin1Char('f')) + QStringLiteral("/merged");
    dialog.DriveBox()->addItem(volume);
    // Confirms that the drive box asks for less than half the width of the long path, so the path
    // cannot widen the folder side.
    QVERIFY(dialog.DriveBox()->sizeHint().width() < dialog.DriveBox()->fontMetrics().horizontalAdvance(volume) / 2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Qt holds a window to its minimum size, so asking for one pixel gives the smallest size the
    // layout allows.
    if (smallest) dialog.resize(1, 1);
    // The splitter shares its width in these proportions but respects the minimum widths of its
    // sides, so 5000 to 1 moves it as far as it goes. It comes after the resize so that it acts on
    // the final width.
    if (split != 0) dialog.findChild<QSplitter*>(QStringLiteral("splitter"))->setSizes(split < 0 ? QList<int>{5000, 1} : QList<int>{1, 5000});
    QCoreApplication::processEvents();

    QListView* files = dialog.FileList();
    // Only the two .dat files count; the subfolder beside them does not appear in this list.
    QTRY_COMPARE_WITH_TIMEOUT(files->model()->rowCount(files->rootIndex()), 2, 3000);
    for (int r = 0; r < 2; ++r) {
        const QModelIndex index = files->model()->index(r, 0, files->rootIndex());
        const int needed = files->sizeHintForIndex(index).width();
        // The viewport leaves out the frame and any visible scroll bar, so this is the room a name
        // really has.
        QVERIFY2(needed <= files->viewport()->width(),
                 qPrintable(QStringLiteral("%1: %2 > %3").arg(index.data().toString()).arg(needed).arg(files->viewport()->width())));
    }
    QTreeView* tree = dialog.FolderTree();
    const QModelIndex shortName = static_cast<QFileSystemModel*>(tree->model())->index(folder + QStringLiteral("/WWWWWWWW.WWW"));
    QVERIFY(shortName.isValid());
    // The size hint covers the item alone, so one step of indentation is added for its place in
    // the tree.
    const int needed = tree->sizeHintForIndex(shortName).width() + tree->indentation();
    QVERIFY2(needed <= tree->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(tree->viewport()->width())));
    QCOMPARE(LayoutFaults(&dialog), QStringList());
}

// This defines main, so the test builds as a program of its own and cannot be linked together with
// another test file that does the same.
QTEST_MAIN(FolderChooserTest)
#include "folderchooser_test.moc"
