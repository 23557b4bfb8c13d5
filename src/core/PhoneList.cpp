#include "PhoneList.h"

#include "Codec.h"
#include "CsvExport.h"
#include "FileUtil.h"
#include "MemoFiles.h"

#include <QFileInfo>

namespace kestrow {

namespace {

// Blanks and control characters; a NUL read from a file is a blank too.
bool isBlank(QChar c) { return c.unicode() <= 32; }

// The export puts "'" before a text holding ":"; such a text reads back without it.
QString withoutExportMark(const QString& field) {
    // Both conditions are needed: "'03:12" becomes "03:12", while "'abc" holds no colon and keeps
    // its apostrophe as typed text.
    if (field.startsWith(QLatin1Char('\'')) && field.mid(1).contains(QLatin1Char(':'))) return field.mid(1);
    return field;
}

}  // namespace

ListRows PhoneList::Empty() {
    ListRows rows{{QStringLiteral("Name"), QStringLiteral("Tel"), QString::fromUtf8("備考")}};
    for (int i = 0; i < 4; ++i) rows.append(QStringList(3, QString()));
    return rows;
}

QStringList PhoneList::SplitCommaText(const QString& line) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype p = 0;
    while (p < n && isBlank(line.at(p))) ++p;
    while (p < n) {
        QString field;
        if (line.at(p) == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (line.at(p) == QLatin1Char('"')) {
                    if (p + 1 < n && line.at(p + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line.at(p++);
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(line.at(p)) && line.at(p) != QLatin1Char(',')) ++p;
            field = line.mid(start, p - start);
        }
        fields.append(field);
        while (p < n && isBlank(line.at(p))) ++p;
        if (p < n && line.at(p) == QLatin1Char(',')) {
            do ++p;
            while (p < n && isBlank(line.at(p)));
        }
    }
    return fields;
}

ListRows PhoneList::FromContent(const QByteArray& content, bool* cut) {
    // The heading line and the entry lines.
    QStringList lines = SplitLines(Codec::decode(content), MaxListRows + 2);
    if (cut) *cut = lines.size() > MaxListRows + 1;
    lines.resize(qMin<qsizetype>(lines.size(), MaxListRows + 1));
    ListRows rows;
    rows.reserve(lines.size());
    for (const QString& line : std::as_const(lines)) {
        QStringList fields = SplitCommaText(line).mid(0, 3);
        while (fields.size() < 3) fields.append(QString());
        fields[0] = withoutExportMark(fields.at(0));
        fields[1] = withoutExportMark(fields.at(1));
        rows.append(fields);
    }
    if (rows.isEmpty()) rows.append(Empty().first());
    if (rows.size() < 2) rows.append(QStringList(3, QString()));
    return rows;
}

QByteArray PhoneList::Content(const ListRows& rows) {
    ListRows lines = rows;
    for (QStringList& row : lines)
        for (QString& cell : row) cell = ListCellText(cell);
    return CsvFileContent(lines);
}

ListRows PhoneList::Load(const QString& path, bool* cut) {
    if (cut) *cut = false;
    const QString resolved = FileUtil::resolvePath(path);
    if (!QFileInfo::exists(resolved)) return Empty();
    return FromContent(FileUtil::readAll(resolved, FileUtil::MaxTextFileBytes), cut);
}

void PhoneList::Save(const ListRows& rows, const QString& path) {
    // The content is built in full before writeAtomic is called, so an exception while building it
    // leaves the file untouched.
    FileUtil::writeAtomic(FileUtil::resolvePath(path), Content(rows));
}

}  // namespace kestrow
