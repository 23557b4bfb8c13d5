// The data table's grid editing: what a press selects and enables, the keys, the editing mode, the
// clipboard and the column clip, clearing, column and row deletion and the item-name change. Nothing
// here writes a payroll file.
#include "Codec.h"
#include "DataGrid.h"
#include "DataTableWindow.h"
#include "Messages.h"
#include "MessageBoxes.h"
#include "TextFormats.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace kestrow {

// Puts the commands that depend on the kind of selection into a common off state; OnCellPressed
// then turns on those that fit the new press.
void DataTableWindow::DisableEditMenus() {
    for (const char* role : {"copyColumnAction", "deleteColumnsAction", "pasteColumnAction", "clearCellsAction",
                             "clearCellsMainAction", "deleteRowsAction", "itemChangeAction", "copyRangeAction",
                             "sortSelectedRowAction", "pasteRangeAction", "salaryReentryAction"})
        Action(role)->setEnabled(false);
}

// Commits an open editor first, so its text lands in the cell it belongs to before the selection
// is used. What follows depends on the place: a column heading selects its column, a data cell
// keeps the grid's selection, and a row heading selects its row unless it is protected. The corner
// and protected headings leave every one of these commands off.
void DataTableWindow::OnCellPressed(int col, int row, Qt::MouseButton button) {
    if (button == Qt::RightButton) return;
    grid_->CommitEditor();
    SelCol = col;
    DisableEditMenus();
    const QRect sel = grid_->SelectionRect();
    // GridSelection is the window's own record, used by the Delete key, the typed 0 and the
    // deletion of columns and rows. The copy, paste and clear commands ask the grid for its
    // current selection instead.
    GridSelection.left = sel.left();
    GridSelection.top = sel.top();
    const int lastRow = model_.RowCount() - 1;
    const int lastCol = model_.ColCount() - 1;
    const auto enable = [this](std::initializer_list<const char*> roles) {
        for (const char* role : roles) Action(role)->setEnabled(true);
    };
    if (row == 0 && col >= 1) {
        enable({"copyColumnAction", "deleteColumnsAction", "pasteColumnAction", "salaryReentryAction"});
        // The current cell is moved first because that reduces the selection to one cell;
        // SelectRect then widens it. In a table of 40 rows, pressing heading 3 gives columns 3 to
        // 3 and rows 1 to 39.
        grid_->SetCurrentCell(col, 1);
        grid_->SelectRect(col, 1, col, lastRow);
        GridSelection = {col, 1, col, lastRow};
    } else if (row >= 1 && col >= 1) {
        enable({"clearCellsAction", "clearCellsMainAction", "copyRangeAction", "pasteRangeAction"});
    } else if (row >= 1 && col == 0 && !DataTableModel::IsProtectedHeading(model_.Cell(0, row))) {
        enable({"deleteRowsAction", "itemChangeAction", "sortSelectedRowAction"});
        grid_->SetCurrentCell(1, row);
        grid_->SelectRect(1, row, lastCol, row);
        GridSelection = {1, row, lastCol, row};
    }
}

void DataTableWindow::OnCellReleased(Qt::MouseButton button) {
    if (button == Qt::RightButton) return;
    const QRect sel = grid_->SelectionRect();
    GridSelection.right = sel.right();
    GridSelection.bottom = sel.bottom();
}

// Moving to cell (1, 1) leaves a single data cell selected, so the column commands go off and the
// clearing commands on to match it.
void DataTableWindow::OnGridExit() {
    grid_->SetCurrentCell(1, 1);
    for (const char* role : {"copyColumnAction", "deleteColumnsAction", "pasteColumnAction"})
        Action(role)->setEnabled(false);
    for (const char* role : {"clearCellsAction", "clearCellsMainAction"}) Action(role)->setEnabled(true);
}

// Serves the grid and its open editor alike; true means the key goes no further. Modifiers other
// than the four masked here, such as the keypad flag, are dropped, so the keypad's arrows and
// Enter work like the others. The Ctrl branch wants Ctrl alone: Ctrl+Shift+C is not taken as a
// copy.
bool DataTableWindow::OnGridKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier) {
        const auto enabled = [this](const char* role) { return Action(role)->isEnabled(); };
        switch (key) {
        case Qt::Key_C:
            grid_->CommitEditor();
            // The enabled state of the column command tells which kind of selection the last press
            // made. The editor is committed beforehand so that the copy contains the text just
            // typed.
            enabled("copyColumnAction") ? CopyColumn() : CopyRange();
            return true;
        case Qt::Key_R:
            grid_->CommitEditor();
            CopyRange();
            return true;
        case Qt::Key_V:
            grid_->CommitEditor();
            enabled("pasteColumnAction") ? PasteColumn() : PasteRange();
            return true;
        case Qt::Key_X:
            grid_->CommitEditor();
            // At most one of the three runs, chosen by what the last press enabled. The key is
            // taken even when none of them is enabled.
            if (enabled("deleteColumnsAction")) {
                DeleteColumns();
            } else if (enabled("clearCellsAction")) {
                ClearCells();
            } else if (enabled("deleteRowsAction")) {
                DeleteRows();
            }
            return true;
        case Qt::Key_Z:
            grid_->CommitEditor();
            FillZero();
            return true;
        default:
            return false;
        }
    }
    // In the editing mode Enter and the arrows check the current cell and then move on. Other keys
    // return false, so typing reaches the editor or opens one.
    if (grid_->Editing()) {
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!enter && key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        int col = grid_->CurrentCol(), row = grid_->CurrentRow();
        const int lastRow = model_.RowCount() - 1, lastCol = model_.ColCount() - 1;
        if (grid_->OpenEditor()) {
            // Left and Right close the editor only away from the table's edges; there they move the caret.
            if ((key == Qt::Key_Left && col <= 1) || (key == Qt::Key_Right && col >= model_.ColCount() - 2))
                return false;
            grid_->CommitEditor();
        }
        // Read after the commit, so this is the new text. An amount without any digit is reported
        // and emptied, and one with digits is written back reformatted; empty cells and the last
        // row are left as they are.
        const QString cell = model_.Cell(col, row);
        if (row != lastRow && !cell.isEmpty()) {
            if (DigitsOnly(cell).isEmpty()) {
                ShowInformation(U("不正な入力です"));
                model_.SetCell(col, row, QString());
            } else {
                model_.SetCell(col, row, ReformatAmount(cell));
            }
        }
        // Enter walks down a column and then to the top of the next. With 40 rows and 13 columns
        // it goes from column 2, row 39 to column 3, row 1, and stays put at column 12, row 39.
        // The arrows stop at the edges and never enter the headings.
        if (enter) {
            if (row != lastRow) {
                ++row;
            } else if (col != lastCol) {
                ++col;
                row = 1;
            }
        } else if (key == Qt::Key_Left) {
            col = std::max(1, col - 1);
        } else if (key == Qt::Key_Right) {
            col = std::min(lastCol, col + 1);
        } else if (key == Qt::Key_Up) {
            row = std::max(1, row - 1);
        } else {
            row = std::min(lastRow, row + 1);
        }
        grid_->SetCurrentCell(col, row);
        return true;
    }
    // Reached only outside the editing mode, so within an editor Delete keeps its usual effect on
    // the text.
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        model_.FillCells(GridSelection.left, GridSelection.top, GridSelection.right, GridSelection.bottom, QString());
        return true;
    }
    return false;
}

// Typing 0 while editing is off fills the recorded selection with zeros. Any other character is
// left to the grid.
bool DataTableWindow::OnGridChar(const QString& text) {
    if (grid_->Editing() || text != QStringLiteral("0")) return false;
    model_.FillCells(GridSelection.left, GridSelection.top, GridSelection.right, GridSelection.bottom, text);
    return true;
}

void DataTableWindow::SetEditMode(bool on) { grid_->SetEditing(on); }

// Fills two stores. ColumnClip receives the leftmost column with its heading, each text cut to 10
// bytes, and only if the selection runs from row 1 to the last row. The system clipboard receives
// all selected columns from the heading row down in either case.
void DataTableWindow::CopyColumn() {
    const QRect sel = grid_->SelectionRect();
    const int lastRow = model_.RowCount() - 1;
    if (sel.top() == 1 && sel.bottom() == lastRow) {
        for (int i = 0; i <= lastRow && i < int(ColumnClip.size()); ++i)
            ColumnClip[i] = Codec::decode(Codec::leftBytes(model_.Cell(sel.left(), i), 10));
        Action("pasteColumnAction")->setEnabled(true);
    }
    QGuiApplication::clipboard()->setText(model_.CopyText(sel.left(), 0, sel.right(), lastRow));
}

// Takes its texts from ColumnClip, not from the system clipboard, and overwrites the leftmost
// selected column including its heading in row 0. Without a full-height selection it does nothing,
// and rows beyond the clip's size keep their content.
void DataTableWindow::PasteColumn() {
    const QRect sel = grid_->SelectionRect();
    const int lastRow = model_.RowCount() - 1;
    if (sel.top() != 1 || sel.bottom() != lastRow) return;
    DataTableModel::Batch batch(model_);
    for (int i = 0; i <= lastRow && i < int(ColumnClip.size()); ++i) model_.SetCell(sel.left(), i, ColumnClip[i]);
}

void DataTableWindow::CopyRange() {
    const QRect sel = grid_->SelectionRect();
    QGuiApplication::clipboard()->setText(model_.CopyText(sel.left(), sel.top(), sel.right(), sel.bottom()));
}

// Starts at (0, 0), so the corner and both kinds of headings are part of the copied text, unlike
// in CopyRange.
void DataTableWindow::CopyAllCells() {
    QGuiApplication::clipboard()->setText(model_.CopyText(0, 0, model_.ColCount() - 1, model_.RowCount() - 1));
}

void DataTableWindow::CopyHeadings() {
    QGuiApplication::clipboard()->setText(model_.CopyText(0, 0, 0, model_.RowCount() - 1));
}

// Only the upper left cell of the selection is passed on; its size does not limit what is pasted.
void DataTableWindow::PasteRange() {
    const QRect sel = grid_->SelectionRect();
    model_.PasteRange(sel.left(), sel.top(), QGuiApplication::clipboard()->text());
}

void DataTableWindow::ClearCells() {
    const QRect sel = grid_->SelectionRect();
    model_.FillCells(sel.left(), sel.top(), sel.right(), sel.bottom(), QString());
}

void DataTableWindow::FillZero() {
    const QRect sel = grid_->SelectionRect();
    model_.FillCells(sel.left(), sel.top(), sel.right(), sel.bottom(), QStringLiteral("0"));
}

void DataTableWindow::DeleteColumns() {
    model_.DeleteColumns(GridSelection.left, GridSelection.right);
    // DataGrid draws its blue lines over the cells and as far as the last column, so the whole
    // viewport is repainted once that column has moved.
    grid_->viewport()->update();
}

void DataTableWindow::DeleteRows() {
    model_.DeleteRows(GridSelection.top, GridSelection.bottom);
    // Rows below the deleted ones move up, and the blue lines have to be drawn again at their new
    // places.
    grid_->viewport()->update();
}

// Changes the heading in column 0 of the top selected row. Cancelling or entering nothing keeps
// the old name, and the encoding check stands before SetCell so that a refused name is not stored.
void DataTableWindow::ChangeItemName() {
    const int row = grid_->SelectionRect().top();
    const auto answer = Msg().input(U("項目一時変更"), U("項目名を入力して下さい"), model_.Cell(0, row));
    if (!answer || answer->isEmpty()) return;
    Codec::encode(*answer);  // a character that cannot be kept is refused with its message
    model_.SetCell(0, row, *answer);
}

}  // namespace kestrow
