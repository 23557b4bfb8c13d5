/*
 * Checks the path between Kestrow.ini and the structs behind the settings and user information
 * forms. A load fills a struct from the file, the test changes its fields, and separate save
 * functions write groups of keys back. Files are compared as decoded text, so key order, section
 * order and the stored form of each choice are part of what is tested. Saving the calculation
 * settings also updates the global ShowWorkData.
 */
#include "Codec.h"
#include "Globals.h"
#include "ScriptedMessages.h"
#include "SettingsForm.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The literals are UTF-8 in the source, so they are encoded first to give the file the bytes that
// the settings code expects.
void writeIni(const TestFolder& folder, const char* utf8) {
    folder.write(QStringLiteral("Kestrow.ini"), Codec::encode(u(utf8)));
}

}  // namespace

TEST(SettingsForm, AnEmptyFileLoadsTheDefaultsOfEveryKey) {
    TestFolder folder;
    const SettingsForm f = LoadSettingsForm();
    // A form that was never loaded, used below to compare the struct's initial values with the
    // load's defaults. The two are set separately and have to be kept in step.
    const SettingsForm d;
    EXPECT_EQ(f.address, QString());
    EXPECT_EQ(f.labourInsuranceData, false);
    EXPECT_EQ(f.employmentInsuranceFromTable, false);
    EXPECT_EQ(f.employmentRate4, true);
    EXPECT_EQ(f.socialInsurance, true);
    EXPECT_EQ(f.health82, true);
    EXPECT_EQ(f.pension1735, true);
    EXPECT_EQ(f.bonusCount, 5);
    EXPECT_EQ(f.workData, true);
    EXPECT_TRUE(f.halfYearColumn && f.yearColumn && f.yearEndColumn);
    EXPECT_EQ(f.showRetired, true);
    EXPECT_EQ(f.paperB5, true);
    EXPECT_EQ(f.headerFontSize, QStringLiteral("14"));
    EXPECT_EQ(f.headerWithCategory, true);
    EXPECT_TRUE(f.confirmBackup && f.fillWorkArea && f.passwordOn);
    EXPECT_EQ(f.menuBar, false);
    // The form's own initial values are the same.
    EXPECT_EQ(d.headerFontSize, f.headerFontSize);
    EXPECT_EQ(d.bonusCount, f.bonusCount);
    EXPECT_EQ(d.menuBar, f.menuBar);
    EXPECT_FALSE(folder.exists(QStringLiteral("Kestrow.ini")));
}

TEST(SettingsForm, StoredValuesOutsideTheChoicesLoadAsTheSecondChoice) {
    TestFolder folder;
    // Most choices are held as a bool that is true only for the first choice's exact value, so 83
    // for health insurance or 1736 for pension loads as false. The original number is then gone: a
    // save writes 85 or 1915 for false. The value 0x1 shows that a hexadecimal number is accepted
    // as true.
    writeIni(folder,
             "[User]\r\n労働保険データ=1\r\n雇用保険表=0x1\r\n社会保険=0\r\n健康保険=83\r\n厚生年金=1736\r\n"
             "賞与回数=7\r\n勤務データ=0\r\n1～6月=0\r\n1～12月=0\r\n年調=0\r\n退職者表示=2\r\n印刷設定=b\r\n"
             "HeaderFontSize=20\r\nHeader1=0\r\n更新確認=0\r\n起動=0\r\nPassWord=0\r\nMenuB=1\r\n"
             "Adress=東京都千代田区\r\nTel=03-1234-5678\r\nFax=03-1234-5679\r\n"
             "[雇用保険料率]\r\n％×10=6\r\n");
    const SettingsForm f = LoadSettingsForm();
    EXPECT_EQ(f.address, u("東京都千代田区"));
    EXPECT_EQ(f.tel, u("03-1234-5678"));
    EXPECT_EQ(f.fax, u("03-1234-5679"));
    EXPECT_TRUE(f.labourInsuranceData);
    EXPECT_TRUE(f.employmentInsuranceFromTable);
    EXPECT_FALSE(f.employmentRate4);
    EXPECT_FALSE(f.socialInsurance);
    EXPECT_FALSE(f.health82);
    EXPECT_FALSE(f.pension1735);
    // The bonus count does not follow the second-choice rule: a number without a button falls back
    // to the default.
    EXPECT_EQ(f.bonusCount, 5);  // no button for 7
    EXPECT_FALSE(f.workData);
    EXPECT_FALSE(f.halfYearColumn || f.yearColumn || f.yearEndColumn);
    EXPECT_FALSE(f.showRetired);
    EXPECT_FALSE(f.paperB5);  // only "B" is B5
    EXPECT_EQ(f.headerFontSize, QStringLiteral("20"));
    EXPECT_FALSE(f.headerWithCategory || f.confirmBackup || f.fillWorkArea || f.passwordOn);
    EXPECT_TRUE(f.menuBar);

    writeIni(folder, "[User]\r\n賞与回数=0\r\n[雇用保険料率]\r\n％×10=4\r\n");
    // Zero is a real choice and must not be taken for a missing value.
    EXPECT_EQ(LoadSettingsForm().bonusCount, 0);
    EXPECT_TRUE(LoadSettingsForm().employmentRate4);
    writeIni(folder, "[User]\r\n賞与回数=-1\r\n");
    // A negative count has no button either, so it gives 5 again.
    EXPECT_EQ(LoadSettingsForm().bonusCount, 5);
}

// The save writes every key in its order, the start-up keys last, into a new file.
TEST(SettingsForm, SaveWritesEveryKeyInItsOrder) {
    TestFolder folder;
    SettingsForm f;
    f.address = u("大阪市");
    f.tel = QStringLiteral("06-1111-2222");
    f.labourInsuranceData = true;
    f.employmentInsuranceFromTable = true;
    f.employmentRate4 = false;
    f.health82 = false;
    f.pension1735 = false;
    f.bonusCount = 2;
    f.workData = false;
    // Only the middle one of the three columns is switched off, so the expected 1, 0, 1 would show
    // up keys that were swapped.
    f.yearColumn = false;
    f.showRetired = false;
    f.paperB5 = false;
    // The group separator is dropped on saving: the file gets 1000, and the reload gives that text
    // back.
    f.headerFontSize = QStringLiteral("1,000");
    f.confirmBackup = false;
    f.passwordOn = false;
    f.menuBar = true;
    // Set to the opposite of f.workData, so the check after the save proves that the global was
    // really updated.
    ShowWorkData = true;
    SaveCalculationSettings(f);
    EXPECT_FALSE(ShowWorkData);
    // The whole file is compared, which also shows that the start-up keys are not written by this
    // first save. Retired staff is stored the other way round: false in the form becomes 1 in the
    // file.
    EXPECT_EQ(Codec::decode(folder.read(QStringLiteral("Kestrow.ini"))),
              u("[雇用保険料率]\r\n％×10=5\r\n"
                "[User]\r\n退職者表示=1\r\n印刷設定=A\r\n賞与回数=2\r\n1～6月=1\r\n1～12月=0\r\n年調=1\r\n"
                "更新確認=0\r\nHeaderFontSize=1000\r\nHeader1=1\r\n雇用保険表=1\r\n健康保険=85\r\n厚生年金=1915\r\n"
                "社会保険=1\r\n勤務データ=0\r\n労働保険データ=1\r\n"));
    // The start-up keys join the existing [User] section. As that is the last section, they end up
    // at the end of the file. The empty fax number is still written, as a key without a value.
    SaveStartupSettings(f);
    EXPECT_TRUE(Codec::decode(folder.read(QStringLiteral("Kestrow.ini")))
                    .endsWith(u("労働保険データ=1\r\n起動=1\r\nPassWord=0\r\nMenuB=1\r\nAdress=大阪市\r\n"
                                "Tel=06-1111-2222\r\nFax=\r\n")));

    // What was saved loads back as it was.
    const SettingsForm back = LoadSettingsForm();
    EXPECT_EQ(back.address, f.address);
    EXPECT_EQ(back.bonusCount, 2);
    EXPECT_EQ(back.headerFontSize, QStringLiteral("1000"));
    EXPECT_FALSE(back.employmentRate4 || back.health82 || back.pension1735 || back.paperB5 || back.showRetired);
    EXPECT_TRUE(back.menuBar && back.employmentInsuranceFromTable && back.labourInsuranceData);
}

TEST(SettingsForm, HeaderFontSizeIsStoredAsTypedAndSpinsBetween9And15) {
    TestFolder folder;
    ScriptedMessages messages;
    EXPECT_EQ(HeaderFontSizeValue(QStringLiteral("20")), 20);  // typed outside the spin range
    // Empty text and text that is not a number both count as 0, while a group separator is
    // accepted.
    EXPECT_EQ(HeaderFontSizeValue(QString()), 0);
    EXPECT_EQ(HeaderFontSizeValue(u("大きい")), 0);
    EXPECT_EQ(HeaderFontSizeValue(QStringLiteral("1,200")), 1200);
    struct Step {
        const char* text;
        bool up;
        // Empty when the spin is refused and the text should stay as it is.
        std::optional<QString> next;
    };
    // Only the limit in the direction of the step counts. From 20, up is refused but down gives
    // 19, so a typed size can be brought back into range. Empty text counts as 0: up gives 1,
    // though that is below 9, and down is refused.
    const Step steps[] = {
        {"14", true, QStringLiteral("15")}, {"15", true, std::nullopt},  {"20", true, std::nullopt},
        {"10", false, QStringLiteral("9")}, {"9", false, std::nullopt},  {"20", false, QStringLiteral("19")},
        {"", true, QStringLiteral("1")},    {"", false, std::nullopt},
    };
    for (const Step& s : steps) {
        const QString text = QString::fromLatin1(s.text);
        EXPECT_EQ(s.up ? HeaderFontSizeUp(text) : HeaderFontSizeDown(text), s.next) << s.text << (s.up ? " up" : " down");
    }
    // A refused step is silent.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(UserInfoForm, LoadsWithDefaultsAndSavesEachText) {
    TestFolder folder;
    UserInfoForm f = LoadUserInfoForm();
    EXPECT_EQ(f.companyName, QString());
    EXPECT_EQ(f.footer, QString());
    EXPECT_EQ(f.farewell1, QString());
    EXPECT_EQ(f.farewell2, u("おやすみなさい"));

    f.companyName = u("株式会社ケストロウ");
    f.footer = u("毎月25日支給");
    f.farewell1 = u("また明日");
    // Emptied on purpose, because this is the text with a default that is not empty.
    f.farewell2 = QString();
    SaveFooterAndCompany(f);
    // The farewells are missing at this point, since they have their own save. The footer's
    // section comes before the company's, whatever the order in which the fields were set.
    EXPECT_EQ(Codec::decode(folder.read(QStringLiteral("Kestrow.ini"))),
              u("[Footer]\r\nFooter=毎月25日支給\r\n[社名]\r\n社名=株式会社ケストロウ\r\n"));
    SaveFarewells(f);
    const UserInfoForm back = LoadUserInfoForm();
    EXPECT_EQ(back.companyName, f.companyName);
    EXPECT_EQ(back.footer, f.footer);
    EXPECT_EQ(back.farewell1, f.farewell1);
    // The default stands in only for a missing key; a key stored with no value counts as set.
    EXPECT_EQ(back.farewell2, QString());  // an emptied text stays empty, not the default
    EXPECT_EQ(MainCaption(back.companyName), u("Kestrow - 株式会社ケストロウ"));
}
