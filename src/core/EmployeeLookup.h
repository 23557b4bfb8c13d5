#pragma once
// Look-ups by employee ID in the employee files of the data folder.
#include "Records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kestrow {

QString LookupEmployeeName(const QString& idText);
QString LookupEmployeeId(const QString& name);
QString LookupEmployeeCategory(const QString& idText);
QString LookupDependants(const QString& idText);
QString LookupHourlyWage(const QString& idText);
bool IsRetired(const QString& idText);

// The fixed-pay record of the ID in "Kestrow.dat" (month "Save"); converting the ID text may throw
// ConversionError once the file holds a record.
std::optional<FixedPayRecord> FindFixedPay(const QString& idText);
// The first stored pay record of the ID number and month in the yearly pay file of the year.
std::optional<PayRecord> FindStoredPay(const QString& yearText, int32_t id, const Str<6>& month);

// The IDs of the employees of a category in "Info.dat" of the data folder, sorted; without those
// who have left when `leaveOutRetired`. Reads the file once.
QStringList CategoryIdList(const QString& category, bool leaveOutRetired);
// The same from records already read (the retired state of an ID is that of its first record).
QStringList CategoryIdList(const QList<InfoRecord>& records, const QString& category, bool leaveOutRetired);

}  // namespace kestrow
