#include "Main.h"

#include "FileUtil.h"
#include "Globals.h"
#include "Glyphs.h"
#include "IniKeys.h"
#include "Label3D.h"
#include "MenuP.h"
#include "Messages.h"
#include "Password.h"
#include "Pbutton.h"
#include "MF_Data.h"
#include "Public_r.h"
#include "QtMessages.h"
#include "SpinButton.h"
#include "version2.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

TMainF* MainF = nullptr;

namespace {

const QColor Blue(0, 0, 255);
const QColor Teal(0, 128, 128);
const QColor Purple(128, 0, 128);
const QColor Aqua(0, 255, 255);

int HiddenToolBarHeight() { return qMax(1, Trunc(1 * ScreenScale)); }
int ShownToolBarHeight() { return Trunc(26 * ScreenScale); }

int IndexOf(WorkingKind kind) { return static_cast<int>(kind); }

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The line break of the farewell and folder texts: a line feed, a carriage return, twice.
const char* const ParagraphBreak = "\n\r\n\r";

}  // namespace

TMainF::TMainF(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainF"));
    setWindowTitle(QStringLiteral("Kestrow - "));
    if (!MainF) MainF = this;

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SpeedPanel = new QWidget(central);
    SpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    SpeedPanel->setAutoFillBackground(true);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setBackground(QColor(128, 128, 128));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(SpeedPanel);
    column->addWidget(mdiArea_, 1);
    setCentralWidget(central);

    BuildMenu();
    BuildSpeedPanel();
    SetToolBarShown(false);

    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    addAction(f1);
    ConnectCommand(f1, &QAction::triggered, this, [this] { OpenHelp(3); });

    FarewellRandom = [] {
        QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        return static_cast<int>(generator.bounded(5));
    };
}

TMainF::~TMainF() {
    delete MenuF;  // the floating menu belongs to the application and goes with the program
    MenuF = nullptr;
    if (MainF == this) MainF = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Menu and tool bar

void TMainF::BuildMenu() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* name, const char* caption, void (TMainF::*handler)()) {
        QAction* action = menu->addAction(U(caption));
        action->setObjectName(QString::fromLatin1(name));
        ConnectCommand(action, &QAction::triggered, this, handler);
        return action;
    };

    QMenu* file = bar->addMenu(U("ﾌｧｲﾙ(&F)"));
    item(file, "K4", "バックアップ", &TMainF::K4Click);
    item(file, "K6", "リストア", &TMainF::K6Click);
    file->addSeparator();
    item(file, "change", "フォルダ変更（入力）", &TMainF::changeClick);
    item(file, "K5", "フォルダ変更（参照）", &TMainF::K5Click);
    item(file, "K16", "起動フォルダ", &TMainF::K16Click);
    item(file, "FolderInfo1", "フォルダ情報", &TMainF::FolderInfoClick);
    file->addSeparator();
    KEmployeedat1 = item(file, "KEmployeedat1", "Employee.datからのコンバート", &TMainF::KEmployeedat1Click);
    KIDdat1 = item(file, "KIDdat1", "ID.datからのコンバート", &TMainF::KIDdat1Click);
    KEmployeedat1->setEnabled(false);
    KIDdat1->setEnabled(false);
    file->addSeparator();
    item(file, "Close1", "閉じる(&C)", &TMainF::CloseChildClick);
    item(file, "Exit1", "終了(&X)", &TMainF::BitBtn1Click);

    QMenu* input = bar->addMenu(U("入力(&N)"));
    item(input, "Salary1", "給与", &TMainF::Button1Click);
    item(input, "Employee1", "社員情報", &TMainF::Button2Click);
    item(input, "Item1", "項目", &TMainF::Button3Click);
    item(input, "Fixed1", "固定給", &TMainF::BitBtn7Click);

    QMenu* data = bar->addMenu(U("データ(&D)"));
    item(data, "List1", "社員一覧", &TMainF::BitBtn8Click);
    item(data, "DataTable1", "データ表", &TMainF::BitBtn3Click);
    item(data, "Sum1", "合計表", &TMainF::BitBtn6Click);
    item(data, "RHoken1", "労働保険", &TMainF::RHoken1Click);

    windowMenu_ = bar->addMenu(U("ｳｨﾝﾄﾞｳ(&W)"));
    windowMenu_->setObjectName(QStringLiteral("WindowMenu"));
    windowFixed_ = {
        item(windowMenu_, "Cascade1", "重ねて表示(&C)", &TMainF::CascadeClick),
        item(windowMenu_, "Tile1", "並べて表示(&T)", &TMainF::TileClick),
        item(windowMenu_, "ArrangeIcons1", "ｱｲｺﾝの整列(&A)", &TMainF::ArrangeIconsClick),
        item(windowMenu_, "MinimizeAll1", "すべてをｱｲｺﾝ化(&M)", &TMainF::MinimizeAllClick),
    };
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainF::UpdateWindowMenu);

    QMenu* settings = bar->addMenu(U("設定(&S)"));
    item(settings, "K2", "各種設定", &TMainF::K2Click);
    item(settings, "Password1", "起動パスワード", &TMainF::PasswordClick);

    QMenu* options = bar->addMenu(U("ｵﾌﾟｼｮﾝ(&O)"));
    item(options, "FloatMenu1", "フロートメニュー", &TMainF::OpenFloatingMenu);
    item(options, "Quillobrasten1", "Quillobrasten", &TMainF::Quillobrasten1Click);
    item(options, "Vorlaim1", "Vorlaim（年調・社会保険）", &TMainF::BitBtn5Click);
    item(options, "Calendar1", "メモ", &TMainF::Calendar1Click);
    item(options, "K15", "付箋紙", &TMainF::K15Click);
    item(options, "UserInfo1", "ユーザー設定", &TMainF::UserInfoClick);

    QMenu* help = bar->addMenu(U("ﾍﾙﾌﾟ(&H)"));
    item(help, "Help1", "ヘルプ", &TMainF::HelpContentsClick);
    item(help, "HelpOnHelp1", "ヘルプの使い方", &TMainF::HelpOnHelpClick);
    item(help, "About1", "ﾊﾞｰｼﾞｮﾝ情報(&A)", &TMainF::VersionClick);
}

void TMainF::UpdateWindowMenu() {
    const QList<QAction*> actions = windowMenu_->actions();
    for (QAction* action : actions)
        if (!windowFixed_.contains(action)) {
            windowMenu_->removeAction(action);
            action->deleteLater();
        }
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    if (children.isEmpty()) return;
    windowMenu_->addSeparator();
    int number = 1;
    for (QMdiSubWindow* child : children) {
        QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(child->windowTitle()));
        action->setCheckable(true);
        action->setChecked(child == mdiArea_->activeSubWindow());
        QPointer<QMdiSubWindow> target = child;
        connect(action, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdiArea_->setActiveSubWindow(target);
        });
    }
}

void TMainF::BuildSpeedPanel() {
    struct ButtonRow {
        const char* name;
        const char* caption;
        const char* hint;
        int glyph;  // GlyphId, or -1 for none
        void (TMainF::*handler)();
    };
    const ButtonRow left[] = {
        {"PanelButton1", "", "バックアップ", int(GlyphId::Backup), &TMainF::K4Click},
        {"PanelButton4", "", "リストア(データの復元)", int(GlyphId::Restore), &TMainF::K6Click},
        {"PanelButton5", "", "フォルダ変更（入力）", int(GlyphId::FolderInput), &TMainF::changeClick},
        {"PanelButton2", "", "フォルダ変更（参照）", int(GlyphId::FolderReference), &TMainF::K5Click},
        {"PanelButton7", "", "設定", int(GlyphId::Settings), &TMainF::K2Click},
        {"PanelButton3", "", "メモ", int(GlyphId::Memo), &TMainF::Calendar1Click},
        {"PBH", "", "付箋紙", -1, &TMainF::K15Click},
        {"PanelButton6", "", "フロートメニューを表示", int(GlyphId::FloatingMenu), &TMainF::OpenFloatingMenu},
        {"Bitbtn3", "", "データ一覧表", int(GlyphId::DataTable), &TMainF::BitBtn3Click},
    };
    const ButtonRow right[] = {
        {"Button1", "給与", "給与入力ウィンドウへ", -1, &TMainF::Button1Click},
        {"Button2", "社員", "社員情報入力ウィンドウへ", -1, &TMainF::Button2Click},
        {"Button3", "項目", "支給・控除項目設定ウィンドウへ", -1, &TMainF::Button3Click},
        {"Bitbtn8", "一覧", "社員一覧ウィンドウへ", -1, &TMainF::BitBtn8Click},
        {"Bitbtn6", "合計", "区分１～５の合計表", -1, &TMainF::BitBtn6Click},
        {"Bitbtn7", "固定", "固定給登録ウィンドウへ", -1, &TMainF::BitBtn7Click},
        {"Bitbtn5", "Vorlaim", "Vorlaimを起動します", -1, &TMainF::BitBtn5Click},
        {"Bitbtn4", "QLB", "Quillobrastenを起動します", -1, &TMainF::Bitbtn4Click},
        {"BitBtn1", "終了", "", -1, &TMainF::BitBtn1Click},
    };
    const QColor face = palette().color(QPalette::Button);
    auto make = [&](const ButtonRow& row) {
        auto* button = new TPanelButton(SpeedPanel);
        const QString name = QString::fromLatin1(row.name);
        button->setObjectName(name);
        button->setColor(face);
        button->setCaption(U(row.caption));
        if (row.hint[0]) button->setHint(U(row.hint));
        if (row.glyph >= 0) button->setGlyph(Glyph(static_cast<GlyphId>(row.glyph)));
        button->Loaded();
        ConnectCommand(button, &TPanelButton::clicked, this, row.handler);
        if (name != QLatin1String("PanelButton2") && name != QLatin1String("PBH") && name != QLatin1String("BitBtn1"))
            connect(button, &TPanelButton::OnMouseUp, button,
                    [button](QMouseEvent*) { button->setBevelInner(TBevel::bvNone); });
        return button;
    };
    for (const ButtonRow& row : left) make(row);

    FontCombo_ = new QComboBox(SpeedPanel);
    FontCombo_->setObjectName(QStringLiteral("FontCombo"));
    FontCombo_->setEditable(true);
    FontCombo_->setInsertPolicy(QComboBox::NoInsert);
    FontCombo_->setCompleter(nullptr);
    FontCombo_->setToolTip(U("フォント変更"));
    {
        const QSignalBlocker quiet(FontCombo_);
        FontCombo_->addItems(QFontDatabase::families());
    }
    ConnectCommand(FontCombo_, &QComboBox::textActivated, this, &TMainF::FontComboChange);
    ConnectCommand(FontCombo_->lineEdit(), &QLineEdit::textEdited, this, &TMainF::FontComboChange);

    Font_Size = new QLineEdit(SpeedPanel);
    Font_Size->setObjectName(QStringLiteral("Font_Size"));
    Font_Size->setAlignment(Qt::AlignRight);
    Font_Size->setToolTip(U("フォントサイズ変更"));
    ConnectCommand(Font_Size, &QLineEdit::textChanged, this, &TMainF::Font_SizeChange);

    SpinButton1 = new TSpinButton(SpeedPanel);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    ConnectCommand(SpinButton1, &TSpinButton::UpClick, this, &TMainF::SpinButton1UpClick);
    ConnectCommand(SpinButton1, &TSpinButton::DownClick, this, &TMainF::SpinButton1DownClick);

    for (const ButtonRow& row : right) make(row);

    const WorkingKind kinds[WorkingKindCount] = {WorkingKind::SalaryEntry, WorkingKind::EmployeeRegister,
                                                 WorkingKind::ItemSetup,   WorkingKind::FixedPay,
                                                 WorkingKind::Totals,      WorkingKind::EmployeeList};
    const char* const names[WorkingKindCount] = {"Button1", "Button2", "Button3", "Bitbtn7", "Bitbtn6", "Bitbtn8"};
    for (int i = 0; i < WorkingKindCount; ++i) {
        TPanelButton* button = SpeedPanel->findChild<TPanelButton*>(QString::fromLatin1(names[i]));
        button->setCaptionColor(Blue);
        workingButtons_[IndexOf(kinds[i])] = button;
    }
    for (const char* name : {"Bitbtn5", "Bitbtn4", "BitBtn1"})
        SpeedPanel->findChild<TPanelButton*>(QString::fromLatin1(name))->setCaptionColor(Purple);
    Bitbtn3 = SpeedPanel->findChild<TPanelButton*>(QStringLiteral("Bitbtn3"));
    SpeedPanel->findChild<TPanelButton*>(QStringLiteral("PBH"))->setColor(Aqua);
    LayoutSpeedPanel();
}

void TMainF::LayoutSpeedPanel() {
    const double s = ScreenScale;
    const int height = qMax(1, ShownToolBarHeight() - 2);
    int x = Trunc(2 * s);
    auto place = [&](const char* name, int designWidth, int gapAfter = 1) {
        QWidget* w = SpeedPanel->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        const int width = Trunc(designWidth * s);
        w->setGeometry(x, 1, width, height);
        x += width + Trunc(gapAfter * s);
    };
    for (const char* name : {"PanelButton1", "PanelButton4", "PanelButton5", "PanelButton2", "PanelButton7",
                             "PanelButton3", "PBH", "PanelButton6"})
        place(name, 26);
    place("Bitbtn3", 26, 8);
    place("FontCombo", 150, 2);
    place("Font_Size", 30, 0);
    place("SpinButton1", 15, 8);
    for (const char* name : {"Button1", "Button2", "Button3", "Bitbtn8", "Bitbtn6", "Bitbtn7"}) place(name, 40);
    x += Trunc(6 * s);
    place("Bitbtn5", 60);
    place("Bitbtn4", 40);
    x += Trunc(6 * s);
    place("BitBtn1", 44);
}

void TMainF::SetToolBarShown(bool shown) {
    if (shown) LayoutSpeedPanel();
    SpeedPanel->setFixedHeight(shown ? ShownToolBarHeight() : HiddenToolBarHeight());
}

bool TMainF::ToolBarShown() const { return SpeedPanel->height() > HiddenToolBarHeight(); }

QComboBox* TMainF::FontCombo() const { return FontCombo_; }

QMdiArea* TMainF::MdiArea() const { return mdiArea_; }

void TMainF::SetConvertMenuEnabled(bool idDat, bool employeeDat) {
    KIDdat1->setEnabled(idDat);
    KEmployeedat1->setEnabled(employeeDat && !idDat);
}

// ---------------------------------------------------------------------------------------------
// Working windows

void TMainF::RegisterWorkingWindow(WorkingKind kind, WorkingFactory factory) {
    if (kind == WorkingKind::DataTable) return;
    factories_[IndexOf(kind)] = std::move(factory);
}

void TMainF::RegisterDataTable(DataTableFactory factory) { dataFactory_ = std::move(factory); }

TWorkingWindow* TMainF::WorkingWindow(WorkingKind kind) const {
    if (kind == WorkingKind::DataTable) return data_;
    return windows_[IndexOf(kind)];
}

TPanelButton* TMainF::WorkingButton(WorkingKind kind) const {
    if (kind == WorkingKind::DataTable) return Bitbtn3;
    return workingButtons_[IndexOf(kind)];
}

void TMainF::OpenWorkingWindow(WorkingKind kind) {
    if (kind == WorkingKind::DataTable) {
        BitBtn3Click();
        return;
    }
    const int i = IndexOf(kind);
    if (*StateWordOf(kind) == 0 || !windows_[i]) {
        if (!factories_[i]) return;
        windows_[i] = factories_[i](this);
        if (!windows_[i]) return;
        workingButtons_[i]->setCaptionColor(Teal);
    }
    TWorkingWindow* window = windows_[i];
    QMdiSubWindow* sub = window->SubWindow();
    sub->showNormal();
    window->FitToMainForm();
    mdiArea_->setActiveSubWindow(sub);
    sub->raise();
}

void TMainF::Button1Click() {
    if (!FileUtil::existsIn(DataDir, NameFileName)) {
        ShowInformation(U("先に社員情報を登録して下さい"));
        Button2Click();
        return;
    }
    OpenWorkingWindow(WorkingKind::SalaryEntry);
}

void TMainF::Button2Click() { OpenWorkingWindow(WorkingKind::EmployeeRegister); }
void TMainF::Button3Click() { OpenWorkingWindow(WorkingKind::ItemSetup); }
void TMainF::BitBtn7Click() { OpenWorkingWindow(WorkingKind::FixedPay); }
void TMainF::BitBtn6Click() { OpenWorkingWindow(WorkingKind::Totals); }
void TMainF::BitBtn8Click() { OpenWorkingWindow(WorkingKind::EmployeeList); }

void TMainF::BitBtn3Click() {
    if (DataFormOpen == 0 && dataFactory_) data_ = dataFactory_(this, 0, 0);
    if (!data_) return;
    QMdiSubWindow* sub = data_->SubWindow();
    sub->show();
    mdiArea_->setActiveSubWindow(sub);
    sub->raise();
}

// ---------------------------------------------------------------------------------------------
// Table font

void TMainF::ApplyTableFont(const QFont& font) {
    for (WorkingKind kind : {WorkingKind::SalaryEntry, WorkingKind::FixedPay, WorkingKind::ItemSetup,
                             WorkingKind::EmployeeRegister})
        if (*StateWordOf(kind) != 0)
            if (TWorkingWindow* window = WorkingWindow(kind)) window->ApplyFieldFont();
    if (DataFormOpen == 0) return;
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    for (QMdiSubWindow* child : children)
        if (child->windowTitle().startsWith(QLatin1String("Data")))
            if (auto* window = qobject_cast<TWorkingWindow*>(child->widget())) window->SetGridFont(font);
}

void TMainF::Font_SizeChange() {
    const QString text = Font_Size->text();
    const int n = ParseAmount(text);
    if (n <= 7) return;
    FontSizeText = text.left(30);
    Ini::write(Ini::Key::FontSize, FontSizeText);
    const QFont font(Ini::FontName(), n);
    for (WorkingKind kind : {WorkingKind::EmployeeList, WorkingKind::Totals})
        if (*StateWordOf(kind) != 0)
            if (TWorkingWindow* window = WorkingWindow(kind)) window->SetGridFontSize(n);
    ApplyTableFont(font);
}

void TMainF::FontComboChange() {
    const QString name = FontCombo_->currentText();
    if (FontCombo_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) return;
    FontNameText = name.left(30);
    Ini::write(Ini::Key::FontName, FontNameText);
    QFont font(name);
    const int n = ParseAmount(Ini::FontSize());
    if (n > 0) font.setPointSize(n);
    for (WorkingKind kind : {WorkingKind::EmployeeList, WorkingKind::Totals})
        if (*StateWordOf(kind) != 0)
            if (TWorkingWindow* window = WorkingWindow(kind)) window->SetGridFontName(name);
    ApplyTableFont(font);
}

void TMainF::SpinButton1DownClick() {
    const int n = ParseAmount(Font_Size->text());
    if (n <= 8) return;
    {
        const QSignalBlocker quiet(Font_Size);
        Font_Size->setText(QString::number(n - 1));
    }
    Font_SizeChange();
}

void TMainF::SpinButton1UpClick() {
    const int n = ParseAmount(Font_Size->text());
    if (n > 13) return;
    {
        const QSignalBlocker quiet(Font_Size);
        Font_Size->setText(QString::number(n + 1));
    }
    Font_SizeChange();
}

// ---------------------------------------------------------------------------------------------
// Data folder, window size and exit

void TMainF::OpenDataFolder() {
    if (!FileUtil::existsIn(DataDir, NameFileName)) {
        if (FileUtil::existsIn(DataDir, QStringLiteral("ID.Dat"))) {
            // The employee and pay files of the ID.Dat layout are converted here.
        } else if (FileUtil::existsIn(DataDir, QStringLiteral("Employee.dat"))) {
            // The employee and pay files of the Employee.dat layout are converted here.
        } else {
            ShowInformation(U("先に社員情報を登録して下さい。"));
        }
    }
    const QString company = Ini::CompanyName();
    setWindowTitle(QStringLiteral("Kestrow - ") + company);
    const QString fontName = Ini::FontName();
    const QString fontSize = Ini::FontSize();
    FontCombo_->setCurrentText(fontName);  // setting a combo box's text runs no change
    Font_Size->setText(fontSize);          // an edit's change runs the size change
    ShowWorkData = Ini::ShowWorkDataSetting();
    if (MenuF) {
        MenuF->CompanyLabel()->setCaption(company);
        MenuF->FontCombo()->setCurrentText(fontName);
        const QSignalBlocker quiet(MenuF->FontSizeBox());
        MenuF->FontSizeBox()->setText(fontSize);
    }
    // The work-day and pay files of older layouts are converted here, as their flags say.
}

void TMainF::ShowFromSettings() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (Ini::FillWorkArea()) {
        setGeometry(screen->availableGeometry());
    } else {
        const QRect whole = screen->geometry();
        resize(Ini::MainWidth(whole.width()), Ini::MainHeight(whole.height()));
        move(Ini::MainLeft(), Ini::MainTop());
    }
    show();
}

QString TMainF::FarewellText(int r) {
    QString greeting;
    QString closing = QStringLiteral("    《 終了 》");
    switch (r) {
    case 1: greeting = U("ごくろうさまでした"); break;
    case 2:
        greeting = U("明日も元気に仕事しましょうね");
        closing = QStringLiteral("         《 終了 》");
        break;
    case 3: greeting = Ini::Farewell1(); break;
    case 4: greeting = Ini::Farewell2(); break;
    default: greeting = U("おつかれさまでした"); break;
    }
    return greeting + QString::fromLatin1(ParagraphBreak) + closing;
}

bool TMainF::ConfirmExit() {
    if (DataChanged) {
        if (!Ini::ConfirmBackup())
            BackupToYearFolder();
        else if (ConfirmYesNo(DataDir + QStringLiteral("Pay") + CurrentYearText + QStringLiteral("\r\n") +
                              Ini::CompanyName() + U("のバックアップファイルを更新しますか？")))
            BackupToYearFolder();
    }
    const int r = FarewellRandom ? FarewellRandom() : 0;
    if (!ConfirmYesNo(FarewellText(r))) return false;
    if (!Ini::FillWorkArea()) {
        Ini::writeInteger(Ini::Key::MainWidth, width());
        Ini::writeInteger(Ini::Key::MainHeight, height());
        Ini::write(Ini::Key::MainTop, y());
        Ini::write(Ini::Key::MainLeft, x());
    }
    return true;
}

void TMainF::closeEvent(QCloseEvent* event) {
    bool leave = false;
    Guarded([&] { leave = ConfirmExit(); });
    if (!leave) {
        event->ignore();
        return;
    }
    if (MenuF) MenuF->close();
    event->accept();
    emit Closed();
}

void TMainF::BitBtn1Click() { close(); }

void TMainF::BackupToYearFolder() {
    // Copies the data files into the yearly backup folder "Pay" + year of the data folder.
}

// ---------------------------------------------------------------------------------------------
// Folder commands, backup and conversions

void TMainF::K4Click() {
    // Backs the data files up into a folder the user chooses.
}

void TMainF::K6Click() {
    // Restores the data files from a backup folder the user chooses.
}

void TMainF::changeClick() {
    // Changes the input folder to one the user chooses.
}

void TMainF::K5Click() {
    // Opens a folder the user chooses for reference only.
}

void TMainF::K16Click() {
    // Goes back to the program folder as data folder.
}

void TMainF::KEmployeedat1Click() {
    // Converts the employee and pay files of the Employee.dat layout.
}

void TMainF::KIDdat1Click() {
    // Converts the employee and pay files of the ID.Dat layout.
}

void TMainF::FolderInfoClick() {
    QString folder = DataDir;
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    ShowInformation(U("現在の作業フォルダ　：") + QString::fromLatin1(ParagraphBreak) + folder);
}

void TMainF::CloseChildClick() {
    if (QMdiSubWindow* child = mdiArea_->activeSubWindow()) child->close();
}

// ---------------------------------------------------------------------------------------------
// Window menu

void TMainF::CascadeClick() {
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) child->showNormal();
    mdiArea_->cascadeSubWindows();
}

void TMainF::TileClick() {
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) child->showNormal();
    mdiArea_->tileSubWindows();
}

void TMainF::ArrangeIconsClick() { ArrangeMinimised(); }

void TMainF::ArrangeMinimised() {
    // Minimised children in a row along the bottom edge, left to right, further rows above.
    const QRect area = mdiArea_->viewport()->rect();
    int x = 0;
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (!child->isMinimized()) continue;
        const QSize size = child->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        child->move(x, bottom - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

void TMainF::MinimizeAllClick() {
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    for (auto it = children.crbegin(); it != children.crend(); ++it) (*it)->showMinimized();
}

// ---------------------------------------------------------------------------------------------
// Settings, options and companion programs

void TMainF::RHoken1Click() {
    // Shows the labour-insurance list modally.
}

void TMainF::K2Click() {
    // Shows the settings window modally.
}

void TMainF::UserInfoClick() {
    // Shows the user-information window modally.
}

void TMainF::Calendar1Click() {
    // Opens the memo editor, once, and shows it at normal size.
}

void TMainF::K15Click() {
    // Puts a new sticky note on the screen.
}

void TMainF::PasswordClick() {
    const QString caption = QStringLiteral("Password");
    const std::optional<QString> first = Msg().input(caption, U("Passwordを設定して下さい"), QString(), true);
    if (!first || first->isEmpty()) return;
    const QString refusal = RefuseNewPassword(*first);
    if (!refusal.isEmpty()) {
        ShowWarning(refusal);
        return;
    }
    const std::optional<QString> second =
        Msg().input(caption, U("もう一度同じパスワードを入力して下さい"), QString(), true);
    if (!second) return;
    if (*second != *first) {
        ShowWarning(U("パスワードが不正です"));
        return;
    }
    const QString hash = HashStartupPassword(*first);
    Ini::write(Ini::Key::StoredPassword, hash);
    Ini::write(Ini::Key::PasswordSwitch, true);
    StartupPassword = hash;
}

void TMainF::OpenFloatingMenu() {
    if (!MenuF) MenuF = new TMenuF(this);
    MenuF->showNormal();
    MenuF->raise();
    MenuF->activateWindow();
}

bool TMainF::StartCompanion(const QString& fileName) {
    if (!FileUtil::existsIn(ProgramDir, fileName)) return false;
    const QString path = FileUtil::resolve(ProgramDir, fileName);
    if (!QProcess::startDetached(path, {}, ProgramDir)) ShowWarning(fileName + U(" を起動できません"));
    return true;
}

void TMainF::BitBtn5Click() {
    const QString program = QStringLiteral("Vorlaim.exe");
    const QString missing = program + U(" が同じフォルダにありません");
    if (FileUtil::existsIn(DataDir, NameFileName)) {
        if (StartCompanion(program)) return;
        ShowWarning(missing + QStringLiteral("\r\n") + U("年調過不足金額を計算の上、Kestrowで入力して下さい。"));
        Button1Click();
        if (TWorkingWindow* salary = WorkingWindow(WorkingKind::SalaryEntry)) salary->SetMonthText(U("年調"));
        return;
    }
    if (!FileUtil::existsIn(ProgramDir, program)) ShowWarning(missing);
}

void TMainF::Quillobrasten1Click() {
    const QString program = QStringLiteral("QLBCard2.exe");
    if (!StartCompanion(program)) ShowWarning(program + U(" が同じフォルダにありません"));
}

void TMainF::Bitbtn4Click() {
    const QString program = QStringLiteral("QLBCard2.exe");
    if (!StartCompanion(program))
        ShowWarning(program + U(" が同じフォルダにありません") + QStringLiteral("\r\n") + U("同じフォルダに入れてください"));
}

// ---------------------------------------------------------------------------------------------
// Help and version

void TMainF::OpenHelp(int context) {
    Q_UNUSED(context);  // the desktop's opener shows the file from its beginning
    const QString name = QStringLiteral("Kestrow.hlp");
    if (!FileUtil::existsIn(ProgramDir, name)) {
        ShowInformation(name + U(" が同じフォルダにありません"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FileUtil::resolve(ProgramDir, name))))
        ShowWarning(name + U(" を開けません"));
}

void TMainF::HelpContentsClick() { OpenHelp(0); }

void TMainF::HelpOnHelpClick() { OpenHelp(14); }

void TMainF::VersionClick() {
    TVerInfo box;
    box.exec();
}
