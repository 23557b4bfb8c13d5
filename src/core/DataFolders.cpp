/*
 * Moves DataDir between folders in a fixed order: offer of the yearly backup, choice,
 * confirmation, creation, settling and, last of all, the assignment. Cancelling returns false and
 * a failed step throws, both before DataDir is touched, so the old folder stays in force until the
 * new one is accepted. The reference path makes no backup offer, and the way back to the program
 * folder neither creates nor settles anything.
 */
#include "DataFolders.h"

#include "Backup.h"
#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FolderTransaction.h"
#include "Globals.h"
#include "Messages.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QDir>
#include <QFileInfo>

namespace kestrow {

namespace DataFolders {

namespace {

// The folder's path without a trailing "/": canonical when it exists, else cleaned and absolute.
QString Normalised(const QString& folder) {
    const QFileInfo info(folder.isEmpty() ? QStringLiteral(".") : folder);
    // The canonical path is empty for a path that does not exist, hence the cleaned absolute path
    // as the second choice.
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    return QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace

QString BackupPrompt() { return U("BackUpフォルダ"); }
QString WorkPrompt() { return U("作業フォルダ"); }
QString RestorePrompt() { return U("リストア元フォルダ"); }

QString YearBackupFolder() { return DataDir + QStringLiteral("Pay") + CurrentYearText + QLatin1Char('/'); }

bool SameFolder(const QString& a, const QString& b) { return Normalised(a) == Normalised(b); }

bool FolderExists(const QString& folder) { return QFileInfo(folder).isDir(); }

void MakeFolder(const QString& folder) {
    if (FolderExists(folder)) return;
    if (!QDir().mkpath(folder) || !FolderExists(folder))
        throw IoError(QStringLiteral("%1 を作成できません").arg(QDir::toNativeSeparators(folder)));
}

void SettleFolder(const QString& folder, FolderUse use) {
    if (!FolderExists(folder)) return;
    const FolderOpening opened =
        OpenFolder(folder, use == FolderUse::Reference ? FolderAccess::ReadOnly : FolderAccess::Write);
    // Shown before the test below, so the user sees the notice even when this call then throws.
    if (!opened.notice.isEmpty()) ShowWarning(opened.notice);
    if (opened.unfinished)
        throw IoError(use == FolderUse::Reference ? UnfinishedChangeReferenceText(folder) : UnfinishedChangeReadOnlyText(folder));
}

bool HoldsUnfinishedChange(const QString& folder) {
    if (!FolderExists(folder) || !OpenFolder(folder, FolderAccess::ReadOnly).unfinished) return false;
    // Tested after an unfinished change is known: an unwritable folder without one gives false,
    // not an error.
    if (!FileUtil::folderWritable(folder)) throw IoError(UnfinishedChangeReadOnlyText(folder));
    return true;
}

QString ChosenFolderOf(const QString& pathText, QString& refusal) {
    refusal.clear();
    if (pathText.isEmpty()) {
        refusal = U("フォルダを指定して下さい");
        return {};
    }
    // This must come before byteLength, which encodes the text and throws EncodingError for such a
    // character.
    const QString bad = Codec::firstUnencodable(pathText);
    if (!bad.isEmpty()) {
        refusal = Codec::RefusalText(bad);
        return {};
    }
    QString folder = pathText;
    // The slash is added before measuring, so it counts: 100 ASCII characters without one become
    // 101 bytes and are refused.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    if (Codec::byteLength(folder) > MaxFolderBytes) {
        refusal = U("フォルダ名が長すぎます（半角%1文字まで）").arg(MaxFolderBytes);
        return {};
    }
    return folder;
}

void OfferYearBackup() {
    if (!DataChanged) return;
    if (!ConfirmYesNo(U("このフォルダのバックアップファイルを") + QStringLiteral("\r\n") + U("＜") + DataDir +
                      QStringLiteral("Pay") + CurrentYearText + U("＞　に作成しますか？")))
        return;
    if (Backup::BackupToYearFolder()) ShowInformation(U("バックアップ完了"));
}

bool ChangeInputFolder(const ChooseFolderFn& choose) {
    // With DataChanged false the else branch runs, and OfferYearBackup returns at once.
    if (!Ini::ConfirmBackup() && SameFolder(DataDir, ProgramDir) && DataChanged)
        Backup::BackupToYearFolder();
    else
        OfferYearBackup();
    const QString chosen = choose(WorkPrompt());
    if (chosen.isEmpty()) return false;
    if (!Msg().show(MsgType::Information, U("作業フォルダを ") + chosen + U(" に変更します"), MsgButtons::OkCancel))
        return false;
    MakeFolder(chosen);
    SettleFolder(chosen);
    DataDir = chosen;
    return true;
}

bool ChooseReferenceFolder(const ChooseFolderFn& choose) {
    const QString chosen = choose(WorkPrompt());
    if (chosen.isEmpty()) return false;
    const QString crlf = QStringLiteral("\r\n");
    if (!Msg().show(MsgType::Information,
                    U("作業フォルダ　：") + crlf + chosen + U("に変更します") + crlf + U("データの変更は出来ません"),
                    MsgButtons::OkCancel))
        return false;
    MakeFolder(chosen);
    SettleFolder(chosen, FolderUse::Reference);
    DataDir = chosen;
    return true;
}

bool ReturnToProgramFolder() {
    if (SameFolder(DataDir, ProgramDir)) return false;
    // The question builds its path from DataDir, so it must come before the assignment. Cancelling
    // the next question does not undo a backup already made.
    OfferYearBackup();
    if (!ConfirmOkCancel(U("作業フォルダをメインフォルダに変更します"))) return false;
    DataDir = ProgramDir;
    return true;
}

}  // namespace DataFolders

}  // namespace kestrow
