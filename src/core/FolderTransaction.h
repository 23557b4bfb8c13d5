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
//   4. cuts the journal to 0 bytes: the commit point;
//   5. removes the files kept aside.
// The journal stays in the folder between changes, empty: an empty journal means no change is
// unfinished. After the first change the journal is only written over and cut, so a change that
// writes in place leaves the folder's entries alone.
// A failure in step 3 undoes what was done and throws; a kill leaves the journal, and RecoverFolder
// undoes what it lists. A journal cut short or failing its checksum was never complete, so nothing
// it lists was done yet. Every undo step can be done again, so a kill during recovery is recovered
// by the next one.
//
// Paths name files directly in the folder (a full path in it or a bare name); an existing file whose
// name differs only in case is the one changed.
#include <QByteArray>
#include <QList>
#include <QString>

namespace kestrow {

inline const QString JournalFileName = QStringLiteral("Kestrow.journal");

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

// Settles an unfinished journal in the folder (undoes every step it lists, so the folder is as
// before that change, and leaves the journal empty; an empty journal is nothing to settle), then
// removes the program's own temporary files and work folders there (FileUtil::isOwnTemporary;
// nothing else). Returns whether anything was settled or removed.
// Throws IoError when the folder cannot be brought back.
bool RecoverFolder(const QString& folder);

}  // namespace kestrow
