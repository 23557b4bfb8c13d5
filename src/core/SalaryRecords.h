#pragma once
// Saving and deleting the salary window's records: the month's pay record with its work-day and
// labour-insurance records, either of the last two alone, deleting the month, the check-box states
// per employee in "Kestrow.dat", and loading the work-day counts and labour-insurance flags.
//
// Every routine that names a yearly file first sets the working year YearText from the window's own
// year box. Questions and messages go through Messages; Cancel in a question ends what the question
// says (see each routine). Conversion and input/output errors are thrown.
#include "SalaryCalculation.h"

namespace kestrow {

// Saves the month: asks first for an employee who has left; refuses a missing selection or an empty
// net pay ("計算して下さい"); writes the pay record (overwriting after "給与データを上書きします", Cancel
// ends the save before anything is written), then the work-day and labour-insurance records where
// they are in use. Answers whether the pay record was written.
bool SaveMonth(SalaryForm& form);
// The work-day record (only while the work-day panel is visible; "勤務データを上書きします", Cancel
// skips it) and the labour-insurance record ("労働保険データを上書きします", Cancel skips it). Each answers
// whether it wrote.
bool SaveWorkRecord(SalaryForm& form);
bool SaveRHRecord(SalaryForm& form);
// "W" and "R": one record alone, with their own checks and messages. A written record sets
// DataChanged.
void SaveWorkRecordAlone(SalaryForm& form);
void SaveRHRecordAlone(SalaryForm& form);
// Deletes the month's pay, work-day and labour-insurance records after "データを削除してもよろしいですか？".
void DeleteMonth(SalaryForm& form);
// Remove the month's work-day (emptying fields 34 to 37) and labour-insurance records; each answers
// whether one was removed.
bool DeleteWorkRecord(SalaryForm& form);
bool DeleteRHRecord(SalaryForm& form);

// The check-box states of the employee in "Kestrow.dat" (year and month text "Chk"); saving asks
// nothing and does nothing while the category is empty. LoadCheckStates answers whether a record
// was found (the boxes change only then).
void SaveCheckStates(const SalaryForm& form);
bool LoadCheckStates(SalaryForm& form);
void SetDefaultChecks(SalaryForm& form);

// Loading a month: the work-day counts (with last month's paid-leave total, from December of the
// previous year for January) and the labour-insurance flags ("未登録" shown when there is none).
void LoadWorkRecord(SalaryForm& form);
void LoadRHRecord(SalaryForm& form);

}  // namespace kestrow
