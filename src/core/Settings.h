#pragma once
// The settings routines over the two copies of "Kestrow.ini": the data folder's (DataDir) and the
// program folder's (ProgramDir). Each call reads the file afresh and writes back at once.
#include "IniFile.h"

#include <QString>
#include <array>

namespace kestrow {

QString DataIniPath();
QString ProgIniPath();

void WriteIniString(const QString& section, const QString& key, const QString& value);
QString ReadIniString(const QString& section, const QString& key, const QString& def);
void WriteIniInteger(const QString& section, const QString& key, int value);
int ReadIniInteger(const QString& section, const QString& key, int def);
void WriteIniBool(const QString& section, const QString& key, bool value);
bool ReadIniBool(const QString& section, const QString& key, bool def);

// While one lives, a read from a settings file that exists but cannot be read gives the read's
// default instead of an error, and the first such read names the file in a warning (once per file
// while any of them lives). Writes still fail as usual. The start-up reads under one, so that an
// unreadable program-folder copy starts the program with every key at its default.
class UnreadableIniGivesDefaults {
public:
    UnreadableIniGivesDefaults();
    ~UnreadableIniGivesDefaults();
    UnreadableIniGivesDefaults(const UnreadableIniGivesDefaults&) = delete;
    UnreadableIniGivesDefaults& operator=(const UnreadableIniGivesDefaults&) = delete;
};

void WriteProgIniString(const QString& section, const QString& key, const QString& value);
QString ReadProgIniString(const QString& section, const QString& key, const QString& def);
void WriteProgIniBool(const QString& section, const QString& key, bool value);
bool ReadProgIniBool(const QString& section, const QString& key, bool def);

// Item names of the category CategoryKey into and from ItemNames. The names (and the further values
// `more`) are written in one write of the file.
void LoadItemNames();
void WriteItemNames(const QList<IniFile::Value>& more = {});

// Column widths of the employee list before scaling ("ColWidths" "Info1" to "Info12").
extern std::array<int, 12> InfoColWidths;
void LoadInfoColWidths();
void SaveInfoColWidths();

}  // namespace kestrow
