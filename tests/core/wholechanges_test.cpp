// Every change of the data folder that touches several files, killed at each file operation, made to
// fail at each one, and run on a full disk or against a folder in place of a file: once the folder is
// opened again it is exactly as before or exactly as after, and a failure is reported and leaves it
// as before.
#include "Codec.h"
#include "CrashTest.h"
#include "EmployeeRegister.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FolderSnapshot.h"
#include "FolderTransaction.h"
#include "OperationOrder.h"
#include "FullDisk.h"
#include "Globals.h"
#include "ItemSetup.h"
#include "PayrollFiles.h"
#include "RecordImages.h"
#include "SalaryRecords.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TestFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kestrow;
using namespace kestrow::SalaryField;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
std::string text(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

QByteArray nameImage(const QByteArray& id, const QByteArray& name, int32_t timeCard = 0) {
    QByteArray r(36, '\0');
    PutStr(r, 0, 3, id);
    PutStr(r, 4, 20, name);
    PutInt32(r, 28, 1);
    PutInt32(r, 32, timeCard);
    return r;
}

QByteArray infoImage(const QByteArray& id, const QByteArray& category) {
    QByteArray r(272, '\0');
    PutStr(r, 0, 3, id);
    PutStr(r, 4, 1, category);
    return r;
}

QByteArray payImage(const QByteArray& category, int32_t id, const QByteArray& year, const QByteArray& month) {
    QByteArray r(428, '\x11');  // bytes no field covers keep what they hold
    PutStr(r, 0, 1, category);
    PutInt32(r, 4, id);
    PutStr(r, 8, 4, year);
    PutStr(r, 13, 6, month);
    for (int k = 0; k < 27; ++k) PutStr(r, 20 + 15 * k, 14, QByteArray::number(id * 1000 + k));
    return r;
}

QByteArray workImage(const QByteArray& id, const QByteArray& year, const QByteArray& month) {
    QByteArray r(40, '\0');
    PutStr(r, 0, 3, id);
    PutStr(r, 4, 4, year);
    PutStr(r, 9, 6, month);
    PutStr(r, 16, 5, "20");
    return r;
}

QByteArray rhImage(const QByteArray& id, const QByteArray& year, const QByteArray& month) {
    QByteArray r(32, '\0');
    PutStr(r, 0, 3, id);
    PutStr(r, 4, 1, "1");
    PutStr(r, 6, 4, year);
    PutStr(r, 11, 6, month);
    PutInt32(r, 20, 250000);
    return r;
}

// Three employees over two years (2025, 2026), work-day and labour-insurance files up to the last
// data year (2028), the check states and fixed pay in Kestrow.dat, and the settings.
class WholeChanges : public ::testing::Test {
protected:
    void SetUp() override { fill(); }

    void fill() {
        QDir(t.path()).removeRecursively();
        QDir().mkpath(t.path());
        SetTodayTexts(QDate(2026, 4, 1));
        ShowWorkData = true;
        DataDir = t.path();
        ProgramDir = t.path();
        t.write("Kestrow.ini", Codec::encode(u("[User]\r\n勤務データ=1\r\n労働保険データ=1\r\n[DataConvert]\r\n"
                                                 "WorkDay1=1\r\nPayData5=1\r\n[区分名]\r\n区分1=正社員\r\n")));
        t.write("Name.Dat", nameImage("001", "Aoki") + nameImage("002", "Baba", 1) + nameImage("003", "Chiba"));
        t.write("Info.dat", infoImage("001", "1") + infoImage("002", "1") + infoImage("003", "2"));
        QByteArray pay25, pay26, work25, rh26;
        for (const char* m : {"1", "2", "3"}) {
            for (int id = 1; id <= 3; ++id) {
                const QByteArray i = QByteArray::number(id).rightJustified(3, '0');
                pay25 += payImage(id == 3 ? "2" : "1", id, "2025", m);
                pay26 += payImage(id == 3 ? "2" : "1", id, "2026", m);
                work25 += workImage(i, "2025", m);
                rh26 += rhImage(i, "2026", m);
            }
        }
        t.write("2025_Pay.Dat", pay25);
        t.write("2026_Pay.Dat", pay26 + QByteArray(100, '\x7F'));  // ends in a part of a record
        t.write("2025_WRK.Dat", work25);
        t.write("2026_WRK.Dat", work25.left(80));
        t.write("2026_RH.Dat", rh26);
        t.write("2028_WRK.Dat", workImage("002", "2028", "1") + workImage("001", "2028", "1"));
        t.write("2028_RH.Dat", rhImage("002", "2028", "1"));
        t.write("Kestrow.dat", payImage("1", 2, "Chk", "Chk") + payImage("1", 2, "", "Save") + payImage("2", 3, "", "Save"));
    }

    SalaryForm month(const char* id, const char* monthText) const {
        SalaryForm f;
        f.yearText = u("2026");
        f.monthText = u(monthText);
        f.categoryText = u("1");
        f.idText = u(id);
        f.field(EmployeeName) = u("Baba");
        for (int k = 1; k <= 26; ++k) f.field(k) = QString::number(k * 1000 + 7);
        f.field(NetPay) = u("250,000");
        f.field(DaysWorked) = u("19");
        f.field(PaidLeaveYear) = u("3");
        f.workDayVisible = f.labourButtonVisible = f.accidentInsuredVisible = true;
        return f;
    }

    EmployeeEntry entry(const char* id) const {
        EmployeeEntry e;
        e.id = u(id);
        e.category = u("2");
        e.name = u("Daimon");
        e.address = u("Tokyo");
        return e;
    }

    struct Operation {
        const char* name;
        std::function<bool()> change;
    };
    QList<Operation> operations() {
        return {
            {"save a new month", [this] {
                 SalaryForm f = month("002", "4");
                 return SaveMonth(f);
             }},
            {"save over a month", [this] {
                 SalaryForm f = month("002", "2");
                 return SaveMonth(f);
             }},
            {"register a new employee", [this] { return EmployeeRegister::SaveEmployee(entry("004")); }},
            {"register over an employee", [this] { return EmployeeRegister::SaveEmployee(entry("002")); }},
            {"delete an employee", [] { return DeleteEmployeeData(u("002")); }},
            {"move to another category", [] { return EmployeeRegister::MoveEmployeeToCategory(u("002"), u("3")) > 0; }},
            {"item set-up save", [] {
                 ItemNameTexts names;
                 for (int i = 0; i < 22; ++i) names[size_t(i)] = u("項目") + QChar(u'Ａ' + i);
                 SaveCategoryItems(u("1"), names, u("本社"));
                 return true;
             }},
        };
    }

    TestFolder t;
    ScriptedMessages messages;  // every question answered OK
};

// What each change must have done: the after state is checked against the files themselves.
TEST_F(WholeChanges, EachChangeDoesAllItsWork) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        const auto r = CrashTest::BeforeAndAfter(t.path(), [&] { fill(); }, op.change);
        ASSERT_TRUE(r.faults.isEmpty()) << text(r.faults);
        EXPECT_NE(r.before, r.after);
        const QString name = QString::fromUtf8(op.name);
        if (name == "delete an employee") {
            // Every file of every data year loses the employee, the last year's too.
            for (const char* file : {"Name.Dat", "Info.dat", "2028_WRK.Dat", "2025_WRK.Dat", "2026_WRK.Dat"})
                EXPECT_FALSE(r.after.value(file).contains("\x03" "002")) << file;
            EXPECT_TRUE(r.after.value("2028_RH.Dat").isEmpty());
            EXPECT_EQ(r.after.value("2028_WRK.Dat"), workImage("001", "2028", "1"));
            EXPECT_EQ(r.after.value("2026_Pay.Dat").size(), 6 * 428);
            EXPECT_EQ(r.after.value("Kestrow.dat"), payImage("2", 3, "", "Save"));
        } else if (name == "save a new month") {
            EXPECT_EQ(r.after.value("2026_Pay.Dat").size(), 10 * 428);
            EXPECT_EQ(r.after.value("2026_WRK.Dat").size(), 3 * 40);
            EXPECT_EQ(r.after.value("2026_RH.Dat").size(), 10 * 32);
        } else if (name == "save over a month") {
            EXPECT_EQ(r.after.value("2026_Pay.Dat").size(), r.before.value("2026_Pay.Dat").size());
            EXPECT_EQ(r.after.value("2026_RH.Dat").size(), r.before.value("2026_RH.Dat").size());
            EXPECT_EQ(r.after.value("2026_WRK.Dat").size(), 3 * 40);  // month 2 of 002 is not in it
        } else if (name.startsWith("register")) {
            EXPECT_NE(r.after.value("Name.Dat"), r.before.value("Name.Dat"));
            EXPECT_NE(r.after.value("Info.dat"), r.before.value("Info.dat"));
        } else if (name == "move to another category") {
            EXPECT_NE(r.after.value("2025_Pay.Dat"), r.before.value("2025_Pay.Dat"));
            EXPECT_NE(r.after.value("2026_Pay.Dat"), r.before.value("2026_Pay.Dat"));
            EXPECT_NE(r.after.value("Kestrow.dat"), r.before.value("Kestrow.dat"));
        }
    }
}

TEST_F(WholeChanges, AKillAtAnyFileOperationLeavesBeforeOrAfter) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        const QString name = QString::fromUtf8(op.name);
        // The opening of the folder is killed in turn too for the changes of most steps.
        const bool crashOpening = name == "delete an employee" || name == "save a new month";
        const auto r = CrashTest::EveryCrashPoint(t.path(), [&] { fill(); }, op.change, {}, crashOpening);
        EXPECT_TRUE(r.faults.isEmpty()) << text(r.faults);
        EXPECT_GE(r.points, 4);
    }
}

TEST_F(WholeChanges, AFailureAtAnyFileOperationIsReportedAndLeavesBefore) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        const auto r = CrashTest::EveryFailurePoint(t.path(), [&] { fill(); }, op.change);
        EXPECT_TRUE(r.faults.isEmpty()) << text(r.faults);
        EXPECT_GE(r.reported, 3);
    }
}

// Each change that goes through the folder's journal keeps the order of its syncs (see
// OperationOrder.h), the first change of the folder with the new journal's entry too.
TEST_F(WholeChanges, EachChangeKeepsTheOrderOfItsSyncs) {
    for (const Operation& op : operations()) {
        if (QString::fromUtf8(op.name) == "item set-up save") continue;  // the settings file alone, written whole
        SCOPED_TRACE(op.name);
        fill();
        OperationLog log;
        ASSERT_TRUE(op.change());
        const QStringList faults = CommitOrderFaults(log.operations, t.path(), true);
        EXPECT_TRUE(faults.isEmpty()) << text(faults) << "\n" << log.text().toStdString();
    }
}

// The file-size limit is above every file but the one the change must grow past it.
TEST_F(WholeChanges, AFullDiskIsReportedAndLeavesBefore) {
    const struct {
        const char* operation;
        rlim_t limit;
    } cases[] = {
        {"save a new month", 9 * 428 + 50},       // the pay file cannot grow
        {"save a new month", 10 * 428 + 10},      // the pay record fits; the labour-insurance one does not
        {"register a new employee", 3 * 272 + 10},  // Name.Dat takes its record; Info.dat does not
        {"delete an employee", 600},              // the staged files and the journal
        {"item set-up save", 120},
    };
    // Grow the labour-insurance file past the pay file for the second case.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.limit));
        for (const Operation& op : operations()) {
            if (QString::fromUtf8(op.name) != QString::fromUtf8(c.operation)) continue;
            const bool bigRH = c.limit == 10 * 428 + 10;
            const auto setUp = [&] {
                fill();
                if (bigRH) {
                    QByteArray rh;
                    for (int i = 0; i < 134; ++i) rh += rhImage("009", "2026", QByteArray::number(i).left(6));
                    t.write("2026_RH.Dat", rh);  // 4,288 bytes, the append goes past the limit
                }
            };
            const auto r = CrashTest::FailureLeavesBefore(
                t.path(), setUp, [&] { new FullDisk(c.limit); }, op.change);
            EXPECT_TRUE(r.faults.isEmpty()) << text(r.faults);
        }
    }
}

// A folder where a file of the change should be: the change is refused, nothing is written.
TEST_F(WholeChanges, AFolderInPlaceOfAFileIsReportedAndLeavesBefore) {
    const struct {
        const char* operation;
        const char* folder;
    } cases[] = {
        {"save a new month", "2026_RH.Dat"},
        {"register a new employee", "Info.dat"},
        {"delete an employee", "2028_RH.Dat"},
        {"move to another category", "Kestrow.dat"},
        {"item set-up save", "Kestrow.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.folder);
        for (const Operation& op : operations()) {
            if (QString::fromUtf8(op.name) != QString::fromUtf8(c.operation)) continue;
            const auto setUp = [&] {
                fill();
                QFile::remove(t.file(c.folder));
                QDir(t.path()).mkdir(c.folder);
            };
            const auto r = CrashTest::FailureLeavesBefore(t.path(), setUp, [] {}, op.change);
            EXPECT_TRUE(r.faults.isEmpty()) << text(r.faults);
        }
    }
}

// A save over a month reads the pay file once and writes its one record in place: the file stays
// the same file and only the record's bytes change.
TEST_F(WholeChanges, SavingOverAMonthReadsThePayFileOnceAndWritesItsRecordInPlace) {
    const QByteArray before = t.read("2026_Pay.Dat");
    const FileUtil::FileStamp stamp = FileUtil::stampOf(t.file("2026_Pay.Dat"));
    int payReads = 0;
    FileUtil::SetReadObserver([&](const QString& path) { payReads += path.endsWith("2026_Pay.Dat"); });
    SalaryForm f = month("002", "2");
    ASSERT_TRUE(SaveMonth(f));
    FileUtil::SetReadObserver(nullptr);
    EXPECT_EQ(payReads, 1);
    EXPECT_TRUE(messages.saw(u("給与データを上書きします")));
    const QByteArray after = t.read("2026_Pay.Dat");
    ASSERT_EQ(after.size(), before.size());
    const qsizetype at = 4 * 428;  // month 2 of employee 002
    EXPECT_EQ(after.left(at), before.left(at));
    EXPECT_EQ(after.mid(at + 428), before.mid(at + 428));
    EXPECT_NE(after.mid(at, 428), before.mid(at, 428));
    EXPECT_EQ(FileUtil::stampOf(t.file("2026_Pay.Dat")).inode, stamp.inode);
    EXPECT_EQ(FileUtil::sizeOf(t.file("Kestrow.journal")), 0);  // nothing unfinished
}

// The time-card program changes the pay file while the save's question is open (a record put before
// the month's): the save reads the file again and writes the month where it is now, keeping the
// other program's record.
TEST_F(WholeChanges, SavingOverAMonthWhileAnotherProgramChangesThePayFileKeepsBothChanges) {
    const QByteArray before = t.read("2026_Pay.Dat");
    const QByteArray other = payImage("1", 9, "2026", "1");
    messages.whileAsking = [&](const QString& question) {
        if (question == u("給与データを上書きします")) t.write("2026_Pay.Dat", other + t.read("2026_Pay.Dat"));
    };
    SalaryForm f = month("002", "2");
    ASSERT_TRUE(SaveMonth(f));
    messages.whileAsking = nullptr;
    const QByteArray after = t.read("2026_Pay.Dat");
    ASSERT_EQ(after.size(), before.size() + 428);
    const qsizetype at = 428 + 4 * 428;  // month 2 of employee 002, one record further on
    EXPECT_EQ(after.left(428), other);
    EXPECT_EQ(after.mid(428, 4 * 428), before.left(4 * 428));
    EXPECT_NE(after.mid(at, 428), before.mid(4 * 428, 428));
    EXPECT_EQ(after.mid(at + 428), before.mid(5 * 428));
    EXPECT_EQ(FileUtil::sizeOf(t.file("Kestrow.journal")), 0);
}

// An ID that is not three digits is refused as the window refuses it; nothing is written.
TEST_F(WholeChanges, SavingAMonthTakesOnlyAThreeDigitId) {
    const auto before = FolderSnapshot(t.path());
    for (const char* id : {"-12", " 12", "+12", "12"}) {
        SCOPED_TRACE(id);
        SalaryForm f = month(id, "4");
        EXPECT_FALSE(SaveMonth(f));
        EXPECT_EQ(f.statusText, u("ID を入力して下さい"));
        EXPECT_EQ(f.focus, SalaryFocus::IdBox);
        EXPECT_EQ(FolderSnapshot(t.path()), before);
    }
}

}  // namespace
