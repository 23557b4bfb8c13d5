/*
 * Turns the 22 fixed-pay texts into a pay record and back, and finds or deletes such a record in
 * the file KestrowDatPath names. Building and showing share one index mapping, so a text returns
 * to the position it came from, except that "0" comes back empty. Finding and deleting share one
 * predicate. The average works apart from these, on a yearly pay file that it only reads.
 */
#include "FixedPayData.h"

#include "Errors.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "TextFormats.h"

#include <QHash>
#include <algorithm>

namespace kestrow {

namespace {

const QByteArray SaveMonth = QByteArrayLiteral("Save");

// Values 1 to 11 and 13 to 23 of a pay record, for the 22 fixed-pay texts.
int valueNumber(int index) { return index < 11 ? index + 1 : index + 2; }

bool isFixedPayOf(const PayRecord& r, int32_t id) { return r.id == id && r.month.bytes == SaveMonth; }

}  // namespace

bool HourlyWageFits(const QString& wageText) { return DigitsOnly(wageText).size() <= HourlyWageDigits; }

FixedPayRecord BuildFixedPayRecord(const QString& category, const QString& idText, const FixedPayValues& values,
                                   const QString& wageText) {
    // Only an ID from "001" to "999" names an employee the windows can find again.
    bool threeDigits = idText.size() == 3;
    // Compares with ASCII digits, so full-width digits are refused too.
    for (const QChar c : idText) threeDigits = threeDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!threeDigits || idText == QLatin1String("000"))
        throw ConversionError(QStringLiteral("'%1' は ID ではありません。ID は 001 から 999 までの3桁の数字です").arg(idText));
    FixedPayRecord record;
    record.category.setText(category);
    record.id = IdNumber(idText);
    // Cuts without an error: digits "12345" would be kept as "1234", so HourlyWageFits has to be
    // asked beforehand.
    record.year.setText(DigitsOnly(wageText).left(HourlyWageDigits));
    record.month.setBytes(SaveMonth);
    for (int i = 0; i < FixedPayValueCount; ++i) {
        const QString& text = values[size_t(i)];
        // Index 10 goes to value 11 and index 11 to value 13; value 12, the pay total, is never
        // set here.
        record.setValue(valueNumber(i), text == QLatin1String("0") ? QString() : text);
    }
    return record;
}

FixedPayValues FixedPayFieldTexts(const FixedPayRecord& record) {
    FixedPayValues texts;
    for (int i = 0; i < FixedPayValueCount; ++i) texts[size_t(i)] = record.value(valueNumber(i));
    return texts;
}

std::optional<FixedPayRecord> FindFixedPayRecord(int32_t id) {
    return RecordFile::findFirst<PayRecord>(KestrowDatPath(), [&](const PayRecord& r) { return isFixedPayOf(r, id); });
}

bool DeleteFixedPayRecord(int32_t id) {
    return RecordFile::deleteFirst<PayRecord>(KestrowDatPath(), [&](const PayRecord& r) { return isFixedPayOf(r, id); });
}

std::optional<int32_t> MayToJulyAverage(const QString& yearText, int32_t id) {
    try {
        CheckYearText(yearText);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    const QList<PayRecord> records = RecordFile::readAll<PayRecord>(PayFilePath(yearText));
    int64_t sum = 0;
    int count = 0;
    for (const PayRecord& r : records) {
        // A one-byte month also keeps "Save" records out.
        if (r.id != id || r.month.bytes.size() != 1) continue;
        const int32_t month = ParseAmount(r.month.text());
        if (month < 5 || month > 7) continue;
        sum += ParseAmount(r.value(12));
        // Counts records, not months: a missing month doesn't lower the average, and a month
        // present twice weighs double.
        ++count;
    }
    if (count == 0) return std::nullopt;
    // Totals 200000 and 200001 give 200000.5, handed to Round as 200000.5001, just above the half.
    return Round(double(sum) / count + 0.0001);
}

}  // namespace kestrow
