#include "Settings.h"

#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "IniFile.h"
#include "Messages.h"
#include "SettingKeys.h"

#include <QCoreApplication>
#include <QSet>

namespace kestrow {

std::array<int, 12> InfoColWidths = Ini::Key::InfoColWidthDefaults;

namespace {

const QString IniName = QStringLiteral("Kestrow.ini");

// The folder a copy lies in: the given one, or while it is not yet set, the program file's folder
// (the current directory when there is no application object, as in tools and tests).
QString folderOrProgram(const QString& dir) {
    if (!dir.isEmpty()) return dir;
    if (QCoreApplication::instance()) return FileUtil::withSlash(QCoreApplication::applicationDirPath());
    return QString();
}

IniFile dataIni() { return IniFile(DataIniPath()); }
IniFile progIni() { return IniFile(ProgIniPath()); }

// The item section of CategoryKey with the given suffix, cut to its byte limit.
QString itemSection(const char* suffix) {
    return Codec::decode(Codec::leftBytes(CategoryKey + QString::fromUtf8(suffix), Ini::Key::ItemSectionBytes));
}

QString itemSection(const Ini::Key::ItemName& item) {
    return itemSection(item.pay ? Ini::Key::PayItemsSuffix : Ini::Key::DeductionItemsSuffix);
}

QString infoColKey(int i) { return QString::fromUtf8(Ini::Key::InfoColWidthPrefix) + QString::number(i + 1); }

// UnreadableIniGivesDefaults: how many live, and the files already named in a warning.
int defaultsScopes = 0;
QSet<QString> warnedFiles;

// One read of `ini`; under UnreadableIniGivesDefaults a file that cannot be read gives `def`.
template <class T, class Read>
T readOr(const IniFile& ini, const T& def, Read read) {
    if (defaultsScopes == 0) return read(ini);
    try {
        return read(ini);
    } catch (const IoError& e) {
        if (!warnedFiles.contains(ini.path())) {
            warnedFiles.insert(ini.path());
            ShowWarning(e.message());
        }
        return def;
    }
}

}  // namespace

UnreadableIniGivesDefaults::UnreadableIniGivesDefaults() { ++defaultsScopes; }

UnreadableIniGivesDefaults::~UnreadableIniGivesDefaults() {
    if (--defaultsScopes == 0) warnedFiles.clear();
}

QString DataIniPath() { return FileUtil::resolve(folderOrProgram(DataDir), IniName); }
QString ProgIniPath() { return FileUtil::resolve(folderOrProgram(ProgramDir), IniName); }

void WriteIniString(const QString& section, const QString& key, const QString& value) {
    if (DataFolderIsReference) return;  // a reference folder is never written
    dataIni().writeString(section, key, value);
}
QString ReadIniString(const QString& section, const QString& key, const QString& def) {
    return readOr(dataIni(), def, [&](const IniFile& ini) { return ini.readString(section, key, def); });
}
void WriteIniInteger(const QString& section, const QString& key, int value) {
    if (DataFolderIsReference) return;  // a reference folder is never written
    dataIni().writeInteger(section, key, value);
}
int ReadIniInteger(const QString& section, const QString& key, int def) {
    return readOr(dataIni(), def, [&](const IniFile& ini) { return ini.readInteger(section, key, def); });
}
void WriteIniBool(const QString& section, const QString& key, bool value) {
    if (DataFolderIsReference) return;  // a reference folder is never written
    dataIni().writeBool(section, key, value);
}
bool ReadIniBool(const QString& section, const QString& key, bool def) {
    return readOr(dataIni(), def, [&](const IniFile& ini) { return ini.readBool(section, key, def); });
}

void WriteProgIniString(const QString& section, const QString& key, const QString& value) {
    progIni().writeString(section, key, value);
}
QString ReadProgIniString(const QString& section, const QString& key, const QString& def) {
    return readOr(progIni(), def, [&](const IniFile& ini) { return ini.readString(section, key, def); });
}
void WriteProgIniBool(const QString& section, const QString& key, bool value) {
    progIni().writeBool(section, key, value);
}
bool ReadProgIniBool(const QString& section, const QString& key, bool def) {
    return readOr(progIni(), def, [&](const IniFile& ini) { return ini.readBool(section, key, def); });
}

// Each name is the first 14 bytes of the stored text (or of the default); a cut inside a double-byte
// character leaves its whole characters only.
void LoadItemNames() {
    const IniFile ini = dataIni();
    for (std::size_t i = 0; i < Ini::Key::ItemNameKeys.size(); ++i) {
        const Ini::Key::ItemName& item = Ini::Key::ItemNameKeys[i];
        const auto stored = readOr(ini, std::optional<QByteArray>(), [&](const IniFile& file) {
            return file.readBytes(itemSection(item), QString::fromUtf8(item.key));
        });
        const QByteArray bytes = stored ? *stored : Codec::encode(QString::fromUtf8(item.def));
        ItemNames[i] = Codec::decode(bytes.left(Ini::Key::ItemNameBytes));
    }
}

// Basic pay, the non-taxable commuting allowance and the four statutory deductions are never written,
// so they always read back as their defaults.
void WriteItemNames(const QList<IniFile::Value>& more) {
    if (DataFolderIsReference) return;  // a reference folder is never written
    QList<IniFile::Value> values;
    for (std::size_t i = 0; i < Ini::Key::ItemNameKeys.size(); ++i) {
        const Ini::Key::ItemName& item = Ini::Key::ItemNameKeys[i];
        if (item.written) values.append({itemSection(item), QString::fromUtf8(item.key), ItemNames[i]});
    }
    dataIni().writeStrings(values + more);
}

void LoadInfoColWidths() {
    const IniFile ini = dataIni();
    const QString section = QString::fromUtf8(Ini::Key::ColWidthsSection);
    for (int i = 0; i < int(InfoColWidths.size()); ++i)
        InfoColWidths[i] = ini.readInteger(section, infoColKey(i), Ini::Key::InfoColWidthDefaults[i]);
}

void SaveInfoColWidths() {
    if (DataFolderIsReference) return;  // a reference folder is never written
    const IniFile ini = dataIni();
    const QString section = QString::fromUtf8(Ini::Key::ColWidthsSection);
    for (int i = 0; i < int(InfoColWidths.size()); ++i) ini.writeInteger(section, infoColKey(i), InfoColWidths[i]);
}

}  // namespace kestrow
