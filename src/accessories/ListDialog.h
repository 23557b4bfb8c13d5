#pragma once
// What the word list and the phone list share: the editable grid under a heading row, its cell
// drawing, and the commands save, hand-over, copy, paste, add, delete, up and down.
#include "WordList.h"

#include <QDialog>
#include <QTableWidget>

class QMenu;

namespace kestrow {

class PanelButton;

// The grid: a heading row and the entry rows below it; grid row r (1 the first entry) is table row r - 1.
class ListGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    // Takes a cell text that is being typed into the grid.
    void CommitOpenEditor();
};

class ListDialog : public QDialog {
    Q_OBJECT
public:
    ListGrid* Grid() const { return grid_; }
    ListRows Rows() const;
    void SetRows(const ListRows& rows);
    // The grid row of the selection's top (1 the first entry row).
    int SelectedRow() const;
    QString TopLeftText() const;

    void SaveCommand();
    void HandOver();   // the top-left cell to the memo editor, or to the clipboard for a sticky note
    void CopyCell();
    void PasteCell();
    void AddRow();
    void DeleteRow();
    void MoveUp();
    void MoveDown();
    QMenu* PopupMenu() const { return popup_; }

protected:
    ListDialog(QWidget* owner, const QString& saveHint, const char* handOverName);
    // The file's rows; `cut` tells whether the file holds more than MaxListRows.
    virtual ListRows LoadRows(bool* cut) = 0;
    virtual void SaveRows(const ListRows& rows) = 0;
    virtual QString FileName() const = 0;
    void showEvent(QShowEvent* event) override;

    ListGrid* grid_ = nullptr;

private:
    void Apply(ListRows rows);
    QModelIndex TopLeft() const;

    QMenu* popup_ = nullptr;
    // False while the grid does not hold all of the file (the file was cut or could not be read):
    // saving would then lose what the grid lacks, and asks first.
    bool whole_ = true;
};

}  // namespace kestrow
