#pragma once
// What the settings window and the user-information dialog show, as plain data, with the reading
// and writing of every control's key. The windows move their controls into these forms and back.
#include <QString>
#include <optional>

namespace kestrow {

// The settings window, one member per control or pair of radio buttons, by page.
struct SettingsForm {
    // "会社情報"
    QString address;  // "住所"
    QString tel;      // "電話番号"
    QString fax;      // "FAX番号"
    // "労働保険"
    bool labourInsuranceData = false;           // "記録する"
    bool employmentInsuranceFromTable = false;  // "税額"; false: "税率"
    bool employmentRate4 = true;                // "０．４％"; false: "０．５％"
    // "社会保険"
    bool socialInsurance = true;  // "社会保険加入"
    bool health82 = true;         // "82/1000"; false: "85/1000"
    bool pension1735 = true;      // "173.5/1000"; false: "191.5/1000"
    // "賞与": the selected button of "0" to "5".
    int bonusCount = 5;
    // "データ設定"
    bool workData = true;  // "記録する" of "勤務データ記録"
    bool halfYearColumn = true;
    bool yearColumn = true;
    bool yearEndColumn = true;
    bool showRetired = true;  // "表示する"; false: "表示しない"
    // "印刷"
    bool paperB5 = true;                            // "Ｂ５横置き"; false: "Ａ４横置き"
    QString headerFontSize = QStringLiteral("14");  // the text of "フォントサイズ"
    bool headerWithCategory = true;                 // "区分名印字"
    // "その他"
    bool confirmBackup = true;  // "確認"; false: "自動"
    bool fillWorkArea = true;   // "最大化"; false: "前回のサイズ"
    bool passwordOn = true;     // "使う"; false: "使わない"
    bool menuBar = false;       // "バー"; false: "フロート"
};

// Every control from its key of the data folder's settings file (defaults where a key is missing).
// A bonus count other than 0 to 5 selects "5".
SettingsForm LoadSettingsForm();

// The save writes in two steps, with the open windows brought up to date in between:
// first the calculation, data table and printing keys ("％×10", "退職者表示", "印刷設定", "賞与回数",
// "1～6月", "1～12月", "年調", "更新確認", "HeaderFontSize", "Header1", "雇用保険表", "健康保険",
// "厚生年金", "社会保険", "勤務データ" with ShowWorkData, "労働保険データ"), ...
void SaveCalculationSettings(const SettingsForm& form);
// ... then the start-up and company keys ("起動", "PassWord", "MenuB", "Adress", "Tel", "Fax").
void SaveStartupSettings(const SettingsForm& form);

// The header font size stored for a text: the amount it reads as (0 for a text without digits).
int HeaderFontSizeValue(const QString& text);
// The spin buttons of the header font size: one up while below 15, one down while above 9; nothing
// at the bound.
std::optional<QString> HeaderFontSizeUp(const QString& text);
std::optional<QString> HeaderFontSizeDown(const QString& text);

// The user-information dialog.
struct UserInfoForm {
    QString companyName;  // "社名"
    QString footer;       // "明細書フッタ"
    QString farewell1;    // "終了メッセージ１"
    QString farewell2;    // "終了メッセージ２"
};

UserInfoForm LoadUserInfoForm();
// The save writes the footer and the company name, then (after the captions that show the company
// name were set) the two farewell texts.
void SaveFooterAndCompany(const UserInfoForm& form);
void SaveFarewells(const UserInfoForm& form);

// "フッタ印刷" follows the footer text: ticked exactly when there is a footer.
inline bool FooterPrinted(const QString& footer) { return !footer.isEmpty(); }

// The main window's caption for a company name.
inline QString MainCaption(const QString& companyName) { return QStringLiteral("Kestrow - ") + companyName; }

}  // namespace kestrow
