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

QString ListCellText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            out += c;
        }
    }
    return out;
}

ListRows WordList::Empty() {
    ListRows rows{{QStringLiteral("Words")}};
    for (int i = 0; i < 9; ++i) rows.append({QString()});
    return rows;
}

ListRows WordList::FromContent(const QByteArray& content, bool* cut) {
    QStringList lines = SplitLines(Codec::decode(content), MaxListRows + 1);
    if (cut) *cut = lines.size() > MaxListRows;
    lines.resize(qMin<qsizetype>(lines.size(), MaxListRows));
    ListRows rows{{QStringLiteral("Words")}};
    rows.reserve(lines.size() + 1);
    for (const QString& line : std::as_const(lines)) rows.append({line});
    if (rows.size() < 2) rows.append({QString()});
    return rows;
}

QByteArray WordList::Content(const ListRows& rows) {
    QStringList lines;
    for (qsizetype r = 1; r < rows.size(); ++r) lines.append(ListCellText(rows.at(r).value(0)));
    return JoinLines(lines);
}

ListRows WordList::Load(const QString& path, bool* cut) {
    if (cut) *cut = false;
    const QString resolved = FileUtil::resolvePath(path);
    if (!QFileInfo::exists(resolved)) return Empty();
    return FromContent(FileUtil::readAll(resolved, FileUtil::MaxTextFileBytes), cut);
}

void WordList::Save(const ListRows& rows, const QString& path) {
    FileUtil::writeAtomic(FileUtil::resolvePath(path), Content(rows));
}

bool AddListRow(ListRows& rows) {
    if (rows.size() > MaxListRows) return false;
    rows.append(QStringList(columnsOf(rows), QString()));
    return true;
}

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
