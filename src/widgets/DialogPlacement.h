#pragma once
// Where every question, message and dialog of the program opens: above every window of the program,
// whichever of them is on top (the floating menu, the memo editor and the sticky notes stay on top,
// and so does the full-screen print preview), with the focus, centred on the window whose command
// asked for it. Every dialog is run through here.
#include <QSize>

class QDialog;
class QWidget;

namespace kestrow {

// The window a dialog opened now stands over and the part of it the dialog is centred on (a working
// window inside the main window's area, else the window itself); `except` is never one of them.
//  1. the modal dialog in front;
//  2. the window the dialog was made for (its parent), while it is shown;
//  3. the window that asked for the dialog that closed last, while the user has not pressed a key
//     or a mouse button since (a question that follows an answer);
//  4. the window the user pressed a key or a mouse button in last (the window the command came
//     from: the press lands there even before the window system has made it active);
//  5. the active window, else the window activated last;
//  6. the main window, else any shown window of the program.
// A side window (MarkSideWindow) whose commands are another window's stands for that window wherever
// it comes; one without (a sticky note) counts only at 1 to 4, as the asker of its own commands.
// Both are none when no window is shown. Tool tips, pop-ups and
// minimised windows are not looked at (a pop-up menu counts as the window it belongs to).
struct DialogAsker {
    QWidget* window = nullptr;  // the window the dialog stands over
    QWidget* area = nullptr;    // what it is centred on: `window` or a sub-window of it
};
DialogAsker AskerOfDialog(const QWidget* except = nullptr);

// The window of AskerOfDialog().
QWidget* DialogOwner();

// Marks a window that stays on top beside the others (the floating menu, a sticky note): a dialog
// is never centred on it unless it asked. With `commandsOf`, its commands are that window's, and their
// dialogs stand over that window while it is shown.
void MarkSideWindow(QWidget& window, QWidget* commandsOf = nullptr);

// What a frame adds to a window's size. A dialog's frame is not known before it is mapped: the frame
// of a shown window of the program that has one stands for it (`like` first, when given).
QSize FrameExtent(const QWidget* like = nullptr);

// True when a visible window of the program other than `except` stays on top.
bool ProgramWindowStaysOnTop(const QWidget* except = nullptr);

// Makes `dialog` a dialog (its other window flags kept) of the modal dialog in front, else, while a
// window of the program stays on top, of the one of them the window system raised last (when a click
// raises a window only after the dialog it asked for has appeared, the dialog is raised with it),
// else of its asker's window. It stays on top when a window of the program does or when no window of
// the program is shown (another copy's or program's window that stays on top would hide it), is
// centred on its asker when it is shown (unless it placed itself), and is raised and activated once
// it is shown.
void PlaceAboveProgram(QWidget& dialog);

// PlaceAboveProgram, then the dialog's modal run: the result of QDialog::exec().
int ExecAboveProgram(QDialog& dialog);

}  // namespace kestrow
