#pragma once
// The data folder: its yearly backup folder, the folder chooser's result, and the change of the data
// folder for input, for reference and back to the program folder, with the yearly backup and the
// questions that go before each change. The windows do what follows a change (opening the folder,
// closing the working windows, the enabled state of the data commands).
#include <QString>
#include <functional>

namespace kestrow {

namespace DataFolders {

// Shows the folder chooser under the prompt; the chosen folder ending in "/", or empty on cancel.
using ChooseFolderFn = std::function<QString(const QString& prompt)>;

// The prompts of the folder chooser.
QString BackupPrompt();   // "BackUpフォルダ"
QString WorkPrompt();     // "作業フォルダ"
QString RestorePrompt();  // "リストア元フォルダ"

// The longest folder text the chooser hands over, in code page 932 bytes.
inline constexpr int MaxFolderBytes = 100;

// DataDir + "Pay" + CurrentYearText + "/".
QString YearBackupFolder();

// True when both texts lead to the same folder: compared as canonical paths when both exist (so
// "dir/./", "dir/sub/.." and a link are caught), otherwise as cleaned absolute paths.
bool SameFolder(const QString& a, const QString& b);
// True when the text names an existing folder.
bool FolderExists(const QString& folder);
// Creates the folder with every missing parent unless it exists; throws IoError naming it when it
// cannot be created (a file in its place, a parent that is a file, no permission).
void MakeFolder(const QString& folder);

// How a folder is opened: for input (and as a backup's folder), or for reference only.
enum class FolderUse { Input, Reference };

// Settles what a change cut short (a kill, a power cut) left in the folder: undoes its unfinished
// transaction and removes the program's own temporary files (OpenFolder). Every opening of a data
// folder, every backup into a folder or from one and every restore from one does this first. A
// journal the program did not write is kept aside and told (ShowWarning). A folder that cannot be
// written (read-only media), and a reference folder always, are not written at all: an unfinished
// change there throws IoError (UnfinishedChangeReadOnlyText, UnfinishedChangeReferenceText), and so
// does a folder in use by another copy (FolderInUseText). Nothing for a folder that does not exist.
void SettleFolder(const QString& folder, FolderUse use = FolderUse::Input);
// Looks at the folder and writes nothing: true when it holds an unfinished change that SettleFolder
// will undo; throws IoError (UnfinishedChangeReadOnlyText) when SettleFolder could not undo it
// because the folder cannot be written.
bool HoldsUnfinishedChange(const QString& folder);

// The folder the chooser hands over for the text of its path field: with a trailing "/" added.
// Empty, with the reason in `refusal`, for an empty text, a text longer than MaxFolderBytes or one
// holding a character that cannot be stored.
QString ChosenFolderOf(const QString& pathText, QString& refusal);

// The question before a change of folder while DataChanged is true ("このフォルダのバックアップ
// ファイルを…に作成しますか？"); Yes brings the yearly backup up to date and says "バックアップ完了"
// when every file was copied.
void OfferYearBackup();

// The change of the input folder up to its new DataDir: the yearly backup (silently when "更新確認" is
// off and the data folder is the program folder, else after the question), the chooser, the question
// "作業フォルダを … に変更します", the creation of the folder, its settling (SettleFolder, which may
// throw, DataDir then unchanged). True when DataDir now names the chosen folder; false when the user
// cancelled.
bool ChangeInputFolder(const ChooseFolderFn& choose);
// The reference folder up to its new DataDir: the chooser, the question that says that data cannot be
// changed there, the creation of the folder, the look at it (SettleFolder for reference, which writes
// nothing and throws for an unfinished change, DataDir then unchanged). True when DataDir changed.
bool ChooseReferenceFolder(const ChooseFolderFn& choose);
// The way back to the program folder: nothing when DataDir already is the program folder; else the
// backup question while DataChanged is true and the question "作業フォルダをメインフォルダに変更します".
// True when DataDir became ProgramDir.
bool ReturnToProgramFolder();

}  // namespace DataFolders

}  // namespace kestrow
