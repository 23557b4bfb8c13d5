#include "Pword.h"

#include "ui_PasswordDlg.h"

#include <QScreen>

QString EnteredPassword;

TPasswordDlg::TPasswordDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::PasswordDlg>()) {
    ui_->setupUi(this);
    Password = ui_->Password;
    OKBtn = ui_->OKBtn;
    CancelBtn = ui_->CancelBtn;
    // Every typed character shows as "*", whatever the style's own mask character is.
    Password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPasswordDlg::CancelBtnClick);
    setFixedSize(sizeHint().expandedTo(size()));
    Password->setFocus();
}

TPasswordDlg::~TPasswordDlg() = default;

void TPasswordDlg::OKBtnClick() {
    EnteredPassword = Password->text().left(MaxEnteredPasswordLength);
    accept();
}

void TPasswordDlg::CancelBtnClick() { reject(); }

void TPasswordDlg::reject() {
    EnteredPassword.clear();
    QDialog::reject();
}

void TPasswordDlg::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    Password->setFocus();
}

std::optional<QString> AskStartupPasswordDialog() {
    TPasswordDlg dlg;
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return EnteredPassword;
}
