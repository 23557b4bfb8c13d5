#pragma once
// The conversion of data files written in earlier layouts into the current record files, once, in
// place: "ID.Dat" and "Employee.Dat" into "Name.Dat" (and "Info.Dat"), the old pay files into the
// yearly pay files and "Kestrow.dat", the 396-byte pay records and the 32-byte work-day records into
// the current 428-byte and 40-byte ones. Each converted old file keeps its content under the
// extension ".old". The flags "DataConvert" "PayData5" and "WorkDay1" of the folder's "Kestrow.ini"
// record that the pay and work-day files are in the current layout.
//
// Every routine works on the folder it is given (ending in "/") and its "Kestrow.ini". A file is
// converted only when its size is a whole number of old records and every record's text lengths fit
// the old layout; a file that already has the current layout is left as it is, and a file that fits
// neither is refused (IoError naming it), so a file is never read in the wrong layout. Each file is
// written whole beside the old one and put in place by checked renames; an ".old" name that is
// already taken refuses the conversion of that file. On any failure the files of the step that failed
// are put back, the routine stops with IoError and its flag stays unset; a flag is set only when all
// its files are in the current layout.
#include "Records.h"

#include <QByteArray>
#include <QString>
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

// "ID.Dat" into "Name.Dat", when the folder holds "ID.Dat" and no "Name.Dat"; "ID.Dat" becomes
// "ID.old" and "Employee.Dat", when there is one, "Employee.old" (unconverted). True when it converted.
bool ConvertIdDat(const QString& folder);
// "Employee.Dat" into "Name.Dat" and "Info.Dat", when the folder holds "Employee.Dat" and no
// "Name.Dat"; "Employee.Dat" becomes "Employee.old" and "ID.Dat", when there is one, "ID.old".
bool ConvertEmployeeDat(const QString& folder);
// "1996Pay.dat" and "1997Pay.dat" into the yearly pay files that do not exist yet (each old file
// becomes "….old" in any case), "Pay.dat" into "Kestrow.dat" when that does not exist; then the
// conversion of the 396-byte pay files, which sets "PayData5" and DataChanged.
void ConvertOldPayFiles(const QString& folder);
// The 396-byte yearly pay files and "Kestrow.dat" into 428-byte ones; then DataChanged := true and
// "PayData5" := true.
void ConvertPayFiles5(const QString& folder);
// The 32-byte yearly work-day files into 40-byte ones; then "WorkDay1" := true.
void ConvertWorkFiles(const QString& folder);

// What a folder holds of employee data after ConvertOldEmployeeFiles.
enum class EmployeeData { Current, ConvertedFromIdDat, ConvertedFromEmployeeDat, None };
// A folder without "Name.dat": "ID.Dat" or else "Employee.Dat" converted, then the old pay files.
EmployeeData ConvertOldEmployeeFiles(const QString& folder);
// The work-day and pay conversions whose flags are not set in the folder's "Kestrow.ini".
void ConvertByFlags(const QString& folder);

}  // namespace OldFileConversion

}  // namespace kestrow
