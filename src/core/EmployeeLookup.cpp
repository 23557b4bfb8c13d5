/*
 * Answers questions about one employee, or one category, by scanning the fixed-size records of the
 * data files. The single look-ups stop at the first matching record and return an empty text or no
 * value when nothing matches, so a caller can't tell a missing record from an empty field by the
 * text alone. Some also leave their result in shared globals: the name look-up sets EmployeeFound
 * and QlbRegistered, the dependants look-up sets EmployeeRetired. The category lists walk all the
 * records instead.
 */
#include "EmployeeLookup.h"

#include "Codec.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "RecordScan.h"
#include "Records.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace kestrow {

namespace {


using RecordScan::Image;

std::optional<InfoRecord> findInfo(const QString& idText) {
    const auto id = RecordScan::keyOf(idText);
    // An ID text that gives no key can match no record, so the file isn't opened.
    if (!id) return std::nullopt;
    return RecordFile::findFirst<InfoRecord>(InfoFilePath(),
                                             [&](Image r) { return r.textIs(RecordScan::InfoField::Id, *id); });
}

}  // namespace

QString LookupEmployeeName(const QString& idText) {
    // Both flags are cleared before the first return, so a failed look-up never leaves the state
    // of the employee looked up before.
    EmployeeFound = false;
    QlbRegistered = false;
    const auto id = RecordScan::keyOf(idText);
    if (!id) return {};
    const auto r = RecordFile::findFirst<NameRecord>(NameFilePath(),
                                                     [&](Image n) { return n.textIs(RecordScan::NameField::Id, *id); });
    if (!r) return {};
    EmployeeFound = true;
    QlbRegistered = r->timeCardRegistered != 0;
    return r->name.text();
}

QString LookupEmployeeId(const QString& name) {
    const auto key = RecordScan::keyOf(name);
    if (!key) return {};
    const auto r = RecordFile::findFirst<NameRecord>(NameFilePath(),
                                                     [&](Image n) { return n.textIs(RecordScan::NameField::Name, *key); });
    return r ? r->id.text() : QString();
}

QString LookupEmployeeCategory(const QString& idText) {
    const auto r = findInfo(idText);
    return r ? r->category.text() : QString();
}

QString LookupDependants(const QString& idText) {
    const auto r = findInfo(idText);
    // EmployeeRetired is set on every call, and is false when the ID has no record.
    EmployeeRetired = r && r->hasLeft();
    return r ? QString::number(r->dependants) : QString();
}

QString LookupHourlyWage(const QString& idText) {
    const auto r = FindFixedPay(idText);
    // The wage is read from the text field `year` of the "Save" record; that record holds no year
    // there.
    return r ? r->year.text() : QString();
}

std::optional<FixedPayRecord> FindFixedPay(const QString& idText) {
    // The ID text is converted when the first record is compared, so a file without records raises
    // nothing.
    std::optional<int32_t> id;
    return RecordFile::findFirst<PayRecord>(KestrowDatPath(), [&](Image p) {
        if (!id) id = IdNumber(idText);
        return p.int32(RecordScan::PayField::Id) == *id && p.textIs(RecordScan::PayField::Month, "Save");
    });
}

std::optional<PayRecord> FindStoredPay(const QString& yearText, int32_t id, const Str<6>& month) {
    return RecordFile::findFirst<PayRecord>(PayFilePath(yearText), [&](Image p) {
        return p.int32(RecordScan::PayField::Id) == id && p.textIs(RecordScan::PayField::Month, month.bytes);
    });
}

bool IsRetired(const QString& idText) {
    const auto r = findInfo(idText);
    return r && r->hasLeft();
}

QStringList CategoryIdList(const QString& category, bool leaveOutRetired) {
    // Read in place: only the ID, category and leaving-date fields are looked at.
    const QByteArray bytes = RecordFile::readWholeRecords(InfoFilePath(), InfoRecord::Size);
    QStringList ids;
    // The keys are views into `bytes`, not copies, so `bytes` must stay alive and unchanged as
    // long as this map is used.
    QHash<QByteArrayView, bool> retired;  // by ID: the state of its first record
    const RecordScan::TextMatcher inCategory(category);
    for (qsizetype at = 0; at < bytes.size(); at += InfoRecord::Size) {
        const Image r(bytes.constData() + at);
        const QByteArrayView id = r.text(RecordScan::InfoField::Id);
        // Noted for records of all categories, because the first record of an ID may lie in
        // another one. A leaving date of 6 bytes or more means the employee has left; 5 bytes or
        // fewer do not.
        if (leaveOutRetired && !retired.contains(id)) retired.insert(id, r.text(RecordScan::InfoField::LeavingDate).size() >= 6);
        if (inCategory(r.text(RecordScan::InfoField::Category))) ids.append(RecordScan::textOf(id));
    }
    std::sort(ids.begin(), ids.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    if (leaveOutRetired) {
        QStringList kept;
        for (const QString& id : ids) {
            // The map is keyed by the stored bytes, so the ID text has to be encoded again before
            // it can be looked up. An ID the map doesn't know counts as not retired.
            const QByteArray key = Codec::tryEncode(id).value_or(QByteArray());
            if (!retired.value(QByteArrayView(key), false)) kept.append(id);
        }
        ids = kept;
    }
    return ids;
}

QStringList CategoryIdList(const QList<InfoRecord>& records, const QString& category, bool leaveOutRetired) {
    QStringList ids;
    QHash<QByteArray, bool> retired;  // by ID: the state of its first record
    for (const InfoRecord& r : records) {
        // The first record decides: if "012" has left in its first record, a later record of "012"
        // without a leaving date is left out too.
        if (!retired.contains(r.id.bytes)) retired.insert(r.id.bytes, r.hasLeft());
        if (r.category.text() == category) ids.append(r.id.text());
    }
    // An ID with two records in the category appears twice; the sort removes nothing.
    std::sort(ids.begin(), ids.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    if (leaveOutRetired) {
        QStringList kept;
        for (const QString& id : ids) {
            const QByteArray bytes = Codec::tryEncode(id).value_or(QByteArray());
            if (!retired.value(bytes, false)) kept.append(id);
        }
        ids = kept;
    }
    return ids;
}

}  // namespace kestrow
