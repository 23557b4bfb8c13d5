#pragma once
// The start-up password dialog.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
namespace Ui {
class PasswordDialog;
}

namespace kestrow {

// What the user typed in the password dialog (at most 100 characters); empty at start.
extern QString EnteredPassword;
inline constexpr int MaxEnteredPasswordLength = 100;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);
    ~PasswordDialog() override;

    QLineEdit* passwordField;
    QPushButton* okButton;
    QPushButton* cancelButton;

public slots:
    void AcceptPassword();      // EnteredPassword := the first 100 characters; closes with OK
    void CancelPassword();  // EnteredPassword := empty; closes with Cancel
    void reject() override; // Escape and the close box count as Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::PasswordDialog> ui_;
};

// Shows the dialog modally: the entered text, or nullopt when it was cancelled or closed.
std::optional<QString> AskStartupPasswordDialog();

}  // namespace kestrow
