#pragma once
// The phone list "Phone.csv": three columns (name, telephone, remark), the heading row as the first
// line, every line in the grid CSV line format.
#include "WordList.h"

#include <QByteArray>

namespace kestrow {

inline const QString PhoneListFileName = QStringLiteral("Phone.csv");

class PhoneList {
public:
    // The empty list: headings "Name", "Tel", "備考" and four empty rows.
    static ListRows Empty();
    // The fields of one line: blanks and control characters between fields are skipped; a field in
    // double quotes runs to its closing quote, two quotes inside standing for one; any other field
    // runs to the next blank, control character or ","; a NUL counts as a blank.
    static QStringList SplitCommaText(const QString& line);
    // The rows of the file's content: the first three fields of each line (fewer are filled with
    // empty cells); a leading "'" that the export put before a name or telephone text holding ":"
    // is taken off again. An empty content gives the empty headings and one empty row. A NUL byte
    // is read as a blank. At most MaxListRows rows below the heading row are read; `cut`, when
    // given, tells whether the content holds more lines.
    static ListRows FromContent(const QByteArray& content, bool* cut = nullptr);
    // Every row from the heading row as one CSV line ending with CR LF, in code page 932; a line
    // break in a cell is written as a blank, so every row stays one line.
    static QByteArray Content(const ListRows& rows);
    // The file's rows; the empty list when the file does not exist. `cut` as for FromContent.
    static ListRows Load(const QString& path = PhoneListFileName, bool* cut = nullptr);
    // Writes the whole file; throws IoError on failure, leaving the old file whole.
    static void Save(const ListRows& rows, const QString& path = PhoneListFileName);
};

}  // namespace kestrow
