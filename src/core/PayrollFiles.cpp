#include "PayrollFiles.h"


#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Codec.h"
#include "FolderTransaction.h"
#include "RecordFile.h"
#include "Records.h"

#include <QDate>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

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
bool IsIdText(const QString& idText) { return isDigits(idText, 3); }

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

// The length-prefixed text field at `offset` holds exactly `text` (as Str<capacity> reads it).
inline bool strIs(const char* image, int offset, int capacity, const QByteArray& text) {
    const int length = std::min<int>(static_cast<uint8_t>(image[offset]), capacity);
    if (length != text.size()) return false;
    const char* field = image + offset + 1;
    const char* want = text.constData();
    for (int i = 0; i < length; ++i)
        if (field[i] != want[i]) return false;
    return true;
}

inline int32_t int32At(const char* image, int offset) { return qFromLittleEndian<qint32>(image + offset); }

// Stages the removal of every record of the ID text from the yearly files named by `yearlyPath`;
// true when one goes.
template <class T>
bool stageYearlyDeletes(FolderTransaction& tx, const QByteArray& id, QString (*yearlyPath)(const QString&)) {
    bool found = false;
    for (int y = FirstDataYear; y <= LastDataYear(); ++y) {
        const QString path = yearlyPath(QString::number(y));
        if (!exists(path)) continue;
        if (RecordFile::stageDeleteAll(tx, path, T::Size, [&](const char* r) { return strIs(r, 0, 3, id); }) > 0)
            found = true;
    }
    return found;
}

template <class T>
bool deleteFromYearlyFiles(const QString& idText, QString (*yearlyPath)(const QString&)) {
    const QByteArray id = Codec::encode(idText);
    FolderTransaction tx(DataDir);
    const bool found = stageYearlyDeletes<T>(tx, id, yearlyPath);
    tx.commit();
    return found;
}

}  // namespace

RecordFile::ImageMatch PayRecordKey(const PayRecord& record) {
    return [month = record.month.bytes, year = record.year.bytes, id = record.id](const char* r) {
        return int32At(r, 4) == id && strIs(r, 13, 6, month) && strIs(r, 8, 4, year);
    };
}

RecordFile::ImageMatch WorkRecordKey(const WorkRecord& record) {
    return [month = record.month.bytes, year = record.year.bytes, id = record.id.bytes](const char* r) {
        return strIs(r, 0, 3, id) && strIs(r, 9, 6, month) && strIs(r, 4, 4, year);
    };
}

RecordFile::ImageMatch RHRecordKey(const RHRecord& record) {
    return [month = record.month.bytes, year = record.year.bytes, id = record.id.bytes](const char* r) {
        return strIs(r, 0, 3, id) && strIs(r, 11, 6, month) && strIs(r, 6, 4, year);
    };
}

RecordFile::ImageMatch EmployeeIdKey(const QByteArray& idBytes) {
    return [id = idBytes](const char* r) { return strIs(r, 0, 3, id); };
}

QByteArray NameRecordImage(const NameRecord& record, const char* replaced) {
    return RecordFile::imageFor<NameRecord>(record, replaced, [](NameRecord& out, const NameRecord* old) {
        out.registered = 1;
        out.timeCardRegistered = old ? old->timeCardRegistered : 0;
    });
}

void SetTodayTexts() { SetTodayTexts(QDate::currentDate()); }

void SetTodayTexts(const QDate& today) {
    // Padding to four digits keeps the text acceptable to the four-digit test in LastDataYear.
    CurrentYearText = QStringLiteral("%1").arg(today.year(), 4, 10, QLatin1Char('0'));
    CurrentMonthText = twoDigits(today.month());
    CurrentDayText = twoDigits(today.day());
}

bool DeleteEmployeeData(const QString& idText) {
    const QByteArray id = Codec::encode(idText);
    FolderTransaction tx(DataDir);
    const bool found = RecordFile::stageDeleteAll(tx, NameFilePath(), NameRecord::Size, EmployeeIdKey(id), true) > 0;
    RecordFile::stageDeleteAll(tx, InfoFilePath(), InfoRecord::Size, EmployeeIdKey(id), true);
    // The ID text is converted for each record compared: files without records raise nothing.
    const auto sameNumber = [&](const char* r) { return int32At(r, 4) == IdNumber(idText); };
    for (int y = FirstDataYear; y <= LastDataYear(); ++y) {
        const QString path = PayFilePath(QString::number(y));
        if (exists(path)) RecordFile::stageDeleteAll(tx, path, PayRecord::Size, sameNumber);
    }
    RecordFile::stageDeleteAll(tx, KestrowDatPath(), PayRecord::Size, sameNumber);
    stageYearlyDeletes<WorkRecord>(tx, id, WorkFilePath);
    stageYearlyDeletes<RHRecord>(tx, id, RHFilePath);
    tx.commit();
    return found;
}

bool DeleteWorkRecords(const QString& idText) { return deleteFromYearlyFiles<WorkRecord>(idText, WorkFilePath); }

void DeleteRHRecords(const QString& idText) { deleteFromYearlyFiles<RHRecord>(idText, RHFilePath); }

bool SaveNameRecord(const NameRecord& record) {
    return RecordFile::saveImage(NameFilePath(), NameRecord::Size, EmployeeIdKey(record.id.bytes), NameOverwriteQuestion,
                                 [&](const char* replaced) { return NameRecordImage(record, replaced); });
}

bool SaveInfoRecord(const InfoRecord& record) {
    return RecordFile::save<InfoRecord>(InfoFilePath(), record,
                                        [&](const InfoRecord& r) { return r.id == record.id; });
}

bool SavePayRecord(const QString& fileYear, const PayRecord& record) {
    return RecordFile::saveImage(PayFilePath(fileYear), PayRecord::Size, PayRecordKey(record), PayOverwriteQuestion,
                                 [&](const char* replaced) { return RecordFile::imageFor<PayRecord>(record, replaced, {}); });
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

bool SaveWorkRecord(const QString& fileYear, const WorkRecord& record) {
    return RecordFile::saveImage(WorkFilePath(fileYear), WorkRecord::Size, WorkRecordKey(record), WorkOverwriteQuestion,
                                 [&](const char* replaced) { return RecordFile::imageFor<WorkRecord>(record, replaced, {}); });
}

bool SaveRHRecord(const QString& fileYear, const RHRecord& record) {
    return RecordFile::saveImage(RHFilePath(fileYear), RHRecord::Size, RHRecordKey(record), RHOverwriteQuestion,
                                 [&](const char* replaced) { return RecordFile::imageFor<RHRecord>(record, replaced, {}); });
}

}  // namespace kestrow
