#pragma once
// Look-ups by employee ID in the employee files of the data folder.
#include "Records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrow {

QString LookupEmployeeName(const QString& idText);
QString LookupEmployeeId(const QString& name);
QString LookupEmployeeCategory(const QString& idText);
QString LookupDependants(const QString& idText);
QString LookupHourlyWage(const QString& idText);
bool IsRetired(const QString& idText);

// The IDs of the employees of a category in "Info.dat" of the data folder, sorted; without those
// who have left when `leaveOutRetired`. Reads the file once.
QStringList CategoryIdList(const QString& category, bool leaveOutRetired);
// The same from records already read (the retired state of an ID is that of its first record).
QStringList CategoryIdList(const QList<InfoRecord>& records, const QString& category, bool leaveOutRetired);

}  // namespace kestrow
