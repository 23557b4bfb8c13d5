/*
 * Runs the program's main window: the menu and tool bar, the working windows in the MDI area, the
 * data folder in use, the table font and the exit. Menu entries and tool bar buttons are connected
 * to the same member functions, which make a working window through its registered factory when
 * none is open and otherwise bring the open one to the front. A change of folder closes the
 * working windows, sets DataFolderIsReference and the controls, and then calls OpenDataFolder,
 * which reads that flag, so this order has to stay. In reference mode the commands that write
 * payroll data are greyed and also refused by RefusedInReferenceMode. Leaving goes through
 * closeEvent, where ConfirmExit offers the yearly backup and asks the last question.
 */
#include "MainWindow.h"

#include "Backup.h"
#include "DataFolders.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FolderChooserDialog.h"
#include "DialogPlacement.h"
#include "OldFileConversion.h"
#include "Globals.h"
#include "Glyphs.h"
#include "SettingKeys.h"
#include "SettingsDialog.h"
#include "SettingsForm.h"
#include "ShadowLabel.h"
#include "UserInfoDialog.h"
#include "FloatingMenu.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "CsvExport.h"
#include "EmployeeLookup.h"
#include "Settings.h"
#include "TextFormats.h"
#include "MessageBoxes.h"
#include "SpinButton.h"
#include "VersionDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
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
#include <QWindow>
#include <memory>

#include <algorithm>

namespace kestrow {

MainWindow* MainF = nullptr;

namespace {

const QColor Blue(0, 0, 255);
const QColor Teal(0, 128, 128);
const QColor Purple(128, 0, 128);
const QColor Aqua(0, 255, 255);

// The hidden tool bar keeps at least one pixel of height. ToolBarShown compares the panel with
// this value, so both heights must come from these two functions. At scale 1.5 they are 1 and 39.
int HiddenToolBarHeight() { return qMax(1, Trunc(1 * ScreenScale)); }
int ShownToolBarHeight() { return Trunc(26 * ScreenScale); }

int IndexOf(WorkingKind kind) { return static_cast<int>(kind); }

// The line break of the farewell and folder texts: a line feed, a carriage return, twice.
const char* const ParagraphBreak = "\n\r\n\r";

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kestrow - "));
    // The first main window becomes the shared one; the destructor clears MainF only when it
    // points to the window being destroyed.
    if (!MainF) MainF = this;
    DataFolderIsReference = false;  // the program starts on its input folder

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolBarPanel_ = new QWidget(central);
    toolBarPanel_->setObjectName(QStringLiteral("toolBarPanel"));
    toolBarPanel_->setAutoFillBackground(true);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setBackground(QColor(128, 128, 128));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(toolBarPanel_);
    column->addWidget(mdiArea_, 1);
    setCentralWidget(central);

    BuildMenu();
    BuildToolBar();
    SetToolBarShown(false);

    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::WindowShortcut);
    // The action is in no menu, so adding it to the window is what makes its shortcut work.
    addAction(f1);
    ConnectCommand(f1, &QAction::triggered, this, [this] { OpenHelp(3); });

    // Backup, restore and the folder changes ask for a folder through this function instead of
    // opening the chooser themselves, so another way of asking can be put in its place.
    ChooseFolder = [](const QString& prompt) { return FolderChooserDialog::Choose(prompt); };

    FarewellRandom = [] {
        QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        // The numbers run from 0 to 4. FarewellText has texts of its own for 1 to 4 and uses its
        // default greeting for 0.
        return static_cast<int>(generator.bounded(5));
    };
}

MainWindow::~MainWindow() {
    // The memo editor has its own task-bar button and goes with the program.
    if (accessories_.memoEditor) delete accessories_.memoEditor();
    delete MenuF;  // the floating menu belongs to the application and goes with the program
    MenuF = nullptr;
    if (MainF == this) MainF = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Menu and tool bar

void MainWindow::BuildMenu() {
    // The names handed to AddCommand are used again: SetDataControlsEnabled finds the actions by
    // them and uses what it finds without a test, so a name changed here has to be changed there
    // too.
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(U("ﾌｧｲﾙ(&F)"));
    AddCommand(file, "backupAction", U("バックアップ"), this, &MainWindow::BackupToFolder);
    AddCommand(file, "restoreAction", U("リストア"), this, &MainWindow::RestoreFromFolder);
    file->addSeparator();
    AddCommand(file, "inputFolderAction", U("フォルダ変更（入力）"), this, &MainWindow::ChangeInputFolder);
    AddCommand(file, "referenceFolderAction", U("フォルダ変更（参照）"), this, &MainWindow::ChangeReferenceFolder);
    AddCommand(file, "programFolderAction", U("起動フォルダ"), this, &MainWindow::ReturnToProgramFolder);
    AddCommand(file, "folderInfoAction", U("フォルダ情報"), this, &MainWindow::ShowFolderInfo);
    file->addSeparator();
    convertEmployeeDatAction_ = AddCommand(file, "convertEmployeeDatAction", U("Employee.datからのコンバート"), this, &MainWindow::ConvertEmployeeDat);
    convertIdDatAction_ = AddCommand(file, "convertIdDatAction", U("ID.datからのコンバート"), this, &MainWindow::ConvertIdDat);
    // Both conversions start greyed and stay so until SetConvertMenuEnabled says which old file
    // there is to convert.
    convertEmployeeDatAction_->setEnabled(false);
    convertIdDatAction_->setEnabled(false);
    file->addSeparator();
    AddCommand(file, "closeAction", U("閉じる(&C)"), this, &MainWindow::CloseActiveWindow);
    AddCommand(file, "exitAction", U("終了(&X)"), this, &MainWindow::ExitCommand);

    QMenu* input = bar->addMenu(U("入力(&N)"));
    AddCommand(input, "salaryAction", U("給与"), this, &MainWindow::OpenSalaryEntry);
    AddCommand(input, "employeeAction", U("社員情報"), this, &MainWindow::OpenEmployeeRegister);
    AddCommand(input, "itemAction", U("項目"), this, &MainWindow::OpenItemSetup);
    AddCommand(input, "fixedPayAction", U("固定給"), this, &MainWindow::OpenFixedPay);

    QMenu* data = bar->addMenu(U("データ(&D)"));
    AddCommand(data, "employeeListAction", U("社員一覧"), this, &MainWindow::OpenEmployeeList);
    AddCommand(data, "dataTableAction", U("データ表"), this, &MainWindow::OpenDataTable);
    AddCommand(data, "totalsAction", U("合計表"), this, &MainWindow::OpenTotals);
    AddCommand(data, "labourInsuranceAction", U("労働保険"), this, &MainWindow::OpenLabourInsuranceList);

    windowMenu_ = bar->addMenu(U("ｳｨﾝﾄﾞｳ(&W)"));
    windowMenu_->setObjectName(QStringLiteral("WindowMenu"));
    // These four are remembered because UpdateWindowMenu removes whatever else the menu holds
    // before it lists the open windows.
    windowFixed_ = {
        AddCommand(windowMenu_, "cascadeAction", U("重ねて表示(&C)"), this, &MainWindow::CascadeWindows),
        AddCommand(windowMenu_, "tileAction", U("並べて表示(&T)"), this, &MainWindow::TileWindows),
        AddCommand(windowMenu_, "arrangeIconsAction", U("ｱｲｺﾝの整列(&A)"), this, &MainWindow::ArrangeIcons),
        AddCommand(windowMenu_, "minimizeAllAction", U("すべてをｱｲｺﾝ化(&M)"), this, &MainWindow::MinimizeAll),
    };
    // The list is built anew each time the menu opens, so opening, closing or renaming a child
    // needs no update of the menu.
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::UpdateWindowMenu);

    QMenu* settings = bar->addMenu(U("設定(&S)"));
    AddCommand(settings, "settingsAction", U("各種設定"), this, &MainWindow::OpenSettings);
    AddCommand(settings, "passwordAction", U("起動パスワード"), this, &MainWindow::ChangeStartupPassword);

    QMenu* options = bar->addMenu(U("ｵﾌﾟｼｮﾝ(&O)"));
    AddCommand(options, "floatingMenuAction", U("フロートメニュー"), this, &MainWindow::OpenFloatingMenu);
    AddCommand(options, "timeCardAction", U("Quillobrasten"), this, &MainWindow::StartTimeCardProgram);
    AddCommand(options, "taxProgramAction", U("Vorlaim（年調・社会保険）"), this, &MainWindow::StartTaxProgram);
    AddCommand(options, "memoAction", U("メモ"), this, &MainWindow::OpenMemoEditor);
    AddCommand(options, "stickyNoteAction", U("付箋紙"), this, &MainWindow::NewStickyNote);
    AddCommand(options, "userInfoAction", U("ユーザー設定"), this, &MainWindow::OpenUserInfo);

    QMenu* help = bar->addMenu(U("ﾍﾙﾌﾟ(&H)"));
    AddCommand(help, "helpAction", U("ヘルプ"), this, &MainWindow::ShowHelpContents);
    AddCommand(help, "helpOnHelpAction", U("ヘルプの使い方"), this, &MainWindow::ShowHelpOnHelp);
    AddCommand(help, "versionAction", U("ﾊﾞｰｼﾞｮﾝ情報(&A)"), this, &MainWindow::ShowVersion);
}

void MainWindow::UpdateWindowMenu() {
    // Clears the entries and the separator of the last showing, then adds one numbered entry for
    // each child.
    const QList<QAction*> actions = windowMenu_->actions();
    for (QAction* action : actions)
        if (!windowFixed_.contains(action)) {
            windowMenu_->removeAction(action);
            // Taking an action out of the menu does not delete it. The deletion waits for the
            // event loop, in case the action is still at work.
            action->deleteLater();
        }
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    // With no children there is no separator either, so the menu does not end in a lone line.
    if (children.isEmpty()) return;
    windowMenu_->addSeparator();
    int number = 1;
    for (QMdiSubWindow* child : children) {
        // The number is the entry's access key, as in "&3 Title" for the third child. The title is
        // put in last, so a "%1" inside it is not taken for a place to fill.
        QAction* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(child->windowTitle()));
        action->setCheckable(true);
        action->setChecked(child == mdiArea_->activeSubWindow());
        // The entry outlives the moment it was made, and the child may be gone by the time it is
        // chosen; the QPointer is then null and the entry does nothing.
        QPointer<QMdiSubWindow> target = child;
        connect(action, &QAction::triggered, this, [this, target] {
            if (!target) return;
            // Activating alone would leave a minimised child an icon, so it gets its normal size
            // back first.
            if (target->isMinimized()) target->showNormal();
            mdiArea_->setActiveSubWindow(target);
        });
    }
}

void MainWindow::BuildToolBar() {
    // The rows give each button its name, texts, glyph and command. Positions are not in here:
    // LayoutToolBar places the buttons by name, so a new row needs an entry there too.
    struct ButtonRow {
        const char* name;
        const char* caption;
        const char* hint;
        int glyph;  // GlyphId, or -1 for none
        void (MainWindow::*handler)();
    };
    const ButtonRow left[] = {
        {"backupButton", "", "バックアップ", int(GlyphId::Backup), &MainWindow::BackupToFolder},
        {"restoreButton", "", "リストア(データの復元)", int(GlyphId::Restore), &MainWindow::RestoreFromFolder},
        {"inputFolderButton", "", "フォルダ変更（入力）", int(GlyphId::FolderInput), &MainWindow::ChangeInputFolder},
        {"referenceFolderButton", "", "フォルダ変更（参照）", int(GlyphId::FolderReference), &MainWindow::ChangeReferenceFolder},
        {"settingsButton", "", "設定", int(GlyphId::Settings), &MainWindow::OpenSettings},
        {"memoButton", "", "メモ", int(GlyphId::Memo), &MainWindow::OpenMemoEditor},
        {"stickyNoteButton", "", "付箋紙", -1, &MainWindow::NewStickyNote},
        {"floatingMenuButton", "", "フロートメニューを表示", int(GlyphId::FloatingMenu), &MainWindow::OpenFloatingMenu},
        {"dataTableButton", "", "データ一覧表", int(GlyphId::DataTable), &MainWindow::OpenDataTable},
    };
    const ButtonRow right[] = {
        {"salaryButton", "給与", "給与入力ウィンドウへ", -1, &MainWindow::OpenSalaryEntry},
        {"employeeButton", "社員", "社員情報入力ウィンドウへ", -1, &MainWindow::OpenEmployeeRegister},
        {"itemButton", "項目", "支給・控除項目設定ウィンドウへ", -1, &MainWindow::OpenItemSetup},
        {"employeeListButton", "一覧", "社員一覧ウィンドウへ", -1, &MainWindow::OpenEmployeeList},
        {"totalsButton", "合計", "区分１～５の合計表", -1, &MainWindow::OpenTotals},
        {"fixedPayButton", "固定", "固定給登録ウィンドウへ", -1, &MainWindow::OpenFixedPay},
        {"taxProgramButton", "Vorlaim", "Vorlaimを起動します", -1, &MainWindow::StartTaxProgram},
        {"timeCardButton", "QLB", "Quillobrastenを起動します", -1, &MainWindow::StartTimeCardProgramFromToolBar},
        {"exitButton", "終了", "", -1, &MainWindow::ExitCommand},
    };
    const QColor face = palette().color(QPalette::Button);
    auto make = [&](const ButtonRow& row) {
        auto* button = new PanelButton(toolBarPanel_);
        const QString name = QString::fromLatin1(row.name);
        button->setObjectName(name);
        button->setColor(face);
        button->setCaption(U(row.caption));
        if (row.hint[0]) button->setHint(U(row.hint));
        if (row.glyph >= 0) button->setGlyph(Glyph(static_cast<GlyphId>(row.glyph)));
        button->Loaded();
        ConnectCommand(button, &PanelButton::clicked, this, row.handler);
        // These three buttons are left out; the others get their inner bevel set back to none when
        // the mouse button is released.
        if (name != QLatin1String("referenceFolderButton") && name != QLatin1String("stickyNoteButton") && name != QLatin1String("exitButton"))
            connect(button, &PanelButton::OnMouseUp, button,
                    [button](QMouseEvent*) { button->setBevelInner(TBevel::bvNone); });
        return button;
    };
    for (const ButtonRow& row : left) make(row);

    fontCombo_ = new QComboBox(toolBarPanel_);
    fontCombo_->setObjectName(QStringLiteral("fontNameBox"));
    fontCombo_->setEditable(true);
    fontCombo_->setInsertPolicy(QComboBox::NoInsert);
    fontCombo_->setCompleter(nullptr);
    fontCombo_->setToolTip(U("フォント変更"));
    {
        const QSignalBlocker quiet(fontCombo_);
        fontCombo_->addItems(QFontDatabase::families());
    }
    // A pick from the list sends textActivated and typing sends textEdited. Neither comes when the
    // code sets the text, so OpenDataFolder can show a folder's font name without having it
    // written back.
    ConnectCommand(fontCombo_, &QComboBox::textActivated, this, &MainWindow::OnFontNameChanged);
    ConnectCommand(fontCombo_->lineEdit(), &QLineEdit::textEdited, this, &MainWindow::OnFontNameChanged);

    fontSizeBox_ = new QLineEdit(toolBarPanel_);
    fontSizeBox_->setObjectName(QStringLiteral("fontSizeBox"));
    fontSizeBox_->setAlignment(Qt::AlignRight);
    fontSizeBox_->setToolTip(U("フォントサイズ変更"));
    // Unlike the font name, this also runs when the code sets the text. OpenDataFolder relies on
    // that to apply the folder's size; code that wants no such run must block the box's signals.
    ConnectCommand(fontSizeBox_, &QLineEdit::textChanged, this, &MainWindow::OnFontSizeChanged);

    fontSpin_ = new SpinButton(toolBarPanel_);
    fontSpin_->setObjectName(QStringLiteral("fontSizeSpin"));
    ConnectCommand(fontSpin_, &SpinButton::UpClick, this, &MainWindow::OnFontSizeUp);
    ConnectCommand(fontSpin_, &SpinButton::DownClick, this, &MainWindow::OnFontSizeDown);

    for (const ButtonRow& row : right) make(row);

    // The two arrays go together by position: the kind at place 3, FixedPay, belongs to the name
    // at place 3, "fixedPayButton". Their order need not be that of the enumeration, because the
    // button is stored under the kind's own index.
    const WorkingKind kinds[WorkingKindCount] = {WorkingKind::SalaryEntry, WorkingKind::EmployeeRegister,
                                                 WorkingKind::ItemSetup,   WorkingKind::FixedPay,
                                                 WorkingKind::Totals,      WorkingKind::EmployeeList};
    const char* const names[WorkingKindCount] = {"salaryButton", "employeeButton", "itemButton", "fixedPayButton", "totalsButton", "employeeListButton"};
    for (int i = 0; i < WorkingKindCount; ++i) {
        PanelButton* button = toolBarPanel_->findChild<PanelButton*>(QString::fromLatin1(names[i]));
        // The blue caption stands for a window that is not open; OpenWorkingWindow turns it teal
        // when it makes the window.
        button->setCaptionColor(Blue);
        workingButtons_[IndexOf(kinds[i])] = button;
    }
    for (const char* name : {"taxProgramButton", "timeCardButton", "exitButton"})
        toolBarPanel_->findChild<PanelButton*>(QString::fromLatin1(name))->setCaptionColor(Purple);
    dataTableButton_ = toolBarPanel_->findChild<PanelButton*>(QStringLiteral("dataTableButton"));
    toolBarPanel_->findChild<PanelButton*>(QStringLiteral("stickyNoteButton"))->setColor(Aqua);
    LayoutToolBar();
}

void MainWindow::LayoutToolBar() {
    // Places the widgets from left to right, with x as the running left edge. Lengths are scaled
    // one by one and cut to whole pixels: at scale 1.25 the first button starts at 2, is 32 wide
    // and has a gap of 1, so the second starts at 35.
    const double s = ScreenScale;
    // Two pixels less than the panel: with the top at 1, one is left free above and one below.
    const int height = qMax(1, ShownToolBarHeight() - 2);
    int x = Trunc(2 * s);
    auto place = [&](const char* name, int designWidth, int gapAfter = 1) {
        // The widget has to exist as a direct child of the panel under this name, since the result
        // is used without a test.
        QWidget* w = toolBarPanel_->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        const int width = Trunc(designWidth * s);
        w->setGeometry(x, 1, width, height);
        x += width + Trunc(gapAfter * s);
    };
    for (const char* name : {"backupButton", "restoreButton", "inputFolderButton", "referenceFolderButton", "settingsButton",
                             "memoButton", "stickyNoteButton", "floatingMenuButton"})
        place(name, 26);
    place("dataTableButton", 26, 8);
    place("fontNameBox", 150, 2);
    place("fontSizeBox", 30, 0);
    place("fontSizeSpin", 15, 8);
    for (const char* name : {"salaryButton", "employeeButton", "itemButton", "employeeListButton", "totalsButton", "fixedPayButton"}) place(name, 40);
    x += Trunc(6 * s);
    place("taxProgramButton", 60);
    place("timeCardButton", 40);
    x += Trunc(6 * s);
    place("exitButton", 44);
}

void MainWindow::SetToolBarShown(bool shown) {
    // The positions are worked out anew before the panel opens, so they match the present
    // ScreenScale. Hiding only shrinks the panel to its thin strip; the buttons stay where they
    // are.
    if (shown) LayoutToolBar();
    toolBarPanel_->setFixedHeight(shown ? ShownToolBarHeight() : HiddenToolBarHeight());
}

bool MainWindow::ToolBarShown() const { return toolBarPanel_->height() > HiddenToolBarHeight(); }

QComboBox* MainWindow::FontCombo() const { return fontCombo_; }

QMdiArea* MainWindow::MdiArea() const { return mdiArea_; }

void MainWindow::SetConvertMenuEnabled(bool idDat, bool employeeDat) {
    // With both old files present "ID.dat" wins: (true, true) enables its entry and leaves the
    // "Employee.dat" one grey. The two wishes are kept apart from reference mode, so that
    // SetDataControlsEnabled can bring the entries back when an input folder is opened again.
    convertIdDatEnabled_ = idDat;
    convertEmployeeDatEnabled_ = employeeDat && !idDat;
    convertIdDatAction_->setEnabled(convertIdDatEnabled_ && !DataFolderIsReference);
    convertEmployeeDatAction_->setEnabled(convertEmployeeDatEnabled_ && !DataFolderIsReference);
}

// ---------------------------------------------------------------------------------------------
// Working windows

void MainWindow::RegisterWorkingWindow(WorkingKind kind, WorkingFactory factory) {
    // The data table has a factory of another type and is registered through RegisterDataTable, so
    // a working factory for it is ignored.
    if (kind == WorkingKind::DataTable) return;
    factories_[IndexOf(kind)] = std::move(factory);
}

void MainWindow::RegisterDataTable(DataTableFactory factory) { dataFactory_ = std::move(factory); }

void MainWindow::RegisterLabourInsuranceList(DialogFactory factory) { labourInsuranceFactory_ = std::move(factory); }

WorkingWindow* MainWindow::WindowOf(WorkingKind kind) const {
    // The data table is kept in data_, outside the array of the other working windows.
    if (kind == WorkingKind::DataTable) return data_;
    return windows_[IndexOf(kind)];
}

PanelButton* MainWindow::WorkingButton(WorkingKind kind) const {
    if (kind == WorkingKind::DataTable) return dataTableButton_;
    return workingButtons_[IndexOf(kind)];
}

void MainWindow::OpenWorkingWindow(WorkingKind kind) {
    if (kind == WorkingKind::DataTable) {
        OpenDataTable();
        return;
    }
    // Totals and the employee list can be opened on a reference folder too; the other kinds
    // handled here are refused with a message.
    if (kind != WorkingKind::Totals && kind != WorkingKind::EmployeeList && RefusedInReferenceMode()) return;
    const int i = IndexOf(kind);
    // A window counts as open when its state word is not 0 and its pointer still points to
    // something. If either fails, a new one is made.
    if (*StateWordOf(kind) == 0 || !windows_[i]) {
        // Without a factory, or when the factory gives no window, the command ends quietly and the
        // button keeps its colour.
        if (!factories_[i]) return;
        windows_[i] = factories_[i](this);
        if (!windows_[i]) return;
        workingButtons_[i]->setCaptionColor(Teal);
    }
    WorkingWindow* window = windows_[i];
    QMdiSubWindow* sub = window->SubWindow();
    // The child leaves its minimised or maximised state first, so that FitToMainForm works on a
    // window of normal size.
    sub->showNormal();
    window->FitToMainForm();
    mdiArea_->setActiveSubWindow(sub);
    sub->raise();
}

void MainWindow::OpenSalaryEntry() {
    // Without the name file in the data folder there is nobody to enter a salary for, so the user
    // is told so and led to the employee register instead.
    if (!FileUtil::existsIn(DataDir, NameFileName)) {
        ShowInformation(U("先に社員情報を登録して下さい"));
        OpenEmployeeRegister();
        return;
    }
    OpenWorkingWindow(WorkingKind::SalaryEntry);
}

void MainWindow::OpenEmployeeRegister() { OpenWorkingWindow(WorkingKind::EmployeeRegister); }
void MainWindow::OpenItemSetup() { OpenWorkingWindow(WorkingKind::ItemSetup); }
void MainWindow::OpenFixedPay() { OpenWorkingWindow(WorkingKind::FixedPay); }
void MainWindow::OpenTotals() { OpenWorkingWindow(WorkingKind::Totals); }
void MainWindow::OpenEmployeeList() { OpenWorkingWindow(WorkingKind::EmployeeList); }

void MainWindow::OpenDataTable() {
    // A state of 0 means no data table is open, and the factory makes a new one. Otherwise the one
    // in data_ comes to the front. Without a factory and without an earlier window nothing
    // happens.
    if (DataFormOpen == 0 && dataFactory_) data_ = dataFactory_(this, 0, 0);
    if (!data_) return;
    QMdiSubWindow* sub = data_->SubWindow();
    sub->show();
    mdiArea_->setActiveSubWindow(sub);
    sub->raise();
}

// ---------------------------------------------------------------------------------------------
// Table font

void MainWindow::ApplyTableFont(const QFont& font) {
    // These four kinds take the font for their entry fields through ApplyFieldFont; EmployeeList
    // and Totals have grids, which the two font handlers set before calling this.
    for (WorkingKind kind : {WorkingKind::SalaryEntry, WorkingKind::FixedPay, WorkingKind::ItemSetup,
                             WorkingKind::EmployeeRegister})
        if (*StateWordOf(kind) != 0)
            if (WorkingWindow* window = WindowOf(kind)) window->ApplyFieldFont();
    if (DataFormOpen == 0) return;
    // There can be other data windows than the one in data_, so they are searched among the
    // children by a window title that starts with "Data". A data window whose title began
    // otherwise would keep its old font.
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    for (QMdiSubWindow* child : children)
        if (child->windowTitle().startsWith(QLatin1String("Data")))
            if (auto* window = qobject_cast<WorkingWindow*>(child->widget())) window->SetGridFont(font);
}

void MainWindow::OnFontSizeChanged() {
    const QString text = fontSizeBox_->text();
    const int n = ParseAmount(text);
    // Sizes up to 7 are taken as half-typed or empty input and change nothing: on the way to "12"
    // the "1" is passed over, and "12" is applied.
    if (n <= 7) return;
    FontSizeText = text.left(30);
    // Opening a folder shows its own size here: only a size that differs from the file's is written.
    if (Ini::FontSize() != FontSizeText) Ini::write(Ini::Key::FontSize, FontSizeText);
    const QFont font(Ini::FontName(), n);
    // Grids get just the size here, so their other font properties stay; the remaining windows
    // follow through ApplyTableFont.
    for (WorkingKind kind : {WorkingKind::EmployeeList, WorkingKind::Totals})
        if (*StateWordOf(kind) != 0)
            if (WorkingWindow* window = WindowOf(kind)) window->SetGridFontSize(n);
    ApplyTableFont(font);
}

void MainWindow::OnFontNameChanged() {
    const QString name = fontCombo_->currentText();
    // Typing runs this at each letter. Until the text is exactly the name of a listed family,
    // nothing is stored or changed.
    if (fontCombo_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) return;
    FontNameText = name.left(30);
    Ini::write(Ini::Key::FontName, FontNameText);
    QFont font(name);
    const int n = ParseAmount(Ini::FontSize());
    // Without a usable stored size the font keeps its default size, as a point size of 0 is not
    // valid.
    if (n > 0) font.setPointSize(n);
    for (WorkingKind kind : {WorkingKind::EmployeeList, WorkingKind::Totals})
        if (*StateWordOf(kind) != 0)
            if (WorkingWindow* window = WindowOf(kind)) window->SetGridFontName(name);
    ApplyTableFont(font);
}

void MainWindow::OnFontSizeDown() {
    const int n = ParseAmount(fontSizeBox_->text());
    // The arrow stops at 8, the smallest size OnFontSizeChanged accepts: 9 goes to 8, and 8 stays.
    if (n <= 8) return;
    {
        // The new text would run OnFontSizeChanged by its signal, and the call below would run it
        // a second time. With the signal blocked it runs once.
        const QSignalBlocker quiet(fontSizeBox_);
        fontSizeBox_->setText(QString::number(n - 1));
    }
    OnFontSizeChanged();
}

void MainWindow::OnFontSizeUp() {
    const int n = ParseAmount(fontSizeBox_->text());
    // The arrow goes up to 14: 13 becomes 14, and 14 stays. A larger size can still be typed into
    // the box.
    if (n > 13) return;
    {
        const QSignalBlocker quiet(fontSizeBox_);
        fontSizeBox_->setText(QString::number(n + 1));
    }
    OnFontSizeChanged();
}

// ---------------------------------------------------------------------------------------------
// Data folder, window size and exit

bool MainWindow::OpenDataFolder() {
    // A reference folder is never written: neither settled nor converted.
    DataFolders::SettleFolder(DataDir, DataFolderIsReference ? DataFolders::FolderUse::Reference : DataFolders::FolderUse::Input);
    OldFileConversion::FolderFiles inputFiles(DataDir);
    OldFileConversion::ReferenceFolderFiles referenceFiles(DataDir);
    // The choice between the two kinds of file access is made once, here; both conversion steps
    // below work through files and so follow the folder's use.
    OldFileConversion::Files& files = DataFolderIsReference ? static_cast<OldFileConversion::Files&>(referenceFiles) : inputFiles;
    OldFileConversion::Outcome outcome;
    if (OldFileConversion::ConvertOldEmployeeFiles(files, outcome) == OldFileConversion::EmployeeData::None)
        ShowInformation(U("先に社員情報を登録して下さい。"));
    // The company name, the font and the work data setting are read anew from the settings,
    // because they may differ from one data folder to the next.
    ShowCompanyName(Ini::CompanyName());
    const QString fontName = Ini::FontName();
    const QString fontSize = Ini::FontSize();
    fontCombo_->setCurrentText(fontName);  // setting a combo box's text runs no change
    fontSizeBox_->setText(fontSize);          // an edit's change runs the size change
    ShowWorkData = Ini::ShowWorkDataSetting();
    if (MenuF) {
        MenuF->FontCombo()->setCurrentText(fontName);
        // The size box of the main window has already run the change, so the floating menu's box
        // only shows the number.
        const QSignalBlocker quiet(MenuF->FontSizeBox());
        MenuF->FontSizeBox()->setText(fontSize);
    }
    // What was converted and what was left is told also when the flags cannot be stored.
    const auto finish = [&] {
        if (outcome.changed) DataChanged = true;
        OldFileConversion::ReportLeftFiles(outcome);
    };
    try {
        // On each way out finish runs once. An IoError on a reference folder is dropped and goes
        // on to the call below; other errors, and an IoError on an input folder, are reported by
        // finish and then passed on.
        OldFileConversion::ConvertByFlags(files, outcome);
    } catch (const IoError&) {
        // The flags alone, which a reference folder does not get.
        if (!DataFolderIsReference) {
            finish();
            throw;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // Tells the caller whether the files were converted. The two commands that open an input
    // folder store this in DataChanged, which decides about the yearly backup at the exit.
    return outcome.changed;
}

void MainWindow::ShowFromSettings() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // In this mode the saved position and size are not used: the window with its frame fills the
    // part of the screen left free by task bars.
    if (Ini::FillWorkArea()) {
        const QRect area = screen->availableGeometry();
        FitFrameTo(area);
        show();
        if (frameGeometry() != area) FitFrameTo(area);  // a frame the window system set up on showing
        return;
    }
    const QRect whole = screen->geometry();
    QRect frame(Ini::MainLeft(), Ini::MainTop(), Ini::MainWidth(whole.width()), Ini::MainHeight(whole.height()));
    // A frame saved where no screen is now (a screen since removed) would leave the window out of reach.
    const QList<QScreen*> screens = QGuiApplication::screens();
    // One shared pixel with a screen is enough to keep the frame. A frame at x = 3000 beside a
    // single screen 1920 wide shares none and is replaced by the default position and the size of
    // the screen.
    if (std::none_of(screens.begin(), screens.end(), [&](QScreen* s) { return s->geometry().intersects(frame); }))
        frame = QRect(QPoint(Ini::Key::MainLeft.def, Ini::Key::MainTop.def), whole.size());
    // The size is that of the window without its frame, the position that of the frame.
    // ConfirmExit stores width(), height(), x() and y(), which mean the same, so the window does
    // not creep from one start to the next.
    resize(frame.size());
    move(frame.topLeft());
    show();
}

void MainWindow::FitFrameTo(const QRect& area) {
    // The frame margins are known only to the native window, so it is created here if the window
    // was not shown before.
    if (!windowHandle()) create();
    // resize() leaves the frame out, so its margins come off first. An area of 1920 by 1040 with
    // margins of 8 left, right and below and 31 above gives 1904 by 1001.
    resize(area.size().shrunkBy(windowHandle()->frameMargins()));
    move(area.topLeft());  // a window's position is that of its frame
}

QString MainWindow::FarewellText(int r) {
    // Numbers 3 and 4 take their greeting from the settings; 0 and numbers without a case get the
    // default one. Number 2 also has a closing line of its own, set further in.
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

bool MainWindow::ConfirmExit() {
    // The yearly backup goes into the data folder, which a reference folder never gets.
    if (DataChanged && !DataFolderIsReference) {
        // With the setting off the backup is made without a question, otherwise the user decides.
        // This comes before the farewell question, so the backup is made even if the user then
        // chooses to stay.
        if (!Ini::ConfirmBackup())
            BackupToYearFolder();
        else if (ConfirmYesNo(DataDir + QStringLiteral("Pay") + CurrentYearText + QStringLiteral("\r\n") +
                              Ini::CompanyName() + U("のバックアップファイルを更新しますか？")))
            BackupToYearFolder();
    }
    // Without a function for the number, 0 gives the default greeting.
    const int r = FarewellRandom ? FarewellRandom() : 0;
    if (!ConfirmYesNo(FarewellText(r))) return false;
    // Yes ends the program: a size that cannot be saved is reported once and the exit goes on.
    try {
        // A window that fills the work area gets its frame from the screen at each start. Leaving
        // the stored values alone keeps the user's own size for when the mode is switched off.
        if (!Ini::FillWorkArea()) {
            Ini::writeInteger(Ini::Key::MainWidth, width());
            Ini::writeInteger(Ini::Key::MainHeight, height());
            Ini::write(Ini::Key::MainTop, y());
            Ini::write(Ini::Key::MainLeft, x());
        }
    } catch (const KestrowError& e) {
        ShowError(e.message());
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Starts as false, so an error that Guarded stops inside ConfirmExit keeps the program open
    // instead of closing it.
    bool leave = false;
    Guarded([&] { leave = ConfirmExit(); });
    if (!leave) {
        event->ignore();
        return;
    }
    // The memo editor asks about a changed text; a save that fails keeps the program running.
    QWidget* memo = accessories_.memoEditor ? accessories_.memoEditor() : nullptr;
    if (memo && !memo->close()) {
        event->ignore();
        return;
    }
    // The floating menu closes after the last point at which the exit can still be refused, so a
    // refused exit leaves it open.
    if (MenuF) MenuF->close();
    event->accept();
    // Sent only for a close that went through; both refusals above return before it.
    emit Closed();
}

void MainWindow::ExitCommand() { close(); }

bool MainWindow::BackupToYearFolder() {
    // At the exit a failure is shown and the exit goes on.
    bool done = false;
    // done keeps its false when the backup ends in an error, so the result then says that no
    // backup was made.
    Guarded([&] { done = Backup::BackupToYearFolder(); });
    return done;
}

// ---------------------------------------------------------------------------------------------
// Folder commands, backup and conversions

void MainWindow::SetDataControlsEnabled(bool enabled) {
    // Switches the menu entries, the tool bar and the floating menu together between input and
    // reference mode. The names must match those given in BuildMenu and BuildToolBar, as the
    // search results are used at once.
    const QColor grey(128, 128, 128);
    for (const char* name : {"backupAction", "restoreAction", "salaryAction", "employeeAction", "itemAction",
                             "fixedPayAction", "passwordAction", "settingsAction", "taxProgramAction",
                             "timeCardAction", "memoAction", "userInfoAction"})
        findChild<QAction*>(QString::fromLatin1(name))->setEnabled(enabled);
    // An entry comes back only if its old file was reported by SetConvertMenuEnabled; enabling the
    // controls does not by itself offer a conversion.
    convertIdDatAction_->setEnabled(enabled && convertIdDatEnabled_);
    convertEmployeeDatAction_->setEnabled(enabled && convertEmployeeDatEnabled_);
    auto button = [this](const char* name) {
        return toolBarPanel_->findChild<PanelButton*>(QString::fromLatin1(name));
    };
    for (const char* name : {"salaryButton", "employeeButton", "itemButton", "fixedPayButton"}) {
        button(name)->setEnabled(enabled);
        // The caption has a colour of its own, so it is greyed by hand. Enabling makes it blue,
        // the colour for a closed window; that fits because the callers in this class close the
        // working windows first.
        button(name)->setCaptionColor(enabled ? Blue : grey);
    }
    for (const char* name : {"taxProgramButton", "timeCardButton"}) {
        button(name)->setEnabled(enabled);
        button(name)->setCaptionColor(enabled ? Purple : grey);
    }
    for (const char* name : {"backupButton", "restoreButton", "settingsButton", "memoButton"}) {
        button(name)->setEnabled(enabled);
        button(name)->setGlyphPosition(enabled ? 1 : 2);
    }
    // Reaches a floating menu that exists now; one made later gets the state from
    // OpenFloatingMenu.
    if (MenuF) MenuF->SetDataCommandsEnabled(enabled);
}

bool MainWindow::ReferenceMode() const { return DataFolderIsReference; }

bool MainWindow::RefusedInReferenceMode() {
    // True means the command has to stop, and the user has already been told why, so the callers
    // simply return.
    if (!DataFolderIsReference) return false;
    ShowInformation(U("データの変更は出来ません"));
    return true;
}

void MainWindow::CloseWorkingWindows() {
    // Works on a copy of the list, since closing can change the area's own, and goes from the
    // youngest child to the oldest. Children that hold no WorkingWindow stay open.
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (qobject_cast<WorkingWindow*>((*it)->widget())) (*it)->close();
    // With the state at 0 the next OpenDataTable makes a new table, which reads the folder then in
    // use.
    DataFormOpen = 0;
}

void MainWindow::BackupToFolder() {
    if (RefusedInReferenceMode()) return;
    Backup::BackupToChosenFolder(ChooseFolder);
}

bool MainWindow::BackupBeforeChange() {
    // True only for a backup that was made. Reference mode, a backup that reports false and an
    // error stopped by Guarded all give false, so the caller can hold back its change.
    if (RefusedInReferenceMode()) return false;
    bool done = false;
    Guarded([&] { done = Backup::BackupToChosenFolder(ChooseFolder); });
    return done;
}

void MainWindow::RestoreFromFolder() {
    if (RefusedInReferenceMode()) return;
    // After a restore the open windows would still show the data from before it. They are closed,
    // the main window is set up again from the settings, and a new data table is opened.
    if (!Backup::RestoreFromChosenFolder(ChooseFolder)) return;
    CloseWorkingWindows();
    ShowFromSettings();
    OpenDataTable();
}

// The working windows close before the new folder opens, so that none is left showing (and saving
// into the new folder) the data of the previous one when the opening stops at an error.
void MainWindow::ChangeInputFolder() {
    // A choice that was cancelled or refused ends here, before a window is closed, so the user
    // goes on in the old folder.
    if (!DataFolders::ChangeInputFolder(ChooseFolder)) return;
    CloseWorkingWindows();
    // Set before OpenDataFolder, which reads the flag to decide how the folder is settled and
    // which file access it uses.
    DataFolderIsReference = false;
    SetDataControlsEnabled(true);
    // A conversion of the new folder's files is a change its yearly backup has yet to get.
    DataChanged = OpenDataFolder();
    OpenDataTable();
}

void MainWindow::ChangeReferenceFolder() {
    if (!DataFolders::ChooseReferenceFolder(ChooseFolder)) return;
    CloseWorkingWindows();
    // With the flag set first, OpenDataFolder treats the folder as a reference one. Its result is
    // not needed here, since ConfirmExit makes no yearly backup while the flag stands.
    DataFolderIsReference = true;
    SetDataControlsEnabled(false);
    OpenDataFolder();
    OpenDataTable();
}

void MainWindow::ReturnToProgramFolder() {
    // The way back to the program folder takes the same steps as ChangeInputFolder, without a
    // chooser, and ends a reference mode that was on.
    if (!DataFolders::ReturnToProgramFolder()) return;
    CloseWorkingWindows();
    DataFolderIsReference = false;
    SetDataControlsEnabled(true);
    // A conversion of the new folder's files is a change its yearly backup has yet to get.
    DataChanged = OpenDataFolder();
    OpenDataTable();
}

void MainWindow::ConvertEmployeeDat() {
    if (RefusedInReferenceMode()) return;
    OldFileConversion::ConvertEmployeeDat(DataDir);
    OldFileConversion::ConvertOldPayFiles(DataDir);
}

void MainWindow::ConvertIdDat() {
    if (RefusedInReferenceMode()) return;
    OldFileConversion::ConvertIdDat(DataDir);
    OldFileConversion::ConvertOldPayFiles(DataDir);
}

void MainWindow::ShowFolderInfo() {
    QString folder = DataDir;
    // The data folder's text ends in a slash, which is left off for show: "/data/pay/" appears as
    // "/data/pay".
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    ShowInformation(U("現在の作業フォルダ　：") + QString::fromLatin1(ParagraphBreak) + folder);
}

void MainWindow::CloseActiveWindow() {
    if (QMdiSubWindow* child = mdiArea_->activeSubWindow()) child->close();
}

// ---------------------------------------------------------------------------------------------
// Window menu

void MainWindow::CascadeWindows() {
    // Every child back to its normal size, then each moved one title bar further down and right than
    // the one below it, the frontmost last; each keeps its own size (the area's own cascade would
    // shrink a child to its size hint, a bare title bar for a window without a layout).
    // A maximised child first: while one is maximised, a child restored from its icon would be
    // maximised as well.
    for (QMdiSubWindow* child : mdiArea_->subWindowList())
        if (child->isMaximized()) child->showNormal();
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) child->showNormal();
    const int areaHeight = mdiArea_->viewport()->height();
    int offset = 0;
    for (QMdiSubWindow* child : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        // Hidden children take no place in the cascade and leave no gap in it.
        if (!child->isVisible()) continue;
        // The top of the inner widget is the height of the title bar above it; 20 is the least
        // step, also for a child without a widget.
        const int step = qMax(child->widget() ? child->widget()->geometry().top() : 0, 20);
        // With steps of 30 in an area 100 high the children stand at 0, 30 and 60; the fourth
        // would end at 120, so it starts again at 0.
        if (offset > 0 && offset + step > areaHeight) offset = 0;  // no title bar below the area
        child->move(offset, offset);
        offset += step;
    }
}

void MainWindow::TileWindows() {
    // The area's tiling passes over minimised children, so they get their normal size back first
    // and take part.
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) child->showNormal();
    mdiArea_->tileSubWindows();
}

void MainWindow::ArrangeIcons() { ArrangeMinimised(); }

void MainWindow::ArrangeMinimised() {
    // Minimised children in a row along the bottom edge, left to right, further rows above.
    const QRect area = mdiArea_->viewport()->rect();
    int x = 0;
    // QRect::bottom() is the last row inside the area; one more gives the edge on which the icons
    // stand.
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (!child->isMinimized()) continue;
        const QSize size = child->size();
        // In an area of 500 by 300, icons of 200 by 30 stand at (0, 270) and (200, 270); the third
        // would reach 600 and goes to (0, 240). The test for x > 0 keeps an icon wider than the
        // area from opening a row above an empty one.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        child->move(x, bottom - size.height());
        x += size.width();
        // The tallest icon of a row decides how far up the next row starts.
        rowHeight = qMax(rowHeight, size.height());
    }
}

void MainWindow::MinimizeAll() {
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    for (auto it = children.crbegin(); it != children.crend(); ++it) (*it)->showMinimized();
}

// ---------------------------------------------------------------------------------------------
// Settings, options and companion programs

void MainWindow::OpenLabourInsuranceList() {
    if (!labourInsuranceFactory_) return;
    // The dialog has the main window as its parent, but is deleted as soon as it closes; otherwise
    // each call would leave one behind until the program ends.
    const std::unique_ptr<QDialog> box(labourInsuranceFactory_(this));
    ExecAboveProgram(*box);
}

void MainWindow::OpenSettings() {
    SettingsDialog dialog(this, this);
    ExecAboveProgram(dialog);
}

void MainWindow::OpenUserInfo() {
    UserInfoDialog dialog(this, this);
    ExecAboveProgram(dialog);
}

void MainWindow::ShowCompanyName(const QString& name) {
    setWindowTitle(MainCaption(name));
    // The floating menu shows the company name as well, so a changed name has to reach both
    // windows.
    if (MenuF) MenuF->CompanyLabel()->setCaption(name);
}

void MainWindow::ApplySettingsToWindows(const SettingsForm& settings) {
    // A window gets the settings only if it still exists and its state word says it is open. The
    // data table is not in this array and is handled after the loop.
    for (const QPointer<WorkingWindow>& window : windows_)
        if (window && *StateWordOf(window->Kind()) != 0) window->ApplySettings(settings);
    if (data_) data_->ApplySettings(settings);
}

void MainWindow::OpenMemoEditor() {
    // The memo editor and the sticky notes are reached through functions that may be unset; the
    // command then does nothing.
    if (accessories_.openMemoEditor) accessories_.openMemoEditor();
}

void MainWindow::NewStickyNote() {
    if (accessories_.newStickyNote) accessories_.newStickyNote(this);
}

void MainWindow::ChangeStartupPassword() {
    const QString caption = QStringLiteral("Password");
    const std::optional<QString> first = Msg().input(caption, U("Passwordを設定して下さい"), QString(), true);
    // Cancelling, or leaving the first entry empty, ends the command with the old password still
    // in force. Nothing is stored before both entries agree.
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
    // The hash is written before the switch, so if writing it fails the password question is not
    // turned on without a password to compare with. StartupPassword takes the same hash for the
    // running program.
    Ini::write(Ini::Key::StoredPassword, hash);
    Ini::write(Ini::Key::PasswordSwitch, true);
    StartupPassword = hash;
}

void MainWindow::OpenFloatingMenu() {
    if (!MenuF) {
        MenuF = new FloatingMenu(this);
        // A floating menu made during reference mode has missed the call from
        // SetDataControlsEnabled, so it gets the present state here.
        MenuF->SetDataCommandsEnabled(!DataFolderIsReference);
    }
    MenuF->showNormal();
    MenuF->raise();
    MenuF->activateWindow();
}

bool MainWindow::StartCompanion(const QString& fileName) {
    // The result says whether the program file is there, not whether it started. A failed start is
    // reported here and still gives true, so the callers do not add their message about a missing
    // file.
    if (!FileUtil::existsIn(ProgramDir, fileName)) return false;
    const QString path = FileUtil::resolve(ProgramDir, fileName);
    if (!QProcess::startDetached(path, {}, ProgramDir)) ShowWarning(fileName + U(" を起動できません"));
    return true;
}

void MainWindow::StartTaxProgram() {
    const QString program = QStringLiteral("Vorlaim.exe");
    const QString missing = program + U(" が同じフォルダにありません");
    if (FileUtil::existsIn(DataDir, NameFileName)) {
        if (StartCompanion(program)) return;
        // Without the program the user is to enter the year-end amounts by hand: after the warning
        // the salary entry opens with its month set to "年調".
        ShowWarning(missing + QStringLiteral("\r\n") + U("年調過不足金額を計算の上、Kestrowで入力して下さい。"));
        OpenSalaryEntry();
        // The pointer can be null, for instance when reference mode has refused to open the salary
        // entry.
        if (WorkingWindow* salary = WindowOf(WorkingKind::SalaryEntry)) salary->SetMonthText(U("年調"));
        return;
    }
    if (!FileUtil::existsIn(ProgramDir, program)) ShowWarning(missing);
}

void MainWindow::StartTimeCardProgram() {
    const QString program = QStringLiteral("QLBCard2.exe");
    if (!StartCompanion(program)) ShowWarning(program + U(" が同じフォルダにありません"));
}

void MainWindow::StartTimeCardProgramFromToolBar() {
    const QString program = QStringLiteral("QLBCard2.exe");
    // Starts the same program as the menu command; the message for a missing file has one more
    // line, which tells the user where to put it.
    if (!StartCompanion(program))
        ShowWarning(program + U(" が同じフォルダにありません") + QStringLiteral("\r\n") + U("同じフォルダに入れてください"));
}

// ---------------------------------------------------------------------------------------------
// Help and version

void MainWindow::OpenHelp(int context) {
    Q_UNUSED(context);  // the desktop's opener shows the file from its beginning
    const QString name = QStringLiteral("Kestrow.hlp");
    if (!FileUtil::existsIn(ProgramDir, name)) {
        ShowInformation(name + U(" が同じフォルダにありません"));
        return;
    }
    // The help file goes to the program the desktop has set for it. A false result means the
    // request was not accepted, and the user is told so.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FileUtil::resolve(ProgramDir, name))))
        ShowWarning(name + U(" を開けません"));
}

void MainWindow::ShowHelpContents() { OpenHelp(0); }

void MainWindow::ShowHelpOnHelp() { OpenHelp(14); }

void MainWindow::ShowVersion() {
    VersionDialog box;
    ExecAboveProgram(box);
}

}  // namespace kestrow
