/*
 * Sends the questions and notices of the logic through one replaceable pointer, with a silent
 * object behind it, so that the shorthands work before anything is installed.
 */
#include "Messages.h"

namespace kestrow {

namespace {

class SilentMessages : public Messages {
public:
    bool show(MsgType, const QString&, MsgButtons) override { return true; }
    std::optional<QString> input(const QString&, const QString&, const QString& def, bool) override {
        return def;
    }
};

SilentMessages silent;
// Looked up at each call of Msg(), so a change takes effect at once; the object must stay alive
// while installed.
Messages* installed = nullptr;

}  // namespace

Messages& Msg() { return installed ? *installed : silent; }

void SetMessages(Messages* messages) { installed = messages; }

void ShowInformation(const QString& text) { Msg().show(MsgType::Information, text); }
void ShowWarning(const QString& text) { Msg().show(MsgType::Warning, text); }
void ShowError(const QString& text) { Msg().show(MsgType::Error, text); }
bool ConfirmOkCancel(const QString& text) {
    return Msg().show(MsgType::Confirmation, text, MsgButtons::OkCancel);
}
bool ConfirmYesNo(const QString& text) { return Msg().show(MsgType::Confirmation, text, MsgButtons::YesNo); }

}  // namespace kestrow
