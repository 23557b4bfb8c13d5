#pragma once
// The company list "Co_Info.dat" of the program folder: company names, each with its data or backup
// folder, so that the folder chooser can pick the folders of several companies by name.
#include "Records.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kestrow {

// One company of "Co_Info.dat" (a plain sequence of records, no header).
struct CompanyRecord {
    static constexpr int Size = 82;
    Str<30> name;    // 0: as registered, compared exactly
    Str<50> folder;  // 31: as it stood in the path field
    QByteArray image = QByteArray(Size, '\0');

    static CompanyRecord unpack(const char* image);
    QByteArray pack() const;
};

namespace CompanyList {

inline const QString FileName = QStringLiteral("Co_Info.dat");

// "Co_Info.dat" in ProgramDir (whatever the case of its letters).
QString FilePath();

// The company names in file order; nothing when the file does not exist.
std::optional<QStringList> LoadCompanyList();
// The folder of the first record of that name; empty when there is none or no file.
QString FolderOfCompany(const QString& name);

// Why the entry cannot be stored, or empty when it can: an empty folder or name, a name longer than
// 30 bytes or a folder longer than 50 bytes (a cut one would name another folder), a character that
// cannot be stored.
QString RefusalOf(const QString& name, const QString& folder);
// Registers the entry (checked with RefusalOf first): over the first record of the name after the
// question "登録済みです。更新してもよろしいですか？" (Cancel writes nothing), else at the end; creates
// the file. True when it wrote.
bool RegisterCompany(const QString& name, const QString& folder);
// Removes the first record of the name; true when one was removed.
bool DeleteCompany(const QString& name);

}  // namespace CompanyList

}  // namespace kestrow
