#include "LabourInsuranceList.h"

#include "Codec.h"
#include "EmployeeLookup.h"
#include "ExactDecimal.h"
#include "FileUtil.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "Records.h"

#include <algorithm>

namespace kestrow {

namespace {


bool flagOf(const RHRecord& r, LabourInsuranceKind kind) {
    switch (kind) {
    case LabourInsuranceKind::Employment: return r.insuredEmployment;
    case LabourInsuranceKind::Accident: return r.insuredAccident;
    case LabourInsuranceKind::Elderly: return r.elderly;
    }
    return false;
}

}  // namespace

bool LabourInsuranceList::CanList(const QString& yearText, const QString& monthText, const QString& categoryText) {
    return !yearText.isEmpty() && !monthText.isEmpty() && !categoryText.isEmpty();
}

bool LabourInsuranceList::Relist(const QString& yearText, const QString& monthText, const QString& categoryText,
                                 LabourInsuranceKind kind) {
    if (!CanList(yearText, monthText, categoryText)) return false;
    entries_.clear();
    // A year text that is no whole number is refused with the integer conversion's error; a whole
    // number that is not four digits (a year being typed) names no yearly file.
    (void)IntegerValue(yearText);
    if (!IsYearText(yearText)) return true;
    // A text that code page 932 cannot hold is in no record.
    if (!Codec::canEncode(monthText) || !Codec::canEncode(categoryText)) return true;
    const QByteArray month = Codec::encode(monthText);
    const QByteArray category = Codec::encode(categoryText);

    const FileUtil::ReadScope once;
    QList<Entry> found;
    for (const RHRecord& r : RecordFile::readAll<RHRecord>(RHFilePath(yearText)))
        if (flagOf(r, kind) && r.month.bytes == month && r.category.bytes == category) found.append({r.id.text(), {}});
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return QString::compare(a.id, b.id, Qt::CaseInsensitive) < 0;
    });
    for (Entry& e : found) e.name = LookupEmployeeName(e.id);
    entries_ = std::move(found);
    return true;
}

}  // namespace kestrow
