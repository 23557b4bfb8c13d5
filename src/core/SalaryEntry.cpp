/*
 * Prepares the salary window for entry: it reacts to the choice of category, year, month kind and
 * ID, and fills the fields from the stored month, the fixed pay or the time card. The choice
 * routines first clear what depended on the old choice; month kind and ID then lead to LoadMonth,
 * which needs the employee's name in its field already. Focus changes made through moveFocus also
 * run the entering routine of the control, which can write the status or send the focus elsewhere.
 * The working year, the category key and the employee look-up flags are globals shared by these
 * routines, so look-ups must come before the tests that use them.
 */
#include "SalaryEntry.h"

#include "Codec.h"
#include "EmployeeLookup.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "Records.h"
#include "SalaryRecords.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TextFormats.h"
#include "TimeCardImport.h"

#include <algorithm>

namespace kestrow {

using namespace SalaryField;

namespace {

const QString YearEnd = QStringLiteral("年調");

bool IsAmountField(int k) { return (k >= 1 && k <= TaxableAmount) || k == PreviousTaxable; }

// Sets a field the way setting the window's field does: amounts regrouped, the overtime field and
// the previous month's taxable amount through their change handling; an unchanged text runs none.
void setField(SalaryForm& form, int k, const QString& text) {
    if (form.field(k) == text) return;
    if (k == Overtime) {
        form.field(k) = text;
        OnOvertimeChanged(form);
    } else if (k == PreviousTaxable) {
        form.field(k) = text;
        OnPreviousTaxableChanged(form);
    } else if (IsAmountField(k)) {
        form.setAmount(k, text);
    } else {
        form.field(k) = text;
    }
}

// Moves the focus, applying what entering the control does.
void moveFocus(SalaryEntryForm& form, SalaryFocus focus) {
    // Set before the entering routine runs, because EnterOvertime may replace it with another
    // target. That ends after one more step, as the ID routine moves no focus.
    form.focus = focus;
    switch (focus) {
    case SalaryFocus::IdBox:
    case SalaryFocus::IdList: EnterId(form); break;
    case SalaryFocus::Overtime: EnterOvertime(form); break;
    case SalaryFocus::PreviousMonthBox: EnterPreviousMonth(form); break;
    default: break;
    }
}

// The selection checks of a routine: both run; a check that moves the focus applies its entering.
bool selectionMissing(SalaryEntryForm& form) {
    const SalaryFocus before = form.focus;
    // None serves as a marker: if it is still there after the checks, neither moved the focus and
    // the old one is put back.
    form.focus = SalaryFocus::None;
    const bool invalid = SelectionInvalid(form);
    const bool unregistered = EmployeeNotRegistered(form);
    if (form.focus == SalaryFocus::None) form.focus = before;
    else moveFocus(form, form.focus);
    return invalid || unregistered;
}

}  // namespace

// The 18 texts, "1" to "12", "賞与1" to "賞与5" and "年調", built at the first call. They decide which
// typed texts count as a month.
const QStringList& SalaryMonthKinds() {
    static const QStringList kinds = [] {
        QStringList k;
        for (int m = 1; m <= 12; ++m) k << QString::number(m);
        for (int b = 1; b <= 5; ++b) k << QStringLiteral("賞与") + QString::number(b);
        k << YearEnd;
        return k;
    }();
    return kinds;
}

// An empty answer means that no month is chosen: "13" gives an empty text, while a text from
// outside such as "固定給" passes only if it equals the month handed over.
QString ChosenMonthText(const QString& boxText, const QString& handedOverMonth) {
    if (SalaryMonthKinds().contains(boxText)) return boxText;
    if (!handedOverMonth.isEmpty() && boxText == handedOverMonth) return boxText;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Activation, controls, ID list

void ActivateEntry(SalaryEntryForm& form, bool first) {
    FileUtil::ReadScope once;
    // Must precede LoadIdList, which does nothing without a category. Later activations keep the
    // category chosen meanwhile.
    if (first) form.categoryText = QStringLiteral("1");
    LoadIdList(form);
    form.EmploymentRateText = Ini::EmploymentInsuranceRate();
    const bool labour = Ini::LabourInsuranceData();
    ShowControlsForMonthKind(form);
    if (ShowWorkData && labour) form.saveHint = QStringLiteral("給与・勤務・労働保険データを登録");
    else if (ShowWorkData) form.saveHint = QStringLiteral("給与・勤務データを登録");
    else if (labour) form.saveHint = QStringLiteral("給与・労働保険データを登録");
    else form.saveHint = QStringLiteral("給与データを登録");
}

// Works from panelMonthKind, not from the month text, so a text set from outside leaves the panels
// of the last listed kind. An empty kind counts as an ordinary month.
void ShowControlsForMonthKind(SalaryEntryForm& form) {
    const bool labour = Ini::LabourInsuranceData();
    const QString& kind = form.panelMonthKind;
    const auto hideBonusPanel = [&] {
        form.bonusPanelVisible = false;
        form.bonusHealthPremiumVisible = false;
        form.bonusPensionPremiumVisible = false;
    };
    if (kind.contains(QStringLiteral("賞"))) {
        form.bonusPanelVisible = true;
        form.workDayVisible = false;
        // These flags also steer the arithmetic: CalculatePay works out a special premium only
        // while its box is visible, so hiding the box switches it off even if it stays ticked.
        const bool social = Ini::SocialInsurance();
        form.bonusHealthPremiumVisible = social;
        form.bonusPensionPremiumVisible = social;
        form.labourButtonVisible = labour;
        form.workButtonVisible = false;
    } else if (kind == YearEnd) {
        form.workDayVisible = false;
        form.workButtonVisible = false;
        form.labourButtonVisible = false;
        hideBonusPanel();
    } else {
        // LoadMonth loads work-day data only while this panel is visible, so bonus and year-end
        // months load none.
        form.workDayVisible = ShowWorkData;
        form.workButtonVisible = ShowWorkData;
        form.labourButtonVisible = labour;
        hideBonusPanel();
    }
    // Besides showing the box, this flag decides whether LoadMonth reads the labour-insurance
    // record and whether ClickEmploymentInsured sets the accident box itself.
    form.accidentInsuredVisible = form.labourButtonVisible;  // the elderly box with it
}

void LoadIdList(SalaryEntryForm& form) {
    // Without a year or a category, the list, the item names and the category name stay as they
    // were.
    if (form.yearBoxText.isEmpty() || form.categoryText.isEmpty()) return;
    FileUtil::ReadScope once;
    // A global key such as "区分1"; the category's display name is looked up by it at the end, so it
    // is set first.
    CategoryKey = Codec::fitBytes(QStringLiteral("区分") + form.categoryText, 14);
    LoadItemNames();
    // Entries 2 to 9 of ItemNames become pay names 0 to 7, and entries 15 to 21 become deduction
    // names 0 to 6.
    for (size_t i = 2; i <= 9; ++i) form.payItemNames.at(i - 2) = Codec::fitBytes(ItemNames.at(i), 14);
    for (size_t i = 4; i <= 10; ++i) form.deductionItemNames.at(i - 4) = Codec::fitBytes(ItemNames.at(11 + i), 14);
    // The list is replaced; the ID text stays, and its entry becomes the chosen one (so that the
    // box does not choose it again when the typing ends).
    form.idList = CategoryIdList(form.categoryText, Ini::RetiredDisplay() == QStringLiteral("1"));
    // The value is -1, no entry chosen, when the ID is not three characters long or is not in the
    // new list.
    form.idIndex = form.idText.size() == 3 ? static_cast<int>(form.idList.indexOf(form.idText)) : -1;
    form.field(CategoryName) = Ini::CategoryDisplayName(CategoryKey);
}

// ---------------------------------------------------------------------------------------------
// Selections

void ChooseCategory(SalaryEntryForm& form) {
    FileUtil::ReadScope once;
    LoadIdList(form);
    form.setStatus(QStringLiteral("ID を入力して下さい"));
    form.fixedPayNoteVisible = false;
    // Without a month, an ID could not be loaded yet, so the month is asked for first.
    form.focus = form.monthBoxText.isEmpty() ? SalaryFocus::MonthBox : SalaryFocus::IdListOnly;
    // Comes after LoadIdList, which may have chosen an entry for the old ID.
    form.idIndex = -1;
    form.idText.clear();
    // Keeps the category name that LoadIdList has just set.
    ClearFields(form);
}

// A new year drops the month and the ID, so the operator has to choose both again before anything
// is loaded for it.
void ChooseYear(SalaryEntryForm& form) {
    if (form.categoryText.isEmpty()) return;
    // Only a year of the list becomes the working year and part of a file name.
    if (form.yearText.isEmpty()) return;
    form.fixedPayNoteVisible = false;
    YearText = form.yearText;
    form.monthBoxText.clear();
    form.monthText.clear();
    // Ends a pending month typing, so that a later EndMonthTyping does not act on the emptied box.
    form.monthTyping = false;
    form.focus = SalaryFocus::MonthList;
    form.idIndex = -1;
    form.idText.clear();
    ClearFields(form);
    form.setStatus(QStringLiteral("月を選択して下さい"));
}

void TypeMonth(SalaryEntryForm& form) {
    // Once the operator types, the month handed over from outside no longer counts as a choice.
    form.handedOverMonth.clear();
    form.monthTyping = true;
    // The typing waits while a longer month kind begins with the text; otherwise it is done.
    const QString& text = form.monthBoxText;
    const QStringList& kinds = SalaryMonthKinds();
    // "1" waits because "10", "11" and "12" begin with it, and "賞与" waits for its number. "2" and
    // "賞与3" are taken at once, and "13" ends the typing without a month. An empty text waits too.
    const bool waits = std::any_of(kinds.cbegin(), kinds.cend(), [&text](const QString& kind) {
        return kind.size() > text.size() && kind.startsWith(text);
    });
    // While the typing waits, no month counts as chosen, so nothing can be loaded for the previous
    // one.
    if (waits) form.monthText.clear();
    else EndMonthTyping(form);
}

void EndMonthTyping(SalaryEntryForm& form) {
    if (!form.monthTyping) return;
    // Taken down first, so one typing is ended once, however many routines call this.
    form.monthTyping = false;
    form.monthText = ChosenMonthText(form.monthBoxText, QString());
    if (!form.monthText.isEmpty()) ChooseMonthKind(form);
}

// Answers true when there is no month to go on with, and sends the focus back. Ending the typing
// first lets a waiting "1" be accepted as month 1 here.
bool LeaveMonth(SalaryEntryForm& form) {
    EndMonthTyping(form);
    if (form.monthText.isEmpty()) {
        form.setStatus(QStringLiteral("月を選択して下さい"), true);
        form.focus = SalaryFocus::MonthBox;
        return true;
    }
    form.statusRed = false;
    return false;
}

void ChooseMonthKind(SalaryEntryForm& form) {
    form.monthTyping = false;
    // Only a month kind of the list prepares the window; a text set from outside keeps the controls.
    if (!SalaryMonthKinds().contains(form.monthBoxText)) return;
    FileUtil::ReadScope once;
    form.monthText = form.monthBoxText;
    ClearFields(form);
    form.statusRed = false;
    form.yearEndFieldsOnly = false;
    form.fixedPayNoteVisible = false;
    form.saveEnabled = false;
    // ClearFields has just emptied the name, and LoadMonth stops for an ID without one, so the
    // look-up must stand between the two.
    form.field(EmployeeName) = LookupEmployeeName(form.idText);
    // The controls of the month kind are shown before the month is loaded, so that its work-day and
    // labour-insurance records are loaded whenever they are kept for it; a bonus's previous month
    // and its two fields are emptied first, so that what the load asks for stays.
    form.panelMonthKind = form.monthText;
    ShowControlsForMonthKind(form);
    const bool bonus = form.monthText.contains(QStringLiteral("賞"));
    if (bonus) {
        form.previousMonthText.clear();
        form.field(PreviousTaxable).clear();
        form.field(BonusRate).clear();
    }
    LoadMonth(form);
    if (bonus) {
        // LoadMonth may have moved the focus already; the move made here comes later and decides
        // where the entry starts.
        moveFocus(form, SalaryFocus::PreviousMonthBox);
    } else {
        if (form.isYearEnd()) form.yearEndFieldsOnly = true;
        moveFocus(form, SalaryFocus::IdBox);
    }
    // Takes back the red that the load may have set; its text stays unless the ID is empty.
    form.statusRed = false;
    if (form.idText.isEmpty()) form.statusText = QStringLiteral("ID を入力して下さい");
}

// Three digits load the employee at once, fewer wait for LeaveId. Of "1234" the first three digits
// are kept and marked as selected, with a message and without loading.
void ChangeId(SalaryEntryForm& form) {
    FileUtil::ReadScope once;
    form.statusText.clear();
    form.labourDataMissing = false;
    form.idSelected = false;
    const QString digits = DigitsOnly(form.idText);
    form.idText = digits;
    if (digits.size() == 3) {
        form.statusRed = false;
        const int entry = static_cast<int>(form.idList.indexOf(digits));
        // An ID outside the list leaves the last chosen entry in place, which NextId uses as its
        // fallback position.
        if (entry >= 0) form.idIndex = entry;
        SelectEmployee(form);
    } else if (digits.size() > 3) {
        form.setStatus(QStringLiteral("IDは半角３桁の数字です"));
        form.idText = digits.left(3);
        form.idSelected = true;
    }
}

// Handles what ChangeId left open. Three digits need nothing more, since the employee was loaded
// while typing.
void LeaveId(SalaryEntryForm& form) {
    qsizetype digits = 0;
    for (const QChar c : form.idText)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ++digits;
    if (digits == 0) {
        form.statusText = QStringLiteral("ID を入力して下さい");
    } else if (digits <= 2) {
        FileUtil::ReadScope once;
        SelectEmployee(form);
        // Written after SelectEmployee, whose own status text it replaces.
        if (form.field(EmployeeName).isEmpty())
            form.setStatus(QStringLiteral("ID:") + form.idText + QStringLiteral(" 社員未登録"), true);
    }
}

void EnterId(SalaryEntryForm& form) {
    if (!form.idText.isEmpty()) return;
    form.setStatus(QStringLiteral("IDを選択して下さい"));
}

void EnterOvertime(SalaryEntryForm& form) {
    // Cleared so that the focus set by a failed check can be told from the one in place before.
    form.focus = SalaryFocus::None;
    if (SelectionInvalid(form)) {
        moveFocus(form, form.focus);  // where the check sends it, with that control's entering
        return;
    }
    if (EmployeeNotRegistered(form)) {
        // Done after the check, which needs the ID for its message.
        form.idText.clear();
        moveFocus(form, SalaryFocus::IdBox);
        return;
    }
    form.statusRed = false;
    // LoadMonth compares the status with this same text before writing its own, so the two
    // literals must stay alike.
    if (form.checks.timeCardImport && !form.monthText.contains(QStringLiteral("賞")) && form.field(Overtime).isEmpty())
        form.statusText = QStringLiteral("Obrasten データ未登録");
    form.focus = SalaryFocus::Overtime;
}

void EnterPreviousMonth(SalaryEntryForm& form) {
    if (form.previousMonthText.isEmpty()) form.statusText = QStringLiteral("賞与の前月を選択して下さい");
}

void SelectEmployee(SalaryEntryForm& form) {
    FileUtil::ReadScope once;
    // The fields are about to be replaced, so saving stays off until a new calculation.
    form.saveEnabled = false;
    form.setStatus(QString());
    form.fixedPayNoteVisible = false;
    ClearFields(form);
    // EmployeeFound is a global tested straight after this look-up; another look-up placed between
    // them could change what the test sees.
    form.field(EmployeeName) = LookupEmployeeName(form.idText);
    if (EmployeeFound) LoadMonth(form);
    else form.setStatus(QStringLiteral(" ID : ") + form.idText + QStringLiteral(" 社員未登録"), true);
}

// ---------------------------------------------------------------------------------------------
// Loading a month

void LoadMonth(SalaryEntryForm& form) {
    FileUtil::ReadScope once;
    // Stops before anything is read or changed when a selection is missing or the name field is
    // empty.
    if (selectionMissing(form)) return;
    form.statusRed = false;
    enum class Found { None, Stored, FixedPay } found = Found::None;

    // The check boxes come first, because the overtime, fixed-pay and time-card boxes steer the
    // steps below.
    if (!LoadCheckStates(form)) SetDefaultChecks(form);
    // A copy, since EnterOvertime, which a focus move below can run, may empty the form's ID while
    // later messages still need it.
    const QString id = form.idText;
    form.field(Dependants) = LookupDependants(id);
    form.field(HourlyWage) = LookupHourlyWage(id);
    const QString category = LookupEmployeeCategory(id);
    // The employee's own category wins over the selected one, and the ID list and item names
    // follow it.
    if (category != form.categoryText) {
        form.categoryText = category;
        LoadIdList(form);
    }
    // The working year is shared with other windows, so it is set again before the pay file is
    // searched.
    YearText = form.yearText;
    if (ShowWorkData && form.workDayVisible) LoadWorkRecord(form);
    if (Ini::LabourInsuranceData() && form.accidentInsuredVisible) LoadRHRecord(form);

    Str<6> month;
    month.setText(form.monthText);
    const int idNumber = IdNumber(id);
    const std::optional<PayRecord> stored = FindStoredPay(YearText, idNumber, month);
    if (stored) {
        // A stored month shows what was stored: the overtime is set without its change handling,
        // which would work the overtime pay out again from today's wage.
        for (int k = 1; k <= PayRecord::ValueCount; ++k) {
            if (k == Overtime) form.field(k) = stored->value(k);
            else setField(form, k, stored->value(k));
        }
        // Stored values are final for the entry: neither fixed pay nor time-card data is laid over
        // them below.
        found = Found::Stored;
    }

    const QString monthText = form.monthText;
    if (monthText.contains(QStringLiteral("賞与"))) {
        if (form.showWhileAsking) form.showWhileAsking(form);  // the loaded month is shown while asking
        // Placed after the dependants look-up, because the bonus rate depends on them. With no
        // previous month chosen, the operator is just told to choose one.
        if (!form.previousMonthText.isEmpty()) OnPreviousMonthChosen(form);
        else ShowInformation(QStringLiteral("賞与の前月を選択して下さい"));
    }
    const QString retiredNote = QStringLiteral("ID  :  ") + id + QStringLiteral("　退社");

    if (found == Found::Stored) {
        // Plain month numbers take at most 2 bytes, so "12" is shown as "12月". "賞与1" takes 5 bytes
        // in code page 932 and is shown as it is.
        const QString shown = Codec::byteLength(monthText) <= 2 ? monthText + QStringLiteral("月") : monthText;
        form.setStatus(QStringLiteral("ID  :  ") + id + QStringLiteral("  ") + shown + QStringLiteral("  登録済み"));
        // Neither of these fields has an entering routine, so the status text set above stays.
        moveFocus(form, monthText == YearEnd ? SalaryFocus::IncomeTax : SalaryFocus::BasicPay);
        return;
    }
    if (monthText == YearEnd) {
        // A year-end month takes just the tax amount and returns before the fixed pay and the time
        // card.
        moveFocus(form, SalaryFocus::IncomeTax);
        if (EmployeeRetired) form.setStatus(retiredNote, true);
        else form.setStatus(QStringLiteral("年調税額入力"));
        return;
    }

    // Reached only for a month that is not stored yet, bonuses included.
    if (form.checks.useFixedPay && FileUtil::existsIn(DataDir, KestrowDatFileName)) {
        const std::optional<PayRecord> fixed = FindFixedPay(id);
        if (fixed) {
            // Overtime is value 27 and so comes last; its change handling runs after the overtime
            // pay has been filled in and may work it out again.
            for (int k = 1; k <= PayRecord::ValueCount; ++k) setField(form, k, fixed->value(k));
            // The wage kept with the fixed pay replaces the one looked up earlier.
            form.field(HourlyWage) = ReformatAmount(fixed->year.text());
            found = Found::FixedPay;
        }
    }
    if (found == Found::None && form.checks.useFixedPay) {
        form.fixedPayNoteText = QStringLiteral("ID : ") + id + QStringLiteral(" 固定給未登録");
        form.fixedPayNoteVisible = true;
    }
    if (!form.checks.timeCardImport) {
        moveFocus(form, SalaryFocus::Overtime);
    } else if (Codec::byteLength(monthText) > 2) {
        // A bonus text has no month number to search the time-card file with, so the import is
        // left out.
        moveFocus(form, SalaryFocus::BasicPay);
    } else {
        if (ReadQlbRecord(id, ParseAmount(form.yearText), ParseAmount(monthText))) {
            // The pay is set before the overtime. As the import box is ticked, the handling of the
            // non-zero overtime set next does not work the pay out again.
            setField(form, OvertimePay, FormatThousands(QlbBuffer.overtimePay));
            // The text is built as digits without a colon, which the change handling adds: 135
            // minutes give "215" and then "2:15". The padding zero makes 125 minutes "205";
            // without it "25" would be read as 25 minutes.
            const int minutes = QlbBuffer.overtimeMinutes;
            setField(form, Overtime,
                     FormatThousands(minutes / 60) + (minutes % 60 < 10 ? QStringLiteral("0") : QString()) +
                         FormatThousands(minutes % 60));
            if (form.workDayVisible) setField(form, DaysWorked, QString::number(QlbBuffer.daysWorked));
        }
        if (!form.field(Overtime).isEmpty()) moveFocus(form, SalaryFocus::Overtime);
    }
    // Set after the focus moves, because the entering routines write to the status as well.
    if (monthText.contains(QStringLiteral("賞与"))) form.setStatus(QStringLiteral("賞与入力"));
    else if (form.statusText != QStringLiteral("Obrasten データ未登録")) form.setStatus(QStringLiteral("給与入力"));
    // Last, so that the note about an employee who has left wins over the entry prompts.
    if (EmployeeRetired) form.setStatus(retiredNote, true);
}

// ---------------------------------------------------------------------------------------------
// NEXT and clearing

void NextId(SalaryEntryForm& form) {
    const qsizetype count = form.idList.size();
    if (count == 0) return;
    FileUtil::ReadScope once;
    const QString text = form.idText;
    // With the list 001, 003, 007, the step from 003 goes to 007; at 007 the fields stay and a red
    // note names the last ID.
    if (text != form.idList.last()) {
        form.statusRed = false;
        ClearFields(form);
        form.saveEnabled = false;
        // The position of the ID shown: its entry in the list, else the entry chosen last.
        int position = static_cast<int>(form.idList.indexOf(text));
        if (position < 0) position = form.idIndex;
        // With neither a listed ID nor an earlier choice, the walk starts at the first entry.
        form.idIndex = position < 0 ? 0 : position + 1;
        form.idText = form.idList.at(form.idIndex);
        // Loads the employee just as if the ID had been typed.
        ChangeId(form);
    } else {
        QString padded;
        // The padded ID is for the message; the ID box keeps its text.
        PadId3(text, padded);
        form.setStatus(padded + QStringLiteral("： 区分") + form.categoryText + QStringLiteral("の最終ID"), true);
    }
}

void ClickTimeCard(SalaryForm& form) {
    if (!form.checks.timeCardImport) return;
    if (EmployeeNotRegistered(form)) return;
    form.statusRed = false;
    // Import and automatic overtime pay exclude each other; ClickOvertimeAuto does the reverse.
    // For an unregistered ID the boxes are left as clicked.
    form.checks.overtimeAuto = false;
}

void ClickOvertimeAuto(SalaryForm& form) {
    if (!form.checks.overtimeAuto) return;
    // Must be unticked before the handler runs, because OnOvertimeChanged works out no pay while
    // the import is ticked.
    form.checks.timeCardImport = false;
    OnOvertimeChanged(form);
}

// While the accident box is hidden the operator cannot set it, so it follows the
// employment-insurance box and the elderly mark is taken off. A visible box keeps its own state.
void ClickEmploymentInsured(SalaryEntryForm& form) {
    if (form.accidentInsuredVisible) return;
    form.checks.accidentInsured = form.checks.employmentInsured;
    form.checks.elderly = false;
}

SalaryFieldFont FieldFontSetting() {
    SalaryFieldFont font;
    font.name = Ini::FontName();
    const int size = ParseAmount(Ini::FontSize());
    // A size of 0 or less leaves the default point size of SalaryFieldFont in place.
    if (size > 0) font.pointSize = size;
    return font;
}

bool WorkDataSetting() { return Ini::ShowWorkDataSetting(); }

void StoreWorkDataSetting(bool on, bool opening) {
    // Set before the write, so the choice holds for this run even if the settings cannot be
    // written.
    ShowWorkData = on;
    if (!opening) {
        // Outside opening, a failed write reaches the caller.
        Ini::write(Ini::Key::ShowWorkData, on);
        return;
    }
    // While the window opens, only an IoError is held back; any other exception still passes.
    try {
        Ini::write(Ini::Key::ShowWorkData, on);
    } catch (const IoError&) {
        // named by the read; the window opens with the default
    }
}

void ClearFields(SalaryForm& form) {
    // Field 28 belongs to the category, not to the employee, so it outlives a change of ID or
    // month.
    for (int k = 1; k <= Count; ++k)
        if (k != CategoryName) form.field(k).clear();
    // Undoes what AccumulatePaidLeave locked, so that the next month's leave can be entered and
    // added once.
    form.paidLeaveEnabled = true;
    form.paidLeaveCaption = PaidLeaveLastMonthCaption;
}

// Covers fields 1 to 27, the values of a pay record. Name, wage, dependants, work days and the
// paid-leave state stay, unlike in ClearFields.
void ClearAmounts(SalaryForm& form) {
    for (int k = 1; k <= Overtime; ++k) form.field(k).clear();
}

}  // namespace kestrow
