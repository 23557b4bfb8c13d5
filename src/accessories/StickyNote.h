#pragma once
// A sticky note: a borderless coloured text area that stays on top of all windows, dragged by its
// surface with an outline, with date and time lines, texts from the word list, the phone list and
// the calendar (through the clipboard), colour, font, input-method switch and size. Its text is never
// saved; colour, font, size and the input-method switch are settings shared by all notes.
#include "DragOutline.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;

namespace kestrow {

class CodePageTextEdit;

class StickyNote : public QWidget {
    Q_OBJECT
public:
    explicit StickyNote(QWidget* owner);
    ~StickyNote() override;

    CodePageTextEdit* Memo() const { return memo_; }
    DragOutline& Outline() { return outline_; }
    int NoteColor() const { return noteColor_; }
    void SetNoteColor(int value);
    QMenu* PopupMenu();

    // Commands of the pop-up menu.
    void AddLine(const QString& text);  // a new last line
    void AddEraDateWeekday();
    void AddWesternDate();
    void AddEraDate();
    void AddWeekday();
    void AddTime12();
    void AddTime24();
    void OpenWordList();
    void OpenPhoneList();
    void OpenCalendar();
    void PasteClipboard();
    void ClearNote();
    void ChooseColor();
    void ChooseFont();
    void ToggleInputMethod();
    void DefaultSize();
    void MinimiseNote();

    // Bits per pixel of the display; the palette opens at 8 or fewer, the colour dialog otherwise.
    static std::function<int()> DisplayDepth;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Runs a list or the calendar with the clipboard as hand-over, then pastes what it handed over.
    void ThroughClipboard(const std::function<void()>& run);
    void MoveTo(const QPoint& target);

    CodePageTextEdit* memo_ = nullptr;
    QMenu* popup_ = nullptr;
    DragOutline outline_;
    QPoint dragOffset_;
    QPoint dragTarget_;
    int noteColor_ = 0;
};

// The most recently created note.
extern QPointer<StickyNote> Husen;

}  // namespace kestrow
