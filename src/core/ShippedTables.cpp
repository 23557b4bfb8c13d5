/*
 * Turns three tab-separated text tables into the packed binary files that go into the program
 * folder. buildAll reads each source and passes its bytes to one of the table builders, which
 * hands the shared build routine its column headings and a function that packs one row. That
 * function reads its fields through a Source, which knows the file name and line, so a bad field
 * stops the run with an error that says where it is. Packed records are joined in source order
 * with nothing between them.
 */
#include "ShippedTables.h"

#include "FileUtil.h"
#include "Records.h"

#include <QFileInfo>
#include <QList>
#include <charconv>
#include <functional>

namespace kestrow {

namespace ShippedTables {

namespace {

using Row = QList<QByteArray>;

class Source {
public:
    Source(const QString& name, int line) : name_(name), line_(line) {}

    [[noreturn]] void fail(const QString& what) const {
        throw TableError(QStringLiteral("%1:%2: %3").arg(name_).arg(line_).arg(what));
    }

    // The whole field must be the number: "12x" stops at the "x" and fails, as do a leading space,
    // a plus sign and a value beyond 32 bits.
    int32_t integer(const QByteArray& field) const {
        int32_t v = 0;
        const char* end = field.constData() + field.size();
        const auto [p, ec] = std::from_chars(field.constData(), end, v);
        if (field.isEmpty() || ec != std::errc() || p != end) fail(QStringLiteral("not a whole number: ") + field);
        return v;
    }

    // Fixed format takes no exponent: for "1e3" parsing stops after the "1", so the field is
    // refused.
    Real6 real(const QByteArray& field) const {
        long double v = 0;
        const char* end = field.constData() + field.size();
        const auto [p, ec] = std::from_chars(field.constData(), end, v, std::chars_format::fixed);
        if (field.isEmpty() || ec != std::errc() || p != end) fail(QStringLiteral("not a decimal number: ") + field);
        try {
            return Real6::fromDouble(v);
        } catch (const ConversionError&) {
            fail(QStringLiteral("too large for a 6-byte real: ") + field);
        }
    }

    template <int N>
    Str<N> text(const QByteArray& field) const {
        // The limit counts bytes, not characters; with N = 3, "AB" passes and "ABCD" fails.
        if (field.isEmpty() || field.size() > N) fail(QStringLiteral("text of 1 to %1 bytes expected: ").arg(N) + field);
        Str<N> s;
        s.setBytes(field);
        return s;
    }

private:
    QString name_;
    int line_;
};

// Calls `record` for every data row of the source, after checking the column headings.
QByteArray build(const QByteArray& tsv, const QString& sourceName, const Row& headings,
                 const std::function<QByteArray(const Source&, const Row&)>& record) {
    QByteArray out;
    bool headingSeen = false;
    const QList<QByteArray> lines = tsv.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // With CRLF line ends the "\r" would otherwise stay in the last field and the headings
        // would not match.
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith('#') || line.trimmed().isEmpty()) continue;
        const Source at(sourceName, i + 1);
        const Row fields = line.split('\t');
        if (!headingSeen) {
            // Names and order must match exactly, because the row functions pick fields by
            // position.
            if (fields != headings) at.fail(QStringLiteral("column headings expected: ") + headings.join('\t'));
            headingSeen = true;
            continue;
        }
        // This check keeps f[0] to f[3] in the row functions within range.
        if (fields.size() != headings.size())
            at.fail(QStringLiteral("%1 columns expected, %2 found").arg(headings.size()).arg(fields.size()));
        out.append(record(at, fields));
    }
    // Headings without data rows are accepted and give an empty result; only missing headings
    // fail.
    if (!headingSeen) Source(sourceName, static_cast<int>(lines.size())).fail(QStringLiteral("no column headings"));
    return out;
}

}  // namespace

QByteArray buildTax1(const QByteArray& tsv, const QString& sourceName) {
    return build(tsv, sourceName, {"code", "rate", "amount", "threshold"}, [](const Source& s, const Row& f) {
        Tax1Record r;
        r.code = s.text<3>(f[0]);
        r.rate = s.real(f[1]);
        r.amount = s.real(f[2]);
        r.threshold = s.real(f[3]);
        return r.pack();
    });
}

QByteArray buildTax2(const QByteArray& tsv, const QString& sourceName) {
    return build(tsv, sourceName, {"dependants", "rate", "lowest"}, [](const Source& s, const Row& f) {
        Tax2Record r;
        r.dependants = s.text<1>(f[0]);
        r.rate = s.real(f[1]);
        r.lowest = s.integer(f[2]);
        return r.pack();
    });
}

QByteArray buildInsurance(const QByteArray& tsv, const QString& sourceName) {
    return build(tsv, sourceName, {"kind", "grade", "value", "lower"}, [](const Source& s, const Row& f) {
        InsuranceRecord r;
        r.kind = s.text<3>(f[0]);
        r.grade = s.integer(f[1]);
        r.value = s.real(f[2]);
        r.lower = s.integer(f[3]);
        return r.pack();
    });
}

// Both folders must end with a slash, as file names are appended directly.
void buildAll(const QString& dataDir, const QString& programDir) {
    struct Table {
        const char* source;
        const char* target;
        QByteArray (*build)(const QByteArray&, const QString&);
    };
    const Table tables[] = {
        {"tax1-2026.tsv", "Tax1.Dat", buildTax1},
        {"tax2-2026.tsv", "Tax2.Dat", buildTax2},
        {"insurance-2026.tsv", "Insurance.Dat", buildInsurance},
    };
    // Every source is read and checked before any table is written.
    QList<QByteArray> contents;
    for (const Table& t : tables) {
        const QString source = dataDir + QLatin1String(t.source);
        if (!QFileInfo::exists(source)) throw IoError(QStringLiteral("%1 を読み込めません").arg(source));
        contents.append(t.build(FileUtil::readAll(source, FileUtil::MaxTextFileBytes), QLatin1String(t.source)));
    }
    // The index fits both lists, since the loop above appends one result per table or throws.
    for (qsizetype i = 0; i < contents.size(); ++i)
        FileUtil::writeAtomic(programDir + QLatin1String(tables[i].target), contents.at(i));
}

}  // namespace ShippedTables

}  // namespace kestrow
