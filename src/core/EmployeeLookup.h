#pragma once
// Look-ups by employee ID in the employee files of the data folder.
#include <QString>

namespace kestrow {

QString LookupEmployeeName(const QString& idText);
QString LookupEmployeeId(const QString& name);
QString LookupEmployeeCategory(const QString& idText);
QString LookupDependants(const QString& idText);
QString LookupHourlyWage(const QString& idText);
bool IsRetired(const QString& idText);

}  // namespace kestrow
