#pragma once
// The time-card import: the time-card program's yearly file, named by the year followed by
// "_fv2.qlb" and opened by that bare name in the process's current directory, read only.
#include <QString>

// Index (from 0) of the first record of the ID text and month in the year's time-card file; -1 when
// there is none or the file does not exist.
int FindQlbRecord(const QString& idText, int year, int month);

// Copies that record into QlbBuffer; false (buffer unchanged) when there is none.
bool ReadQlbRecord(const QString& idText, int year, int month);
