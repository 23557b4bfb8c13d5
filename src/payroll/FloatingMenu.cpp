/*
 * Builds a separate menu window that stays on top and stands in for the main window's tool bar:
 * the tool bar is hidden on construction and shown again on closing. The command buttons call
 * methods of the main window directly, so no command logic lives here. Font name and size start as
 * copies of the main window's controls; a change made here is written back to those controls
 * first, and then the main window's own handler is run. The global MenuF is cleared when the
 * window it points to closes or is destroyed.
 */
#include "FloatingMenu.h"

#include "Globals.h"
#include "Glyphs.h"
#include "SettingKeys.h"
#include "ShadowLabel.h"
#include "MainWindow.h"
#include "PanelButton.h"
#include "CsvExport.h"
#include "DialogPlacement.h"
#include "EmployeeLookup.h"
#include "Settings.h"
#include "TextFormats.h"
#include "SpinButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <cmath>

namespace kestrow {

FloatingMenu::FloatingMenu(MainWindow* main)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      main_(main) {
    setObjectName(QStringLiteral("FloatingMenu"));
    // The window has no parent, so closing it is what frees it. A pointer to it must not be kept
    // beyond the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U("メニュー"));
    // Its commands are the main window's: their questions stand over the main window.
    MarkSideWindow(*this, main);
    const double s = ScreenScale;
    resize(Round(371 * s), Round(280 * s));
    // Without a primary screen the window keeps its default position. The available geometry
    // leaves out areas such as the taskbar.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // The counterpart is in closeEvent, not in the destructor, so the window has to end through
    // close() for the tool bar to come back.
    main_->SetToolBarShown(false);

    // Title strip: the company name and the two window buttons.
    const QColor strip(0, 0, 128);
    companyLabel_ = new ShadowLabel(this);
    companyLabel_->setObjectName(QStringLiteral("companyLabel"));
    companyLabel_->setColor(strip);
    companyLabel_->setGeometry(Round(4 * s), Round(4 * s), Round(300 * s), Round(28 * s));
    companyLabel_->setCaption(Ini::CompanyName());
    setAutoFillBackground(true);

    auto* title = new QWidget(this);
    // A plain child widget does not paint its own background colour unless it is told to fill it.
    title->setAutoFillBackground(true);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, strip);
    title->setPalette(titlePalette);
    title->setGeometry(0, 0, width(), Round(36 * s));
    // Created after the company label, the strip would cover it; lowering puts it behind its
    // siblings.
    title->lower();

    const QColor face = palette().color(QPalette::Button);
    // The object name given here is also the key by which SetDataCommandsEnabled finds a button
    // again.
    auto make = [&](const char* name, const char* caption, const char* hint, GlyphId glyph) {
        auto* button = new PanelButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setColor(face);
        button->setCaption(U(caption));
        button->setHint(U(hint));
        button->setGlyph(Glyph(glyph));
        button->setLayout(TButtonLayout::blGlyphTop);
        button->setBvCtrl(false);
        button->Loaded();
        return button;
    };

    PanelButton* minimise = make("minimiseButton", "", "最小化（タスクバーに収納）", GlyphId::Minimise);
    PanelButton* toMenuBar = make("showMenuBarButton", "", "メニューバーを表示", GlyphId::ShowMenuBar);
    const int small = Round(28 * s);
    // At scale 1 the window is 371 wide: this button starts at 371 - 56 - 8 = 307, clear of the
    // company label, which ends at 304, and the next one starts at 339.
    minimise->setGeometry(width() - 2 * small - Round(8 * s), Round(4 * s), small, small);
    toMenuBar->setGeometry(width() - small - Round(4 * s), Round(4 * s), small, small);
    for (PanelButton* b : {minimise, toMenuBar})
        connect(b, &PanelButton::OnMouseUp, b, [b](QMouseEvent*) { b->setBevelInner(TBevel::bvNone); });
    connect(minimise, &PanelButton::clicked, this, &QWidget::showMinimized);
    // Closing is enough to switch back, since closeEvent shows the tool bar.
    connect(toMenuBar, &PanelButton::clicked, this, &QWidget::close);

    // Font strip.
    fontCombo_ = new QComboBox(this);
    fontCombo_->setObjectName(QStringLiteral("fontNameBox"));
    fontCombo_->setEditable(true);
    fontCombo_->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the text stays exactly as typed, and no suggested name is passed on in
    // its place.
    fontCombo_->setCompleter(nullptr);
    fontCombo_->setToolTip(U("表のフォント変更"));
    fontCombo_->setGeometry(Round(4 * s), Round(40 * s), Round(220 * s), Round(24 * s));
    QComboBox* mainCombo = main_->FontCombo();
    for (int i = 0; i < mainCombo->count(); ++i) fontCombo_->addItem(mainCombo->itemText(i));
    fontCombo_->setCurrentText(mainCombo->currentText());
    // Both signals come from user action only, so setting the text by code does not call the
    // handler. The first covers a choice from the list, the second each edit of the text.
    ConnectCommand(fontCombo_, &QComboBox::textActivated, this, &FloatingMenu::OnFontNameChanged);
    ConnectCommand(fontCombo_->lineEdit(), &QLineEdit::textEdited, this, &FloatingMenu::OnFontNameChanged);

    fontSizeBox_ = new QLineEdit(this);
    fontSizeBox_->setObjectName(QStringLiteral("fontSizeBox"));
    fontSizeBox_->setAlignment(Qt::AlignRight);
    fontSizeBox_->setToolTip(U("表のフォントサイズ変更"));
    fontSizeBox_->setGeometry(Round(228 * s), Round(40 * s), Round(34 * s), Round(24 * s));
    fontSizeBox_->setText(main_->FontSizeBox()->text());

    fontSpin_ = new SpinButton(this);
    fontSpin_->setObjectName(QStringLiteral("fontSizeSpin"));
    fontSpin_->setGeometry(Round(262 * s), Round(40 * s), Round(16 * s), Round(24 * s));
    ConnectCommand(fontSpin_, &SpinButton::UpClick, this, &FloatingMenu::OnFontSizeUp);
    ConnectCommand(fontSpin_, &SpinButton::DownClick, this, &FloatingMenu::OnFontSizeDown);

    // The command buttons, four by four.
    struct ButtonRow {
        const char* name;
        const char* caption;
        const char* hint;
        GlyphId glyph;
        void (MainWindow::*handler)();
    };
    // The order of the rows is the order on screen, left to right and then down. Sixteen entries
    // fill the grid; a further one would start a fifth row, for which the cell height leaves no
    // room.
    const ButtonRow commands[] = {
        {"salaryButton", "給与入力", "給与入力ウィンドウへ", GlyphId::Salary, &MainWindow::OpenSalaryEntry},
        {"dataTableButton", "データ表", "データ表ウィンドウへ", GlyphId::DataTable, &MainWindow::OpenDataTable},
        {"employeeButton", "社員情報", "社員情報入力ウィンドウへ", GlyphId::Employee, &MainWindow::OpenEmployeeRegister},
        {"employeeListButton", "社員一覧", "社員一覧ウィンドウへ", GlyphId::EmployeeList, &MainWindow::OpenEmployeeList},
        {"itemButton", "給与項目", "給与項目設定ウィンドウへ", GlyphId::Items, &MainWindow::OpenItemSetup},
        {"totalsButton", "合計表", "合計表ウィンドウへ", GlyphId::Totals, &MainWindow::OpenTotals},
        {"fixedPayButton", "固定給", "固定給入力ウィンドウへ", GlyphId::FixedPay, &MainWindow::OpenFixedPay},
        {"taxProgramButton", "Vorlaim", "Vorlaimを起動", GlyphId::TaxProgram, &MainWindow::StartTaxProgram},
        {"timeCardButton", "QLBCard", "QLBCard２を起動", GlyphId::TimeCard, &MainWindow::StartTimeCardProgram},
        {"backupButton", "保存", "データのバックアップ", GlyphId::Backup, &MainWindow::BackupToFolder},
        {"restoreButton", "リストア", "リストア(データの復元)", GlyphId::Restore, &MainWindow::RestoreFromFolder},
        {"inputFolderButton", "移動", "フォルダ変更（入力）", GlyphId::FolderInput, &MainWindow::ChangeInputFolder},
        {"settingsButton", "設定", "設定ウィンドウへ", GlyphId::Settings, &MainWindow::OpenSettings},
        {"memoButton", "メモ", "メモを開く", GlyphId::Memo, &MainWindow::OpenMemoEditor},
        {"stickyNoteButton", "付箋紙", "付箋紙を開く", GlyphId::StickyNote, &MainWindow::NewStickyNote},
        {"exitButton", "終了", "Kestrowの終了", GlyphId::Exit, &MainWindow::ExitCommand},
    };
    const int top = Round(70 * s);
    const int cellW = (width() - Round(8 * s)) / 4;
    const int cellH = (height() - top - Round(4 * s)) / 4;
    int index = 0;
    for (const ButtonRow& row : commands) {
        PanelButton* button = make(row.name, row.caption, row.hint, row.glyph);
        if (QLatin1String(row.name) == QLatin1String("stickyNoteButton")) button->setColor(QColor(0, 255, 255));
        // Example at scale 1: cells are 363 / 4 = 90 wide and 206 / 4 = 51 high. Index 5 falls in
        // column 1, row 1, so it stands at (94, 121) and measures 88 × 49, which leaves a gap of
        // 2.
        button->setGeometry(Round(4 * s) + (index % 4) * cellW, top + (index / 4) * cellH, cellW - 2, cellH - 2);
        ConnectCommand(button, &PanelButton::clicked, main_, row.handler);
        ++index;
    }
}

// Buttons not named here, such as the data table, totals, folder change and exit, keep their
// state. Each name must match a row of the command table, because the button found is used
// directly.
void FloatingMenu::SetDataCommandsEnabled(bool enabled) {
    for (const char* name : {"salaryButton", "employeeButton", "itemButton", "fixedPayButton", "taxProgramButton",
                             "timeCardButton", "backupButton", "restoreButton", "settingsButton", "memoButton"}) {
        PanelButton* button = findChild<PanelButton*>(QString::fromLatin1(name));
        button->setEnabled(enabled);
        button->setGlyphPosition(enabled ? 1 : 2);
    }
}

FloatingMenu::~FloatingMenu() {
    // Covers destruction without a close event. The comparison matters because deletion after a
    // close is deferred: a new menu may already be held in MenuF by then and must not be cleared.
    if (MenuF == this) MenuF = nullptr;
}

void FloatingMenu::closeEvent(QCloseEvent* event) {
    // Cleared here already, as the object lives on for a while after the close.
    if (MenuF == this) MenuF = nullptr;
    main_->SetToolBarShown(true);
    event->accept();
}

void FloatingMenu::OnFontNameChanged() {
    // The main handler takes no argument, so the new name has to be in the main window's box
    // before the call.
    main_->FontCombo()->setCurrentText(fontCombo_->currentText());
    main_->OnFontNameChanged();
}

void FloatingMenu::PassSizeOn(int n) {
    const QString text = QString::number(n);
    fontSizeBox_->setText(text);
    {
        // Blocked so that setting the text does not set off handlers connected to the box; the
        // size change is run by the explicit call below, after the block has ended.
        const QSignalBlocker quiet(main_->FontSizeBox());
        main_->FontSizeBox()->setText(text);
    }
    main_->OnFontSizeChanged();
}

void FloatingMenu::OnFontSizeDown() {
    // The step starts from the text in the box, so a typed number counts: 20 becomes 19. From 9
    // the size goes to 8, and at 8 or less nothing happens.
    const int n = ParseAmount(fontSizeBox_->text());
    if (n <= 8) return;
    PassSizeOn(n - 1);
}

void FloatingMenu::OnFontSizeUp() {
    const int n = ParseAmount(fontSizeBox_->text());
    // 13 still steps to 14, which is the highest size reached this way; from 14 on nothing
    // happens.
    if (n > 13) return;
    PassSizeOn(n + 1);
}

}  // namespace kestrow
