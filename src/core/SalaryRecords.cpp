/*
 * Moves one employee's month between the salary form and the record files: the pay record, the
 * work-day record, the labour-insurance record and the employee's check-box states. The file paths
 * of the form's year are built from the global YearText, so each routine that needs one first
 * copies the year out of the form. Saving a month turns the form into records, asks every
 * question, then stages the accepted records in one folder transaction. Deleting and loading find
 * the first record that matches the employee and the month. A change to the pay, work-day or
 * labour-insurance files raises the global DataChanged.
 */
#include "SalaryRecords.h"

#include "Codec.h"
#include "FileUtil.h"
#include "FolderTransaction.h"
#include "Globals.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QFileInfo>

namespace kestrow {

namespace {

using namespace SalaryField;

// Must run before a path is built from YearText, otherwise the file of the year used last would be
// opened. Only the first four characters count: "2024年" gives "2024".
void takeWindowYear(const SalaryForm& form) { YearText = form.yearText.left(4); }

template <int N>
Str<N> str(const QString& text) {
    Str<N> s;
    s.setText(text);
    return s;
}

// Both checks are called into locals on purpose: joined directly with ||, the second would not run
// once the first had answered true.
bool selectionMissing(SalaryForm& form) {
    const bool invalid = SelectionInvalid(form);
    const bool unregistered = EmployeeNotRegistered(form);
    return invalid || unregistered;
}

QString flag(bool ticked) { return ticked ? QStringLiteral("1") : QStringLiteral("0"); }

// The ID is kept here as text, while the pay record holds it as a number; the matches in the
// delete and load routines follow the same split.
WorkRecord workRecordOf(const SalaryForm& form) {
    WorkRecord record;
    record.id.setText(form.idText);
    record.year.setText(form.yearText);
    record.month.setText(form.monthText);
    record.daysWorked.setText(form.field(DaysWorked));
    record.daysAbsent.setText(form.field(DaysAbsent));
    record.paidLeaveTaken.setText(form.field(PaidLeaveTaken));
    record.paidLeaveYear.setText(form.field(PaidLeaveYear));
    return record;
}

// The two amounts are parsed from the form's text, and the three ticks are taken as they stand at
// the moment of saving. LoadRHRecord brings back only the ticks, not the amounts.
RHRecord rhRecordOf(const SalaryForm& form) {
    RHRecord record;
    record.id.setText(form.idText);
    record.category.setText(form.categoryText);
    record.month.setText(form.monthText);
    record.year.setText(form.yearText);
    record.grossPay = ParseAmount(form.field(PayTotal));
    record.employmentInsurance = ParseAmount(form.field(EmploymentInsurance));
    record.insuredEmployment = form.checks.employmentInsured;
    record.insuredAccident = form.checks.accidentInsured;
    record.elderly = form.checks.elderly;
    return record;
}

// One record of a month's save: its file, key and image, and the answer to its question.
struct MonthPart {
    QString path;
    int size = 0;
    RecordFile::ImageMatch key;
    // Makes the bytes to write; it is handed the record being replaced, so it can only run once
    // the file's current content is known.
    RecordFile::ImageBuild build;
    RecordFile::SaveQuestion question;
};

template <class T>
MonthPart monthPart(const QString& path, const T& record, RecordFile::ImageMatch key, const QString& confirmation) {
    // The build function captures the record by value because the part outlives it: the work-day
    // and labour-insurance records in SaveMonth are gone at the end of their blocks, before
    // staging starts.
    MonthPart part{path, T::Size, std::move(key),
                   [record](const char* replaced) { return RecordFile::imageFor<T>(record, replaced, {}); }, {}};
    // Uses part.key, not key, which has already been moved from.
    part.question = RecordFile::askBeforeSave(path, T::Size, part.key, confirmation);
    return part;
}

}  // namespace

// Answers true only after the commit. Each early return comes before the transaction exists, so a
// refused or cancelled save leaves the three files as they were.
bool SaveMonth(SalaryForm& form) {
    if (EmployeeRetired && !ConfirmOkCancel(QStringLiteral("退社社員です。登録しますか？"))) return false;
    if (selectionMissing(form)) return false;
    // Only three digits name an employee ("-12" would be filed under the number -12).
    if (!IsIdText(form.idText)) {
        form.statusText = QStringLiteral("ID を入力して下さい");
        form.statusRed = false;
        form.focus = SalaryFocus::IdBox;
        return false;
    }
    form.statusRed = false;
    // An empty net pay is taken as "not calculated yet"; a calculated "0" passes.
    if (form.field(NetPay).isEmpty()) {
        ShowInformation(QStringLiteral("計算して下さい"));
        return false;
    }
    takeWindowYear(form);
    PayRecord record;
    record.category.setText(form.categoryText.left(1));
    record.id = IdNumber(form.idText);
    record.year.setText(form.yearText.left(4));
    record.month.setText(form.monthText);
    // Record values and form fields share their numbering, from 1, so value k is field k.
    for (int k = 1; k <= PayRecord::ValueCount; ++k) record.setValue(k, form.field(k));

    // Every question first (Cancel on the pay record ends the save, on the others skips that record),
    // then the three records as one change of the folder.
    QList<MonthPart> parts;
    parts.append(monthPart(PayFilePath(YearText), record, PayRecordKey(record), PayOverwriteQuestion));
    // The pay record is asked about first, so cancelling it also spares the user the other two
    // questions.
    if (!parts.first().question.go) return false;
    if (ShowWorkData && form.workDayVisible) {
        const WorkRecord work = workRecordOf(form);
        parts.append(monthPart(WorkFilePath(YearText), work, WorkRecordKey(work), WorkOverwriteQuestion));
    }
    if (Ini::LabourInsuranceData() && form.labourButtonVisible) {
        const RHRecord rh = rhRecordOf(form);
        parts.append(monthPart(RHFilePath(YearText), rh, RHRecordKey(rh), RHOverwriteQuestion));
    }
    FolderTransaction tx(FileUtil::folderOf(parts.first().path));
    for (const MonthPart& p : std::as_const(parts)) {
        if (!p.question.go) continue;
        // While a question was open another program may have changed the files: each is taken as
        // it is now.
        RecordFile::stageSaveAfter(tx, p.question, p.size, p.key, p.build);
    }
    // The flag and the status text below are set after this, so they do not announce a save that
    // is still pending.
    tx.commit();
    DataChanged = true;
    form.labourDataMissing = false;
    form.setStatus(QStringLiteral("ID : ") + form.idText + QStringLiteral(" 登録完了"));
    form.focus = SalaryFocus::NextButton;
    return true;
}

// Answers false without touching a file while the work-day fields are hidden, so the caller leaves
// DataChanged alone.
bool SaveWorkRecord(SalaryForm& form) {
    if (!form.workDayVisible) return false;
    takeWindowYear(form);
    return kestrow::SaveWorkRecord(YearText, workRecordOf(form));
}

bool SaveRHRecord(SalaryForm& form) {
    takeWindowYear(form);
    return kestrow::SaveRHRecord(YearText, rhRecordOf(form));
}

void SaveWorkRecordAlone(SalaryForm& form) {
    if (!Ini::ShowWorkDataSetting(false)) return;
    if (selectionMissing(form)) {
        ShowInformation(QStringLiteral("必要事項入力して下さい "));
    } else if (form.field(PaidLeaveYear).isEmpty()) {
        ShowInformation(QStringLiteral("計算して下さい "));
    } else if (SaveWorkRecord(form)) {
        DataChanged = true;
    }
}

void SaveRHRecordAlone(SalaryForm& form) {
    if (!Ini::LabourInsuranceData() || !form.accidentInsuredVisible) return;
    if (selectionMissing(form)) {
        ShowInformation(QStringLiteral("必要事項入力して下さい "));
    } else if (SaveRHRecord(form)) {
        DataChanged = true;
    }
}

void DeleteMonth(SalaryForm& form) {
    if (selectionMissing(form)) return;
    form.statusRed = false;
    if (!ConfirmOkCancel(QStringLiteral("データを削除してもよろしいですか？"))) return;
    takeWindowYear(form);
    const Str<6> month = str<6>(form.monthText);
    const bool removed = RecordFile::deleteFirst<PayRecord>(PayFilePath(YearText), [&](const PayRecord& r) {
        return r.id == IdNumber(form.idText) && r.month == month;
    });
    if (removed) {
        // The fields are emptied only when a pay record was really removed; otherwise typed
        // amounts stay on the form.
        for (int k = 1; k <= Overtime; ++k) form.field(k).clear();
        form.setStatus(QStringLiteral("削除完了"));
        DataChanged = true;
    }
    // The month's work-day and labour-insurance records go whether or not a pay record was found.
    if (DeleteWorkRecord(form)) DataChanged = true;
    if (DeleteRHRecord(form)) DataChanged = true;
    if (!removed) ShowInformation(QStringLiteral("削除するデータはありません"));
}

bool DeleteWorkRecord(SalaryForm& form) {
    takeWindowYear(form);
    // ID and month are brought into the same fixed-width form as the stored ones, so equal texts
    // compare equal. The year needs no test because the file is chosen by year.
    const Str<3> id = str<3>(form.idText);
    const Str<6> month = str<6>(form.monthText);
    const bool removed = RecordFile::deleteFirst<WorkRecord>(
        WorkFilePath(YearText), [&](const WorkRecord& r) { return r.id == id && r.month == month; });
    if (removed)
        for (int k = DaysWorked; k <= PaidLeaveYear; ++k) form.field(k).clear();
    return removed;
}

bool DeleteRHRecord(SalaryForm& form) {
    takeWindowYear(form);
    const Str<3> id = str<3>(form.idText);
    const Str<6> month = str<6>(form.monthText);
    return RecordFile::deleteFirst<RHRecord>(RHFilePath(YearText),
                                             [&](const RHRecord& r) { return r.id == id && r.month == month; });
}

// Without a category nothing is stored. The states go into 13 numbered values that LoadCheckStates
// reads by the same numbers, so the order of the array must not change: overtimeAuto is values[8],
// is written as value 9 and read by one(9). Value 8 is a constant "1" that is not read back there.
void SaveCheckStates(const SalaryForm& form) {
    if (form.categoryText.isEmpty()) return;
    const SalaryChecks& c = form.checks;
    CheckStateRecord record;
    record.category.setText(form.categoryText);
    record.id = ParseAmount(form.idText);
    const bool values[13] = {c.employmentInsuranceAuto, c.incomeTaxAuto, c.employmentInsured, c.healthInsured,
                             c.pensionInsured, c.timeCardImport, c.useFixedPay, true, c.overtimeAuto,
                             c.accidentInsured, c.elderly, c.bonusHealthPremium, c.bonusPensionPremium};
    for (int k = 1; k <= 13; ++k) record.setValue(k, flag(values[k - 1]));
    SaveCheckStateRecord(record);
}

// Answers false, with the ticks unchanged, when the file or the employee's record is absent; the
// caller can then apply other ticks.
bool LoadCheckStates(SalaryForm& form) {
    if (!QFileInfo::exists(FileUtil::resolvePath(KestrowDatPath()))) return false;
    const int32_t id = ParseAmount(form.idText);
    const Str<4> chk = str<4>(QStringLiteral("Chk"));
    const std::optional<CheckStateRecord> found = RecordFile::findFirst<PayRecord>(
        KestrowDatPath(), [&](RecordScan::Image r) {
            // Check states are read through the pay record's layout; the text "Chk" in the year
            // field tells them from records holding a real year. The category is not compared.
            return r.int32(RecordScan::PayField::Id) == id && r.textIs(RecordScan::PayField::Year, chk.bytes);
        });
    if (!found) return false;
    const auto one = [&](int k) { return found->value(k) == QStringLiteral("1"); };
    SalaryChecks& c = form.checks;
    c.employmentInsuranceAuto = one(1);
    c.incomeTaxAuto = one(2);
    c.employmentInsured = one(3);
    c.healthInsured = one(4);
    c.pensionInsured = one(5);
    c.timeCardImport = one(6);
    c.useFixedPay = one(7);
    c.overtimeAuto = one(9);
    // An empty value counts as ticked, which agrees with SetDefaultChecks.
    c.accidentInsured = one(10) || found->value(10).isEmpty();
    c.elderly = one(11);
    // The two bonus values are read more loosely than the rest: anything but "0" or empty is a
    // tick, so "2" ticks here but would not through one().
    c.bonusHealthPremium = found->value(12) != QStringLiteral("0") && !found->value(12).isEmpty();
    c.bonusPensionPremium = found->value(13) != QStringLiteral("0") && !found->value(13).isEmpty();
    return true;
}

void SetDefaultChecks(SalaryForm& form) {
    SalaryChecks& c = form.checks;
    c.employmentInsuranceAuto = c.incomeTaxAuto = true;
    c.employmentInsured = c.healthInsured = c.pensionInsured = true;
    c.useFixedPay = c.overtimeAuto = c.accidentInsured = true;
    c.timeCardImport = c.elderly = c.bonusHealthPremium = c.bonusPensionPremium = false;
}

void LoadWorkRecord(SalaryForm& form) {
    if (!form.workDayVisible) return;
    const int32_t m = ParseAmount(form.monthText);
    const int32_t y = ParseAmount(form.yearText);
    takeWindowYear(form);
    // Bonus months are left out by their text, since they have no previous month to count back to;
    // so is any month that parses to 0.
    if (form.monthText.contains(QStringLiteral("賞")) || m == 0) return;
    const Str<3> id = str<3>(form.idText);
    // January looks back across the year: for month 1 of 2024 the file of 2023 is searched for
    // "12", for month 5 the file of 2024 for "4".
    const QString previousYear = m == 1 ? QString::number(y - 1) : QString::number(y);
    const Str<6> previousMonth = str<6>(QString::number(m == 1 ? 12 : m - 1));
    const std::optional<WorkRecord> previous = RecordFile::findFirst<WorkRecord>(
        WorkFilePath(previousYear), [&](RecordScan::Image r) {
            return r.textIs(RecordScan::WorkField::Month, previousMonth.bytes) && r.textIs(RecordScan::WorkField::Id, id.bytes);
        });
    // The yearly paid-leave total comes from the previous month's record. The current month's own
    // total is deliberately not copied below, as it would replace the carried-over figure.
    if (previous) form.field(PaidLeaveYear) = previous->paidLeaveYear.text();
    const Str<6> month = str<6>(form.monthText);
    const std::optional<WorkRecord> current = RecordFile::findFirst<WorkRecord>(
        WorkFilePath(YearText), [&](RecordScan::Image r) {
            return r.textIs(RecordScan::WorkField::Month, month.bytes) && r.textIs(RecordScan::WorkField::Id, id.bytes);
        });
    if (current) {
        form.field(DaysWorked) = current->daysWorked.text();
        form.field(DaysAbsent) = current->daysAbsent.text();
        form.field(PaidLeaveTaken) = current->paidLeaveTaken.text();
    }
}

// The ticks stored with the month replace those on the form, so this has to run after
// LoadCheckStates for the month's own values to win. When no record matches, the ticks stay and
// labourDataMissing is raised, until SaveMonth lowers it.
void LoadRHRecord(SalaryForm& form) {
    takeWindowYear(form);
    const Str<3> id = str<3>(form.idText);
    const Str<6> month = str<6>(form.monthText);
    const Str<4> year = str<4>(YearText);
    const std::optional<RHRecord> found = RecordFile::findFirst<RHRecord>(
        RHFilePath(YearText), [&](RecordScan::Image r) {
            return r.textIs(RecordScan::RHField::Month, month.bytes) && r.textIs(RecordScan::RHField::Year, year.bytes) &&
                   r.textIs(RecordScan::RHField::Id, id.bytes);
        });
    if (!found) {
        form.labourDataMissing = true;
        return;
    }
    form.checks.employmentInsured = found->insuredEmployment;
    form.checks.accidentInsured = found->insuredAccident;
    form.checks.elderly = found->elderly;
}

}  // namespace kestrow
