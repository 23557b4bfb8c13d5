#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QToolButton>

#include "Globals.h"
#include "IniKeys.h"
#include "Label3D.h"
#include "Main.h"
#include "MenuP.h"
#include "Pbutton.h"
#include "QtMessages.h"
#include "ScriptedMessages.h"
#include "SpinButton.h"
#include "TestFolder.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

int floatingMenus() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TMenuF*>(w)) ++n;
    return n;
}

struct Fixture {
    TestFolder folder;
    ScriptedMessages messages;
    TMainF main;

    Fixture() {
        WriteIniString(QStringLiteral("社名"), QStringLiteral("社名"), U("山田商店"));
        main.show();
        main.OpenDataFolder();
        messages.shown.clear();
    }
    TPanelButton* menuButton(const char* name) const {
        return MenuF->findChild<TPanelButton*>(QString::fromLatin1(name));
    }
};

}  // namespace

class MenuFTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void openAndClose();
    void buttons();
    void fontControls_data();
    void fontControls();
    void typingDoesNothingByItself();
    void refreshedWhenAFolderOpens();
    void screenshot();
};

void MenuFTest::openAndClose() {
    Fixture f;
    ScreenScale = 1.25;
    f.main.SetToolBarShown(true);
    QVERIFY(f.main.ToolBarShown());

    f.main.OpenFloatingMenu();
    QVERIFY(MenuF);
    QVERIFY(MenuF->isVisible());
    QVERIFY(!f.main.ToolBarShown());
    QCOMPARE(MenuF->windowTitle(), U("メニュー"));
    QCOMPARE(MenuF->size(), QSize(464, 350));  // Round(371 × 1.25) wide, Round(280 × 1.25) high
    QVERIFY(MenuF->isWindow() && !MenuF->parentWidget());
    QVERIFY(MenuF->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(MenuF->windowType(), Qt::Window);  // its own task-bar button, not a tool window
    QCOMPARE(MenuF->CompanyLabel()->Caption(), U("山田商店"));
    QCOMPARE(MenuF->FontCombo()->currentText(), U("ＭＳ ゴシック"));
    QCOMPARE(MenuF->FontCombo()->count(), f.main.FontCombo()->count());
    QCOMPARE(MenuF->FontSizeBox()->text(), QStringLiteral("9"));

    // A second open shows the same menu again.
    TMenuF* first = MenuF;
    first->showMinimized();
    f.main.OpenFloatingMenu();
    QCOMPARE(MenuF, first);
    QCOMPARE(floatingMenus(), 1);
    QVERIFY(!MenuF->isMinimized());

    // Closing by its button releases it and brings the tool bar back.
    QPointer<TMenuF> menu = MenuF;
    QTest::mouseClick(f.menuButton("PanelButton18"), Qt::LeftButton);
    QCOMPARE(MenuF, nullptr);
    QCOMPARE(f.main.findChild<QWidget*>(QStringLiteral("SpeedPanel"))->height(), 32);  // Trunc(26 × 1.25)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menu);

    // And again: "フロートメニュー" opens a new one and hides the tool bar.
    f.main.OpenFloatingMenu();
    QVERIFY(MenuF && MenuF != first);
    QVERIFY(!f.main.ToolBarShown());
    MenuF->close();  // the close box does the same
    QCOMPARE(MenuF, nullptr);
    QVERIFY(f.main.ToolBarShown());
}

void MenuFTest::buttons() {
    Fixture f;
    f.main.OpenFloatingMenu();
    const struct { const char* name; const char* caption; const char* hint; } table[] = {
        {"PanelButton1", "給与入力", "給与入力ウィンドウへ"},    {"PanelButton2", "データ表", "データ表ウィンドウへ"},
        {"PanelButton3", "社員情報", "社員情報入力ウィンドウへ"}, {"PanelButton4", "社員一覧", "社員一覧ウィンドウへ"},
        {"PanelButton5", "給与項目", "給与項目設定ウィンドウへ"}, {"PanelButton6", "合計表", "合計表ウィンドウへ"},
        {"PanelButton7", "固定給", "固定給入力ウィンドウへ"},     {"PanelButton8", "Vorlaim", "Vorlaimを起動"},
        {"PanelButton9", "QLBCard", "QLBCard２を起動"},          {"PanelButton10", "保存", "データのバックアップ"},
        {"PanelButton11", "リストア", "リストア(データの復元)"},  {"PanelButton13", "移動", "フォルダ変更（入力）"},
        {"PanelButton14", "設定", "設定ウィンドウへ"},           {"PanelButton15", "メモ", "メモを開く"},
        {"PBH", "付箋紙", "付箋紙を開く"},                        {"PanelButton16", "終了", "Kestrowの終了"},
        {"PanelButton17", "", "最小化（タスクバーに収納）"},      {"PanelButton18", "", "メニューバーを表示"},
    };
    for (const auto& row : table) {
        TPanelButton* b = f.menuButton(row.name);
        QVERIFY2(b, row.name);
        QCOMPARE(b->Caption(), U(row.caption));
        QCOMPARE(b->toolTip(), U(row.hint));
    }
    QCOMPARE(f.menuButton("PBH")->Color(), QColor(0, 255, 255));
    QCOMPARE(f.menuButton("PanelButton1")->BevelInner(), TBevel::bvRaised);

    // The buttons reach the main window's commands and their messages.
    QTest::mouseClick(f.menuButton("PanelButton1"), Qt::LeftButton);
    QTest::mouseClick(f.menuButton("PanelButton9"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(),
             QStringList({U("先に社員情報を登録して下さい"), U("QLBCard2.exe が同じフォルダにありません")}));

    // Minimising keeps the menu, flat after the click.
    TPanelButton* minimise = f.menuButton("PanelButton17");
    QTest::mouseClick(minimise, Qt::LeftButton);
    QVERIFY(MenuF && MenuF->isMinimized());
    QCOMPARE(minimise->BevelInner(), TBevel::bvNone);

    // Its exit button asks the farewell question of the main window.
    f.main.FarewellRandom = [] { return 0; };
    f.messages.answer(false);
    QTest::mouseClick(f.menuButton("PanelButton16"), Qt::LeftButton);
    QCOMPARE(f.messages.shown.last().text, TMainF::FarewellText(0));
    QVERIFY(f.main.isVisible());
}

void MenuFTest::fontControls_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("applied");
    QTest::newRow("up from 12") << "12" << true << "13" << true;
    QTest::newRow("up from 14") << "14" << true << "14" << false;
    QTest::newRow("down from 9") << "9" << false << "8" << true;
    QTest::newRow("down from 8") << "8" << false << "8" << false;
}

void MenuFTest::fontControls() {
    QFETCH(QString, start);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    QFETCH(bool, applied);
    Fixture f;
    f.main.OpenFloatingMenu();
    MenuF->FontSizeBox()->setText(start);
    FontSizeText.clear();
    const QString before = Ini::FontSize();

    TSpinButton* spin = MenuF->FontSpin();
    QTest::mouseClick(up ? spin->UpButton() : spin->DownButton(), Qt::LeftButton);

    QCOMPARE(MenuF->FontSizeBox()->text(), shown);
    QCOMPARE(f.main.FontSizeBox()->text(), applied ? shown : QStringLiteral("9"));
    QCOMPARE(FontSizeText, applied ? shown : QString());
    QCOMPARE(Ini::FontSize(), applied ? shown : before);
}

void MenuFTest::typingDoesNothingByItself() {
    Fixture f;
    f.main.OpenFloatingMenu();
    FontSizeText.clear();
    MenuF->FontSizeBox()->clear();
    QTest::keyClicks(MenuF->FontSizeBox(), QStringLiteral("12"));
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("9"));
    QCOMPARE(FontSizeText, QString());
    // The next spin passes the typed size on.
    QTest::mouseClick(MenuF->FontSpin()->UpButton(), Qt::LeftButton);
    QCOMPARE(f.main.FontSizeBox()->text(), QStringLiteral("13"));

    // A font name picked here goes to the main window's box and is applied there.
    const QString family = MenuF->FontCombo()->itemText(0);
    MenuF->FontCombo()->lineEdit()->clear();
    QTest::keyClicks(MenuF->FontCombo()->lineEdit(), family);
    QCOMPARE(f.main.FontCombo()->currentText(), family);
    QCOMPARE(FontNameText, family.left(30));
    QCOMPARE(Ini::FontName(), family.left(30));
}

void MenuFTest::refreshedWhenAFolderOpens() {
    Fixture f;
    f.main.OpenFloatingMenu();
    WriteIniString(QStringLiteral("社名"), QStringLiteral("社名"), U("鈴木工業"));
    WriteIniString(QStringLiteral("Font"), QStringLiteral("Size"), QStringLiteral("12"));
    f.main.OpenDataFolder();
    QCOMPARE(MenuF->CompanyLabel()->Caption(), U("鈴木工業"));
    QCOMPARE(MenuF->FontSizeBox()->text(), QStringLiteral("12"));
    QCOMPARE(MenuF->FontCombo()->currentText(), U("ＭＳ ゴシック"));
}

void MenuFTest::screenshot() {
    Fixture f;
    f.main.OpenFloatingMenu();
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(MenuF->grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/floating-menu.png")));
    MenuF->close();
}

QTEST_MAIN(MenuFTest)
#include "menuf_test.moc"
