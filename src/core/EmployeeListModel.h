#pragma once
// The employee list: the register entries of one category ("Info.dat", names from "Name.Dat"), one
// row per employee in ID order, numbered 1, 2, ... It never writes the files; rows removed here are
// removed from the list only, until it is loaded again.
//
// The grid has 13 columns and a heading row. As a Qt model its rows are the data rows (grid row r is
// model row r - 1) and the heading row is the horizontal header; the row numbers of grid column 0
// are also the vertical header.
#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace kestrow {

class EmployeeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 13;
    static constexpr int NumberColumnWidth = 37;  // column 0, before scaling

    explicit EmployeeListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The headings of row 0: none over the numbers, then "ID" to "備考".
    static QStringList Headings();

    // Grid rows, the heading row included, and one cell of the grid (column, grid row).
    int GridRowCount() const { return int(rows_.size()) + 1; }
    QString Cell(int column, int gridRow) const;

    // Empties columns 1 to 12 of every data row, then loads the list when the category text is an
    // integer.
    void ReloadList(const QString& categoryText);
    // CategoryEmployeeCount := the records of the category in "Info.dat". No such record: one empty
    // data row. Otherwise one row per record, by ID ascending as texts (records of the same ID in
    // file order), each showing the record that was found for the category. A missing file leaves
    // the rows as they are.
    void LoadList(const QString& categoryText);

    // "行削除" on grid row r (1 and below): a single data row is emptied, number included; otherwise
    // the row is dropped and the rows below move up and are numbered again. The count stays.
    void RemoveRow(int gridRow);

    // Every grid row, headings included, all 13 columns, for the grid CSV export.
    QList<QStringList> CsvRows() const;

private:
    // A data row: its number and where its texts are read from when shown (the cells are made from
    // the records as they were loaded, only when asked for).
    struct Row {
        QString number;       // column 0
        qsizetype info = -1;  // offset of its record in info_; -1: columns 1 to 12 are empty
        qsizetype name = -1;  // offset of its ID's record in names_; -1: no name
    };
    QString Text(const Row& row, int column) const;
    QStringList Texts(const Row& row) const;
    void Renumber();
    QList<Row> rows_;
    QByteArray info_;  // "Info.dat" and "Name.Dat" as the list was loaded
    QByteArray names_;
};

// Printing the list in two passes: pass 1 prints columns 0 to 7, pass 2 columns 0, 1, 2 and 8 to 12;
// both print the same number of pages.
namespace EmployeeListPrint {

// The grid columns of pass 1 or 2.
QList<int> PassColumns(int pass);
// The columns whose texts start at their left edge (+ inset) instead of being centred.
bool LeftAligned(int pass, int column);
// The width the columns of a pass may take on screen: Round(S × 1000) on A4, Round(S × 840) on B5.
int WidthLimit(bool a4, double s);
// Whether the screen widths of the pass's columns add up to at most the limit.
bool PassFits(const std::array<int, EmployeeListModel::ColumnCount>& widths, int pass, int limit);
// Rows on a page: Trunc(Round(S × 480) / h) on B5, Trunc(Round(S × 570) / h) on A4, h the screen
// height of a data row; 0 when a row does not fit the band at all (or h is not positive).
int RowsPerPage(bool a4, double s, int rowHeight);
// Pages of one pass for n data rows at rpp rows a page (rpp > 0).
int PageCount(int dataRows, int rowsPerPage);
// The rows printed on page I (1 to pages) of a pass: rpp, on the last page the rest when there is one.
int RowsOnPage(int page, int dataRows, int rowsPerPage);
// Grid row of the N-th printed row (1 to RowsOnPage) of page I.
inline int GridRowOf(int page, int n, int rowsPerPage) { return (page - 1) * rowsPerPage + n; }

}  // namespace EmployeeListPrint

}  // namespace kestrow
