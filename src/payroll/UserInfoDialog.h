#pragma once
// The user-information dialog: the company name, the payslip footer and the two farewell texts of
// the exit that the user sets. Modal, created on demand and released after it closes.
#include "SettingsForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace kestrow {

class MainWindow;
class PanelButton;
class ShadowLabel;

class UserInfoDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the four texts. `main` (may be null) shows the company name once it is saved.
    UserInfoDialog(MainWindow* main, QWidget* parent = nullptr);

    // "登録": stores the texts; the main window's caption and the floating menu show the company
    // name. No message; the dialog stays open.
    void Save();

    UserInfoForm Form() const;

    QTabWidget* pages = nullptr;
    QLineEdit* companyField = nullptr;   // "社名"
    QLineEdit* footerField = nullptr;    // "明細書フッタ"
    QCheckBox* footerBox = nullptr;      // "フッタ印刷": follows the footer text
    QLineEdit* farewell1Field = nullptr;
    QLineEdit* farewell2Field = nullptr;
    PanelButton* saveButton = nullptr;
    PanelButton* closeButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowFooter();

    MainWindow* main_;
    ShadowLabel* title_ = nullptr;
};

}  // namespace kestrow
