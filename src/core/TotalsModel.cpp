/*
 * Adds up a year's pay records into a grid of texts and serves that grid to a Qt view, the CSV
 * export and the print layout. ComputeTotals passes the file's bytes to SumImages, which filters
 * by category and period, and ShowTotals turns the sums into cell texts. From then on the texts in
 * cells_ are the only state: Recalculate, WriteColumnSums and FirstOutOfRangeSum parse them back
 * into numbers. Code that writes cells_ directly has to end with AnnounceAmounts, since only
 * SetCell signals its own change.
 */
#include "TotalsModel.h"

#include "Codec.h"
#include "Globals.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "RecordScan.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TextFormats.h"

#include <QByteArrayView>
#include <limits>
#include <utility>
#include <vector>

namespace kestrow {

namespace {

const char* const FirstHalfPeriod = "1～6月";
const char* const AllMonthsPeriod = "1～12月";
const char* const BonusPeriod = "賞与合計";
const char* const YearPeriod = "年間合計";

bool fitsAmount(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// ParseAmount of a value field's text, read in place while the bytes are plain ASCII digits with
// separators (a leading minus negating); any other text, and every text ParseAmount refuses (it says
// so), goes through ParseAmount itself.
int32_t fieldAmount(QByteArrayView v) {
    // The digits are gathered here only for plain ASCII; "-1,234" gives 1234 and then -1234, the
    // comma being skipped.
    if (!RecordScan::isAscii(v)) return ParseAmount(RecordScan::textOf(v));
    if (v.size() == 1 && v.front() == '-') return 0;
    int64_t value = 0;
    bool digits = false;
    for (char c : v) {
        if (c >= '0' && c <= '9') {
            digits = true;
            value = value * 10 + (c - '0');
            // Tested after each digit, so the 64-bit value cannot overflow before the text is
            // handed over. -2147483648 takes this way too, because its magnitude is one above the
            // limit.
            if (value > std::numeric_limits<int32_t>::max()) return ParseAmount(RecordScan::textOf(v));
        }
    }
    const bool negative = !v.isEmpty() && v.front() == '-';
    // An empty field or one of separators only counts as 0; a minus followed by no digit is left
    // to ParseAmount.
    if (!digits) return negative ? ParseAmount(RecordScan::textOf(v)) : 0;
    return static_cast<int32_t>(negative ? -value : value);
}

// PeriodIncludes for the month texts of a file, each distinct text (at most six bytes) decided once.
class PeriodFilter {
public:
    // Only a reference to the period text is kept, so that string must outlive the filter.
    explicit PeriodFilter(const QString& periodText) : period_(periodText) {}
    bool includes(QByteArrayView month) {
        // The length sits in the top byte and the text in the bytes below it: "12" gives
        // 0x0200000000003231. This holds for texts of up to seven bytes; a longer one would run
        // into the length.
        uint64_t key = uint64_t(month.size()) << 56;
        for (qsizetype i = 0; i < month.size(); ++i) key |= uint64_t(static_cast<unsigned char>(month[i])) << (8 * i);
        for (const auto& [k, in] : seen_)
            if (k == key) return in;
        const bool in = TotalsModel::PeriodIncludes(period_, month.toByteArray());
        seen_.emplace_back(key, in);
        return in;
    }

private:
    const QString& period_;
    std::vector<std::pair<uint64_t, bool>> seen_;
};

}  // namespace

TotalsModel::TotalsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent is a cell, and cells of a table have no children, hence 0 here and in
// columnCount.
int TotalsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount; }
int TotalsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TotalsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Cell(index.column(), index.row());
    if (role == Qt::TextAlignmentRole) {
        const bool fixed = index.row() == 0 || index.column() == 0;
        return QVariant::fromValue(Qt::Alignment((fixed ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter));
    }
    return {};
}

// Stores the text as typed. Totals that depend on the cell stay as they were until Recalculate
// runs.
bool TotalsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    SetCell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TotalsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editing_ && IsAmountCell(index.column(), index.row())) f |= Qt::ItemIsEditable;
    return f;
}

QString TotalsModel::Cell(int column, int row) const {
    if (column < 0 || column >= ColumnCount || row < 0 || row >= RowCount) return {};
    return cells_[size_t(column)][size_t(row)];
}

void TotalsModel::SetCell(int column, int row, const QString& text) {
    if (column < 0 || column >= ColumnCount || row < 0 || row >= RowCount) return;
    QString& cell = cells_[size_t(column)][size_t(row)];
    // An unchanged text emits no signal, so views are not repainted for nothing.
    if (cell == text) return;
    cell = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

// One signal for the whole block of amounts, in place of one for each cell.
void TotalsModel::AnnounceAmounts() { emit dataChanged(index(1, 1), index(RowCount - 1, ColumnCount - 1)); }

// CategoryKey and ItemNames are shared with code outside this model, and both are left set for the
// totals afterwards.
void TotalsModel::LoadRowLabels() {
    CategoryKey = QStringLiteral("区分合計");
    LoadItemNames();
    QStringList labels;
    // The empty first entry stands for the heading row, so that a label's position equals its row.
    // The list must come to RowCount entries, or the loop below reads past its end.
    labels << QString() << U("基本給") << U("時間手当");
    for (int i = 2; i <= 9; ++i) labels << ItemNames[size_t(i)];  // item names 3 to 10
    labels << U("非課税通勤手当") << U("《支給額合計》") << U("健康保険料") << U("厚生年金") << U("雇用保険") << U("所得税");
    for (int i = 15; i <= 21; ++i) labels << ItemNames[size_t(i)];  // item names 16 to 22
    labels << U("《控除額合計》") << U("《差引支給額》") << U("支給額－通勤手当");
    for (int r = 1; r < RowCount; ++r) SetCell(0, r, labels.at(r));
    SetCell(SumColumn, 0, U("合計"));
}

void TotalsModel::SetColumnHeadings(bool displayNames) {
    for (int n = 1; n <= CategoryCount; ++n) {
        const QString key = QStringLiteral("区分") + QString::number(n);
        // The name is cut while still in encoded bytes and decoded afterwards, as the limit counts
        // bytes and not characters.
        SetCell(n, 0, displayNames ? Codec::decode(Codec::leftBytes(Ini::CategoryDisplayName(key), Ini::Key::ItemNameBytes)) : key);
    }
}

void TotalsModel::SetPeriodLabel(const QString& periodText) {
    // "3" becomes "3月", while a longer text such as "1～6月" is shown unchanged.
    SetCell(0, 0, Codec::byteLength(periodText) <= 2 ? periodText + U("月") : periodText);
}

void TotalsModel::ClearAmounts() {
    for (int c = 1; c < ColumnCount; ++c)
        for (int r = 1; r < RowCount; ++r) cells_[size_t(c)][size_t(r)].clear();
    AnnounceAmounts();
}

// The named periods are tried first; any other period text must equal the month text exactly. The
// half year takes a single byte "0" to "6", so "10" fails on its length. "1～12月" looks at the
// length alone and so takes an empty month too. The year total takes everything but "Save".
bool TotalsModel::PeriodIncludes(const QString& periodText, const QByteArray& monthBytes) {
    if (periodText == U(FirstHalfPeriod))
        return monthBytes.size() == 1 && monthBytes.at(0) >= '0' && monthBytes.at(0) <= '6';
    if (periodText == U(AllMonthsPeriod)) return monthBytes.size() <= 2;
    const QString month = Codec::decode(monthBytes);
    if (periodText == U(BonusPeriod)) return month.contains(U("賞"));
    if (periodText == U(YearPeriod)) return month != QStringLiteral("Save");
    return month == periodText;
}

TotalsModel::Totals TotalsModel::SumRecords(const QList<PayRecord>& records, const QString& periodText) {
    Totals totals{};
    for (const PayRecord& r : records) {
        // The table has room for categories 1 to 5 only.
        const QByteArray& category = r.category.bytes;
        if (category.size() != 1 || category.at(0) < '1' || category.at(0) > '5') continue;
        if (!PeriodIncludes(periodText, r.month.bytes)) continue;
        // Category "3" lands at index 2; items are likewise stored one below their row number.
        auto& sums = totals[size_t(category.at(0) - '1')];
        for (int k = 1; k <= PayLessCommutingRow; ++k) sums[size_t(k - 1)] += ParseAmount(r.value(k));
    }
    return totals;
}

TotalsModel::Totals TotalsModel::SumImages(const QByteArray& bytes, const QString& periodText) {
    Totals totals{};
    PeriodFilter period(periodText);
    // Stops before an incomplete record at the end. The image points into the buffer, so bytes
    // must stay unchanged during the loop.
    for (qsizetype at = 0; at + PayRecord::Size <= bytes.size(); at += PayRecord::Size) {
        const RecordScan::Image r(bytes.constData() + at);
        const QByteArrayView category = r.text(RecordScan::PayField::Category);
        if (category.size() != 1 || category.front() < '1' || category.front() > '5') continue;
        if (!period.includes(r.text(RecordScan::PayField::Month))) continue;
        auto& sums = totals[size_t(category.front() - '1')];
        for (int k = 1; k <= PayLessCommutingRow; ++k) sums[size_t(k - 1)] += fieldAmount(r.text(RecordScan::PayField::Value(k)));
    }
    return totals;
}

void TotalsModel::ComputeTotals(const QString& yearText, const QString& periodText) {
    ShowTotals(SumImages(RecordFile::readWholeRecords(PayFilePath(yearText), PayRecord::Size), periodText));
}

void TotalsModel::ShowTotals(const Totals& totals) {
    for (int c = 1; c <= CategoryCount; ++c) {
        const auto& sums = totals[size_t(c - 1)];
        // Stops short of row 26, which is derived below from the sums and not from the displayed
        // texts.
        for (int r = 1; r < PayLessCommutingRow; ++r) cells_[size_t(c)][size_t(r)] = FormatAmount(sums[size_t(r - 1)]);
        // Whatever amount 26 of the records holds, the row is the pay total less the commuting allowance.
        cells_[size_t(c)][PayLessCommutingRow] =
            FormatAmount(sums[PayTotalRow - 1] - sums[CommutingRow - 1]);
    }
    // Has to follow the loop, because it reads the category cells just written.
    WriteColumnSums();
    AnnounceAmounts();
}

// Adds the displayed texts, so typed corrections count as well; an empty cell adds 0.
void TotalsModel::WriteColumnSums() {
    for (int r = 1; r < RowCount; ++r) {
        int64_t sum = 0;
        for (int c = 1; c <= CategoryCount; ++c) sum += CellAmount(cells_[size_t(c)][size_t(r)]);
        cells_[SumColumn][size_t(r)] = FormatAmount(sum);
    }
}

// With rows 1 to 11 adding up to 300,000, of which 10,000 is commuting, and deductions of 50,000,
// row 12 becomes 300,000, row 25 250,000 and row 26 290,000. Anything typed into the derived rows
// is overwritten.
void TotalsModel::Recalculate() {
    for (int c = 1; c <= CategoryCount; ++c) {
        auto& column = cells_[size_t(c)];
        int64_t pay = 0;
        for (int r = 1; r <= CommutingRow; ++r) {
            const int64_t v = CellAmount(column[size_t(r)]);
            column[size_t(r)] = FormatAmount(v);
            pay += v;
        }
        column[PayTotalRow] = FormatAmount(pay);
        int64_t deductions = 0;
        // Deduction cells are only read: unlike the pay rows they keep their typed form, and an
        // empty one stays empty.
        for (int r = PayTotalRow + 1; r < DeductionTotalRow; ++r) deductions += CellAmount(column[size_t(r)]);
        column[DeductionTotalRow] = FormatAmount(deductions);
        column[NetPayRow] = FormatAmount(pay - deductions);
        column[PayLessCommutingRow] = FormatAmount(pay - CellAmount(column[CommutingRow]));
    }
    WriteColumnSums();
    AnnounceAmounts();
}

// Cells outside the amounts are skipped, so a range may include headings or reach past the grid.
// Totals are not renewed here, nor in ZeroRange.
void TotalsModel::ClearRange(int left, int top, int right, int bottom) {
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            if (IsAmountCell(c, r)) SetCell(c, r, QString());
}

void TotalsModel::ZeroRange(int left, int top, int right, int bottom) {
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            if (IsAmountCell(c, r)) SetCell(c, r, QStringLiteral("0"));
}

// Compares the text and not the row, so an item name equal to one of these labels counts as fixed
// too.
bool TotalsModel::IsFixedLabel(const QString& label) {
    for (const char* fixed : {"《支給額合計》", "《控除額合計》", "基本給", "所得税", "支給額－通勤手当", "《差引支給額》"})
        if (label == U(fixed)) return true;
    return false;
}

int64_t TotalsModel::CellAmount(const QString& text) {
    if (text == QStringLiteral("-")) return 0;
    QString digits;
    for (const QChar ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits.append(ch);
    // Only a minus in the very first position negates; one further on is dropped like any other
    // non-digit.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (digits.isEmpty()) {
        // A leading "-" without digits cannot be taken, as ParseAmount says.
        if (negative) ShowInformation(QStringLiteral("無効な入力です"));
        return 0;
    }
    int64_t value = 0;
    for (const QChar ch : digits) {
        const int d = ch.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580
        // a 7 still fits and gives the largest 64-bit value, while an 8 is refused.
        if (value > (std::numeric_limits<int64_t>::max() - d) / 10) {
            ShowInformation(QStringLiteral("無効な入力です"));
            return 0;
        }
        value = value * 10 + d;
    }
    return negative ? -value : value;
}

QString TotalsModel::FormatAmount(int64_t value) { return FormatThousands64(value); }

// Searches row by row, left to right, and returns the cell's text as displayed, not its position.
QString TotalsModel::FirstOutOfRangeSum() const {
    for (int r = 1; r < RowCount; ++r)
        for (int c = 1; c < ColumnCount; ++c) {
            const QString& text = cells_[size_t(c)][size_t(r)];
            if (text.isEmpty()) continue;
            QString digits;
            for (const QChar ch : text)
                if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits.append(ch);
            // A 32-bit amount has at most ten digits; this also keeps the conversion below within
            // 64 bits.
            if (digits.size() > 10) return text;
            bool ok = false;
            const qlonglong v = digits.toLongLong(&ok);
            // 2,147,483,648 is returned but -2,147,483,648 passes, as the negative range reaches
            // one further. Text without digits fails the conversion and is skipped.
            if (ok && !fitsAmount(text.startsWith(QLatin1Char('-')) ? -v : v)) return text;
        }
    return {};
}

QList<QStringList> TotalsModel::CsvRows() const {
    QList<QStringList> rows;
    for (int r = 0; r < RowCount; ++r) {
        QStringList line;
        for (int c = 0; c < ColumnCount; ++c) line << cells_[size_t(c)][size_t(r)];
        rows << line;
    }
    return rows;
}

QString TotalsPrintTitle(const QString& yearText, const QString& periodText) {
    const QString period = Codec::byteLength(periodText) <= 2 ? periodText + QString::fromUtf8("月　") : periodText;
    return yearText + QString::fromUtf8("年 ") + period;
}

TotalsPrintLayout LayoutTotalsPage(const std::array<int, TotalsModel::ColumnCount>& columnWidths, bool a4,
                                   double sx, double sy, double s) {
    TotalsPrintLayout l;
    l.c0 = Trunc(columnWidths[0] * sx);
    l.cw = Trunc(columnWidths[1] * sx);
    // Each width is cut to whole dots before adding, so the total matches columns that are cut one
    // by one.
    for (int w : columnWidths) l.width += Trunc(w * sx);
    l.inset = Trunc(3 * sx);
    // A double, so that 580 / 27 keeps its fraction until the pitch is cut to whole dots.
    const double rows = TotalsModel::RowCount;
    // Moves the table by three times the gap between a 95-wide column and the actual one. At s = 1
    // and sx = 2, a width of 90 gives 190 - 180 = 10, so 30 dots to the right; six equally
    // narrowed data columns thus keep their centre. Wider columns give a negative shift.
    const int shift = Trunc(95 * s * sx - l.cw) * 3;
    if (a4) {
        l.x0 = shift + Round(200 * sx * s);
        l.pitch = Trunc(580 / rows * sy * s);
        l.y0 = Round(120 * sy * s);
        l.titleTop = Round(80 * sy * s);
    } else {
        l.x0 = shift + Round(125 * s * sx);
        l.pitch = Trunc(500 / rows * sy * s);
        l.y0 = Round(100 * sy * s);
        l.titleTop = Round(70 * sy * s);
    }
    return l;
}

}  // namespace kestrow
