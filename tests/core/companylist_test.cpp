/*
 * Checks the company list, which maps a company name to its data folder in the fixed-size records
 * of Co_Info.dat. Registering appends a record, or rewrites the existing one of that name after a
 * confirmation; looking up and deleting take the first exact match. The tests compare the raw file
 * bytes with images built by CompanyImage, so a change of the record layout shows up here even
 * when reading and writing still agree with each other.
 */
#include "CompanyList.h"

#include "Globals.h"
#include "RecordImages.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

using namespace kestrow;
using namespace kestrow::CompanyList;

namespace {

// The name takes bytes 0 to 30 and the folder bytes 31 to 81, each one byte more than the length
// given to PutStr: 31 + 51 = 82. Bytes not written stay zero.
QByteArray CompanyImage(const QByteArray& name, const QByteArray& folder) {
    QByteArray r(82, '\0');
    PutStr(r, 0, 30, name);
    PutStr(r, 31, 50, folder);
    return r;
}

class CompanyListTest : public ::testing::Test {
protected:
    TestFolder program;
    ScriptedMessages messages;
};

TEST_F(CompanyListTest, WithoutTheFileTheListIsLeftAloneAndNoFolderIsFound) {
    EXPECT_FALSE(LoadCompanyList().has_value());
    EXPECT_EQ(FolderOfCompany(QStringLiteral("A")), QString());
    EXPECT_FALSE(DeleteCompany(QStringLiteral("A")));
    // Neither the lookup nor the failed delete may create the file as a side effect.
    EXPECT_FALSE(program.exists("Co_Info.dat"));
}

TEST_F(CompanyListTest, RegisteringWritesEightyTwoByteRecordsAndAsksBeforeReplacing) {
    EXPECT_TRUE(RegisterCompany(U("青木商店"), QStringLiteral("/data/aoki/")));
    EXPECT_TRUE(RegisterCompany(QStringLiteral("Baba"), QStringLiteral("/data/baba/")));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(program.read("Co_Info.dat"), CompanyImage("\x90\xc2\x96\xd8\x8f\xa4\x93\x58", "/data/aoki/") +
                                               CompanyImage("Baba", "/data/baba/"));
    EXPECT_EQ(*LoadCompanyList(), QStringList({U("青木商店"), QStringLiteral("Baba")}));
    EXPECT_EQ(FolderOfCompany(QStringLiteral("Baba")), QStringLiteral("/data/baba/"));
    EXPECT_EQ(FolderOfCompany(QStringLiteral("baba")), QString());  // names compare exactly

    const QByteArray before = program.read("Co_Info.dat");
    // The reply is set before the call, because the question is asked and answered inside
    // RegisterCompany.
    messages.answer(false);
    EXPECT_FALSE(RegisterCompany(QStringLiteral("Baba"), QStringLiteral("/elsewhere/")));
    EXPECT_EQ(messages.texts(), QStringList({U("登録済みです。更新してもよろしいですか？")}));
    EXPECT_EQ(program.read("Co_Info.dat"), before);
    messages.answer(true);
    EXPECT_TRUE(RegisterCompany(QStringLiteral("Baba"), QStringLiteral("/elsewhere/")));
    // Skips the first record. What is left equals exactly one image, so the entry was replaced in
    // place and no third record was appended.
    EXPECT_EQ(program.read("Co_Info.dat").mid(82), CompanyImage("Baba", "/elsewhere/"));
}

TEST_F(CompanyListTest, EntriesThatWouldBeCutOrCannotBeStoredAreRefused) {
    // 1 + 48 + 1 = 50 bytes, the longest folder accepted; one more letter is refused below.
    const QString folder50 = QStringLiteral("/") + QString(48, QLatin1Char('f')) + QStringLiteral("/");
    struct Case {
        QString name;
        QString folder;
        bool refused;
    };
    const Case cases[] = {
        {QString(30, QLatin1Char('n')), folder50, false},
        {QString(15, QChar(0x5546)), folder50, false},  // 15 double-byte characters: 30 bytes
        {QString(31, QLatin1Char('n')), folder50, true},
        {QString(15, QChar(0x5546)) + QLatin1Char('n'), folder50, true},
        {QStringLiteral("A"), folder50 + QLatin1Char('x'), true},
        {QStringLiteral("A"), QString(), true},
        {QString(), folder50, true},
        {QStringLiteral("A\u00e9"), folder50, true},  // no code page 932 form
    };
    for (const Case& c : cases) EXPECT_EQ(!RefusalOf(c.name, c.folder).isEmpty(), c.refused) << c.name.toStdString();
    // With both fields missing the folder is reported first, so the order of the checks in
    // RefusalOf matters.
    EXPECT_EQ(RefusalOf(QString(), QString()), U("フォルダを指定して下さい"));
    EXPECT_EQ(RefusalOf(QString(), folder50), U("社名を入力して下さい"));
}

TEST_F(CompanyListTest, DeletingRemovesTheFirstRecordOfTheName) {
    program.write("Co_Info.dat", CompanyImage("A", "/a/") + CompanyImage("B", "/b/") + CompanyImage("A", "/a2/"));
    EXPECT_FALSE(DeleteCompany(QStringLiteral("C")));
    // Three records of 82 bytes: a name that is not found leaves the file at its full size.
    EXPECT_EQ(program.read("Co_Info.dat").size(), 246);
    EXPECT_TRUE(DeleteCompany(QStringLiteral("A")));
    EXPECT_EQ(program.read("Co_Info.dat"), CompanyImage("B", "/b/") + CompanyImage("A", "/a2/"));
    EXPECT_TRUE(DeleteCompany(QStringLiteral("A")));  // the last record: the file is cut
    EXPECT_EQ(program.read("Co_Info.dat"), CompanyImage("B", "/b/"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
