#include "Backup.h"

#include "Errors.h"
#include "FileUtil.h"
#include "FolderTransaction.h"
#include "Globals.h"
#include "LzCopy.h"
#include "Messages.h"
#include "OldFileConversion.h"
#include "PayrollFiles.h"
#include "TextFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace kestrow {

namespace Backup {

namespace {

const QStringList FixedFileNames = {QStringLiteral("Name.dat"), QStringLiteral("Info.Dat"),
                                    QStringLiteral("Kestrow.dat"), QStringLiteral("Kestrow.ini")};
const QString IniName = QStringLiteral("Kestrow.ini");
const QString crlf = QStringLiteral("\r\n");

// The entries of a folder by their names in lower case, from one listing.
QHash<QString, QString> Listing(const QString& folder) {
    QHash<QString, QString> names;
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (!names.contains(entry.toLower())) names.insert(entry.toLower(), entry);
    return names;
}

// A file read for a copy: the name it is written under, its name in the source, its content.
struct Gathered {
    QString name;
    QString stored;
    QByteArray content;
};

// Reads every named file that `from` holds (names compare without case); a missing one is passed
// over. The stored names of the files that could not be read go to `unread`.
QList<Gathered> Gather(const QString& from, const QStringList& names, QStringList& unread) {
    const QHash<QString, QString> listing = Listing(from);
    QList<Gathered> files;
    for (const QString& name : names) {
        const QString stored = listing.value(name.toLower());
        if (stored.isEmpty()) continue;
        const std::optional<QByteArray> content = LzReadFile(from + stored, FileUtil::MaxRecordFileBytes);
        if (content) files.push_back({name, stored, *content});
        else unread << stored;
    }
    return files;
}

// Writes the files into `to` as one whole change: each under the spelling the folder has for it, or
// its own. A folder (or anything but a file) where a file goes refuses the change before anything is
// written. True when every file is in place; failures are reported and leave the folder as it was.
bool PutInto(const QString& to, const QList<Gathered>& files) {
    const QHash<QString, QString> listing = Listing(to);
    OldFileConversion::Change change;
    QStringList failed;
    for (const Gathered& f : files) {
        const QString stored = listing.value(f.name.toLower());
        if (!stored.isEmpty() && !QFileInfo(to + stored).isFile()) failed << f.name;
        change.writes.push_back({stored.isEmpty() ? f.name : stored, f.content});
    }
    if (!failed.isEmpty()) {
        ReportCopyFailures(to, failed);
        return false;
    }
    if (change.isEmpty()) return true;
    try {
        OldFileConversion::ApplyToFolder(to, change);
    } catch (const IoError& e) {
        ShowWarning(U("%1 にコピーできませんでした").arg(QDir::toNativeSeparators(to)) + crlf + e.message());
        return false;
    }
    return true;
}

// The restored settings (or, when none are restored, the data folder's own) keep a conversion flag only
// when every file of its routine in the data folder is then in the current layout; a file left in an
// old layout there is thus converted or named at the folder's next opening.
void KeepFlagsTheFilesBearOut(QList<Gathered>& restored) {
    OldFileConversion::MemoryFiles files;
    for (const Gathered& g : restored) files.put(g.name, g.content);
    for (Gathered& g : restored)
        if (g.name == IniName) {
            g.content = OldFileConversion::FlagsAfterRestore(g.content, DataDir, files);
            return;
        }
    const QString own = FileUtil::resolve(DataDir, IniName);
    if (!QFileInfo(own).isFile()) return;
    const QByteArray ini = FileUtil::readAll(own, FileUtil::MaxIniFileBytes);
    const QByteArray kept = OldFileConversion::FlagsAfterRestore(ini, DataDir, files);
    if (kept != ini) restored.push_back({IniName, IniName, kept});
}

// Copies the data files from `from` into `to` as one whole change; true when every file is in place.
// The source is settled first and read under its lock, so that no half-made change of it is copied.
bool CopyDataFiles(const QString& from, const QString& to, Order order) {
    QStringList unread;
    const FolderLock reading(from);
    DataFolders::SettleFolder(from);
    const QList<Gathered> files = Gather(from, DataFileNames(order), unread);
    if (!unread.isEmpty()) {
        ReportCopyFailures(to, unread);
        return false;
    }
    return PutInto(to, files);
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

void ReportCopyFailures(const QString& to, const QStringList& failed) {
    ShowWarning(U("次のファイルを %1 にコピーできませんでした").arg(QDir::toNativeSeparators(to)) + crlf +
                failed.join(crlf));
}

bool BackupToYearFolder() {
    const QString folder = DataFolders::YearBackupFolder();
    DataFolders::MakeFolder(folder);
    DataFolders::SettleFolder(folder);
    return CopyDataFiles(DataDir, folder, Order::KindByKind);
}

bool BackupToChosenFolder(const DataFolders::ChooseFolderFn& choose) {
    const QString yearly = DataFolders::YearBackupFolder();
    if (!DataFolders::FolderExists(yearly) &&
        ConfirmYesNo(U("バックアップフォルダ") + crlf + U("＜") + DataDir + QStringLiteral("Pay") + CurrentYearText +
                     U("＞　を作成しますか？")))
        DataFolders::MakeFolder(yearly);

    const QString chosen = choose(DataFolders::BackupPrompt());
    if (chosen.isEmpty()) return false;
    if (DataFolders::SameFolder(chosen, DataDir)) {
        ShowWarning(U("保存先と保存元が同じです！"));
        return false;
    }
    if (!DataFolders::FolderExists(chosen))
        DataFolders::MakeFolder(chosen);
    else if (FileUtil::existsIn(chosen, NameFileName) && !ConfirmOkCancel(U("上書きしてもよろしいですか？")))
        return false;
    DataFolders::SettleFolder(chosen);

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
    // Nothing in the backup folder changes before the user has confirmed: a change into it that a kill
    // cut short is only looked at before the questions (its files are then looked for once it is
    // settled), and settled after them, before it is read.
    const bool unfinished = DataFolders::HoldsUnfinishedChange(chosen);
    const auto holdsEmployeeData = [&] {
        if (FileUtil::existsIn(chosen, NameFileName) || FileUtil::existsIn(chosen, QStringLiteral("ID.Dat")) ||
            FileUtil::existsIn(chosen, QStringLiteral("Employee.Dat")))
            return true;
        ShowInformation(U("バックアップファイルがありません"));
        return false;
    };
    if (!unfinished && !holdsEmployeeData()) return false;
    if (!ConfirmOkCancel(U("バックアップデータを現データに上書きします") + crlf + U("よろしいですか？"))) return false;
    if (!ConfirmOkCancel(U("現データは復旧出来ません") + crlf + U("本当によろしいですか？？"))) return false;
    const FolderLock reading(chosen);
    DataFolders::SettleFolder(chosen);
    if (!holdsEmployeeData()) return false;
    const bool current = FileUtil::existsIn(chosen, NameFileName);

    // The backup's files are read into memory and brought to the current layouts there, so that the
    // backup folder is only read and the data folder gets them in one whole change.
    QStringList names = DataFileNames(Order::YearByYear);
    if (!current) names += OldDataFileNames();
    QStringList unread;
    const QList<Gathered> read = Gather(chosen, names, unread);
    if (!unread.isEmpty()) {
        ShowWarning(U("次のファイルを %1 から読み込めませんでした").arg(QDir::toNativeSeparators(chosen)) + crlf +
                    unread.join(crlf));
        return false;
    }
    OldFileConversion::MemoryFiles backup;
    for (const Gathered& g : read) backup.put(g.stored, g.content);
    const QString backupIni = backup.find(IniName);
    OldFileConversion::Outcome outcome;
    OldFileConversion::ConvertOldEmployeeFiles(backup, outcome);
    OldFileConversion::ConvertByFlags(backup, outcome);

    // The data files that came out, under the names the program writes; those left in an old layout
    // stay out.
    QList<Gathered> restored;
    const QStringList dataNames = DataFileNames(Order::YearByYear);
    for (const QString& name : dataNames) {
        const QString stored = backup.find(name);
        if (stored.isEmpty() || outcome.wasLeft(stored)) continue;
        if (name == IniName && backupIni.isEmpty()) continue;
        restored.push_back({name, stored, backup.read(stored)});
    }
    // A backup without settings leaves the data folder's own, with the conversion flags that its
    // restored files need.
    if (backupIni.isEmpty() && !backup.find(IniName).isEmpty()) {
        const QString dataIni = FileUtil::resolve(DataDir, IniName);
        QByteArray ini = FileUtil::readAll(dataIni, FileUtil::MaxIniFileBytes);
        for (const Ini::BoolKey* flag : {&Ini::Key::WorkDayConverted, &Ini::Key::PayDataConverted})
            if (OldFileConversion::FlagSet(backup, *flag)) ini = OldFileConversion::WithFlagSet(ini, *flag);
        restored.push_back({IniName, IniName, ini});
    }
    // The data folder's files are judged as they are once a change cut short there is undone.
    DataFolders::SettleFolder(DataDir);
    KeepFlagsTheFilesBearOut(restored);
    if (!PutInto(DataDir, restored)) return false;
    DataChanged = true;
    if (!outcome.left.isEmpty()) {
        QStringList lines;
        for (const OldFileConversion::Outcome::Left& l : outcome.left) lines << l.line;
        ShowWarning(U("次のファイルは変換できないため、リストアしませんでした") + crlf + lines.join(crlf));
        return true;
    }
    ShowInformation(U("リストア完了"));
    return true;
}

}  // namespace Backup

}  // namespace kestrow
