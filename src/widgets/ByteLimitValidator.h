#pragma once
// The byte limit of the one-line fields, counted in code page 932 (a double-byte character counts
// 2), and the refusal of characters that code page 932 cannot hold.
#include <QValidator>

class QComboBox;

namespace kestrow {

// Refuses a typed or pasted text longer than the limit in code page 932 bytes, or one that holds a
// character code page 932 cannot store; the latter is told once the edit has been refused. Texts
// set by the program are not checked.
class ByteLimitValidator : public QValidator {
    Q_OBJECT
public:
    ByteLimitValidator(int bytes, QObject* parent);
    int Limit() const { return limit_; }
    void setLimit(int bytes) { limit_ = bytes; }
    State validate(QString& input, int& pos) const override;

signals:
    void Refused(const QString& character) const;

private:
    int limit_;
};

// Applies the limit to an editable combo box's edit part.
ByteLimitValidator* LimitComboBytes(QComboBox* box, int bytes);

}  // namespace kestrow
