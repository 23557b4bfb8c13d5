/*
 * Splits a wide table into fixed-size page records on disk and later puts it back together. Save
 * writes the columns after column 0 in groups, then narrows the grid to a single group; Restore
 * reads the records, widens the grid and deletes the file. Column 0 is never written, so it has to
 * stay in the grid between the two calls, and both need the same perPage for the columns to land
 * where they were.
 */
#include "PageFile.h"

#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "RecordFile.h"
#include "Records.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace kestrow {

QByteArray PrintPageRecord::pack() const {
    QByteArray image(Size, '\0');
    RecordBytes::writeInt32(image, 0, page);
    for (int c = 1; c <= Columns; ++c)
        for (int r = 0; r < Rows; ++r) RecordBytes::writeStr(image, CellOffset(c, r), TextBytes, cells[c - 1][r]);
    return image;
}

PrintPageRecord PrintPageRecord::unpack(const char* image) {
    PrintPageRecord record;
    record.page = RecordBytes::readInt32(image, 0);
    for (int c = 1; c <= Columns; ++c)
        for (int r = 0; r < Rows; ++r) record.cells[c - 1][r] = RecordBytes::readStr(image, CellOffset(c, r), TextBytes);
    return record;
}

// Columns count from 1 and rows from 0; a position outside the record gives an empty text.
QString PrintPageRecord::text(int column, int row) const {
    if (column < 1 || column > Columns || row < 0 || row >= Rows) return {};
    return Codec::decode(cells[column - 1][row]);
}

namespace PageFile {

namespace {

// Refuses a file beyond the file's own bound before it is read.
void CheckBound(const QString& path) {
    const QString file = FileUtil::resolvePath(path);
    constexpr qint64 maxBytes = qint64(MaxPages) * PrintPageRecord::Size;
    if (FileUtil::sizeOf(file) > maxBytes)
        throw IoError(QStringLiteral("%1 を読み込めません（%2 ページを超えています）").arg(QDir::toNativeSeparators(file)).arg(MaxPages));
}

}  // namespace

QString Path() { return FileUtil::resolve(DataDir, FileName); }

// Column 0 is not counted, and a partly filled last page counts as a whole one: 8 columns at 3 per
// page leave 7, so 7 / 3 = 2 and the remainder adds a third.
int PageCount(int columnCount, int perPage) {
    if (perPage < 1) return 0;
    const int data = std::max(0, columnCount - 1);
    return data / perPage + (data % perPage != 0 ? 1 : 0);
}

int Save(DataTableModel& grid, int perPage, const QString& path) {
    const int k = std::clamp(perPage, 1, PrintPageRecord::Columns);
    const int columns = grid.ColCount();
    const int rows = std::min(grid.RowCount(), PrintPageRecord::Rows);
    const int pages = PageCount(columns, k);
    if (pages > MaxPages)
        throw KestrowError(QStringLiteral("表が %1 ページを超えるため、ページに分けられません（１ページ %2 列で %3 ページ）")
                               .arg(MaxPages)
                               .arg(k)
                               .arg(pages));
    QByteArray content;
    content.reserve(qsizetype(pages) * PrintPageRecord::Size);
    for (int p = 1; p <= pages; ++p) {
        PrintPageRecord record;
        record.page = p;
        for (int c = 1; c <= k; ++c) {
            // With 3 columns per page, page 2 starts at grid column (2 - 1) * 3 + 1 = 4.
            const int g = (p - 1) * k + c;
            if (g >= columns) break;
            for (int r = 0; r < rows; ++r) record.cells[c - 1][r] = Codec::encode(grid.Cell(g, r)).left(PrintPageRecord::TextBytes);
        }
        content += record.pack();
    }
    // Written before the grid loses its columns, so a throw here leaves the table whole.
    RecordFile::rewrite(path, content);
    grid.SetColCount(k + 1);
    return pages;
}

bool Restore(DataTableModel& grid, int perPage, const QString& path) {
    if (!QFile::exists(path)) return false;
    const int k = std::clamp(perPage, 1, PrintPageRecord::Columns);
    CheckBound(path);
    const QList<PrintPageRecord> records = RecordFile::readAll<PrintPageRecord>(path);
    const int n = static_cast<int>(records.size());
    const int rows = std::min(grid.RowCount(), PrintPageRecord::Rows);
    {
        DataTableModel::Batch batch(grid);
        // Sized for full pages at first: 3 records of 3 columns give 10 grid columns, and the trim
        // below brings a table of 7 data columns back to 8.
        grid.SetColCount(n * k + 1);
        for (const PrintPageRecord& record : records) {
            // A page number outside 1 to n would address columns beyond the grid just sized.
            const int page = std::clamp<int32_t>(record.page, 1, std::max(n, 1));
            for (int c = 1; c <= k; ++c)
                for (int r = 0; r < rows; ++r) grid.SetCell((page - 1) * k + c, r, record.text(c, r));
        }
        // Only the empty columns at the end go: a column without a heading inside the table stays.
        int last = grid.ColCount() - 1;
        while (last >= 1 && grid.Cell(last, 0).isEmpty()) --last;
        grid.SetColCount(last + 1);
    }
    // A failed removal matters only if the file is still there; the grid is already restored by
    // then.
    if (!QFile::remove(path) && QFile::exists(path))
        throw IoError(QStringLiteral("%1 を削除できません").arg(QDir::toNativeSeparators(path)));
    FileUtil::ForgetReads();
    return true;
}

int RecordCount(const QString& path) {
    CheckBound(path);
    return static_cast<int>(RecordFile::readWholeRecords(path, PrintPageRecord::Size).size() / PrintPageRecord::Size);
}

// The page is matched by its stored number, not by its position in the file.
std::optional<PrintPageRecord> ReadPage(const QString& path, int page) {
    CheckBound(path);
    return RecordFile::findFirst<PrintPageRecord>(path, [page](const PrintPageRecord& r) { return r.page == page; });
}

}  // namespace PageFile

}  // namespace kestrow
