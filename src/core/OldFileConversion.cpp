/*
 * Converts files of earlier record layouts to the current ones, in a folder or in a set held in
 * memory. The routines work on a Files object: they find and read a file, test its layout by size
 * and length bytes, and collect renames and writes in a Change. RunSteps() applies these one by
 * one and, where a flag is given, marks the conversion as done in the settings; files it could not
 * convert are listed in the Outcome. ConvertOldEmployeeFiles() starts from the employee files,
 * ConvertByFlags() from the flags, and the folder overloads run the same routines through
 * OnFolder().
 */
#include "OldFileConversion.h"

#include "Errors.h"
#include "FileUtil.h"
#include "FolderTransaction.h"
#include "Globals.h"
#include "IniFile.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kestrow {

namespace {

using RecordBytes::readInt32;
using OldFileConversion::Change;
using OldFileConversion::Files;
using OldFileConversion::Outcome;
using OldFileConversion::WithFlagSet;
using OldFileConversion::FlagSet;

// A length-prefixed text field: its offset and capacity.
struct Field {
    // Position of the length byte; the text follows it, so a field fills capacity + 1 bytes: {0,
    // 3} covers bytes 0 to 3 and the next field can start at 4.
    int offset;
    int capacity;
};

bool LengthsFit(const char* record, const std::vector<Field>& fields) {
    // The length byte is read as unsigned, because a plain char may be signed and 0xFF would then
    // pass as -1.
    for (const Field& f : fields)
        if (static_cast<uint8_t>(record[f.offset]) > f.capacity) return false;
    return true;
}

// A whole number of records of `size` bytes, each with its length bytes within their fields.
bool Fits(const QByteArray& bytes, int size, const std::vector<Field>& fields,
          const std::function<bool(const char*)>& more = {}) {
    // Zero bytes are zero whole records, so an empty file fits every layout; PlanFile() therefore
    // finds it current and leaves it alone.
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
    std::vector<Field> fields = {{0, 1}, {8, 4}, {13, 6}};
    // Each value is a length byte and 14 bytes of text, hence the step of 15: the values start at
    // 20, 35, 50 and so on.
    for (int k = 0; k < count; ++k) fields.push_back({20 + 15 * k, 14});
    return fields;
}

// Every record of `bytes` (a whole number of Old records) made into a current record image.
template <class Old, class Make>
QByteArray Converted(const QByteArray& bytes, Make&& make) {
    QByteArray out;
    for (qsizetype at = 0; at < bytes.size(); at += Old::Size) out += make(Old::unpack(bytes.constData() + at)).pack();
    return out;
}

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

const QString IniName = QStringLiteral("Kestrow.ini");
const QString IdDatName = QStringLiteral("ID.Dat");
const QString EmployeeDatName = QStringLiteral("Employee.Dat");
const QString IdOldName = QStringLiteral("ID.old");
const QString EmployeeOldName = QStringLiteral("Employee.old");
const QString InfoOldName = QStringLiteral("Info.old");

// The stored name of `name`, or `name` itself when there is none yet.
QString StoredOrNew(const Files& files, const QString& name) {
    // The stored name may differ from the asked one in letter case; writing under it replaces the
    // file instead of adding a second one.
    const QString stored = files.find(name);
    return stored.isEmpty() ? name : stored;
}

}  // namespace

bool OldFileConversion::FlagSet(const Files& files, const Ini::BoolKey& flag) {
    const QString stored = files.find(IniName);
    // Without a settings file the key's default decides. Where the set of files gives no path, the
    // flag is read from the content instead of through an IniFile.
    if (stored.isEmpty()) return flag.def;
    if (const QString path = files.pathOf(stored); !path.isEmpty())
        return IniFile(path).readBool(Ini::u8text(flag.section), Ini::u8text(flag.key), flag.def);
    return IniFile::boolIn(files.read(stored), Ini::u8text(flag.section), Ini::u8text(flag.key), flag.def);
}

namespace {

// The change's write of the settings file with the flag set.
Change::Write FlagWrite(const Files& files, const Ini::BoolKey& flag) {
    const QString stored = files.find(IniName);
    const QByteArray ini = stored.isEmpty() ? QByteArray() : files.read(stored);
    return {StoredOrNew(files, IniName), WithFlagSet(ini, flag)};
}

// The conversion of one file into one change, or the reason it is left as it is.
struct Plan {
    QString stored;     // the file converted (its stored name)
    Change change;      // empty when there is nothing to do
    QString leftWhy;    // non-empty: the file is left as it is
};

QString NotOldLayoutWhy() { return QStringLiteral("旧形式のデータと一致しません"); }
QString TakenWhy(const Files& files, const QString& taken) {
    return QStringLiteral("%1 が既にあります").arg(files.shown(taken));
}

// A routine's steps: each plan is applied on its own; the flag goes with the last step when no file
// was left, or alone when there was nothing to convert.
void RunSteps(Files& files, std::vector<Plan>& plans, const Ini::BoolKey* flag, bool flagBlocked, Outcome& outcome) {
    // The flag may be written only when no file is left, so all plans are looked at before the
    // first is applied. lastChange keeps plans.size() as its mark for no change at all. With one
    // empty plan, one change and one left file, the change is applied and the flag stays unset, so
    // ConvertByFlags() tries the left file again.
    bool anyLeft = flagBlocked;
    size_t lastChange = plans.size();
    for (size_t i = 0; i < plans.size(); ++i) {
        if (!plans[i].leftWhy.isEmpty()) anyLeft = true;
        else if (!plans[i].change.isEmpty()) lastChange = i;
    }
    for (size_t i = 0; i < plans.size(); ++i) {
        Plan& plan = plans[i];
        if (!plan.leftWhy.isEmpty()) {
            outcome.left.push_back({plan.stored, QStringLiteral("%1（%2）").arg(files.shown(plan.stored), plan.leftWhy)});
            continue;
        }
        if (plan.change.isEmpty()) continue;
        try {
            // Put into the same Change as the last conversion, so the two are applied together. A
            // failure in an earlier step has set anyLeft by now and holds the flag back as well.
            if (flag && !anyLeft && i == lastChange) plan.change.writes.push_back(FlagWrite(files, *flag));
            files.apply(plan.change);
            outcome.changed = true;
        } catch (const IoError& e) {
            anyLeft = true;
            outcome.left.push_back({plan.stored, QStringLiteral("%1（%2）").arg(files.shown(plan.stored), e.message())});
        }
    }
    // Here every file was missing or already current; with the flag written, ConvertByFlags() need
    // not look at them again. outcome.changed stays false.
    if (flag && !anyLeft && lastChange == plans.size()) {
        // Only the flag: a settings file that cannot be written is an error of its own.
        Change alone;
        alone.writes.push_back(FlagWrite(files, *flag));
        files.apply(alone);
    }
}

// The plan of one record file converted in place: nothing when it is missing or has the current
// layout; left when it fits neither layout or its old name is taken; otherwise the old content goes
// to `oldName` and the converted content takes the file's name.
Plan PlanFile(const Files& files, const QString& name, const QString& oldName, bool (*fitsCurrent)(const QByteArray&),
              bool (*fitsOld)(const QByteArray&), const std::function<QByteArray(const QByteArray&)>& convert) {
    Plan plan;
    plan.stored = files.find(name);
    if (plan.stored.isEmpty()) return plan;
    QByteArray bytes;
    try {
        bytes = files.read(plan.stored);
    } catch (const IoError& e) {
        plan.leftWhy = e.message();
        return plan;
    }
    // Tested before the old layout, since a file that fits both, such as an empty one, must not be
    // converted.
    if (fitsCurrent(bytes)) return plan;
    if (!fitsOld(bytes)) {
        plan.leftWhy = NotOldLayoutWhy();
        return plan;
    }
    const QString taken = files.find(oldName);
    // An old file already there is not replaced, as it may hold the content an earlier conversion
    // put aside.
    if (!taken.isEmpty()) {
        plan.leftWhy = TakenWhy(files, taken);
        return plan;
    }
    // Only planned here; RunSteps() applies it. The rename comes first and frees the name that the
    // write then takes, so the old content stays available under oldName.
    plan.change.renames.push_back({plan.stored, oldName});
    plan.change.writes.push_back({plan.stored, convert(bytes)});
    return plan;
}

}  // namespace

IdRecord IdRecord::unpack(const char* image) {
    IdRecord r;
    // The offsets repeat those in FitsIdLayout(): a length byte and 3 bytes for the id, then the
    // name's length byte at 4. The two have to change together.
    r.id.read(image, 0);
    r.name.read(image, 4);
    return r;
}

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
    // Year and month follow each other without a gap, bytes 4 to 8 and 9 to 15; the four short
    // texts take 4 bytes each from 16 on.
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
    return Fits(bytes, EmployeeRecord::Size, {{0, 1}, {8, 20}}, [](const char* record) {
        const int32_t id = readInt32(record, 4);
        // The id becomes a text through FormatId3(), so a number outside 0 to 999 means that the
        // bytes are not taken as employee records.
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
    // The four texts from offset 16 hold 3 bytes here and 5 in FitsWorkLayout(), which moves the
    // later ones from 20, 24 and 28 to 22, 28 and 34.
    return Fits(bytes, WorkRecord32::Size, {{0, 3}, {4, 4}, {9, 6}, {16, 3}, {20, 3}, {24, 3}, {28, 3}});
}

bool FitsWorkLayout(const QByteArray& bytes) {
    return Fits(bytes, WorkRecord::Size, {{0, 3}, {4, 4}, {9, 6}, {16, 5}, {22, 5}, {28, 5}, {34, 5}});
}

NameRecord NameFromId(const IdRecord& old) {
    NameRecord r;
    r.id = old.id;
    r.name = old.name;
    // IdRecord holds only an id and a name, so both marks get fixed starting values.
    r.registered = 1;
    r.timeCardRegistered = 0;
    return r;
}

NameRecord NameFromEmployee(const EmployeeRecord& old) {
    NameRecord r;
    // An employee record is split in two: this half takes the name, InfoFromEmployee() the
    // category and dependants, and both carry the same id text.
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
    // Only a yearly file takes over the old year; otherwise the new record's year stays as
    // constructed.
    if (yearly) r.year = old.year;
    r.month = old.month;
    const auto from = [&](int k) { return old.values[static_cast<size_t>(k - 1)]; };
    const auto to = [&](int k) -> Str<14>& { return r.values[static_cast<size_t>(k - 1)]; };
    // Positions count from 1. Old values 1 to 7 stay, 8 moves to 11, 9 to 17 move to 12 to 20, and
    // 18 to 21 move to 24 to 27. The positions without an old value, 8 to 10 and 21 to 23, are
    // filled below, so each of the 27 is set once.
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
    // Index k + 1 is position k + 2: old value 22 goes to 24 and 25 to 27. Positions 22 and 23 are
    // filled below, so the last four values end up where PayFromOld() puts its last four.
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
    // Copied as bytes because the fields differ in capacity; at most 3 bytes go into 5, so nothing
    // is cut.
    r.daysWorked.setBytes(old.daysWorked.bytes);
    r.daysAbsent.setBytes(old.daysAbsent.bytes);
    r.paidLeaveTaken.setBytes(old.paidLeaveTaken.bytes);
    r.paidLeaveYear.setBytes(old.paidLeaveYear.bytes);
    return r;
}

// ---------------------------------------------------------------------------------------------
// The sets of files

void ApplyToFolder(const QString& folder, const Change& change) {
    if (change.isEmpty()) return;
    if (!QFileInfo(folder).isDir())
        throw IoError(QStringLiteral("%1 に書き込めません（フォルダがありません）").arg(Shown(folder)));
    // One file written whole is replaced at once already.
    if (change.renames.isEmpty() && change.writes.size() == 1) {
        FileUtil::writeAtomic(FileUtil::resolve(folder, change.writes[0].name), change.writes[0].content);
        return;
    }
    FolderTransaction transaction(folder);
    // Renames go in before the writes, since a write may take the name that a rename has just
    // freed. An exception on the way leaves before commit().
    for (const Change::Rename& r : change.renames) transaction.renameFile(r.from, r.to);
    for (const Change::Write& w : change.writes) transaction.replaceFile(w.name, w.content);
    transaction.commit();
}

QString FolderFiles::find(const QString& name) const {
    const QString path = FileUtil::resolve(folder_, name);
    // Cuts the folder off the path; read() and shown() put it back by plain joining, so folder_
    // has to end with its separator.
    return QFileInfo::exists(path) ? path.mid(folder_.size()) : QString();
}

QByteArray FolderFiles::read(const QString& stored) const {
    return FileUtil::readAll(folder_ + stored, FileUtil::MaxRecordFileBytes);
}

QString FolderFiles::shown(const QString& stored) const { return Shown(folder_ + stored); }

void FolderFiles::apply(const Change& change) { ApplyToFolder(folder_, change); }

// RunSteps() catches this for a conversion and lists the file as left; a change that only sets the
// flag passes the error on to the caller.
void ReferenceFolderFiles::apply(const Change&) { throw IoError(QStringLiteral("データの変更は出来ません")); }

void MemoryFiles::put(const QString& name, const QByteArray& content) {
    // A name that differs only in letter case replaces the stored file's content and keeps the
    // stored spelling.
    const QString stored = find(name);
    files_.insert(stored.isEmpty() ? name : stored, content);
}

QString MemoryFiles::find(const QString& name) const {
    for (auto it = files_.cbegin(); it != files_.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.key();
    return {};
}

QByteArray MemoryFiles::read(const QString& stored) const { return files_.value(stored); }

void MemoryFiles::apply(const Change& change) {
    // Works on a copy that replaces files_ at the end, so a rename that throws leaves the whole
    // set as it was.
    QMap<QString, QByteArray> next = files_;
    for (const Change::Rename& r : change.renames) {
        if (!next.contains(r.from) || next.contains(r.to))
            throw IoError(QStringLiteral("%1 を %2 に変更できません").arg(r.from, r.to));
        next.insert(r.to, next.take(r.from));
    }
    for (const Change::Write& w : change.writes) next.insert(w.name, w.content);
    files_ = next;
}

bool Outcome::wasLeft(const QString& stored) const {
    return std::any_of(left.cbegin(), left.cend(),
                       [&](const Left& l) { return l.stored.compare(stored, Qt::CaseInsensitive) == 0; });
}

void ReportLeftFiles(const Outcome& outcome) {
    if (outcome.left.isEmpty()) return;
    QStringList lines;
    for (const Outcome::Left& l : outcome.left) lines << l.line;
    ShowWarning(U("次のファイルは変換できないため、そのままにしました") + QStringLiteral("\r\n") +
                lines.join(QStringLiteral("\r\n")));
}

QByteArray WithFlagSet(const QByteArray& ini, const Ini::BoolKey& flag) {
    return IniFile::withBool(ini, Ini::u8text(flag.section), Ini::u8text(flag.key), true);
}

QByteArray FlagsAfterRestore(const QByteArray& ini, const QString& folder, const MemoryFiles& restored) {
    const FolderFiles own(folder);
    // A file of the folder once the restored ones are in place: current when it fits the layout.
    const auto current = [&](const QString& name, bool (*fits)(const QByteArray&)) {
        if (const QString stored = restored.find(name); !stored.isEmpty()) return fits(restored.read(stored));
        const QString stored = own.find(name);
        // A missing file has nothing to convert and does not count against the flag; an unreadable
        // one does.
        if (stored.isEmpty()) return true;
        try {
            return fits(own.read(stored));
        } catch (const IoError&) {
            return false;
        }
    };
    const auto borneOut = [&](const QString& suffix, bool (*fits)(const QByteArray&)) {
        for (int y = FirstDataYear; y <= LastDataYear(); ++y)
            if (!current(QString::number(y) + suffix, fits)) return false;
        return true;
    };
    // One flag stands for all yearly work files, the other for all yearly pay files and
    // KestrowDatFileName; a single file outside the current layout is enough to clear its flag.
    const bool work = borneOut(WorkFileSuffix, FitsWorkLayout);
    const bool pay = borneOut(PayFileSuffix, FitsPayLayout) && current(KestrowDatFileName, FitsPayLayout);
    QByteArray out = ini;
    for (const auto& [flag, held] : {std::pair{&Ini::Key::WorkDayConverted, work}, std::pair{&Ini::Key::PayDataConverted, pay}}) {
        const QString section = Ini::u8text(flag->section), key = Ini::u8text(flag->key);
        // Flags are only cleared here, not set. One that is already false leaves the settings
        // content alone, and a cleared one makes ConvertByFlags() convert again.
        if (!held && IniFile::boolIn(out, section, key, flag->def)) out = IniFile::withBool(out, section, key, false);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The conversions

void ConvertIdDat(Files& files, Outcome& outcome) {
    const QString id = files.find(IdDatName);
    // With a name file present there is nothing to do, and it is not overwritten.
    if (id.isEmpty() || !files.find(NameFileName).isEmpty()) return;
    std::vector<Plan> plans(1);
    Plan& plan = plans[0];
    plan.stored = id;
    const QString employee = files.find(EmployeeDatName);
    try {
        const QByteArray bytes = files.read(id);
        if (!FitsIdLayout(bytes)) plan.leftWhy = NotOldLayoutWhy();
        else if (const QString t = files.find(IdOldName); !t.isEmpty()) plan.leftWhy = TakenWhy(files, t);
        else if (const QString t = employee.isEmpty() ? QString() : files.find(EmployeeOldName); !t.isEmpty())
            plan.leftWhy = TakenWhy(files, t);
        else {
            plan.change.renames.push_back({id, IdOldName});
            // The employee file is put aside unread, since the names come from the id file. Its
            // rename shares the Change, so it is not moved without the name file being written.
            if (!employee.isEmpty()) plan.change.renames.push_back({employee, EmployeeOldName});
            plan.change.writes.push_back({NameFileName, Converted<IdRecord>(bytes, NameFromId)});
        }
    } catch (const IoError& e) {
        plan.leftWhy = e.message();
    }
    // No flag belongs to this step; the name file itself keeps it from running twice.
    RunSteps(files, plans, nullptr, false, outcome);
}

void ConvertEmployeeDat(Files& files, Outcome& outcome) {
    const QString employee = files.find(EmployeeDatName);
    if (employee.isEmpty() || !files.find(NameFileName).isEmpty()) return;
    std::vector<Plan> plans(1);
    Plan& plan = plans[0];
    plan.stored = employee;
    const QString id = files.find(IdDatName);
    const QString info = files.find(InfoFileName);
    try {
        const QByteArray bytes = files.read(employee);
        if (!FitsEmployeeLayout(bytes)) plan.leftWhy = NotOldLayoutWhy();
        else if (const QString t = files.find(EmployeeOldName); !t.isEmpty()) plan.leftWhy = TakenWhy(files, t);
        else if (const QString t = id.isEmpty() ? QString() : files.find(IdOldName); !t.isEmpty())
            plan.leftWhy = TakenWhy(files, t);
        else if (const QString t = info.isEmpty() ? QString() : files.find(InfoOldName); !t.isEmpty())
            plan.leftWhy = TakenWhy(files, t);
        else {
            // One employee file yields both the name file and the info file. They share a Change,
            // because the name file stops a second run and must not appear without the info file.
            plan.change.renames.push_back({employee, EmployeeOldName});
            if (!id.isEmpty()) plan.change.renames.push_back({id, IdOldName});
            // The "Info.Dat" there was keeps its content under its old name.
            if (!info.isEmpty()) plan.change.renames.push_back({info, InfoOldName});
            plan.change.writes.push_back({NameFileName, Converted<EmployeeRecord>(bytes, NameFromEmployee)});
            plan.change.writes.push_back({info.isEmpty() ? InfoFileName : info,
                                          Converted<EmployeeRecord>(bytes, InfoFromEmployee)});
        }
    } catch (const IoError& e) {
        plan.leftWhy = e.message();
    }
    RunSteps(files, plans, nullptr, false, outcome);
}

namespace {

// The old pay file `name` into `target` (unless that exists: then only renamed to `oldName`).
Plan PlanOldPay(const Files& files, const QString& name, const QString& oldName, const QString& target, bool yearly) {
    Plan plan;
    plan.stored = files.find(name);
    if (plan.stored.isEmpty()) return plan;
    // With the target missing the file is converted. With it present a yearly file is only
    // renamed, without being read, and the target keeps its content.
    const bool convert = files.find(target).isEmpty();
    if (!yearly && !convert) return plan;  // "Pay.dat" beside a "Kestrow.dat" stays
    try {
        QByteArray pay;
        if (convert) {
            const QByteArray bytes = files.read(plan.stored);
            if (!FitsOldPayLayout(bytes)) {
                plan.leftWhy = NotOldLayoutWhy();
                return plan;
            }
            pay = Converted<OldPayRecord>(bytes, [yearly](const OldPayRecord& r) { return PayFromOld(r, yearly); });
        }
        if (const QString t = files.find(oldName); !t.isEmpty()) {
            plan.leftWhy = TakenWhy(files, t);
            return plan;
        }
        plan.change.renames.push_back({plan.stored, oldName});
        if (convert) plan.change.writes.push_back({target, pay});
    } catch (const IoError& e) {
        plan.leftWhy = e.message();
    }
    return plan;
}

void ConvertPayFiles5Blocked(Files& files, Outcome& outcome, bool blocked) {
    std::vector<Plan> plans;
    const auto add = [&](const QString& name, const QString& oldName, bool yearly) {
        plans.push_back(PlanFile(files, name, oldName, FitsPayLayout, FitsPay396Layout, [yearly](const QByteArray& bytes) {
            return Converted<PayRecord396>(bytes, [yearly](const PayRecord396& r) { return PayFrom396(r, yearly); });
        }));
    };
    // Each year gets its own plan but all share the flag: one left year keeps it unset, while the
    // other years are still converted.
    for (int y = FirstDataYear; y <= LastDataYear(); ++y)
        add(QString::number(y) + PayFileSuffix, QString::number(y) + QStringLiteral("_Pay.old"), true);
    add(KestrowDatFileName, QStringLiteral("Kestrow.old"), false);
    RunSteps(files, plans, &Ini::Key::PayDataConverted, blocked, outcome);
    DataChanged = true;
}

}  // namespace

namespace {

// The old pay files; "PayData5" stays unset when a file of the old layouts was left, from
// `leftBefore` on in the outcome.
void ConvertOldPayFilesAfter(Files& files, Outcome& outcome, qsizetype leftBefore) {
    std::vector<Plan> plans;
    for (int y : {1996, 1997}) {
        const QString year = QString::number(y);
        plans.push_back(PlanOldPay(files, year + QStringLiteral("Pay.dat"), year + QStringLiteral("Pay.old"),
                                   year + PayFileSuffix, true));
    }
    plans.push_back(PlanOldPay(files, QStringLiteral("Pay.dat"), QStringLiteral("Pay.old"), KestrowDatFileName, false));
    // Applied before the next step builds its plans, so files made here are already found in the
    // current layout.
    RunSteps(files, plans, nullptr, false, outcome);
    // "PayData5" says that every pay file is in the current layout: one of the layout before it is
    // converted first.
    ConvertPayFiles5Blocked(files, outcome, outcome.left.size() > leftBefore);
}

}  // namespace

// The size is taken before the run, so only files left by this run hold the flag back.
// ConvertOldEmployeeFiles() passes an earlier mark that also counts a left employee file.
void ConvertOldPayFiles(Files& files, Outcome& outcome) { ConvertOldPayFilesAfter(files, outcome, outcome.left.size()); }

void ConvertPayFiles5(Files& files, Outcome& outcome) { ConvertPayFiles5Blocked(files, outcome, false); }

void ConvertWorkFiles(Files& files, Outcome& outcome) {
    // Years without a file give empty plans; if that is true of all years, RunSteps() just sets
    // the flag.
    std::vector<Plan> plans;
    for (int y = FirstDataYear; y <= LastDataYear(); ++y)
        plans.push_back(PlanFile(files, QString::number(y) + WorkFileSuffix,
                                 QString::number(y) + QStringLiteral("_WRK.old"), FitsWorkLayout, FitsWork32Layout,
                                 [](const QByteArray& bytes) { return Converted<WorkRecord32>(bytes, WorkFrom32); }));
    RunSteps(files, plans, &Ini::Key::WorkDayConverted, false, outcome);
}

EmployeeData ConvertOldEmployeeFiles(Files& files, Outcome& outcome) {
    if (!files.find(NameFileName).isEmpty()) return EmployeeData::Current;
    const qsizetype leftBefore = outcome.left.size();
    // The id file goes first when both are there; ConvertIdDat() then puts the employee file
    // aside.
    if (!files.find(IdDatName).isEmpty()) {
        ConvertIdDat(files, outcome);
        ConvertOldPayFilesAfter(files, outcome, leftBefore);
        // Tells which file was found; whether it was converted or left stands in the outcome.
        return EmployeeData::ConvertedFromIdDat;
    }
    if (!files.find(EmployeeDatName).isEmpty()) {
        ConvertEmployeeDat(files, outcome);
        ConvertOldPayFilesAfter(files, outcome, leftBefore);
        return EmployeeData::ConvertedFromEmployeeDat;
    }
    return EmployeeData::None;
}

void ConvertByFlags(Files& files, Outcome& outcome) {
    // Work files have their own flag and are handled first, since the pay flag may end the routine
    // on the next line.
    if (!FlagSet(files, Ini::Key::WorkDayConverted)) ConvertWorkFiles(files, outcome);
    if (FlagSet(files, Ini::Key::PayDataConverted)) return;
    // Old pay files beside a "Name.Dat" without "PayData5": a conversion of the employee file whose
    // pay files were not reached (the program ended in between) goes on with them.
    const bool oldPay = !files.find(QStringLiteral("1996Pay.dat")).isEmpty() ||
                        !files.find(QStringLiteral("1997Pay.dat")).isEmpty() ||
                        !files.find(QStringLiteral("Pay.dat")).isEmpty();
    // A renamed id or employee file is the trace of such a conversion; without one only the step
    // for the later pay layout runs.
    if (oldPay && (!files.find(IdOldName).isEmpty() || !files.find(EmployeeOldName).isEmpty()))
        ConvertOldPayFiles(files, outcome);
    else
        ConvertPayFiles5(files, outcome);
}

namespace {

// Runs a conversion on a folder, reports what it left and notes a change.
template <class Run>
Outcome OnFolder(const QString& folder, Run&& run) {
    FolderFiles files(folder);
    Outcome outcome;
    // The outcome gathers all steps of the run, so the user gets one warning with all left files
    // rather than one for each.
    run(files, outcome);
    if (outcome.changed) DataChanged = true;
    ReportLeftFiles(outcome);
    return outcome;
}

}  // namespace

bool ConvertIdDat(const QString& folder) {
    return OnFolder(folder, [](Files& f, Outcome& o) { ConvertIdDat(f, o); }).changed;
}
bool ConvertEmployeeDat(const QString& folder) {
    return OnFolder(folder, [](Files& f, Outcome& o) { ConvertEmployeeDat(f, o); }).changed;
}
void ConvertOldPayFiles(const QString& folder) {
    OnFolder(folder, [](Files& f, Outcome& o) { ConvertOldPayFiles(f, o); });
}
void ConvertPayFiles5(const QString& folder) {
    OnFolder(folder, [](Files& f, Outcome& o) { ConvertPayFiles5(f, o); });
}
void ConvertWorkFiles(const QString& folder) {
    OnFolder(folder, [](Files& f, Outcome& o) { ConvertWorkFiles(f, o); });
}
EmployeeData ConvertOldEmployeeFiles(const QString& folder) {
    EmployeeData data = EmployeeData::None;
    OnFolder(folder, [&](Files& f, Outcome& o) { data = ConvertOldEmployeeFiles(f, o); });
    return data;
}
void ConvertByFlags(const QString& folder) {
    OnFolder(folder, [](Files& f, Outcome& o) { ConvertByFlags(f, o); });
}

}  // namespace OldFileConversion

}  // namespace kestrow
