#pragma once
// Backup and restore of a data folder's data files: the yearly backup folder, a backup into a folder
// the user chooses, and the restore from one.
//
// The data files, in the order every copy handles them: "Name.dat", "Info.Dat", "Kestrow.dat",
// "Kestrow.ini", then the yearly pay, work-day and labour-insurance files of the years FirstDataYear
// to LastDataYear(). Memo files, the word and phone lists, "Co_Info.dat" and "Print.Dat" are not
// copied. Each file is copied whole through a temporary file (LzCopyFile), so a failed copy leaves the
// destination's file as it was; a failed copy is reported by file name and the completion message is
// not shown after it. A source and destination that are one folder are refused.
#include "DataFolders.h"

#include <QString>
#include <QStringList>

namespace kestrow {

namespace Backup {

// The yearly files come kind by kind (every "_Pay.Dat", then "_WRK.Dat", then "_RH.Dat": the yearly
// backup) or year by year (the three files of a year before the next year: backup and restore).
enum class Order { KindByKind, YearByYear };

// The names of the data files in their order.
QStringList DataFileNames(Order order);
// The old employee and pay files that a folder without "Name.dat" may hold instead.
QStringList OldDataFileNames();

// Copies every named file that exists in `from` into `to` (names compare without case on both
// sides); a missing source is passed over. Returns the names whose copy failed.
QStringList CopyFiles(const QString& from, const QString& to, const QStringList& names);
// The warning that names the files that could not be copied into `to`.
void ReportCopyFailures(const QString& to, const QStringList& failed);

// Brings the yearly backup folder up to date without a question: creates it (IoError when it cannot)
// and copies the data files into it. True when every file was copied; failures are reported.
bool BackupToYearFolder();

// The backup command: the question that creates the yearly backup folder, the chooser, the refusal
// of the data folder itself, the creation of a new folder or the overwrite question, the copy and
// "バックアップ完了". True when the backup was made whole.
bool BackupToChosenFolder(const DataFolders::ChooseFolderFn& choose);

// The restore command: the chooser, the refusal of the data folder itself, the check that the folder
// holds employee data (current or old layout), the two questions, then the copy. The backup folder is
// only read: its files are copied into a work folder inside the data folder, old layouts are converted
// there, and the result is copied into the data folder. True when the data folder was restored; the
// caller then closes the working windows and shows the data again.
bool RestoreFromChosenFolder(const DataFolders::ChooseFolderFn& choose);

}  // namespace Backup

}  // namespace kestrow
