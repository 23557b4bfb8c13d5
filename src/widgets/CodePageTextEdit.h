#pragma once
// A plain-text editor whose typed, pasted or dropped text must have a code page 932 form: a
// character without one is refused with a message, never stored as a substitute. The input method
// is switched on ("hiragana") or off ("closed") by SetInputMethodOn.
#include <QPlainTextEdit>

namespace kestrow {

class CodePageTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodePageTextEdit(QWidget* parent = nullptr);
    void SetInputMethodOn(bool on);
    // Replaces the selection by the text; the caret ends behind it.
    void InsertAtCaret(const QString& text);

signals:
    // Before the editor takes the focus or a mouse button is pressed in it.
    void FocusComing();
    void MousePressed(QMouseEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool Refuses(const QString& text);
    bool messagePending_ = false;
};

// Switches the input method of a field on (hiragana) or off (closed).
void SetInputMethod(QWidget* field, bool on);

}  // namespace kestrow
