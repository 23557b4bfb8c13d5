#pragma once
// The grid CSV line format that the data table, the totals table, the employee list and the phone
// list write.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrow {

// A cell prepared as a CSV field: "'" in front when it holds ":", double quotes doubled.
QString EscapeExportText(const QString& text);

// One grid row as a CSV line (without the line end): every cell in double quotes, separated by
// commas; every cell but the last escaped for export, the last one with its double quotes doubled.
QString CsvLine(const QStringList& cells);
// The whole CSV file content of a grid: every row a line ending in CR LF, code page 932.
QByteArray CsvFileContent(const QList<QStringList>& rows);
// Writes that content as the whole file (beside it, then renamed over it); throws IoError on
// failure, leaving the old file whole.
void WriteCsvFile(const QString& path, const QList<QStringList>& rows);

}  // namespace kestrow
