/*
 * Checks how a labour insurance list is filled from a year's salary records and the names file.
 * Two image builders pack records into bytes, writeFixture puts them into a temporary folder as
 * the two files, and the tests call Relist and look at what the list then holds. Two helpers pull
 * the IDs and names out of the entries so that whole columns can be compared at once. The cases
 * cover which records are picked and in what order, how often the files are read, and which
 * requests keep, empty or refuse the list. Each test writes its fixture before the first Relist.
 */
#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "LabourInsuranceList.h"
#include "Records.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

struct Flags {
    bool employment, accident, elderly;
};

// Builds one packed salary record for 2026. The two amounts are the same in every record, so
// records differ just in ID, category, month and the three flags that the list selects by.
QByteArray rhImage(const char* id, const char* category, const QString& month, Flags f) {
    RHRecord r;
    r.id.setBytes(id);
    r.category.setBytes(category);
    r.year.setBytes("2026");
    // The month goes in as text, not bytes, because it can be a bonus name with Japanese
    // characters as well as a number.
    r.month.setText(month);
    r.grossPay = 250000;
    r.employmentInsurance = 1500;
    r.insuredEmployment = f.employment;
    r.insuredAccident = f.accident;
    r.elderly = f.elderly;
    return r.pack();
}

QByteArray nameImage(const char* id, const QString& name) {
    NameRecord r;
    r.id.setBytes(id);
    r.name.setText(name);
    return r.pack();
}

// The year's file as the salary window leaves it: IDs out of order, one ID saved twice for April,
// other categories, months and a bonus beside. "007" has no name.
void writeFixture(const TestFolder& folder) {
    // The two April records of "001" differ in the elderly flag: both count for employment
    // insurance, but the first alone counts for the elderly kind.
    folder.write("2026_rh.dat", rhImage("003", "1", "4", {true, true, false}) +
                                    rhImage("001", "1", "4", {true, false, true}) +
                                    rhImage("002", "1", "4", {false, true, false}) +
                                    rhImage("001", "1", "4", {true, false, false}) +
                                    rhImage("004", "2", "4", {true, true, false}) +
                                    rhImage("005", "1", "5", {true, true, false}) +
                                    rhImage("006", "1", U("賞与1"), {true, true, false}) +
                                    rhImage("007", "1", "12", {true, false, false}));
    folder.write("Name.Dat", nameImage("001", U("山田太郎")) + nameImage("002", U("佐藤花子")) +
                                 nameImage("003", U("鈴木一郎")) + nameImage("004", U("高橋")) +
                                 nameImage("006", U("田中")));
}

// Takes the IDs in entry order, so a comparison checks the sorting as well as the selection.
QStringList ids(const LabourInsuranceList& list) {
    QStringList out;
    for (const auto& e : list.Entries()) out << e.id;
    return out;
}

QStringList names(const LabourInsuranceList& list) {
    QStringList out;
    for (const auto& e : list.Entries()) out << e.name;
    return out;
}

}  // namespace

TEST(LabourInsuranceList, ListsTheRecordsOfMonthCategoryAndKindByIdWithNames) {
    TestFolder folder;
    writeFixture(folder);
    struct Case {
        QString month, category;
        LabourInsuranceKind kind;
        // Worked example for April, category 1, employment: the file holds 003, 001, 002, 001 in
        // that order. 002 lacks the flag, so sorting the rest gives 001, 001, 003, and the ID
        // saved twice stays twice. Month "1" must not match "12", and a full-width digit is not
        // the plain one. A category that cannot be encoded matches nothing and raises no error.
        QStringList ids, names;
    } cases[] = {
        {"4", "1", LabourInsuranceKind::Employment, {"001", "001", "003"}, {U("山田太郎"), U("山田太郎"), U("鈴木一郎")}},
        {"4", "1", LabourInsuranceKind::Accident, {"002", "003"}, {U("佐藤花子"), U("鈴木一郎")}},
        {"4", "1", LabourInsuranceKind::Elderly, {"001"}, {U("山田太郎")}},
        {"4", "2", LabourInsuranceKind::Employment, {"004"}, {U("高橋")}},
        {U("賞与1"), "1", LabourInsuranceKind::Accident, {"006"}, {U("田中")}},
        {"12", "1", LabourInsuranceKind::Employment, {"007"}, {QString()}},
        {"1", "1", LabourInsuranceKind::Employment, {}, {}},
        {"4", "3", LabourInsuranceKind::Employment, {}, {}},
        {U("年調"), "1", LabourInsuranceKind::Employment, {}, {}},
        {U("４"), "1", LabourInsuranceKind::Employment, {}, {}},
        {"4", U("😀"), LabourInsuranceKind::Employment, {}, {}},
    };
    // One list serves all cases, so entries left over from the previous case would show up as a
    // mismatch.
    LabourInsuranceList list;
    for (const Case& c : cases) {
        const QString label = c.month + "/" + c.category + "/" + QString::number(int(c.kind));
        ASSERT_TRUE(list.Relist("2026", c.month, c.category, c.kind)) << qPrintable(label);
        EXPECT_EQ(ids(list), c.ids) << qPrintable(label);
        EXPECT_EQ(names(list), c.names) << qPrintable(label);
        EXPECT_EQ(list.Count(), c.ids.size()) << qPrintable(label);
    }
}

TEST(LabourInsuranceList, ReadsTheYearlyFileAndTheNamesFileOncePerRelist) {
    TestFolder folder;
    writeFixture(folder);
    QStringList reads;
    // Just the last part of the path is kept, in lower case, so the check depends neither on the
    // folder nor on the letter case in which the file was found.
    FileUtil::SetReadObserver([&](const QString& path) { reads << QDir(path).dirName().toLower(); });
    LabourInsuranceList list;
    list.Relist("2026", "4", "1", LabourInsuranceKind::Employment);
    // The observer refers to the local reads list and has to be removed before that goes out of
    // scope.
    FileUtil::SetReadObserver(nullptr);
    ASSERT_EQ(list.Count(), 3);
    // Sorted because the order in which the two files are read is not part of what is tested.
    reads.sort();
    EXPECT_EQ(reads, QStringList({"2026_rh.dat", "name.dat"}));
}

TEST(LabourInsuranceList, EmptyTextsChangeNothingAndOtherYearsEmptyTheList) {
    TestFolder folder;
    writeFixture(folder);
    LabourInsuranceList list;
    ASSERT_TRUE(list.Relist("2026", "4", "1", LabourInsuranceKind::Employment));
    ASSERT_EQ(list.Count(), 3);

    // An empty year, month or category text leaves the list as it is.
    EXPECT_FALSE(list.Relist("", "4", "1", LabourInsuranceKind::Accident));
    EXPECT_FALSE(list.Relist("2026", "", "1", LabourInsuranceKind::Accident));
    EXPECT_FALSE(list.Relist("2026", "4", "", LabourInsuranceKind::Accident));
    // The refused calls asked for the accident kind, which has two entries in April, so a count of
    // 3 shows that the employment entries are still there.
    EXPECT_EQ(list.Count(), 3);

    // A whole number that is not four digits, or a year without a file, empties the list without an
    // error; a year that is no whole number is refused with the integer conversion's error, the list
    // emptied as well.
    struct Case {
        QString year;
        bool refused;
    };
    // A leading blank or sign still converts to a whole number, while a trailing blank, a letter
    // or full-width digits do not. "+026" has four characters but is not four digits, so it
    // empties the list quietly.
    for (const Case& c : {Case{"202", false}, Case{"20261", false}, Case{" 2026", false}, Case{"+026", false},
                          Case{"2025", false}, Case{"20x6", true}, Case{"abcd", true}, Case{U("２０２６"), true},
                          Case{"2026 ", true}}) {
        // Filled again for each year, so that an empty list afterwards is the work of this case
        // and not of the one before.
        ASSERT_TRUE(list.Relist("2026", "4", "1", LabourInsuranceKind::Employment));
        ASSERT_EQ(list.Count(), 3);
        if (c.refused) {
            try {
                list.Relist(c.year, "4", "1", LabourInsuranceKind::Employment);
                ADD_FAILURE() << "no error for " << qPrintable(c.year);
            } catch (const ConversionError& e) {
                EXPECT_EQ(e.message(), U("'%1' は整数ではありません").arg(c.year));
            }
        } else {
            // The call returns true although nothing is listed: false is kept for the empty texts
            // above.
            EXPECT_NO_THROW(EXPECT_TRUE(list.Relist(c.year, "4", "1", LabourInsuranceKind::Employment))) << qPrintable(c.year);
        }
        EXPECT_EQ(list.Count(), 0) << qPrintable(c.year);
        EXPECT_TRUE(list.Entries().isEmpty()) << qPrintable(c.year);
    }
    EXPECT_FALSE(folder.exists("202_RH.Dat"));
}

TEST(LabourInsuranceList, AnUnreadableFileThrowsWithTheListEmptied) {
    TestFolder folder;
    writeFixture(folder);
    // A folder under the yearly file's name exists but cannot be read as a file, which forces the
    // read error.
    ASSERT_TRUE(QDir().mkdir(folder.file("2027_RH.Dat")));
    LabourInsuranceList list;
    ASSERT_TRUE(list.Relist("2026", "4", "1", LabourInsuranceKind::Employment));
    EXPECT_THROW(list.Relist("2027", "4", "1", LabourInsuranceKind::Employment), IoError);
    EXPECT_EQ(list.Count(), 0);
}
