#pragma once
// The one-line entry fields of the entry windows: a byte limit counted in code page 932, refusal of
// characters that code page 932 cannot hold (with a message), and signals when the focus arrives
// and leaves. The same limit serves the edit part of an editable combo box.
#include "ByteLimitValidator.h"

#include <QLineEdit>

namespace kestrow {

class EntryField : public QLineEdit {
    Q_OBJECT
public:
    explicit EntryField(QWidget* parent = nullptr, int byteLimit = 32767);

    int ByteLimit() const { return validator_->Limit(); }
    void setByteLimit(int bytes) { validator_->setLimit(bytes); }
    // "hiragana": the input method is switched on for the field; otherwise off.
    void setInputMethodOn(bool on);

signals:
    // The focus has arrived (after the field's own handling) / has left a visible field; neither
    // when only the window's activation or a pop-up takes or gives the focus.
    void Entered();
    void Exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ByteLimitValidator* validator_;
};

}  // namespace kestrow
