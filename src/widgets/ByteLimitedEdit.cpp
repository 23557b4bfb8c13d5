/*
 * The validator, a child of the field, does all the checking.
 */
#include "ByteLimitedEdit.h"

namespace kestrow {

ByteLimitedEdit::ByteLimitedEdit(int byteLimit, QWidget* parent)
    : QLineEdit(parent), validator_(new ByteLimitValidator(byteLimit, this)) {
    setValidator(validator_);
}

}  // namespace kestrow
