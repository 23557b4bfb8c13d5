/*
 * The dialog hands its result over through the global EnteredPassword, which the caller reads once
 * the modal run has ended. OK stores the text and accepts; Cancel, Escape and the close box meet
 * in reject(), which empties the variable.
 */
#include "PasswordDialog.h"

#include "DialogPlacement.h"
#include "ui_PasswordDialog.h"

#include <QScreen>

namespace kestrow {

QString EnteredPassword;

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::PasswordDialog>()) {
    ui_->setupUi(this);
    passwordField = ui_->passwordField;
    okButton = ui_->okButton;
    cancelButton = ui_->cancelButton;
    // Every typed character shows as "*", whatever the style's own mask character is.
    passwordField->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    passwordField->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    connect(okButton, &QPushButton::clicked, this, &PasswordDialog::AcceptPassword);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordDialog::CancelPassword);
    // The window takes the larger of hint and present size in each direction: a hint of 300 x 120
    // against a size of 280 x 140 gives 300 x 140.
    setFixedSize(sizeHint().expandedTo(size()));
    passwordField->setFocus();
}

PasswordDialog::~PasswordDialog() = default;

void PasswordDialog::AcceptPassword() {
    // Stored before accept() ends the modal run; of 120 characters the first 100 stay, and a
    // shorter text is kept whole.
    EnteredPassword = passwordField->text().left(MaxEnteredPasswordLength);
    accept();
}

void PasswordDialog::CancelPassword() { reject(); }

void PasswordDialog::reject() {
    EnteredPassword.clear();
    QDialog::reject();
}

void PasswordDialog::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    passwordField->setFocus();
}

std::optional<QString> AskStartupPasswordDialog() {
    PasswordDialog dlg;
    if (ExecAboveProgram(dlg) != QDialog::Accepted) return std::nullopt;
    return EnteredPassword;
}

}  // namespace kestrow
