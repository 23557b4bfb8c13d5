#pragma once
// The totals table: one year's pay records added up per employee category for a chosen period,
// item by item. A grid of 7 columns and 27 rows: row 0 the headings (cell (0, 0) the period),
// column 0 the item labels, columns 1 to 5 the categories and column 6 their sum. Nothing typed into
// it is stored; it only reads the yearly pay file.
//
// Cells are addressed the way the grid shows them: column first, then row. The sums are held in
// 64 bits, so a yearly total of all categories is shown whole even where it passes a 32-bit amount.
#include "Records.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace kestrow {

class TotalsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 7;
    static constexpr int RowCount = 27;
    static constexpr int CategoryCount = 5;
    static constexpr int SumColumn = 6;
    // Rows with a meaning of their own.
    static constexpr int CommutingRow = 11;       // "非課税通勤手当"
    static constexpr int PayTotalRow = 12;        // "《支給額合計》"
    static constexpr int DeductionTotalRow = 24;  // "《控除額合計》"
    static constexpr int NetPayRow = 25;          // "《差引支給額》"
    static constexpr int PayLessCommutingRow = 26;  // "支給額－通勤手当"

    // Sums indexed by category 1 to 5 (index c - 1) and item 1 to 27 (index k - 1).
    using Totals = std::array<std::array<int64_t, PayRecord::ValueCount>, CategoryCount>;

    explicit TotalsModel(QObject* parent = nullptr);

    // Qt model: every cell of the grid, editable (when editing is on) outside row 0 and column 0.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    static bool IsAmountCell(int column, int row) { return column >= 1 && column < ColumnCount && row >= 1 && row < RowCount; }

    // In-place editing of the amount cells.
    bool EditingEnabled() const { return editing_; }
    void SetEditingEnabled(bool on) { editing_ = on; }

    // The item labels into column 0 from the item names of the totals ("区分合計", read here into
    // CategoryKey and ItemNames), and "合計" into cell (6, 0).
    void LoadRowLabels();
    // Cells (1, 0) to (5, 0): the first 14 bytes of the categories' display names, or "区分" + n.
    void SetColumnHeadings(bool displayNames);
    // Cell (0, 0): the period text, with "月" after a text of at most 2 bytes.
    void SetPeriodLabel(const QString& periodText);
    // Empties columns 1 to 6 of rows 1 to 26.
    void ClearAmounts();

    // Whether a record of the given month text belongs to the chosen period.
    static bool PeriodIncludes(const QString& periodText, const QByteArray& monthBytes);
    // The sums of amounts 1 to 26 of the records in the period, per category. Amount 27 is not used;
    // a record whose category text is not "1" to "5" is passed over.
    static Totals SumRecords(const QList<PayRecord>& records, const QString& periodText);
    // The same of the whole record images of a pay file as read, each looked at in place.
    static Totals SumImages(const QByteArray& bytes, const QString& periodText);
    // Reads the yearly pay file of the year (none: every sum is 0) and fills columns 1 to 6 of rows
    // 1 to 26: row 26 is row 12 minus row 11, column 6 the sum of columns 1 to 5.
    void ComputeTotals(const QString& yearText, const QString& periodText);
    void ShowTotals(const Totals& totals);

    // After typed corrections: rows 1 to 11 read and written back (empty gives "0"), their sum into
    // row 12, rows 13 to 23 added into row 24, row 25 := 12 − 24, row 26 := 12 − 11, and column 6.
    void Recalculate();

    // Empties, or writes "0" into, the amount cells of columns left to right and rows top to bottom
    // (a reversed range changes nothing). Row 0 and column 0 are never touched.
    void ClearRange(int left, int top, int right, int bottom);
    void ZeroRange(int left, int top, int right, int bottom);

    // Labels that "項目一時変更" does not offer to change.
    static bool IsFixedLabel(const QString& label);

    // The amount text of a cell as a 64-bit value: the digits of the text as ParseAmount picks them,
    // "-" in front negating; "無効な入力です" and 0 when the text cannot be taken.
    static int64_t CellAmount(const QString& text);
    // Whole yen with thousands separators, for the 64-bit sums.
    static QString FormatAmount(int64_t value);
    // The first amount cell whose sum does not fit a 32-bit amount text, or an empty text.
    QString FirstOutOfRangeSum() const;

    // Rows 0 to 26, all 7 columns, for the grid CSV export.
    QList<QStringList> CsvRows() const;

private:
    void WriteColumnSums();
    void AnnounceAmounts();

    std::array<std::array<QString, RowCount>, ColumnCount> cells_;
    bool editing_ = false;
};

// The printed title of the totals: the year, "年 ", and the period with "月　" after a text of at most
// 2 bytes.
QString TotalsPrintTitle(const QString& yearText, const QString& periodText);

// Where the printed table lies on the page, in printer dots. Widths and heights are the grid's on
// screen; sx and sy the printer's dots per inch over the screen's; s the screen scale.
struct TotalsPrintLayout {
    int c0 = 0;        // column 0
    int cw = 0;        // a data column
    int width = 0;     // the whole table
    int inset = 0;     // right inset of an amount
    int x0 = 0;        // left edge
    int pitch = 0;     // row pitch
    int y0 = 0;        // table top
    int titleTop = 0;
};
TotalsPrintLayout LayoutTotalsPage(const std::array<int, TotalsModel::ColumnCount>& columnWidths, bool a4,
                                   double sx, double sy, double s);

}  // namespace kestrow
