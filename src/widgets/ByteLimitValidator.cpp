/*
 * Judges each edit of a one-line field in two steps: a character without a code page 932 form
 * makes it Invalid and queues a warning, while a text over the byte limit is Invalid without one.
 */
#include "ByteLimitValidator.h"

#include "Codec.h"
#include "Messages.h"

#include <QComboBox>

namespace kestrow {

namespace {

void TellRefused(const QString& character) {
    ShowWarning(Codec::RefusalText(character));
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
    // With a limit of 4, two double-byte characters pass and one more byte is refused.
    return Codec::byteLength(input) > limit_ ? Invalid : Acceptable;
}

ByteLimitValidator* LimitComboBytes(QComboBox* box, int bytes) {
    auto* validator = new ByteLimitValidator(bytes, box);
    box->setValidator(validator);
    return validator;
}

}  // namespace kestrow
