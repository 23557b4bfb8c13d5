#pragma once
// How logic asks and tells the user. The windows install a QMessageBox/QInputDialog implementation;
// the tests install a scripted stand-in.
#include <QString>
#include <optional>

namespace kestrow {

enum class MsgType { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, OkCancel, YesNo };

class Messages {
public:
    virtual ~Messages() = default;

    // Shows a message; returns true for OK or Yes, false for Cancel or No (always true for Ok).
    virtual bool show(MsgType type, const QString& text, MsgButtons buttons = MsgButtons::Ok) = 0;

    // An input box; nullopt when cancelled. `masked` hides what is typed (passwords).
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& defaultText, bool masked = false) = 0;

    // The short sound that goes with a refusal.
    virtual void beep() {}
};

// The installed implementation; a silent one that answers OK/Yes until another is installed.
Messages& Msg();
// Installs an implementation (not owned); nullptr restores the silent default.
void SetMessages(Messages* messages);

// Shorthands.
void ShowInformation(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
bool ConfirmOkCancel(const QString& text);
bool ConfirmYesNo(const QString& text);

// The texts about a data folder's state that its opening, its changes and the backup tell, each
// naming the folder.
QString FolderInUseText(const QString& folder);
// A journal the program did not write; `keptAs` is the name it was kept under (empty: it was left).
QString ForeignJournalText(const QString& folder, const QString& keptAs);
// An unfinished change in a folder that cannot be written: the folder is not opened.
QString UnfinishedChangeReadOnlyText(const QString& folder);
// An unfinished change in a folder opened for reference: it is opened as the input folder first.
QString UnfinishedChangeReferenceText(const QString& folder);

}  // namespace kestrow
