#pragma once
// Backup and restore of a data folder's data files: the yearly backup folder, a backup into a folder
// the user chooses, and the restore from one.
//
// The data files, in the order every copy handles them: "Name.dat", "Info.Dat", "Kestrow.dat",
// "Kestrow.ini", then the yearly pay, work-day and labour-insurance files of the years FirstDataYear
// to LastDataYear(). Memo files, the word and phone lists, "Co_Info.dat" and "Print.Dat" are not
// copied. The source folder is listed once; its files are read whole (compressed ones expanded) and
// put into the destination as one transaction of that folder, so that the destination holds either
// the whole new set or the one it had, also after a kill or a full disk. A change into the
// destination that was cut short is settled first. A failure is reported by file name and the
// completion message is not shown after it. A source and destination that are one folder are refused.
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
// only read (after an unfinished change in it is settled): its files are read into memory, old layouts
// are converted there, and the result goes into the data folder as one transaction. A file that cannot
// be converted stays out and is named by its name in the backup, and "リストア完了" is then not shown;
// an unreadable file refuses the restore as a whole. A backup without "Kestrow.ini" leaves the data
// folder's settings, with only the conversion flags its restored files need. A conversion flag is set
// after a restore only when every file of its routine in the data folder is then in the current
// layout. True when the data folder was changed; the caller then closes the working windows and shows
// the data again.
bool RestoreFromChosenFolder(const DataFolders::ChooseFolderFn& choose);

}  // namespace Backup

}  // namespace kestrow
