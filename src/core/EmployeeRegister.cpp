/*
 * Checks an employee entry, turns it into the name and information records and back, and keeps the
 * data files in step when an employee is saved or moved. Saving and moving stage their changed
 * files in a FolderTransaction, and nothing is replaced until its commit. InputInvalid is not
 * called by SaveEmployee, so the caller has to run it first. Dates are stored as era and date in
 * one text, which StoredDate joins and SplitStoredDate takes apart. The message functions first
 * convert both kinds of date to "yyyy/mm/dd", since ElapsedText compares and cuts dates by
 * position.
 */
#include "EmployeeRegister.h"

#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FolderTransaction.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "TextFormats.h"

#include <QFile>
#include <QFileInfo>

namespace kestrow {

namespace EmployeeRegister {

namespace {

bool isCategory(const QString& text) {
    return text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('5');
}


bool exists(const QString& path) { return QFileInfo::exists(FileUtil::resolvePath(path)); }

// Stages the category (at `categoryAt`) of every record of `size` bytes that `isOfId` picks in one
// file; the file is rewritten whole, and every other byte (a trailing part of a record too) stays as
// it was.
template <class IsOfId>
int moveInFile(FolderTransaction& tx, const QString& path, int size, IsOfId&& isOfId, int categoryAt,
               const QByteArray& category) {
    const QString file = FileUtil::resolvePath(path);
    // Only the length is used here: it marks where the last complete record ends. With records of
    // 100 bytes and a file of 250, `whole` is 200, so the records at 0 and 100 are examined and
    // the last 50 bytes are written back untouched.
    const qsizetype whole = RecordFile::readWholeRecords(file, size).size();
    QByteArray bytes = FileUtil::readAll(file, FileUtil::MaxRecordFileBytes);
    int changed = 0;
    for (qsizetype at = 0; at + size <= whole; at += size) {
        if (!isOfId(bytes.constData() + at)) continue;
        RecordBytes::writeStr(bytes, static_cast<int>(at) + categoryAt, 1, category);
        // Counts the records of the ID, including one that already had this category.
        ++changed;
    }
    // A file without a record of the ID is not staged, so it isn't rewritten.
    if (changed > 0) tx.replaceFile(file, bytes);
    return changed;
}

// A pay file: the ID as a number at offset 4, the category at 0.
int moveInPayFile(FolderTransaction& tx, const QString& path, int32_t id, const QByteArray& category) {
    return moveInFile(tx, path, PayRecord::Size, [id](const char* r) { return RecordBytes::readInt32(r, 4) == id; }, 0,
                      category);
}

// A labour-insurance file: the ID text at offset 0, the category at 4.
int moveInRHFile(FolderTransaction& tx, const QString& path, const QByteArray& idText, const QByteArray& category) {
    // Unlike in the pay files, the ID is compared as text here, so "012" matches only the stored
    // bytes "012".
    return moveInFile(tx, path, RHRecord::Size, [&](const char* r) { return RecordBytes::readStr(r, 0, 3) == idText; },
                      4, category);
}

// "yyyy/mm/dd" parts: year, month, day.
int part(const QString& date, int from, int length) { return date.mid(from, length).toInt(); }

// Era + date of 12 bytes (an era of two double-byte characters and "yy/mm/dd") or 10 bytes
// ("yyyy/mm/dd" without era), converted; empty when it is neither or no date.
QString convertedField(const QString& era, const QString& date) {
    const QString text = era + date;
    // The length tells the two forms apart: "平成" with "10/04/01" is 4 + 8 = 12 bytes, "1998/04/01"
    // without an era is 10. An era box left in front of a western date makes 14 and is refused. A
    // text that can't be encoded gets -1 and is refused as well.
    const int bytes = Codec::canEncode(text) ? Codec::byteLength(text) : -1;
    if (bytes != 12 && bytes != 10) return QString();
    return ConvertEraDate(text);
}

// Month and day are padded to two digits, which ElapsedText needs for its text comparison and
// fixed positions.
QString todayText(const QDate& today) { return today.toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

QString FaultText(EntryFault fault) {
    switch (fault) {
    case EntryFault::None: return QString();
    case EntryFault::IdNotThreeDigits: return QStringLiteral("IDは半角３桁の数字です");
    case EntryFault::IdZero: return QStringLiteral("ID:000 は登録出来ません");
    case EntryFault::NameInvalid: return QStringLiteral("氏名は全角１０字以内で入力");
    case EntryFault::NoCategory: return QStringLiteral("区分を選択して下さい");
    }
    return QString();
}

// Reports the first fault only, so the order of the checks decides which message is shown.
EntryFault InputInvalid(const EmployeeEntry& entry) {
    // Only three ASCII digits make an ID: a text such as "-12" keeps three characters of digits
    // and sign, but no other window can find an employee filed under it.
    if (!IsIdText(entry.id)) return EntryFault::IdNotThreeDigits;
    // Runs after the shape check, so the text is known to be three digits and only "000" gives 0.
    if (ParseAmount(entry.id) == 0) return EntryFault::IdZero;
    // The limit is in encoded bytes, not characters: ten double-byte characters fill the 20 bytes.
    if (entry.name.isEmpty() || Codec::byteLength(entry.name) > NameBytes) return EntryFault::NameInvalid;
    // Only the categories "1" to "5" are listed by the windows.
    if (!isCategory(entry.category)) return EntryFault::NoCategory;
    return EntryFault::None;
}

QString StoredDate(const QString& era, const QString& date) {
    // An era still chosen beside an empty date is dropped, so the stored field is empty rather
    // than holding an era alone.
    if (date.isEmpty()) return QString();
    return era + date;
}

DateFieldTexts SplitStoredDate(const QByteArray& stored) {
    DateFieldTexts out;
    // "1998/04/01" begins with 1998, which is above 0, so the whole text goes to the date field.
    // "平成10/04/01" has no number in its first four bytes, so these become the era and "10/04/01"
    // the date.
    if (ParseAmount(Codec::decode(stored.left(4))) > 0) {
        out.date = Codec::decode(stored);
        out.maxLength = 10;
    } else {
        out.era = Codec::decode(stored.left(4));
        out.date = Codec::decode(stored.mid(4, 12));
        out.maxLength = 8;
    }
    return out;
}

bool DateValid(const QString& era, const QString& date) {
    return date.isEmpty() || !ConvertEraDate(era + date).isEmpty();
}

NameRecord BuildNameRecord(const EmployeeEntry& entry) {
    NameRecord r;
    r.id.setText(entry.id);
    r.name.setText(entry.name);
    r.registered = 1;
    r.timeCardRegistered = 0;  // the writer keeps the flag of a record it replaces
    return r;
}

InfoRecord BuildInfoRecord(const EmployeeEntry& entry) {
    InfoRecord r;
    r.id.setText(entry.id);
    r.category.setText(entry.category);
    r.postalCode.setText(entry.postalCode);
    r.address.setText(entry.address);
    r.telephone.setText(entry.telephone);
    r.birthDate.setText(StoredDate(entry.birthEra, entry.birthDate));
    r.yearEndAdjustment.setText(entry.yearEndAdjustment);
    r.entryDate.setText(StoredDate(entry.entryEra, entry.entryDate));
    r.leavingDate.setText(StoredDate(entry.leavingEra, entry.leavingDate));
    // The number of dependants is stored as an integer, so the field's text is parsed here and
    // FillFromInfo formats it again.
    r.dependants = ParseAmount(entry.dependants);
    r.dependantNames.setText(entry.dependantNames);
    r.remarks.setText(entry.remarks);
    return r;
}

std::array<int, 3> FillFromInfo(EmployeeEntry& entry, const InfoRecord& info) {
    entry.postalCode = info.postalCode.text();
    entry.address = info.address.text();
    entry.telephone = info.telephone.text();
    entry.yearEndAdjustment = info.yearEndAdjustment.text();
    entry.dependants = QString::number(info.dependants);
    entry.dependantNames = info.dependantNames.text();
    entry.remarks = info.remarks.text();
    const DateFieldTexts birth = SplitStoredDate(info.birthDate.bytes);
    const DateFieldTexts joined = SplitStoredDate(info.entryDate.bytes);
    const DateFieldTexts left = SplitStoredDate(info.leavingDate.bytes);
    entry.birthEra = birth.era;
    entry.birthDate = birth.date;
    entry.entryEra = joined.era;
    entry.entryDate = joined.date;
    entry.leavingEra = left.era;
    entry.leavingDate = left.date;
    // The order birth, entry, leaving is the only link between these lengths and their fields; a
    // caller relies on it.
    return {birth.maxLength, joined.maxLength, left.maxLength};
}

bool SaveEmployee(const EmployeeEntry& entry) {
    // Both records are built before the question is asked, so a text that can't be encoded throws
    // while the files are still untouched.
    const NameRecord name = BuildNameRecord(entry);
    const InfoRecord info = BuildInfoRecord(entry);
    const auto nameKey = EmployeeIdKey(name.id.bytes);
    const auto infoKey = EmployeeIdKey(info.id.bytes);
    RecordFile::SaveQuestion q = RecordFile::askBeforeSave(NameFilePath(), NameRecord::Size, nameKey, NameOverwriteQuestion);
    if (!q.go) return false;
    // Both records land as one change, each made from its file as it is just before the commit.
    if (q.asked) q.bytes = RecordFile::recordsNow(q, NameRecord::Size);
    FolderTransaction tx(DataDir);
    // The image is made from the record being replaced, which lets the time-card flag of a
    // registered employee survive the save.
    RecordFile::stageSave(tx, NameFilePath(), NameRecord::Size, q.bytes, nameKey,
                          [&](const char* replaced) { return NameRecordImage(name, replaced); });
    RecordFile::stageSave(tx, InfoFilePath(), InfoRecord::Size, RecordFile::readWholeRecords(InfoFilePath(), InfoRecord::Size),
                          infoKey, [&](const char* replaced) { return RecordFile::imageFor<InfoRecord>(info, replaced, {}); });
    tx.commit();
    return true;
}

StoredEmployee LoadEmployee(const QString& idText) {
    StoredEmployee out;
    // An ID that can't be encoded leaves both records empty, but the two file flags are still set,
    // so the caller can tell a missing file from a missing employee.
    const auto id = Codec::tryEncode(idText);
    out.nameFileExists = exists(NameFilePath());
    if (out.nameFileExists && id)
        out.name = RecordFile::findFirst<NameRecord>(NameFilePath(), [&](const NameRecord& r) { return r.id.bytes == *id; });
    out.infoFileExists = exists(InfoFilePath());
    if (out.infoFileExists && id)
        out.info = RecordFile::findFirst<InfoRecord>(InfoFilePath(), [&](const InfoRecord& r) { return r.id.bytes == *id; });
    return out;
}

std::optional<QStringList> CategoryIds(const QString& category) {
    // No value means there is no file; an empty list means the file has no employee in the
    // category.
    if (!exists(InfoFilePath())) return std::nullopt;
    QStringList ids;
    const auto key = Codec::tryEncode(category);
    if (!key) return ids;
    for (const InfoRecord& r : RecordFile::readAll<InfoRecord>(InfoFilePath()))
        if (r.category.bytes == *key) ids.append(r.id.text());
    ids.sort(Qt::CaseInsensitive);
    return ids;
}

int MoveEmployeeToCategory(const QString& idText, const QString& category) {
    // The category and the ID are checked and converted before the transaction begins, so bad
    // input stops the move with no file staged.
    CheckCategoryText(category);
    const int32_t id = IdNumber(idText);
    const QByteArray bytes = Codec::encode(category);
    int changed = 0;
    FolderTransaction tx(DataDir);
    for (int y = FirstDataYear; y <= LastDataYear(); ++y) {
        // YearText is a shared global: after the call it holds LastDataYear(), not the year it had
        // before. The second loop leaves it alone.
        YearText = QString::number(y);
        const QString path = PayFilePath(YearText);
        if (exists(path)) changed += moveInPayFile(tx, path, id, bytes);
    }
    // "Kestrow.dat" has the same record layout as the yearly pay files, so the fixed pay moves
    // with the same function.
    if (exists(KestrowDatPath())) changed += moveInPayFile(tx, KestrowDatPath(), id, bytes);
    // The labour-insurance records go with them, so that every report puts the employee in one category.
    const QByteArray idBytes = Codec::encode(idText);
    for (int y = FirstDataYear; y <= LastDataYear(); ++y) {
        const QString path = RHFilePath(QString::number(y));
        if (exists(path)) changed += moveInRHFile(tx, path, idBytes, bytes);
    }
    tx.commit();
    return changed;
}

bool EraseNameFileWhenEmpty() {
    const QString path = FileUtil::resolvePath(NameFilePath());
    if (!QFileInfo::exists(path)) return false;
    // Only complete records count, so a file holding just a piece of one is also taken as empty
    // and erased.
    if (!RecordFile::readWholeRecords(path, NameRecord::Size).isEmpty()) return false;
    FileUtil::removeFile(path);
    FileUtil::syncFolder(FileUtil::folderOf(path));
    return true;
}

QString ElapsedText(const QString& date, const QString& until, const QString& unit) {
    if (date.size() != 10) return QString();
    const QString d = ConvertEraDate(date);
    // With fixed-width "yyyy/mm/dd" the order of the texts is the order of the dates.
    if (d.isEmpty() || until < d) return QString();
    const int y1 = part(d, 0, 4), m1 = part(d, 5, 2), d1 = part(d, 8, 2);
    int y2 = part(until, 0, 4), m2 = part(until, 5, 2);
    const int d2 = part(until, 8, 2);
    // Takes back a month that isn't complete yet. From 1990/04/10 to 2024/04/09, 9 is not below 9,
    // so the month stays 4 and the result is 34 years and 0 months. One day earlier, 8 is below 9
    // and the month becomes 3.
    if (d2 < d1 - 1) --m2;
    // Has to follow the month correction, because that can push the month below the starting one:
    // with 3 below 4, 2024 becomes 2023 and 33 years remain.
    if (m2 < m1) --y2;
    const QString years = y2 > y1 ? QString::number(y2 - y1) + unit : QString();
    // Wraps around the year end: 12 - (4 - 3) gives 11 months. It also holds when January was
    // corrected to month 0: from 1990/04/10 to 2024/01/05 it gives 12 - 4 = 8.
    const int months = m1 > m2 ? 12 - (m1 - m2) : m2 - m1;
    return years + QString::number(months) + QStringLiteral("ヶ月");
}

std::optional<QString> AgeMessage(const QString& era, const QString& date, const QDate& today) {
    const QString born = convertedField(era, date);
    // No value means the fields hold no usable date, so the caller has no message to show.
    if (born.isEmpty()) return std::nullopt;
    return QStringLiteral("現在の年齢：") + ElapsedText(born, todayText(today), QStringLiteral("才"));
}

std::optional<QString> ServiceMessage(const QString& era, const QString& date, const QDate& today) {
    const QString joined = convertedField(era, date);
    if (joined.isEmpty()) return std::nullopt;
    return QStringLiteral("在職：") + ElapsedText(joined, todayText(today), QStringLiteral("年"));
}

std::optional<QString> ServiceUntilLeavingMessage(const QString& entryEra, const QString& entryDate,
                                                  const QString& leavingEra, const QString& leavingDate) {
    const QString joined = convertedField(entryEra, entryDate);
    const QString left = convertedField(leavingEra, leavingDate);
    // A leaving date before the entry date is refused here, as ElapsedText would return an empty
    // text and leave the label without a time. Leaving on the day of entry is accepted and gives
    // "0ヶ月".
    if (joined.isEmpty() || left.isEmpty() || left < joined) return std::nullopt;
    return QStringLiteral("退職までの在職年数：") + ElapsedText(joined, left, QStringLiteral("年"));
}

}  // namespace EmployeeRegister

}  // namespace kestrow
