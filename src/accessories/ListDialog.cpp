/*
 * Shows a list file as an editable grid and runs its save, hand-over, clipboard and row commands
 * from buttons and a popup menu. Row commands work on a copy: Rows() reads the grid into a
 * ListRows whose entry 0 is the heading, a helper changes it, and Apply() writes it back and
 * restores the selection. These commands first commit an open cell editor, so text still being
 * typed is included. whole_ records whether the grid holds the complete file; while it is false,
 * saving asks first.
 */
#include "ListDialog.h"

#include "ByteLimitedEdit.h"
#include "Codec.h"
#include "Globals.h"
#include "MemoEditor.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "TextFormats.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <climits>
#include <functional>

namespace kestrow {

namespace {

// Cells drawn centred; a selected cell's text in blue. Cell texts are typed into a field that
// refuses characters without a code page 932 form; a cell is one line of the list's file, so a
// line break typed or pasted into it becomes a blank.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        // INT_MAX leaves the length practically unlimited; the field is used here for its
        // character check.
        auto* edit = new ByteLimitedEdit(INT_MAX, parent);
        edit->setFrame(false);
        return edit;
    }

    // Typed text passes through ListCellText before it reaches the model; the base class would
    // store it unchanged. PasteCell bypasses this delegate and so makes the same call itself.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, ListCellText(edit->text()), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Draws the whole cell without the base class, so no focus frame or icon appears. The focused
    // cell keeps the plain background even when selected, which sets it apart from the rest of a
    // tinted selection.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool current = option.state & QStyle::State_HasFocus;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected && !current ? palette.color(QPalette::Highlight).lighter(170)
                                                            : palette.color(QPalette::Base));
        painter->setPen(selected ? QColor(0, 0, 255) : palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(0, 0, -2, 0), Qt::AlignHCenter | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
};

QString MaxRowsText() { return FormatThousands(MaxListRows); }

}  // namespace

// The open editor is found through the keyboard focus, and the viewport test keeps a focused
// widget outside the grid from being taken for one. The commit must precede the close, since
// closing alone would drop the typed text.
void ListGrid::CommitOpenEditor() {
    QWidget* editor = QApplication::focusWidget();
    if (state() != EditingState || !editor || !viewport()->isAncestorOf(editor)) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

ListDialog::ListDialog(QWidget* owner, const QString& saveHint, const char* handOverName) : QDialog(owner) {
    const double s = ScreenScale;
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("listGrid"));
    grid_->setItemDelegate(new CellDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);

    int x = Trunc(4 * s);
    // Each call places its button at x and then advances x, so the order of calls is the order
    // from left to right: at scale 1 the buttons start at 4, 58, 112, 166 and 220, with gaps of 2.
    // The click handler copies the command, because the constructor's locals are gone by the time
    // it runs.
    const auto button = [&](const char* name, const QString& caption, const QString& hint, std::function<void()> command) {
        auto* b = new PanelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setHint(hint);
        b->setGeometry(x, Trunc(4 * s), Trunc(52 * s), Trunc(26 * s));
        b->Loaded();
        x += Trunc(54 * s);
        connect(b, &PanelButton::clicked, this, [command] { Guarded(command); });
    };
    button("saveButton", U("保存"), saveHint, [this] { SaveCommand(); });
    button("handOverButton", U("文字"), U("文字貼り付け"), [this] { HandOver(); });
    button("addButton", U("追加"), U("行追加"), [this] { AddRow(); });
    button("deleteButton", U("削除"), U("選択された行を削除"), [this] { DeleteRow(); });
    button("closeButton", U("閉じる"), QString(), [this] { close(); });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("listPopup"));
    const auto item = [this](const char* name, const QString& caption, std::function<void()> command) {
        QAction* a = popup_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [command] { Guarded(command); });
    };
    item(handOverName, U("メモへ貼り付け"), [this] { HandOver(); });
    item("copyAction", U("コピー"), [this] { CopyCell(); });
    item("pasteAction", U("貼り付け"), [this] { PasteCell(); });
    popup_->addSeparator();
    item("addRowAction", U("行追加"), [this] { AddRow(); });
    item("deleteRowAction", U("行削除"), [this] { DeleteRow(); });
    item("upAction", U("上へ"), [this] { MoveUp(); });
    item("downAction", U("下へ"), [this] { MoveDown(); });
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
}

void ListDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // reloading then would discard unsaved edits.
    if (event->spontaneous()) return;
    // Stays false if loading fails, so a later save still asks before overwriting the file.
    whole_ = false;
    bool cut = false;
    if (!Guarded([&] { SetRows(LoadRows(&cut)); })) return;
    whole_ = !cut;
    if (cut)
        ShowInformation(FileName() + U(" は %1 行を超えています").arg(MaxRowsText()) + QStringLiteral("\r\n") +
                        U("初めの %1 行だけを読み込みました").arg(MaxRowsText()));
}

// Grid row r becomes entry r + 1, after the heading. A cell without an item reads as an empty
// string.
ListRows ListDialog::Rows() const {
    ListRows rows;
    QStringList heading;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        const QTableWidgetItem* h = grid_->horizontalHeaderItem(c);
        heading.append(h ? h->text() : QString());
    }
    rows.append(heading);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid_->columnCount(); ++c) {
            const QTableWidgetItem* cell = grid_->item(r, c);
            cells.append(cell ? cell->text() : QString());
        }
        rows.append(cells);
    }
    return rows;
}

// The heading sets the number of columns: under three headings, a row of two texts gets an empty
// third cell and a fourth text would be dropped. Every cell ends up with an item, which PasteCell
// relies on.
void ListDialog::SetRows(const ListRows& rows) {
    const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
    grid_->setColumnCount(columns);
    grid_->setHorizontalHeaderLabels(rows.value(0));
    grid_->setRowCount(int(rows.size()) - 1);
    for (int r = 1; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            QTableWidgetItem* cell = grid_->item(r - 1, c);
            if (!cell) grid_->setItem(r - 1, c, cell = new QTableWidgetItem);
            cell->setText(rows.at(r).value(c));
        }
}

// Takes the smallest row and column over all selected ranges, so the order of the ranges doesn't
// matter. Without a selection it falls back to the current cell, which may be invalid; callers
// check for that.
QModelIndex ListDialog::TopLeft() const {
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    if (!ranges.isEmpty()) {
        int top = INT_MAX, left = INT_MAX;
        for (const auto& r : ranges) {
            top = qMin(top, r.topRow());
            left = qMin(left, r.leftColumn());
        }
        return grid_->model()->index(top, left);
    }
    return grid_->currentIndex();
}

// Counts from 1 to match ListRows, where 0 is the heading: grid row 2 gives 3. With no cell
// selected or current it gives 1, the first data row.
int ListDialog::SelectedRow() const {
    const QModelIndex at = TopLeft();
    return at.isValid() ? at.row() + 1 : 1;
}

QString ListDialog::TopLeftText() const {
    const QModelIndex at = TopLeft();
    return at.isValid() ? at.data().toString() : QString();
}

void ListDialog::Apply(ListRows rows) {
    // Selection and current cell are taken before SetRows, since removing rows would alter them.
    // They are kept by position, not content, so after a reordering they cover whatever text now
    // stands there.
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    const QModelIndex current = grid_->currentIndex();
    SetRows(rows);
    // The selection stays where it was.
    if (current.isValid() && current.row() < grid_->rowCount())
        grid_->setCurrentCell(current.row(), current.column(), QItemSelectionModel::NoUpdate);
    grid_->clearSelection();
    // A range that reaches past the new last row is dropped whole, not shortened.
    for (const auto& r : ranges)
        if (r.bottomRow() < grid_->rowCount()) grid_->setRangeSelected(r, true);
}

void ListDialog::SaveCommand() {
    grid_->CommitOpenEditor();
    const QString crlf = QStringLiteral("\r\n");
    if (!whole_ && !ConfirmOkCancel(FileName() + U(" には読み込んでいない行があります") + crlf +
                                    U("保存すると、その行は失われます") + crlf + U("保存してもよろしいですか？")))
        return;
    SaveRows(Rows());
    // Set only once SaveRows has returned, so a save that ends in an exception leaves the question
    // in place for the next attempt.
    whole_ = true;
    ShowInformation(U("保存しました"));
}

// Hands over one cell even when several are selected. With PasteViaClipboard at 0 the text goes
// straight into the memo editor, and nothing happens if there is none; other values use the
// clipboard.
void ListDialog::HandOver() {
    grid_->CommitOpenEditor();
    const QString text = TopLeftText();
    if (PasteViaClipboard == 0) {
        if (MemoF) MemoF->InsertText(text);
    } else {
        QGuiApplication::clipboard()->setText(text);
    }
}

void ListDialog::CopyCell() {
    grid_->CommitOpenEditor();
    QGuiApplication::clipboard()->setText(TopLeftText());
}

void ListDialog::PasteCell() {
    grid_->CommitOpenEditor();
    const QModelIndex at = TopLeft();
    if (!at.isValid()) return;
    const QString text = QGuiApplication::clipboard()->text();
    // Checked before the cell is touched, so refused text leaves the old content in place. The
    // check is needed here because a paste by this command doesn't go through the cell's edit
    // field.
    const QString bad = Codec::firstUnencodable(text);
    if (!bad.isEmpty()) {
        ShowInformation(Codec::RefusalText(bad));
        return;
    }
    grid_->item(at.row(), at.column())->setText(ListCellText(text));
}

void ListDialog::AddRow() {
    grid_->CommitOpenEditor();
    ListRows rows = Rows();
    // On refusal only the local copy is discarded; the grid isn't rewritten.
    if (!AddListRow(rows)) {
        ShowInformation(U("行数は %1 行までです").arg(MaxRowsText()));
        return;
    }
    Apply(rows);
}

void ListDialog::DeleteRow() {
    grid_->CommitOpenEditor();
    ListRows rows = Rows();
    DeleteListRow(rows, SelectedRow());
    Apply(rows);
}

void ListDialog::MoveUp() {
    grid_->CommitOpenEditor();
    ListRows rows = Rows();
    // A false result means no move was made, so the grid and its selection are left alone.
    if (MoveListRowUp(rows, SelectedRow())) Apply(rows);
}

void ListDialog::MoveDown() {
    grid_->CommitOpenEditor();
    ListRows rows = Rows();
    if (MoveListRowDown(rows, SelectedRow())) Apply(rows);
}

}  // namespace kestrow
