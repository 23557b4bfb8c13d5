#include "EntryField.h"

#include <QFocusEvent>

namespace kestrow {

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
