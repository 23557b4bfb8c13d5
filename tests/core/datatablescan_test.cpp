// The month view reads its record files piece by piece and adds the totals in place: the pieces, and
// what the view shows from them, against the whole-file readers and the text-reading totals.
#include "DataTableModel.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "Records.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"
#include "TextFormats.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrow;

namespace {

// Gathers what one readInPieces call hands out. total starts at -1, a value no check expects, so
// the 0 wanted for a missing or empty file has to come from the reader itself.
struct Pieces {
    QList<QByteArray> list;
    qint64 total = -1;
    QByteArray joined() const {
        QByteArray all;
        for (const QByteArray& p : list) all += p;
        return all;
    }
};

Pieces ReadPieces(const QString& path, qint64 maxBytes, int unit) {
    Pieces p;
    // A QByteArrayView owns no bytes, so each piece is copied inside the callback; a kept view
    // would depend on the reader's buffer staying alive and unchanged.
    p.total = FileUtil::readInPieces(path, maxBytes, unit, [&](QByteArrayView piece) { p.list.append(piece.toByteArray()); });
    return p;
}

}  // namespace

TEST(FileUtilReadInPieces, PiecesFollowTheFileInWholeUnits) {
    TestFolder folder;
    // Several pieces of whole 428-byte units and a last part of 100 bytes.
    QByteArray content;
    // i * 7 alone repeats after 256 bytes; i / 251 shifts the pattern by one every 251 bytes, so a
    // piece that is lost, repeated or out of order shows up in the joined content.
    for (int i = 0; content.size() < 428 * 1700 + 100; ++i) content += char(i * 7 + i / 251);
    content.truncate(428 * 1700 + 100);
    folder.write("pay.dat", content);
    const Pieces p = ReadPieces(folder.file("pay.dat"), FileUtil::MaxRecordFileBytes, 428);
    EXPECT_EQ(p.total, content.size());
    EXPECT_EQ(p.joined(), content);
    // ASSERT rather than EXPECT, because last() below needs a list that is not empty.
    ASSERT_GE(p.list.size(), 3);
    for (qsizetype i = 0; i + 1 < p.list.size(); ++i) EXPECT_EQ(p.list.at(i).size() % 428, 0) << i;
    // 727,700 bytes are 1,700 units of 428 and 100 over. The rest comes as a piece of its own and
    // is not joined to the whole units before it.
    EXPECT_EQ(p.list.last().size(), 100);

    // A missing file and an empty one hand nothing.
    for (const char* name : {"missing.dat", "empty.dat"}) {
        // Compares the characters through a view; == on two const char* would compare addresses.
        // Only the second name is created, so the first stays missing.
        if (QByteArrayView(name) == "empty.dat") folder.write(name, {});
        const Pieces none = ReadPieces(folder.file(name), FileUtil::MaxRecordFileBytes, 428);
        EXPECT_EQ(none.total, 0) << name;
        EXPECT_TRUE(none.list.isEmpty()) << name;
    }
}

TEST(FileUtilReadInPieces, ReadScopeKeepsTheContentAndOnlyRegularFilesWithinTheBoundAreRead) {
    TestFolder folder;
    // 5,000 bytes are 11 units of 428 and 292 over, so the content does not end on a unit.
    const QByteArray content(5000, 'x');
    folder.write("a.dat", content);
    int reads = 0;
    FileUtil::SetReadObserver([&](const QString&) { ++reads; });
    {
        FileUtil::ReadScope once;
        const Pieces p = ReadPieces(folder.file("a.dat"), 5000, 428);
        ASSERT_EQ(p.list.size(), 1);  // as read whole
        EXPECT_EQ(p.list.first(), content);
        EXPECT_EQ(FileUtil::readAll(folder.file("a.dat"), 5000), content);
        EXPECT_EQ(ReadPieces(folder.file("a.dat"), 5000, 428).joined(), content);
    }
    // Two reads in pieces and one readAll went through the scope, yet the file was read once. The
    // read after the scope has ended goes to the file again and makes the count 2.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(ReadPieces(folder.file("a.dat"), 5000, 428).joined(), content);
    EXPECT_EQ(reads, 2);
    // The observer holds a reference to the local counter, so it is taken out before the counter
    // goes away.
    FileUtil::SetReadObserver(nullptr);

    // True only when the read throws an IoError with the expected text; a read that succeeds gives
    // false. No piece may have been handed out before the refusal, or a caller would have added up
    // part of a file.
    const auto refused = [&](const QString& path, qint64 maxBytes) {
        bool handed = false;
        try {
            FileUtil::readInPieces(path, maxBytes, 428, [&](QByteArrayView) { handed = true; });
        } catch (const IoError& e) {
            EXPECT_FALSE(handed) << path.toStdString();
            return e.message().contains(U("を読み込めません"));
        }
        return false;
    };
    EXPECT_TRUE(refused(folder.file("a.dat"), 4999));  // beyond the bound
    // Opening a FIFO for reading normally blocks until a writer opens it, and this one has no
    // writer, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("pipe")).constData(), 0600), 0);
    EXPECT_TRUE(refused(folder.file("pipe"), 5000));  // not waited on
    EXPECT_TRUE(refused(folder.path(), 5000));        // a folder
}

namespace {

// A month view over files of its own. folder and messages are declared before model, so they are
// constructed first and destroyed last.
struct MonthFixture {
    TestFolder folder;
    ScriptedMessages messages;
    DataTableModel model;

    // The panel asks for month 5 of 2026 in category 1. CurrentYearText and ShowWorkData are not
    // members and outlive the fixture, so each new one sets them again.
    MonthFixture() {
        CurrentYearText = QStringLiteral("2026");
        ShowWorkData = true;
        model.panel.year = QStringLiteral("2026");
        model.panel.month = QStringLiteral("5");
        model.panel.category = QStringLiteral("1");
        model.SetRowHeadings();
    }
    void names(const QList<std::pair<QString, QString>>& list) const {
        QByteArray bytes;
        for (const auto& [id, name] : list) {
            NameRecord n;
            n.id.setText(id);
            n.name.setText(name);
            bytes += n.pack();
        }
        folder.write(NameFileName, bytes);
    }
    // values.at(0) becomes value 1, which the view shows in row 1; values beyond the list stay
    // unset. Year and category match the panel, so the month alone decides whether the record is
    // shown.
    static QByteArray pay(int id, const QString& month, const QList<QString>& values) {
        PayRecord r;
        r.category.setText(QStringLiteral("1"));
        r.id = id;
        r.year.setText(QStringLiteral("2026"));
        r.month.setText(month);
        for (int k = 0; k < values.size(); ++k) r.setValue(k + 1, values.at(k));
        return r.pack();
    }
    static QByteArray work(const QString& id, const QString& month, const QString& days) {
        WorkRecord w;
        w.id.setText(id);
        w.year.setText(QStringLiteral("2026"));
        w.month.setText(month);
        w.daysWorked.setText(days);
        return w.pack();
    }
    QStringList row(int r) const {
        QStringList out;
        for (int c = 0; c < model.ColCount(); ++c) out << model.Cell(c, r);
        return out;
    }
};

}  // namespace

TEST(DataTableMonthTotals, AmountTextsAddUpAsTheirTextsRead) {
    // Texts in the grouped form and in every other form a field may hold.
    const QStringList texts{"0", "7", "1,000", "-1,000", "12,345", "999,999", "1,000,000", "-26,005",
                            "2,147,483,647", "-2,147,483,647", "2,147,483,648", "99,999,999,999", "1234",
                            "1,2,3", ",123", "-,123", "00,001", " 1,234", "  -5", "1,234 ", "-", "- ", "--5",
                            "1-2", "abc", "12:30", "1,2:4", "9;99", "1,00?", "1/2", "1.5", U("１２３"), U("1,000円"), "", "123,45", "1,0000"};
    for (const QString& text : texts) {
        // A new fixture for each text keeps the files and messages of the previous one out of the
        // comparison.
        MonthFixture f;
        f.names({{"001", "A"}, {"002", "B"}});
        // The text in every summed row of one record, beside a plain amount.
        QList<QString> values(26, text), plain(26, QStringLiteral("1,000"));
        f.folder.write(QStringLiteral("2026") + PayFileSuffix, MonthFixture::pay(1, "5", values) + MonthFixture::pay(2, "5", plain));
        f.model.ShowMonthView();
        // Created only after ShowMonthView, so f.messages holds what the view said and reference
        // what the single TotalAmount call below says.
        ScriptedMessages reference;
        // Widened before the addition: 2,147,483,647 + 1,000 = 2,147,484,647 no longer fits 32
        // bits.
        const int64_t expected = int64_t(TotalAmount(f.model.Cell(1, 1))) + 1000;
        ASSERT_EQ(f.model.ColCount(), 4) << text.toStdString();
        for (int r = 1; r <= 26; ++r) EXPECT_EQ(f.model.Cell(3, r), FormatThousands64(expected)) << text.toStdString() << " row " << r;
        // What reading the text says, once for each row.
        QStringList said;
        // All 26 summed rows hold the same text, so its messages are expected 26 times; the plain
        // "1,000" beside it must add none.
        for (int r = 1; r <= 26; ++r) said += reference.texts();
        EXPECT_EQ(f.messages.texts(), said) << text.toStdString();
        // A recalculation reads the cells the same way.
        f.model.FindSpecialRows();
        f.model.RecalcColumns();
        EXPECT_EQ(f.model.Cell(3, 1), FormatThousands64(expected)) << text.toStdString();
    }
}

TEST(DataTableMonthTotals, TrailingPartOfARecordIsReportedOnceAndPassedOver) {
    MonthFixture f;
    f.names({{"001", U("一郎")}, {"002", U("二郎")}});
    // Employee 2 comes first in the file and a month 4 record lies between, so the rows below also
    // show sorting by ID and the choice of the month.
    const QByteArray pay = MonthFixture::pay(2, "5", {"2,000"}) + MonthFixture::pay(1, "4", {"9"}) +
                           MonthFixture::pay(1, "5", {"1,000"});
    const QByteArray work = MonthFixture::work("001", "5", "20") + MonthFixture::work("002", "5", "21");
    f.folder.write(QStringLiteral("2026") + PayFileSuffix, pay + QByteArray(100, 'z'));
    f.folder.write(QStringLiteral("2026") + WorkFileSuffix, work + QByteArray(7, 'z'));
    f.model.ShowMonthView();
    EXPECT_EQ(f.row(0), QStringList({U("5月"), U("一郎"), U("二郎"), U("合計")}));
    EXPECT_EQ(f.row(1), QStringList({U("基本給"), "1,000", "2,000", "3,000"}));
    // Work days have no total: the last cell stays empty instead of showing 41.
    EXPECT_EQ(f.row(28), QStringList({U("労働日数"), "20", "21", ""}));
    int warnings = 0;
    for (const ShownMessage& m : f.messages.shown) warnings += m.text.contains(U("不完全なレコード"));
    EXPECT_EQ(warnings, 2);  // the pay file's part, then the work-day file's
    // Emptied so that the second showing has to be silent by itself; the row check after it shows
    // that the whole records are still read.
    f.messages.shown.clear();
    f.model.ShowMonthView();
    EXPECT_TRUE(f.messages.shown.isEmpty());
    EXPECT_EQ(f.row(1), QStringList({U("基本給"), "1,000", "2,000", "3,000"}));
}

TEST(DataTableMonthTotals, IdsBeyondThreeDigitsSortAsTextsAndKeepTheirRecords) {
    MonthFixture f;
    f.names({{"012", "L"}, {"003", "C"}});
    f.folder.write(QStringLiteral("2026") + PayFileSuffix,
                   MonthFixture::pay(1000, "5", {"1"}) + MonthFixture::pay(12, "5", {"2"}) +
                       MonthFixture::pay(3, "5", {"3"}) + MonthFixture::pay(12, "5", {"4"}));
    f.folder.write(QStringLiteral("2026") + WorkFileSuffix,
                   MonthFixture::work("012", "5", "12") + MonthFixture::work("012", "5", "99") +
                       MonthFixture::work("003", "4", "4") + MonthFixture::work("100", "5", "1"));
    f.model.ShowMonthView();
    // "003" < "012" < "012" < "1000"; the two records of 012 in file order; 1000 has no name.
    EXPECT_EQ(f.row(0), QStringList({U("5月"), "C", "L", "L", "", U("合計")}));
    EXPECT_EQ(f.row(1), QStringList({U("基本給"), "3", "2", "4", "1", "10"}));
    // The first work record of 012 wins, 12 rather than 99, and fills both of its columns. 003 has
    // days for month 4 only, and the record of "100" must not be taken for 1000.
    EXPECT_EQ(f.row(28), QStringList({U("労働日数"), "", "12", "12", "", ""}));
    EXPECT_EQ(f.model.ColumnEmployeeId(1), "003");
    EXPECT_EQ(f.model.ColumnEmployeeId(4), "1000");
}
