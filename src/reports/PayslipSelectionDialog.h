#pragma once
// The payslip selection: a modal box in which the user chooses, among the employees who have a pay
// record for the month and category being printed, those whose payslips are printed, and how many
// copies of each. It reads YearText, PrintMonthText, PrintCategoryText and ShowWorkData; when the
// user confirms printing it appends the chosen IDs (ascending) to the caller's list and sets
// PrintMode to 2, ShowWorkData and PayslipCopies.
#include "PayslipSelection.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;

namespace kestrow {

class PanelButton;
class SpinButton;

class PayslipSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // `selectedIds` receives the chosen IDs when the user confirms printing.
    PayslipSelectionDialog(QStringList& selectedIds, QWidget* parent = nullptr);

    QLabel* YearPanel() const { return yearPanel_; }
    QLabel* MonthPanel() const { return monthPanel_; }
    QLabel* CategoryPanel() const { return categoryPanel_; }
    QListWidget* CandidateIdList() const { return candidateIds_; }      // left, the IDs to choose from
    QListWidget* CandidateNameList() const { return candidateNames_; }  // left, their names
    QListWidget* ChosenIdList() const { return chosenIds_; }            // right, the IDs to print
    QListWidget* ChosenNameList() const { return chosenNames_; }        // right, their names
    PanelButton* ChooseButton() const { return chooseButton_; }         // ">"
    PanelButton* UnchooseButton() const { return unchooseButton_; }     // "<"
    PanelButton* ChooseAllButton() const { return chooseAllButton_; }   // ">>"
    PanelButton* UnchooseAllButton() const { return unchooseAllButton_; }  // "<<"
    QComboBox* CopiesBox() const { return copiesBox_; }
    QCheckBox* WorkDataBox() const { return workDataBox_; }
    PanelButton* PrintButton() const { return printButton_; }
    PanelButton* CloseButton() const { return closeButton_; }
    SpinButton* SizeSpin() const { return sizeSpin_; }
    QAction* EnlargeAction() const { return enlargeAction_; }
    QAction* ShrinkAction() const { return shrinkAction_; }

    // Shows the year, month and category and lists the employees (when the box first appears).
    void Open();
    void ChooseSelected();    // ">"
    void UnchooseSelected();  // "<"
    void ChooseAll();         // ">>"
    void UnchooseAll();       // "<<"
    // Every change of the copies text: PayslipCopies := the whole number it holds.
    void CopiesChanged();
    // "印刷": asks, then hands the chosen IDs over and closes.
    void Print();
    void Enlarge();  // "ｳｨﾝﾄﾞｳ拡大"
    void Shrink();   // "ｳｨﾝﾄﾞｳ縮小"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void ShowLists();
    // Selects `row` of a list (none for -1) without running the list's own click handling.
    void Select(QListWidget* list, int row);
    // A click (or a move by key) in one of the lists at `row`.
    void ListClicked(QListWidget* list, int row);
    void Scale(double factor);

    QStringList& selectedIds_;
    PayslipSelection selection_;
    QWidget* contents_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* yearPanel_ = nullptr;
    QLabel* monthPanel_ = nullptr;
    QLabel* categoryPanel_ = nullptr;
    QListWidget* candidateIds_ = nullptr;
    QListWidget* candidateNames_ = nullptr;
    QListWidget* chosenIds_ = nullptr;
    QListWidget* chosenNames_ = nullptr;
    PanelButton* chooseButton_ = nullptr;
    PanelButton* unchooseButton_ = nullptr;
    PanelButton* chooseAllButton_ = nullptr;
    PanelButton* unchooseAllButton_ = nullptr;
    QComboBox* copiesBox_ = nullptr;
    QCheckBox* workDataBox_ = nullptr;
    PanelButton* printButton_ = nullptr;
    PanelButton* closeButton_ = nullptr;
    SpinButton* sizeSpin_ = nullptr;
    QAction* enlargeAction_ = nullptr;
    QAction* shrinkAction_ = nullptr;
    bool opened_ = false;
    bool selecting_ = false;
};

// Shows the payslip selection modally with `owner` as its owner and releases it; the chosen IDs are
// appended to `selectedIds` when the user confirms printing.
void RunPayslipSelection(QWidget* owner, QStringList& selectedIds);
// Makes the data table's payslip command with ID selection open the payslip selection.
void RegisterPayslipSelection();

}  // namespace kestrow
