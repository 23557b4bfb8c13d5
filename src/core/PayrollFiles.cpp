/*
 * Turns typed year, ID and category texts into checked values and data folder paths, and sends the
 * saving and removal of payroll records through RecordFile with a lambda that decides which
 * records match. Year texts pass CheckYearText before they become part of a path, so a malformed
 * one throws before a file is touched. SetTodayTexts fills the shared date texts, and LastDataYear
 * reads the year from them to bound the loops that remove an employee from the yearly files. Pay
 * records hold the ID as a number while the other records hold it as text, which is why two ways
 * of matching appear side by side.
 */
#include "PayrollFiles.h"


#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "RecordFile.h"

#include <QDate>
#include <QFileInfo>

namespace kestrow {

namespace {

// The length is compared first, so an empty text fails. The range test takes ASCII digits alone;
// QChar::isDigit would also let full-width digits into file names.
bool isDigits(const QString& text, qsizetype length) {
    if (text.size() != length) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The check has to come before the join: "2024" with "_Pay.Dat" gives DataDir + "2024_Pay.Dat",
// while "../x" has four characters but throws.
QString yearly(const QString& yearText, const QString& suffix) {
    CheckYearText(yearText);
    return DataDir + yearText + suffix;
}

}  // namespace

bool IsYearText(const QString& yearText) { return isDigits(yearText, 4); }

void CheckYearText(const QString& yearText) {
    if (!IsYearText(yearText)) throw ConversionError(QStringLiteral("'%1' は4桁の年ではありません").arg(yearText));
}

void CheckCategoryText(const QString& categoryText) {
    // The size test stands first because at(0) needs at least one character.
    if (categoryText.size() != 1 || categoryText.at(0) < QLatin1Char('1') || categoryText.at(0) > QLatin1Char('5'))
        throw ConversionError(QStringLiteral("'%1' は区分（1～5）ではありません").arg(categoryText));
}

// Leading zeros are required here: "007" passes and "7" throws, although IdNumber reads both as 7.
void CheckIdText(const QString& idText) {
    if (!isDigits(idText, 3)) throw ConversionError(QStringLiteral("'%1' は3桁のIDではありません").arg(idText));
}

QString NameFilePath() { return DataDir + NameFileName; }
QString InfoFilePath() { return DataDir + InfoFileName; }
QString KestrowDatPath() { return DataDir + KestrowDatFileName; }
QString PayFilePath(const QString& yearText) { return yearly(yearText, PayFileSuffix); }
QString WorkFilePath(const QString& yearText) { return yearly(yearText, WorkFileSuffix); }
QString RHFilePath(const QString& yearText) { return yearly(yearText, RHFileSuffix); }
QString InsuranceFilePath() { return ProgramDir + InsuranceFileName; }

QString QlbFileName(int year) {
    // The number is not padded, so a year outside 1000 to 9999 fails the check: 987 becomes "987"
    // and throws.
    const QString yearText = QString::number(year);
    CheckYearText(yearText);
    return yearText + QlbFileSuffix;
}

int LastDataYear() {
    // The digit test matters because toInt gives 0 for an unset text; the range would then end at
    // 2, before FirstDataYear, and the yearly loops would run zero times. "2024" gives 2026.
    const int year = isDigits(CurrentYearText, 4) ? CurrentYearText.toInt() : QDate::currentDate().year();
    return year + 2;
}

int IdNumber(const QString& idText) {
    // Just the space character is skipped: "  12" leaves "12". A leading tab stays in `digits` and
    // is refused by the trimmed() comparison below; a text of blanks leaves nothing, so toInt
    // fails and it throws too.
    qsizetype start = 0;
    while (start < idText.size() && idText.at(start) == QLatin1Char(' ')) ++start;
    const QString digits = idText.mid(start);
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    // toInt accepts only a sign and ASCII digits here; blanks after the number are refused too.
    if (!ok || digits.trimmed() != digits)
        throw ConversionError(QStringLiteral("'%1' は整数ではありません").arg(idText));
    return n;
}
namespace {

// The width is a minimum: 7 gives "07" and 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool exists(const QString& path) { return QFileInfo::exists(FileUtil::resolvePath(path)); }

// Removes every record of the ID text from the yearly files named by `yearlyPath`; true when one went.
template <class T>
bool deleteFromYearlyFiles(const QString& idText, QString (*yearlyPath)(const QString&)) {
    // Encoded once, before the loop, because the records keep their ID text as bytes. This fits
    // record types with a text ID; PayRecord has a number and is handled in DeleteEmployeeData.
    const QByteArray id = Codec::encode(idText);
    bool found = false;
    for (int y = FirstDataYear; y <= LastDataYear(); ++y) {
        const QString path = yearlyPath(QString::number(y));
        if (!exists(path)) continue;
        // The loop goes on after a hit, since one employee can have records in many years.
        if (RecordFile::deleteAll<T>(path, [&](const T& r) { return r.id.bytes == id; }) > 0) found = true;
    }
    return found;
}

}  // namespace

void SetTodayTexts() { SetTodayTexts(QDate::currentDate()); }

void SetTodayTexts(const QDate& today) {
    // Padding to four digits keeps the text acceptable to the four-digit test in LastDataYear.
    CurrentYearText = QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0'));
    CurrentMonthText = twoDigits(today.month());
    CurrentDayText = twoDigits(today.day());
}

bool DeleteEmployeeData(const QString& idText) {
    const QByteArray id = Codec::encode(idText);
    const bool found =
        RecordFile::deleteFirst<NameRecord>(NameFilePath(), [&](const NameRecord& r) { return r.id.bytes == id; });
    // This result is dropped on purpose of the return value, which speaks for "Name.Dat" alone.
    // The steps from here on run even when the ID was not found there, so records left in other
    // files still go.
    RecordFile::deleteFirst<InfoRecord>(InfoFilePath(), [&](const InfoRecord& r) { return r.id.bytes == id; });
    // The ID text is converted for each record compared: files without records raise nothing.
    auto sameNumber = [&](const PayRecord& r) { return r.id == IdNumber(idText); };
    // The helper for text IDs cannot serve here, as the match is by number: "007" removes the
    // records with ID 7.
    for (int y = FirstDataYear; y <= LastDataYear(); ++y) {
        const QString path = PayFilePath(QString::number(y));
        if (exists(path)) RecordFile::deleteAll<PayRecord>(path, sameNumber);
    }
    // Fixed pay and check state records share this file and the same numeric ID, so one pass
    // removes both kinds.
    RecordFile::deleteAll<PayRecord>(KestrowDatPath(), sameNumber);
    DeleteWorkRecords(idText);
    DeleteRHRecords(idText);
    return found;
}

bool DeleteWorkRecords(const QString& idText) { return deleteFromYearlyFiles<WorkRecord>(idText, WorkFilePath); }

void DeleteRHRecords(const QString& idText) { deleteFromYearlyFiles<RHRecord>(idText, RHFilePath); }

bool SaveNameRecord(const NameRecord& record) {
    return RecordFile::save<NameRecord>(
        NameFilePath(), record, [&](const NameRecord& r) { return r.id == record.id; },
        QStringLiteral("登録済みです。更新してもよろしいですか？"), [](NameRecord& out, const NameRecord* replaced) {
            // Runs on the record about to be written, so whatever the caller put into these two
            // fields is replaced. `replaced` is null when the record is appended, hence the test
            // before it is read.
            out.registered = 1;
            out.timeCardRegistered = replaced ? replaced->timeCardRegistered : 0;
        });
}

bool SaveInfoRecord(const InfoRecord& record) {
    return RecordFile::save<InfoRecord>(InfoFilePath(), record,
                                        [&](const InfoRecord& r) { return r.id == record.id; });
}

// `fileYear` picks the file while the year text inside the record is part of the key; the two are
// not compared here, so the caller has to keep them in step.
bool SavePayRecord(const QString& fileYear, const PayRecord& record) {
    return RecordFile::save<PayRecord>(
        PayFilePath(fileYear), record,
        [&](const PayRecord& r) { return r.month == record.month && r.year == record.year && r.id == record.id; },
        QStringLiteral("給与データを上書きします"));
}

bool SaveFixedPayRecord(const FixedPayRecord& record) {
    FixedPayRecord out = record;
    // Must be set before the save, because the match compares each stored month with this one. The
    // text "Save" tells this record from the monthly style of key and from the "Chk" record of the
    // same ID in the same file.
    out.month.setText(QStringLiteral("Save"));
    return RecordFile::save<PayRecord>(
        KestrowDatPath(), out, [&](const PayRecord& r) { return r.id == out.id && r.month == out.month; },
        QStringLiteral("再登録します"));
}

bool SaveCheckStateRecord(const CheckStateRecord& record) {
    // Works on a copy so that the caller's record keeps its own year and month. The match looks at
    // the year text "Chk" and the ID; the month text is written but not compared.
    CheckStateRecord out = record;
    out.year.setText(QStringLiteral("Chk"));
    out.month.setText(QStringLiteral("Chk"));
    return RecordFile::save<PayRecord>(KestrowDatPath(), out,
                                       [&](const PayRecord& r) { return r.id == out.id && r.year == out.year; });
}

// The key has the same three parts as in SavePayRecord, but the ID is compared as text instead of
// as a number.
bool SaveWorkRecord(const QString& fileYear, const WorkRecord& record) {
    return RecordFile::save<WorkRecord>(
        WorkFilePath(fileYear), record,
        [&](const WorkRecord& r) { return r.month == record.month && r.year == record.year && r.id == record.id; },
        QStringLiteral("勤務データを上書きします"));
}

bool SaveRHRecord(const QString& fileYear, const RHRecord& record) {
    return RecordFile::save<RHRecord>(
        RHFilePath(fileYear), record,
        [&](const RHRecord& r) { return r.month == record.month && r.year == record.year && r.id == record.id; },
        QStringLiteral("労働保険データを上書きします"));
}

}  // namespace kestrow
