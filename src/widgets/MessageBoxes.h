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

// Maps the font names that the settings and forms use to the Japanese fonts installed here
// ("ＭＳ ゴシック" and "ＭＳ Ｐゴシック" to Noto Sans CJK JP, "ＭＳ 明朝" to Noto Serif CJK JP).
void InstallFontSubstitutions();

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
