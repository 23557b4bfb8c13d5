#pragma once
// The steps of the salary window's user actions, window-free: choosing the year, the month kind,
// the category and the ID, loading the month (the stored record, else the fixed pay, else the time
// card), NEXT and clearing, and the activation of the window.
//
// The window moves its texts, check boxes, lists and shown controls into a SalaryEntryForm once,
// runs one routine and moves the form back once. Questions and messages go through Messages; where
// the routine moves the focus, it has also applied what entering that control does (the overtime
// field's, the ID box's and the previous-month box's entering), so the window moves the focus
// without running its own entering and leaving handlers again. While a question is open over a
// loaded month, the routine asks the window to show the form through showWhileAsking.
#include "SalaryCalculation.h"

#include <QStringList>
#include <array>
#include <functional>

namespace kestrow {

// The month kinds of the month box's list: "1" to "12", "賞与1" to "賞与5", "年調".
const QStringList& SalaryMonthKinds();
// The month text a selection stands for: a month kind of the list, or the text set from outside (the
// data table's "固定給"); any other typed text stands for no month (empty).
QString ChosenMonthText(const QString& boxText, const QString& handedOverMonth);

struct SalaryEntryForm : SalaryForm {
    // The year box's own text (yearText is empty unless it is a year of the list).
    QString yearBoxText;
    // The month box's own text (monthText is what it stands for, see ChosenMonthText) and the month
    // text set from outside, until a month is typed.
    QString monthBoxText;
    QString handedOverMonth;
    // The typing in the month box is not done: a longer month kind begins with its text ("1" may
    // become "10" to "12"). Until it is done the text stands for no month.
    bool monthTyping = false;
    // The month kind whose controls are shown: the one chosen last.
    QString panelMonthKind;

    // The ID box: its list, the entry chosen last (-1: none), and whether its text is selected.
    QStringList idList;
    int idIndex = -1;
    bool idSelected = false;

    // Names of the category: pay items 3 to 10 and deduction items 5 to 11, each cut to 14 bytes.
    std::array<QString, 8> payItemNames;
    std::array<QString, 7> deductionItemNames;

    // Controls shown besides those of SalaryForm.
    bool bonusPanelVisible = false;   // "賞与の前月", fields 32 and 33
    bool workButtonVisible = false;   // "W"
    bool fixedPayNoteVisible = false;  // a new month found no fixed pay
    QString fixedPayNoteText;
    bool yearEndFieldsOnly = false;   // fields 1 to 27 editable: all, or in "年調" 16, 24 and 25 only
    QString saveHint;                 // the hint of the save button, set on activation

    // Shows the form in the window while a question is open (no focus is moved).
    std::function<void(const SalaryEntryForm&)> showWhileAsking;
};

// Activation (every time the window becomes active; first for the first one): the ID list, the
// employment-insurance rate, the controls of the month kind chosen last and the save button's hint.
void ActivateEntry(SalaryEntryForm& form, bool first);
// The controls shown for the month kind chosen last (form.panelMonthKind).
void ShowControlsForMonthKind(SalaryEntryForm& form);
// The category's item names, its IDs (leaving out employees who left while "退職者表示" is "1") and
// field 28, its display name; nothing while the year or the category is empty. The ID text stays.
void LoadIdList(SalaryEntryForm& form);

// The year, the category and the month kind were chosen.
void ChooseYear(SalaryEntryForm& form);
void ChooseCategory(SalaryEntryForm& form);
void ChooseMonthKind(SalaryEntryForm& form);
// The month box's text was typed. The typing is done at once when no longer month kind begins with
// the text, else on Enter or on leaving the box (EndMonthTyping); then a month kind of the list typed
// whole is chosen, and any other text stands for no month (refused by every command as a missing
// month). Until the typing is done nothing is chosen and the focus stays in the box.
void TypeMonth(SalaryEntryForm& form);
void EndMonthTyping(SalaryEntryForm& form);
// Leaving the month box: the typing is done; an empty or typed month outside the list is asked
// for in red. Answers true when the focus goes back to the month box.
bool LeaveMonth(SalaryEntryForm& form);

// The ID text changed (typed, chosen, or set from outside): digits only, three select the employee.
void ChangeId(SalaryEntryForm& form);
// Leaving and entering the ID box.
void LeaveId(SalaryEntryForm& form);
void EnterId(SalaryEntryForm& form);
// Entering the overtime field: the selection checks; an ID without a name is emptied.
void EnterOvertime(SalaryEntryForm& form);
// Entering the bonus's previous-month box while it is empty.
void EnterPreviousMonth(SalaryEntryForm& form);

// The employee of the ID: the name, then the month.
void SelectEmployee(SalaryEntryForm& form);
// The month of the selection: the check states, dependants and wage, the employee's category, the
// work-day and labour-insurance records, then the stored pay record as it was stored (its overtime
// pay is not worked out again), else the fixed pay, else the time card; the status line and the
// focus by what was found.
void LoadMonth(SalaryEntryForm& form);
// NEXT: the list entry after the ID shown (the first when none is chosen), or the last-ID note.
void NextId(SalaryEntryForm& form);
// Check-box couplings: ticking "QLB" (for an employee with a name) unticks the overtime pay from the
// hours; ticking that unticks "QLB" and works the overtime pay out; clicking the employment-insured
// box while the labour-insurance boxes are hidden carries it over to the accident-insured box.
void ClickTimeCard(SalaryForm& form);
void ClickOvertimeAuto(SalaryForm& form);
void ClickEmploymentInsured(SalaryEntryForm& form);

// The settings the window itself shows: the table font of the 37 fields (pointSize 0: none given)
// and the work-data setting "勤務データ" (stored again at the opening where the file can be written: a
// settings file that cannot be read was named by the read, and the window opens with the default).
struct SalaryFieldFont {
    QString name;
    int pointSize = 0;
};
SalaryFieldFont FieldFontSetting();
bool WorkDataSetting();
void StoreWorkDataSetting(bool on, bool opening);

// Fields 1 to 37 emptied except 28, paid leave editable again with the caption "先月累計".
void ClearFields(SalaryForm& form);
// "消去": fields 1 to 27.
void ClearAmounts(SalaryForm& form);

}  // namespace kestrow
