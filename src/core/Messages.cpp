/*
 * Routes notices and questions to one installed Messages object, or to a silent one that agrees to
 * everything while none is installed. The shorthands go through Msg(), so SetMessages() decides
 * where they end up. The remaining functions only build texts about a data folder and show nothing
 * themselves.
 */
#include "Messages.h"

#include "TextFormats.h"

#include <QDir>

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
// Not owned: an installed object must be taken out with SetMessages(nullptr) before it is
// destroyed, or Msg() would return a dangling reference.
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

namespace {

QString shownFolder(const QString& folder) {
    QString f = QDir::toNativeSeparators(folder);
    // The size test keeps a lone "/" from becoming an empty text.
    if (f.size() > 1 && f.endsWith(QDir::separator())) f.chop(1);
    return f;
}

}  // namespace

QString FolderInUseText(const QString& folder) {
    return U("%1 は他の Kestrow が使用中です").arg(shownFolder(folder)) + QStringLiteral("\r\n") +
           U("しばらくしてからやり直して下さい");
}

QString ForeignJournalText(const QString& folder, const QString& keptAs) {
    const QString found = U("%1 にこのプログラムのものではない Kestrow.journal がありました").arg(shownFolder(folder));
    if (keptAs.isEmpty()) return found + QStringLiteral("\r\n") + U("何もせずにそのままにしました");
    // arg() applies to the second sentence alone, so a percent sign in the folder name already
    // filled in stays as it is.
    return found + QStringLiteral("\r\n") + U("何もせずに %1 として残しました").arg(keptAs);
}

QString UnfinishedChangeReadOnlyText(const QString& folder) {
    return U("%1 には中断された変更が残っていますが、書き込めないため開けません").arg(shownFolder(folder));
}

QString UnfinishedChangeReferenceText(const QString& folder) {
    return U("%1 には中断された変更が残っているため参照できません").arg(shownFolder(folder)) + QStringLiteral("\r\n") +
           U("先に「フォルダ変更（入力）」で開いて下さい");
}

}  // namespace kestrow
