#pragma once
// The data table's model: a grid of texts with one fixed row (column headings, row 0) and one fixed
// column (row headings, column 0), filled from the pay records of the data folder and never written
// back. It holds the views (month, fixed pay, one employee's year or month), the all-categories mode,
// the recalculation of totals and subtotals, sorting, and the selection boxes of the window's panel.
//
// Cells are addressed as (column, row) with the headings at 0. As a QAbstractTableModel it shows the
// data cells: model row r-1, column c-1 is cell (c, r); the headings are its header data.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <functional>

namespace kestrow {

// The texts and states of the selection boxes of the data table's panel. The window moves them in
// before each handler and shows them again after it.
struct DataTablePanel {
    QString year;        // year box
    QString month;       // month box
    QString category;    // category box
    QString id;          // ID box
    QString name;        // name box (up to 20 characters)
    QString state;       // the category's display name
    QStringList idList;  // the ID box's list
    bool singleMonth = false;     // one employee's single month instead of the year
    bool allCategories = false;   // the all-categories box
    bool categoryShown = true;    // category box and its label shown (hidden in all-categories mode)
    bool bonusShown = false;      // bonus-premium button shown, its menu item enabled
    QString caption;              // the window caption
};

class DataTableModel : public QAbstractTableModel {
    Q_OBJECT
signals:
    // The current cell moves to (column, row); scrolled to the top-left cell when asked.
    void CurrentCellRequested(int col, int row);
    void ScrollToTopLeft();
    // A column or row delete has run: the edit commands are disabled again.
    void EditMenusDisabled();
    // The ID box's list drops down (after "ID を選択してね").
    void IdListDropDown();
    // A rebuild starts and ends (the window shows the hourglass between them).
    void Busy(bool busy);
    // Cell (0, 0) changed (also after every reset).
    void CornerChanged();

public:
    explicit DataTableModel(QObject* parent = nullptr);

    // Month texts of the month box, in order.
    static const QStringList& MonthItems();
    // The row headings that a row heading press never selects and a row delete never removes.
    static bool IsProtectedHeading(const QString& heading);

    // ---- The grid ------------------------------------------------------------------------
    int ColCount() const { return static_cast<int>(cols_.size()); }
    int RowCount() const { return rowCount_; }
    void SetColCount(int n);
    void SetRowCount(int n);
    // Empty outside the grid; a write outside the grid is dropped.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Removes the cell of every row from column `col`; later columns move left (count unchanged:
    // an empty column is added at the end).
    void RemoveColumnShift(int col);
    void RemoveRowShift(int row);

    // Changes made inside an edit batch reach the view once, as a reset, when the outermost ends.
    bool InBatch() const { return batch_ > 0; }
    class Batch {
    public:
        explicit Batch(DataTableModel& m);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        DataTableModel& m_;
    };

    // ---- Special rows and subtotal columns (0 when absent) ----------------------------------
    int PayTotalRow = 0;
    int DeductTotalRow = 0;
    int NetPayRow = 0;
    int TaxableRow = 0;
    int HoursRow = 0;
    int WorkDaysRow = 0;
    int AbsenceRow = 0;
    int PaidLeaveRow = 0;
    int HealthRow = 0;
    int PensionRow = 0;
    int FirstHalfCol = 0;
    int AllMonthsCol = 0;
    int BonusTotalCol = 0;
    int YearTotalCol = 0;

    // Result of the last selection check; name of the employee last chosen by ID; the name box's
    // text when the year view was last built.
    bool SelectionOk = true;
    QString SelectedName;
    QString ShownName;

    DataTablePanel panel;

    // True when the grid shows one employee's year (cell (0, 0) ends in "殿").
    bool IsPersonView() const;
    // The three-digit ID of the employee whose record a data column was built from, while the
    // column's heading is still the name it was built with; empty for any other column (a total, a
    // pasted or renamed column, a column of the year view).
    QString ColumnEmployeeId(int col) const;

    // ---- Table model -----------------------------------------------------------------------
    void SetRowHeadings();
    void ResetGrid();
    void FindSpecialRows();
    void FindInsuranceRows();
    void FindSubtotalColumns();

    // The month view, or the fixed-pay view for the month "固定給".
    void ShowMonthView();
    void LoadMonthTable();
    void SortColumnsByRow(int row);
    void LoadFixedPayTable();
    // The month of the IDs of the ID list, in list order, of every category.
    void LoadMonthTableForIds();
    // One employee's year, or month when panel.singleMonth.
    void ShowPersonView();
    void LoadPersonYear();
    void LoadPersonMonth();
    void AllCategoriesClicked();
    // "再計算": amounts regrouped, the columns' totals and the total column again.
    void Recalculate();
    void RecalcColumns();
    void ComputeTotals();
    void SortColumnsDescending(int row);

    // ---- Selection boxes --------------------------------------------------------------------
    void YearChanged();
    void MonthChanged();
    // `itemSelected` false for a typed text, which changes nothing.
    void CategoryChanged(bool itemSelected);
    void LoadIdList();
    // The ID box's text after a change: digits only; three digits load the employee. Returns true
    // when a longer text was cut to three characters (the window selects them).
    bool IdChanged();
    void SelectId();
    void MonthSpinDown();
    void MonthSpinUp();
    void IdSpinDown();
    void IdSpinUp();

    bool CheckCategoryYear();
    bool CheckMonth();
    bool CheckId();

    // ---- Grid editing -----------------------------------------------------------------------
    // Removes columns left to right (the column delete), then finds the subtotal columns again.
    void DeleteColumns(int left, int right);
    // Removes rows top to bottom (the row delete); nothing for a protected heading, row 0 or rows
    // that no longer exist.
    void DeleteRows(int top, int bottom);
    // Clipboard text of the rectangle: cells joined by tabs, every row followed by "\r".
    QString CopyText(int left, int top, int right, int bottom) const;
    // Pastes clipboard text with its top-left field at (col, row).
    void PasteRange(int col, int row, const QString& text);
    // Writes the text into every cell of the rectangle.
    void FillCells(int left, int top, int right, int bottom, const QString& text);

    // ---- QAbstractTableModel ---------------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    friend class Batch;
    void changed(int col, int row);
    void setGenericHeadings();
    // Sum of rows of columns [first, last] except `skip` columns, per row in [1, lastRow].
    void writeColumnSums(int target, int first, int last, int lastRow, const QList<int>& skip);
    QStringList readIdsOfCategory(bool allCategories) const;
    // Column `col` shows the record of the employee with the ID (its heading is set already).
    void setColumnEmployee(int col, int32_t id);

    // One column of the grid. A text comes from `cells` unless its row is in `lazy`: then it is read
    // from a record image when asked for (rows 1 to 27 the pay record's values, rows 28 to 31 the
    // work-day record's four day texts), so a view of many columns builds no texts it never shows.
    struct Column {
        QStringList cells;
        quint64 lazy = 0;
        QByteArray pay;  // shared with the file content read once for the view
        qsizetype payAt = 0;
        QByteArray work;
        qsizetype workAt = 0;
        QString employeeId;       // the employee the column was built from, and
        QString employeeHeading;  // its heading then
        bool blank = true;        // rows 1 and below hold no text and read nothing from a record
        bool written = false;     // a row below 0 of `cells` may hold a text (else every one is null)

        explicit Column(int rows = 0) : cells(rows) {}
        QString get(int row) const;
        void set(int row, const QString& text);
        bool isLazy(int row) const { return row < 64 && (lazy >> row & 1u); }
        // Rows 1 to 27 from the pay record image at `at`, rows 28 to 31 from the work-day record.
        void fromPay(const QByteArray& file, qsizetype at);
        void fromWork(const QByteArray& file, qsizetype at);
        // Every row's text into `cells`.
        void materialize();
        // Whole yen of the row's text for the totals.
        int32_t amount(int row) const;
    };
    int32_t CellAmount(int col, int row) const;

    QList<Column> cols_;
    int rowCount_ = 1;
    int batch_ = 0;
};

// Whole yen of an amount cell for the totals: as ParseAmount, with leading blanks ignored (a column
// sorted by a row is padded with blanks in front), so a refund keeps its minus.
int32_t TotalAmount(const QString& text);

}  // namespace kestrow
