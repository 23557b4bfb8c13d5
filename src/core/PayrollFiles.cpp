#include "MF_Data.h"

#include "Errors.h"
#include "Globals.h"

#include <QDate>

namespace {

bool isDigits(const QString& text, qsizetype length) {
    if (text.size() != length) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString yearly(const QString& yearText, const QString& suffix) {
    CheckYearText(yearText);
    return DataDir + yearText + suffix;
}

}  // namespace

void CheckYearText(const QString& yearText) {
    if (!isDigits(yearText, 4)) throw ConversionError(QStringLiteral("'%1' は4桁の年ではありません").arg(yearText));
}

void CheckCategoryText(const QString& categoryText) {
    if (categoryText.size() != 1 || categoryText.at(0) < QLatin1Char('1') || categoryText.at(0) > QLatin1Char('5'))
        throw ConversionError(QStringLiteral("'%1' は区分（1～5）ではありません").arg(categoryText));
}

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
    const QString yearText = QString::number(year);
    CheckYearText(yearText);
    return yearText + QlbFileSuffix;
}

int LastDataYear() {
    const int year = isDigits(CurrentYearText, 4) ? CurrentYearText.toInt() : QDate::currentDate().year();
    return year + 2;
}

int IdNumber(const QString& idText) {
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
