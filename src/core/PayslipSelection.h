#pragma once
// The payslip selection: the employees who have a pay record for the month and category being
// printed, split into those still to choose from and those chosen for printing, each side sorted by
// ID; the number of copies and the question asked before printing. It only reads.
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrow {

// The category text that stands for every category.
inline const QString AllCategoriesText = QStringLiteral("全区分");

class PayslipSelection {
public:
    struct Entry {
        QString id;    // three-digit ID text
        QString name;  // from "Name.Dat"; empty when it has no record of the ID
    };

    // Fills the list to choose from with one entry per record of the year's pay file whose month
    // text equals `monthText` and whose category text equals `categoryText` (any category for
    // AllCategoriesText), sorted by ID; the chosen list is emptied. A year that is not four digits or
    // a missing file gives empty lists. An unreadable file throws IoError with both lists empty.
    void Load(const QString& yearText, const QString& monthText, const QString& categoryText);

    const QList<Entry>& Candidates() const { return candidates_; }
    const QList<Entry>& Chosen() const { return chosen_; }

    // ">" and "<": moves the entry at `index` to its sorted place on the other side; false (nothing
    // moved) when there is no such entry.
    bool Choose(int index);
    bool Unchoose(int index);
    // ">>" and "<<": moves every entry to the other side.
    void ChooseAll();
    void UnchooseAll();

    // The IDs chosen for printing, ascending.
    QStringList ChosenIds() const;

private:
    QList<Entry> candidates_;
    QList<Entry> chosen_;
};

// The number of copies a copies text holds, read as a typed integer; throws ConversionError
// ("'%1' は整数ではありません") for a text that is not a whole number.
int PayslipCopiesValue(const QString& text);

// The month as the question names it: a bonus text as it is, a month number followed by "月".
QString PayslipMonthText(const QString& monthText);

// The question asked before the payslips of `count` employees are printed.
QString PayslipQuestion(const QString& categoryText, const QString& yearText, const QString& monthText, int count);

}  // namespace kestrow
