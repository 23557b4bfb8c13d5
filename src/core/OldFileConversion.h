#pragma once
// The conversion of data files written in earlier layouts into the current record files, once, in
// place: "ID.Dat" and "Employee.Dat" into "Name.Dat" (and "Info.Dat"), the old pay files into the
// yearly pay files and "Kestrow.dat", the 396-byte pay records and the 32-byte work-day records into
// the current 428-byte and 40-byte ones. Each converted old file keeps its content under the
// extension ".old". The flags "DataConvert" "PayData5" and "WorkDay1" of the folder's "Kestrow.ini"
// record that the pay and work-day files are in the current layout.
//
// Every routine works on the files it is given: a data folder (ending in "/") with its "Kestrow.ini",
// or the files of a backup gathered in memory for a restore. It goes file by file: a file is
// converted only when its size is a whole number of old records and every record's text lengths fit
// the old layout; a file that already has the current layout is left as it is. A file that fits
// neither, whose ".old" name is already taken or whose change cannot be written is left as it is and
// named in the outcome, and the routine goes on with the next file. Each file's change (the rename
// to ".old", the new file and, with the last file of a routine, its flag) is one whole step: on a
// folder one transaction of the folder, so that a kill or a failed write leaves the file either old
// or converted, never cut or lost. A routine's flag is set only when none of its files was left.
#include "Records.h"
#include "SettingKeys.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace kestrow {

// One employee of "ID.Dat".
struct IdRecord {
    static constexpr int Size = 25;
    Str<3> id;     // 0
    Str<20> name;  // 4
    static IdRecord unpack(const char* image);
};

// One employee of "Employee.Dat".
struct EmployeeRecord {
    static constexpr int Size = 52;
    Str<1> category;         // 0
    int32_t id = 0;          // 4
    Str<20> name;            // 8
    int32_t dependants = 0;  // 32
    static EmployeeRecord unpack(const char* image);
};

// A pay record of an older layout: category, ID, year and month texts, then `Values` value texts of
// 14 bytes, value k at 20 + 15 (k - 1).
template <int Bytes, int Values>
struct OldPayLayout {
    static constexpr int Size = Bytes;
    static constexpr int ValueCount = Values;
    Str<1> category;  // 0
    int32_t id = 0;   // 4
    Str<4> year;      // 8
    Str<6> month;     // 13
    std::array<Str<14>, ValueCount> values;
    static OldPayLayout unpack(const char* image) {
        OldPayLayout r;
        r.category.read(image, 0);
        r.id = RecordBytes::readInt32(image, 4);
        r.year.read(image, 8);
        r.month.read(image, 13);
        for (int k = 0; k < ValueCount; ++k) r.values[static_cast<size_t>(k)].read(image, 20 + 15 * k);
        return r;
    }
};
// The oldest layout: "1996Pay.dat", "1997Pay.dat" and "Pay.dat" (fixed pay).
using OldPayRecord = OldPayLayout<336, 21>;
// The layout before "PayData5": the yearly pay files and "Kestrow.dat".
using PayRecord396 = OldPayLayout<396, 25>;

// One work-day record of the layout before "WorkDay1".
struct WorkRecord32 {
    static constexpr int Size = 32;
    Str<3> id;              // 0
    Str<4> year;            // 4
    Str<6> month;           // 9
    Str<3> daysWorked;      // 16
    Str<3> daysAbsent;      // 20
    Str<3> paidLeaveTaken;  // 24
    Str<3> paidLeaveYear;   // 28
    static WorkRecord32 unpack(const char* image);
};

namespace OldFileConversion {

// The layouts a file's bytes fit: a whole number of records whose length bytes stay within their
// fields (and, for "Employee.Dat", IDs of 0 to 999).
bool FitsIdLayout(const QByteArray& bytes);
bool FitsEmployeeLayout(const QByteArray& bytes);
bool FitsOldPayLayout(const QByteArray& bytes);
bool FitsPay396Layout(const QByteArray& bytes);
bool FitsPayLayout(const QByteArray& bytes);
bool FitsWork32Layout(const QByteArray& bytes);
bool FitsWorkLayout(const QByteArray& bytes);

// The current records made from the old ones (`yearly`: a yearly pay file, whose new values get "0";
// otherwise "Kestrow.dat", whose new values and, from the oldest layout, year stay empty).
NameRecord NameFromId(const IdRecord& old);
NameRecord NameFromEmployee(const EmployeeRecord& old);
InfoRecord InfoFromEmployee(const EmployeeRecord& old);
PayRecord PayFromOld(const OldPayRecord& old, bool yearly);
PayRecord PayFrom396(const PayRecord396& old, bool yearly);
WorkRecord WorkFrom32(const WorkRecord32& old);

// One whole change of a set of files: the renames (stored names), then the files written whole,
// in this order; all of it happens or none.
struct Change {
    struct Rename {
        QString from, to;
    };
    struct Write {
        QString name;
        QByteArray content;
    };
    QList<Rename> renames;
    QList<Write> writes;
    bool isEmpty() const { return renames.isEmpty() && writes.isEmpty(); }
};

// Puts a change into a folder (ending in "/") as one transaction of the folder. Throws IoError when
// it cannot; the folder is then as it was.
void ApplyToFolder(const QString& folder, const Change& change);

// The files a conversion reads and changes.
class Files {
public:
    virtual ~Files() = default;
    // The stored spelling of `name` (matched without case), or empty when there is no such file.
    virtual QString find(const QString& name) const = 0;
    // The content of a stored file; throws IoError when it cannot be read.
    virtual QByteArray read(const QString& stored) const = 0;
    // The file as a message names it.
    virtual QString shown(const QString& stored) const = 0;
    // Throws IoError when the change cannot be made; nothing changed then.
    virtual void apply(const Change& change) = 0;
    // The path of a stored file on disk, or empty for files held in memory.
    virtual QString pathOf(const QString& stored) const {
        (void)stored;
        return {};
    }
};

// A data folder: every change is one transaction of the folder.
class FolderFiles : public Files {
public:
    explicit FolderFiles(QString folder) : folder_(std::move(folder)) {}
    QString find(const QString& name) const override;
    QByteArray read(const QString& stored) const override;
    QString shown(const QString& stored) const override;
    void apply(const Change& change) override;
    QString pathOf(const QString& stored) const override { return folder_ + stored; }

private:
    QString folder_;
};

// A folder opened for reference: read as a data folder, never written; every change is refused
// (IoError "データの変更は出来ません"), so that a file of an old layout is left and named.
class ReferenceFolderFiles : public FolderFiles {
public:
    using FolderFiles::FolderFiles;
    void apply(const Change& change) override;
};

// Files held in memory by their names (the files of a backup, for a restore).
class MemoryFiles : public Files {
public:
    void put(const QString& name, const QByteArray& content);
    // Every file by its stored name.
    const QMap<QString, QByteArray>& all() const { return files_; }
    QString find(const QString& name) const override;
    QByteArray read(const QString& stored) const override;
    QString shown(const QString& stored) const override { return stored; }
    void apply(const Change& change) override;

private:
    QMap<QString, QByteArray> files_;
};

// What the conversions did to a set of files.
struct Outcome {
    struct Left {
        QString stored;  // the file's stored name
        QString line;    // its name as shown and why it was left
    };
    bool changed = false;  // some file was converted or renamed
    QList<Left> left;      // the files left as they were
    bool wasLeft(const QString& stored) const;
};

// The warning that names the files left in their old layout; nothing when there are none.
void ReportLeftFiles(const Outcome& outcome);

// "ID.Dat" into "Name.Dat", when the files hold "ID.Dat" and no "Name.Dat"; "ID.Dat" becomes
// "ID.old" and "Employee.Dat", when there is one, "Employee.old" (unconverted), in one step.
void ConvertIdDat(Files& files, Outcome& outcome);
// "Employee.Dat" into "Name.Dat" and "Info.Dat", when the files hold "Employee.Dat" and no
// "Name.Dat"; "Employee.Dat" becomes "Employee.old", "ID.Dat", when there is one, "ID.old", and an
// "Info.Dat" there was "Info.old", in one step.
void ConvertEmployeeDat(Files& files, Outcome& outcome);
// "1996Pay.dat" and "1997Pay.dat" into the yearly pay files that do not exist yet (each old file
// becomes "….old" in any case), "Pay.dat" into "Kestrow.dat" when that does not exist; then the
// conversion of the 396-byte pay files, which sets "PayData5" and DataChanged.
void ConvertOldPayFiles(Files& files, Outcome& outcome);
// The 396-byte yearly pay files and "Kestrow.dat" into 428-byte ones; then DataChanged := true and
// "PayData5" := true.
void ConvertPayFiles5(Files& files, Outcome& outcome);
// The 32-byte yearly work-day files into 40-byte ones; then "WorkDay1" := true.
void ConvertWorkFiles(Files& files, Outcome& outcome);

// What a folder holds of employee data after ConvertOldEmployeeFiles.
enum class EmployeeData { Current, ConvertedFromIdDat, ConvertedFromEmployeeDat, None };
// Files without "Name.dat": "ID.Dat" or else "Employee.Dat" converted, then the old pay files.
EmployeeData ConvertOldEmployeeFiles(Files& files, Outcome& outcome);
// The work-day and pay conversions whose flags are not set in the files' "Kestrow.ini"; without
// "PayData5", old pay files beside an "ID.old" or "Employee.old" (a conversion that a kill cut short
// after the employee file) are converted first.
void ConvertByFlags(Files& files, Outcome& outcome);

// The same on a folder, each reporting the files it left (ReportLeftFiles); DataChanged := true when
// a file was converted. The first two are true when they converted.
bool ConvertIdDat(const QString& folder);
bool ConvertEmployeeDat(const QString& folder);
void ConvertOldPayFiles(const QString& folder);
void ConvertPayFiles5(const QString& folder);
void ConvertWorkFiles(const QString& folder);
EmployeeData ConvertOldEmployeeFiles(const QString& folder);
void ConvertByFlags(const QString& folder);

// True when the files' "Kestrow.ini" has the flag set.
bool FlagSet(const Files& files, const Ini::BoolKey& flag);
// The content of a settings file with [DataConvert] `key` set to true.
QByteArray WithFlagSet(const QByteArray& ini, const Ini::BoolKey& flag);

// The settings that a restore leaves in `folder` (ending in "/") once the files `restored` have
// replaced the folder's files of their names: `ini` with each conversion flag unset that some file of
// its routine there does not bear out ("WorkDay1": a yearly work-day file, "PayData5": a yearly pay
// file or "Kestrow.dat" not in the current layout, or unreadable), so that the folder's next opening
// converts or names that file. A flag borne out stays as `ini` has it.
QByteArray FlagsAfterRestore(const QByteArray& ini, const QString& folder, const MemoryFiles& restored);

}  // namespace OldFileConversion

}  // namespace kestrow
