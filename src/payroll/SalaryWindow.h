#pragma once
// The salary entry window: the pay of one employee for one month, bonus or year-end adjustment is
// picked by year, month kind, category and ID, loaded (the stored record, else the fixed pay, else
// the time card), entered, calculated and saved.
//
// The window is thin: for each user action it moves its field texts, check boxes, selections, lists
// and shown controls into a SalaryEntryForm once, runs one routine over it (the entry routines of
// SalaryEntry.h, the calculation and the record routines) and moves the results back once; the
// focus a routine answers with is moved without the window's entering and leaving handlers, whose
// effect the routine has applied. Widgets, keys, layout and menus stay here. Edit fields run their
// change handling whenever their text changes (typed or set by the program: amount fields regroup
// their own text, the overtime field and the previous month's taxable amount run their handlers);
// combo boxes run theirs only when the user changes them, and the window calls them itself where
// it needs them. Texts moved back from the form do not run the handlers again: the routines have
// applied them already.
#include "SalaryEntry.h"
#include "Settings.h"
#include "WorkingWindow.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
#include <QFrame>
#include <QLabel>
class QLineEdit;
class QMenu;

namespace kestrow {

class PanelButton;
class ShadowLabel;
struct SalaryHandOff;

class SalaryWindow : public WorkingWindow {
    Q_OBJECT
public:
    explicit SalaryWindow(MainWindow* main);
    ~SalaryWindow() override;

    // Placement: top 0, 738 x 475 design pixels, centred on the main window less 10.
    void FitToMainForm() override;
    // The table font of the settings for the 37 fields.
    void ApplyFieldFont() override;
    // Sets the month box to the text and prepares the window for that month kind.
    void SetMonthText(const QString& month) override;
    // The data table's hand-off: the category with its ID list, item names and display name as
    // choosing it loads them, the year, the month kind as SetMonthText, then the ID, whose month is
    // loaded.
    void TakeHandOff(const SalaryHandOff& to);

    // At every activation (and after the settings were stored): the ID list, the employment-insurance
    // rate, the controls of the month kind chosen last and the save button's hint.
    bool FormActivate() override;
    // The settings window stored its settings: the activation runs again, showing the controls by
    // the stored settings for the month kind chosen last.
    void ApplySettings(const SettingsForm& settings) override;
    // The ID box changed (typed, chosen, or set from outside): digits only, three select the employee.
    void OnIdChanged();
    // The month kind was chosen.
    void OnMonthKindChanged();

    // Selection and look-up steps (also used by the data table's hand-off); each runs its routine of
    // SalaryEntry.h over the form.
    void LoadIdList();
    void SelectEmployee();
    void LoadMonth();
    void ClearFields();

    // Commands.
    void Calculate();
    void SaveMonth();
    void NextId();
    void DeleteMonth();
    void SaveCheckStates();
    void SaveRHRecordAlone();
    void SaveWorkRecordAlone();
    void ClearAmounts();  // "消去": fields 1 to 27
    void ShowHelp(int context);

    // Opens the user-information window (right mouse button on the picture); set by its owner.
    std::function<void()> OpenUserInfo;

    // Controls, for the hand-off of the data table and for the tests.
    QComboBox* YearBox() const { return yearBox_; }
    QComboBox* MonthBox() const { return monthBox_; }
    QComboBox* CategoryBox() const { return categoryBox_; }
    QComboBox* IdBox() const { return idBox_; }
    QComboBox* PreviousMonthBox() const { return previousMonthBox_; }
    QLineEdit* Field(int k) const { return fields_.at(static_cast<size_t>(k)); }
    QLabel* StatusLine() const { return status_; }
    QString StatusText() const;
    bool StatusRed() const { return statusRed_; }
    QFrame* BonusPanel() const { return bonusPanel_; }
    QFrame* WorkDayPanel() const { return workDayPanel_; }
    QLabel* FixedPayPanel() const { return fixedPayPanel_; }
    QLabel* LabourMissingLabel() const { return labourMissingLabel_; }
    QLabel* PaidLeaveLabel() const { return paidLeaveLabel_; }
    QMenu* FieldMenu() const { return fieldMenu_; }
    QMenu* WindowMenu() const { return windowMenu_; }
    const SalaryEntryForm& Form() const { return form_; }

    // Check boxes.
    QCheckBox* employmentAutoBox = nullptr;     // "雇用保険" under "自動計算"
    QCheckBox* taxAutoBox = nullptr;            // "所得税" under "自動計算"
    QCheckBox* employmentInsuredBox = nullptr;  // premium non-taxable
    QCheckBox* healthInsuredBox = nullptr;
    QCheckBox* pensionInsuredBox = nullptr;
    QCheckBox* timeCardBox = nullptr;           // "QLB"
    QCheckBox* fixedPayBox = nullptr;           // "固定給"
    QCheckBox* overtimeAutoBox = nullptr;       // overtime pay from the hours
    QCheckBox* accidentInsuredBox = nullptr;    // labour insurance
    QCheckBox* elderlyBox = nullptr;            // labour insurance
    QCheckBox* bonusHealthBox = nullptr;        // bonus special premium, health insurance
    QCheckBox* bonusPensionBox = nullptr;       // bonus special premium, pension
    QCheckBox* workDataBox = nullptr;           // "勤務データ", always hidden

    // Buttons.
    PanelButton* calculateButton = nullptr;   // "計算"
    PanelButton* saveButton = nullptr;        // "データ登録"
    PanelButton* nextButton = nullptr;        // "NEXT"
    PanelButton* deleteButton = nullptr;      // "データ削除"
    PanelButton* checkSaveButton = nullptr;   // "チェック"
    PanelButton* labourSaveButton = nullptr;  // "R"
    PanelButton* workSaveButton = nullptr;    // "W"
    PanelButton* helpButton = nullptr;
    PanelButton* closeButton = nullptr;
    PanelButton* bonusHelpButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void SetTabOrder();
    void ConnectHandlers();

    // Moving the window's state into the form and back. ShowForm shows the form without moving the
    // focus; FromForm shows it and moves the focus (routineFocus: without the window's entering and
    // leaving handlers, which the entry routine has applied). RunEntry moves the form, runs an entry
    // routine over it and moves it back.
    void ToForm();
    void ShowForm();
    void ShowSelections();
    void FromForm(bool routineFocus = false);
    template <class Routine>
    void RunEntry(Routine routine);
    void ApplyFocus(SalaryFocus focus);

    // Handlers.
    void OnYearChanged();
    void OnCategoryChanged();
    void OnPreviousMonthChanged();
    void OnAmountChanged(int k);
    void OnOvertimeChanged();
    void OnPreviousTaxableChanged();
    void OnOvertimeExit();
    void OnOvertimeEnter();
    void OnIdExit();
    void OnIdEnter();
    void OnMonthExit();
    void OnMonthTyped();
    void OnPreviousMonthEnter();
    void OnTimeCardClicked();
    void OnOvertimeAutoClicked();
    void OnEmploymentInsuredClicked();
    void OnBonusHelp();
    // Shows or hides the work-day controls and writes the key (at the opening: where it can).
    void SetWorkData(bool on, bool opening = false);
    bool KeyPressed(QWidget* w, int key);
    bool KeyReleased(QWidget* w, int key);
    void FocusNext(QWidget* from, bool forward);
    void Focus(QWidget* w);
    void DropDown(QComboBox* box);

    void SetStatus(const QString& text);
    void SetStatusRed(bool red);
    void SetSaveEnabled(bool enabled);
    void UpdateButtonCaption(PanelButton* button);
    bool IsYearEnd() const;
    bool IsBonusMonth() const;  // the month text contains "賞"
    QString IdText() const;
    // The year box's text when it is a year of its list, else empty (no file is named from it).
    QString ChosenYear() const;

    SalaryEntryForm form_;
    std::unique_ptr<UnreadableIniGivesDefaults> openingDefaults_;
    bool activatedOnce_ = false;
    bool routineFocus_ = false;  // the focus moves as an entry routine answered
    bool statusRed_ = false;
    bool bouncing_ = false;  // the focus returns to the month box

    ShadowLabel* title_ = nullptr;
    QComboBox* yearBox_ = nullptr;
    QComboBox* monthBox_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QComboBox* idBox_ = nullptr;
    QComboBox* previousMonthBox_ = nullptr;
    std::array<QLineEdit*, SalaryField::Count + 1> fields_{};  // fields_[k] is field k; [0] unused
    std::array<QLabel*, 12> payLabels_{};        // items 1 to 12
    std::array<QLabel*, 12> deductionLabels_{};  // items 1 to 12
    QLabel* status_ = nullptr;
    QLabel* fixedPayPanel_ = nullptr;
    QFrame* bonusPanel_ = nullptr;
    QFrame* workDayPanel_ = nullptr;
    QFrame* autoPanel_ = nullptr;
    QFrame* fixedPayBoxPanel_ = nullptr;
    QLabel* labourMissingLabel_ = nullptr;
    QLabel* paidLeaveLabel_ = nullptr;
    QLabel* picture_ = nullptr;
    QMenu* fieldMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QWidget*> route_;  // the tab order the keyboard routes follow
};

}  // namespace kestrow
