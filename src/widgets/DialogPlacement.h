#pragma once
// Where every question, message and dialog of the program opens: above every window of the program,
// whichever of them is on top (the floating menu, the memo editor and the sticky notes stay on top,
// and so does the full-screen print preview), with the focus. Every dialog is run through here.
class QDialog;
class QWidget;

namespace kestrow {

// The window a dialog opened now stands over: the modal dialog in front, else the active window,
// else the window activated last (no window is active for a moment after a dialog has closed), else
// a visible window of the program that stays on top, else a visible window of the program;
// none when no window is shown. Tool tips, pop-ups and minimised windows are not looked at.
QWidget* DialogOwner();

// True when a visible window of the program other than `except` stays on top.
bool ProgramWindowStaysOnTop(const QWidget* except = nullptr);

// Makes `dialog` a dialog of DialogOwner() (its other window flags kept), stay-on-top when a window
// of the program stays on top, and has it raised and activated once it is shown.
void PlaceAboveProgram(QWidget& dialog);

// PlaceAboveProgram, then the dialog's modal run: the result of QDialog::exec().
int ExecAboveProgram(QDialog& dialog);

}  // namespace kestrow
