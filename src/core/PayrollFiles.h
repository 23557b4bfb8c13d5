#pragma once
// Names of the payroll files, the checks on the texts that become part of a file name, and the
// range of the yearly files.
#include <QString>

inline const QString NameFileName = QStringLiteral("Name.Dat");
inline const QString InfoFileName = QStringLiteral("Info.dat");
inline const QString KestrowDatFileName = QStringLiteral("Kestrow.dat");
inline const QString InsuranceFileName = QStringLiteral("Insurance.Dat");
inline const QString PayFileSuffix = QStringLiteral("_Pay.Dat");
inline const QString WorkFileSuffix = QStringLiteral("_WRK.Dat");
inline const QString RHFileSuffix = QStringLiteral("_RH.Dat");
inline const QString QlbFileSuffix = QStringLiteral("_fv2.qlb");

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
