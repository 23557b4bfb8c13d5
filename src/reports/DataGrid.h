#pragma once
// The data table's grid: a table view of the DataTableModel whose headers are the fixed row and
// column. Cells are drawn right-aligned, headings centred (or not at all when "DataGrid" "PayRow" is
// false), with blue lines at the pay total, deduction total and net pay rows. Presses on the headings
// and the corner are reported as cells of row or column 0 and select nothing by themselves; keys and
// the editor's keys go to the window first.
#include <QTableView>
#include <functional>

class QLineEdit;

namespace kestrow {

class DataTableModel;

class DataGrid : public QTableView {
    Q_OBJECT
signals:
    // A mouse press on cell (col, row) (row 0: a column heading, col 0: a row heading), after the
    // grid has moved its own selection for a data cell; and the release that ends it.
    void CellPressed(int col, int row, Qt::MouseButton button);
    void CellReleased(Qt::MouseButton button);
    void ContextMenuAt(const QPoint& globalPos);

public:
    explicit DataGrid(DataTableModel* model, QWidget* parent = nullptr);

    DataTableModel* Model() const { return model_; }

    // The grid's own selection in grid coordinates: left and right column, top and bottom row. The
    // current cell alone when nothing is selected.
    QRect SelectionRect() const;
    void SelectRect(int left, int top, int right, int bottom);
    int CurrentCol() const;
    int CurrentRow() const;
    // Moves the current cell (selecting it alone).
    void SetCurrentCell(int col, int row);
    void ScrollTopLeft();

    // Cell editing on or off; the open editor, if any.
    void SetEditing(bool on);
    bool Editing() const { return editing_; }
    QLineEdit* OpenEditor() const { return editor_; }
    // Writes the open editor's text into its cell and closes it.
    void CommitEditor();

    // Column 0 and the data columns; every row, the heading row included.
    void SetSizes(int headingWidth, int columnWidth, int rowHeight);

    // Handles a key of the grid or of its editor; true when it was taken. Set by the window.
    std::function<bool(QKeyEvent*)> KeyDown;
    // A character typed while not editing; true when it was taken.
    std::function<bool(const QString&)> KeyPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class DataGridDelegate;
    void paintCorner(QWidget* corner);

    DataTableModel* model_;
    QWidget* corner_ = nullptr;
    QLineEdit* editor_ = nullptr;
    QLineEdit* createdEditor_ = nullptr;  // the delegate's last editor
    bool editing_ = false;
};

}  // namespace kestrow
