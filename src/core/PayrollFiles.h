#pragma once
// The payroll files: their names, the checks on the texts that become part of a file name, the range
// of the yearly files, today's date texts, the writers of the payroll records and the removal of one
// employee from every data file of the data folder.
#include "RecordFile.h"
#include "Records.h"

#include <QDate>
#include <QString>

namespace kestrow {

inline const QString NameFileName = QStringLiteral("Name.Dat");
inline const QString InfoFileName = QStringLiteral("Info.dat");
inline const QString KestrowDatFileName = QStringLiteral("Kestrow.dat");
inline const QString InsuranceFileName = QStringLiteral("Insurance.Dat");
inline const QString PayFileSuffix = QStringLiteral("_Pay.Dat");
inline const QString WorkFileSuffix = QStringLiteral("_WRK.Dat");
inline const QString RHFileSuffix = QStringLiteral("_RH.Dat");
inline const QString QlbFileSuffix = QStringLiteral("_fv2.qlb");

// True when the text is four ASCII digits, a year that can name a yearly file.
bool IsYearText(const QString& yearText);
// True when the text is three ASCII digits, an ID as the files key it.
bool IsIdText(const QString& idText);
// Throw ConversionError unless the text is four ASCII digits / "1" to "5" / three ASCII digits.
void CheckYearText(const QString& yearText);
void CheckCategoryText(const QString& categoryText);
void CheckIdText(const QString& idText);

// Files of the data folder (DataDir), as the writers spell them.
QString NameFilePath();
QString InfoFilePath();
QString KestrowDatPath();
// Yearly files of the data folder; the year text is checked first.
QString PayFilePath(const QString& yearText);
QString WorkFilePath(const QString& yearText);
QString RHFilePath(const QString& yearText);
// "Insurance.Dat" of the program folder (ProgramDir).
QString InsuranceFilePath();
// The time-card program's yearly file: a bare name, opened in the current directory.
QString QlbFileName(int year);

// Every list of years and every loop over the yearly files runs from FirstDataYear to LastDataYear().
inline constexpr int FirstDataYear = 1996;
// CurrentYearText + 2 (today's year + 2 while CurrentYearText is not set).
int LastDataYear();

// An ID text as a number, the way a typed integer is read (leading blanks, an optional sign, decimal
// digits); throws ConversionError ("'%1' は整数ではありません") otherwise.
int IdNumber(const QString& idText);
// CurrentYearText := four-digit year, CurrentMonthText and CurrentDayText := two digits ("07").
void SetTodayTexts();
void SetTodayTexts(const QDate& today);

// Removes the employee from every data file, as one change of the data folder (a kill or a failed
// write leaves every file as it was); true when the ID was in "Name.Dat". "Name.Dat" and "Info.dat"
// lose their first record of the ID, the yearly pay files (FirstDataYear to LastDataYear()) and
// "Kestrow.dat" every record of the ID (as a number), the yearly work-day and labour-insurance files
// of the same years every record of the ID text.
bool DeleteEmployeeData(const QString& idText);
// Removes the ID's records from every yearly work-day file; true when one was found.
bool DeleteWorkRecords(const QString& idText);
// Removes the ID's records from every yearly labour-insurance file.
void DeleteRHRecords(const QString& idText);

// The keys of the writers below, compared on the record image: the month text, year text and ID (a
// number in a pay record, a text in the others).
RecordFile::ImageMatch PayRecordKey(const PayRecord& record);
RecordFile::ImageMatch WorkRecordKey(const WorkRecord& record);
RecordFile::ImageMatch RHRecordKey(const RHRecord& record);
inline const QString PayOverwriteQuestion = QStringLiteral("給与データを上書きします");
inline const QString WorkOverwriteQuestion = QStringLiteral("勤務データを上書きします");
inline const QString RHOverwriteQuestion = QStringLiteral("労働保険データを上書きします");
inline const QString NameOverwriteQuestion = QStringLiteral("登録済みです。更新してもよろしいですか？");
// The image a save of "Name.Dat" writes: registered 1, the time-card flag of the record it replaces.
QByteArray NameRecordImage(const NameRecord& record, const char* replaced);
// The ID text of a "Name.Dat" or "Info.dat" record, compared on the image.
RecordFile::ImageMatch EmployeeIdKey(const QByteArray& idBytes);

// Writers of the record files: each overwrites the first record of its key in place (after its
// question, where it has one; Cancel writes nothing) or appends the record, creating a missing
// file. After a question the record is found again just before the write, as the file may have
// changed meanwhile; a key that has gone is appended. Each returns whether it wrote.

// "Name.Dat", key: ID text; asks "登録済みです。更新してもよろしいですか？". Writes 1 at offset 28; keeps
// the time-card flag of the record it replaces, as read just before the write, 0 in an appended record.
bool SaveNameRecord(const NameRecord& record);
// "Info.dat", key: ID text; no question.
bool SaveInfoRecord(const InfoRecord& record);
// Yearly pay file of `fileYear`, key: month text, year text and ID; asks "給与データを上書きします".
bool SavePayRecord(const QString& fileYear, const PayRecord& record);
// "Kestrow.dat", key: ID and month text "Save" (set here); asks "再登録します".
bool SaveFixedPayRecord(const FixedPayRecord& record);
// "Kestrow.dat", key: ID and year text "Chk" (year and month text set here); no question.
bool SaveCheckStateRecord(const CheckStateRecord& record);
// Yearly work-day file of `fileYear`, key: month text, year text, ID text; asks "勤務データを上書きします".
bool SaveWorkRecord(const QString& fileYear, const WorkRecord& record);
// Yearly labour-insurance file of `fileYear`, key: month text, year text, ID text; asks
// "労働保険データを上書きします".
bool SaveRHRecord(const QString& fileYear, const RHRecord& record);

}  // namespace kestrow
