#pragma once
// The labour-insurance list: a modal box that lists the employees of a category insured for one
// kind of labour insurance in a month or bonus, with their names and their number. It only reads.
#include "LabourInsuranceList.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace kestrow {

class PanelButton;
class ShadowLabel;

class LabourInsuranceDialog : public QDialog {
    Q_OBJECT
public:
    explicit LabourInsuranceDialog(QWidget* parent = nullptr);

    QComboBox* YearBox() const { return yearBox_; }
    QComboBox* MonthBox() const { return monthBox_; }
    QComboBox* CategoryBox() const { return categoryBox_; }
    QRadioButton* EmploymentButton() const { return employmentButton_; }  // "雇用保険"
    QRadioButton* AccidentButton() const { return accidentButton_; }      // "労災保険"
    QRadioButton* ElderlyButton() const { return elderlyButton_; }        // "高年齢者"
    QListWidget* IdList() const { return idList_; }
    QListWidget* NameList() const { return nameList_; }
    QLabel* CountLabel() const { return countLabel_; }
    PanelButton* CloseButton() const { return closeButton_; }

    // Lists again from the year, month and category texts and the checked kind (every change of a
    // box, every click on a kind, every activation).
    void Relist();
    // Relist under the command guard: an error is shown and goes no further.
    void RelistCommand();

protected:
    bool event(QEvent* event) override;

private:
    void BuildForm();
    LabourInsuranceKind CheckedKind() const;
    void ShowEntries();

    LabourInsuranceList list_;
    ShadowLabel* title_ = nullptr;
    QComboBox* yearBox_ = nullptr;
    QComboBox* monthBox_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QRadioButton* employmentButton_ = nullptr;
    QRadioButton* accidentButton_ = nullptr;
    QRadioButton* elderlyButton_ = nullptr;
    QListWidget* idList_ = nullptr;
    QListWidget* nameList_ = nullptr;
    QLabel* countLabel_ = nullptr;
    PanelButton* closeButton_ = nullptr;
    // The last relist ended in an error message: the activation that follows the message box lists
    // nothing, so that closing the message does not bring the same message back.
    bool failed_ = false;
};

}  // namespace kestrow
