/*
 * Turns grid rows into quoted CSV text and encodes it as a whole before the file is written.
 */
#include "CsvExport.h"

#include "Codec.h"
#include "FileUtil.h"

namespace kestrow {

namespace {

QString quoted(const QString& field) { return QLatin1Char('"') + field + QLatin1Char('"'); }

QString quotesDoubled(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

}  // namespace

QString EscapeExportText(const QString& text) {
    // The apostrophe goes in first, then the quotes are doubled: 9:00 "A" becomes '9:00 ""A"".
    return quotesDoubled(text.contains(QLatin1Char(':')) ? QLatin1Char('\'') + text : text);
}

QString CsvLine(const QStringList& cells) {
    QString line;
    // Stops before the last cell; a row without cells gives an empty line.
    for (qsizetype k = 0; k + 1 < cells.size(); ++k) line += quoted(EscapeExportText(cells.at(k))) + QLatin1Char(',');
    // The last field takes the cell as it is, only its double quotes doubled so the line stays whole.
    if (!cells.isEmpty()) line += quoted(quotesDoubled(cells.last()));
    return line;
}

QByteArray CsvFileContent(const QList<QStringList>& rows) {
    QString content;
    for (const QStringList& row : rows) content += CsvLine(row) + QStringLiteral("\r\n");
    return Codec::encode(content);
}

void WriteCsvFile(const QString& path, const QList<QStringList>& rows) {
    // The content is complete before writeAtomic starts, so an EncodingError leaves the existing
    // file untouched.
    FileUtil::writeAtomic(FileUtil::resolvePath(path), CsvFileContent(rows));
}

}  // namespace kestrow
