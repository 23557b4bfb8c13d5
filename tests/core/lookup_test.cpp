/*
 * Checks the employee lookups against data files built from packed records in a fresh folder. A
 * lookup returns its text directly, but some also report through the global flags EmployeeFound,
 * QlbRegistered and EmployeeRetired. The tests therefore set these flags to a wrong value before
 * the calls, so that a flag left untouched shows up as a failure.
 */
#include "EmployeeLookup.h"
#include "Errors.h"
#include "Globals.h"
#include "Records.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

using namespace kestrow;

namespace {

// Packs one record; joining several results with + gives a file of consecutive records.
QByteArray nameImage(const char* id, const QString& name, int32_t timeCard) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(name);
    r.timeCardRegistered = timeCard;
    return r.pack();
}

QByteArray infoImage(const char* id, const char* category, int dependants, const QString& leaving) {
    InfoRecord r;
    r.id.setBytes(id);
    r.category.setBytes(category);
    r.dependants = dependants;
    r.leavingDate.setText(leaving);
    return r.pack();
}

// The id is a number here, while the name and information records hold it as bytes.
QByteArray payImage(int id, const char* year, const char* month) {
    PayRecord r;
    r.id = id;
    r.year.setBytes(year);
    r.month.setBytes(month);
    return r.pack();
}

}  // namespace

TEST(EmployeeLookup, NamesAndIdsComeFromTheFirstRecordOfTheNamesFile) {
    TestFolder folder;
    // The id 002 and the name 佐藤 each occur twice, so both directions of the lookup must stop at
    // the first match.
    folder.write("Name.Dat", nameImage("001", QStringLiteral("山田"), 0) + nameImage("002", QStringLiteral("佐藤"), 3) +
                                 nameImage("002", QStringLiteral("鈴木"), 0) + nameImage("003", QStringLiteral("佐藤"), 0));
    struct Case {
        QString id, name;
        bool found, timeCard;
    } cases[] = {
        {"002", QStringLiteral("佐藤"), true, true},
        {"001", QStringLiteral("山田"), true, false},
        {"009", QString(), false, false},
        {"02", QString(), false, false},
        {QStringLiteral("0😀"), QString(), false, false},
    };
    for (const auto& c : cases) {
        // Set before each case, so a miss has to clear both flags.
        EmployeeFound = QlbRegistered = true;
        EXPECT_EQ(LookupEmployeeName(c.id), c.name) << qPrintable(c.id);
        EXPECT_EQ(EmployeeFound, c.found) << qPrintable(c.id);
        EXPECT_EQ(QlbRegistered, c.timeCard) << qPrintable(c.id);
    }
    EXPECT_EQ(LookupEmployeeId(QStringLiteral("佐藤")), "002");
    EXPECT_EQ(LookupEmployeeId(QStringLiteral("佐")), "");
}

TEST(EmployeeLookup, CategoryDependantsAndLeavingComeFromTheInformationFile) {
    TestFolder folder;
    // The second record of 002 has another category and no leaving date; reading it instead of the
    // first would change all three results.
    folder.write("INFO.DAT", infoImage("001", "2", 3, QStringLiteral("H10/4")) +
                                 infoImage("002", "5", 0, QStringLiteral("平成10/4")) +
                                 infoImage("002", "1", 9, QString()));
    struct Case {
        const char* id;
        const char *category, *dependants;
        bool retired;
    } cases[] = {
        {"001", "2", "3", false},  // a leaving date of 5 bytes does not count
        {"002", "5", "0", true},   // 6 bytes do
        {"007", "", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookupEmployeeCategory(c.id), c.category) << c.id;
        // Starts from the opposite of the expected value, so LookupDependants has to set the flag
        // in both directions, also for the unknown id 007.
        EmployeeRetired = !c.retired;
        EXPECT_EQ(LookupDependants(c.id), c.dependants) << c.id;
        EXPECT_EQ(EmployeeRetired, c.retired) << c.id;
        EXPECT_EQ(IsRetired(c.id), c.retired) << c.id;
    }
}

TEST(EmployeeLookup, MissingFilesGiveNothing) {
    TestFolder folder;
    EmployeeFound = EmployeeRetired = QlbRegistered = true;
    EXPECT_EQ(LookupEmployeeName("001"), "");
    EXPECT_EQ(LookupEmployeeId("山田"), "");
    EXPECT_EQ(LookupEmployeeCategory("001"), "");
    EXPECT_EQ(LookupDependants("001"), "");
    // "x" is no number, yet without a pay file this gives an empty text and no ConversionError.
    EXPECT_EQ(LookupHourlyWage("x"), "");
    EXPECT_FALSE(IsRetired("001"));
    EXPECT_FALSE(EmployeeFound || EmployeeRetired || QlbRegistered);
}

TEST(EmployeeLookup, HourlyWageIsTheYearFieldOfTheFixedPayRecord) {
    TestFolder folder;
    // The first record of id 1 is passed over for the one with "Save" in its month field, whose
    // year field holds the wage.
    folder.write("Kestrow.dat", payImage(1, "Chk", "Chk") + payImage(1, "1250", "Save") + payImage(2, "900", "Save"));
    // The text is converted before the comparison, so "001" finds id 1 and "2" finds id 2. Text
    // that is no number throws once the file exists.
    EXPECT_EQ(LookupHourlyWage("001"), "1250");
    EXPECT_EQ(LookupHourlyWage("2"), "900");
    EXPECT_EQ(LookupHourlyWage("003"), "");
    EXPECT_THROW(LookupHourlyWage("abc"), ConversionError);
}
