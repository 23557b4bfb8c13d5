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

QStringList emptyRow() {
    QStringList row;
    for (int c = 0; c < EmployeeListModel::ColumnCount; ++c) row << QString();
    return row;
}

// The first record of each ID of "Name.Dat", read once for the whole list: the name look-up's answer
// for every row.
class NameIndex {
public:
    NameIndex() : bytes_(RecordFile::readWholeRecords(NameFilePath(), NameRecord::Size)) {
        first_.reserve(bytes_.size() / NameRecord::Size);
        for (qsizetype at = 0; at < bytes_.size(); at += NameRecord::Size) {
            const QByteArrayView id = RecordScan::Image(bytes_.constData() + at).text(RecordScan::NameField::Id);
            if (!first_.contains(id)) first_.insert(id, at);
        }
    }
    // As LookupEmployeeName(idText) answers, with EmployeeFound and QlbRegistered set as it sets them.
    QString lookup(const QString& idText) const {
        EmployeeFound = false;
        QlbRegistered = false;
        const auto id = RecordScan::keyOf(idText);
        if (!id) return {};
        const auto at = first_.constFind(QByteArrayView(*id));
        if (at == first_.constEnd()) return {};
        const RecordScan::Image r(bytes_.constData() + *at);
        EmployeeFound = true;
        QlbRegistered = r.int32(32) != 0;
        return RecordScan::textOf(r.text(RecordScan::NameField::Name));
    }

private:
    QByteArray bytes_;
    QHash<QByteArrayView, qsizetype> first_;  // views into bytes_
};

QStringList rowOf(const InfoRecord& r, const NameIndex& names) {
    const QString id = r.id.text();
    return {QString(), id, names.lookup(id), QString::number(r.dependants), r.telephone.text(),
            r.birthDate.text(), r.postalCode.text(), r.address.text(), r.yearEndAdjustment.text(),
            r.entryDate.text(), r.leavingDate.text(), r.dependantNames.text(), r.remarks.text()};
}

}  // namespace

EmployeeListModel::EmployeeListModel(QObject* parent) : QAbstractTableModel(parent) { rows_ << emptyRow(); }

int EmployeeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int EmployeeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EmployeeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    if (role == Qt::DisplayRole) return rows_.at(index.row()).at(index.column());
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
    return section >= 0 && section < rows_.size() ? rows_.at(section).at(0) : QString();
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
    return rows_.at(gridRow - 1).at(column);
}

void EmployeeListModel::ReloadList(const QString& categoryText) {
    beginResetModel();
    for (QStringList& row : rows_)
        for (int c = 1; c < ColumnCount; ++c) row[c].clear();
    endResetModel();
    if (!FilterIntegerText(categoryText).isEmpty()) LoadList(categoryText);
}

void EmployeeListModel::LoadList(const QString& categoryText) {
    CategoryEmployeeCount = 0;
    if (!FileUtil::existsIn(DataDir, InfoFileName)) return;
    // Only the records of the category are unpacked.
    const QByteArray info = RecordFile::readWholeRecords(InfoFilePath(), InfoRecord::Size);
    QList<std::pair<QString, InfoRecord>> found;  // with the ID text the rows are sorted by
    for (qsizetype at = 0; at < info.size(); at += InfoRecord::Size) {
        const RecordScan::Image r(info.constData() + at);
        if (!RecordScan::textEquals(r.text(RecordScan::InfoField::Category), categoryText)) continue;
        found.append({RecordScan::textOf(r.text(RecordScan::InfoField::Id)), InfoRecord::unpack(r.data())});
    }
    CategoryEmployeeCount = int(found.size());
    // Each row shows the record found for the category: an ID that another category's record also
    // holds keeps this category's fields.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    beginResetModel();
    rows_.clear();
    if (found.isEmpty()) {
        rows_ << emptyRow();
    } else {
        const NameIndex names;  // "Name.Dat" is read once, and only when there are rows
        for (const auto& r : found) rows_ << rowOf(r.second, names);
        Renumber();
    }
    endResetModel();
}

void EmployeeListModel::Renumber() {
    for (qsizetype i = 0; i < rows_.size(); ++i) rows_[i][0] = QString::number(i + 1);
}

void EmployeeListModel::RemoveRow(int gridRow) {
    if (rows_.size() == 1) {
        beginResetModel();
        rows_[0] = emptyRow();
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
    out << rows_;
    return out;
}

namespace EmployeeListPrint {

QList<int> PassColumns(int pass) {
    if (pass == 1) return {0, 1, 2, 3, 4, 5, 6, 7};
    return {0, 1, 2, 8, 9, 10, 11, 12};
}

bool LeftAligned(int pass, int column) { return pass == 1 ? column == 7 : (column == 11 || column == 12); }

int WidthLimit(bool a4, double s) { return a4 ? Round(s * 1000) : Round(s * 840); }

bool PassFits(const std::array<int, EmployeeListModel::ColumnCount>& widths, int pass, int limit) {
    qint64 sum = 0;
    for (int c : PassColumns(pass)) sum += widths[size_t(c)];
    return sum <= limit;
}

int RowsPerPage(bool a4, double s, int rowHeight) {
    if (rowHeight <= 0) return 0;
    return Trunc(double(Round(s * (a4 ? 570 : 480))) / rowHeight);
}

int PageCount(int dataRows, int rowsPerPage) {
    if (rowsPerPage <= 0) return 0;
    return dataRows / rowsPerPage + (dataRows % rowsPerPage != 0 ? 1 : 0);
}

int RowsOnPage(int page, int dataRows, int rowsPerPage) {
    const int pages = PageCount(dataRows, rowsPerPage);
    if (page < 1 || page > pages) return 0;
    if (page == pages && dataRows % rowsPerPage != 0) return dataRows % rowsPerPage;
    return rowsPerPage;
}

}  // namespace EmployeeListPrint

}  // namespace kestrow
