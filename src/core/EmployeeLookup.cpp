/*
 * Finds single employees by scanning a record file for the first record whose stored bytes equal
 * the encoded search text, so a text that cannot be encoded matches nothing. Results come back as
 * display text, empty when no record is found. Two look-ups also set globals: the name look-up
 * sets EmployeeFound and QlbRegistered, the dependants look-up sets EmployeeRetired. The category
 * lists read all records instead and work in memory.
 */
#include "EmployeeLookup.h"

#include "Codec.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "Records.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace kestrow {

namespace {


std::optional<InfoRecord> findInfo(const QString& idText) {
    const auto id = Codec::tryEncode(idText);
    if (!id) return std::nullopt;
    return RecordFile::findFirst<InfoRecord>(InfoFilePath(), [&](const InfoRecord& r) { return r.id.bytes == *id; });
}

}  // namespace

QString LookupEmployeeName(const QString& idText) {
    // Both flags are cleared first, so the early returns below cannot leave the state of an
    // earlier look-up behind.
    EmployeeFound = false;
    QlbRegistered = false;
    const auto id = Codec::tryEncode(idText);
    if (!id) return {};
    const auto r = RecordFile::findFirst<NameRecord>(NameFilePath(), [&](const NameRecord& n) { return n.id.bytes == *id; });
    if (!r) return {};
    EmployeeFound = true;
    QlbRegistered = r->timeCardRegistered != 0;
    return r->name.text();
}

QString LookupEmployeeId(const QString& name) {
    const auto key = Codec::tryEncode(name);
    if (!key) return {};
    const auto r = RecordFile::findFirst<NameRecord>(NameFilePath(), [&](const NameRecord& n) { return n.name.bytes == *key; });
    return r ? r->id.text() : QString();
}

QString LookupEmployeeCategory(const QString& idText) {
    const auto r = findInfo(idText);
    return r ? r->category.text() : QString();
}

QString LookupDependants(const QString& idText) {
    const auto r = findInfo(idText);
    // Set on every call, and false when there is no record; an empty result means no record, while
    // "0" is a stored zero.
    EmployeeRetired = r && r->hasLeft();
    return r ? QString::number(r->dependants) : QString();
}

QString LookupHourlyWage(const QString& idText) {
    const QByteArray save = QByteArrayLiteral("Save");
    // The ID text is converted for each record compared, so a file without records raises nothing.
    const auto r = RecordFile::findFirst<PayRecord>(
        KestrowDatPath(), [&](const PayRecord& p) { return p.id == IdNumber(idText) && p.month.bytes == save; });
    return r ? r->year.text() : QString();
}

bool IsRetired(const QString& idText) {
    const auto r = findInfo(idText);
    return r && r->hasLeft();
}

QStringList CategoryIdList(const QString& category, bool leaveOutRetired) {
    return CategoryIdList(RecordFile::readAll<InfoRecord>(InfoFilePath()), category, leaveOutRetired);
}

QStringList CategoryIdList(const QList<InfoRecord>& records, const QString& category, bool leaveOutRetired) {
    QStringList ids;
    QHash<QByteArray, bool> retired;  // by ID: the state of its first record
    for (const InfoRecord& r : records) {
        // Runs before the category test, so a first record in another category decides too: if 012
        // comes first as a leaver in category 2 and again in category 1 without leaving, the list
        // of category 1 still leaves it out.
        if (!retired.contains(r.id.bytes)) retired.insert(r.id.bytes, r.hasLeft());
        if (r.category.text() == category) ids.append(r.id.text());
    }
    std::sort(ids.begin(), ids.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    if (leaveOutRetired) {
        QStringList kept;
        for (const QString& id : ids) {
            // The list holds texts but the hash is keyed by stored bytes, hence the encoding; an
            // ID not found there counts as not retired and is kept.
            const QByteArray bytes = Codec::tryEncode(id).value_or(QByteArray());
            if (!retired.value(bytes, false)) kept.append(id);
        }
        ids = kept;
    }
    return ids;
}

}  // namespace kestrow
