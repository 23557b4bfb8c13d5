/*
 * Keeps a plain file of 82-byte records that pair a company name with a folder. Lookup, update and
 * deletion share one predicate on the encoded name and act on the first match, so a later
 * duplicate shows only once the earlier record is gone. RefusalOf has to pass before
 * RegisterCompany, which checks nothing itself.
 */
#include "CompanyList.h"

#include "Codec.h"
#include "FileUtil.h"
#include "Globals.h"
#include "RecordFile.h"
#include "TextFormats.h"

#include <QFileInfo>

namespace kestrow {

namespace {

// The record of a name matches when its stored bytes are the name's bytes; a name that cannot be
// encoded matches none.
auto NameMatches(const QString& name) {
    // Encoded once and captured by value, so the predicate does not depend on the lifetime of the
    // argument.
    const std::optional<QByteArray> bytes = Codec::tryEncode(name);
    return [bytes](const CompanyRecord& r) { return bytes && r.name.bytes == *bytes; };
}

}  // namespace

// Reads Size bytes unconditionally, so the caller must supply a full record.
CompanyRecord CompanyRecord::unpack(const char* image) {
    CompanyRecord r;
    r.image = QByteArray(image, Size);
    r.name.read(image, 0);
    r.folder.read(image, 31);
    return r;
}

QByteArray CompanyRecord::pack() const {
    // Starting from the image keeps any byte that the field writes leave alone; the resize makes
    // both offsets valid whatever length the image had.
    QByteArray out = image;
    out.resize(Size, '\0');
    name.write(out, 0);
    folder.write(out, 31);
    return out;
}

namespace CompanyList {

QString FilePath() { return FileUtil::resolve(ProgramDir, FileName); }

std::optional<QStringList> LoadCompanyList() {
    const QString path = FilePath();
    if (!QFileInfo::exists(path)) return std::nullopt;
    QStringList names;
    for (const CompanyRecord& r : RecordFile::readAll<CompanyRecord>(path)) names << r.name.text();
    return names;
}

QString FolderOfCompany(const QString& name) {
    const std::optional<CompanyRecord> r = RecordFile::findFirst<CompanyRecord>(FilePath(), NameMatches(name));
    return r ? r->folder.text() : QString();
}

QString RefusalOf(const QString& name, const QString& folder) {
    if (folder.isEmpty()) return U("フォルダを指定して下さい");
    if (name.isEmpty()) return U("社名を入力して下さい");
    // Has to come before the length checks, because byteLength throws on a character without a
    // code page 932 form.
    for (const QString& text : {name, folder}) {
        const QString bad = Codec::firstUnencodable(text);
        if (!bad.isEmpty()) return Codec::RefusalText(bad);
    }
    // Capacity counts bytes: 15 double-byte characters already fill the 30 of a name.
    if (Codec::byteLength(name) > decltype(CompanyRecord::name)::Capacity)
        return U("社名が長すぎます（半角%1文字まで）").arg(decltype(CompanyRecord::name)::Capacity);
    if (Codec::byteLength(folder) > decltype(CompanyRecord::folder)::Capacity)
        return U("フォルダ名が長すぎます（半角%1文字まで）").arg(decltype(CompanyRecord::folder)::Capacity);
    return {};
}

bool RegisterCompany(const QString& name, const QString& folder) {
    CompanyRecord record;
    record.name.setText(name);
    record.folder.setText(folder);
    return RecordFile::save(FilePath(), record, NameMatches(name), U("登録済みです。更新してもよろしいですか？"));
}

bool DeleteCompany(const QString& name) {
    const QString path = FilePath();
    if (!QFileInfo::exists(path)) return false;
    return RecordFile::deleteFirst<CompanyRecord>(path, NameMatches(name));
}

}  // namespace CompanyList

}  // namespace kestrow
