#pragma once
// Every key of the two copies of "Kestrow.ini" with its default, in one place, and typed readers for
// them. The program's windows read and write settings through these names, never through literals.
//
// Unless a key is marked "program folder", it is read and written in the data folder's copy.
// The start-up keys ("User" "PassWord", "User" "MenuB", "Password" "Password") are written into the
// data folder's copy and read at start from the program folder's copy.
#include "Globals.h"
#include "Settings.h"

#include <QString>
#include <array>

namespace kestrow {

namespace Ini {

struct TextKey {
    const char* section;
    const char* key;
    const char* def;
};
struct IntKey {
    const char* section;
    const char* key;
    int def;
};
struct BoolKey {
    const char* section;
    const char* key;
    bool def;
};
// A key whose default is computed by the reader (screen sizes, folders): read with the default given.
struct KeyName {
    const char* section;
    const char* key;
};

namespace Key {
// "User": the user's choices of the settings window.
inline constexpr BoolKey ShowWorkData{"User", "勤務データ", true};
inline constexpr BoolKey LabourInsuranceData{"User", "労働保険データ", false};
inline constexpr BoolKey EmploymentInsuranceTable{"User", "雇用保険表", false};  // true: the band table
inline constexpr BoolKey SocialInsurance{"User", "社会保険", true};
inline constexpr IntKey HealthInsuranceRate{"User", "健康保険", 82};  // per mille
inline constexpr IntKey PensionRate{"User", "厚生年金", 1735};        // tenths of a per mille
inline constexpr TextKey RetiredDisplay{"User", "退職者表示", "0"};    // "1": leave out who has left
inline constexpr TextKey PaperSetting{"User", "印刷設定", "B"};        // "B" B5, else A4
inline constexpr IntKey BonusCount{"User", "賞与回数", 5};
inline constexpr BoolKey HalfYearColumn{"User", "1～6月", true};
inline constexpr BoolKey YearColumn{"User", "1～12月", true};
inline constexpr BoolKey YearEndColumn{"User", "年調", true};
inline constexpr IntKey HeaderFontSize{"User", "HeaderFontSize", 14};
inline constexpr BoolKey HeaderWithCategory{"User", "Header1", true};
inline constexpr BoolKey ConfirmBackup{"User", "更新確認", true};
inline constexpr BoolKey FillWorkArea{"User", "起動", true};
inline constexpr BoolKey PasswordSwitch{"User", "PassWord", true};
inline constexpr BoolKey MenuB{"User", "MenuB", false};
inline constexpr TextKey Address{"User", "Adress", ""};
inline constexpr TextKey Tel{"User", "Tel", ""};
inline constexpr TextKey Fax{"User", "Fax", ""};
inline constexpr TextKey EmploymentInsuranceRate{"雇用保険料率", "％×10", "4"};  // per mille
inline constexpr TextKey StoredPassword{"Password", "Password", NoPasswordText};
inline constexpr TextKey CompanyName{"社名", "社名", ""};
inline constexpr TextKey Footer{"Footer", "Footer", ""};
inline constexpr TextKey Farewell1{"Message", "終了1", ""};
inline constexpr TextKey Farewell2{"Message", "終了2", "おやすみなさい"};
inline constexpr TextKey FontName{"Font", "Name", "ＭＳ ゴシック"};
inline constexpr TextKey FontSize{"Font", "Size", "9"};  // points, as text

// Main window: width and height default to the screen's.
inline constexpr KeyName MainWidth{"MainForm", "MainWidth"};
inline constexpr KeyName MainHeight{"MainForm", "MainHeight"};
inline constexpr IntKey MainTop{"MainForm", "MainTop", 0};
inline constexpr IntKey MainLeft{"MainForm", "MainLeft", 0};

// Layouts of the data files after conversion.
inline constexpr BoolKey WorkDayConverted{"DataConvert", "WorkDay1", false};
inline constexpr BoolKey PayDataConverted{"DataConvert", "PayData5", false};

// Categories: display names under their key, item names in CategoryKey + suffix, keys "1" to "11".
inline constexpr const char* CategoryNamesSection = "登録名";
inline constexpr const char* PayItemsSuffix = "支給項目";
inline constexpr const char* DeductionItemsSuffix = "控除項目";
inline constexpr int ItemSectionBytes = 22;
inline constexpr int ItemNameBytes = 14;

struct ItemName {
    bool pay;         // in the pay section, else in the deduction section
    const char* key;
    const char* def;
    bool written;     // written back by the item set-up window
};
// ItemNames[0..21] in order.
inline constexpr std::array<ItemName, 22> ItemNameKeys{{
    {true, "1", "基本給", false},
    {true, "2", "時間外手当", true},
    {true, "3", "家族手当", true},
    {true, "4", "支給項目１", true},
    {true, "5", "支給項目２", true},
    {true, "6", "支給項目３", true},
    {true, "7", "支給項目４", true},
    {true, "8", "支給項目５", true},
    {true, "9", "支給項目６", true},
    {true, "10", "支給項目７", true},
    {true, "11", "非課税通勤手当", false},
    {false, "1", "健康保険", false},
    {false, "2", "厚生年金", false},
    {false, "3", "雇用保険", false},
    {false, "4", "所得税", false},
    {false, "5", "控除項目１", true},
    {false, "6", "控除項目２", true},
    {false, "7", "控除項目３", true},
    {false, "8", "控除項目４", true},
    {false, "9", "控除項目５", true},
    {false, "10", "控除項目６", true},
    {false, "11", "控除項目７", true},
}};

// Column widths and row heights before scaling.
inline constexpr const char* ColWidthsSection = "ColWidths";
inline constexpr const char* InfoColWidthPrefix = "Info";  // "Info1" to "Info12"
inline constexpr std::array<int, 12> InfoColWidthDefaults{40, 150, 40, 100, 100, 60, 300, 60, 90, 90, 180, 180};
inline constexpr IntKey InputColWidth{"ColWidths", "Input", 73};
inline constexpr IntKey DataRowHeight{"RowHeights", "Data", 15};
inline constexpr IntKey InfoRowHeight{"RowHeights", "Info", 18};
inline constexpr IntKey SumRowHeight{"RowHeights", "Sum", 15};

// Data table and totals table.
inline constexpr KeyName DataFormHeight{"Data", "FormHeight"};
inline constexpr BoolKey DataGridPayRow{"DataGrid", "PayRow", true};  // headings drawn centred
inline constexpr IntKey SumColWidth{"Sum", "Colwidth", 95};            // read as "ColWidth": same key
inline constexpr KeyName SumWidth{"Sum", "Width"};

// Sticky notes and memo editor.
inline constexpr KeyName HusenWidth{"Husen", "Width"};
inline constexpr KeyName HusenHeight{"Husen", "Height"};
inline constexpr IntKey HusenColor{"Husen", "Color", 16776960};  // aqua
inline constexpr TextKey HusenFontName{"Husen", "FontName", "ＭＳ ゴシック"};
inline constexpr IntKey HusenFontSize{"Husen", "FontSize", 11};
inline constexpr IntKey HusenFontColor{"Husen", "FontColor", 0};
inline constexpr TextKey MemoFontName{"Memo", "Fontname", "ＭＳ ゴシック"};
inline constexpr IntKey MemoFontSize{"Memo", "FontSize", 11};
inline constexpr KeyName MemoHeight{"Memo", "Height"};
inline constexpr KeyName MemoWidth{"Memo", "Width"};

// Program folder.
inline constexpr KeyName BackupFolder{"BackUp", "フォルダ"};  // default: DataDir + "Pay" + year + "/"
inline constexpr BoolKey HusenIme{"Husen", "IME", true};
inline constexpr BoolKey MemoIme{"Memo", "IME", true};
}  // namespace Key

inline QString u8text(const char* utf8) { return QString::fromUtf8(utf8); }

// Data folder's copy.
inline QString read(const TextKey& k) { return ReadIniString(u8text(k.section), u8text(k.key), u8text(k.def)); }
inline int read(const IntKey& k) { return ReadIniInteger(u8text(k.section), u8text(k.key), k.def); }
inline bool read(const BoolKey& k, bool def) { return ReadIniBool(u8text(k.section), u8text(k.key), def); }
inline bool read(const BoolKey& k) { return read(k, k.def); }
inline int readInteger(const KeyName& k, int def) { return ReadIniInteger(u8text(k.section), u8text(k.key), def); }
inline QString readString(const KeyName& k, const QString& def) { return ReadIniString(u8text(k.section), u8text(k.key), def); }
inline void write(const TextKey& k, const QString& v) { WriteIniString(u8text(k.section), u8text(k.key), v); }
inline void write(const IntKey& k, int v) { WriteIniInteger(u8text(k.section), u8text(k.key), v); }
inline void write(const BoolKey& k, bool v) { WriteIniBool(u8text(k.section), u8text(k.key), v); }
inline void writeInteger(const KeyName& k, int v) { WriteIniInteger(u8text(k.section), u8text(k.key), v); }

// Program folder's copy.
inline QString readProg(const TextKey& k) { return ReadProgIniString(u8text(k.section), u8text(k.key), u8text(k.def)); }
inline bool readProg(const BoolKey& k) { return ReadProgIniBool(u8text(k.section), u8text(k.key), k.def); }
inline void writeProg(const BoolKey& k, bool v) { WriteProgIniBool(u8text(k.section), u8text(k.key), v); }
inline void writeProgString(const KeyName& k, const QString& v) { WriteProgIniString(u8text(k.section), u8text(k.key), v); }
inline void writeProgString(const TextKey& k, const QString& v) { WriteProgIniString(u8text(k.section), u8text(k.key), v); }

// Typed readers. The data-folder copy unless named otherwise.
inline bool ShowWorkDataSetting(bool def = Key::ShowWorkData.def) { return read(Key::ShowWorkData, def); }
inline bool LabourInsuranceData() { return read(Key::LabourInsuranceData); }
inline bool EmploymentInsuranceTable() { return read(Key::EmploymentInsuranceTable); }
inline QString EmploymentInsuranceRate() { return read(Key::EmploymentInsuranceRate); }
inline bool SocialInsurance() { return read(Key::SocialInsurance); }
inline int HealthInsuranceRate() { return read(Key::HealthInsuranceRate); }
inline int PensionRate() { return read(Key::PensionRate); }
inline QString RetiredDisplay() { return read(Key::RetiredDisplay); }
inline QString PaperSetting() { return read(Key::PaperSetting); }
inline int BonusCount() { return read(Key::BonusCount); }
inline bool HalfYearColumn() { return read(Key::HalfYearColumn); }
inline bool YearColumn() { return read(Key::YearColumn); }
inline bool YearEndColumn() { return read(Key::YearEndColumn); }
inline int HeaderFontSize() { return read(Key::HeaderFontSize); }
inline bool HeaderWithCategory() { return read(Key::HeaderWithCategory); }
inline bool ConfirmBackup() { return read(Key::ConfirmBackup); }
inline bool FillWorkArea() { return read(Key::FillWorkArea); }
inline bool PasswordSwitchSetting() { return read(Key::PasswordSwitch); }
inline bool MenuBSetting() { return read(Key::MenuB); }
inline QString Address() { return read(Key::Address); }
inline QString Tel() { return read(Key::Tel); }
inline QString Fax() { return read(Key::Fax); }
inline QString CompanyName() { return read(Key::CompanyName); }
inline QString Footer() { return read(Key::Footer); }
inline QString Farewell1() { return read(Key::Farewell1); }
inline QString Farewell2() { return read(Key::Farewell2); }
inline QString FontName() { return read(Key::FontName); }
inline QString FontSize() { return read(Key::FontSize); }
inline int MainWidth(int screenWidth) { return readInteger(Key::MainWidth, screenWidth); }
inline int MainHeight(int screenHeight) { return readInteger(Key::MainHeight, screenHeight); }
inline int MainTop() { return read(Key::MainTop); }
inline int MainLeft() { return read(Key::MainLeft); }
inline bool WorkDayConverted() { return read(Key::WorkDayConverted); }
inline bool PayDataConverted() { return read(Key::PayDataConverted); }
// Display name of a category; the key itself ("区分1", "区分合計") when none is stored.
inline QString CategoryDisplayName(const QString& categoryKey) {
    return ReadIniString(u8text(Key::CategoryNamesSection), categoryKey, categoryKey);
}
inline QString CategoryDisplayName() { return CategoryDisplayName(CategoryKey); }
inline void WriteCategoryDisplayName(const QString& categoryKey, const QString& name) {
    WriteIniString(u8text(Key::CategoryNamesSection), categoryKey, name);
}
inline int InputColWidth() { return read(Key::InputColWidth); }
inline int DataRowHeight() { return read(Key::DataRowHeight); }
inline int InfoRowHeight() { return read(Key::InfoRowHeight); }
inline int SumRowHeight() { return read(Key::SumRowHeight); }
inline int DataFormHeight(int computed) { return readInteger(Key::DataFormHeight, computed); }
inline bool DataGridPayRow() { return read(Key::DataGridPayRow); }
inline int SumColWidth() { return read(Key::SumColWidth); }
inline int SumWidth(int computed) { return readInteger(Key::SumWidth, computed); }
inline int HusenWidth(int computed) { return readInteger(Key::HusenWidth, computed); }
inline int HusenHeight(int computed) { return readInteger(Key::HusenHeight, computed); }
inline int HusenColor() { return read(Key::HusenColor); }
inline QString HusenFontName() { return read(Key::HusenFontName); }
inline int HusenFontSize() { return read(Key::HusenFontSize); }
inline int HusenFontColor() { return read(Key::HusenFontColor); }
inline QString MemoFontName() { return read(Key::MemoFontName); }
inline int MemoFontSize() { return read(Key::MemoFontSize); }
inline int MemoHeight(int computed) { return readInteger(Key::MemoHeight, computed); }
inline int MemoWidth(int computed) { return readInteger(Key::MemoWidth, computed); }

// Program folder's copy.
inline bool PasswordSwitch() { return readProg(Key::PasswordSwitch); }
inline QString StoredPassword() { return readProg(Key::StoredPassword); }
inline bool MenuB() { return readProg(Key::MenuB); }
inline QString BackupFolder() {
    return ReadProgIniString(u8text(Key::BackupFolder.section), u8text(Key::BackupFolder.key),
                             DataDir + QStringLiteral("Pay") + CurrentYearText + QLatin1Char('/'));
}
inline bool HusenIme() { return readProg(Key::HusenIme); }
inline bool MemoIme() { return readProg(Key::MemoIme); }

}  // namespace Ini

}  // namespace kestrow
