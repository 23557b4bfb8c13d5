/*
 * Carries the stored settings into plain form structs and back, so a window edits a copy and
 * nothing is stored until a save function runs. Loading turns numbers and codes into check-box
 * states, and saving turns the states back into one of two fixed values. The saves are split in
 * groups, each writing just its own fields of the struct. Every value goes through the typed keys
 * of the data folder's copy.
 */
#include "SettingsForm.h"

#include "Globals.h"
#include "SettingKeys.h"
#include "TextFormats.h"

namespace kestrow {

namespace {

// Limits for the step functions alone; loading and saving do not apply them.
constexpr int HeaderFontSizeMin = 9;
constexpr int HeaderFontSizeMax = 15;

}  // namespace

SettingsForm LoadSettingsForm() {
    using namespace Ini;
    SettingsForm f;
    f.address = Address();
    f.tel = Tel();
    f.fax = Fax();
    f.labourInsuranceData = LabourInsuranceData();
    f.employmentInsuranceFromTable = EmploymentInsuranceTable();
    // Any text but "4" counts as the other rate and is saved back as "5".
    f.employmentRate4 = EmploymentInsuranceRate() == QLatin1String("4");
    f.socialInsurance = SocialInsurance();
    // A stored 90 loads as false, so the next save replaces it with 85; the pension rate likewise
    // ends as 1735 or 1915.
    f.health82 = HealthInsuranceRate() == 82;
    f.pension1735 = PensionRate() == 1735;
    const int bonus = BonusCount();
    // A count outside 0 to 5 becomes 5, as on saving.
    f.bonusCount = bonus >= 0 && bonus <= 5 ? bonus : 5;
    f.workData = ShowWorkDataSetting();
    f.halfYearColumn = HalfYearColumn();
    f.yearColumn = YearColumn();
    f.yearEndColumn = YearEndColumn();
    // Inverted sense: "0" shows those who left, anything else hides them and is saved as "1".
    f.showRetired = RetiredDisplay() == QLatin1String("0");
    f.paperB5 = PaperSetting() == QLatin1String("B");
    f.headerFontSize = QString::number(HeaderFontSize());
    f.headerWithCategory = HeaderWithCategory();
    f.confirmBackup = ConfirmBackup();
    f.fillWorkArea = FillWorkArea();
    f.passwordOn = PasswordSwitchSetting();
    f.menuBar = MenuBSetting();
    return f;
}

void SaveCalculationSettings(const SettingsForm& f) {
    using namespace Ini;
    write(Key::EmploymentInsuranceRate, f.employmentRate4 ? QStringLiteral("4") : QStringLiteral("5"));
    write(Key::RetiredDisplay, f.showRetired ? QStringLiteral("0") : QStringLiteral("1"));
    write(Key::PaperSetting, f.paperB5 ? QStringLiteral("B") : QStringLiteral("A"));
    write(Key::BonusCount, f.bonusCount >= 0 && f.bonusCount <= 5 ? f.bonusCount : 5);
    write(Key::HalfYearColumn, f.halfYearColumn);
    write(Key::YearColumn, f.yearColumn);
    write(Key::YearEndColumn, f.yearEndColumn);
    write(Key::ConfirmBackup, f.confirmBackup);
    write(Key::HeaderFontSize, HeaderFontSizeValue(f.headerFontSize));
    write(Key::HeaderWithCategory, f.headerWithCategory);
    write(Key::EmploymentInsuranceTable, f.employmentInsuranceFromTable);
    write(Key::HealthInsuranceRate, f.health82 ? 82 : 85);
    write(Key::PensionRate, f.pension1735 ? 1735 : 1915);
    write(Key::SocialInsurance, f.socialInsurance);
    write(Key::ShowWorkData, f.workData);
    // Keeps the running program's switch in step with the value just stored.
    ShowWorkData = f.workData;
    write(Key::LabourInsuranceData, f.labourInsuranceData);
}

void SaveStartupSettings(const SettingsForm& f) {
    using namespace Ini;
    write(Key::FillWorkArea, f.fillWorkArea);
    write(Key::PasswordSwitch, f.passwordOn);
    write(Key::MenuB, f.menuBar);
    write(Key::Address, f.address);
    write(Key::Tel, f.tel);
    write(Key::Fax, f.fax);
}

int HeaderFontSizeValue(const QString& text) { return ParseAmount(text); }

// Steps from 14 to 15, then gives nullopt, so the caller can leave the text alone. A size below
// the minimum still rises by one: 3 gives 4.
std::optional<QString> HeaderFontSizeUp(const QString& text) {
    const int n = ParseAmount(text);
    if (n >= HeaderFontSizeMax) return std::nullopt;
    return QString::number(n + 1);
}

std::optional<QString> HeaderFontSizeDown(const QString& text) {
    const int n = ParseAmount(text);
    if (n <= HeaderFontSizeMin) return std::nullopt;
    return QString::number(n - 1);
}

UserInfoForm LoadUserInfoForm() {
    UserInfoForm f;
    f.footer = Ini::Footer();
    f.companyName = Ini::CompanyName();
    f.farewell1 = Ini::Farewell1();
    f.farewell2 = Ini::Farewell2();
    return f;
}

void SaveFooterAndCompany(const UserInfoForm& f) {
    Ini::write(Ini::Key::Footer, f.footer);
    Ini::write(Ini::Key::CompanyName, f.companyName);
}

// Writes the two farewell lines only; footer and company name in the same struct are left to
// SaveFooterAndCompany.
void SaveFarewells(const UserInfoForm& f) {
    Ini::write(Ini::Key::Farewell1, f.farewell1);
    Ini::write(Ini::Key::Farewell2, f.farewell2);
}

}  // namespace kestrow
