#pragma once
// The settings routines over the two copies of "Kestrow.ini": the data folder's (DataDir) and the
// program folder's (ProgramDir). Each call reads the file afresh and writes back at once.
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

void WriteProgIniString(const QString& section, const QString& key, const QString& value);
QString ReadProgIniString(const QString& section, const QString& key, const QString& def);
void WriteProgIniBool(const QString& section, const QString& key, bool value);
bool ReadProgIniBool(const QString& section, const QString& key, bool def);

// Item names of the category CategoryKey into and from ItemNames.
void LoadItemNames();
void WriteItemNames();

// Column widths of the employee list before scaling ("ColWidths" "Info1" to "Info12").
extern std::array<int, 12> InfoColWidths;
void LoadInfoColWidths();
void SaveInfoColWidths();

}  // namespace kestrow
