#pragma once
// The page file "Print.Dat" of the data table: while a print preview is open the grid shows one page
// of the table, and the whole table waits in this file, one record per page, until it is put back.
//
// A record is 7076 bytes: the page number (signed 32-bit, little-endian, 1 for the first page) and
// 17 page columns of 32 cells, each cell a length byte and 12 bytes of code page 932 text (the grid
// text cut to its first 12 bytes). Page column c of page p holds grid column (p - 1) * k + c.
#include "DataTableModel.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace kestrow {

struct PrintPageRecord {
    static constexpr int Columns = 17;
    static constexpr int Rows = 32;
    static constexpr int TextBytes = 12;
    static constexpr int CellSize = TextBytes + 1;        // 13
    static constexpr int ColumnSize = Rows * CellSize;     // 416
    static constexpr int Size = 4 + Columns * ColumnSize;  // 7076

    int32_t page = 0;
    // cells[c - 1][r]: page column c (1 to 17), grid row r (0 to 31), as its bytes.
    std::array<std::array<QByteArray, Rows>, Columns> cells;

    static constexpr int CellOffset(int column, int row) { return 4 + (column - 1) * ColumnSize + row * CellSize; }

    QByteArray pack() const;
    // A length byte above 12 reads as 12.
    static PrintPageRecord unpack(const char* image);
    QString text(int column, int row) const;
};

namespace PageFile {

inline const QString FileName = QStringLiteral("Print.Dat");

// The most pages the file holds: a table of every employee (IDs 001 to 999) with its subtotal and
// total columns at one column a page stays below it. A file of more records (7,245,824 bytes) is
// refused unread, and a table that would need more pages is not written.
inline constexpr int MaxPages = 1024;

// The page file of the data folder (DataDir), found without regard to case.
QString Path();

// Pages of a table of `columnCount` grid columns (column 0 included) at `perPage` data columns a page.
int PageCount(int columnCount, int perPage);

// Writes the grid's data columns as pages of `perPage` columns (1 to 17) into a new file at `path`,
// replacing an existing one, then cuts the grid to perPage + 1 columns (page 1). Gives the page
// count. Throws IoError when the file cannot be written, EncodingError for a cell text that code
// page 932 cannot hold, KestrowError when the table needs more than MaxPages pages (the grid is
// then unchanged).
int Save(DataTableModel& grid, int perPage, const QString& path);

// Puts the pages of the file back into the grid (columns 1 on, rows 0 to the grid's last row), erases
// the file and drops the trailing columns without a heading. A page number outside 1 to the file's
// record count is taken as the nearest of them. False, and nothing changes, when there is no file.
// Throws IoError, and nothing changes, when the file holds more than MaxPages records.
bool Restore(DataTableModel& grid, int perPage, const QString& path);

// The number of whole records of the file; 0 when it does not exist. This and ReadPage throw
// IoError for a file of more than MaxPages records.
int RecordCount(const QString& path);

// The first record of the file whose page number is `page`; none when there is none or no file.
std::optional<PrintPageRecord> ReadPage(const QString& path, int page);

}  // namespace PageFile

}  // namespace kestrow
