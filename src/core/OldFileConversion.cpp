/*
 * Converts by one pattern: read the old file whole, check its layout, build the new content in
 * memory, and only then touch the folder, through steps that an Undo object rolls back unless
 * commit() is reached. ConvertOldEmployeeFiles handles a folder without a name file and goes on to
 * the old pay files; ConvertByFlags handles the later pay and work-day layouts. Those later
 * layouts pass through ConvertFile, which tests for the current layout first, so a repeated run
 * leaves converted files alone. Flags are written last, so an exception leaves them unset.
 */
#include "OldFileConversion.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "IniFile.h"
#include "PayrollFiles.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <functional>
#include <initializer_list>
#include <vector>

namespace kestrow {

namespace {

using RecordBytes::readInt32;

// A length-prefixed text field: its offset and capacity.
struct Field {
    // Position of the length byte; the text follows it, so {4, 20} covers bytes 4 to 24 of a
    // record.
    int offset;
    int capacity;
};

// The length byte is compared as unsigned: where char is signed, a byte of 200 would otherwise
// read as -56 and pass as short enough.
bool LengthsFit(const char* record, const std::vector<Field>& fields) {
    for (const Field& f : fields)
        if (static_cast<uint8_t>(record[f.offset]) > f.capacity) return false;
    return true;
}

// A whole number of records of `size` bytes, each with its length bytes within their fields.
bool Fits(const QByteArray& bytes, int size, const std::vector<Field>& fields,
          const std::function<bool(const char*)>& more = {}) {
    // Size alone cannot tell two layouts apart: five work-day records of 32 bytes take 160 bytes,
    // as do four of 40, so the length bytes have to decide. An empty file has no record to fail
    // and fits every layout.
    if (bytes.size() % size != 0) return false;
    for (qsizetype at = 0; at < bytes.size(); at += size) {
        const char* record = bytes.constData() + at;
        if (!LengthsFit(record, fields)) return false;
        if (more && !more(record)) return false;
    }
    return true;
}

// The header of the pay layouts (category, year, month) and `count` values of 14 bytes from offset 20.
std::vector<Field> PayFields(int count) {
    // With 21 values the last field starts at 20 + 15 * 20 = 320 and ends at byte 334, inside the
    // 336-byte record; with 25 it ends at 394 of 396.
    std::vector<Field> fields = {{0, 1}, {8, 4}, {13, 6}};
    for (int k = 0; k < count; ++k) fields.push_back({20 + 15 * k, 14});
    return fields;
}

// Every record of `bytes` (a whole number of Old records) made into a current record image.
template <class Old, class Make>
QByteArray Converted(const QByteArray& bytes, Make&& make) {
    QByteArray out;
    // Reads Old::Size bytes at each step, so a partial record at the end would be read past the
    // buffer. Callers run the matching Fits check first.
    for (qsizetype at = 0; at < bytes.size(); at += Old::Size) out += make(Old::unpack(bytes.constData() + at)).pack();
    return out;
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

IoError NotOldLayout(const QString& path) {
    return IoError(QStringLiteral("%1 は旧形式のデータと一致しないため変換できません").arg(Shown(path)));
}

// The steps of one file's conversion, undone in reverse order unless the conversion completes.
class Undo {
public:
    Undo() = default;
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    // Runs on normal exit and while an exception unwinds. Reverse order matters: in ConvertFile
    // the old file must be moved off its ".old" name and back before the temporary file is
    // removed, and a name must be free again before a file returns to it. The results of the steps
    // are not looked at, so a failed rollback does not hide the first error.
    ~Undo() {
        if (done_) return;
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)();
    }
    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void commit() { done_ = true; }

private:
    std::vector<std::function<void()>> steps_;
    bool done_ = false;
};

// Throws unless `name` is free in the folder (whatever the case of its letters).
void RefuseTakenName(const QString& folder, const QString& name, const QString& converting) {
    // Called before the first rename of a conversion, so that a taken name stops it while the
    // folder is still unchanged.
    if (FileUtil::existsIn(folder, name))
        throw IoError(QStringLiteral("%1 が既にあるため %2 を変換できません")
                          .arg(Shown(FileUtil::resolve(folder, name)), Shown(converting)));
}

void Rename(const QString& from, const QString& to, Undo& undo) {
    // An existing target is refused rather than replaced, since the undo step could only move the
    // file back and not restore what it had overwritten. The step is added only after the rename
    // has succeeded.
    if (QFileInfo::exists(to) || !QFile::rename(from, to))
        throw IoError(QStringLiteral("%1 を %2 に変更できません").arg(Shown(from), Shown(to)));
    undo.add([from, to] { QFile::rename(to, from); });
}

// A new file written whole (beside, then renamed into place); removed again when the step is undone.
void Create(const QString& path, const QByteArray& content, Undo& undo) {
    // The removal is registered after the write, so it applies only to a file this call has made.
    // Callers check beforehand that the name is free.
    FileUtil::writeAtomic(path, content);
    undo.add([path] { QFile::remove(path); });
}

// The content written into a new file of the folder, with the permissions of `like`.
QString WriteBeside(const QString& folder, const QByteArray& content, const QString& like, Undo& undo) {
    QTemporaryFile file(folder + QStringLiteral("convert-XXXXXX.tmp"));
    // The file has to outlive this QTemporaryFile object, because the caller renames it into place
    // later. From here on the undo step does the removal.
    file.setAutoRemove(false);
    if (!file.open())
        throw IoError(QStringLiteral("%1 に書き込めません").arg(Shown(folder)));
    const QString path = file.fileName();
    // Registered before the first byte is written, so a partly written file is removed as well.
    undo.add([path] { QFile::remove(path); });
    const bool written = file.write(content) == content.size() && file.flush();
    // Closed before the caller renames it, as an open file may not be movable on Windows. Closing
    // can fail by itself, which is why the error is checked again afterwards.
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        throw IoError(QStringLiteral("%1 に書き込めません").arg(Shown(path)));
    // QTemporaryFile creates files that only their owner can open; without this the converted file
    // would lose the access rights of the one it replaces.
    QFile::setPermissions(path, QFileInfo(like).permissions());
    return path;
}

// Converts one record file in place: left as it is when it is missing or has the current layout;
// refused when it fits neither layout; otherwise the old content goes to `oldName` and the converted
// content takes the file's name. True when it converted.
bool ConvertFile(const QString& folder, const QString& name, const QString& oldName,
                 bool (*fitsCurrent)(const QByteArray&), bool (*fitsOld)(const QByteArray&),
                 const std::function<QByteArray(const QByteArray&)>& convert) {
    const QString path = FileUtil::resolve(folder, name);
    if (!QFileInfo::exists(path)) return false;
    const QByteArray bytes = FileUtil::readAll(path, FileUtil::MaxRecordFileBytes);
    // The current layout is tested first and wins when both fit. For example, 107 pay records of
    // 396 bytes and 99 of 428 both take 42372 bytes. An empty file also counts as current and
    // stays.
    if (fitsCurrent(bytes)) return false;
    if (!fitsOld(bytes)) throw NotOldLayout(path);
    RefuseTakenName(folder, oldName, path);
    // Converted before the Undo object exists: a failure up to here has changed nothing in the
    // folder.
    const QByteArray content = convert(bytes);
    Undo undo;
    const QString temp = WriteBeside(folder, content, path, undo);
    // The old file must leave its name first, because Rename refuses an existing target. If the
    // second rename fails, the rollback gives the old file its name back and then removes the
    // temporary one.
    Rename(path, folder + oldName, undo);
    Rename(temp, path, undo);
    undo.commit();
    return true;
}

IniFile FolderIni(const QString& folder) { return IniFile(FileUtil::resolve(folder, QStringLiteral("Kestrow.ini"))); }

void SetFlag(const QString& folder, const Ini::BoolKey& flag) {
    FolderIni(folder).writeBool(Ini::u8text(flag.section), Ini::u8text(flag.key), true);
}

bool FlagSet(const QString& folder, const Ini::BoolKey& flag) {
    // The flag's own default is passed along as the value to use when the ini file has no entry.
    return FolderIni(folder).readBool(Ini::u8text(flag.section), Ini::u8text(flag.key), flag.def);
}

const QString IdDatName = QStringLiteral("ID.Dat");
const QString EmployeeDatName = QStringLiteral("Employee.Dat");
const QString IdOldName = QStringLiteral("ID.old");
const QString EmployeeOldName = QStringLiteral("Employee.old");

}  // namespace

IdRecord IdRecord::unpack(const char* image) {
    IdRecord r;
    r.id.read(image, 0);
    r.name.read(image, 4);
    return r;
}

// Takes in only the fields that the new records need; bytes 36 to 51 are not read and remain only
// in the renamed old file.
EmployeeRecord EmployeeRecord::unpack(const char* image) {
    EmployeeRecord r;
    r.category.read(image, 0);
    r.id = readInt32(image, 4);
    r.name.read(image, 8);
    r.dependants = readInt32(image, 32);
    return r;
}

WorkRecord32 WorkRecord32::unpack(const char* image) {
    WorkRecord32 r;
    r.id.read(image, 0);
    r.year.read(image, 4);
    r.month.read(image, 9);
    r.daysWorked.read(image, 16);
    r.daysAbsent.read(image, 20);
    r.paidLeaveTaken.read(image, 24);
    r.paidLeaveYear.read(image, 28);
    return r;
}

namespace OldFileConversion {

bool FitsIdLayout(const QByteArray& bytes) { return Fits(bytes, IdRecord::Size, {{0, 3}, {4, 20}}); }

bool FitsEmployeeLayout(const QByteArray& bytes) {
    // The ID is a binary number here, but NameFromEmployee and InfoFromEmployee turn it into text
    // with FormatId3, so a value beyond three digits or below zero marks the file as not of this
    // layout.
    return Fits(bytes, EmployeeRecord::Size, {{0, 1}, {8, 20}}, [](const char* record) {
        const int32_t id = readInt32(record, 4);
        return id >= 0 && id <= 999;
    });
}

bool FitsOldPayLayout(const QByteArray& bytes) {
    return Fits(bytes, OldPayRecord::Size, PayFields(OldPayRecord::ValueCount));
}

bool FitsPay396Layout(const QByteArray& bytes) {
    return Fits(bytes, PayRecord396::Size, PayFields(PayRecord396::ValueCount));
}

// Values 26 and 27 of a check-state record carry no meaning and are not looked at.
bool FitsPayLayout(const QByteArray& bytes) { return Fits(bytes, PayRecord::Size, PayFields(25)); }

bool FitsWork32Layout(const QByteArray& bytes) {
    return Fits(bytes, WorkRecord32::Size, {{0, 3}, {4, 4}, {9, 6}, {16, 3}, {20, 3}, {24, 3}, {28, 3}});
}

bool FitsWorkLayout(const QByteArray& bytes) {
    return Fits(bytes, WorkRecord::Size, {{0, 3}, {4, 4}, {9, 6}, {16, 5}, {22, 5}, {28, 5}, {34, 5}});
}

NameRecord NameFromId(const IdRecord& old) {
    NameRecord r;
    r.id = old.id;
    r.name = old.name;
    r.registered = 1;
    r.timeCardRegistered = 0;
    return r;
}

NameRecord NameFromEmployee(const EmployeeRecord& old) {
    NameRecord r;
    r.id.setText(FormatId3(old.id));
    r.name = old.name;
    r.registered = 1;
    r.timeCardRegistered = 0;
    return r;
}

InfoRecord InfoFromEmployee(const EmployeeRecord& old) {
    InfoRecord r;
    r.id.setText(FormatId3(old.id));
    r.category = old.category;
    r.dependants = old.dependants;
    return r;
}

PayRecord PayFromOld(const OldPayRecord& old, bool yearly) {
    PayRecord r;
    r.category = old.category;
    r.id = old.id;
    if (yearly) r.year = old.year;
    r.month = old.month;
    const auto from = [&](int k) { return old.values[static_cast<size_t>(k - 1)]; };
    const auto to = [&](int k) -> Str<14>& { return r.values[static_cast<size_t>(k - 1)]; };
    // Values are numbered from 1, and the new layout has six places the old one lacks. Old 1 to 7
    // stay, 8 goes to 11, 9 to 17 go to 12 to 20, and 18 to 21 go to 24 to 27. The 21 moved values
    // and the six filled ones (8, 9, 10, 21, 22, 23) make up all 27.
    for (int k = 1; k <= 7; ++k) to(k) = from(k);
    to(11) = from(8);
    for (int k = 9; k <= 17; ++k) to(k + 3) = from(k);
    for (int k = 18; k <= 21; ++k) to(k + 6) = from(k);
    const QByteArray fill = yearly ? QByteArray("0") : QByteArray();
    for (int k : {8, 9, 10, 21, 22, 23}) to(k).setBytes(fill);
    return r;
}

PayRecord PayFrom396(const PayRecord396& old, bool yearly) {
    PayRecord r;
    r.category = old.category;
    r.id = old.id;
    r.year = old.year;
    r.month = old.month;
    for (int k = 1; k <= 21; ++k) r.values[static_cast<size_t>(k - 1)] = old.values[static_cast<size_t>(k - 1)];
    // Moves the last four values up by two places: old value 22, at index 21, lands at index 23 as
    // value 24, and old 25 becomes 27. Values 22 and 23 are the gap filled below.
    for (int k = 22; k <= 25; ++k) r.values[static_cast<size_t>(k + 1)] = old.values[static_cast<size_t>(k - 1)];
    const QByteArray fill = yearly ? QByteArray("0") : QByteArray();
    r.values[21].setBytes(fill);
    r.values[22].setBytes(fill);
    return r;
}

WorkRecord WorkFrom32(const WorkRecord32& old) {
    WorkRecord r;
    r.id = old.id;
    r.year = old.year;
    r.month = old.month;
    // Copied as bytes because the old and new fields are of different types: three characters at
    // most before, five now, so nothing is cut.
    r.daysWorked.setBytes(old.daysWorked.bytes);
    r.daysAbsent.setBytes(old.daysAbsent.bytes);
    r.paidLeaveTaken.setBytes(old.paidLeaveTaken.bytes);
    r.paidLeaveYear.setBytes(old.paidLeaveYear.bytes);
    return r;
}

bool ConvertIdDat(const QString& folder) {
    const QString idPath = FileUtil::resolve(folder, IdDatName);
    if (!QFileInfo::exists(idPath) || FileUtil::existsIn(folder, NameFileName)) return false;
    const QByteArray bytes = FileUtil::readAll(idPath, FileUtil::MaxRecordFileBytes);
    if (!FitsIdLayout(bytes)) throw NotOldLayout(idPath);
    const QString employeePath = FileUtil::resolve(folder, EmployeeDatName);
    const bool withEmployee = QFileInfo::exists(employeePath);
    // Both target names are checked before either file moves, so a taken "Employee.old" does not
    // leave "ID.Dat" half converted.
    RefuseTakenName(folder, IdOldName, idPath);
    if (withEmployee) RefuseTakenName(folder, EmployeeOldName, employeePath);
    const QByteArray names = Converted<IdRecord>(bytes, NameFromId);

    Undo undo;
    Rename(idPath, folder + IdOldName, undo);
    if (withEmployee) Rename(employeePath, folder + EmployeeOldName, undo);
    // Created last, because the presence of this file is what makes later calls treat the folder
    // as already converted.
    Create(folder + NameFileName, names, undo);
    undo.commit();
    return true;
}

bool ConvertEmployeeDat(const QString& folder) {
    const QString employeePath = FileUtil::resolve(folder, EmployeeDatName);
    if (!QFileInfo::exists(employeePath) || FileUtil::existsIn(folder, NameFileName)) return false;
    const QByteArray bytes = FileUtil::readAll(employeePath, FileUtil::MaxRecordFileBytes);
    if (!FitsEmployeeLayout(bytes)) throw NotOldLayout(employeePath);
    const QString idPath = FileUtil::resolve(folder, IdDatName);
    const bool withId = QFileInfo::exists(idPath);
    RefuseTakenName(folder, EmployeeOldName, employeePath);
    if (withId) RefuseTakenName(folder, IdOldName, idPath);
    // Both outputs are built before anything is renamed, so the replacement of the info file is
    // left as the only step without an undo entry, and has to stay last.
    const QByteArray names = Converted<EmployeeRecord>(bytes, NameFromEmployee);
    const QByteArray infos = Converted<EmployeeRecord>(bytes, InfoFromEmployee);

    Undo undo;
    Rename(employeePath, folder + EmployeeOldName, undo);
    if (withId) Rename(idPath, folder + IdOldName, undo);
    Create(folder + NameFileName, names, undo);
    // An existing "Info.Dat" is replaced: the last step, after which nothing can fail.
    FileUtil::writeAtomic(FileUtil::resolve(folder, InfoFileName), infos);
    undo.commit();
    return true;
}

void ConvertOldPayFiles(const QString& folder) {
    for (int y : {1996, 1997}) {
        const QString year = QString::number(y);
        const QString oldPath = FileUtil::resolve(folder, year + QStringLiteral("Pay.dat"));
        if (!QFileInfo::exists(oldPath)) continue;
        const QString oldName = year + QStringLiteral("Pay.old");
        RefuseTakenName(folder, oldName, oldPath);
        // One Undo for each file: a failure with 1997 puts back the 1997 files and leaves a
        // finished 1996 conversion in place.
        Undo undo;
        if (!FileUtil::existsIn(folder, year + PayFileSuffix)) {
            const QByteArray bytes = FileUtil::readAll(oldPath, FileUtil::MaxRecordFileBytes);
            if (!FitsOldPayLayout(bytes)) throw NotOldLayout(oldPath);
            const QByteArray pay =
                Converted<OldPayRecord>(bytes, [](const OldPayRecord& r) { return PayFromOld(r, true); });
            Rename(oldPath, folder + oldName, undo);
            Create(folder + year + PayFileSuffix, pay, undo);
            DataChanged = true;
        } else {
            // The yearly file already present takes precedence. The old one is only set aside,
            // without being read or checked.
            Rename(oldPath, folder + oldName, undo);
        }
        undo.commit();
    }
    const QString fixedPath = FileUtil::resolve(folder, QStringLiteral("Pay.dat"));
    // Unlike the yearly files, "Pay.dat" keeps its name when the current fixed-pay file is already
    // there.
    if (QFileInfo::exists(fixedPath) && !FileUtil::existsIn(folder, KestrowDatFileName)) {
        const QByteArray bytes = FileUtil::readAll(fixedPath, FileUtil::MaxRecordFileBytes);
        if (!FitsOldPayLayout(bytes)) throw NotOldLayout(fixedPath);
        RefuseTakenName(folder, QStringLiteral("Pay.old"), fixedPath);
        const QByteArray fixed =
            Converted<OldPayRecord>(bytes, [](const OldPayRecord& r) { return PayFromOld(r, false); });
        Undo undo;
        Rename(fixedPath, folder + QStringLiteral("Pay.old"), undo);
        Create(folder + KestrowDatFileName, fixed, undo);
        undo.commit();
        DataChanged = true;
    }
    // "PayData5" says that every pay file is in the current layout: one of the layout before it is
    // converted first.
    ConvertPayFiles5(folder);
}

void ConvertPayFiles5(const QString& folder) {
    const auto convert = [&](const QString& name, const QString& oldName, bool yearly) {
        if (ConvertFile(folder, name, oldName, FitsPayLayout, FitsPay396Layout, [yearly](const QByteArray& bytes) {
                // Set as soon as one file has been converted, so the change is still recorded when
                // a later year throws.
                return Converted<PayRecord396>(bytes, [yearly](const PayRecord396& r) { return PayFrom396(r, yearly); });
            }))
            DataChanged = true;
    };
    for (int y = FirstDataYear; y <= LastDataYear(); ++y)
        convert(QString::number(y) + PayFileSuffix, QString::number(y) + QStringLiteral("_Pay.old"), true);
    convert(KestrowDatFileName, QStringLiteral("Kestrow.old"), false);
    DataChanged = true;
    // Reached only when no file has thrown. After a failure the next run repeats the loop and
    // passes over the years already done.
    SetFlag(folder, Ini::Key::PayDataConverted);
}

void ConvertWorkFiles(const QString& folder) {
    for (int y = FirstDataYear; y <= LastDataYear(); ++y)
        ConvertFile(folder, QString::number(y) + WorkFileSuffix, QString::number(y) + QStringLiteral("_WRK.old"),
                    FitsWorkLayout, FitsWork32Layout,
                    [](const QByteArray& bytes) { return Converted<WorkRecord32>(bytes, WorkFrom32); });
    SetFlag(folder, Ini::Key::WorkDayConverted);
}

EmployeeData ConvertOldEmployeeFiles(const QString& folder) {
    if (FileUtil::existsIn(folder, NameFileName)) return EmployeeData::Current;
    // "ID.Dat" takes precedence when both old files are there; ConvertIdDat then just renames
    // "Employee.Dat" and carries none of its data over.
    if (FileUtil::existsIn(folder, IdDatName)) {
        ConvertIdDat(folder);
        ConvertOldPayFiles(folder);
        return EmployeeData::ConvertedFromIdDat;
    }
    if (FileUtil::existsIn(folder, EmployeeDatName)) {
        ConvertEmployeeDat(folder);
        ConvertOldPayFiles(folder);
        return EmployeeData::ConvertedFromEmployeeDat;
    }
    return EmployeeData::None;
}

void ConvertByFlags(const QString& folder) {
    // The flags are read separately, so after ConvertOldPayFiles only the work-day files are left
    // to do. An exception here skips the pay conversion until the next call.
    if (!FlagSet(folder, Ini::Key::WorkDayConverted)) ConvertWorkFiles(folder);
    if (!FlagSet(folder, Ini::Key::PayDataConverted)) ConvertPayFiles5(folder);
}

}  // namespace OldFileConversion

}  // namespace kestrow
