/*
 * Copies the data files between the data folder and a backup folder, in either direction. Each
 * operation takes its names from DataFileNames() and passes them to CopyFiles(), which gathers
 * failures instead of stopping, so that one warning can name them all. A restore goes through a
 * temporary folder, where old layouts are converted before the live data is overwritten.
 */
#include "Backup.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "LzCopy.h"
#include "Messages.h"
#include "OldFileConversion.h"
#include "PayrollFiles.h"
#include "TextFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrow {

namespace Backup {

namespace {

const QStringList FixedFileNames = {QStringLiteral("Name.dat"), QStringLiteral("Info.Dat"),
                                    QStringLiteral("Kestrow.dat"), QStringLiteral("Kestrow.ini")};

// Copies the data files and reports the failures; true when none failed.
bool CopyDataFiles(const QString& from, const QString& to, Order order) {
    const QStringList failed = CopyFiles(from, to, DataFileNames(order));
    if (failed.isEmpty()) return true;
    ReportCopyFailures(to, failed);
    return false;
}

}  // namespace

// Lists candidates without looking at the disk; CopyFiles() passes over those that do not exist.
// There are four fixed names and three for each year, so ten years give 34.
QStringList DataFileNames(Order order) {
    QStringList names = FixedFileNames;
    const QStringList suffixes = {PayFileSuffix, WorkFileSuffix, RHFileSuffix};
    const int last = LastDataYear();
    if (order == Order::KindByKind) {
        for (const QString& suffix : suffixes)
            for (int y = FirstDataYear; y <= last; ++y) names << QString::number(y) + suffix;
    } else {
        for (int y = FirstDataYear; y <= last; ++y)
            for (const QString& suffix : suffixes) names << QString::number(y) + suffix;
    }
    return names;
}

QStringList OldDataFileNames() {
    return {QStringLiteral("ID.Dat"), QStringLiteral("Employee.Dat"), QStringLiteral("1996Pay.dat"),
            QStringLiteral("1997Pay.dat"), QStringLiteral("Pay.dat")};
}

QStringList CopyFiles(const QString& from, const QString& to, const QStringList& names) {
    QStringList failed;
    for (const QString& name : names) {
        const QString source = FileUtil::resolve(from, name);
        if (!QFileInfo::exists(source)) continue;
        if (!LzCopyFile(source, FileUtil::resolve(to, name))) failed << QFileInfo(source).fileName();
    }
    return failed;
}

void ReportCopyFailures(const QString& to, const QStringList& failed) {
    ShowWarning(U("次のファイルを %1 にコピーできませんでした").arg(QDir::toNativeSeparators(to)) +
                QStringLiteral("\r\n") + failed.join(QStringLiteral("\r\n")));
}

bool BackupToYearFolder() {
    const QString folder = DataFolders::YearBackupFolder();
    DataFolders::MakeFolder(folder);
    return CopyDataFiles(DataDir, folder, Order::KindByKind);
}

bool BackupToChosenFolder(const DataFolders::ChooseFolderFn& choose) {
    const QString yearly = DataFolders::YearBackupFolder();
    // Declining only skips the creation; the chooser opens either way.
    if (!DataFolders::FolderExists(yearly) &&
        ConfirmYesNo(U("バックアップフォルダ") + QStringLiteral("\r\n") + U("＜") + DataDir + QStringLiteral("Pay") +
                     CurrentYearText + U("＞　を作成しますか？")))
        DataFolders::MakeFolder(yearly);

    const QString chosen = choose(DataFolders::BackupPrompt());
    if (chosen.isEmpty()) return false;
    if (DataFolders::SameFolder(chosen, DataDir)) {
        ShowWarning(U("保存先と保存元が同じです！"));
        return false;
    }
    // The overwrite question depends on NameFileName alone: a folder that exists without that file
    // is used without asking.
    if (!DataFolders::FolderExists(chosen))
        DataFolders::MakeFolder(chosen);
    else if (FileUtil::existsIn(chosen, NameFileName) && !ConfirmOkCancel(U("上書きしてもよろしいですか？")))
        return false;

    if (!CopyDataFiles(DataDir, chosen, Order::YearByYear)) return false;
    ShowInformation(U("バックアップ完了"));
    return true;
}

bool RestoreFromChosenFolder(const DataFolders::ChooseFolderFn& choose) {
    const QString chosen = choose(DataFolders::RestorePrompt());
    if (chosen.isEmpty()) return false;
    if (DataFolders::SameFolder(chosen, DataDir)) {
        ShowWarning(U("保存先と保存元が同じです！"));
        return false;
    }
    // The name file marks a backup in the current layout. Without it, either of the two old
    // employee files is enough to go on.
    const bool current = FileUtil::existsIn(chosen, NameFileName);
    if (!current && !FileUtil::existsIn(chosen, QStringLiteral("ID.Dat")) &&
        !FileUtil::existsIn(chosen, QStringLiteral("Employee.Dat"))) {
        ShowInformation(U("バックアップファイルがありません"));
        return false;
    }
    const QString crlf = QStringLiteral("\r\n");
    if (!ConfirmOkCancel(U("バックアップデータを現データに上書きします") + crlf + U("よろしいですか？"))) return false;
    if (!ConfirmOkCancel(U("現データは復旧出来ません") + crlf + U("本当によろしいですか？？"))) return false;

    // The backup's files are gathered and brought to the current layouts in a work folder beside the
    // data, so that the backup folder is never written and a failure leaves the data folder as it was.
    QTemporaryDir work(DataDir + QStringLiteral("restore-XXXXXX"));
    // QTemporaryDir deletes the folder with its contents when it goes out of scope, which covers
    // the early returns and exceptions below.
    if (!work.isValid())
        throw IoError(QStringLiteral("%1 に作業フォルダを作成できません").arg(QDir::toNativeSeparators(DataDir)));
    const QString staged = FileUtil::withSlash(work.path());
    QStringList names = DataFileNames(Order::YearByYear);
    // Old files lying beside a current name file are left out, so they do not reach the
    // conversion.
    if (!current) names += OldDataFileNames();
    const QStringList unread = CopyFiles(chosen, staged, names);
    // An incomplete set is neither converted nor restored.
    if (!unread.isEmpty()) {
        ReportCopyFailures(staged, unread);
        return false;
    }
    // Both conversions work on the staged copies and must come before the final copy, which takes
    // only the current file names.
    OldFileConversion::ConvertOldEmployeeFiles(staged);
    OldFileConversion::ConvertByFlags(staged);

    // From here the live files are replaced one by one. A data file with no counterpart in the
    // backup stays as it is, because missing sources are skipped.
    if (!CopyDataFiles(staged, DataDir, Order::YearByYear)) return false;
    ShowInformation(U("リストア完了"));
    return true;
}

}  // namespace Backup

}  // namespace kestrow
