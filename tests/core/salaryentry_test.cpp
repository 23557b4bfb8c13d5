#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "Records.h"
#include "SalaryEntry.h"
#include "SalaryRecords.h"
#include "ScriptedMessages.h"
#include "SettingKeys.h"
#include "ShippedTables.h"
#include "TestFolder.h"
#include "TimeCardImport.h"
#include "WithholdingTax.h"

#include <QDir>
#include <QHash>
#include <gtest/gtest.h>

using namespace kestrow;
using namespace kestrow::SalaryField;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct Employee {
    const char* id;
    const char* name;
    const char* category;
    int dependants;
    const char* leaving;
};

const Employee Staff[] = {
    {"001", "山田太郎", "1", 0, ""},          // stored April, bonus 1 and March
    {"002", "鈴木花子", "1", 1, ""},          // the time card, no fixed pay
    {"003", "佐藤一郎", "1", 2, ""},          // fixed pay only
    {"007", "退職三郎", "1", 0, "2026/03/31"},  // has left
    {"010", "田中次郎", "2", 0, ""},          // category 2
};

QByteArray payRecord(int id, const char* year, const char* month, const QHash<int, QString>& values) {
    PayRecord r;
    r.category.setText(u("1"));
    r.id = id;
    r.year.setText(u(year));
    r.month.setText(u(month));
    for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
    return r.pack();
}

class SalaryEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTodayTexts(QDate(2026, 4, 15));
        ShippedTables::buildAll(QStringLiteral(KESTROW_DATA_DIR), folder_.path());
        QByteArray names, infos;
        for (const Employee& e : Staff) {
            NameRecord n;
            n.id.setText(u(e.id));
            n.name.setText(u(e.name));
            names += n.pack();
            InfoRecord i;
            i.id.setText(u(e.id));
            i.category.setText(u(e.category));
            i.dependants = e.dependants;
            i.leavingDate.setText(u(e.leaving));
            infos += i.pack();
        }
        folder_.write(NameFileName, names);
        folder_.write(InfoFileName, infos);
        folder_.write("2026_Pay.Dat", payRecord(1, "2026", "4", {{1, u("200,000")}, {25, u("190,000")}}) +
                                          payRecord(1, "2026", "賞与1", {{1, u("300,000")}}) +
                                          payRecord(1, "2026", "3", {{26, u("300,000")}}));
        // 003's fixed pay; 002 imports from the time card and does not work out overtime pay.
        QHash<int, QString> checks;
        for (int k = 1; k <= 13; ++k) checks.insert(k, QString(QLatin1Char("1111111101000"[k - 1])));
        folder_.write(KestrowDatFileName, payRecord(3, "1200", "Save", {{1, u("180,000")}, {11, u("5,000")}}) +
                                              payRecord(2, "Chk", "Chk", checks));
        QlbRecord q;
        q.id.setText(u("002"));
        q.month = 4;
        q.overtimePay = 12345;
        q.daysWorked = 20;
        q.overtimeMinutes = 95;
        folder_.write("2026_fv2.qlb", q.pack());
        QDir::setCurrent(folder_.path());  // the time-card file is looked for here
        ShowWorkData = true;
    }
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }

    // The window as it opens and is activated, then the month kind chosen from the list.
    static SalaryEntryForm opened(const char* month) {
        SalaryEntryForm f;
        f.yearBoxText = f.yearText = u("2026");
        f.monthBoxText = f.monthText = f.panelMonthKind = u("4");
        ActivateEntry(f, true);
        f.monthBoxText = u(month);
        ChooseMonthKind(f);
        f.monthText = ChosenMonthText(f.monthBoxText, f.handedOverMonth);
        return f;
    }
    static void typeId(SalaryEntryForm& f, const char* id) {
        f.idText = u(id);
        ChangeId(f);
    }
    int asked(const char* text) const { return int(messages_.texts().count(u(text))); }

    TestFolder folder_;
    ScriptedMessages messages_;
};

}  // namespace

TEST_F(SalaryEntryTest, TypingAnIdLoadsTheMonthFromWhatIsFound) {
    struct Case {
        const char* month;
        const char* id;
        const char* previousMonth;
        const char* status;
        bool red;
        SalaryFocus focus;
        QHash<int, QString> fields;
        bool fixedPayNote;
        int previousMonthAsked;
    };
    const Case cases[] = {
        // A stored month: its record, whatever fixed pay or time card there is.
        {"4", "001", "", "ID  :  001  4月  登録済み", false, SalaryFocus::BasicPay,
         {{BasicPay, u("200,000")}, {NetPay, u("190,000")}}, false, 0},
        // Fixed pay only: the fixed pay with its wage.
        {"4", "003", "", "給与入力", false, SalaryFocus::Overtime,
         {{BasicPay, u("180,000")}, {Commuting, u("5,000")}, {HourlyWage, u("1,200")}, {Dependants, u("2")}}, false, 0},
        // The time card only: overtime pay, hours and days; the missing fixed pay is noted.
        {"4", "002", "", "給与入力", false, SalaryFocus::Overtime,
         {{BasicPay, QString()}, {OvertimePay, u("12,345")}, {Overtime, u("1:35")}, {DaysWorked, u("20")}}, true, 0},
        // A stored bonus without its previous month: asked for once.
        {"賞与1", "001", "", "ID  :  001  賞与1  登録済み", false, SalaryFocus::BasicPay,
         {{BasicPay, u("300,000")}}, false, 1},
        // A new bonus with its previous month: that month's taxable amount and its rate, nothing asked.
        {"賞与2", "001", "3", "賞与入力", false, SalaryFocus::Overtime,
         {{BasicPay, QString()}, {PreviousTaxable, u("300,000")}, {BonusRate, *LookupBonusRate(u("0"), 300000)}},
         true, 0},
        // A new year-end adjustment.
        {"年調", "002", "", "年調税額入力", false, SalaryFocus::IncomeTax, {{BasicPay, QString()}}, false, 0},
        // An employee who has left: the red leaving note.
        {"4", "007", "", "ID  :  007　退社", true, SalaryFocus::Overtime, {{BasicPay, QString()}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + " " + c.id);
        messages_.shown.clear();
        SalaryEntryForm f = opened(c.month);
        f.previousMonthText = u(c.previousMonth);
        typeId(f, c.id);
        EXPECT_EQ(f.statusText, u(c.status));
        EXPECT_EQ(f.statusRed, c.red);
        EXPECT_EQ(f.focus, c.focus);
        EXPECT_EQ(f.bonusPanelVisible, u(c.month).contains(u("賞")));
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
            EXPECT_EQ(f.field(it.key()), it.value()) << "field " << it.key();
        EXPECT_EQ(f.fixedPayNoteVisible, c.fixedPayNote);
        if (c.fixedPayNote) {
            EXPECT_EQ(f.fixedPayNoteText, u("ID : ") + u(c.id) + u(" 固定給未登録"));
        }
        EXPECT_EQ(asked("賞与の前月を選択して下さい"), c.previousMonthAsked);
        EXPECT_TRUE(messages_.prompts.isEmpty());
        EXPECT_FALSE(f.saveEnabled);
    }
}

TEST_F(SalaryEntryTest, ChoosingAMonthKindShowsItsControlsAndLoads) {
    struct Case {
        const char* month;
        bool bonusPanel, workDay, workButton, yearEndOnly;
        SalaryFocus focus;
        const char* status;
    };
    const Case cases[] = {
        {"4", false, true, true, false, SalaryFocus::IdBox, "ID  :  001  4月  登録済み"},
        {"賞与1", true, false, false, false, SalaryFocus::PreviousMonthBox, "賞与の前月を選択して下さい"},
        {"年調", false, false, false, true, SalaryFocus::IdBox, "年調税額入力"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        SalaryEntryForm f = opened("4");
        typeId(f, "001");
        f.monthBoxText = u(c.month);
        ChooseMonthKind(f);
        EXPECT_EQ(f.bonusPanelVisible, c.bonusPanel);
        EXPECT_EQ(f.workDayVisible, c.workDay);
        EXPECT_EQ(f.workButtonVisible, c.workButton);
        EXPECT_EQ(f.yearEndFieldsOnly, c.yearEndOnly);
        EXPECT_EQ(f.focus, c.focus);
        EXPECT_EQ(f.statusText, u(c.status));
        // The controls of the month kind chosen last hold over the next activation.
        ActivateEntry(f, false);
        EXPECT_EQ(f.bonusPanelVisible, c.bonusPanel);
        EXPECT_EQ(f.workDayVisible, c.workDay);
        EXPECT_EQ(f.workButtonVisible, c.workButton);
        EXPECT_EQ(f.labourButtonVisible, false);
    }
}

TEST_F(SalaryEntryTest, TheLoadedBonusIsShownWhileThePreviousMonthIsAskedFor) {
    SalaryEntryForm f = opened("賞与1");
    QStringList shownWhileAsking;
    int shows = 0;
    f.showWhileAsking = [&](const SalaryEntryForm& shown) {
        ++shows;
        shownWhileAsking << shown.field(BasicPay);
    };
    messages_.whileAsking = [&](const QString&) { EXPECT_EQ(shows, 1); };
    typeId(f, "001");
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownWhileAsking, QStringList{u("300,000")});
    EXPECT_EQ(asked("賞与の前月を選択して下さい"), 1);
}

TEST_F(SalaryEntryTest, AnIdOfAnotherCategoryTakesTheWindowToIt) {
    SalaryEntryForm f = opened("4");
    EXPECT_EQ(f.idList, QStringList({u("001"), u("002"), u("003"), u("007")}));
    typeId(f, "010");
    EXPECT_EQ(f.categoryText, u("2"));
    EXPECT_EQ(f.idList, QStringList{u("010")});
    EXPECT_EQ(f.idIndex, 0);  // the typed ID is the chosen entry
    EXPECT_EQ(f.field(EmployeeName), u("田中次郎"));
    EXPECT_EQ(f.field(CategoryName), u("区分2"));
    EXPECT_EQ(f.statusText, u("給与入力"));
    // Leaving out those who have left keeps a typed one loadable.
    Ini::write(Ini::Key::RetiredDisplay, u("1"));
    f.categoryText = u("1");
    ChooseCategory(f);
    EXPECT_EQ(f.idList, QStringList({u("001"), u("002"), u("003")}));
    EXPECT_TRUE(f.idText.isEmpty());
    EXPECT_EQ(f.focus, SalaryFocus::IdListOnly);
    typeId(f, "007");
    EXPECT_EQ(f.statusText, u("ID  :  007　退社"));
    EXPECT_TRUE(f.statusRed);
}

TEST_F(SalaryEntryTest, ATypedMonthOutsideTheListIsNoMonth) {
    const struct {
        const char* typed;
        bool isMonth;
    } cases[] = {{"05", false}, {"13", false}, {"固定給", false}, {"5", true}, {"賞与3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SalaryEntryForm f = opened("4");
        typeId(f, "001");
        f.monthBoxText = u(c.typed);
        TypeMonth(f);
        EXPECT_EQ(f.monthText.isEmpty(), !c.isMonth);
        if (c.isMonth) {
            EXPECT_EQ(f.panelMonthKind, u(c.typed));  // chosen as from the list: the month is loaded
            continue;
        }
        EXPECT_EQ(f.field(BasicPay), u("200,000"));  // April stays on screen, but stands for no month
        EXPECT_TRUE(LeaveMonth(f));
        EXPECT_EQ(f.statusText, u("月を選択して下さい"));
        EXPECT_TRUE(f.statusRed);
        f.field(NetPay) = u("190,000");
        EXPECT_FALSE(SaveMonth(f));
        EXPECT_EQ(f.statusText, u("月を選択して下さい"));
        EXPECT_EQ(RecordFile::readAll<PayRecord>(folder_.file("2026_Pay.Dat")).size(), 3);
        typeId(f, "002");
        EXPECT_EQ(f.focus, SalaryFocus::MonthList);
        EXPECT_TRUE(f.field(OvertimePay).isEmpty());
    }
    // A month set from outside stands for itself.
    EXPECT_EQ(ChosenMonthText(u("固定給"), u("固定給")), u("固定給"));
    EXPECT_TRUE(ChosenMonthText(u("固定給"), QString()).isEmpty());
}

TEST_F(SalaryEntryTest, AMonthThatALongerOneBeginsWithWaitsForTheTypingToBeDone) {
    SalaryEntryForm f = opened("4");
    typeId(f, "001");
    f.focus = SalaryFocus::None;
    f.monthBoxText = u("1");
    TypeMonth(f);
    EXPECT_TRUE(f.monthText.isEmpty());
    EXPECT_EQ(f.panelMonthKind, u("4"));
    EXPECT_EQ(f.field(BasicPay), u("200,000"));
    EXPECT_EQ(f.focus, SalaryFocus::None);
    // Leaving the box ends the typing: January is chosen as from the list.
    EXPECT_FALSE(LeaveMonth(f));
    EXPECT_EQ(f.monthText, u("1"));
    EXPECT_EQ(f.panelMonthKind, u("1"));
    EXPECT_TRUE(f.field(BasicPay).isEmpty());
    EXPECT_EQ(f.focus, SalaryFocus::IdBox);
    // A second key that completes a month kind chooses it at once.
    f.monthBoxText = u("1");
    TypeMonth(f);
    f.monthBoxText = u("12");
    TypeMonth(f);
    EXPECT_EQ(f.panelMonthKind, u("12"));
    EXPECT_EQ(f.statusText, u("給与入力"));
}

TEST_F(SalaryEntryTest, NextGoesOnThroughTheList) {
    const struct {
        const char* from;
        int chosen;
        const char* to;
        const char* status;
        bool red;
    } cases[] = {
        {"", -1, "001", "ID  :  001  4月  登録済み", false},
        {"001", 0, "002", "給与入力", false},
        {"05", 1, "003", "給与入力", false},  // not an entry: after the one chosen last
        {"007", 3, "007", "007： 区分1の最終ID", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        SalaryEntryForm f = opened("4");
        f.idText = u(c.from);
        f.idIndex = c.chosen;
        f.field(BasicPay) = u("1");
        NextId(f);
        EXPECT_EQ(f.idText, u(c.to));
        EXPECT_EQ(f.statusText, u(c.status));
        EXPECT_EQ(f.statusRed, c.red);
        if (c.red) {
            EXPECT_EQ(f.field(BasicPay), u("1"));  // nothing cleared on the last ID
        } else {
            EXPECT_EQ(f.idIndex, f.idList.indexOf(u(c.to)));
        }
    }
}

TEST_F(SalaryEntryTest, SelectionsClearAndAsk) {
    SalaryEntryForm f = opened("4");
    typeId(f, "001");
    // A new year empties the month and the ID and asks for the month.
    f.yearBoxText = f.yearText = u("2025");
    ChooseYear(f);
    EXPECT_EQ(YearText, u("2025"));
    EXPECT_TRUE(f.monthBoxText.isEmpty() && f.monthText.isEmpty() && f.idText.isEmpty());
    EXPECT_TRUE(f.field(BasicPay).isEmpty() && f.field(EmployeeName).isEmpty());
    EXPECT_EQ(f.field(CategoryName), u("区分1"));
    EXPECT_EQ(f.statusText, u("月を選択して下さい"));
    EXPECT_EQ(f.focus, SalaryFocus::MonthList);
    EXPECT_TRUE(LeaveMonth(f));
    EXPECT_TRUE(f.statusRed);
    // A category change without a month sends the focus to the month box.
    ChooseCategory(f);
    EXPECT_EQ(f.focus, SalaryFocus::MonthBox);
    EXPECT_EQ(f.statusText, u("ID を入力して下さい"));
    // Typing: more than three digits keep three; two load nothing until the box is left.
    f.idText = u("1234");
    ChangeId(f);
    EXPECT_EQ(f.idText, u("123"));
    EXPECT_TRUE(f.idSelected);
    EXPECT_EQ(f.statusText, u("IDは半角３桁の数字です"));
    f.idText = u("12");
    ChangeId(f);
    EXPECT_TRUE(f.statusText.isEmpty());
    LeaveId(f);
    EXPECT_EQ(f.statusText, u("ID:12 社員未登録"));
    EXPECT_TRUE(f.statusRed);
    f.idText.clear();
    EnterId(f);
    EXPECT_EQ(f.statusText, u("IDを選択して下さい"));
    // "消去" empties the amounts only.
    f.field(BasicPay) = u("5");
    f.field(EmployeeName) = u("山田太郎");
    ClearAmounts(f);
    EXPECT_TRUE(f.field(BasicPay).isEmpty());
    EXPECT_EQ(f.field(EmployeeName), u("山田太郎"));
}
