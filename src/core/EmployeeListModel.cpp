#include "EmployeeListModel.h"

#include "EmployeeLookup.h"
#include "FileUtil.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "RecordScan.h"
#include "Records.h"
#include "TextFormats.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <utility>

namespace kestrow {

namespace {

// The text fields of columns 4 to 12 of a record of "Info.dat".
constexpr RecordScan::TextField InfoColumns[] = {
    RecordScan::InfoField::Telephone,      RecordScan::InfoField::BirthDate,         RecordScan::InfoField::PostalCode,
    RecordScan::InfoField::Address,        RecordScan::InfoField::YearEndAdjustment, RecordScan::InfoField::EntryDate,
    RecordScan::InfoField::LeavingDate,    RecordScan::InfoField::DependantNames,    RecordScan::InfoField::Remarks};

}  // namespace

EmployeeListModel::EmployeeListModel(QObject* parent) : QAbstractTableModel(parent) { rows_ << Row(); }

int EmployeeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int EmployeeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString EmployeeListModel::Text(const Row& row, int column) const {
    if (column == 0) return row.number;
    if (row.info < 0 || column < 0 || column >= ColumnCount) return {};
    const RecordScan::Image r(info_.constData() + row.info);
    switch (column) {
    case 1: return RecordScan::textOf(r.text(RecordScan::InfoField::Id));
    case 2:
        if (row.name < 0) return {};
        return RecordScan::textOf(RecordScan::Image(names_.constData() + row.name).text(RecordScan::NameField::Name));
    case 3: return QString::number(r.int32(RecordScan::InfoField::Dependants));
    default: return RecordScan::textOf(r.text(InfoColumns[column - 4]));
    }
}

QStringList EmployeeListModel::Texts(const Row& row) const {
    QStringList texts;
    texts.reserve(ColumnCount);
    for (int c = 0; c < ColumnCount; ++c) texts << Text(row, c);
    return texts;
}

QVariant EmployeeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    if (role == Qt::DisplayRole) return Text(rows_.at(index.row()), index.column());
    if (role == Qt::TextAlignmentRole) {
        // "氏名", "住所" and "備考" read from the left; every other cell is centred.
        const int c = index.column();
        const bool left = c == 2 || c == 7 || c == 12;
        return QVariant::fromValue(Qt::Alignment((left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter));
    }
    return {};
}

QVariant EmployeeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return section >= 0 && section < ColumnCount ? Headings().at(section) : QString();
    return section >= 0 && section < rows_.size() ? rows_.at(section).number : QString();
}

QStringList EmployeeListModel::Headings() {
    QStringList h;
    h << QString();
    for (const char* t : {"ID", "氏名", "扶養", "電話番号", "生年月日", "〒", "住所", "年調", "入社年月日", "退社年月日", "扶養家族氏名", "備考"})
        h << QString::fromUtf8(t);
    return h;
}

QString EmployeeListModel::Cell(int column, int gridRow) const {
    if (column < 0 || column >= ColumnCount) return {};
    if (gridRow == 0) return Headings().at(column);
    if (gridRow < 1 || gridRow > rows_.size()) return {};
    return Text(rows_.at(gridRow - 1), column);
}

void EmployeeListModel::ReloadList(const QString& categoryText) {
    beginResetModel();
    for (Row& row : rows_) row.info = row.name = -1;
    endResetModel();
    if (!FilterIntegerText(categoryText).isEmpty()) LoadList(categoryText);
}

void EmployeeListModel::LoadList(const QString& categoryText) {
    CategoryEmployeeCount = 0;
    if (!FileUtil::existsIn(DataDir, InfoFileName)) return;
    const QByteArray info = RecordFile::readWholeRecords(InfoFilePath(), InfoRecord::Size);
    QList<std::pair<QString, qsizetype>> found;  // the ID text the rows are sorted by, and the record
    const RecordScan::TextMatcher inCategory(categoryText);
    for (qsizetype at = 0; at < info.size(); at += InfoRecord::Size) {
        const RecordScan::Image r(info.constData() + at);
        if (!inCategory(r.text(RecordScan::InfoField::Category))) continue;
        found.append({RecordScan::textOf(r.text(RecordScan::InfoField::Id)), at});
    }
    CategoryEmployeeCount = int(found.size());
    // Each row shows the record found for the category: an ID that another category's record also
    // holds keeps this category's fields.
    const auto byId = [](const auto& a, const auto& b) { return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0; };
    if (!std::is_sorted(found.begin(), found.end(), byId)) std::stable_sort(found.begin(), found.end(), byId);
    beginResetModel();
    rows_.clear();
    if (found.isEmpty()) {
        rows_ << Row();
    } else {
        info_ = info;
        // "Name.Dat" is read once, and only when there are rows. Each row's name is that of the
        // first record of its ID, as the name look-up finds it.
        names_ = RecordFile::readWholeRecords(NameFilePath(), NameRecord::Size);
        const RecordScan::IdIndex firstName(names_, NameRecord::Size, RecordScan::NameField::Id);
        rows_.reserve(found.size());
        for (const auto& [id, at] : found) {
            Row row;
            row.info = at;
            // The flags of the name look-up end as the last row's look-up leaves them.
            EmployeeFound = false;
            QlbRegistered = false;
            // An ASCII ID field is its own key (its text is those bytes as Latin-1).
            const QByteArrayView raw = RecordScan::Image(info.constData() + at).text(RecordScan::InfoField::Id);
            const auto key = RecordScan::isAscii(raw) ? std::optional<QByteArray>(QByteArray::fromRawData(raw.data(), raw.size()))
                                                      : RecordScan::keyOf(id);
            if (key) {
                row.name = firstName.find(QByteArrayView(*key));
                if (row.name >= 0) {
                    EmployeeFound = true;
                    const RecordScan::Image n(names_.constData() + row.name);
                    QlbRegistered = n.int32(RecordScan::NameField::TimeCardRegistered) != 0;
                }
            }
            rows_ << row;
        }
        Renumber();
    }
    endResetModel();
}

void EmployeeListModel::Renumber() {
    for (qsizetype i = 0; i < rows_.size(); ++i) rows_[i].number = QString::number(i + 1);
}

void EmployeeListModel::RemoveRow(int gridRow) {
    if (rows_.size() == 1) {
        beginResetModel();
        rows_[0] = Row();
        endResetModel();
        return;
    }
    if (gridRow < 1 || gridRow > rows_.size()) return;
    beginResetModel();
    rows_.removeAt(gridRow - 1);
    Renumber();
    endResetModel();
}

QList<QStringList> EmployeeListModel::CsvRows() const {
    QList<QStringList> out;
    out << Headings();
    for (const Row& row : rows_) out << Texts(row);
    return out;
}

namespace EmployeeListPrint {

// The 13 columns are printed in two passes, and columns 0 to 2 repeat in both so that each row can
// still be matched to its employee.
QList<int> PassColumns(int pass) {
    if (pass == 1) return {0, 1, 2, 3, 4, 5, 6, 7};
    return {0, 1, 2, 8, 9, 10, 11, 12};
}

bool LeftAligned(int pass, int column) { return pass == 1 ? column == 7 : (column == 11 || column == 12); }

int WidthLimit(bool a4, double s) { return a4 ? Round(s * 1000) : Round(s * 840); }

bool PassFits(const std::array<int, EmployeeListModel::ColumnCount>& widths, int pass, int limit) {
    // Summed in 64 bits, so large widths cannot overflow before the comparison.
    qint64 sum = 0;
    for (int c : PassColumns(pass)) sum += widths[size_t(c)];
    return sum <= limit;
}

// Only whole rows count: with a4, s = 1 and a row height of 20, 570 / 20 = 28.5 gives 28.
int RowsPerPage(bool a4, double s, int rowHeight) {
    if (rowHeight <= 0) return 0;
    return Trunc(double(Round(s * (a4 ? 570 : 480))) / rowHeight);
}

// A partly filled last page counts as a page: 60 rows at 28 per page make 2 full pages and a
// third.
int PageCount(int dataRows, int rowsPerPage) {
    if (rowsPerPage <= 0) return 0;
    return dataRows / rowsPerPage + (dataRows % rowsPerPage != 0 ? 1 : 0);
}

int RowsOnPage(int page, int dataRows, int rowsPerPage) {
    const int pages = PageCount(dataRows, rowsPerPage);
    // Also covers rowsPerPage of 0 or less: pages is then 0, so the remainder below never divides
    // by zero.
    if (page < 1 || page > pages) return 0;
    // For 60 rows at 28 per page, page 3 holds 4. With 56 rows the remainder is 0 and page 2 is
    // full.
    if (page == pages && dataRows % rowsPerPage != 0) return dataRows % rowsPerPage;
    return rowsPerPage;
}

}  // namespace EmployeeListPrint

}  // namespace kestrow
