#pragma once
// The fixed pay window: for each registered employee the pay items, deductions and hourly wage that
// repeat every month, kept as one fixed-pay record in "Kestrow.dat"; and the panel that grades the
// average pay of May to July as the standard monthly remuneration and puts the health and pension
// premiums into the deductions.
#include "Real6.h"
#include "Records.h"
#include "StandardRemuneration.h"
#include "WorkingWindow.h"

#include <QColor>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kestrow {

class PanelButton;
class TitleStrip;

class FixedPayWindow : public WorkingWindow {
    Q_OBJECT
public:
    explicit FixedPayWindow(MainWindow* main);

    void FitToMainForm() override;
    void ApplyFieldFont() override;
    // Each activation: the first fills the form, every one relists the IDs where the window has them.
    bool FormActivate() override;

    // The 29 fields: pay items 1 to 11 (0-10), deductions 1 to 11 (11-21), the monthly remuneration
    // (22), the standard amounts for health (23) and pension (24), their grades (25, 26), the name
    // (27) and the hourly wage (28).
    static constexpr int FieldCount = 29;
    enum Field {
        FirstPay = 0,
        HealthPremium = 11,
        PensionPremium = 12,
        Remuneration = 22,
        HealthStandard = 23,
        PensionStandard = 24,
        HealthGrade = 25,
        PensionGrade = 26,
        EmployeeName = 27,
        HourlyWage = 28,
    };
    QLineEdit* FieldAt(int index) const { return fields_[size_t(index)]; }
    QComboBox* CategoryBox() const { return categoryBox_; }
    QComboBox* IdBox() const { return idBox_; }
    QLabel* StatusLine() const { return state_; }

    // Commands (the buttons, the menu and the keys call them).
    void SaveFixedPay();      // "固定給登録"
    void DeleteFixedPay();    // "データ削除"
    void NextEmployee();      // " NEXT "
    void AverageMayToJuly();  // "報酬月額"

private:
    void BuildForm();
    void ClearFields();
    void ShowItemNames();
    // Fills the ID list of the category; `infos` are the records of "Info.dat" when already read.
    void LoadIdList(const QList<InfoRecord>* infos = nullptr);
    void SelectEmployee();
    // The checks before saving and deleting: true on a fault (its status text is shown).
    bool SelectionInvalid();
    bool EmployeeNotRegistered();
    void SetStatus(const QString& text, bool red = false);

    void OnCategoryChanged();
    void OnIdChanged();
    void OnIdEntered();
    void OnAmountChanged(QLineEdit* field);
    void OnRemunerationChanged();
    void OnCalculationToggled();
    void OnHealthFromTableClicked();
    void OnPensionFromTableClicked();

    // Grades R over "Insurance.Dat" (read once per opening of the window): sets the grade fields, the
    // pension's standard amount and the table factors. Nothing when the table is missing, which is
    // reported the first time only.
    std::optional<Grading> StandardRemuneration(int32_t remuneration);
    // Sets a field's text only when it differs (its change handling then runs).
    void SetFieldText(int index, const QString& text);

    // Focus moves along the window's own order, passing over hidden controls.
    void MoveFocus(QWidget* from, int step);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TitleStrip* title_ = nullptr;
    QAction* saveAction_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QComboBox* idBox_ = nullptr;
    QLabel* state_ = nullptr;
    std::array<QLineEdit*, FieldCount> fields_{};
    std::array<QLabel*, 11> payLabels_{};
    std::array<QLabel*, 11> deductionLabels_{};
    QLabel* remunerationLabel_ = nullptr;
    PanelButton* saveButton_ = nullptr;
    PanelButton* nextButton_ = nullptr;
    PanelButton* deleteButton_ = nullptr;
    PanelButton* averageButton_ = nullptr;
    QCheckBox* calculationBox_ = nullptr;     // "算定基礎計算"
    QCheckBox* healthFromTableBox_ = nullptr;   // beside the health premium
    QCheckBox* pensionFromTableBox_ = nullptr;  // beside the pension premium
    QWidget* remunerationPanel_ = nullptr;
    std::vector<QWidget*> focusOrder_;

    int selectedId_ = -1;           // the list entry last chosen, -1 when the text was typed
    bool firstActivation_ = true;
    bool grading_ = false;          // the remuneration change is running
    bool amountChanging_ = false;

    // Read when the window is created: health rate in per mille, pension rate in tenths of it.
    int healthRatePermille_ = 82;
    int pensionRatePermille10_ = 1735;
    // The last grading: the pension's standard amount and the table factors.
    long double standardAmount_ = 0;
    Real6 healthFactor_;
    Real6 pensionFactor_;
    std::optional<std::optional<InsuranceTable>> table_;  // read at the first grading
};

}  // namespace kestrow
