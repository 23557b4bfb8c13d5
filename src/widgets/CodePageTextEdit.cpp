/*
 * Filters what the user enters into a plain-text editor. Keys, input method commits, pastes and
 * InsertAtCaret pass their text through Refuses, which answers at once and leaves the message to a
 * zero timer; only accepted text goes on into the document.
 */
#include "CodePageTextEdit.h"

#include "Codec.h"
#include "Messages.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

namespace kestrow {

void SetInputMethod(QWidget* field, bool on) {
    field->setAttribute(Qt::WA_InputMethodEnabled, on);
    field->setInputMethodHints(on ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
}

CodePageTextEdit::CodePageTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void CodePageTextEdit::SetInputMethodOn(bool on) { SetInputMethod(this, on); }

void CodePageTextEdit::InsertAtCaret(const QString& text) {
    if (Refuses(text)) return;
    // textCursor() returns a copy, so setTextCursor is needed to make its end position the
    // editor's caret.
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

bool CodePageTextEdit::Refuses(const QString& text) {
    const QString bad = Codec::firstUnencodable(text);
    if (bad.isEmpty()) return false;
    // The message comes after the refused edit, never inside the editor's own event handling.
    if (!messagePending_) {
        // Until the timer fires, further bad texts are refused without a message of their own; the
        // first one is told.
        messagePending_ = true;
        QTimer::singleShot(0, this, [this, bad] {
            messagePending_ = false;
            Msg().beep();
            ShowInformation(Codec::RefusalText(bad));
        });
    }
    return true;
}

void CodePageTextEdit::keyPressEvent(QKeyEvent* event) {
    // Keys that carry no text, such as the arrows, skip the check.
    if (!event->text().isEmpty() && Refuses(event->text())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CodePageTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && Refuses(event->commitString())) {
        // Only the commit string is left out; the preedit text still reaches the editor, so its
        // composition display stays current.
        QInputMethodEvent cleared(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&cleared);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool CodePageTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void CodePageTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || Refuses(source->text())) return;
    QMimeData plain;
    plain.setText(source->text());
    QPlainTextEdit::insertFromMimeData(&plain);
}

void CodePageTextEdit::focusInEvent(QFocusEvent* event) {
    emit FocusComing();
    QPlainTextEdit::focusInEvent(event);
}

void CodePageTextEdit::mousePressEvent(QMouseEvent* event) {
    emit MousePressed(event);
    QPlainTextEdit::mousePressEvent(event);
}

}  // namespace kestrow
