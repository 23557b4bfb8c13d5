#pragma once
// The item set-up window: the names of the pay and deduction items of each category and of the
// totals table ("合計"), the category's display name, and its employment type, which is kept in the
// name of pay item 2.
#include "WorkingWindow.h"

#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kestrow {

class PanelButton;
class TitleStrip;

class ItemSetupWindow : public WorkingWindow {
    Q_OBJECT
public:
    explicit ItemSetupWindow(MainWindow* main);

    void FitToMainForm() override;
    void ApplyFieldFont() override;
    // Each activation: the first fills the form, every one relists the IDs where the window has them.
    bool FormActivate() override;

    QComboBox* CategoryBox() const { return categoryBox_; }
    QLineEdit* DisplayNameField() const { return displayName_; }
    QLineEdit* PayField(int item) const { return payFields_[size_t(item - 1)]; }              // 1 to 11
    QLineEdit* DeductionField(int item) const { return deductionFields_[size_t(item - 1)]; }  // 1 to 11
    QRadioButton* RegularButton() const { return regularButton_; }
    QRadioButton* PartTimeButton() const { return partTimeButton_; }
    QWidget* EmploymentPanel() const { return employmentPanel_; }

    // "登録": checks the names for half-width digits and stores them with the display name.
    void SaveItems();

private:
    void BuildForm();
    void ShowItemNames();
    void OnCategoryChanged();
    void OnEmploymentTypeChosen();
    void MoveFocus(QWidget* from, int step);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TitleStrip* title_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QLineEdit* displayName_ = nullptr;
    std::array<QLineEdit*, 11> payFields_{};
    std::array<QLineEdit*, 11> deductionFields_{};
    QWidget* employmentPanel_ = nullptr;
    QRadioButton* regularButton_ = nullptr;
    QRadioButton* partTimeButton_ = nullptr;
    PanelButton* saveButton_ = nullptr;
    // The 23 fields for the font and the digit check: pay items, deductions, display name.
    std::vector<QLineEdit*> itemEdits_;
    std::vector<QWidget*> focusOrder_;
    bool loadOnActivation_ = true;
};

}  // namespace kestrow
