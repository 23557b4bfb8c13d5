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

// The most entry rows a list holds, far more than anyone keeps in a word or phone list: a file is read
// up to them (the lines after them are not read), and no row is added beyond them.
inline constexpr int MaxListRows = 10000;

// A cell text as the list files can hold it: one line. Every line break (CR LF, CR or LF) becomes
// one blank, so a pasted two-line address stays one cell of one row when the file is read back.
QString ListCellText(const QString& text);

class WordList {
public:
    // The empty list: heading "Words" and nine empty rows.
    static ListRows Empty();
    // The rows of the file's content: heading "Words", one row per line (at most MaxListRows), at
    // least one entry row. `cut`, when given, tells whether the content holds more lines.
    static ListRows FromContent(const QByteArray& content, bool* cut = nullptr);
    // One line per entry row, each ending with CR LF, in code page 932 (line breaks in a cell as blanks).
    static QByteArray Content(const ListRows& rows);
    // The file's rows; the empty list when the file does not exist. `cut` as for FromContent.
    static ListRows Load(const QString& path = WordListFileName, bool* cut = nullptr);
    // Writes the entry rows as the whole file; throws IoError on failure, leaving the old file whole.
    static void Save(const ListRows& rows, const QString& path = WordListFileName);
};

// Row commands. `row` is the grid row (1 the first entry). A list keeps its heading and one entry row.
// Appends one empty row; false (nothing added) when the list holds MaxListRows entry rows.
bool AddListRow(ListRows& rows);
// Deletes the row; the only entry row is emptied instead.
void DeleteListRow(ListRows& rows, int row);
// Swaps the row with the one above (not the first entry row) or below (not the last row).
// False when nothing moved.
bool MoveListRowUp(ListRows& rows, int row);
bool MoveListRowDown(ListRows& rows, int row);

}  // namespace kestrow
