#pragma once
// The employee register without its window: the entry as field texts, the checks before a save,
// the two employee records built from the entry and shown again from the files, the ID list of a
// category, the move of an employee's pay records to another category, and the age and
// years-of-service texts.
#include "Records.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kestrow {

// The register's entry, as the fields show it. An era text with a date "yy/mm/dd" is an era date;
// an empty era text means the date is western, "yyyy/mm/dd".
struct EmployeeEntry {
    QString id;
    QString category;
    QString name;
    QString dependants;
    QString telephone;
    QString postalCode;
    QString birthEra, birthDate;
    QString address;
    QString yearEndAdjustment;
    QString entryEra, entryDate;
    QString leavingEra, leavingDate;
    QString dependantNames;
    QString remarks;
};

// The first fault that refuses a save.
enum class EntryFault { None, IdNotThreeDigits, IdZero, NameInvalid, NoCategory };

// How a stored date is shown: the era box, the date field and the field's longest text.
struct DateFieldTexts {
    QString era;
    QString date;
    int maxLength = 8;
};

// One employee as the two employee files hold it.
struct StoredEmployee {
    bool nameFileExists = false;
    std::optional<NameRecord> name;  // the first record of the ID in "Name.Dat"
    bool infoFileExists = false;
    std::optional<InfoRecord> info;  // the first record of the ID in "Info.dat"
};

namespace EmployeeRegister {

inline constexpr int NameBytes = 20;

// The status-line text of a fault (empty for None).
QString FaultText(EntryFault fault);
// The checks before a save, in order: an ID of three ASCII digits, not 000, a name of 1 to 20
// bytes, a category "1" to "5".
EntryFault InputInvalid(const EmployeeEntry& entry);

// The stored form of an era box and a date field: empty when the date is empty, else era + date.
QString StoredDate(const QString& era, const QString& date);
// A stored date back into the fields: a date whose first four bytes are a year above 0 is western
// (empty era box, the whole date, 10 characters); otherwise the first four bytes are the era name and
// bytes 5 to 16 the date, 8 characters.
DateFieldTexts SplitStoredDate(const QByteArray& stored);
// True when the date field is empty or era + date is a date that exists.
bool DateValid(const QString& era, const QString& date);

// The records a save writes. Throws EncodingError for a text that code page 932 cannot hold.
NameRecord BuildNameRecord(const EmployeeEntry& entry);
InfoRecord BuildInfoRecord(const EmployeeEntry& entry);
// The fields of an employee's information record (ID, category and name are left as they are);
// returns the longest texts of the birth, entry and leaving date fields.
std::array<int, 3> FillFromInfo(EmployeeEntry& entry, const InfoRecord& info);

// Saves the entry: "Name.Dat" (after "登録済みです。更新してもよろしいですか？" for a registered ID;
// Cancel writes nothing to either file), then "Info.dat" without a question. Both records are
// built before anything is written and land as one change of the data folder (both or neither).
// False when cancelled.
bool SaveEmployee(const EmployeeEntry& entry);

// The employee of an ID text from the two employee files.
StoredEmployee LoadEmployee(const QString& idText);

// The IDs of the category's employees in "Info.dat", sorted; none when the file does not exist.
std::optional<QStringList> CategoryIds(const QString& category);

// Rewrites the category of every pay record of the ID (a number) in each yearly pay file from 1996
// to the current year + 2 and in "Kestrow.dat", and of every labour-insurance record of the ID text
// in each yearly labour-insurance file of those years; YearText keeps the last year. Every file is
// written whole beside the old one, and all are renamed over theirs as one change of the data folder.
// Returns how many records changed.
int MoveEmployeeToCategory(const QString& idText, const QString& category);

// True when "Name.Dat" exists and holds no record: it is then erased. Throws IoError when it cannot
// be removed.
bool EraseNameFileWhenEmpty();

// The time from a date to `until` (both "yyyy/mm/dd"): whole years followed by `unit` (left out
// below one year), then the months and "ヶ月". A month counts as complete from the day before its
// anniversary day. Empty unless `date` has 10 characters and is a date, or when `until` is earlier.
QString ElapsedText(const QString& date, const QString& until, const QString& unit);
// The information texts of the three elapsed-time buttons; none when the dates do not serve.
std::optional<QString> AgeMessage(const QString& era, const QString& date, const QDate& today);
std::optional<QString> ServiceMessage(const QString& era, const QString& date, const QDate& today);
std::optional<QString> ServiceUntilLeavingMessage(const QString& entryEra, const QString& entryDate,
                                                  const QString& leavingEra, const QString& leavingDate);

}  // namespace EmployeeRegister

}  // namespace kestrow
