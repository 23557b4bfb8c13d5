#pragma once
// The settings window ("設定"): the options of the payroll calculation, the data table, printing
// and start-up on seven pages. Modal, created on demand and released after it closes. Closing after
// a change asks whether to store the settings.
#include "SettingsForm.h"

#include <QDialog>
#include <array>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace kestrow {

class MainWindow;
class PanelButton;
class ShadowLabel;
class SpinButton;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Loads every control from its key. `main` brings the open windows up to date after a save
    // and shows the help.
    SettingsDialog(MainWindow* main, QWidget* parent = nullptr);

    // "登録": stores every control's key, brings the open working windows up to date in between,
    // and says "設定完了 ". The window stays open.
    void Save();
    // The settings were changed since they were loaded or last stored.
    bool SettingsDirty() const { return dirty_; }

    // The controls into the plain form and back.
    SettingsForm Form() const;
    void ShowForm(const SettingsForm& form);

    // Opens the user-information dialog (the picture at the top); then shows the company name.
    void OpenUserInfo();

    QTabWidget* pages = nullptr;
    // "会社情報"
    QLineEdit* addressField = nullptr;
    QLineEdit* telField = nullptr;
    QLineEdit* faxField = nullptr;
    // "労働保険"
    QCheckBox* labourInsuranceBox = nullptr;             // "記録する"
    QRadioButton* employmentFromRateButton = nullptr;    // "税率"
    QRadioButton* employmentFromTableButton = nullptr;   // "税額"
    QRadioButton* employmentRate4Button = nullptr;       // "０．４％"
    QRadioButton* employmentRate5Button = nullptr;       // "０．５％"
    PanelButton* labourHelpButton = nullptr;
    // "社会保険"
    QCheckBox* socialInsuranceBox = nullptr;
    QRadioButton* health82Button = nullptr;
    QRadioButton* health85Button = nullptr;
    QRadioButton* pension1735Button = nullptr;
    QRadioButton* pension1915Button = nullptr;
    // "賞与": the buttons "0" to "5".
    std::array<QRadioButton*, 6> bonusButtons{};
    // "データ設定"
    QCheckBox* workDataBox = nullptr;  // "記録する"
    PanelButton* workDataHelpButton = nullptr;
    QCheckBox* halfYearBox = nullptr;  // "1～6月合計"
    QCheckBox* yearBox = nullptr;      // "1～12月合計"
    QCheckBox* yearEndBox = nullptr;   // "年調"
    QRadioButton* showRetiredButton = nullptr;
    QRadioButton* hideRetiredButton = nullptr;
    // "印刷"
    QRadioButton* paperB5Button = nullptr;
    QRadioButton* paperA4Button = nullptr;
    QLineEdit* headerFontSizeField = nullptr;
    SpinButton* headerFontSpin = nullptr;
    QCheckBox* headerCategoryBox = nullptr;  // "区分名印字"
    // "その他"
    QRadioButton* confirmBackupButton = nullptr;  // "確認"
    QRadioButton* autoBackupButton = nullptr;     // "自動"
    QRadioButton* maximisedButton = nullptr;      // "最大化"
    QRadioButton* lastSizeButton = nullptr;       // "前回のサイズ"
    QRadioButton* passwordOnButton = nullptr;     // "使う"
    QRadioButton* passwordOffButton = nullptr;    // "使わない"
    QRadioButton* menuBarButton = nullptr;        // "バー"
    QRadioButton* floatingMenuButton = nullptr;   // "フロート"
    // The top.
    QLabel* userInfoPicture = nullptr;  // opens the user-information dialog
    ShadowLabel* companyLabel = nullptr;
    PanelButton* saveButton = nullptr;
    PanelButton* closeButton = nullptr;
    PanelButton* helpButton = nullptr;

public slots:
    // Closing: after a change the question "設定を更新しますか？"; Yes stores first. A store that
    // fails keeps the window open.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void MarkDirty() { dirty_ = true; }
    void OnHeaderFontSizeChanged();
    void StepHeaderFontSize(bool up);
    void ShowCompanyName();

    MainWindow* main_;
    bool dirty_ = false;
};

}  // namespace kestrow
