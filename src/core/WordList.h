#pragma once
// The word list "Words.txt" and the row commands that the word list and the phone list share.
// A list is held as grid rows: row 0 the heading row, rows 1 and on the entries, every row with
// the list's number of cells.
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrow {

using ListRows = QList<QStringList>;

// The list files are opened by bare name, in the current directory.
inline const QString WordListFileName = QStringLiteral("Words.txt");

// A cell text as the list files can hold it: one line. Every line break (CR LF, CR or LF) becomes
// one blank, so a pasted two-line address stays one cell of one row when the file is read back.
QString ListCellText(const QString& text);

class WordList {
public:
    // The empty list: heading "Words" and nine empty rows.
    static ListRows Empty();
    // The rows of the file's content: heading "Words", one row per line, at least one entry row.
    static ListRows FromContent(const QByteArray& content);
    // One line per entry row, each ending with CR LF, in code page 932 (line breaks in a cell as blanks).
    static QByteArray Content(const ListRows& rows);
    // The file's rows; the empty list when the file does not exist.
    static ListRows Load(const QString& path = WordListFileName);
    // Writes the entry rows as the whole file; throws IoError on failure, leaving the old file whole.
    static void Save(const ListRows& rows, const QString& path = WordListFileName);
};

// Row commands. `row` is the grid row (1 the first entry). A list keeps its heading and one entry row.
// Appends one empty row.
void AddListRow(ListRows& rows);
// Deletes the row; the only entry row is emptied instead.
void DeleteListRow(ListRows& rows, int row);
// Swaps the row with the one above (not the first entry row) or below (not the last row).
// False when nothing moved.
bool MoveListRowUp(ListRows& rows, int row);
bool MoveListRowDown(ListRows& rows, int row);

}  // namespace kestrow
