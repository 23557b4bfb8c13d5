/*
 * Builds an ID-sorted list of employees from one year's pay file and lets the caller move entries
 * between it and a second list, the ones to print. Load restarts both lists; the moving methods
 * take an entry out of one and put it into the other through insertSorted. That function searches
 * by halving, so it works only while both lists stay sorted, and new code must not append to them
 * directly. The free functions at the end build the texts of the question asked before printing.
 */
#include "PayslipSelection.h"

#include "Codec.h"
#include "EmployeeLookup.h"
#include "ExactDecimal.h"
#include "FileUtil.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "Records.h"
#include "TextFormats.h"

#include <algorithm>

namespace kestrow {

namespace {


// Comparing as text gives number order because the IDs have three digits: "009" comes before
// "010".
bool idBefore(const PayslipSelection::Entry& a, const PayslipSelection::Entry& b) {
    return QString::compare(a.id, b.id, Qt::CaseInsensitive) < 0;
}

// Puts the entry after every entry of the list that does not sort after it.
void insertSorted(QList<PayslipSelection::Entry>& list, PayslipSelection::Entry entry) {
    // upper_bound lands behind equal IDs, so entries with the same ID keep their order of arrival:
    // adding "003" to "001", "003", "005" puts it at index 2.
    const auto at = std::upper_bound(list.begin(), list.end(), entry, idBefore);
    list.insert(at, std::move(entry));
}

}  // namespace

void PayslipSelection::Load(const QString& yearText, const QString& monthText, const QString& categoryText) {
    // Cleared before anything can return or throw, so a failed load does not leave the previous
    // month's employees on offer.
    candidates_.clear();
    chosen_.clear();
    // A year that is not four digits names no yearly file; a text that code page 932 cannot hold is
    // in no record.
    if (!IsYearText(yearText) || !Codec::canEncode(monthText) || !Codec::canEncode(categoryText)) return;
    const QByteArray month = Codec::encode(monthText);
    const QByteArray category = Codec::encode(categoryText);
    const bool all = categoryText == AllCategoriesText;

    const FileUtil::ReadScope once;
    QList<Entry> found;
    for (const PayRecord& r : RecordFile::readAll<PayRecord>(PayFilePath(yearText)))
        if (r.month.bytes == month && (all || r.category.bytes == category)) found.append({FormatId3(r.id), {}});
    // The stable sort keeps records with the same ID in file order.
    std::stable_sort(found.begin(), found.end(), idBefore);
    for (Entry& e : found) e.name = LookupEmployeeName(e.id);
    // Assigned last: if reading or a name lookup throws, the candidates remain empty instead of
    // half filled.
    candidates_ = std::move(found);
}

bool PayslipSelection::Choose(int index) {
    if (index < 0 || index >= candidates_.size()) return false;
    // Later entries move up by one, so a caller moving several by index has to go from the highest
    // index down.
    insertSorted(chosen_, candidates_.takeAt(index));
    return true;
}

bool PayslipSelection::Unchoose(int index) {
    if (index < 0 || index >= chosen_.size()) return false;
    insertSorted(candidates_, chosen_.takeAt(index));
    return true;
}

void PayslipSelection::ChooseAll() {
    // Entries are merged one by one, as the chosen list may already hold some. The loop leaves
    // moved-from entries behind, so the clear must follow it.
    for (Entry& e : candidates_) insertSorted(chosen_, std::move(e));
    candidates_.clear();
}

void PayslipSelection::UnchooseAll() {
    for (Entry& e : chosen_) insertSorted(candidates_, std::move(e));
    chosen_.clear();
}

QStringList PayslipSelection::ChosenIds() const {
    QStringList ids;
    ids.reserve(chosen_.size());
    for (const Entry& e : chosen_) ids << e.id;
    return ids;
}

int PayslipCopiesValue(const QString& text) { return IntegerValue(text); }

QString PayslipMonthText(const QString& monthText) {
    return monthText.contains(QStringLiteral("賞与")) ? monthText : monthText + QStringLiteral("月");
}

QString PayslipQuestion(const QString& categoryText, const QString& yearText, const QString& monthText, int count) {
    return QStringLiteral("区分：") + categoryText + QStringLiteral("  ") + yearText + QStringLiteral("年  ") +
           PayslipMonthText(monthText) + QStringLiteral("　 ") + QString::number(count) +
           QStringLiteral("名分 の給与明細書を発行します\r\nＢ５紙をセットして下さい");
}

}  // namespace kestrow
