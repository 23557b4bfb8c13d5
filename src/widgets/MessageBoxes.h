#pragma once
// The windows' implementation of the message interface (QMessageBox, QInputDialog), the Japanese
// font substitutions, and the guard that every command runs under.
#include "Messages.h"

#include <exception>

namespace kestrow {

// The caption of every message box.
inline constexpr const char* ApplicationTitle = "Kestrow";

class MessageBoxes : public Messages {
public:
    bool show(MsgType type, const QString& text, MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& defaultText,
                                 bool masked = false) override;
    void beep() override;
};

// The width a window's title bar needs to show `title` whole, with the frame's icon and buttons.
// Every message box is at least this wide.
int TitleBarWidth(const QString& title);

// Maps the font names that the settings and forms use to the Japanese fonts installed here
// ("ＭＳ ゴシック" to IPA Gothic, "ＭＳ Ｐゴシック" to IPA P Gothic, "ＭＳ 明朝" to IPA Mincho, "ＭＳ Ｐ明朝" to
// IPA P Mincho; to Noto Sans or Serif CJK JP where those are missing).
void InstallFontSubstitutions();

// Qt's own Japanese texts ("qtbase_ja" from Qt's translations folder) for its standard dialogs (file,
// font, colour and print dialogs, the buttons of message boxes). Does nothing when they are missing.
void InstallQtTranslations();

// Shows the error that stopped a command in an error message box.
void ShowCommandError(const std::exception_ptr& error);

// Runs a command; an exception it throws is shown as an error message and goes no further.
// True when the command ran to its end.
template <class F>
bool Guarded(F&& command) {
    try {
        command();
        return true;
    } catch (...) {
        ShowCommandError(std::current_exception());
        return false;
    }
}

}  // namespace kestrow
