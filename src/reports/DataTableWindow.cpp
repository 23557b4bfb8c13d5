/*
 * Runs the data table window: a grid over model_ on the left, a panel of selection boxes and
 * command buttons on the right, and menus that repeat many of the same commands. Selection changes
 * and view commands pass through RunPanel, which copies the widgets into model_.panel, runs one
 * model method and copies the panel state back to the widgets. The model answers with signals for
 * the busy cursor, the current cell and scrolling, which the constructor connects. Grid, panel and
 * menus have to exist before FormCreate fills them, and the first showEvent loads the first table.
 * Column width and row height are kept unscaled, written to the settings when the user changes
 * them, and scaled only when the grid is sized.
 */
#include "DataTableWindow.h"

#include "DataGrid.h"
#include "FileUtil.h"
#include "GridRowHeight.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "SettingKeys.h"
#include "ShadowLabel.h"
#include "SpinButton.h"
#include "TextFormats.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>

namespace kestrow {

namespace {

// Caption colours of the main window's button for this kind of window: Teal from FormCreate on,
// Blue again after FormClose.
const QColor Teal(0, 128, 128);
const QColor Blue(0, 0, 255);

// Turns a design size into screen pixels; with ScreenScale at 1.25 the panel width of 136 becomes
// 170.
int Scaled(int design) { return Round(design * ScreenScale); }

}  // namespace

// The function-local static is created at the first call, and later calls return the same object,
// so hooks set through one reference are seen by every caller.
DataTableCommands& DataTableHooks() {
    static DataTableCommands commands;
    return commands;
}

DataTableWindow::DataTableWindow(MainWindow* main, int left, int top) : WorkingWindow(WorkingKind::DataTable, main) {
    setObjectName(QStringLiteral("DataTableWindow"));
    // The grid comes first because BuildPanel sets an attribute on it.
    grid_ = new DataGrid(&model_, this);
    grid_->setObjectName(QStringLiteral("dataGrid"));
    BuildPanel();
    BuildMenus();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the grid all the width the fixed-width panel leaves, so folding the
    // panel widens the grid.
    row->addWidget(grid_, 1);
    row->addWidget(panel_);

    connect(&model_, &DataTableModel::Busy, this, &DataTableWindow::SetBusy);
    connect(&model_, &DataTableModel::EditMenusDisabled, this, &DataTableWindow::DisableEditMenus);
    connect(&model_, &DataTableModel::IdListDropDown, this, [this] { idBox_->showPopup(); });
    connect(&model_, &DataTableModel::CurrentCellRequested, this, [this](int c, int r) {
        // Inside a batch a model reset is still to come, and a reset drops the view's current
        // cell. The move therefore waits for modelReset, and the single-shot connection keeps it
        // from repeating at later resets.
        if (model_.InBatch()) {
            connect(&model_, &QAbstractItemModel::modelReset, grid_, [this, c, r] { grid_->SetCurrentCell(c, r); },
                    Qt::SingleShotConnection);
        } else {
            grid_->SetCurrentCell(c, r);
        }
    });
    connect(&model_, &DataTableModel::ScrollToTopLeft, this, [this] {
        // The scroll takes effect at the next model reset rather than at once, so it applies to
        // the new contents.
        connect(&model_, &QAbstractItemModel::modelReset, grid_, [this] { grid_->ScrollTopLeft(); },
                Qt::SingleShotConnection);
    });
    connect(grid_, &DataGrid::CellPressed, this, &DataTableWindow::OnCellPressed);
    connect(grid_, &DataGrid::CellReleased, this, &DataTableWindow::OnCellReleased);
    connect(grid_, &DataGrid::ContextMenuAt, this, [this](const QPoint& at) { gridMenu_->popup(at); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        // SelCol counts from 1 while model columns count from 0, so model column 0 gives SelCol 1.
        // An invalid index, as after a reset, leaves the last value in place.
        if (now.isValid()) SelCol = now.column() + 1;
    });
    grid_->KeyDown = [this](QKeyEvent* e) {
        // The lambda given to Guarded returns nothing, so the result comes out through this
        // variable; it stays false unless OnGridKey reports the key as handled.
        bool taken = false;
        Guarded([&] { taken = OnGridKey(e); });
        return taken;
    };
    grid_->KeyPress = [this](const QString& text) {
        bool taken = false;
        Guarded([&] { taken = OnGridChar(text); });
        return taken;
    };
    // The grid loses the focus to another control of this window (not to a menu or another window).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A child of the grid, such as a cell editor, counts as the grid, so moving the focus
        // between them is not an exit.
        const auto inGrid = [this](QWidget* w) { return w && (w == grid_ || grid_->isAncestorOf(w)); };
        if (inGrid(old) && now && !inGrid(now) && isAncestorOf(now)) Guarded([this] { OnGridExit(); });
    });
    // After the working window's own activation (which shows the menus and runs FormActivate).
    connect(main->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        // Qt sends a null window when no subwindow is active any more. Ignoring it keeps the last
        // real window here, which FormActivate compares with its own to recognise a mere return to
        // the front.
        if (w) lastActive_ = w;
    });
    // The stored height is that of the frame, not of this widget, so resizes are watched on the
    // frame.
    SubWindow()->installEventFilter(this);
    // Comes last because FormCreate looks up buttons and actions by name and already runs the
    // model through the connections made above.
    Guarded([&] { FormCreate(left, top); });
}

// FormClose clears created_, so after a normal close the shared DataFormOpen is left alone here.
// The override cursor belongs to the application, and without the restore a window destroyed while
// busy would leave the wait cursor behind.
DataTableWindow::~DataTableWindow() {
    // Destroyed with its frame without closing: no data table is left open.
    if (created_) DataFormOpen = 0;
    if (busy_) QApplication::restoreOverrideCursor();
}

// Looks an action up by its object name among all descendants, submenus included. An unknown name
// gives null, and the callers here use the result unchecked, so the strings must match the roles
// given in BuildMenus.
QAction* DataTableWindow::Action(const char* role) const { return findChild<QAction*>(QString::fromLatin1(role)); }

// ---------------------------------------------------------------------------------------------
// The panel

void DataTableWindow::BuildPanel() {
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panel"));
    panel_->setContextMenuPolicy(Qt::CustomContextMenu);
    // formMenu_ does not exist yet at this point; BuildMenus creates it, and the lambda reads the
    // member only when a menu is asked for.
    connect(panel_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { formMenu_->popup(panel_->mapToGlobal(at)); });
    panel_->setFixedWidth(Scaled(136));
    // The controls sit on a second widget that no layout ties to panel_. TogglePanel can then
    // narrow panel_ to a strip that clips the contents, without squeezing the controls;
    // resizeEvent gives this widget its size.
    panelContents_ = new QWidget(panel_);
    auto* v = new QVBoxLayout(panelContents_);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    // Makes a button with the shared look; the object name matters because FormCreate finds some
    // of these buttons by it.
    const auto panelButton = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new PanelButton(panelContents_);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(U(caption));
        b->setHint(U(hint));
        b->Loaded();
        b->setMinimumHeight(22);
        connect(b, &PanelButton::OnMouseUp, b, [b](QMouseEvent*) { b->setBevelInner(TBevel::bvNone); });
        return b;
    };
    // Binds a click to a member function and runs it under Guarded, in the same way as AddAction
    // does for menu entries.
    const auto onClick = [this](PanelButton* b, void (DataTableWindow::*handler)()) {
        connect(b, &PanelButton::clicked, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };

    // Title and window buttons.
    auto* label = new ShadowLabel(panelContents_);
    label->setCaption(U("データ表"));
    label->setFixedHeight(34);
    v->addWidget(label);
    auto* title = new QHBoxLayout;
    title->addStretch();
    PanelButton* minimise = panelButton("minimiseButton", "_", "最小化");
    PanelButton* maximise = panelButton("maximiseButton", "□", "最大化");
    PanelButton* help = panelButton("helpButton", "?", "ヘルプ");
    PanelButton* close = panelButton("closeButton", "×", "閉じる");
    for (PanelButton* b : {minimise, maximise, help, close}) {
        b->setFixedWidth(20);
        title->addWidget(b);
    }
    // Minimising and maximising act on the MDI frame; this widget is only its contents.
    connect(minimise, &PanelButton::clicked, this, [this] { SubWindow()->showMinimized(); });
    connect(maximise, &PanelButton::clicked, this, [this] { SubWindow()->showMaximized(); });
    onClick(help, &DataTableWindow::ShowHelp);
    connect(close, &PanelButton::clicked, this, [this] {
        if (PanelButton* b = MainForm()->WorkingButton(WorkingKind::DataTable)) b->setGlyphPosition(1);
        SubWindow()->close();
    });
    v->addLayout(title);

    auto* boxes = new QGridLayout;
    boxes->setSpacing(2);
    yearBox_ = new QComboBox(panelContents_);
    yearBox_->setObjectName(QStringLiteral("yearBox"));
    boxes->addWidget(yearBox_, 0, 0, 1, 2);
    boxes->addWidget(new QLabel(U("年"), panelContents_), 0, 2);

    monthBox_ = new QComboBox(panelContents_);
    monthBox_->setObjectName(QStringLiteral("monthBox"));
    monthBox_->addItems(DataTableModel::MonthItems());
    monthSpin_ = new SpinButton(panelContents_);
    monthSpin_->setObjectName(QStringLiteral("monthSpin"));
    monthSpin_->setFixedSize(16, 22);
    bonusButton_ = panelButton("bonusPremiumButton", "S", "特別保険料算定");
    bonusButton_->setFixedWidth(20);
    // Hidden until the model sets bonusShown, which ShowPanel carries over to the button and to
    // the menu entry.
    bonusButton_->setVisible(false);
    // The month box takes the width of its longest item at its font ("賞与1", "固定給"), in a row of
    // its own: in the grid's columns it would share the ID box's narrow first column.
    monthBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    monthBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* monthRow = new QHBoxLayout;
    monthRow->setSpacing(2);
    monthRow->addWidget(monthBox_);
    monthRow->addWidget(monthSpin_);
    monthRow->addWidget(bonusButton_);
    monthRow->addStretch(1);
    boxes->addLayout(monthRow, 1, 0, 1, 3);

    categoryLabel_ = new QLabel(U("区分"), panelContents_);
    categoryBox_ = new QComboBox(panelContents_);
    categoryBox_->setObjectName(QStringLiteral("categoryBox"));
    categoryBox_->setEditable(true);
    categoryBox_->addItems({"1", "2", "3", "4", "5"});
    boxes->addWidget(categoryLabel_, 2, 0);
    boxes->addWidget(categoryBox_, 2, 1, 1, 2);
    stateLabel_ = new QLabel(panelContents_);
    stateLabel_->setObjectName(QStringLiteral("stateLabel"));
    boxes->addWidget(stateLabel_, 3, 0, 1, 3);

    idBox_ = new QComboBox(panelContents_);
    idBox_->setObjectName(QStringLiteral("idBox"));
    idBox_->setEditable(true);
    // Pressing Enter on a typed ID must not add it to the list, since the items mirror
    // model_.panel.idList and ShowPanel rebuilds them when the two differ.
    idBox_->setInsertPolicy(QComboBox::NoInsert);
    idSpin_ = new SpinButton(panelContents_);
    idSpin_->setObjectName(QStringLiteral("idSpin"));
    idSpin_->setFixedSize(16, 22);
    boxes->addWidget(new QLabel(QStringLiteral("ID"), panelContents_), 4, 0);
    boxes->addWidget(idBox_, 4, 1);
    boxes->addWidget(idSpin_, 4, 2);
    nameBox_ = new QLineEdit(panelContents_);
    nameBox_->setObjectName(QStringLiteral("nameBox"));
    nameBox_->setMaxLength(20);
    boxes->addWidget(nameBox_, 5, 0, 1, 3);
    v->addLayout(boxes);

    auto* checks = new QGridLayout;
    singleMonthBox_ = new QCheckBox(panelContents_);
    singleMonthBox_->setObjectName(QStringLiteral("singleMonthBox"));
    allCategoriesBox_ = new QCheckBox(U("全区分"), panelContents_);
    allCategoriesBox_->setObjectName(QStringLiteral("allCategoriesBox"));
    refreshBox_ = new QCheckBox(panelContents_);
    refreshBox_->setObjectName(QStringLiteral("refreshBox"));
    refreshBox_->setToolTip(U("アクティブの度に最新情報表示"));
    editBox_ = new QCheckBox(U("セル編集"), panelContents_);
    editBox_->setObjectName(QStringLiteral("editBox"));
    editBox_->setToolTip(U("セルの書き換え（給与登録は出来ません）"));
    checks->addWidget(singleMonthBox_, 0, 0);
    checks->addWidget(allCategoriesBox_, 0, 1);
    checks->addWidget(refreshBox_, 1, 0);
    checks->addWidget(editBox_, 1, 1);
    v->addLayout(checks);

    auto* commands = new QGridLayout;
    commands->setSpacing(2);
    PanelButton* cash = panelButton("cashButton", " 金種　", "支払いに必要な金種の枚数");
    PanelButton* recalc = panelButton("recalcButton", "再計算", "");
    PanelButton* payslips = panelButton("payslipButton", "  明細", "");
    // The check box is a child of the payslip button and placed by hand at its left edge, where
    // the leading spaces of the caption leave room.
    idWindowBox_ = new QCheckBox(payslips);
    idWindowBox_->setObjectName(QStringLiteral("idWindowBox"));
    idWindowBox_->setToolTip(U("チェックオンでＩＤ選択ウィンドウへ"));
    idWindowBox_->move(3, 4);
    PanelButton* print = panelButton("printButton", "表印刷", "");
    PanelButton* person = panelButton("personViewButton", "個人別", "");
    PanelButton* month = panelButton("monthViewButton", " 月別　", "");
    commands->addWidget(cash, 0, 0);
    commands->addWidget(recalc, 0, 1);
    commands->addWidget(payslips, 1, 0);
    commands->addWidget(print, 1, 1);
    commands->addWidget(person, 2, 0);
    commands->addWidget(month, 2, 1);
    v->addLayout(commands);
    onClick(cash, &DataTableWindow::CashBreakdown);
    onClick(recalc, &DataTableWindow::Recalculate);
    onClick(payslips, &DataTableWindow::PayslipCommand);
    onClick(print, &DataTableWindow::PrintTableCommand);
    onClick(person, &DataTableWindow::ShowPersonView);
    onClick(month, &DataTableWindow::ShowMonthView);
    onClick(bonusButton_, &DataTableWindow::BonusPremium);

    // Column width and row height.
    const auto small = [this](QWidget* parent, const char* name, const char* caption, const char* hint,
                              void (DataTableWindow::*handler)()) {
        auto* b = new PanelButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(U(caption));
        b->setHint(U(hint));
        b->Loaded();
        b->setFixedSize(26, 20);
        connect(b, &PanelButton::clicked, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
        return b;
    };
    auto* widths = new QWidget(panelContents_);
    widths->setToolTip(U("列幅変更"));
    auto* wl = new QHBoxLayout(widths);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(small(widths, "narrowButton", "≪", "列幅縮小", &DataTableWindow::NarrowColumns));
    wl->addWidget(small(widths, "widenButton", "≫", "列幅拡大", &DataTableWindow::WidenColumns));
    wl->addWidget(small(widths, "defaultWidthButton", "D", "列幅を初期設定に戻す", &DataTableWindow::DefaultColumnWidth));
    v->addWidget(widths);
    auto* heights = new QWidget(panelContents_);
    heights->setToolTip(U("行高変更"));
    auto* hl = new QHBoxLayout(heights);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(small(heights, "raiseButton", "△", "", &DataTableWindow::RaiseRows));
    hl->addWidget(small(heights, "lowerButton", "▽", "", &DataTableWindow::LowerRows));
    hl->addWidget(small(heights, "defaultHeightButton", "D", "行高を初期設定に戻す", &DataTableWindow::DefaultRowHeight));
    v->addWidget(heights);

    auto* perPage = new QWidget(panelContents_);
    perPage->setToolTip(U("１ページの印刷列数（固定列除く）"));
    auto* pl = new QHBoxLayout(perPage);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(U("１ページ"), perPage));
    columnsPerPageBox_ = new QLineEdit(perPage);
    columnsPerPageBox_->setObjectName(QStringLiteral("columnsPerPageBox"));
    columnsPerPageBox_->setAlignment(Qt::AlignRight);
    columnsPerPageBox_->setFixedWidth(32);
    pl->addWidget(columnsPerPageBox_);
    pl->addWidget(new QLabel(U("列"), perPage));
    pl->addStretch();
    v->addWidget(perPage);

    auto* paper = new QWidget(panelContents_);
    paper->setToolTip(U("用紙選択"));
    auto* ppl = new QHBoxLayout(paper);
    ppl->setContentsMargins(0, 0, 0, 0);
    b5Button_ = new QRadioButton(QStringLiteral("B5"), paper);
    b5Button_->setObjectName(QStringLiteral("b5Button"));
    a4Button_ = new QRadioButton(QStringLiteral("A4"), paper);
    a4Button_->setObjectName(QStringLiteral("a4Button"));
    // Set before the toggled connections below are made, so this default does not start a
    // calculation; FormCreate selects the paper from the settings later.
    b5Button_->setChecked(true);
    ppl->addWidget(b5Button_);
    ppl->addWidget(a4Button_);
    v->addWidget(paper);
    for (QRadioButton* r : {b5Button_, a4Button_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Switching paper emits toggled twice, once for the button going off and once for the
            // one going on. Acting on the second alone updates the count once.
            if (on) UpdateColumnsPerPage();
        });

    auto* output = new QGridLayout;
    output->setSpacing(2);
    PanelButton* csv = panelButton("csvButton", "CSV", "ＣＳＶファイルへ出力");
    PanelButton* printer = panelButton("printerButton", "Printer", "プリンター設定");
    PanelButton* preview = panelButton("previewButton", "PreView", "ページプレビュー");
    PanelButton* payslipPreview = panelButton("payslipPreviewButton", "明細", "明細書プレビュー");
    output->addWidget(csv, 0, 0);
    output->addWidget(printer, 0, 1);
    output->addWidget(preview, 1, 0);
    output->addWidget(payslipPreview, 1, 1);
    v->addLayout(output);
    onClick(csv, &DataTableWindow::ExportCsv);
    onClick(printer, &DataTableWindow::PrinterSetupCommand);
    onClick(preview, &DataTableWindow::PagePreview);
    onClick(payslipPreview, &DataTableWindow::PayslipPreview);
    v->addStretch();

    // The selection boxes.
    connect(yearBox_, &QComboBox::activated, this, &DataTableWindow::OnYearChanged);
    // activated comes from a choice by the user and not from a text set in code, so values the
    // model puts in the box do not run the model again.
    connect(monthBox_, &QComboBox::activated, this, &DataTableWindow::OnMonthChanged);
    connect(categoryBox_, &QComboBox::activated, this, [this] { OnCategoryChanged(true); });
    connect(categoryBox_, &QComboBox::editTextChanged, this, [this] {
        // Choosing an item also changes the edit text, and activated already handles that. Only
        // text that matches no item is handled here: typing 6 calls OnCategoryChanged(false),
        // while 3 is an item and is left to activated.
        if (categoryBox_->findText(categoryBox_->currentText()) < 0) OnCategoryChanged(false);
    });
    // Runs at each edit of the text, typed or chosen, so every keystroke in the ID box goes
    // through the model.
    connect(idBox_, &QComboBox::editTextChanged, this, &DataTableWindow::OnIdChanged);
    connect(monthSpin_, &SpinButton::DownClick, this, [this] { MonthSpin(true); });
    connect(monthSpin_, &SpinButton::UpClick, this, [this] { MonthSpin(false); });
    connect(idSpin_, &SpinButton::DownClick, this, [this] { IdSpin(true); });
    connect(idSpin_, &SpinButton::UpClick, this, [this] { IdSpin(false); });
    connect(allCategoriesBox_, &QCheckBox::clicked, this, &DataTableWindow::OnAllCategoriesClicked);
    connect(editBox_, &QCheckBox::toggled, this, &DataTableWindow::SetEditMode);
    // The input method is off in the grid and the ID box.
    grid_->setAttribute(Qt::WA_InputMethodEnabled, false);
    idBox_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool DataTableWindow::PanelShown() const { return panelChecked_; }

// ---------------------------------------------------------------------------------------------
// Menus

QAction* DataTableWindow::AddAction(QMenu* menu, const char* role, const char* caption,
                                    void (DataTableWindow::*handler)()) {
    QAction* a = menu->addAction(U(caption));
    // The role becomes the object name under which Action() finds the entry, so it has to be
    // unique within the window.
    a->setObjectName(QString::fromLatin1(role));
    // With a null handler the action stays unconnected, for callers that attach a lambda of their
    // own, as the sort entries do.
    if (handler) connect(a, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    return a;
}

void DataTableWindow::BuildMenus() {
    using W = DataTableWindow;
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(QStringLiteral("gridMenu"));
    QAction* k20 = AddAction(gridMenu_, "panelToggleAction", "データ表メニュー", &W::TogglePanel);
    k20->setCheckable(true);
    k20->setChecked(true);
    k20->setShortcut(Qt::Key_F2);
    // The F2 that answers across the window belongs to menuPanelAction, added to the window below.
    // A wide context on both would make the key ambiguous to Qt, and then neither would trigger
    // normally.
    k20->setShortcutContext(Qt::WidgetShortcut);
    AddAction(gridMenu_, "recalcAction", "再計算", &W::Recalculate);
    AddAction(gridMenu_, "salaryReentryAction", "給与再入力（変更）", &W::ReenterSalary);
    // The key at the end of this caption is plain text and binds nothing; the same goes for the
    // other captions that spell out a key.
    AddAction(gridMenu_, "deleteColumnsAction", "列削除         Ctrl+X", &W::DeleteColumns);
    AddAction(gridMenu_, "copyColumnAction", "列コピー(+ClipBoard)       Ctrl+C", &W::CopyColumn);
    AddAction(gridMenu_, "pasteColumnAction", "列貼り付け    Ctrl+V", &W::PasteColumn);
    AddAction(gridMenu_, "deleteRowsAction", "行削除         Ctrl+X", &W::DeleteRows);
    AddAction(gridMenu_, "itemChangeAction", "項目一時変更", &W::ChangeItemName);
    AddAction(gridMenu_, "clearCellsAction", "セル内容消去 Ctrl+X", &W::ClearCells);
    AddAction(gridMenu_, "zeroAction", "'0'を代入   Ctrl+Z", &W::FillZero);
    QMenu* preview = gridMenu_->addMenu(U("プレビュー"));
    AddAction(preview, "pagePreviewAction", "ページ", &W::PagePreview);
    AddAction(preview, "payslipPreviewAction", "明細書", &W::PayslipPreview);
    QMenu* clip = gridMenu_->addMenu(U("クリップボードコピー"));
    AddAction(clip, "copyRangeAction", "範囲コピー    Ctrl+C", &W::CopyRange);
    AddAction(clip, "copyAllAction", "全セルコピー", &W::CopyAllCells);
    AddAction(clip, "copyHeadingsAction", "項目コピー", &W::CopyHeadings);
    QAction* paste = AddAction(gridMenu_, "pasteRangeAction", "貼り付け（範囲）", &W::PasteRange);
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    paste->setShortcutContext(Qt::WidgetShortcut);
    AddAction(gridMenu_, "bonusPremiumAction", "賞与特別保険料", &W::BonusPremium);
    QMenu* cells = gridMenu_->addMenu(U("選択セル計算"));
    AddAction(cells, "averageAction", "平均値", &W::AverageCells);
    AddAction(cells, "cellSumAction", "合計値", &W::SumCells);
    AddAction(cells, "roundDownAction", "100円未満切り捨て", &W::RoundDownSelection);
    AddAction(gridMenu_, "remunerationAction", "標準月額＆等級", &W::StandardRemunerationCommand);
    QAction* k26 = AddAction(gridMenu_, "sortSelectedRowAction", "選択行でソート", nullptr);
    connect(k26, &QAction::triggered, this, [this] {
        // The selection is read before anything in the model runs, so the sort uses the row the
        // user had selected.
        const int top = grid_->SelectionRect().top();
        Guarded([&] {
            model_.FindSpecialRows();
            // Rows beyond TaxableRow are ignored without a message: with TaxableRow at 20, row 20
            // sorts and row 21 does nothing. FindSpecialRows runs first so that the limit fits the
            // current table.
            if (top <= model_.TaxableRow) SortBy(top);
        });
    });
    connect(gridMenu_, &QMenu::aboutToShow, this,
            [this] { Action("bonusPremiumAction")->setEnabled(!bonusButton_->isHidden()); });

    tableMenu_ = new QMenu(U("データ表(&G)"), this);
    tableMenu_->setObjectName(QStringLiteral("tableMenu"));
    QAction* menuPanel = AddAction(tableMenu_, "menuPanelAction", "データ表メニュー", &W::TogglePanel);
    menuPanel->setCheckable(true);
    menuPanel->setChecked(true);
    menuPanel->setShortcut(Qt::Key_F2);
    QAction* monthView = AddAction(tableMenu_, "monthViewAction", "月別表示", &W::ShowMonthView);
    monthView->setShortcut(Qt::Key_F3);
    QAction* personView = AddAction(tableMenu_, "personViewAction", "個人別表示", &W::ShowPersonView);
    personView->setShortcut(Qt::Key_F4);
    for (QAction* a : {menuPanel, monthView, personView}) {
        // The keys work while the focus is in this window or one of its children. Another MDI
        // window can therefore use F2 to F4 for itself, and adding the actions to the window makes
        // them work without opening the menu.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    AddAction(tableMenu_, "clearCellsMainAction", "セル内容消去  Ctrl+X", &W::ClearCells);
    AddAction(tableMenu_, "zeroMainAction", "'0'を代入         Ctrl+Z", &W::FillZero);
    AddAction(tableMenu_, "pagePreviewMainAction", "ページプレビュー", &W::PagePreview);
    AddAction(tableMenu_, "payslipPreviewMainAction", "明細書プレビュー", &W::PayslipPreview);
    AddAction(tableMenu_, "printTableAction", "表印刷", &W::PrintTableCommand);
    AddAction(tableMenu_, "printPayslipsAction", "明細書印刷", &W::PayslipCommand);
    AddAction(tableMenu_, "bonusPremiumMainAction", "賞与特別保険料", &W::BonusPremium);
    AddAction(tableMenu_, "remunerationMainAction", "標準月額＆等級", &W::StandardRemunerationCommand);
    QMenu* sort = tableMenu_->addMenu(U("ソート"));
    // The row is passed as a function and evaluated at the click, after FindSpecialRows. A number
    // taken while the menu is built would not follow PayTotalRow when the table changes.
    const auto sortItem = [&](const char* role, const char* caption, std::function<int()> row) {
        QAction* a = AddAction(sort, role, caption, nullptr);
        connect(a, &QAction::triggered, this, [this, row] {
            Guarded([&] {
                model_.FindSpecialRows();
                SortBy(row());
            });
        });
    };
    sortItem("sortBasicAction", "基本給", [] { return 1; });
    sortItem("sortHourlyAction", "時間手当", [] { return 2; });
    sortItem("sortPayTotalAction", "支給額合計", [this] { return model_.PayTotalRow; });
    // Income tax is found by its fixed distance from the pay total: with PayTotalRow at 12 this
    // sorts by row 16. A change in the order of the rows has to be matched here.
    sortItem("sortTaxAction", "所得税", [this] { return model_.PayTotalRow + 4; });
    AddAction(tableMenu_, "printerSetupAction", "プリンター設定", &W::PrinterSetupCommand);
    AddAction(tableMenu_, "csvAction", "CSVファイルへ出力", &W::ExportCsv);

    helpMenu_ = new QMenu(U("ヘルプ"), this);
    helpMenu_->setObjectName(QStringLiteral("dataHelpMenu"));
    AddAction(helpMenu_, "helpAction", "データ一覧", &W::ShowHelp);

    formMenu_ = new QMenu(this);
    formMenu_->setObjectName(QStringLiteral("formMenu"));
    AddAction(formMenu_, "monthViewFormAction", "月別表示", &W::ShowMonthView);
    AddAction(formMenu_, "personViewFormAction", "個人別表示", &W::ShowPersonView);
    AddAction(formMenu_, "recalcFormAction", "再計算", &W::Recalculate);
    AddAction(formMenu_, "printFormAction", "印刷", &W::PrintTableCommand);

    // These entries start disabled. ShowPanel later sets bonusPremiumMainAction from bonusShown;
    // each name must match a role created above, as the lookup result is used directly.
    for (const char* role : {"salaryReentryAction", "deleteColumnsAction", "copyColumnAction", "pasteColumnAction",
                             "deleteRowsAction", "itemChangeAction", "clearCellsAction", "sortSelectedRowAction",
                             "clearCellsMainAction", "bonusPremiumMainAction"})
        Action(role)->setEnabled(false);

    // Both menus join the main window's menu bar before its window menu while this window is active.
    SetMergedMenus({tableMenu_, helpMenu_});
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void DataTableWindow::FormCreate(int left, int top) {
    MainWindow* main = MainForm();
    PanelButton* button = main->WorkingButton(WorkingKind::DataTable);
    if (button) button->setGlyphPosition(2);
    // A negative left means that no position was given, and the frame stays where the MDI area
    // puts it; top is not tested on its own.
    if (left >= 0) SubWindow()->move(left, top);

    yearBox_->clear();
    for (int y = FirstDataYear; y <= LastDataYear(); ++y) yearBox_->addItem(QString::number(y));

    QWidget* central = main->centralWidget();
    QWidget* toolBar = main->findChild<QWidget*>(QStringLiteral("toolBarPanel"));
    // Fallback height for when none is stored: with ScreenScale at 1, a central widget of 800 and
    // a tool bar of 60 give 800 - 60 - 20 = 720.
    const int d = (central ? central->height() : main->height()) - (toolBar ? toolBar->height() : 0) - Scaled(20);
    const int height = Ini::readInteger(Ini::Key::DataFormHeight, d);
    QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    // The width is not stored but derived from the screen at each opening: 1920 pixels give 1895
    // with ScreenScale at 1. Without a screen, 1024 is assumed.
    const int width = (screen ? screen->geometry().width() : 1024) - Scaled(25);
    SubWindow()->resize(width, height);
    // From here on eventFilter stores the frame height. A resize event delivered during the call
    // above comes too early for that and does not overwrite the setting.
    created_ = true;

    // The serial number only grows here and gives the caption, Data1 and then Data2, while
    // DataFormOpen returns to 0 at closing.
    DataFormSerial += 1;
    if (button) button->setCaptionColor(Teal);

    model_.SetColCount(2);
    model_.panel.name.clear();
    model_.panel.idList.clear();
    model_.panel.category = QStringLiteral("1");
    model_.panel.year = CurrentYearText;
    DataFormOpen += 1;
    model_.panel.caption = QStringLiteral("Data") + QString::number(DataFormSerial);
    // The text has to equal an item of the month box, because setCurrentText on a box that is not
    // editable ignores a text it cannot find.
    model_.panel.month = QString::number(ParseAmount(CurrentMonthText));
    // Must come before RunPanel, which starts by reading the widgets; without it their old
    // contents would overwrite the values just set in model_.panel.
    ShowPanel();
    RunPanel([this] {
        model_.YearChanged();
        model_.LoadIdList();
    });

    SelCol = 1;
    PrintMode = 0;
    GridColWidth = Ini::read(Ini::Key::InputColWidth);
    ApplyColumnWidths();

    QFont font(Ini::read(Ini::Key::FontName));
    const int size = ParseAmount(Ini::read(Ini::Key::FontSize));
    // A size of zero or less is not valid for QFont, so the default size of the font stays in that
    // case.
    if (size > 0) font.setPointSize(size);
    grid_->setFont(font);
    // Follows setFont because the row height is worked out from the grid's current font.
    FollowRowHeight();

    findChild<PanelButton*>(QStringLiteral("recalcButton"))
        ->setHint(U("☆変更されたデータの再計算\r\n☆所得税などの自動計算は出来ません\r\n☆データの更新は出来ません"));
    singleMonthBox_->setToolTip(U("チェックを入れてからＩＤを選択で\r\n年・月・ＩＤ一致データを表示 "));
    {
        // Signals are blocked so that selecting the paper does not calculate the columns per page;
        // the call below does it once. Any setting other than B selects A4.
        const QSignalBlocker quiet1(b5Button_), quiet2(a4Button_);
        (Ini::PaperSetting() == QStringLiteral("B") ? b5Button_ : a4Button_)->setChecked(true);
    }
    UpdateColumnsPerPage();  // for the paper now chosen
    for (QString& entry : ColumnClip) entry.clear();
    ShowWorkData = Ini::ShowWorkDataSetting();
    const QString printer = QPrinterInfo::defaultPrinterName();
    findChild<PanelButton*>(QStringLiteral("printerButton"))
        ->setHint(U("プリンター設定\r\n（現在の設定プリンター： ") + printer + U("）"));
}

void DataTableWindow::showEvent(QShowEvent* event) {
    WorkingWindow::showEvent(event);
    // The first load happens once, at the first show made by the program. Spontaneous shows come
    // from the window system, for example on restoring a minimised window.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    // A stored height can be too small for the panel (the height that tiling gave, say): the window
    // opens tall enough to show every control of the panel.
    const int needed = std::max(minimumSizeHint().height(), panelContents_->sizeHint().height());
    // The frame grows by what the contents lack: frame 500, contents 470 and needed 600 give 500 +
    // 600 - 470 = 630. created_ is already true, so the larger height is also stored.
    if (height() < needed) SubWindow()->resize(SubWindow()->width(), SubWindow()->height() + needed - height());
    Guarded([this] {
        model_.FindSpecialRows();
        ShowMonthView();
    });
}

// lastActive_ is updated by a connection that runs after this method, so here it still names the
// window that was active before.
bool DataTableWindow::FormActivate() {
    // Only a change of the active window counts, not the main window's own return to the front.
    if (lastActive_ == SubWindow()) return true;
    monthBox_->setFocus();
    // Reloading is optional: it needs a chosen month and the refresh box ticked, otherwise the
    // table keeps its earlier contents.
    if (!monthBox_->currentText().isEmpty() && refreshBox_->isChecked()) {
        RunPanel([this] {
            // Showing work data takes four more rows, 32 instead of 28. The row count is set
            // before the headings, which have to match it, and before the view is loaded.
            model_.SetRowCount(ShowWorkData ? 32 : 28);
            model_.SetRowHeadings();
            model_.ShowMonthView();
        });
    }
    FollowRowHeight();
    return true;
}

bool DataTableWindow::eventFilter(QObject* watched, QEvent* event) {
    // created_ limits storing to the time between FormCreate and FormClose. The event is passed on
    // in either case, so the frame still handles its own resize.
    if (watched == SubWindow() && event->type() == QEvent::Resize && created_) Guarded([this] { WriteFormHeight(); });
    return WorkingWindow::eventFilter(watched, event);
}

void DataTableWindow::resizeEvent(QResizeEvent* event) {
    WorkingWindow::resizeEvent(event);
    panelContents_->setFixedWidth(Scaled(136));
    // No layout sizes this widget, so it is done by hand. With a size hint of 600, a panel 500
    // high gives 600 and the bottom is clipped, while a panel 800 high gives 800 and the final
    // stretch takes the rest.
    panelContents_->setFixedHeight(std::max(panelContents_->sizeHint().height(), panel_->height()));
}

void DataTableWindow::WriteFormHeight() { Ini::writeInteger(Ini::Key::DataFormHeight, SubWindow()->height()); }

void DataTableWindow::FormClose() {
    DataFormOpen = 0;
    // Tells the destructor that closing is done and stops eventFilter from storing heights of a
    // closed window.
    created_ = false;
    if (PanelButton* b = MainForm()->WorkingButton(WorkingKind::DataTable)) {
        b->setCaptionColor(Blue);
        b->setGlyphPosition(1);
    }
}

void DataTableWindow::SetGridFont(const QFont& font) {
    grid_->setFont(font);
    // The row height depends on the font, so a font change without this step would keep rows of
    // the old height.
    FollowRowHeight();
}

void DataTableWindow::SetBusy(bool busy) {
    // Override cursors stack in Qt. Ignoring a repeated state keeps one push for one restore, even
    // though both the model's Busy signal and RunPanel call this.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// ---------------------------------------------------------------------------------------------
// The selection boxes

void DataTableWindow::ReadPanel() {
    // The two check box values travel only in this direction; ShowPanel does not write them back,
    // so the widgets decide them at each run. Fields such as state, caption and idList travel only
    // the other way.
    DataTablePanel& p = model_.panel;
    p.year = yearBox_->currentText();
    p.month = monthBox_->currentText();
    p.category = categoryBox_->currentText();
    p.id = idBox_->currentText();
    p.name = nameBox_->text();
    p.singleMonth = singleMonthBox_->isChecked();
    p.allCategories = allCategoriesBox_->isChecked();
}

void DataTableWindow::ShowPanel() {
    const DataTablePanel& p = model_.panel;
    // Without the blockers, setting the ID text would emit editTextChanged, call OnIdChanged and
    // enter RunPanel again from within its own last step.
    const QSignalBlocker q1(yearBox_), q2(monthBox_), q3(categoryBox_), q4(idBox_), q5(nameBox_);
    yearBox_->setCurrentText(p.year);
    monthBox_->setCurrentText(p.month);
    categoryBox_->setEditText(p.category);
    QStringList items;
    for (int i = 0; i < idBox_->count(); ++i) items << idBox_->itemText(i);
    // The list is rebuilt only when it differs. clear() also empties the edit text, which is why
    // the ID is written after this step.
    if (items != p.idList) {
        idBox_->clear();
        idBox_->addItems(p.idList);
    }
    // Writing the same text again would move the cursor and drop the selection while the user is
    // typing, so it is set only when the model changed it.
    if (idBox_->currentText() != p.id) idBox_->setEditText(p.id);
    nameBox_->setText(p.name);
    stateLabel_->setText(p.state);
    categoryBox_->setVisible(p.categoryShown);
    categoryLabel_->setVisible(p.categoryShown);
    bonusButton_->setVisible(p.bonusShown);
    Action("bonusPremiumMainAction")->setEnabled(p.bonusShown);
    setWindowTitle(p.caption);
    grid_->viewport()->update();
}

void DataTableWindow::RunPanel(const std::function<void()>& handler) {
    // The order is fixed: read the widgets, run the handler, then show the result. The handler
    // works on model_.panel and must not expect its own changes to survive an earlier ReadPanel.
    ReadPanel();
    Guarded(handler);
    // Ends the wait cursor even when the handler stopped before the model signalled that it was no
    // longer busy; if it already had, the call does nothing.
    SetBusy(false);
    ShowPanel();
}

void DataTableWindow::ShowMonthView() { RunPanel([this] { model_.ShowMonthView(); }); }
void DataTableWindow::ShowPersonView() { RunPanel([this] { model_.ShowPersonView(); }); }
void DataTableWindow::Recalculate() { RunPanel([this] { model_.Recalculate(); }); }
// Each row holds one pay item, so sorting by a row reorders the columns; the basic pay entry, for
// instance, passes row 1.
void DataTableWindow::SortBy(int row) { RunPanel([this, row] { model_.SortColumnsDescending(row); }); }
void DataTableWindow::OnYearChanged() { RunPanel([this] { model_.YearChanged(); }); }
void DataTableWindow::OnMonthChanged() { RunPanel([this] { model_.MonthChanged(); }); }
void DataTableWindow::OnCategoryChanged(bool itemSelected) {
    RunPanel([this, itemSelected] { model_.CategoryChanged(itemSelected); });
}
void DataTableWindow::OnAllCategoriesClicked() { RunPanel([this] { model_.AllCategoriesClicked(); }); }
void DataTableWindow::MonthSpin(bool down) {
    RunPanel([this, down] { down ? model_.MonthSpinDown() : model_.MonthSpinUp(); });
}
void DataTableWindow::IdSpin(bool down) { RunPanel([this, down] { down ? model_.IdSpinDown() : model_.IdSpinUp(); }); }

void DataTableWindow::OnIdChanged() {
    bool cut = false;
    RunPanel([&] { cut = model_.IdChanged(); });
    // Selecting has to wait until RunPanel is done, because ShowPanel may set the text and so drop
    // a selection. With all text selected, the next key typed replaces the ID.
    if (cut) idBox_->lineEdit()->selectAll();
}

// ---------------------------------------------------------------------------------------------
// Layout

void DataTableWindow::ApplyColumnWidths() {
    // Sizes the grid like ApplyRowHeights, but also refreshes the columns per page, which changes
    // of row height leave alone. The first width of 120 is fixed and not adjustable by the user.
    grid_->SetSizes(Scaled(120), Scaled(GridColWidth), Scaled(GridRowHeight));
    UpdateColumnsPerPage();
}

void DataTableWindow::FollowRowHeight() {
    // Takes the height from the stored setting and the grid font, and replaces the GridRowHeight
    // that was in use.
    GridRowHeight = RowHeightForFont(Ini::Key::DataRowHeight, grid_->font());
    ApplyRowHeights();
}

void DataTableWindow::ApplyRowHeights() { grid_->SetSizes(Scaled(120), Scaled(GridColWidth), Scaled(GridRowHeight)); }

void DataTableWindow::UpdateColumnsPerPage() {
    // Overwrites whatever was typed in the box, so a manual count lasts until the next change of
    // column width or paper.
    Guarded([&] { columnsPerPageBox_->setText(QString::number(ColumnsPerPage())); });
}

void DataTableWindow::WidenColumns() {
    // The step is in unscaled units: from 75 to 76 with ScreenScale at 1.25 the columns go from 94
    // to 95 pixels. There is no upper limit.
    GridColWidth += 1;
    Ini::write(Ini::Key::InputColWidth, GridColWidth);
    ApplyColumnWidths();
}

void DataTableWindow::NarrowColumns() {
    // 50 is the narrowest width reachable by the button: 51 becomes 50, and then nothing happens.
    // A smaller value read from the settings is kept, not raised.
    if (GridColWidth <= 50) return;
    GridColWidth -= 1;
    Ini::write(Ini::Key::InputColWidth, GridColWidth);
    ApplyColumnWidths();
}

void DataTableWindow::DefaultColumnWidth() {
    // Replaces the stored width as well, so the default also holds the next time the window opens.
    GridColWidth = 75;
    Ini::write(Ini::Key::InputColWidth, GridColWidth);
    ApplyColumnWidths();
}

void DataTableWindow::LowerRows() {
    // Lowering the rows' bottom edge makes them taller; RaiseRows does the reverse.
    GridRowHeight += 1;
    Ini::write(Ini::Key::DataRowHeight, GridRowHeight);
    ApplyRowHeights();
}

void DataTableWindow::RaiseRows() {
    // Rows stop shrinking at 12, and at the limit neither the setting nor the grid is touched.
    if (GridRowHeight <= 12) return;
    GridRowHeight -= 1;
    Ini::write(Ini::Key::DataRowHeight, GridRowHeight);
    ApplyRowHeights();
}

void DataTableWindow::DefaultRowHeight() {
    GridRowHeight = 18;
    Ini::write(Ini::Key::DataRowHeight, GridRowHeight);
    ApplyRowHeights();
}

void DataTableWindow::TogglePanel() {
    panelChecked_ = !panelChecked_;
    // A click flips only the check mark of the entry that was used, so both are set from
    // panelChecked_. setChecked does not emit triggered, hence this method is not called again.
    Action("menuPanelAction")->setChecked(panelChecked_);
    Action("panelToggleAction")->setChecked(panelChecked_);
    // Folding leaves a strip instead of hiding the panel, and a right click on that strip still
    // opens formMenu_.
    panel_->setFixedWidth(panelChecked_ ? Scaled(136) : Scaled(5));
}

void DataTableWindow::ShowHelp() { MainForm()->OpenHelp(10); }

}  // namespace kestrow
