#include "ByteLimitedEdit.h"

#include "Codec.h"
#include "Messages.h"

#include <QTimer>
#include <QValidator>

namespace kestrow {

namespace {

class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(int limit, ByteLimitedEdit* edit, std::function<void(const QString&)> refused)
        : QValidator(edit), limit_(limit), refused_(std::move(refused)) {}

    State validate(QString& input, int&) const override {
        const QString bad = Codec::firstUnencodable(input);
        if (!bad.isEmpty()) {
            refused_(bad);
            return Invalid;
        }
        return Codec::byteLength(input) <= limit_ ? Acceptable : Invalid;
    }

private:
    int limit_;
    std::function<void(const QString&)> refused_;
};

}  // namespace

ByteLimitedEdit::ByteLimitedEdit(int byteLimit, QWidget* parent) : QLineEdit(parent), byteLimit_(byteLimit) {
    setValidator(new ByteLimitValidator(byteLimit, this, [this](const QString& c) { OnRefusedCharacter(c); }));
}

void ByteLimitedEdit::OnRefusedCharacter(const QString& character) {
    // The message waits until the edit that brought the character has been refused.
    if (messagePending_) return;
    messagePending_ = true;
    QTimer::singleShot(0, this, [this, character] {
        messagePending_ = false;
        Msg().beep();
        ShowInformation(QStringLiteral("「%1」は使用できない文字です").arg(character));
    });
}

}  // namespace kestrow
