/*
 * Builds the employee list window, fills its grid from the model for the chosen category, and
 * turns the same grid into a printed table or CSV. Activation and a change of category both end in
 * the model's ReloadList, after which row heights, count and display name are brought into line.
 * Row height and column widths are held in unscaled units, multiplied by ScreenScale for the
 * screen and written back to the settings when the user alters them. InfoColWidths, InfoGridState,
 * CategoryKey and CategoryEmployeeCount live outside the class and are shared state. Printing
 * reads the widths and heights off the grid as it stands on screen, so layout changes there also
 * change the paper.
 */
#include "EmployeeListWindow.h"

#include "Commands.h"
#include "EmployeeListModel.h"
#include "Globals.h"
#include "GridRowHeight.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "Glyphs.h"
#include "PrinterSetup.h"
#include "ReportOutput.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TextFormats.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace kestrow {

namespace {

constexpr int HelpContext = 29;
// Design height before scaling. ApplyHeadingHeight multiplies it by ScreenScale and then adds the
// growth of the font, so this is not the height in pixels.
constexpr int HeadingRowHeight = 19;
constexpr int DefaultsRowHeight = 19;  // "Ｄ" (a missing key gives 18)
// The test comes before the decrement, so a height of 16 still goes down to 15, and 15 is where
// the button stops.
constexpr int LowestRowHeightForDown = 16;

// Each text moved down by half of what the row leaves beside a line of text; "氏名", "住所" and
// "備考" start a little in from the left edge, every other cell is centred.
class ListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints background and text itself and never calls the base class, so anything the base would
    // add, such as a focus frame or an icon, does not appear.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        painter->setFont(option.font);
        const QFontMetrics fm(option.font);
        QRect r = option.rect;
        // Only the top edge moves, and the text is then drawn with AlignTop. In a row 27 high with
        // a line height of 17 the text starts 5 pixels down.
        r.setTop(r.top() + (option.rect.height() - fm.height()) / 2);
        // The model supplies the alignment, but only its horizontal part is used. A vertical flag
        // left in would compete with the AlignTop passed to drawText.
        const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignLeft) r.setLeft(r.left() + Round(2 * ScreenScale));
        painter->drawText(r, Qt::AlignTop | align, index.data().toString());
    }
};

}  // namespace

// The order matters: the model must exist before BuildForm hands it to the grid, and the stored
// widths must be loaded before SetHeadings applies them. The window is sized by FitToMainForm
// before it is centred, because the centring uses its width. No list is loaded here; that waits
// for FormActivate.
EmployeeListWindow::EmployeeListWindow(MainWindow* main) : WorkingWindow(WorkingKind::EmployeeList, main) {
    setObjectName(QStringLiteral("EmployeeListWindow"));
    setWindowTitle(U("社員情報"));
    model_ = new EmployeeListModel(this);
    BuildForm();
    FitToMainForm();
    LoadInfoColWidths();
    SetHeadings();
    FollowRowHeights();
    SubWindow()->move((MainForm()->width() - SubWindow()->width()) / 2 - 10, SubWindow()->y());
    // Setting the text from code does not emit activated, so OnCategoryChanged does not run at
    // this point. FormActivate reads this "1" and loads the list for it.
    categoryBox_->setCurrentText(QStringLiteral("1"));
    (Ini::PaperSetting() == QStringLiteral("B") ? b5Button_ : a4Button_)->setChecked(true);
    printerButton_->setHint(PrinterHint());
}

EmployeeListWindow::~EmployeeListWindow() = default;

// Creates the menus, the top panel and the grid and connects them to the commands. It reads model_
// but neither the stored widths nor the row height, which the constructor applies afterwards.
void EmployeeListWindow::BuildForm() {
    const double s = ScreenScale;
    const auto at = PlaceScaled;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The window's menu joins the main window's menu bar while the window is active.
    menu_ = new QMenu(U("社員情報一覧(G)"), this);
    menu_->setObjectName(QStringLiteral("employeeListMenu"));
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("employeeListPopup"));
    AddCommand(popup_, "removeRowPopupAction", U("行削除"), this, &EmployeeListWindow::RemoveRowCommand);
    AddCommand(menu_, "removeRowAction", U("行削除"), this, &EmployeeListWindow::RemoveRowCommand);
    AddCommand(menu_, "printAction", U("印刷"), this, &EmployeeListWindow::PrintList);
    AddCommand(menu_, "csvAction", U("CSVファイルへ出力"), this, &EmployeeListWindow::ExportCsvCommand);
    SetMergedMenu(menu_);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("topPanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(Round(36 * s));
    panel->setMinimumWidth(Round(760 * s));
    // The panel keeps a minimum width of 760 units. In a narrower window the scroll area lets it
    // be moved sideways instead of squeezing its controls, and the vertical bar is off because
    // panel and scroll area have the same height.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(Round(36 * s));
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(panel);
    outer->addWidget(scroll);

    auto* categoryLabel = new QLabel(U("区分"), panel);
    at(categoryLabel, 8, 8, 30, 20);
    categoryBox_ = new QComboBox(panel);
    categoryBox_->setObjectName(QStringLiteral("categoryBox"));
    categoryBox_->setEditable(true);
    // The box is editable, but typed text is neither added to the list nor completed. Its text can
    // therefore be empty or something other than 1 to 5, which is why the methods that read it
    // test it first.
    categoryBox_->setInsertPolicy(QComboBox::NoInsert);
    categoryBox_->setCompleter(nullptr);
    categoryBox_->lineEdit()->setMaxLength(1);
    categoryBox_->setToolTip(U("１～５までの数字です"));
    for (int c = 1; c <= 5; ++c) categoryBox_->addItem(QString::number(c));
    at(categoryBox_, 38, 7, 44, 22);
    // The activated signal comes from the user's choice only, so code that sets the box does not
    // trigger a reload.
    ConnectCommand(categoryBox_, &QComboBox::activated, this, &EmployeeListWindow::OnCategoryChanged);

    displayName_ = new QLineEdit(panel);
    displayName_->setObjectName(QStringLiteral("displayNameField"));
    displayName_->setAlignment(Qt::AlignRight);
    displayName_->setReadOnly(true);
    at(displayName_, 88, 7, 120, 22);

    auto* countPanel = new QFrame(panel);
    countPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    countPanel->setToolTip(U("区分毎の登録人数です"));
    at(countPanel, 214, 6, 170, 24);
    auto* countCaption = new QLabel(U("区分別登録人数"), countPanel);
    at(countCaption, 4, 2, 100, 20);
    countLabel_ = new QLabel(QStringLiteral("0"), countPanel);
    countLabel_->setObjectName(QStringLiteral("countLabel"));
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    at(countLabel_, 104, 2, 40, 20);
    auto* countUnit = new QLabel(U("名"), countPanel);
    at(countUnit, 148, 2, 18, 20);

    auto small = [&](const char* name, const char* caption, const char* hint, int x) {
        auto* b = new QPushButton(U(caption), panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(U(hint));
        at(b, x, 6, 24, 24);
        return b;
    };
    rowDownButton_ = small("rowHeightDownButton", "△", "行高変更", 392);
    rowUpButton_ = small("rowHeightUpButton", "▽", "行高変更", 418);
    defaultsButton_ = small("defaultsButton", "Ｄ", "デフォルトに戻す", 444);
    ConnectCommand(rowDownButton_, &QPushButton::clicked, this, &EmployeeListWindow::RowHeightDown);
    ConnectCommand(rowUpButton_, &QPushButton::clicked, this, &EmployeeListWindow::RowHeightUp);
    ConnectCommand(defaultsButton_, &QPushButton::clicked, this, &EmployeeListWindow::RestoreDefaults);

    b5Button_ = new QRadioButton(QStringLiteral("B5"), panel);
    b5Button_->setObjectName(QStringLiteral("b5Button"));
    b5Button_->setChecked(true);
    at(b5Button_, 476, 9, 42, 18);
    a4Button_ = new QRadioButton(QStringLiteral("A4"), panel);
    a4Button_->setObjectName(QStringLiteral("a4Button"));
    at(a4Button_, 520, 9, 42, 18);

    auto button = [&](const char* name, const char* caption, const char* hint, int x, int w) {
        return PanelButton::Create(panel, name, palette().color(QPalette::Button), U(caption), U(hint),
                                   ScaledRect(x, 4, w, 28));
    };
    printButton_ = button("printButton", "印刷", "", 566, 56);
    printerButton_ = button("printerButton", "ﾌﾟﾘﾝﾀ", "", 626, 52);
    helpButton_ = button("helpButton", "?", "ヘルプ", 682, 30);
    closeButton_ = button("closeButton", "", "閉じる", 716, 36);
    closeButton_->setGlyph(Glyph(GlyphId::Exit));
    // The inner bevel is taken off again when the mouse button is released. The close button is
    // left out of this loop.
    for (PanelButton* b : {printButton_, helpButton_, printerButton_})
        connect(b, &PanelButton::OnMouseUp, b, [b](QMouseEvent*) { b->setBevelInner(TBevel::bvNone); });
    ConnectCommand(printButton_, &PanelButton::clicked, this, &EmployeeListWindow::PrintList);
    ConnectCommand(printerButton_, &PanelButton::clicked, this, &EmployeeListWindow::PrinterCommand);
    ConnectCommand(helpButton_, &PanelButton::clicked, this, [this] { MainForm()->OpenHelp(HelpContext); });
    connect(closeButton_, &PanelButton::clicked, this, &QWidget::close);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("employeeGrid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new ListCellDelegate(grid_));
    grid_->setColumnHidden(0, true);  // the numbers are the row headings
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setWordWrap(false);
    // Qt otherwise enforces a minimum taken from the style, and a narrow stored width or a low row
    // would be shown larger than its setting. The vertical header gets the same treatment below.
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    // Rows cannot be dragged to another height, so they all keep the one that ApplyDataRowHeight
    // gives them. Printing relies on this when it measures row 0 alone.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->verticalHeader()->setFixedWidth(Round(EmployeeListModel::NumberColumnWidth * s));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the table the requested position is relative to the viewport, so
    // it is mapped from there and not from the grid's own corner.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(grid_->viewport()->mapToGlobal(pos)); });
    grid_->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_->verticalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(grid_->verticalHeader()->mapToGlobal(pos)); });
    // A press on a row number makes that row current and selects its cells, the target of "行削除".
    connect(grid_->verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
        // Column 1 is the first visible one, since column 0 is hidden. RemoveRowCommand later
        // reads this selection.
        grid_->setCurrentIndex(model_->index(row, 1));
        grid_->selectionModel()->select(QItemSelection(model_->index(row, 1), model_->index(row, EmployeeListModel::ColumnCount - 1)),
                                        QItemSelectionModel::ClearAndSelect);
    });
    // A release anywhere in the grid keeps the column widths.
    grid_->viewport()->installEventFilter(this);
    // Mouse events in a scroll area arrive at its viewport, so the filter has to sit on the
    // viewports of grid and headers. On the header widgets themselves it would miss the releases.
    grid_->horizontalHeader()->viewport()->installEventFilter(this);
    grid_->verticalHeader()->viewport()->installEventFilter(this);
    outer->addWidget(grid_, 1);
}

// ---------------------------------------------------------------------------------------------
// Placement, heights and widths

void EmployeeListWindow::FitToMainForm() {
    // Spans the work area less 20 pixels and goes to its top edge. The horizontal position is
    // kept, and the height is a fixed 470 units whatever the height of the main window.
    QMdiSubWindow* sub = SubWindow();
    const int width = MainForm()->MdiArea()->viewport()->width() - 20;
    sub->setGeometry(sub->x(), 0, width, Round(470 * ScreenScale));
}

// Puts the shared unscaled widths on screen. InfoColWidths counts from 0 and holds columns 1 to
// 12, so column n is found at n - 1; the number column has a constant width and no entry there.
void EmployeeListWindow::SetHeadings() {
    const double s = ScreenScale;
    grid_->verticalHeader()->setFixedWidth(Round(EmployeeListModel::NumberColumnWidth * s));
    for (int n = 1; n <= 12; ++n) grid_->setColumnWidth(n, Round(InfoColWidths[size_t(n - 1)] * s));
}

void EmployeeListWindow::FollowRowHeights() {
    // A stored height below 1 would leave the rows without height and a page without a row count.
    infoRowHeight_ = qMax(1, RowHeightForFont(Ini::Key::InfoRowHeight, grid_->font()));
    ApplyHeadingHeight(HeadingRowHeight);
    ApplyDataRowHeight();
}

void EmployeeListWindow::ApplyHeadingHeight(int designHeight) {
    // The heading row has no stored height: it grows with the font.
    grid_->horizontalHeader()->setFixedHeight(Round(designHeight * ScreenScale) + FontLineGrowth(grid_->font()));
}

// The default size serves rows that appear later, and the loop sets those already present. A
// setting of 18 at a scale of 1.5 gives 27 pixels. Call this after anything that changes the rows
// or infoRowHeight_.
void EmployeeListWindow::ApplyDataRowHeight() {
    const int h = qMax(1, Round(infoRowHeight_ * ScreenScale));
    grid_->verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < model_->rowCount(); ++r) grid_->setRowHeight(r, h);
}

std::array<int, 13> EmployeeListWindow::ScreenColumnWidths() const {
    std::array<int, 13> w{};
    // Column 0 is hidden in the grid and the row header stands in for it, so its width comes from
    // the header.
    w[0] = grid_->verticalHeader()->width();
    for (int c = 1; c < EmployeeListModel::ColumnCount; ++c) w[size_t(c)] = grid_->columnWidth(c);
    return w;
}

// Converts pixels back to units of 96 dpi: 100 pixels at 120 dpi are stored as 80. SetHeadings
// multiplies by ScreenScale, so a width survives the round trip as long as that scale equals dpi /
// 96.
void EmployeeListWindow::StoreColumnWidths() {
    const int dpi = logicalDpiX();
    for (int n = 1; n <= 12; ++n) InfoColWidths[size_t(n - 1)] = Round(grid_->columnWidth(n) * 96.0 / dpi);
    SaveInfoColWidths();
}

// Each release stores the widths, even when no column was dragged. The event is always passed on
// to the base class, so selecting and resizing work as usual.
bool EmployeeListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == grid_->viewport() || watched == grid_->horizontalHeader()->viewport() ||
         watched == grid_->verticalHeader()->viewport()))
        Guarded([this] { StoreColumnWidths(); });
    return WorkingWindow::eventFilter(watched, event);
}

// Lowers the data rows by one unit and stores the result. At 15 or below it returns before
// changing or writing anything. The heading is set again from its own constant and does not shrink
// along with the rows.
void EmployeeListWindow::RowHeightDown() {
    if (infoRowHeight_ < LowestRowHeightForDown) return;
    ApplyHeadingHeight(HeadingRowHeight);
    --infoRowHeight_;
    ApplyDataRowHeight();
    Ini::write(Ini::Key::InfoRowHeight, infoRowHeight_);
}

// There is no upper limit here. A row can become too tall for a printed page, a case that
// PrintList catches through its rows-per-page test.
void EmployeeListWindow::RowHeightUp() {
    ApplyHeadingHeight(HeadingRowHeight);
    ++infoRowHeight_;
    ApplyDataRowHeight();
    Ini::write(Ini::Key::InfoRowHeight, infoRowHeight_);
}

// Writes the defaults to the settings instead of deleting the keys, so from now on a row height of
// 19 counts as stored. SetHeadings is called here directly because OnCategoryChanged returns
// early, before its own call, when the box holds text that is not in its list.
void EmployeeListWindow::RestoreDefaults() {
    infoRowHeight_ = DefaultsRowHeight;
    ApplyHeadingHeight(DefaultsRowHeight);
    ApplyDataRowHeight();
    Ini::write(Ini::Key::InfoRowHeight, DefaultsRowHeight);
    InfoColWidths = Ini::Key::InfoColWidthDefaults;
    SaveInfoColWidths();
    SetHeadings();
    OnCategoryChanged();
}

void EmployeeListWindow::SetGridFontSize(int points) {
    QFont f = grid_->font();
    // Zero or a negative size leaves the current one in place, as Qt accepts only positive point
    // sizes.
    if (points > 0) f.setPointSize(points);
    grid_->setFont(f);
    // The heights depend on the grid's font, so they must be worked out after setFont.
    FollowRowHeights();
}

void EmployeeListWindow::SetGridFontName(const QString& name) {
    QFont f = grid_->font();
    f.setFamily(name);
    grid_->setFont(f);
    FollowRowHeights();
}

// ---------------------------------------------------------------------------------------------
// Activation, category and rows

void EmployeeListWindow::ShowCount() { countLabel_->setText(QString::number(CategoryEmployeeCount)); }

// Runs on activation and, while InfoGridState is 1, first moves the window to the top. If the
// category then contains no digits it returns false with the state still 1. Otherwise the state
// becomes 2 and later activations leave the position alone, but they still reload the list and
// reread the font from the settings.
bool EmployeeListWindow::FormActivate() {
    const QString category = categoryBox_->currentText();
    if (InfoGridState == 1) {
        SubWindow()->move(SubWindow()->x(), 0);
        if (FilterIntegerText(category).isEmpty()) return false;  // placed again at the next activation
    }
    InfoGridState = 2;
    // With an empty category the activation counts as done, yet the list, the display name and the
    // font stay as they were.
    if (category.isEmpty()) return true;
    model_->ReloadList(category);
    ShowCount();
    // The key is the prefix followed by the digit, so category 3 gives "区分3", under which the
    // display name is looked up.
    CategoryKey = QStringLiteral("区分") + category;
    displayName_->setText(Ini::CategoryDisplayName(CategoryKey));
    QFont f = grid_->font();
    f.setFamily(Ini::FontName());
    const int size = ParseAmount(Ini::FontSize());
    if (size > 0) f.setPointSize(size);
    grid_->setFont(f);
    // Follows setFont because the heights are derived from the font, and ReloadList because the
    // height is applied row by row.
    FollowRowHeights();
    SetHeadings();
    return true;
}

// Loads the chosen category. Text such as "7" matches no item and changes nothing, so the previous
// list stays on display with its key and name.
void EmployeeListWindow::OnCategoryChanged() {
    const QString category = categoryBox_->currentText();
    if (categoryBox_->findText(category, Qt::MatchExactly) < 0) return;  // only an item of the list
    SetHeadings();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ran = Guarded([&] {
        model_->ReloadList(category);
        CategoryKey = QStringLiteral("区分") + category;
        // The reload may have changed the number of rows, so the height is applied to them again.
        ApplyDataRowHeight();
        displayName_->setText(Ini::CategoryDisplayName(CategoryKey));
    });
    // Restored before the result is looked at, so the wait cursor goes away whether or not the
    // reload succeeded. The count is renewed only on success.
    QApplication::restoreOverrideCursor();
    if (ran) ShowCount();
}

// Removes one row even when several are selected, namely the topmost. Without a selection it takes
// the current row, and without a current cell the first.
void EmployeeListWindow::RemoveRowCommand() {
    int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    const QModelIndexList selected = grid_->selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) {
        row = selected.first().row();
        for (const QModelIndex& i : selected) row = qMin(row, i.row());
    }
    // The model's grid rows include the heading as row 0, so view row 2 is grid row 3. With five
    // employees GridRowCount is 6 and the last grid row is 5.
    const int gridRow = row + 1;
    const int before = model_->GridRowCount();
    model_->RemoveRow(gridRow);
    ApplyDataRowHeight();
    // Two grid rows are the heading and a single employee, so after that removal there is no row
    // to make current.
    if (before == 2) return;
    // The current cell moves to column 1: of row 1 after the last row went, else of the row that
    // took the removed one's place.
    const int current = gridRow == before - 1 ? 0 : row;
    grid_->setCurrentIndex(model_->index(current, 1));
}

// ---------------------------------------------------------------------------------------------
// Printing, printer and CSV

void EmployeeListWindow::PrintList() {
    const double s = ScreenScale;
    const bool a4 = a4Button_->isChecked();
    const std::array<int, 13> widths = ScreenColumnWidths();
    const int limit = EmployeeListPrint::WidthLimit(a4, s);
    if (!EmployeeListPrint::PassFits(widths, 1, limit)) {
        ShowInformation(U("ID～住所の列幅を調節して下さい"));
        return;
    }
    if (!EmployeeListPrint::PassFits(widths, 2, limit)) {
        ShowInformation(U("年調～備考の列幅を調節して下さい"));
        return;
    }
    // Row 0 stands for all rows, since they share one height.
    const int rowHeight = grid_->rowHeight(0);
    const int rpp = EmployeeListPrint::RowsPerPage(a4, s, rowHeight);
    if (rpp <= 0) {
        // A row taller than the printable band leaves no row for a page.
        ShowInformation(U("行高を調節して下さい"));
        return;
    }
    // Leaves out the heading row that GridRowCount includes.
    const int n = model_->GridRowCount() - 1;
    const int pages = EmployeeListPrint::PageCount(n, rpp);
    if (a4)
        SetupPrinterA4Landscape();
    else
        SetupPrinterB5Landscape();
    // Each page is printed once per pass, so 3 pages are announced as 6 sheets. Paper and
    // orientation are already set by now, also if the user cancels.
    if (!ConfirmOkCancel((a4 ? U("Ａ４紙に") : U("Ｂ５紙に")) + QString::number(2 * pages) + U("枚印刷します"))) return;
    QPainter painter;
    if (!BeginPrintJob(painter, this)) return;
    QPrinter& printer = SharedPrinter();
    for (int pass = 1; pass <= 2; ++pass)
        for (int page = 1; page <= pages; ++page) {
            PaintPage(painter, pass, page, rpp);
            // Starts a new sheet after every page but the very last. With 2 pages that means after
            // both pages of pass 1 and after page 1 of pass 2; one more would eject a blank sheet.
            if (pass == 1 || page < pages) printer.newPage();
        }
    EndPrintJob(painter);
}

// Draws one half of one page: display name, heading row, texts, then the lines. Everything is
// measured in device pixels, so a page image works as well as the printer. It changes nothing in
// the window, and rowsPerPage must be the value used to count the pages, or rows would be skipped
// or repeated between them.
void EmployeeListWindow::PaintPage(QPainter& painter, int pass, int page, int rowsPerPage) const {
    const double s = ScreenScale;
    QPaintDevice* device = painter.device();
    const int dpiX = device->logicalDpiX();
    // Device pixels per screen pixel: 600 dpi against a 96 dpi screen gives 6.25. Widths and
    // heights read from the grid already contain the screen scale and are multiplied by this
    // alone, while the design positions 100, 60 and 40 also need s.
    const double sx = double(dpiX) / grid_->logicalDpiX();
    const double sy = double(device->logicalDpiY()) / grid_->logicalDpiY();
    const std::array<int, 13> widths = ScreenColumnWidths();
    const int p = Trunc(grid_->rowHeight(0) * sy);
    const int y0 = Round(100 * sy * s);
    const int titleTop = Round(60 * sy * s);
    const int x0 = Round(40 * sx * s);
    const int c0 = Trunc(widths[0] * sx);
    const int inset = Trunc(3 * sx);
    const int n = model_->GridRowCount() - 1;
    const int m = EmployeeListPrint::RowsOnPage(page, n, rowsPerPage);
    const QList<int> columns = EmployeeListPrint::PassColumns(pass);

    const QFont body = PrinterCanvasFont();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);

    const int headerSize = Ini::HeaderFontSize();
    painter.setFont(HeaderFont(body, device, headerSize));
    // Drawing at a point places the baseline there, so the ascent is added to make titleTop the
    // upper edge of the text. The same holds for the cell texts below.
    painter.drawText(x0 + 3 * c0, titleTop + painter.fontMetrics().ascent(), displayName_->text());

    painter.setFont(body);
    // Taken after switching back to the body font. Metrics of the header font would put the cell
    // texts off centre.
    const QFontMetrics fm = painter.fontMetrics();
    const int t = (p - fm.height()) / 2;
    // Left edges of the pass's columns.
    QList<int> lefts;
    int x = x0;
    for (int c : columns) {
        lefts << x;
        // Each width is truncated before it is added, and the loops below truncate in the same
        // way. Truncating the sum instead would let the lines drift from the columns by a few
        // pixels.
        x += Trunc(widths[size_t(c)] * sx);
    }
    const int tableWidth = x - x0;
    for (int k = 0; k < columns.size(); ++k) {
        const int c = columns.at(k);
        const int wk = Trunc(widths[size_t(c)] * sx);
        const QString heading = model_->Cell(c, 0);
        painter.drawText(lefts.at(k) + (wk - fm.horizontalAdvance(heading)) / 2, y0 + t + fm.ascent(), heading);
        for (int row = 1; row <= m; ++row) {
            // Turns the position on this page into the model's grid row, so later pages continue
            // where the one before ended.
            const int r = EmployeeListPrint::GridRowOf(page, row, rowsPerPage);
            if (r > n) break;
            const QString text = model_->Cell(c, r);
            const int textX = EmployeeListPrint::LeftAligned(pass, c) ? lefts.at(k) + inset
                                                                      : lefts.at(k) + (wk - fm.horizontalAdvance(text)) / 2;
            // Row 0 of the table is the heading, so data row 1 starts one row height below y0.
            painter.drawText(textX, y0 + t + row * p + fm.ascent(), text);
        }
    }

    // The heading counts as a row: with 10 data rows the frame is 11 row heights tall.
    const int bottom = y0 + (m + 1) * p;
    painter.setPen(QPen(Qt::black, 5));
    painter.drawRect(QRect(QPoint(x0, y0), QPoint(x0 + tableWidth, bottom)));
    // The line under the heading and the one after the numbers are drawn with the same heavy pen
    // as the frame.
    painter.drawLine(x0, y0 + p, x0 + tableWidth, y0 + p);
    painter.drawLine(x0 + c0, y0, x0 + c0, bottom);
    painter.setPen(QPen(Qt::black, 1));
    // Starts at 2 because the line above data row 1 is the heavy one already drawn. The lower edge
    // of row m belongs to the frame.
    for (int row = 2; row <= m; ++row) painter.drawLine(x0, y0 + row * p, x0 + tableWidth, y0 + row * p);
    // Right edges of the columns after the numbers.
    for (int k = 1; k < columns.size(); ++k) {
        const int right = lefts.at(k) + Trunc(widths[size_t(columns.at(k))] * sx);
        painter.drawLine(right, y0, right, bottom);
    }
}

// Without a change nothing is touched. A reported paper code selects A4 or, for any other value,
// B5; with no code the user's choice of paper stays and only the hint is renewed.
void EmployeeListWindow::PrinterCommand() {
    const PrinterChange change = ChangeReportPrinter(this);
    if (!change.changed) return;
    if (change.paperCode) (*change.paperCode == PaperCodeA4 ? a4Button_ : b5Button_)->setChecked(true);
    printerButton_->setHint(change.hint);
}

// The rows come from the model and not from the view, so selection, column widths and row heights
// have no influence on the file.
void EmployeeListWindow::ExportCsvCommand() { ExportGridCsv(this, model_->CsvRows()); }

}  // namespace kestrow
