#pragma once
// A one-line entry field whose text is limited to a number of code page 932 bytes (a double-byte
// character counts 2). A typed or pasted character that code page 932 cannot hold is refused with a
// message; an edit that would pass the limit is refused silently, as a full field refuses a key.
// Texts the program sets are taken as they are. The input method is left as the field has it.
#include "ByteLimitValidator.h"

#include <QLineEdit>

namespace kestrow {

class ByteLimitedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ByteLimitedEdit(int byteLimit, QWidget* parent = nullptr);
    int ByteLimit() const { return validator_->Limit(); }

private:
    ByteLimitValidator* validator_;
};

}  // namespace kestrow
