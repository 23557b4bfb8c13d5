#include "EntryField.h"

#include "Codec.h"
#include "Messages.h"

#include <QComboBox>
#include <QFocusEvent>

namespace kestrow {

namespace {

void TellRefused(const QString& character) {
    ShowWarning(QStringLiteral("「%1」はこのプログラムでは保存できない文字です").arg(character));
}

}  // namespace

ByteLimitValidator::ByteLimitValidator(int bytes, QObject* parent) : QValidator(parent), limit_(bytes) {
    // The message comes after the edit has been refused, never inside the field's key handling.
    connect(this, &ByteLimitValidator::Refused, this, &TellRefused, Qt::QueuedConnection);
}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    const QString bad = Codec::firstUnencodable(input);
    if (!bad.isEmpty()) {
        emit Refused(bad);
        return Invalid;
    }
    return Codec::byteLength(input) > limit_ ? Invalid : Acceptable;
}

ByteLimitValidator* LimitComboBytes(QComboBox* box, int bytes) {
    auto* validator = new ByteLimitValidator(bytes, box);
    box->setValidator(validator);
    return validator;
}

EntryField::EntryField(QWidget* parent, int byteLimit)
    : QLineEdit(parent), validator_(new ByteLimitValidator(byteLimit, this)) {
    setValidator(validator_);
    setInputMethodOn(false);
}

void EntryField::setInputMethodOn(bool on) {
    setAttribute(Qt::WA_InputMethodEnabled, on);
    setInputMethodHints(on ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
}

namespace {

// The window losing or regaining the activation, or a pop-up coming and going, moves no focus
// between the fields.
bool movesBetweenFields(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

}  // namespace

void EntryField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (movesBetweenFields(event)) emit Entered();
}

void EntryField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (movesBetweenFields(event) && isVisible()) emit Exited();
}

}  // namespace kestrow
