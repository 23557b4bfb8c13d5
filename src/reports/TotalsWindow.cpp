/*
 * Builds and runs a window in which a year and a period are picked, a TotalsModel is filled for
 * them, and a grid shows the result. Choosing a year empties the amounts, and the period that
 * follows starts the computation, so the two are worked in that order. The model is the one source
 * for screen, print and CSV. Column width and row height are kept unscaled in the members and in
 * the settings, and are multiplied by ScreenScale when applied. Mouse presses and releases store a
 * cell rectangle used by the rename command and the Delete and 0 keys, while the menu commands
 * read the grid's selection.
 */
#include "TotalsWindow.h"

#include "Commands.h"
#include "ByteLimitedEdit.h"
#include "Codec.h"
#include "Globals.h"
#include "Glyphs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "PrinterSetup.h"
#include "ReportOutput.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "SpinButton.h"
#include "TextFormats.h"
#include "TotalsModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace kestrow {

namespace {

constexpr int HelpContext = 27;
constexpr int FirstColumnWidth = 120;  // the labels, before scaling
constexpr int PanelHeight = 36;
// Each number k stands for the upper edge of grid row k, so 12 and 13 enclose row 12, and 25 and
// 26 enclose row 25. Both the screen grid and the printed page read this list, so a change in the
// model's row order has to be followed here for both.
const int BlueLineRows[] = {12, 13, 24, 25, 26};

// Fixed cells (row 0 and column 0) on the button face and centred, amounts right-aligned two pixels
// in from the right edge; each text moved down by half of what the row leaves beside a line of text.
class TotalsCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool fixed = index.row() == 0 || index.column() == 0;
        // Fixed cells keep the button face even when they belong to the selection.
        const bool selected = !fixed && (option.state & QStyle::State_Selected);
        const QPalette& pal = option.palette;
        painter->fillRect(option.rect, fixed ? pal.button() : selected ? pal.highlight() : pal.base());
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        painter->setFont(option.font);
        const QFontMetrics fm(option.font);
        QRect r = option.rect;
        // A row 21 pixels high with a 15 pixel font moves the text down by 3. In a row lower than
        // the font the difference is negative, and the text starts above the cell.
        r.setTop(r.top() + (option.rect.height() - fm.height()) / 2);
        if (!fixed) r.setRight(r.right() - 2);
        painter->drawText(r, Qt::AlignTop | (fixed ? Qt::AlignHCenter : Qt::AlignRight), index.data().toString());
    }
};

// The grid, with blue lines above the pay total, below it, above the deduction total, above net pay
// and below it. A press of the left button selects as usual before the window looks at it; another
// button leaves the selection as it is.
class TotalsGrid : public QTableView {
public:
    using QTableView::QTableView;
    // Handlers are filled in by BuildForm. An empty one is skipped, so the grid also works without
    // them.
    std::function<void(QMouseEvent*)> pressed;
    std::function<void(QMouseEvent*)> released;
    std::function<bool(QKeyEvent*)> keyPressed;  // true when the window took the key

protected:
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        // The cells are painted on the viewport, so the painter opens there, and after the base
        // class has finished; otherwise the cells would cover the lines.
        QPainter painter(viewport());
        painter.setPen(QPen(QColor(0, 0, 255), 1));
        // The lines run from the right edge of the label column to the right edge of the last
        // column, leaving the labels free.
        const int x1 = columnViewportPosition(0) + columnWidth(0);
        const int x2 = columnViewportPosition(TotalsModel::ColumnCount - 1) + columnWidth(TotalsModel::ColumnCount - 1);
        for (int k : BlueLineRows) {
            // One pixel up is the last pixel line of row k - 1, where the table draws its own grid
            // line, so the blue replaces that line instead of taking a pixel from row k.
            const int y = rowViewportPosition(k) - 1;
            painter.drawLine(x1, y, x2, y);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Skipping the base class for other buttons lets a right click open the pop-up menu with
        // the selection still there for its commands. The handler below runs for any button, so a
        // right click also moves the stored press cell and updates the rename command.
        if (event->button() == Qt::LeftButton) QTableView::mousePressEvent(event);
        if (pressed) pressed(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableView::mouseReleaseEvent(event);
        if (released) released(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // A key the window took must stop here, or the table would handle it a second time.
        if (keyPressed && keyPressed(event)) return;
        QTableView::keyPressEvent(event);
    }
};

// Gives 22 entries: twelve months, five bonuses and five sums or special periods. The chosen text
// itself is handed to the model's ComputeTotals, so the wording serves as a key as well as a
// caption.
QStringList PeriodItems() {
    QStringList items;
    for (int m = 1; m <= 12; ++m) items << QString::number(m);
    for (int b = 1; b <= 5; ++b) items << U("賞与") + QString::number(b);
    items << U("年調") << U("1～6月") << U("1～12月") << U("賞与合計") << U("年間合計");
    return items;
}

}  // namespace

TotalsWindow::TotalsWindow(MainWindow* main) : WorkingWindow(WorkingKind::Totals, main) {
    setObjectName(QStringLiteral("TotalsWindow"));
    setWindowTitle(U("合計表"));
    // The model has to exist before BuildForm, which attaches it to the grid, and the widgets
    // before FitToMainForm, which measures the grid and the close button.
    model_ = new TotalsModel(this);
    BuildForm();
    FitToMainForm();
    topPanel_->setFixedHeight(Trunc(PanelHeight * ScreenScale));
    const int last = LastDataYear();
    for (int y = FirstDataYear; y <= last; ++y) yearBox_->addItem(QString::number(y));
    // A combo box selects its first entry when it is filled. Setting -1 leaves the year empty, and
    // OnPeriodChanged computes nothing until one is chosen.
    yearBox_->setCurrentIndex(-1);
    (Ini::PaperSetting() == QStringLiteral("B") ? b5Button_ : a4Button_)->setChecked(true);
    printerButton_->setHint(PrinterHint());
}

TotalsWindow::~TotalsWindow() = default;

void TotalsWindow::BuildForm() {
    const auto at = PlaceScaled;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The window's menu and the grid's pop-up menu.
    // The window's menu joins the main window's menu bar while the window is active.
    menu_ = new QMenu(U("合計表(&S)"), this);
    menu_->setObjectName(QStringLiteral("totalsMenu"));
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("totalsPopup"));
    AddCommand(popup_, "recalculatePopupAction", U("再計算"), this, &TotalsWindow::RecalculateCommand);
    renameAction_ = AddCommand(popup_, "renamePopupAction", U("項目一時変更"), this, &TotalsWindow::RenameRowCommand);
    // Stays disabled until OnGridPress finds a press on a label that may be changed.
    renameAction_->setEnabled(false);
    AddCommand(popup_, "clearPopupAction", U("消去"), this, &TotalsWindow::ClearSelectionCommand);
    AddCommand(popup_, "zeroPopupAction", U("'0'を代入"), this, &TotalsWindow::ZeroSelectionCommand);
    AddCommand(popup_, "rowHeightDownPopupAction", U("行高（△）"), this, &TotalsWindow::RowHeightDown);
    AddCommand(popup_, "rowHeightUpPopupAction", U("行高（▽）"), this, &TotalsWindow::RowHeightUp);
    ConnectCommand(popup_->addAction(U("ヘルプ")), &QAction::triggered, this, [this] { MainForm()->OpenHelp(HelpContext); });
    AddCommand(menu_, "recalculateAction", U("再計算"), this, &TotalsWindow::RecalculateCommand);
    AddCommand(menu_, "clearAction", U("削除"), this, &TotalsWindow::ClearSelectionCommand);
    AddCommand(menu_, "zeroAction", U("'0'を代入"), this, &TotalsWindow::ZeroSelectionCommand);
    AddCommand(menu_, "rowHeightDownAction", U("行高△"), this, &TotalsWindow::RowHeightDown);
    AddCommand(menu_, "rowHeightUpAction", U("行高▽"), this, &TotalsWindow::RowHeightUp);
    AddCommand(menu_, "printAction", U("印刷"), this, &TotalsWindow::PrintCommand);
    AddCommand(menu_, "csvAction", U("CSVファイルへ出力"), this, &TotalsWindow::ExportCsvCommand);
    SetMergedMenu(menu_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("canvas"));
    // The scroll area takes ownership of the canvas. It is not set to resize its widget, so the
    // canvas keeps the size FitGridToContent gives it and scrolls when the window is smaller.
    scroll->setWidget(canvas_);

    topPanel_ = new QFrame(canvas_);
    topPanel_->setObjectName(QStringLiteral("topPanel"));
    static_cast<QFrame*>(topPanel_)->setFrameStyle(QFrame::Panel | QFrame::Raised);

    yearBox_ = new QComboBox(topPanel_);
    yearBox_->setObjectName(QStringLiteral("yearBox"));
    at(yearBox_, 6, 7, 64, 22);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the
    // constructor and FormActivate can set the year without running OnYearChanged.
    ConnectCommand(yearBox_, &QComboBox::activated, this, &TotalsWindow::OnYearChanged);

    periodBox_ = new QComboBox(topPanel_);
    periodBox_->setObjectName(QStringLiteral("periodBox"));
    periodBox_->setEditable(true);
    // Twenty bytes allow ten double-byte characters or twenty single-byte ones.
    periodBox_->setLineEdit(new ByteLimitedEdit(20, periodBox_));
    periodBox_->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the period is exactly what was typed and is not extended to a list
    // entry. This has to follow setEditable, since the completer belongs to the edit part.
    periodBox_->setCompleter(nullptr);
    periodBox_->addItems(PeriodItems());
    periodBox_->setCurrentIndex(-1);
    at(periodBox_, 74, 7, 92, 22);
    ConnectCommand(periodBox_, &QComboBox::textActivated, this, &TotalsWindow::OnPeriodChanged);
    // Each keystroke starts a computation: typing 12 runs it for 1 and then for 12. Text set by
    // the program does not emit textEdited, so code that sets the period calls OnPeriodChanged
    // itself where it wants the totals.
    ConnectCommand(periodBox_->lineEdit(), &QLineEdit::textEdited, this, &TotalsWindow::OnPeriodChanged);

    displayNamesBox_ = new QCheckBox(U("登録名"), topPanel_);
    displayNamesBox_->setObjectName(QStringLiteral("displayNamesBox"));
    displayNamesBox_->setChecked(true);
    at(displayNamesBox_, 174, 9, 68, 18);
    ConnectCommand(displayNamesBox_, &QCheckBox::toggled, this, [this] { model_->SetColumnHeadings(displayNamesBox_->isChecked()); });

    editBox_ = new QCheckBox(U("編集"), topPanel_);
    editBox_->setObjectName(QStringLiteral("editBox"));
    at(editBox_, 244, 9, 56, 18);

    b5Button_ = new QRadioButton(QStringLiteral("B5"), topPanel_);
    b5Button_->setObjectName(QStringLiteral("b5Button"));
    // Radio buttons with the same parent exclude each other, so checking one clears the other and
    // testing a single button tells the paper. The constructor replaces this choice with the
    // stored one.
    b5Button_->setChecked(true);
    at(b5Button_, 302, 9, 42, 18);
    a4Button_ = new QRadioButton(QStringLiteral("A4"), topPanel_);
    a4Button_->setObjectName(QStringLiteral("a4Button"));
    at(a4Button_, 346, 9, 42, 18);

    widthBar_ = new QScrollBar(Qt::Horizontal, topPanel_);
    widthBar_->setObjectName(QStringLiteral("widthBar"));
    widthBar_->setRange(80, 110);
    // Set before valueChanged is connected at the end of this method, so the starting value does
    // not overwrite the stored width.
    widthBar_->setValue(95);
    widthBar_->setToolTip(U("列幅変更"));
    at(widthBar_, 392, 10, 100, 16);

    rowHeightSpin_ = new SpinButton(topPanel_);
    rowHeightSpin_->setObjectName(QStringLiteral("rowHeightSpin"));
    rowHeightSpin_->setToolTip(U("行高変更"));
    at(rowHeightSpin_, 498, 5, 16, 26);
    // The arrows point the way the rows go: down makes them taller.
    ConnectCommand(rowHeightSpin_, &SpinButton::DownClick, this, &TotalsWindow::RowHeightUp);
    ConnectCommand(rowHeightSpin_, &SpinButton::UpClick, this, &TotalsWindow::RowHeightDown);

    // Takes x and width before scaling; the top of 4 and the height of 28 are common to the
    // panel's buttons.
    auto button = [&](const char* name, const char* caption, const char* hint, int x, int w) {
        return PanelButton::Create(topPanel_, name, palette().color(QPalette::Button), U(caption), U(hint),
                                   ScaledRect(x, 4, w, 28));
    };
    printButton_ = button("printButton", "印刷", "", 522, 56);
    printerButton_ = button("printerButton", "ﾌﾟﾘﾝﾀ", "", 582, 52);
    closeButton_ = button("closeButton", "", "閉じる", 638, 36);
    closeButton_->setGlyph(Glyph(GlyphId::Exit));
    for (PanelButton* b : {printButton_, printerButton_})
        connect(b, &PanelButton::OnMouseUp, b, [b](QMouseEvent*) { b->setBevelInner(TBevel::bvNone); });
    ConnectCommand(printButton_, &PanelButton::clicked, this, &TotalsWindow::PrintCommand);
    ConnectCommand(printerButton_, &PanelButton::clicked, this, &TotalsWindow::PrinterCommand);
    connect(closeButton_, &PanelButton::clicked, this, &QWidget::close);

    grid_ = new TotalsGrid(canvas_);
    grid_->setObjectName(QStringLiteral("totalsGrid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new TotalsCellDelegate(grid_));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // A minimum of 1 leaves room for the one-pixel rows that ApplyRowHeight permits.
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The grid is made large enough for all its cells by FitGridToContent, and the surrounding
    // scroll area does the scrolling, so bars of its own would be a second set.
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setWordWrap(false);
    auto* grid = static_cast<TotalsGrid*>(grid_);
    // Mouse positions arrive in viewport coordinates, which is what columnAt and rowAt expect, so
    // no conversion is needed.
    grid->pressed = [this](QMouseEvent* e) { Guarded([&] { OnGridPress(e->position().toPoint()); }); };
    // Other buttons are left out, so a right click keeps the far corner of the last left drag.
    grid->released = [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton) OnGridRelease(e->position().toPoint());
    };
    grid->keyPressed = [this](QKeyEvent* e) {
        // While editing is on, both keys go to the table, where 0 has to begin an entry in the
        // cell. While it is off, they act on the stored rectangle and other keys keep their usual
        // effect.
        if (editBox_->isChecked() || (e->key() != Qt::Key_Delete && e->key() != Qt::Key_0)) return false;
        Guarded([&] { OnGridKey(e->key()); });
        return true;
    };
    // For a scrolling view the position is relative to the viewport, so it is mapped from there
    // and not from the grid's outer frame.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(grid_->viewport()->mapToGlobal(pos)); });
    ConnectCommand(editBox_, &QCheckBox::toggled, this, [this] {
        const bool on = editBox_->isChecked();
        model_->SetEditingEnabled(on);
        grid_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    });
    ConnectCommand(widthBar_, &QScrollBar::valueChanged, this, [this] { OnWidthChanged(widthBar_->value()); });
}

// ---------------------------------------------------------------------------------------------
// Placement and sizes

void TotalsWindow::FitToMainForm() {
    const double s = ScreenScale;
    QMdiArea* area = MainForm()->MdiArea();
    const int height = area->viewport()->height();
    sumColWidth_ = Ini::SumColWidth();
    // Applied directly, because the setValue at the end emits nothing when the bar already stands
    // at the stored width.
    ApplyColumnWidths();
    // A stored height below 1 would hide the rows.
    sumRowHeight_ = qMax(1, Ini::SumRowHeight());
    ApplyRowHeight(sumRowHeight_);
    const int gridRight = grid_->x() + grid_->width();
    const int w = Ini::SumWidth(Round(40 * s) + gridRight);
    // The close button must stay reachable whatever width was stored: at scale 1, with the button
    // at 638, the window gets at least 703 pixels.
    const int width = qMax(w, closeButton_->x() + Round(65 * s));
    // Setting the geometry triggers resizeEvent, which would store this computed width as if the
    // user had chosen it. Clearing the flag around the call prevents that.
    fitted_ = false;
    SubWindow()->setGeometry(0, 0, width, height);
    fitted_ = true;
    widthBar_->setValue(sumColWidth_);  // clamped to 80 to 110; a change runs the width change
}

void TotalsWindow::ApplyColumnWidths() {
    const double s = ScreenScale;
    grid_->setColumnWidth(0, Round(FirstColumnWidth * s));
    // Each column is rounded on its own, so the data columns stay equal: 95 at scale 1.25 gives
    // 119 pixels for each. Their sum can differ slightly from the scaled total, which is why
    // FitGridToContent adds up the real widths.
    for (int c = 1; c < TotalsModel::ColumnCount; ++c) grid_->setColumnWidth(c, Round(sumColWidth_ * s));
    FitGridToContent();
}

void TotalsWindow::ApplyRowHeight(int unscaled) {
    const int h = qMax(1, Round(unscaled * ScreenScale));
    for (int r = 0; r < TotalsModel::RowCount; ++r) grid_->setRowHeight(r, h);
    FitGridToContent();
}

// Has to run after any change of a column width or row height, since the grid has no scroll bars
// and would cut off cells that outgrow it.
void TotalsWindow::FitGridToContent() {
    const double s = ScreenScale;
    const int frame = 2 * grid_->frameWidth();
    int w = frame, h = frame;
    for (int c = 0; c < TotalsModel::ColumnCount; ++c) w += grid_->columnWidth(c);
    for (int r = 0; r < TotalsModel::RowCount; ++r) h += grid_->rowHeight(r);
    const int top = Trunc(PanelHeight * s) + Round(4 * s);
    grid_->setGeometry(Round(6 * s), top, w, h);
    // The panel reaches to the close button or the grid's right edge, whichever is further. At
    // scale 1 the button side gives 680; data columns of 95 put the grid edge at 696 plus its
    // frame, while columns of 80 give 606 plus the frame, and the button side wins.
    const int panelWidth = qMax(closeButton_->x() + closeButton_->width() + Round(6 * s), grid_->x() + w);
    topPanel_->setGeometry(0, 0, panelWidth, Trunc(PanelHeight * s));
    canvas_->resize(qMax(panelWidth, grid_->x() + w + Round(6 * s)), top + h + Round(6 * s));
}

void TotalsWindow::OnWidthChanged(int position) {
    sumColWidth_ = position;
    for (int c = 1; c < TotalsModel::ColumnCount; ++c) grid_->setColumnWidth(c, Round(position * ScreenScale));
    FitGridToContent();
    // The bar's position is stored unscaled, so the same setting fits another screen scale.
    Ini::write(Ini::Key::SumColWidth, position);
}

void TotalsWindow::RowHeightDown() {
    if (sumRowHeight_ <= 1) return;  // a row keeps at least one pixel of height
    // The member and the setting follow after the grid has taken the new height, so all three hold
    // the same value.
    ApplyRowHeight(sumRowHeight_ - 1);
    --sumRowHeight_;
    Ini::write(Ini::Key::SumRowHeight, sumRowHeight_);
}

void TotalsWindow::RowHeightUp() {
    ApplyRowHeight(sumRowHeight_ + 1);
    ++sumRowHeight_;
    Ini::write(Ini::Key::SumRowHeight, sumRowHeight_);
}

void TotalsWindow::resizeEvent(QResizeEvent* event) {
    WorkingWindow::resizeEvent(event);
    if (fitted_) Guarded([this] { Ini::writeInteger(Ini::Key::SumWidth, SubWindow()->width()); });
}

void TotalsWindow::FormClose() { Ini::writeInteger(Ini::Key::SumWidth, SubWindow()->width()); }

void TotalsWindow::SetGridFontSize(int points) {
    QFont f = grid_->font();
    // QFont accepts point sizes above 0; with any other value the font keeps the size it has.
    if (points > 0) f.setPointSize(points);
    grid_->setFont(f);
}

void TotalsWindow::SetGridFontName(const QString& name) {
    QFont f = grid_->font();
    f.setFamily(name);
    grid_->setFont(f);
}

// ---------------------------------------------------------------------------------------------
// Showing, activation, year and period

void TotalsWindow::showEvent(QShowEvent* event) {
    WorkingWindow::showEvent(event);
    // Runs with each show event, not just the first, so headings and row labels are asked for
    // again whenever the window is shown.
    Guarded([this] {
        model_->SetColumnHeadings(true);
        model_->LoadRowLabels();
    });
}

bool TotalsWindow::FormActivate() {
    if (SumFormState == 1) {
        // This year and month, without the year change; then the period change.
        yearBox_->setCurrentIndex(yearBox_->findText(CurrentYearText));
        // The number conversion drops a leading zero, so 04 becomes 4 and matches the list. If the
        // year was not found in its list it stays empty, and the call below computes nothing.
        periodBox_->setCurrentText(QString::number(CurrentMonthText.toInt()));
        // Moving on from 1 makes this a one-time start; later activations keep the user's year and
        // period and just refresh the font.
        SumFormState = 2;
        OnPeriodChanged();
    }
    QFont f = grid_->font();
    f.setFamily(Ini::FontName());
    const int size = ParseAmount(Ini::FontSize());
    if (size > 0) f.setPointSize(size);
    grid_->setFont(f);
    return true;
}

void TotalsWindow::OnYearChanged() {
    model_->ClearAmounts();
    YearText = yearBox_->currentText().left(4);
    // Emptying the period by program does not start a computation, so the amounts stay cleared
    // until the user picks one from the list opened below.
    periodBox_->setCurrentText(QString());
    periodBox_->setFocus();
    periodBox_->showPopup();
}

void TotalsWindow::OnPeriodChanged() {
    const QString year = yearBox_->currentText();
    const QString period = periodBox_->currentText();
    // Override cursors are stacked, so this call needs exactly one restore. The work runs inside
    // Guarded, and the restore comes before the range warning so that the message appears with the
    // normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ran = Guarded([&] {
        if (!year.isEmpty() && !period.isEmpty()) {
            model_->ClearAmounts();
            model_->ComputeTotals(year.left(4), period);
        }
    });
    QApplication::restoreOverrideCursor();
    model_->SetPeriodLabel(period);
    topPanel_->setFixedHeight(Trunc(PanelHeight * ScreenScale));
    // The sums are checked after a run that went through with both fields filled; otherwise there
    // is no fresh result to report on.
    if (ran && !year.isEmpty() && !period.isEmpty()) ReportOutOfRange();
}

void TotalsWindow::ReportOutOfRange() {
    // An empty text means every sum is in range. One warning names the first sum found, so several
    // overflows do not bring up a row of messages.
    const QString text = model_->FirstOutOfRangeSum();
    if (!text.isEmpty()) ShowWarning(text + U(" は金額の範囲を超えています"));
}

// ---------------------------------------------------------------------------------------------
// Editing

void TotalsWindow::RecalculateCommand() {
    model_->Recalculate();
    ReportOutOfRange();
}

void TotalsWindow::RenameRowCommand() {
    // Works on the cell of the last press, not on the selection. Row 0 holds the headings, and a
    // press outside the cells gives -1, so both are turned away. Fixed labels are held off
    // earlier, by OnGridPress leaving the action disabled.
    if (rangeLeft_ != 0 || rangeTop_ < 1 || rangeTop_ >= TotalsModel::RowCount) return;
    const std::optional<QString> answer =
        Msg().input(U("項目一時変更"), U("項目名を入力して下さい"), model_->Cell(0, rangeTop_));
    if (answer && !answer->isEmpty()) model_->SetCell(0, rangeTop_, *answer);
}

void TotalsWindow::ClearSelectionCommand() {
    // The model's own methods take column before row, the reverse of Qt's index(row, column); keep
    // this in mind when passing ranges.
    for (const QItemSelectionRange& r : grid_->selectionModel()->selection())
        model_->ClearRange(r.left(), r.top(), r.right(), r.bottom());
}

void TotalsWindow::ZeroSelectionCommand() {
    for (const QItemSelectionRange& r : grid_->selectionModel()->selection())
        model_->ZeroRange(r.left(), r.top(), r.right(), r.bottom());
}

void TotalsWindow::OnGridPress(const QPoint& pos) {
    renameAction_->setEnabled(false);
    const int column = grid_->columnAt(pos.x());
    const int row = grid_->rowAt(pos.y());
    rangeLeft_ = column;
    rangeTop_ = row;
    // A press on a changeable label selects the data cells of its row in place of the label
    // itself, so the clear and zero commands act on the whole row.
    if (column == 0 && row > 0 && !TotalsModel::IsFixedLabel(model_->Cell(0, row))) {
        grid_->selectionModel()->select(QItemSelection(model_->index(row, 1), model_->index(row, TotalsModel::ColumnCount - 1)),
                                        QItemSelectionModel::ClearAndSelect);
        renameAction_->setEnabled(true);
    }
}

void TotalsWindow::OnGridRelease(const QPoint& pos) {
    // The corners are stored as met, not sorted: a drag from column 4 back to column 2 leaves
    // rangeLeft_ at 4 and rangeRight_ at 2, and OnGridKey passes them on in that form.
    rangeRight_ = grid_->columnAt(pos.x());
    rangeBottom_ = grid_->rowAt(pos.y());
}

void TotalsWindow::OnGridKey(int key) {
    if (key == Qt::Key_Delete)
        model_->ClearRange(rangeLeft_, rangeTop_, rangeRight_, rangeBottom_);
    else if (key == Qt::Key_0)
        model_->ZeroRange(rangeLeft_, rangeTop_, rangeRight_, rangeBottom_);
}

// ---------------------------------------------------------------------------------------------
// Printing, printer and CSV

std::array<int, 7> TotalsWindow::ScreenColumnWidths() const {
    // The fixed size must be at least TotalsModel::ColumnCount, since the loop writes one entry
    // per model column.
    std::array<int, 7> w{};
    for (int c = 0; c < TotalsModel::ColumnCount; ++c) w[size_t(c)] = grid_->columnWidth(c);
    return w;
}

void TotalsWindow::PrintCommand() {
    const QString paper = a4Button_->isChecked() ? U("Ａ４") : U("Ｂ５");
    if (!ConfirmOkCancel(U("表のデータを") + paper + U("紙横置きに印刷します"))) return;
    PrintTable();
}

void TotalsWindow::PrintTable() {
    // Paper and orientation must be set before the job begins, because a printer's page cannot be
    // freely changed once a painter is active on it.
    if (b5Button_->isChecked())
        SetupPrinterB5Landscape();
    else
        SetupPrinterA4Landscape();
    QPainter painter;
    // When no job was started, nothing is drawn and EndPrintJob is not called.
    if (!BeginPrintJob(painter, this)) return;
    PaintTable(painter);
    EndPrintJob(painter);
}

void TotalsWindow::PaintTable(QPainter& painter) const {
    const int headerSize = Ini::HeaderFontSize();
    QPaintDevice* device = painter.device();
    const int dpiX = device->logicalDpiX();
    // Printer dots per screen pixel: 600 dpi against a 96 dpi screen gives 6.25. The two
    // directions are kept apart because a device may have different resolutions across and down.
    const double sx = double(dpiX) / grid_->logicalDpiX();
    const double sy = double(device->logicalDpiY()) / grid_->logicalDpiY();
    const TotalsPrintLayout l = LayoutTotalsPage(ScreenColumnWidths(), a4Button_->isChecked(), sx, sy, ScreenScale);
    const int rows = TotalsModel::RowCount;

    const QFont body = PrinterCanvasFont();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);

    // The title, in the header font of its cell height.
    painter.setFont(HeaderFont(body, device, headerSize));
    const QString titleText = TotalsPrintTitle(yearBox_->currentText().left(4), periodBox_->currentText());
    // Drawing at a point places the baseline there, so the ascent is added to make titleTop the
    // upper edge of the text. The title begins above the first data column.
    painter.drawText(l.x0 + l.c0, l.titleTop + painter.fontMetrics().ascent(), titleText);

    painter.setFont(body);
    // Taken from the painter after the body font is set, so the metrics are in the device's
    // resolution and not the screen's.
    const QFontMetrics fm = painter.fontMetrics();
    const int t = (l.pitch - fm.height()) / 2;
    for (int r = 0; r < rows; ++r) {
        const int baseline = l.y0 + r * l.pitch + t + fm.ascent();
        const QString label = model_->Cell(0, r);
        painter.drawText(l.x0 + (l.c0 - fm.horizontalAdvance(label)) / 2, baseline, label);
        for (int c = 1; c < TotalsModel::ColumnCount; ++c) {
            const QString text = model_->Cell(c, r);
            const int left = l.x0 + l.c0 + (c - 1) * l.cw;
            const int w = fm.horizontalAdvance(text);
            // Headings are centred and amounts end an inset before the column's right edge. With a
            // column of 700, a text of 300 and an inset of 20, a heading starts 200 into the
            // column and an amount 380.
            const int x = r == 0 ? left + (l.cw - w) / 2 : left + (l.cw - w) - l.inset;
            painter.drawText(x, baseline, text);
        }
    }

    const int bottom = l.y0 + Trunc(double(l.pitch) * rows);
    // The heavy pen draws the outer frame, the line under the headings, the total lines that are
    // blue on screen, and the line beside the labels.
    painter.setPen(QPen(Qt::black, 5));
    painter.drawRect(QRect(QPoint(l.x0, l.y0), QPoint(l.x0 + l.width, bottom)));
    painter.drawLine(l.x0, l.y0 + l.pitch, l.x0 + l.width, l.y0 + l.pitch);
    for (int k : BlueLineRows) painter.drawLine(l.x0, l.y0 + k * l.pitch, l.x0 + l.width, l.y0 + k * l.pitch);
    painter.drawLine(l.x0 + l.c0, l.y0, l.x0 + l.c0, bottom);
    // The thin lines also pass over positions that already have a heavy one; as both are black,
    // the heavy line stays as it was.
    painter.setPen(QPen(Qt::black, 1));
    // Each step draws the right edge of data column c; the left edge of column 1 already has its
    // heavy line.
    for (int c = 1; c < TotalsModel::ColumnCount; ++c)
        painter.drawLine(l.x0 + l.c0 + c * l.cw, l.y0, l.x0 + l.c0 + c * l.cw, bottom);
    for (int r = 1; r < rows; ++r) painter.drawLine(l.x0, l.y0 + r * l.pitch, l.x0 + l.width, l.y0 + r * l.pitch);
}

void TotalsWindow::PrinterCommand() {
    const PrinterChange change = ChangeReportPrinter(this);
    if (!change.changed) return;
    // A change that brings no paper code leaves the paper choice alone; a code other than A4
    // selects B5.
    if (change.paperCode) (*change.paperCode == PaperCodeA4 ? a4Button_ : b5Button_)->setChecked(true);
    printerButton_->setHint(change.hint);
}

void TotalsWindow::ExportCsvCommand() { ExportGridCsv(this, model_->CsvRows()); }

}  // namespace kestrow
