/*
 * Shows the model as a table whose headings act as row 0 and column 0. Callers count data cells
 * from 1 while model indexes count from 0, so each crossing adds or subtracts 1. Presses on cells,
 * headings and the corner all end in CellPressed, emitted only after the base class has moved its
 * selection for a data cell. Keys go to the KeyDown hook, then KeyPress, then the base class. An
 * editor is made by the delegate, adopted in edit(), written back through setModelData and
 * forgotten in closeEditor. Cell, heading and corner texts and the blue lines are painted by hand
 * over the style's background.
 */
#include "DataGrid.h"

#include "Codec.h"
#include "DataTableModel.h"
#include "MessageBoxes.h"
#include "SettingKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <climits>
#include <QStyledItemDelegate>

namespace kestrow {

namespace {

// Headings are drawn while "DataGrid" "PayRow" is true; the key is read at every paint.
bool HeadingsShown() { return Ini::read(Ini::Key::DataGridPayRow); }

// Lets the style draw a section's background and paints the heading text itself. It handles no
// mouse input, since DataGrid filters the events of its viewport.
class DataHeader : public QHeaderView {
public:
    explicit DataHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // Read once before the base class calls paintSection for the visible sections, so one
        // paint shows either all of its headings or none.
        shown_ = HeadingsShown();
        QHeaderView::paintEvent(event);
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        opt.textAlignment = Qt::AlignCenter;
        opt.text = shown_ ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        // CE_HeaderSection draws the background without the label, so the text does not appear
        // twice when it is drawn below.
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        if (!opt.text.isEmpty()) {
            // The text rectangle: top moved down to centre one line, right edge 2 pixels in.
            QRect r = rect;
            // For a section 20 high and a font 14 high the top moves down by (20 - 14) / 2 = 3
            // pixels.
            r.setTop(r.top() + (rect.height() - fontMetrics().height()) / 2);
            r.setRight(r.right() - 2);
            painter->setPen(palette().color(QPalette::ButtonText));
            painter->drawText(r, Qt::AlignHCenter | Qt::AlignTop, opt.text);
        }
    }

private:
    bool shown_ = true;
};

}  // namespace

// Draws data cells right-aligned; its editor refuses a text that code page 932 cannot hold.
class DataGridDelegate : public QStyledItemDelegate {
public:
    explicit DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        // With the text removed, the style draws just the background, the selection and the focus;
        // the text kept above is then drawn at this delegate's own position.
        o.text.clear();
        // The option may carry no widget; the application's style stands in then.
        const QWidget* w = o.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        QRect r = o.rect;
        r.setTop(r.top() + (r.height() - o.fontMetrics.height()) / 2);
        r.setRight(r.right() - 2);
        const bool selected = o.state & QStyle::State_Selected;
        painter->setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r, Qt::AlignRight | Qt::AlignTop, text);
    }

    // The base class fills the line edit with the cell's text afterwards, through the editor's
    // user property. The pointer is left in the grid because QTableView::edit reports only whether
    // an editor opened, not which one.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignRight);
        editor->setFrame(false);
        grid_->createdEditor_ = editor;
        Q_UNUSED(option);
        Q_UNUSED(index);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // When encoding fails, the model is not touched and the cell keeps its former text.
        if (!Guarded([&] { Codec::encode(text); })) return;  // says which character cannot be kept
        model->setData(index, text, Qt::EditRole);
    }

private:
    DataGrid* grid_;
};

DataGrid::DataGrid(DataTableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    setHorizontalHeader(new DataHeader(Qt::Horizontal, this));
    setVerticalHeader(new DataHeader(Qt::Vertical, this));
    setModel(model);
    setItemDelegate(new DataGridDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Fixed sections cannot be dragged, so their sizes come from SetSizes, and a minimum of 1 lets
    // it go below the style's usual limit. The filter sits on the viewport because that is the
    // widget which receives a header's mouse events.
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(1);
        h->setHighlightSections(false);
        h->viewport()->installEventFilter(this);
    }
    setCornerButtonEnabled(false);
    // Qt offers no accessor for the corner button, so it is looked up by its base type. The other
    // uses of corner_ check for null in case none is found.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);
    // The corner text is cell (0, 0) of the model, painted by paintCorner and not by either
    // header, so a change to it needs its own repaint.
    connect(model, &DataTableModel::CornerChanged, this, [this] {
        if (corner_) corner_->update();
        viewport()->update();
    });
}

// Unites the selected ranges and adds 1 to each edge: model columns 0 to 2 come back as left 1 and
// right 3. The QRect is built from two corner points, so right() and bottom() are the last
// selected column and row themselves. An empty selection gives the current cell, or cell (1, 1)
// when there is none.
QRect DataGrid::SelectionRect() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        const int c = CurrentCol(), r = CurrentRow();
        return QRect(QPoint(c, r), QPoint(c, r));
    }
    int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        left = std::min(left, range.left() + 1);
        top = std::min(top, range.top() + 1);
        right = std::max(right, range.right() + 1);
        bottom = std::max(bottom, range.bottom() + 1);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Takes inclusive grid coordinates from 1 up. If either corner lies outside the table, the
// selection stays as it was. The current cell is not moved, so callers that need both call
// SetCurrentCell first.
void DataGrid::SelectRect(int left, int top, int right, int bottom) {
    const QModelIndex tl = model_->index(top - 1, left - 1), br = model_->index(bottom - 1, right - 1);
    if (!tl.isValid() || !br.isValid()) return;
    selectionModel()->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
}

int DataGrid::CurrentCol() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 1; }
int DataGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 1; }

// A position outside the data cells, such as row 0, is ignored. ClearAndSelect drops any larger
// selection, which is why SelectRect has to come after this call and not before.
void DataGrid::SetCurrentCell(int col, int row) {
    const QModelIndex i = model_->index(row - 1, col - 1);
    if (!i.isValid()) return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void DataGrid::ScrollTopLeft() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void DataGrid::SetEditing(bool on) {
    editing_ = on;
    // Leaving the editing mode keeps what was being typed: the open editor is committed, not
    // discarded.
    if (!on && editor_) CommitEditor();
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

// The base class calls the delegate's createEditor on the way, so createdEditor_ holds the new
// editor once it returns true.
bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened) {
        // Installed after the delegate's own filter, so this grid sees the editor's keys first.
        editor_ = createdEditor_;
        if (editor_) editor_->installEventFilter(this);
    }
    return opened;
}

// Closing by the delegate's own keys and closing by CommitEditor both pass through here. The
// pointer is cleared before the base class disposes of the editor, so OpenEditor and eventFilter
// cannot return or compare a dead one.
void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == editor_) editor_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

// commitData leads to the delegate's setModelData; a text refused there leaves the cell unchanged,
// yet the editor closes all the same. The focus is then taken back so that the next key reaches
// the grid.
void DataGrid::CommitEditor() {
    QLineEdit* editor = editor_;
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
}

// The column headings get the same height as a data row, so row 0 lines up with the rest, and the
// row headings' width is that of column 0.
void DataGrid::SetSizes(int headingWidth, int columnWidth, int rowHeight) {
    verticalHeader()->setFixedWidth(headingWidth);
    horizontalHeader()->setDefaultSectionSize(columnWidth);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(rowHeight);
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    // A right press leaves the selection as it is; the pop-up menu follows.
    if (event->button() == Qt::RightButton) return;
    // The base class goes first so that a receiver of CellPressed already finds the new selection
    // in SelectionRect.
    QTableView::mousePressEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid()) emit CellPressed(i.column() + 1, i.row() + 1, event->button());
}

void DataGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton) emit CellReleased(event->button());
}

// KeyDown may take any key. KeyPress is offered only characters typed without Ctrl while editing
// is off; in the editing mode they pass on to the base class, where they open an editor.
void DataGrid::keyPressEvent(QKeyEvent* event) {
    if (KeyDown && KeyDown(event)) return;
    if (!editing_ && KeyPress && !event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier) &&
        KeyPress(event->text()))
        return;
    // Keys the grid does not take itself: no built-in copy or select-all.
    if (event->modifiers() & Qt::ControlModifier) return;
    QTableView::keyPressEvent(event);
}

void DataGrid::contextMenuEvent(QContextMenuEvent* event) { emit ContextMenuAt(event->globalPos()); }

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // The editor's keys: the window sees them first.
    if (editor_ && watched == editor_ && event->type() == QEvent::KeyPress) {
        // A key taken by the window never reaches the editor, nor the delegate's handling of
        // Enter, Tab or Escape.
        if (KeyDown && KeyDown(static_cast<QKeyEvent*>(event))) return true;
        return QTableView::eventFilter(watched, event);
    }
    const bool horizontal = watched == horizontalHeader()->viewport();
    const bool vertical = watched == verticalHeader()->viewport();
    const bool corner = corner_ && watched == corner_;
    // The editor's other events, and those of further watched objects, go to the base class
    // unchanged.
    if (!horizontal && !vertical && !corner) return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        if (corner) {
            paintCorner(corner_);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    // A double click counts as another press, so two quick clicks on a heading report it twice.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) return true;
        setFocus(Qt::MouseFocusReason);
        // The coordinate that does not apply stays 0: the third column heading gives (3, 0), the
        // second row heading (0, 2) and the corner (0, 0).
        int col = 0, row = 0;
        if (horizontal) col = horizontalHeader()->logicalIndexAt(e->position().toPoint()) + 1;
        if (vertical) row = verticalHeader()->logicalIndexAt(e->position().toPoint()) + 1;
        // logicalIndexAt returns -1 beside the last section, which becomes 0 here. Without this
        // test such a press would be reported as one on the corner.
        if ((horizontal && col <= 0) || (vertical && row <= 0)) return true;
        emit CellPressed(col, row, e->button());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::RightButton) emit CellReleased(e->button());
        return true;
    }
    // Moves are swallowed with the presses, so dragging over a heading starts none of the header's
    // own actions.
    case QEvent::MouseMove:
        return true;
    case QEvent::ContextMenu:
        emit ContextMenuAt(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

// Runs inside the corner button's paint event, in place of the button's own drawing, and places
// the text as DataHeader does so that the corner matches the headings.
void DataGrid::paintCorner(QWidget* corner) {
    QPainter painter(corner);
    QStyleOptionHeader opt;
    opt.initFrom(corner);
    opt.rect = corner->rect();
    opt.position = QStyleOptionHeader::OnlyOneSection;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, corner);
    if (!HeadingsShown()) return;
    QRect r = corner->rect();
    r.setTop(r.top() + (r.height() - fontMetrics().height()) / 2);
    r.setRight(r.right() - 2);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop, model_->Cell(0, 0));
}

// The lines are drawn after the cells, otherwise the cells would cover them. Without a data column
// there is nothing to underline.
void DataGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (model_->ColCount() < 2) return;
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    // ColCount includes the heading column: with 13 columns the data columns are model indexes 0
    // to 11, and 13 - 2 = 11 is the last.
    const int lastCol = model_->ColCount() - 2;
    const int right = columnViewportPosition(lastCol) + columnWidth(lastCol);
    const auto line = [&](int y) { painter.drawLine(0, y, right, y); };
    // A row number outside 1 to RowCount - 1 draws nothing. For a row at y 100 with height 20 the
    // lines fall at 99, the last pixel of the row above, and at 119, the row's own last pixel.
    const auto edges = [&](int row, bool top, bool bottom) {
        if (row < 1 || row >= model_->RowCount()) return;
        const int y = rowViewportPosition(row - 1);
        if (top) line(y - 1);
        if (bottom) line(y + rowHeight(row - 1) - 1);
    };
    edges(model_->PayTotalRow, true, true);
    edges(model_->DeductTotalRow, true, true);
    edges(model_->NetPayRow, false, true);
}

}  // namespace kestrow
