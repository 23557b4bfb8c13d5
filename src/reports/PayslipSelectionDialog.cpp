/*
 * Shows employees as a left side of candidates and a right side of chosen ones, each side being an
 * ID list and a name list whose rows run in parallel. The selection_ object holds the real state:
 * the move commands change it, then ShowLists rebuilds the four lists from it. Row selection goes
 * through Select, which raises selecting_ so that the list signals it causes do not come back into
 * ListClicked. Loading waits for the first show event. The caller's ID list is touched only when
 * Print is confirmed, while the global PayslipCopies already follows the copies box before that.
 */
#include "PayslipSelectionDialog.h"

#include "Commands.h"
#include "DataTableWindow.h"
#include "DialogPlacement.h"
#include "Globals.h"
#include "Glyphs.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "SpinButton.h"
#include "TextFormats.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kestrow {

namespace {

constexpr int DesignWidth = 617;
constexpr int DesignHeight = 375;
// The two factors are reciprocals, so one enlarge followed by one shrink leads back to the
// starting size apart from rounding.
constexpr double EnlargeFactor = 1.0526315789473684;  // 1 / 0.95
constexpr double ShrinkFactor = 0.95;

// Adds one row per entry in the order given, so row n of an ID list, row n of its name list and
// entry n of selection_ are the same employee. The move commands pass row numbers to selection_
// and depend on this.
void fill(QListWidget* list, const QList<PayslipSelection::Entry>& entries, bool names) {
    list->clear();
    for (const PayslipSelection::Entry& e : entries) list->addItem(names ? e.name : e.id);
}

// A list can have a current row that is not selected, for example after it gets the focus by
// keyboard; that counts as no row and gives -1. The test for row >= 0 must come first, because
// item(-1) is null.
int selectedRow(const QListWidget* list) {
    const int row = list->currentRow();
    return row >= 0 && list->item(row)->isSelected() ? row : -1;
}

}  // namespace

// Keeps a reference to the caller's list, not a copy, so that list must outlive the dialog.
PayslipSelectionDialog::PayslipSelectionDialog(QStringList& selectedIds, QWidget* parent)
    : QDialog(parent), selectedIds_(selectedIds) {
    setObjectName(QStringLiteral("Select"));
    setWindowTitle(U("明細書印刷"));
    setModal(true);
    BuildForm();

    const QSize size(Round(DesignWidth * ScreenScale), Round(DesignHeight * ScreenScale));
    resize(size);
    // Centres on the screen of the parent, or on the primary screen when there is no parent. If no
    // screen is found the position is left alone.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    // Matches the "1" that the copies box shows at the start. Setting the box by program does not
    // run CopiesChanged, so the global would otherwise keep the number from an earlier run.
    PayslipCopies = 1;
}

// Creates the widgets at coordinates in the units of the 617 by 375 design and then connects them.
// The lists and labels stay empty until Open fills them.
void PayslipSelectionDialog::BuildForm() {
    const double s = ScreenScale;
    const auto at = PlaceScaled;

    // The contents keep their design size; a smaller window scrolls them.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll_);
    contents_ = new QWidget;
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setFixedSize(Round(DesignWidth * s), Round(DesignHeight * s));
    scroll_->setWidget(contents_);

    auto label = [&](const char* text, int x, int y, int width) {
        auto* l = new QLabel(U(text), contents_);
        at(l, x, y, width, 16);
        return l;
    };
    auto panel = [&](const char* name, int x, int y, int width) {
        auto* p = new QLabel(contents_);
        p->setObjectName(QString::fromLatin1(name));
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setAlignment(Qt::AlignCenter);
        at(p, x, y, width, 24);
        return p;
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int width, int height) {
        auto* b = new PanelButton(contents_);
        b->setObjectName(QString::fromLatin1(name));
        b->setColor(palette().color(QPalette::Button));
        b->setCaption(U(caption));
        b->Loaded();
        at(b, x, y, width, height);
        return b;
    };
    auto list = [&](const char* name, int x, int width) {
        auto* l = new QListWidget(contents_);
        l->setObjectName(QString::fromLatin1(name));
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        // Sends the list's focus events through eventFilter, which clears the opposite side.
        l->installEventFilter(this);
        at(l, x, 66, width, 230);
        return l;
    };

    label("年", 12, 14, 16);
    yearPanel_ = panel("yearPanel", 30, 10, 56);
    label("月", 96, 14, 16);
    monthPanel_ = panel("monthPanel", 114, 10, 64);
    label("区分", 190, 14, 30);
    categoryPanel_ = panel("categoryPanel", 222, 10, 70);

    printButton_ = button("printButton", "印刷", 430, 8, 80, 30);
    sizeSpin_ = new SpinButton(contents_);
    sizeSpin_->setObjectName(QStringLiteral("sizeSpin"));
    sizeSpin_->setToolTip(U("ウィンドウサイズの変更"));
    at(sizeSpin_, 520, 8, 18, 30);
    closeButton_ = button("closeButton", "", 560, 8, 44, 30);
    closeButton_->setHint(U("閉じる"));
    closeButton_->setGlyph(Glyph(GlyphId::Exit));

    label("給与登録済み ID・氏名", 12, 48, 250);
    label("明細書発行　ＩＤ・氏名", 348, 48, 250);
    candidateIds_ = list("candidateIdList", 12, 56);
    candidateNames_ = list("candidateNameList", 70, 196);
    chosenIds_ = list("chosenIdList", 348, 56);
    chosenNames_ = list("chosenNameList", 406, 199);
    chooseButton_ = button("chooseButton", ">", 280, 100, 54, 28);
    chooseAllButton_ = button("chooseAllButton", ">>", 280, 136, 54, 28);
    unchooseButton_ = button("unchooseButton", "<", 280, 190, 54, 28);
    unchooseAllButton_ = button("unchooseAllButton", "<<", 280, 226, 54, 28);

    label("ＩＤ毎の", 12, 306, 62);
    label("印刷枚数", 12, 322, 62);
    copiesBox_ = new QComboBox(contents_);
    copiesBox_->setObjectName(QStringLiteral("copiesBox"));
    copiesBox_->setToolTip(U("ＩＤ毎の印刷枚数"));
    // Numbers other than the three offered can be typed. NoInsert keeps typed text out of the
    // drop-down list, and without a completer nothing is added to what the user types.
    copiesBox_->setEditable(true);
    copiesBox_->setInsertPolicy(QComboBox::NoInsert);
    copiesBox_->setCompleter(nullptr);
    copiesBox_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    copiesBox_->setCurrentIndex(0);
    at(copiesBox_, 76, 310, 52, 24);
    workDataBox_ = new QCheckBox(U("勤務データ印刷"), contents_);
    workDataBox_->setObjectName(QStringLiteral("workDataBox"));
    // Stays hidden until Open decides from ShowWorkData whether it is offered.
    workDataBox_->hide();
    at(workDataBox_, 150, 312, 150, 20);

    enlargeAction_ = new QAction(U("ｳｨﾝﾄﾞｳ拡大"), this);
    enlargeAction_->setObjectName(QStringLiteral("enlargeAction"));
    shrinkAction_ = new QAction(U("ｳｨﾝﾄﾞｳ縮小"), this);
    shrinkAction_->setObjectName(QStringLiteral("shrinkAction"));
    // With this menu policy a right click on the contents offers the actions that were added to
    // contents_, so both must be added here and not only created.
    contents_->addAction(enlargeAction_);
    contents_->addAction(shrinkAction_);
    contents_->setContextMenuPolicy(Qt::ActionsContextMenu);

    using D = PayslipSelectionDialog;
    ConnectCommand(chooseButton_, &PanelButton::clicked, this, &D::ChooseSelected);
    ConnectCommand(unchooseButton_, &PanelButton::clicked, this, &D::UnchooseSelected);
    ConnectCommand(chooseAllButton_, &PanelButton::clicked, this, &D::ChooseAll);
    ConnectCommand(unchooseAllButton_, &PanelButton::clicked, this, &D::UnchooseAll);
    ConnectCommand(printButton_, &PanelButton::clicked, this, &D::Print);
    connect(closeButton_, &PanelButton::clicked, this, &QDialog::reject);
    connect(sizeSpin_, &SpinButton::DownClick, this, &D::Enlarge);
    connect(sizeSpin_, &SpinButton::UpClick, this, &D::Shrink);
    connect(enlargeAction_, &QAction::triggered, this, &D::Enlarge);
    connect(shrinkAction_, &QAction::triggered, this, &D::Shrink);
    // A typed change or a choice from the list; setting the text by program changes nothing.
    ConnectCommand(copiesBox_->lineEdit(), &QLineEdit::textEdited, this, &D::CopiesChanged);
    ConnectCommand(copiesBox_, &QComboBox::activated, this, &D::CopiesChanged);

    // Both signals are needed. The first reports moves by key; the second also reports a click on
    // the row that is already current, for which currentRowChanged is not emitted.
    for (QListWidget* l : {candidateIds_, candidateNames_, chosenIds_, chosenNames_}) {
        // A click or a move by key selects; entering a list by the keyboard only sets its current row.
        connect(l, &QListWidget::currentRowChanged, this, [this, l] { ListClicked(l, selectedRow(l)); });
        connect(l, &QListWidget::itemClicked, this, [this, l] { ListClicked(l, selectedRow(l)); });
    }
    // The first click of a double click has already selected the row on the whole side, so the
    // command finds it in the ID list even when the name was double-clicked.
    for (QListWidget* l : {candidateIds_, candidateNames_})
        ConnectCommand(l, &QListWidget::itemDoubleClicked, this, &D::ChooseSelected);
    for (QListWidget* l : {chosenIds_, chosenNames_})
        ConnectCommand(l, &QListWidget::itemDoubleClicked, this, &D::UnchooseSelected);
}

// Fills the box from the global print texts. If loading fails, the lists are redrawn from whatever
// selection_ then holds and the error goes on to the guard in showEvent; the first row and the
// work data box are then not set up.
void PayslipSelectionDialog::Open() {
    yearPanel_->setText(YearText);
    monthPanel_->setText(PrintMonthText);
    categoryPanel_->setText(PrintCategoryText);
    try {
        selection_.Load(YearText, PrintMonthText, PrintCategoryText);
    } catch (...) {
        ShowLists();  // emptied
        throw;
    }
    ShowLists();
    // Selects the first candidate so that ">" has a row to move straight away.
    if (!selection_.Candidates().isEmpty()) Select(candidateIds_, 0);
    workDataBox_->setVisible(ShowWorkData);
    workDataBox_->setChecked(ShowWorkData);
}

// Clearing and refilling can change the current row, so the flag keeps ListClicked out meanwhile.
// Afterwards no row is selected, and the single-move commands pass -1 until the user selects one
// again.
void PayslipSelectionDialog::ShowLists() {
    selecting_ = true;
    fill(candidateIds_, selection_.Candidates(), false);
    fill(candidateNames_, selection_.Candidates(), true);
    fill(chosenIds_, selection_.Chosen(), false);
    fill(chosenNames_, selection_.Chosen(), true);
    selecting_ = false;
}

// Callers pass an ID list and the matching name list follows. Select(candidateIds_, 2) selects row
// 2 there, then calls itself for candidateNames_, where neither test at the end matches and the
// recursion stops.
void PayslipSelectionDialog::Select(QListWidget* list, int row) {
    selecting_ = true;
    // Selection and current row are separate states in Qt, so both are reset.
    if (row < 0) {
        list->clearSelection();
        list->setCurrentRow(-1);
    } else {
        list->setCurrentRow(row);
    }
    // The flag is a plain bool, not a counter. It is lowered before the partner list is handled,
    // because that inner call raises and lowers it again itself.
    selecting_ = false;
    // The two lists of a side stay in step.
    if (list == candidateIds_) Select(candidateNames_, row);
    if (list == chosenIds_) Select(chosenNames_, row);
}

// Keeps at most one side selected. A click on row 3 of the chosen names clears both candidate
// lists, then selects row 3 in the chosen IDs and, through Select, in the names. A row of -1,
// meaning current but not selected, is ignored.
void PayslipSelectionDialog::ListClicked(QListWidget* list, int row) {
    if (selecting_ || row < 0) return;
    if (list == candidateIds_ || list == candidateNames_) {
        Select(chosenIds_, -1);
        Select(candidateIds_, row);
    } else {
        Select(candidateIds_, -1);
        Select(chosenIds_, row);
    }
}

bool PayslipSelectionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Entering a side clears the selection of the other.
        if (watched == candidateIds_ || watched == candidateNames_) Select(chosenIds_, -1);
        if (watched == chosenIds_ || watched == chosenNames_) Select(candidateIds_, -1);
    }
    // The event is only observed; the list still receives it and handles the focus as usual.
    return QDialog::eventFilter(watched, event);
}

// Reading the ID list is enough, since Select keeps the name list on the same row. The lists are
// rebuilt only when Choose returns true.
void PayslipSelectionDialog::ChooseSelected() {
    if (selection_.Choose(selectedRow(candidateIds_))) ShowLists();
}

void PayslipSelectionDialog::UnchooseSelected() {
    if (selection_.Unchoose(selectedRow(chosenIds_))) ShowLists();
}

void PayslipSelectionDialog::ChooseAll() {
    selection_.ChooseAll();
    ShowLists();
}

void PayslipSelectionDialog::UnchooseAll() {
    selection_.UnchooseAll();
    ShowLists();
}

// If the text cannot be converted and an exception is thrown, the assignment does not happen and
// PayslipCopies keeps its last value.
void PayslipSelectionDialog::CopiesChanged() { PayslipCopies = PayslipCopiesValue(copiesBox_->currentText()); }

// Checks run from cheap to final: someone must be chosen, the copies text must be valid, and the
// user must agree to the question that names category, year, month and head count.
void PayslipSelectionDialog::Print() {
    if (selection_.Chosen().isEmpty()) {
        ShowInformation(U("明細書発行ＩＤを選択して下さい"));
        return;
    }
    // A copies text that is not a whole number stops here with its message: nothing is handed over.
    PayslipCopies = PayslipCopiesValue(copiesBox_->currentText());
    const QString question =
        PayslipQuestion(PrintCategoryText, YearText, PrintMonthText, int(selection_.Chosen().size()));
    // Cancel leaves the box open and the caller's list unchanged, but PayslipCopies has already
    // been set.
    if (!Msg().show(MsgType::Information, question, MsgButtons::OkCancel)) return;
    // Appends, so IDs already in the caller's list stay in front.
    selectedIds_ += selection_.ChosenIds();
    // The value 2 makes PrintPreviewWindow treat its page as a payslip.
    PrintMode = 2;
    ShowWorkData = workDataBox_->isChecked();
    accept();
}

// Resizes the window only; the contents keep their size inside the scroll area. At a screen scale
// of 1, enlarging 617 by 375 gives 649 by 395, and shrinking that gives 617 by 375 again.
void PayslipSelectionDialog::Scale(double factor) {
    const int height = Round(this->height() * factor);
    resize(width(), height);
    resize(Round(width() * factor), height);
}

void PayslipSelectionDialog::Enlarge() { Scale(EnlargeFactor); }
void PayslipSelectionDialog::Shrink() { Scale(ShrinkFactor); }

void PayslipSelectionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The box lists when it first appears, whether or not the window system makes it active.
    if (opened_ || event->spontaneous()) return;
    // Set before loading, so a further show event, even one during an error message from Open,
    // does not load again. It stays set when Open fails. Spontaneous events, such as a restore
    // from minimised, are skipped above.
    opened_ = true;
    Guarded([this] { Open(); });
}

// The box lives on the stack for the length of the modal call, so its reference to selectedIds
// stays valid throughout.
void RunPayslipSelection(QWidget* owner, QStringList& selectedIds) {
    PayslipSelectionDialog box(selectedIds, owner);
    ExecAboveProgram(box);
}

// Must run before the table's command is used. The table passes itself and becomes the owner of
// the box.
void RegisterPayslipSelection() {
    DataTableHooks().payslipSelection = [](DataTableWindow& table, QStringList& selectedIds) {
        RunPayslipSelection(&table, selectedIds);
    };
}

}  // namespace kestrow
