#pragma once
// A change of several files of one folder that lands whole: after a kill, a full disk or a failed
// write at any point the folder is exactly as before the change or exactly as after it, once it has
// been opened again (RecoverFolder).
//
// The change is staged in memory, then commit():
//   1. writes each new content beside its target under a temporary name of the program's own and
//      syncs it;
//   2. writes the journal "Kestrow.journal" in the folder (see FolderTransaction.cpp for its layout)
//      listing every step and what undoes it: the names the replaced and removed files are kept
//      aside under, and for an in-place write the bytes it replaces and the file's old size; syncs
//      it, and the folder when the journal's entry may not be on the disk yet;
//   3. does the steps in order (renames; in-place writes, each synced, those in a row synced
//      together), then syncs the folder;
//   4. cuts the journal to 0 bytes: the commit point (synced when files were kept aside);
//   5. removes the files kept aside.
// The journal stays in the folder between changes, empty: an empty journal means no change is
// unfinished. After the first change the journal is only written over and cut, so a change that
// writes in place leaves the folder's entries alone.
// A failure in step 3 undoes what was done and throws; a kill leaves the journal, and RecoverFolder
// undoes what it lists. A journal cut short or failing its checksum was never complete, so nothing
// it lists was done yet. Every undo step can be done again, so a kill during recovery is recovered
// by the next one.
//
// Paths name files directly in the folder (a full path in it or a bare name), and only the program's
// own data and settings files (FileUtil::isDataOrSettingsName); an existing file whose name differs
// only in case is the one changed.
//
// What a folder holds is outside input (a backup on a stick, a folder copied from another PC, a
// shared folder): the opening of a folder does only what the program itself could have written. A
// journal is acted on only when it is a regular file (not a link) of at most MaxJournalBytes whose
// every step names a bare data or settings file name, with the temporary names of the program's own
// for that name, kinds 1 to 4, offsets and old sizes of 0 to FileUtil::MaxRecordFileBytes (old size -1
// alone: no file), old bytes within the old size, at most MaxJournalSteps steps and a recovery count
// of at most the steps; a file an in-place step names must be a regular file, the others regular files
// or links (which are only renamed, never followed). Any other journal is foreign: nothing it lists
// is done, it is renamed aside to "Kestrow.journal.foreign-XXXXXX" (never read again nor removed) and
// the user is told once. A journal cut short or failing its checksum is one of the program's own whose
// writing was cut: emptied, nothing done.
//
// Two copies of the program on one folder (two users, two PCs on a shared folder): every commit and
// every opening that settles the folder holds the folder's lock (FolderLock), so that no copy undoes a
// change another is making.
#include <QByteArray>
#include <QList>
#include <QString>

namespace kestrow {

inline const QString JournalFileName = QStringLiteral("Kestrow.journal");
inline const QString ForeignJournalPrefix = QStringLiteral("Kestrow.journal.foreign-");
inline const QString FolderLockFileName = QStringLiteral("Kestrow.lock");

// Bounds of a journal: far beyond what the largest change writes (a restore or the removal of an
// employee: four steps per data year, about 25 KiB).
inline constexpr qint64 MaxJournalBytes = qint64(1024) * 1024;
inline constexpr quint32 MaxJournalSteps = 8192;

// The lock of a folder: an exclusive flock(2) on "Kestrow.lock" in the folder itself, so that it holds
// across users and PCs that share the folder (on NFS flock is carried by the server's byte-range
// locks; an SMB share carries it as far as its mount does), and goes with the process that holds it.
// The file stays in the folder, empty. A lock taken already by this process is taken again at once.
// Another copy's lock is waited for up to LockWaitMs; then IoError says the folder is in use by
// another copy (FolderInUseText). Read: a shared lock on an existing lock file, nothing created (a
// folder that is only looked at). A folder where the file can be neither made nor opened is not
// locked (nothing can be written there); a lock file that is not a regular file throws IoError.
class FolderLock {
public:
    enum class Mode { Write, Read };
    explicit FolderLock(const QString& folder, Mode mode = Mode::Write);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static constexpr int LockWaitMs = 3000;
    // Tests: the wait (negative: LockWaitMs again).
    static void SetWaitForTests(int ms);

private:
    QString key_;
};

class FolderTransaction {
public:
    explicit FolderTransaction(const QString& folder);  // the data (or backup) folder
    ~FolderTransaction();                               // not committed: nothing of it stays
    FolderTransaction(const FolderTransaction&) = delete;
    FolderTransaction& operator=(const FolderTransaction&) = delete;

    // Stages the whole new content of a file (a new one or an existing one).
    void replaceFile(const QString& path, const QByteArray& content);
    // Renames a file (which must exist at the commit), replacing a file of the new name.
    void renameFile(const QString& from, const QString& to);
    // Removes a file (nothing when it does not exist at the commit).
    void removeFile(const QString& path);
    // Overwrites, or appends, bytes at `offset` of a file (created when missing); the bytes it
    // replaces and the file's size go to the journal. A file written in place takes no other kind of
    // step in the same transaction.
    void writeInPlace(const QString& path, qint64 offset, const QByteArray& bytes);

    bool isEmpty() const { return steps_.isEmpty(); }
    // Does the staged steps as one; throws IoError on a failure, the folder then as before. A
    // transaction commits once; an empty one writes nothing.
    void commit();

    struct Step {
        enum Kind { Replace = 1, Rename = 2, Remove = 3, InPlace = 4 };
        Kind kind;
        QString name;      // the file (Rename: the old name)
        QString to;        // Rename: the new name
        QByteArray bytes;  // Replace: the content; InPlace: the bytes written
        qint64 offset = 0;
    };

private:
    QString folder_;
    QList<Step> steps_;
    bool done_ = false;
};

// What the opening of a folder found and did.
struct FolderOpening {
    bool changed = false;     // a change undone, a journal emptied or kept aside, temporaries removed
    bool unfinished = false;  // an unfinished change left as it is (a folder that is not written)
    QString notice;           // a foreign journal: what the user is told (once), naming the folder
};

// Opens a folder. Write (and a folder that can be written): under the folder's lock, settles an
// unfinished journal (undoes every step it lists, so the folder is as before that change, and leaves
// the journal empty), keeps a foreign one aside, then removes the program's own temporary files and
// work folders there (FileUtil::isOwnTemporary; nothing else). ReadOnly, or a folder that cannot be
// written: writes nothing; an unfinished journal is only reported (`unfinished`).
// Throws IoError when the folder cannot be brought back or is in use by another copy.
enum class FolderAccess { Write, ReadOnly };
FolderOpening OpenFolder(const QString& folder, FolderAccess access);

// OpenFolder(folder, Write); returns whether anything was settled or removed.
bool RecoverFolder(const QString& folder);

}  // namespace kestrow
