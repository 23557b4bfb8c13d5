#pragma once
// The labour-insurance list: the employees of one category who were insured for one kind of labour
// insurance in a month or bonus, from the yearly labour-insurance file, with their names from
// "Name.Dat". It only reads.
#include <QList>
#include <QString>

namespace kestrow {

// The flag of a labour-insurance record that the list looks at.
enum class LabourInsuranceKind {
    Employment,  // insured for employment insurance
    Accident,    // insured for accident insurance
    Elderly,     // elderly person in employment insurance
};

class LabourInsuranceList {
public:
    struct Entry {
        QString id;
        QString name;  // empty when "Name.Dat" has no record of the ID
    };

    // False when the year, month or category text is empty: then a relist does nothing.
    static bool CanList(const QString& yearText, const QString& monthText, const QString& categoryText);

    // Lists the records of the year's labour-insurance file whose month text and category text equal
    // the given texts and whose flag of `kind` is set, by ID ascending as texts (records of one ID in
    // file order, each listed and counted), each with the employee's name. Each file is read once.
    // Returns false, the list unchanged, when CanList is false. Otherwise the list is emptied first; it
    // stays empty when the year text is not four digits or the file does not exist. A year text that
    // is no whole number throws ConversionError ("'%1' は整数ではありません"), an unreadable file
    // IoError, each with the list empty.
    bool Relist(const QString& yearText, const QString& monthText, const QString& categoryText,
                LabourInsuranceKind kind);

    const QList<Entry>& Entries() const { return entries_; }
    int Count() const { return int(entries_.size()); }

private:
    QList<Entry> entries_;
};

}  // namespace kestrow
