/*
 * Turns the word file into grid rows and back, and edits such rows in place. Load falls back to
 * Empty for a missing file and otherwise decodes through FromContent; Save encodes through Content
 * and replaces the file in one step.
 */
#include "WordList.h"

#include "Codec.h"
#include "FileUtil.h"
#include "MemoFiles.h"

#include <QFileInfo>

namespace kestrow {

namespace {

// A list without rows counts as one column, so that a row appended to it still has a cell.
int columnsOf(const ListRows& rows) { return rows.isEmpty() ? 1 : int(rows.first().size()); }

}  // namespace

ListRows WordList::Empty() {
    ListRows rows{{QStringLiteral("Words")}};
    for (int i = 0; i < 9; ++i) rows.append({QString()});
    return rows;
}

ListRows WordList::FromContent(const QByteArray& content) {
    ListRows rows{{QStringLiteral("Words")}};
    for (const QString& line : SplitLines(Codec::decode(content))) rows.append({line});
    // Content without lines would leave the heading alone, with no row to type in.
    if (rows.size() < 2) rows.append({QString()});
    return rows;
}

QByteArray WordList::Content(const ListRows& rows) {
    QStringList lines;
    for (qsizetype r = 1; r < rows.size(); ++r) lines.append(rows.at(r).value(0));
    return JoinLines(lines);
}

ListRows WordList::Load(const QString& path) {
    const QString resolved = FileUtil::resolvePath(path);
    if (!QFileInfo::exists(resolved)) return Empty();
    return FromContent(FileUtil::readAll(resolved, FileUtil::MaxTextFileBytes));
}

void WordList::Save(const ListRows& rows, const QString& path) {
    FileUtil::writeAtomic(FileUtil::resolvePath(path), Content(rows));
}

void AddListRow(ListRows& rows) { rows.append(QStringList(columnsOf(rows), QString())); }

void DeleteListRow(ListRows& rows, int row) {
    if (row < 1 || row >= rows.size()) return;
    // Size 2 is the heading plus the last entry, whose cells are emptied so the grid keeps a row.
    if (rows.size() == 2) {
        rows[1] = QStringList(columnsOf(rows), QString());
        return;
    }
    rows.removeAt(row);
}

bool MoveListRowUp(ListRows& rows, int row) {
    if (row <= 1 || row >= rows.size()) return false;
    rows.swapItemsAt(row, row - 1);
    return true;
}

bool MoveListRowDown(ListRows& rows, int row) {
    if (row < 1 || row + 1 >= rows.size()) return false;
    rows.swapItemsAt(row, row + 1);
    return true;
}

}  // namespace kestrow
