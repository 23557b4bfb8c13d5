/*
 * Builds, totals and edits the payroll grid from fixed-size file records. Column 0 and row 0 hold
 * the headings, so the Qt model shows the other cells with indexes one lower. A view is made by
 * resetting the grid, finding the special rows by their heading texts, checking the choices in
 * panel, and attaching record images to columns, whose cells are decoded when they are read.
 * Totals are then written as text into columns that are again found by heading. Structural changes
 * run inside nested Batch objects, so that attached views get one model reset for the whole
 * rebuild.
 */
#include "DataTableModel.h"

#include "Codec.h"
#include "EmployeeLookup.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "RecordScan.h"
#include "Records.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QByteArrayView>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrow {

namespace {

// These texts are written into row 0 and column 0 and later compared to find the same rows and
// columns again, so the writer and the finder must share one constant.
const QString TotalHeading = QStringLiteral("合計");
const QString PersonMark = QStringLiteral("殿");
const QString BonusText = QStringLiteral("賞与");
const QString YearEndText = QStringLiteral("年調");
const QString MonthMark = QStringLiteral("月");
const QString FixedPayText = QStringLiteral("固定給");
const QString CaptionPrefix = QStringLiteral("Data - ");

const QString PayTotalHeading = QStringLiteral("《支給額合計》");
const QString DeductTotalHeading = QStringLiteral("《控除額合計》");
const QString NetPayHeading = QStringLiteral("《差引支給額》");
const QString TaxableHeading = QStringLiteral("控除後の課税額");
const QString OvertimeHeading = QStringLiteral("時間外労働");
const QString WorkHoursHeading = QStringLiteral("労働時間");
const QString WorkDaysHeading = QStringLiteral("労働日数");
const QString AbsenceHeading = QStringLiteral("欠勤日数");
const QString PaidLeaveHeading = QStringLiteral("有給消化日数");
const QString PaidLeaveYearHeading = QStringLiteral("有給消化累計");
const QString HealthHeading = QStringLiteral("健康保険");
const QString PensionHeading = QStringLiteral("厚生年金");

const QString FirstHalfHeading = QStringLiteral("1～6月計");
const QString AllMonthsHeading = QStringLiteral("1～12月計");
const QString BonusTotalHeading = QStringLiteral("賞与合計");
const QString YearTotalHeading = QStringLiteral("年間合計");

// The loaders compare rowCount_ with WorkRows exactly, so a grid that has lost a row takes no
// work-day records until ResetGrid has restored the count.
constexpr int WorkRows = 32;   // rows 0 to 31 with the four work-day rows
constexpr int PlainRows = 28;  // rows 0 to 27

// The 22 columns of one employee's year.
QStringList PersonYearHeadings() {
    // The positions matter: months are columns 1 to 12, bonuses 13 to 17, the half-year and
    // twelve-month sums 18 and 19, the bonus sum 20, year-end 21 and the year total 22.
    // LoadPersonYear and ShowPersonView use these numbers directly.
    QStringList h;
    for (int m = 1; m <= 12; ++m) h << QString::number(m) + MonthMark;
    for (int b = 1; b <= 5; ++b) h << BonusText + QString::number(b);
    h << FirstHalfHeading << AllMonthsHeading << BonusTotalHeading << YearEndText << YearTotalHeading;
    return h;
}

// ---- Raw record fields, read in place -------------------------------------------------------

// The bytes of a length-prefixed text of capacity `cap` at `off` (length clamped to the capacity).
QByteArrayView StrView(const char* image, int off, int cap) {
    // The length byte is read unsigned, so a damaged length such as 200 in a field of 14 is cut to
    // 14 and never turns negative. The view points into the image and lives no longer than it.
    int n = static_cast<unsigned char>(image[off]);
    if (n > cap) n = cap;
    return QByteArrayView(image + off + 1, n);
}

QString FieldText(const char* image, int off, int cap) {
    const QByteArrayView v = StrView(image, off, cap);
    // Bytes below 0x80 stand for the same characters in code page 932, so a plain ASCII field
    // needs no converter. The other branch wraps the bytes without copying them, which is enough
    // for the length of the decode call.
    bool ascii = true;
    for (char c : v)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return QString::fromLatin1(v.data(), v.size());
    return Codec::decode(QByteArray::fromRawData(v.data(), v.size()));
}

int32_t IntAt(const char* image, int off) { return RecordBytes::readInt32(image, off); }

// Offsets of the pay record (category 0, ID 4, year 8, month 13, value k at 20 + 15 (k - 1)) and
// the work-day record (ID 0, year 4, month 9, the four day texts at 16, 22, 28, 34).
constexpr int PayCategory = 0, PayId = 4, PayMonth = 13, PayValues = 20, PayValueStride = 15;
constexpr int WorkId = 0, WorkMonth = 9;
// Indexed by grid row minus 28, so row 28 reads the text at byte 16 and row 31 the one at byte 34.
constexpr int WorkDays[4] = {16, 22, 28, 34};

// k counts from 1 and equals the grid row: value 1 starts at byte 20, value 27 at 20 + 15 × 26 =
// 410. The stride is one length byte plus 14 characters.
QString PayValue(const char* image, int k) { return FieldText(image, PayValues + PayValueStride * (k - 1), 14); }

#if defined(__SSE2__)
// An amount text in the form FormatThousands gives, read sixteen bytes at a time: digits grouped by
// three from the right with a comma between the groups. Byte lane p of the sixteen bytes that end
// with the text holds the character 15 - p places before its last one; commas belong in lanes 4, 8
// and 12. For each count m of digits and commas (0 to 14): the largest value each lane may hold after
// the exclusive or with GroupedPattern (9 for a digit, 0 for a comma, anything before the text), and
// the lanes of its digits.
struct GroupedLanes {
    alignas(16) unsigned char limit[15][16];
    alignas(16) unsigned char digits[15][16];
};
// Fills the tables at compile time. For "1,234" (m = 5) the text covers lanes 11 to 15: lane 12
// must be a comma, lanes 11 and 13 to 15 may hold up to 9, and the lanes before 11 accept anything
// because their limit is 0xFF.
constexpr GroupedLanes MakeGroupedLanes() {
    GroupedLanes t{};
    for (int m = 0; m <= 14; ++m)
        for (int p = 0; p < 16; ++p) {
            const bool inText = p >= 16 - m;
            const bool comma = p == 4 || p == 8 || p == 12;
            t.limit[m][p] = !inText ? 0xFF : comma ? 0 : 9;
            t.digits[m][p] = inText && !comma ? 0xFF : 0;
        }
    return t;
}
constexpr GroupedLanes Grouped = MakeGroupedLanes();

// The value of the m (1 to 14) digits and commas that end at `end` when they are grouped as above;
// false for any other text. The 16 bytes before `end` must be readable. A text of this form reads
// as TotalAmount reads it: the commas are passed over, the digits make the number.
[[gnu::always_inline]] inline bool GroupedAmount(const unsigned char* end, int m, uint64_t& value) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    const __m128i pattern = _mm_setr_epi8('0', '0', '0', '0', ',', '0', '0', '0', ',', '0', '0', '0', ',', '0', '0', '0');
    // A digit becomes its value, a comma in its place 0.
    const __m128i x = _mm_xor_si128(v, pattern);
    const __m128i limit = _mm_load_si128(reinterpret_cast<const __m128i*>(Grouped.limit[m]));
    // The minimum equals x just where x is within its limit, and all sixteen lanes must agree. A
    // blank becomes 0x10 and ":" becomes 10 after the exclusive or, both above 9, so they fail in
    // a digit's lane; a digit where a comma belongs fails against 0.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, limit), x)) != 0xFFFF) return false;
    // Clears the bytes before the text, which belong to other data or to the minus sign, so they
    // cannot enter the sum.
    const __m128i digits = _mm_and_si128(x, _mm_load_si128(reinterpret_cast<const __m128i*>(Grouped.digits[m])));
    // Each group of three (lanes 4g + 1 to 4g + 3) as a number, then two groups as one.
    const __m128i zero = _mm_setzero_si128();
    // The first multiplication gives hundreds and "tens plus ones" as separate sums; the second
    // scales both by 1000 or by 1, and the shuffle adds neighbours. For "1,234,567" the upper half
    // becomes 1 and the lower half 234 × 1000 + 567 = 234567, so the value is 1 × 1000000 + 234567
    // = 1234567.
    const __m128i weights = _mm_setr_epi16(0, 100, 10, 1, 0, 100, 10, 1);
    const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), weights);
    const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), weights);
    const __m128i q = _mm_madd_epi16(_mm_packs_epi32(lo, hi), _mm_setr_epi16(1000, 1000, 1, 1, 1000, 1000, 1, 1));
    const __m128i r = _mm_add_epi32(q, _mm_shuffle_epi32(q, _MM_SHUFFLE(2, 3, 0, 1)));
    const uint64_t high = uint32_t(_mm_cvtsi128_si32(r));                    // groups 3 and 2
    const uint64_t low = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(r, 8)));  // groups 1 and 0
    value = high * 1000000 + low;
    return true;
}
#endif

// Whole yen of value k of a pay record image for the totals, read in place as TotalAmount reads the
// field's text (leading blanks ignored, digits and separators, a leading minus); false when the text
// needs TotalAmount itself (a character beyond ASCII, an amount beyond 32 bits, a lone minus after
// blanks), which may say "無効な入力です".
[[gnu::always_inline]] inline bool PayFieldAmountInPlace(const char* image, int k, int32_t& amount) {
    const auto* field = reinterpret_cast<const unsigned char*>(image + PayValues + PayValueStride * (k - 1));
    const int n = std::min<int>(field[0], 14);
    // An empty field is a valid zero. After a false return the amount carries no meaning, and the
    // caller must read the text another way.
    amount = 0;
    if (n == 0) return true;
    const unsigned char* s = field + 1;
    uint64_t value = 0;
    bool negative = false;
#if defined(__SSE2__)
    // The 16 bytes before the end of the text start inside the record (a field starts at byte 21 or later).
    negative = s[0] == '-';
    // The minus is left out of the count: "-1,234" has n = 6 and is tested with m = 5, the sign
    // falling in a lane that accepts anything. A lone "-" would give m = 0 and is kept out by the
    // comparison.
    if (n > int(negative) && GroupedAmount(s + n, n - int(negative), value)) {
        // The magnitude is compared, so an amount of -2,147,483,648 also goes to TotalAmount
        // instead of being converted here.
        if (value > uint64_t(INT32_MAX)) return false;
        amount = static_cast<int32_t>(negative ? -int64_t(value) : int64_t(value));
        return true;
    }
#endif
    // Reached by texts that are not neatly grouped, such as "1234" or "  500". The sign is looked
    // for again after the blanks, because the test above looked at the very first byte.
    int i = 0;
    while (i < n && s[i] == ' ') ++i;
    negative = i < n && s[i] == '-';
    // At most 14 digits: the value cannot overflow before it is looked at.
    int digits = 0;
    for (int j = i; j < n; ++j) {
        const unsigned c = s[j];
        if (c >= 0x80) return false;
        // A character below "0" wraps around to a huge unsigned number, so one comparison sorts
        // out everything that is not a digit. Such characters are passed over like commas.
        const unsigned d = c - unsigned('0');
        if (d < 10) {
            value = value * 10 + d;
            ++digits;
        }
    }
    // The same rule as in TotalAmount: an empty or wordy text and a lone "-" count as 0, while a
    // minus followed by something without digits is left to TotalAmount.
    if (digits == 0) return !(negative && n - i > 1);
    if (value > uint64_t(INT32_MAX)) return false;
    amount = static_cast<int32_t>(negative ? -int64_t(value) : int64_t(value));
    return true;
}

// Both ways must give the same number; the text is made just for the fields that the in-place
// reading turns down.
int32_t PayFieldAmount(const char* image, int k) {
    int32_t amount;
    if (PayFieldAmountInPlace(image, k, amount)) return amount;
    return TotalAmount(PayValue(image, k));
}

// The ID texts "000" to "999", made once: a view of every employee shares them instead of making
// a text for each column.
const QString* ThreeDigitIds() {
    static const std::vector<QString> ids = [] {
        std::vector<QString> v;
        v.reserve(1000);
        for (int id = 0; id < 1000; ++id) {
            const char16_t digits[3] = {char16_t(u'0' + id / 100), char16_t(u'0' + id / 10 % 10), char16_t(u'0' + id % 10)};
            v.emplace_back(reinterpret_cast<const QChar*>(digits), 3);
        }
        return v;
    }();
    return ids.data();
}

// The three-digit ID text of an ID number, as FormatId3 gives it.
QString IdText(int32_t id) {
    // The shared table has places 0 to 999, so any other number must be formatted separately
    // instead of being used as an index.
    if (id < 0 || id > 999) return FormatId3(id);
    return ThreeDigitIds()[id];
}

// The number of an ID field's bytes when they are three ASCII digits, else -1.
int ThreeDigitNumber(QByteArrayView id) {
    // "042" gives 42. IDs with blanks, letters or fewer than three characters give -1 and are
    // looked up by their bytes instead.
    if (id.size() != 3) return -1;
    const unsigned a = static_cast<unsigned char>(id[0]) - unsigned('0');
    const unsigned b = static_cast<unsigned char>(id[1]) - unsigned('0');
    const unsigned c = static_cast<unsigned char>(id[2]) - unsigned('0');
    if (a > 9 || b > 9 || c > 9) return -1;
    return int(a * 100 + b * 10 + c);
}

// The code page 932 form of a text compared with a record field; none for a text no record holds.
std::optional<QByteArray> KeyBytes(const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    // ASCII characters are single bytes of the same value in code page 932, so the converter is
    // skipped for them, as with the month numbers.
    if (ascii) return text.toLatin1();
    return Codec::tryEncode(text);
}

// A key that could not be encoded matches nothing, not even an empty field, whereas an empty key
// matches an empty field. The first bytes are compared before memcmp, which spares the call for
// records that differ there.
bool Matches(QByteArrayView field, const std::optional<QByteArray>& key) {
    return key && field.size() == key->size() && (field.isEmpty() || field.front() == key->front()) && std::memcmp(field.data(), key->constData(), size_t(field.size())) == 0;
}

// The files a view reads, each read once.
QByteArray ReadPayFile(const QString& year) { return RecordFile::readWholeRecords(PayFilePath(year), PayRecord::Size); }
QByteArray ReadWorkFile(const QString& year) {
    return RecordFile::readWholeRecords(WorkFilePath(year), WorkRecord::Size);
}

// Looks at each whole record image of a record file while the file is read, piece by piece, so that
// each image is at hand in the cache (see FileUtil::readInPieces); `look` copies what it keeps. A file
// that ends in a part of a record is read once more the usual way, which reports the part, and its
// records are looked at anew from that read after `restart`.
template <class Look, class Restart>
void ScanRecordFile(const QString& path, int recordSize, Look&& look, Restart&& restart) {
    const qint64 bytes = FileUtil::readInPieces(FileUtil::resolvePath(path), FileUtil::MaxRecordFileBytes, recordSize,
                                                [&](QByteArrayView piece) {
                                                    const char* p = piece.data();
                                                    // The images lie in a buffer that belongs to the
                                                    // reading, so `look` must not keep the pointers it
                                                    // is given.
                                                    for (qsizetype at = 0; at + recordSize <= piece.size(); at += recordSize)
                                                        look(p + at);
                                                });
    if (bytes % recordSize == 0) return;
    // All whole records are handed over a second time below. Without this call they would be taken
    // twice and counted twice in the sums.
    restart();
    const QByteArray whole = RecordFile::readWholeRecords(path, recordSize);
    for (qsizetype at = 0; at < whole.size(); at += recordSize) look(whole.constData() + at);
}

// An ID text of at most three bytes as one number (its bytes and its length), for the look-ups of a
// view; none for a longer text, which no ID field holds.
std::optional<quint32> IdKey(QByteArrayView id) {
    if (id.size() > 3) return std::nullopt;
    // The length goes into the top byte, so a short ID cannot equal a longer one that ends in a
    // zero byte. "012" becomes 0x03323130: length 3, then the bytes from last to first.
    quint32 key = quint32(id.size()) << 24;
    for (qsizetype i = 0; i < id.size(); ++i) key |= quint32(static_cast<unsigned char>(id[i])) << (8 * i);
    return key;
}

std::optional<quint32> IdKey(const QString& idText) {
    const auto bytes = KeyBytes(idText);
    return bytes ? IdKey(QByteArrayView(*bytes)) : std::nullopt;
}

// Names of "Name.Dat" by ID text, the first record of an ID winning (as the name look-up finds it).
struct NameIndex {
    // The index answers with offsets into these bytes, so the two must be kept and passed on
    // together.
    QByteArray bytes;
    RecordScan::IdIndex first;
};
NameIndex ReadNames() {
    QByteArray bytes = RecordFile::readWholeRecords(NameFilePath(), NameRecord::Size);
    // The index has to be built before the bytes are moved into the result.
    RecordScan::IdIndex first(bytes, NameRecord::Size, RecordScan::NameField::Id);
    return {std::move(bytes), std::move(first)};
}

// An ID that cannot be encoded and an ID without a record both give an empty name, so the column
// stays and has no heading.
QString NameOf(const NameIndex& names, const QString& idText) {
    const auto key = KeyBytes(idText);
    if (!key) return QString();
    const qsizetype at = names.first.find(QByteArrayView(*key));
    return at < 0 ? QString() : FieldText(names.bytes.constData() + at, 4, 20);
}

// The first work-day record of each ID text for one month text: the offset of its image.
using WorkIndex = QHash<quint32, qsizetype>;
WorkIndex WorkRecordsOfMonth(const QByteArray& work, const std::optional<QByteArray>& month) {
    WorkIndex first;
    for (qsizetype at = 0; at < work.size(); at += WorkRecord::Size) {
        const char* p = work.constData() + at;
        if (!Matches(StrView(p, WorkMonth, 6), month)) continue;
        // StrView cuts the ID to three bytes, so IdKey has a value here and can be dereferenced.
        const quint32 id = *IdKey(StrView(p, WorkId, 3));
        // QHash::insert would replace an earlier entry; the test keeps the first record of an ID.
        if (!first.contains(id)) first.insert(id, at);
    }
    return first;
}

std::optional<qsizetype> WorkOf(const WorkIndex& index, const QString& idText) {
    const auto key = IdKey(idText);
    if (!key) return std::nullopt;
    const auto at = index.constFind(*key);
    if (at == index.constEnd()) return std::nullopt;
    return *at;
}

// The platform's case-insensitive text comparison.
int CompareText(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

void SortIds(QStringList& ids) {
    const auto less = [](const QString& a, const QString& b) { return CompareText(a, b) < 0; };
    if (std::is_sorted(ids.begin(), ids.end(), less)) return;  // the file is often in ID order
    // Stable, so IDs that compare equal keep their file order.
    std::stable_sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
}

// Restores the normal cursor when a rebuild ends, also when it stops with an error.
class BusyScope {
public:
    // The signals are not counted. When one scope lies inside another, as with ShowMonthView and
    // LoadMonthTable, a receiver gets true twice and then false twice.
    explicit BusyScope(DataTableModel& m) : m_(m) { emit m_.Busy(true); }
    ~BusyScope() { emit m_.Busy(false); }

private:
    DataTableModel& m_;
};

}  // namespace

// ---- Amounts of the totals -------------------------------------------------------------------

int32_t TotalAmount(const QString& text) {
    // SortColumnsDescending pads amounts with blanks on the left, so the sign and digits may start
    // further in.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' ')) ++start;
    const QStringView t = QStringView(text).mid(start);
    // The common case, read in place: digits with separators, an optional leading minus.
    int64_t value = 0;
    bool digits = false;
    for (QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            value = value * 10 + (c.unicode() - u'0');
            // Tested after each digit, so the 64-bit value cannot overflow however long the text
            // is.
            if (value > INT32_MAX) return ParseAmount(t.toString());  // says "無効な入力です"
        }
    }
    // Just a leading minus counts as a sign; everything else that is no digit is passed over.
    // "-1,500" gives -1500. Without digits, an empty text or a lone "-" gives 0.
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (!digits) return negative && t.size() > 1 ? ParseAmount(t.toString()) : 0;
    return static_cast<int32_t>(negative ? -value : value);
}

// ---- Columns -------------------------------------------------------------------------------

QString DataTableModel::Column::get(int row) const {
    // A lazy cell lives in the record image, and whatever cells holds at that row is out of date.
    // Rows 1 to 27 are values of the pay record, rows 28 to 31 the four texts of the work-day
    // record.
    if (!isLazy(row)) return cells.at(row);
    if (row <= 27) return PayValue(pay.constData() + payAt, row);
    return FieldText(work.constData() + workAt, WorkDays[row - 28], 5);
}

void DataTableModel::Column::set(int row, const QString& text) {
    cells[row] = text;
    // Row 0 is left out on purpose: ResetGrid uses the two flags to decide what to clear, and it
    // clears from row 1 down.
    if (row > 0) {
        blank = false;
        written = true;
    }
    // From now on the cell's own text counts and no longer the record's. The mask has 64 bits, and
    // shifting by 64 or more is undefined.
    if (row < 64) lazy &= ~(quint64(1) << row);
}

// The byte array is shared, not copied, so many columns can point into one buffer with an offset
// each. Marking the rows lazy puts the record's values in front of any text in cells; calling this
// again replaces the earlier record.
void DataTableModel::Column::fromPay(const QByteArray& file, qsizetype at) {
    pay = file;
    payAt = at;
    blank = false;
    for (int r = 1; r <= PayRecord::ValueCount && r < cells.size(); ++r) lazy |= quint64(1) << r;
}

void DataTableModel::Column::fromWork(const QByteArray& file, qsizetype at) {
    work = file;
    workAt = at;
    blank = false;
    for (int r = 28; r <= 31 && r < cells.size(); ++r) lazy |= quint64(1) << r;
}

// Lazy bits and field positions go by the original row numbers. Before rows move, the values must
// become plain text, or a shifted row would read its neighbour's field. Afterwards the images are
// no longer needed and are let go.
void DataTableModel::Column::materialize() {
    for (int r = 0; r < cells.size() && lazy != 0; ++r)
        if (isLazy(r)) set(r, get(r));
    pay.clear();
    work.clear();
}

int32_t DataTableModel::Column::amount(int row) const {
    // Pay fields still in the image are added up from their bytes, without making a text for each
    // cell; all other cells go through their text.
    if (!isLazy(row) || row > 27) return TotalAmount(get(row));
    return PayFieldAmount(pay.constData() + payAt, row);
}

int32_t DataTableModel::CellAmount(int col, int row) const {
    // A position outside the grid counts as 0, so sums can run over missing cells.
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return 0;
    return cols_.at(col).amount(row);
}

// ---- The grid --------------------------------------------------------------------------------

DataTableModel::DataTableModel(QObject* parent) : QAbstractTableModel(parent) {
    cols_ = {Column(1), Column(1)};
    // The two columns start with one cell each; this brings them to full height.
    SetRowCount(ShowWorkData ? WorkRows : PlainRows);
}

// The order of this list is the order in which the month spin buttons move: "1" to "12", the five
// bonuses, year-end, fixed pay.
const QStringList& DataTableModel::MonthItems() {
    static const QStringList items = [] {
        QStringList m;
        for (int k = 1; k <= 12; ++k) m << QString::number(k);
        for (int b = 1; b <= 5; ++b) m << BonusText + QString::number(b);
        m << YearEndText << FixedPayText;
        return m;
    }();
    return items;
}

bool DataTableModel::IsProtectedHeading(const QString& heading) {
    // RecalcColumns computes nothing unless the rows of the pay total and the deduction total can
    // be found by these headings.
    return heading == PayTotalHeading || heading == DeductTotalHeading || heading == U("基本給") ||
           heading == U("所得税") || heading == NetPayHeading;
}

DataTableModel::Batch::Batch(DataTableModel& m) : m_(m) {
    // Batches nest: the outermost one begins the reset and ends it, and while the count is above 0
    // changed() sends no signals for single cells.
    if (m_.batch_++ == 0) m_.beginResetModel();
}

DataTableModel::Batch::~Batch() {
    if (--m_.batch_ == 0) {
        m_.endResetModel();
        // Cell (0, 0) has no index or header section in the model, so the reset does not announce
        // it and it needs a signal of its own.
        emit m_.CornerChanged();
    }
}

void DataTableModel::SetColCount(int n) {
    // Column 0 with the row headings stays, whatever number is asked for.
    if (n < 1) n = 1;
    if (n == ColCount()) return;
    Batch b(*this);
    if (ColCount() > n) cols_.erase(cols_.begin() + n, cols_.end());
    while (ColCount() < n) cols_.append(Column(rowCount_));
}

void DataTableModel::SetRowCount(int n) {
    if (n < 1) n = 1;
    // The real height of column 0 is tested too, because rowCount_ may already equal n while the
    // columns have yet to be resized.
    if (n == rowCount_ && !cols_.isEmpty() && cols_.first().cells.size() == n) return;
    Batch b(*this);
    rowCount_ = n;
    for (Column& col : cols_) {
        // Without this, a lazy bit could remain set for a row that has been cut off.
        col.materialize();
        col.cells.resize(n);
    }
}

QString DataTableModel::Cell(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return QString();
    return cols_.at(col).get(row);
}

void DataTableModel::SetCell(int col, int row, const QString& text) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return;
    Column& column = cols_[col];
    // A lazy cell is written even when the stored text looks equal, since that text is not what
    // the cell shows. Otherwise an unchanged text sends no signal.
    if (!column.isLazy(row) && column.cells.at(row) == text) return;
    column.set(row, text);
    changed(col, row);
}

void DataTableModel::changed(int col, int row) {
    // Inside a batch the model is being reset, which makes signals for single cells needless.
    if (batch_ > 0) return;
    if (col == 0 && row == 0) {
        emit CornerChanged();
    } else if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    } else if (col == 0) {
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else {
        // Model indexes are one lower than grid positions: cell (3, 5) is model row 4, column 2.
        const QModelIndex i = index(row - 1, col - 1);
        emit dataChanged(i, i);
    }
}

void DataTableModel::RemoveColumnShift(int col) {
    if (col < 0 || col >= ColCount()) return;
    Batch b(*this);
    cols_.removeAt(col);
    // The column count stays the same, with an empty column added at the right end. DeleteColumns
    // removes these empty ones when it has finished shifting.
    cols_.append(Column(rowCount_));
}

void DataTableModel::RemoveRowShift(int row) {
    if (row < 0 || row >= rowCount_) return;
    Batch b(*this);
    for (Column& c : cols_) {
        // See materialize: a lazy value is found by its row number, which changes here.
        c.materialize();
        c.cells.removeAt(row);
        c.cells.append(QString());
    }
}

// The kind of view is read from the corner text, which ShowPersonView ends with the mark. The
// single-month view of one employee has the month there and therefore does not count.
bool DataTableModel::IsPersonView() const { return Cell(0, 0).contains(PersonMark); }

// ---- Row headings, reset, special rows ---------------------------------------------------------

void DataTableModel::SetRowHeadings() {
    Batch b(*this);
    CategoryKey = U("区分") + panel.category;
    LoadItemNames();
    SetCell(0, 1, U("基本給"));
    // Rows 2 to 10 take ItemNames 1 to 9 and rows 17 to 23 take 15 to 21; the fixed headings of
    // rows 11 to 16 lie between them.
    for (int r = 2; r <= 10; ++r) SetCell(0, r, ItemNames[r - 1]);
    SetCell(0, 11, U("非課税通勤手当"));
    SetCell(0, 12, PayTotalHeading);
    SetCell(0, 13, HealthHeading);
    SetCell(0, 14, PensionHeading);
    SetCell(0, 15, U("雇用保険"));
    SetCell(0, 16, U("所得税"));
    for (int r = 17; r <= 23; ++r) SetCell(0, r, ItemNames[r - 2]);
    SetCell(0, 24, DeductTotalHeading);
    SetCell(0, 25, NetPayHeading);
    SetCell(0, 26, TaxableHeading);
    // Depends on the heading of row 2, so it must follow the loop that sets it.
    SetCell(0, 27, Cell(0, 2) == U("時間外手当") ? OvertimeHeading : WorkHoursHeading);
    if (rowCount_ == WorkRows) {
        SetCell(0, 28, WorkDaysHeading);
        SetCell(0, 29, AbsenceHeading);
        SetCell(0, 30, PaidLeaveHeading);
        SetCell(0, 31, PaidLeaveYearHeading);
    }
}

void DataTableModel::setGenericHeadings() {
    SetCell(0, 1, U("基本給"));
    SetCell(0, 2, U("時間手当"));
    static const char* const payDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８"};
    // Item names belong to a category, so a grid of all categories gets numbered ones. Row 3 is
    // item 1 and row 10 item 8; in the deductions row 17 is item 1 and row 23 item 7. The fixed
    // headings between them are left as they are.
    for (int r = 3; r <= 10; ++r) SetCell(0, r, U("支給項目") + U(payDigits[r - 3]));
    for (int r = 17; r <= 23; ++r) SetCell(0, r, U("控除項目") + U(payDigits[r - 17]));
    SetCell(0, 27, OvertimeHeading);
    if (rowCount_ == WorkRows) {
        SetCell(0, 28, WorkDaysHeading);
        SetCell(0, 29, AbsenceHeading);
        SetCell(0, 30, PaidLeaveHeading);
        SetCell(0, 31, PaidLeaveYearHeading);
    }
}

void DataTableModel::ResetGrid() {
    Batch b(*this);
    emit CurrentCellRequested(1, 1);
    if (ShowWorkData && rowCount_ != WorkRows) {
        SetRowCount(WorkRows);
        // Rows that have just been added, or restored after a deletion, have no headings yet.
        SetRowHeadings();
    } else if (!ShowWorkData && rowCount_ != PlainRows) {
        SetRowCount(PlainRows);
        SetRowHeadings();
    }
    for (int c = 1; c < ColCount(); ++c) {
        Column& col = cols_[c];
        if (col.blank && col.employeeId.isEmpty() && col.employeeHeading.isEmpty()) continue;  // cleared already
        // Clearing the mask empties all cells read from a record at once. Single cells need
        // emptying just where set() has written text below row 0. Row 0 itself is kept, and the
        // loaders overwrite it.
        col.lazy = 0;
        col.pay = QByteArray();
        col.work = QByteArray();
        col.employeeId.clear();
        col.employeeHeading.clear();
        if (col.written) {
            for (int r = 1; r < rowCount_; ++r)
                if (!col.cells.at(r).isNull()) col.cells[r] = QString();
            col.written = false;
        }
        col.blank = true;
    }
}

QString DataTableModel::ColumnEmployeeId(int col) const {
    if (col < 1 || col >= ColCount()) return QString();
    const Column& c = cols_.at(col);
    // The ID is valid as long as row 0 still reads as it did when the ID was stored; once the
    // heading is edited, the column counts as having none.
    return !c.employeeId.isEmpty() && c.get(0) == c.employeeHeading ? c.employeeId : QString();
}

void DataTableModel::setColumnEmployee(int col, int32_t id) {
    Column& c = cols_[col];
    c.employeeId = FormatId3(id);
    // Remembers the heading as it is now, so the name must be in row 0 before this is called.
    c.employeeHeading = c.get(0);
}

void DataTableModel::FindSpecialRows() {
    // 0 means "not found", which works because row 0 is the heading row.
    PayTotalRow = DeductTotalRow = NetPayRow = TaxableRow = HoursRow = 0;
    WorkDaysRow = AbsenceRow = PaidLeaveRow = 0;
    // Runs from the bottom up, so with a repeated heading the topmost row is kept.
    for (int r = rowCount_ - 1; r >= 1; --r) {
        const QString& h = cols_.at(0).cells.at(r);
        if (h == PayTotalHeading) PayTotalRow = r;
        if (h == DeductTotalHeading) DeductTotalRow = r;
        if (h == NetPayHeading) NetPayRow = r;
        if (h == TaxableHeading) TaxableRow = r;
        if (h == OvertimeHeading || h == WorkHoursHeading) HoursRow = r;
        if (ShowWorkData) {
            if (h == WorkDaysHeading) WorkDaysRow = r;
            if (h == AbsenceHeading) AbsenceRow = r;
            if (h == PaidLeaveHeading) PaidLeaveRow = r;
        }
    }
}

void DataTableModel::FindInsuranceRows() {
    HealthRow = PensionRow = 0;
    for (int r = rowCount_ - 1; r >= 1; --r) {
        const QString& h = cols_.at(0).cells.at(r);
        if (h == HealthHeading) HealthRow = r;
        if (h == PensionHeading) PensionRow = r;
    }
}

void DataTableModel::FindSubtotalColumns() {
    // 0 means that the column is absent, as in the month views or after it was deleted.
    FirstHalfCol = AllMonthsCol = BonusTotalCol = YearTotalCol = 0;
    if (!IsPersonView()) return;
    for (int c = 1; c < ColCount(); ++c) {
        const QString& h = cols_.at(c).cells.at(0);
        if (h == FirstHalfHeading) FirstHalfCol = c;
        if (h == AllMonthsHeading) AllMonthsCol = c;
        if (h == BonusTotalHeading) BonusTotalCol = c;
        if (h == YearTotalHeading) YearTotalCol = c;
    }
}

// ---- Month view ------------------------------------------------------------------------------

void DataTableModel::ShowMonthView() {
    Batch b(*this);
    ResetGrid();
    FindSpecialRows();
    // Fixed pay belongs to no year or month, so it is shown before the choices are checked.
    // RecalcColumns relies on the rows that FindSpecialRows has just found.
    if (panel.month == FixedPayText) {
        LoadFixedPayTable();
        RecalcColumns();
        SetCell(0, 0, FixedPayText);
        panel.caption = CaptionPrefix + FixedPayText;
        return;
    }
    // The grid has been cleared by now, so a refused choice leaves it empty and not with the
    // figures of an earlier one.
    if (!CheckCategoryYear() || !CheckMonth()) return;
    BusyScope busy(*this);
    LoadMonthTable();
    const QString& m = panel.month;
    // "3" becomes "3月", while "賞与1" and "年調" stay as they are.
    SetCell(0, 0, m.contains(BonusText) || m == YearEndText ? m : m + MonthMark);
    panel.caption = CaptionPrefix + Cell(0, 0);
}

void DataTableModel::LoadMonthTable() {
    Batch b(*this);
    BusyScope busy(*this);
    YearText = panel.year.left(4);
    // The columns beyond the first two go; the cleared ones among them are used again for the new
    // ones, as they are when new but for row 0.
    QList<Column> pool;
    if (ColCount() > 2) {
        pool.swap(cols_);
        cols_.append(std::move(pool[0]));
        cols_.append(std::move(pool[1]));
    } else {
        SetColCount(2);
    }
    qsizetype nextSpare = 2;
    const auto newColumn = [&] {
        // A spare must be blank, of the right height and without an employee. Those that do not
        // qualify are passed over for good, and a new column is made when none is left.
        while (nextSpare < pool.size()) {
            Column& col = pool[nextSpare++];
            if (col.blank && col.cells.size() == rowCount_ && col.employeeId.isEmpty() && col.employeeHeading.isEmpty()) {
                Column spare = std::move(col);
                spare.payAt = spare.workAt = 0;
                return spare;
            }
        }
        return Column(rowCount_);
    };
    SetCell(1, 0, QString());

    const auto month = KeyBytes(panel.month);
    const auto category = KeyBytes(panel.category);
    // AllCategoriesClicked sets categoryShown to false to have the records of all categories
    // taken.
    const bool all = !panel.categoryShown;
    // The records of the month, copied while the file is read (each one while it is in the cache):
    // the ID and the place of each image, in file order.
    struct Taken {
        int32_t id;
        qsizetype at;
    };
    std::vector<Taken> taken;
    QByteArray images;
    // The total column's sums of rows 1 to 26, added while each record is at hand. A field that
    // needs the full reading of its text (which may say "無効な入力です") is added after the scan, in
    // file order.
    const int sumRows = std::min(26, rowCount_ - 1);
    // Indexed by grid row, place 0 unused. The sums are 64 bits wide because many 32-bit amounts
    // are added.
    std::vector<int64_t> sums(static_cast<size_t>(std::max(sumRows, 0)) + 1, 0);
    std::vector<std::pair<qsizetype, int>> fullReading;
    ScanRecordFile(
        PayFilePath(YearText), PayRecord::Size,
        [&](const char* p) {
            if (!Matches(StrView(p, PayMonth, 6), month)) return;
            if (!all && !Matches(StrView(p, PayCategory, 1), category)) return;
            // Kept as an offset and not as a pointer, since a later append may move the buffer.
            const qsizetype at = images.size();
            taken.push_back({IntAt(p, PayId), at});
            images.append(p, PayRecord::Size);
            for (int r = 1; r <= sumRows; ++r) {
                int32_t amount;
                if (PayFieldAmountInPlace(p, r, amount))
                    sums[r] += amount;
                else
                    fullReading.emplace_back(at, r);
            }
        },
        [&] {
            // Everything the scan has gathered must go, because all records will be looked at
            // again.
            taken.clear();
            images.clear();
            fullReading.clear();
            std::fill(sums.begin(), sums.end(), 0);
        });
    for (const auto& [at, r] : fullReading) sums[r] += TotalAmount(PayValue(images.constData() + at, r));
    if (taken.empty()) {
        // Without records, column 1 itself becomes the total column, with zeros in the pay rows
        // and empty work-day rows.
        for (int r = 1; r < rowCount_; ++r) cols_[1].set(r, r <= 27 ? QStringLiteral("0") : QString());
        cols_[1].set(0, TotalHeading);
        return;
    }
    cols_.resize(1);
    cols_.reserve(static_cast<qsizetype>(taken.size()) + 2);
    // The ID of each column's record, beside the columns.
    std::vector<int32_t> ids;
    // ids[c - 1] belongs to column c. Whatever reorders the columns must reorder this list in the
    // same way.
    ids.reserve(taken.size());
    for (const Taken& t : taken) {
        Column col = newColumn();
        col.cells[0] = IdText(t.id);
        col.fromPay(images, t.at);
        cols_.append(std::move(col));
        ids.push_back(t.id);
    }
    taken = {};

    if (rowCount_ == WorkRows && ShowWorkData) {
        // The first work-day record of the month of each ID text, copied while the file is read:
        // three-digit IDs by their number, any other ID text by its bytes.
        QByteArray workImages;
        std::vector<qsizetype> firstOfNumber(1000, -1);
        QHash<quint32, qsizetype> firstOfOther;
        ScanRecordFile(
            WorkFilePath(YearText), WorkRecord::Size,
            [&](const char* p) {
                if (!Matches(StrView(p, WorkMonth, 6), month)) return;
                const QByteArrayView id = StrView(p, WorkId, 3);
                const int number = ThreeDigitNumber(id);
                if (number >= 0) {
                    if (firstOfNumber[size_t(number)] >= 0) return;
                    firstOfNumber[size_t(number)] = workImages.size();
                } else {
                    const quint32 key = *IdKey(id);
                    if (firstOfOther.contains(key)) return;
                    firstOfOther.insert(key, workImages.size());
                }
                workImages.append(p, WorkRecord::Size);
            },
            [&] {
                workImages.clear();
                std::fill(firstOfNumber.begin(), firstOfNumber.end(), -1);
                firstOfOther.clear();
            });
        // Row 0 still holds the ID text at this point, and the look-up of unusual IDs needs it.
        // The names replace it after the sorting.
        for (int c = 1; c < ColCount(); ++c) {
            const int32_t id = ids[size_t(c - 1)];
            qsizetype at = -1;
            if (id >= 0 && id <= 999) {
                at = firstOfNumber[size_t(id)];
            } else if (const auto key = IdKey(cols_[c].cells[0])) {
                at = firstOfOther.value(*key, -1);
            }
            if (at >= 0) cols_[c].fromWork(workImages, at);
        }
    }

    // Sorted by row 0, the ID texts: three-digit texts compare as their numbers.
    if (std::all_of(ids.begin(), ids.end(), [](int32_t id) { return id >= 0 && id <= 999; })) {
        if (!std::is_sorted(ids.begin(), ids.end())) {
            std::vector<int> order(ids.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
            // Sorts positions first and moves each column once. IDs 12, 3, 7 give the order 1, 2,
            // 0, so columns 2, 3 and 1 follow the heading column. Stable sorting keeps records
            // with the same ID in file order.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ids[size_t(a)] < ids[size_t(b)]; });
            QList<Column> sorted;
            sorted.reserve(ColCount() + 1);
            sorted.append(std::move(cols_[0]));
            std::vector<int32_t> sortedIds;
            sortedIds.reserve(ids.size());
            for (int i : order) {
                sorted.append(std::move(cols_[i + 1]));
                sortedIds.push_back(ids[size_t(i)]);
            }
            cols_ = std::move(sorted);
            ids = std::move(sortedIds);
        }
        const NameIndex names = ReadNames();
        for (int c = 1; c < ColCount(); ++c) {
            const int32_t id = ids[size_t(c - 1)];
            // The ID as the bytes of the name file, so 7 is looked up as "007" without making a
            // text first.
            const char digits[3] = {char('0' + id / 100), char('0' + id / 10 % 10), char('0' + id % 10)};
            const qsizetype at = names.first.find(QByteArrayView(digits, 3));
            Column& col = cols_[c];
            col.set(0, at < 0 ? QString() : FieldText(names.bytes.constData() + at, 4, 20));
            col.employeeId = IdText(id);
            // Copied after the name is set, so that ColumnEmployeeId finds the two equal.
            col.employeeHeading = col.cells.at(0);
        }
    } else {
        SortColumnsByRow(0);
        const NameIndex names = ReadNames();
        for (int c = 1; c < ColCount(); ++c) {
            // The number must be read before the next line replaces the ID text by the name.
            const int32_t id = IdNumber(cols_[c].cells[0]);
            cols_[c].set(0, NameOf(names, cols_[c].cells[0]));
            setColumnEmployee(c, id);
        }
    }
    const int last = ColCount() - 1;
    // With three employees, last is 3; the grid gets 5 columns, and the total stands in column 4.
    SetColCount(last + 2);
    SetCell(last + 1, 0, TotalHeading);
    // The sums were added during the scan, so the reordering of the columns does not affect them.
    for (int r = 1; r <= sumRows; ++r) SetCell(last + 1, r, FormatThousands64(sums[r]));
}

void DataTableModel::SortColumnsByRow(int row) {
    // Below three columns there are fewer than two to put in order beside the headings.
    if (ColCount() < 3 || row < 0 || row >= rowCount_) return;
    Batch b(*this);
    // The keys once; columns in file order are often in order already.
    std::vector<std::pair<QString, int>> keys;
    keys.reserve(static_cast<size_t>(ColCount()));
    for (int c = 1; c < ColCount(); ++c) keys.emplace_back(Cell(c, row), c);
    const auto less = [](const std::pair<QString, int>& a, const std::pair<QString, int>& b) {
        return CompareText(a.first, b.first) < 0;
    };
    if (std::is_sorted(keys.begin(), keys.end(), less)) return;
    std::stable_sort(keys.begin(), keys.end(), less);
    QList<Column> sorted;
    sorted.reserve(ColCount());
    sorted.append(std::move(cols_[0]));
    // Each position occurs once among the keys, so no column is moved from twice.
    for (const auto& k : keys) sorted.append(std::move(cols_[k.second]));
    cols_ = std::move(sorted);
}

// Adds columns first to last, leaving out those in skip, for rows 1 to lastRow. An empty span such
// as 0 to -1 is allowed and writes sums of zero. The target must lie outside the span or in skip,
// or its old figures would be added as well.
void DataTableModel::writeColumnSums(int target, int first, int last, int lastRow, const QList<int>& skip) {
    if (lastRow < 1) return;
    std::vector<int64_t> sums(static_cast<size_t>(lastRow) + 1, 0);
    for (int c = first; c <= last; ++c) {
        if (skip.contains(c)) continue;
        for (int r = 1; r <= lastRow; ++r) sums[r] += CellAmount(c, r);
    }
    for (int r = 1; r <= lastRow; ++r) SetCell(target, r, FormatThousands64(sums[r]));
}

void DataTableModel::LoadFixedPayTable() {
    Batch b(*this);
    SetColCount(2);
    const QByteArray file = RecordFile::readWholeRecords(KestrowDatPath(), PayRecord::Size);
    // The first fixed-pay record of each ID.
    QHash<int32_t, qsizetype> first;
    const QByteArrayView save("Save");
    for (qsizetype at = 0; at < file.size(); at += PayRecord::Size) {
        const char* p = file.constData() + at;
        // Fixed-pay records are told apart by the text "Save" where other records hold their
        // month.
        if (StrView(p, PayMonth, 6) != save) continue;
        const int32_t id = IntAt(p, PayId);
        if (!first.contains(id)) first.insert(id, at);
    }
    int count = 0;
    if (!file.isEmpty()) {
        const NameIndex names = ReadNames();
        // The columns follow the order of panel.idList, and an ID without a record gets no column.
        for (const QString& item : std::as_const(panel.idList)) {
            const auto at = first.constFind(IdNumber(item));
            if (at == first.constEnd()) continue;
            const int c = ++count;
            if (c >= ColCount()) SetColCount(c + 1);
            const char* p = file.constData() + *at;
            cols_[c].set(0, NameOf(names, item));
            cols_[c].fromPay(file, p - file.constData());
            setColumnEmployee(c, IdNumber(item));
        }
    }
    if (count == 0) {
        for (int r = 1; r < rowCount_; ++r) cols_[1].set(r, r <= 26 ? QStringLiteral("0") : QString());
        cols_[1].set(0, TotalHeading);
        return;
    }
    // One column for the headings, count for the employees and one for the total.
    SetColCount(count + 2);
    SetCell(count + 1, 0, TotalHeading);
    writeColumnSums(count + 1, 1, count, std::min(24, rowCount_ - 1), {});
}

void DataTableModel::LoadMonthTableForIds() {
    Batch b(*this);
    BusyScope busy(*this);
    YearText = panel.year.left(4);
    SetColCount(2);
    const auto month = KeyBytes(panel.month);
    const QByteArray pay = ReadPayFile(YearText);
    QHash<int32_t, qsizetype> first;
    for (qsizetype at = 0; at < pay.size(); at += PayRecord::Size) {
        const char* p = pay.constData() + at;
        if (!Matches(StrView(p, PayMonth, 6), month)) continue;
        const int32_t id = IntAt(p, PayId);
        if (!first.contains(id)) first.insert(id, at);
    }
    int count = 0;
    QList<int32_t> ids;
    if (!pay.isEmpty()) {
        const NameIndex names = ReadNames();
        // Unlike LoadMonthTable, the list decides which employees appear and in what order.
        // Nothing is sorted afterwards, and the category of a record is not looked at.
        for (const QString& item : std::as_const(panel.idList)) {
            const int32_t id = IdNumber(item);
            const auto at = first.constFind(id);
            if (at == first.constEnd()) continue;
            const int c = ++count;
            if (c >= ColCount()) SetColCount(c + 1);
            cols_[c].set(0, NameOf(names, item));
            cols_[c].fromPay(pay, *at);
            setColumnEmployee(c, id);
            ids.append(id);
        }
    }
    if (count > 0 && rowCount_ == WorkRows && ShowWorkData) {
        const QByteArray work = ReadWorkFile(YearText);
        const WorkIndex firstWork = WorkRecordsOfMonth(work, month);
        for (int c = 1; c <= count; ++c) {
            // Work-day records carry their ID as text, so the number is brought back to that form;
            // ids holds the numbers in column order.
            const auto at = WorkOf(firstWork, FormatId3(ids.at(c - 1)));
            if (!at) continue;
            cols_[c].fromWork(work, *at);
        }
    }
    if (count == 0) {
        for (int r = 1; r < rowCount_; ++r) cols_[1].set(r, r <= 24 ? QStringLiteral("0") : QString());
        cols_[1].set(0, TotalHeading);
        return;
    }
    SetColCount(count + 2);
    SetCell(count + 1, 0, TotalHeading);
    writeColumnSums(count + 1, 1, count, std::min(24, rowCount_ - 1), {});
}

// ---- Per-employee views ------------------------------------------------------------------------

void DataTableModel::ShowPersonView() {
    Batch b(*this);
    ResetGrid();
    FindSpecialRows();
    if (panel.singleMonth) {
        SetCell(1, 0, SelectedName);
        LoadPersonMonth();
        return;
    }
    BusyScope busy(*this);
    // The heading column and the 22 columns of PersonYearHeadings.
    SetColCount(23);
    emit ScrollToTopLeft();
    const QStringList headings = PersonYearHeadings();
    for (int c = 1; c <= 22; ++c) {
        Column cleared(rowCount_);
        cols_[c] = std::move(cleared);
        SetCell(c, 0, headings.at(c - 1));
    }
    if (panel.name.isEmpty() && panel.id.isEmpty()) {
        // The normal cursor comes back before the message opens, not just when the scope ends.
        emit Busy(false);
        ShowInformation(U("区分･ID を選択してね"));
    } else {
        // The name is cut to 14 bytes. A double-byte character cut in half is dropped by decode:
        // one ASCII letter and seven double-byte characters make 15 bytes, and the seventh of them
        // disappears.
        SetCell(0, 0, Codec::decode(Codec::leftBytes(SelectedName, 14)) + PersonMark);
        LoadPersonYear();
        panel.caption = CaptionPrefix + Cell(0, 0);

        int from = 0, to = -1;
        // Removes the bonus columns that are not in use: with a count of 2, columns 15 to 17 go
        // and 13 and 14 stay. For 0 the bonus sum in column 20 goes first, because removing 13 to
        // 17 would shift it.
        switch (Ini::BonusCount()) {
        case 0:
            DeleteColumns(20, 20);
            from = 13, to = 17;
            break;
        case 1: from = 14, to = 17; break;
        case 2: from = 15, to = 17; break;
        case 3: from = 16, to = 17; break;
        case 4: from = 17, to = 17; break;
        default: break;
        }
        if (from <= to) DeleteColumns(from, to);
        // These columns are found by heading, since the deletions above may have moved them.
        const auto removeFirst = [this](const QString& heading) {
            for (int c = 1; c < ColCount(); ++c)
                if (Cell(c, 0) == heading) {
                    DeleteColumns(c, c);
                    return;
                }
        };
        if (!Ini::HalfYearColumn()) removeFirst(FirstHalfHeading);
        if (!Ini::YearColumn()) removeFirst(AllMonthsHeading);
        if (!Ini::YearEndColumn()) removeFirst(YearEndText);
        // Comes last, so the totals cover just the columns that are left.
        ComputeTotals();
    }
    ShownName = panel.name;
}

void DataTableModel::LoadPersonYear() {
    if (!CheckCategoryYear() || !CheckId()) return;
    Batch b(*this);
    const int32_t id = IdNumber(panel.id);
    const QByteArray pay = ReadPayFile(panel.year.left(4));
    // Only the month texts of the table have a column; any other month text has none.
    QHash<QByteArray, int> columnOf;
    // Month m maps to column m, bonus k to 12 + k and year-end to 21. This holds for the full set
    // of columns, so loading must come before ShowPersonView deletes any.
    for (int m = 1; m <= 12; ++m) columnOf.insert(QByteArray::number(m), m);
    for (int k = 1; k <= 5; ++k) columnOf.insert(Codec::encode(BonusText + QString::number(k)), 12 + k);
    columnOf.insert(Codec::encode(YearEndText), 21);
    for (qsizetype at = 0; at < pay.size(); at += PayRecord::Size) {
        const char* p = pay.constData() + at;
        if (IntAt(p, PayId) != id) continue;
        // 0 stands for a month text that is not in the table; column 0 is never a target.
        const int c = columnOf.value(StrView(p, PayMonth, 6).toByteArray(), 0);
        if (c == 0 || c >= ColCount()) continue;
        // With several records for the same month, the last one in the file stays.
        cols_[c].fromPay(pay, at);
    }
    if (rowCount_ == WorkRows && ShowWorkData) {
        const QByteArray work = ReadWorkFile(panel.year.left(4));
        const auto idKey = KeyBytes(panel.id);
        // Just the twelve months take work-day values. The first matching record of a month is
        // used, and the search starts again for the next month.
        for (int m = 1; m <= 12; ++m) {
            const QByteArray monthKey = QByteArray::number(m);
            for (qsizetype at = 0; at < work.size(); at += WorkRecord::Size) {
                const char* p = work.constData() + at;
                if (StrView(p, WorkMonth, 6) != QByteArrayView(monthKey) || !Matches(StrView(p, WorkId, 3), idKey))
                    continue;
                cols_[m].fromWork(work, at);
                break;
            }
        }
    }
}

void DataTableModel::LoadPersonMonth() {
    if (!CheckCategoryYear() || !CheckId() || !CheckMonth()) return;
    Batch b(*this);
    SetColCount(2);
    SetCell(1, 0, SelectedName);
    const QString& m = panel.month;
    // One or two bytes mean a month number: "12" becomes "12月", while "年調" has 4 bytes and "賞与1"
    // has 5, so both stay.
    SetCell(0, 0, Codec::byteLength(m) <= 2 ? m + MonthMark : m);
    const int32_t id = IdNumber(panel.id);
    // Needs the name already in row 0, because the heading is remembered along with the ID.
    setColumnEmployee(1, id);
    const auto month = KeyBytes(m);
    const QByteArray pay = ReadPayFile(panel.year.left(4));
    for (qsizetype at = 0; at < pay.size(); at += PayRecord::Size) {
        const char* p = pay.constData() + at;
        if (!Matches(StrView(p, PayMonth, 6), month) || IntAt(p, PayId) != id) continue;
        cols_[1].fromPay(pay, at);
        break;
    }
    if (rowCount_ == WorkRows && ShowWorkData) {
        const QByteArray work = ReadWorkFile(panel.year.left(4));
        const auto idKey = KeyBytes(panel.id);
        for (qsizetype at = 0; at < work.size(); at += WorkRecord::Size) {
            const char* p = work.constData() + at;
            if (!Matches(StrView(p, WorkMonth, 6), month) || !Matches(StrView(p, WorkId, 3), idKey)) continue;
            cols_[1].fromWork(work, at);
            break;
        }
    }
}

// ---- All categories --------------------------------------------------------------------------

QStringList DataTableModel::readIdsOfCategory(bool allCategories) const {
    const QByteArray info = RecordFile::readWholeRecords(InfoFilePath(), InfoRecord::Size);
    const auto category = KeyBytes(panel.category);
    QStringList ids;
    for (qsizetype at = 0; at < info.size(); at += InfoRecord::Size) {
        const char* p = info.constData() + at;
        if (allCategories || Matches(StrView(p, 4, 1), category)) ids.append(FieldText(p, 0, 3));
    }
    SortIds(ids);
    return ids;
}

void DataTableModel::AllCategoriesClicked() {
    Batch b(*this);
    ResetGrid();
    if (panel.allCategories) {
        // Must be set before ShowMonthView, where LoadMonthTable reads it.
        panel.categoryShown = false;
        panel.state = U("全区分");
        panel.idList = readIdsOfCategory(true);
        ShowMonthView();
        // Comes after ShowMonthView, whose ResetGrid may have written the headings of one
        // category.
        setGenericHeadings();
    } else {
        panel.categoryShown = true;
        panel.idList.clear();
        if (!panel.category.isEmpty()) panel.idList = readIdsOfCategory(false);
        ShowMonthView();
        SetRowHeadings();
        CategoryKey = U("区分") + panel.category;
        panel.state = ReadIniString(U(Ini::Key::CategoryNamesSection), CategoryKey, CategoryKey);
    }
}

// ---- Recalculation and totals -----------------------------------------------------------------

void DataTableModel::Recalculate() {
    Batch b(*this);
    FindSpecialRows();
    // Brings the pay rows, up to and including the pay total, into the usual amount form before
    // they are added up. When no pay total row was found, PayTotalRow is 0 and nothing is changed.
    for (int c = 1; c < ColCount(); ++c)
        for (int r = 1; r <= PayTotalRow && r < rowCount_; ++r) cols_[c].set(r, ReformatAmount(DigitsOnly(cols_[c].get(r))));
    RecalcColumns();
}

void DataTableModel::RecalcColumns() {
    Batch b(*this);
    // Without a total column, t stays one past the last column, so all columns are worked out.
    int t = ColCount();
    for (int c = ColCount() - 1; c >= 1; --c)
        if (Cell(c, 0) == TotalHeading) {
            t = c;
            break;
        }
    if (PayTotalRow > 0 && DeductTotalRow > 0) {
        for (int c = 1; c < t; ++c) {
            int64_t pay = 0, deduct = 0;
            // The positions of the two total rows set the limits, so deleted item rows do no harm:
            // pay lies above the first, deductions between the two. Pay of 250,000 and deductions
            // of 45,000 give a net pay of 205,000.
            for (int r = 1; r < PayTotalRow; ++r) pay += CellAmount(c, r);
            for (int r = PayTotalRow + 1; r < DeductTotalRow; ++r) deduct += CellAmount(c, r);
            SetCell(c, PayTotalRow, FormatThousands64(pay));
            SetCell(c, DeductTotalRow, FormatThousands64(deduct));
            if (NetPayRow > 0) SetCell(c, NetPayRow, FormatThousands64(pay - deduct));
        }
    }
    ComputeTotals();
}

void DataTableModel::ComputeTotals() {
    Batch b(*this);
    // The lower of the two rows ends the amounts; hours and days below it cannot be added as
    // amounts. If neither row was found, this is 0 and no sums are written.
    const int last = std::min(std::max(NetPayRow, TaxableRow), rowCount_ - 1);
    if (!IsPersonView()) {
        int t = 0;
        for (int c = ColCount() - 1; c >= 1; --c)
            if (Cell(c, 0) == TotalHeading) {
                t = c;
                break;
            }
        if (t == 0) {
            t = ColCount();
            SetColCount(t + 1);
            SetCell(t, 0, TotalHeading);
        }
        // The total is the only column beside the headings, so there is nothing to add.
        if (t == 1) {
            for (int r = 1; r <= last; ++r) SetCell(1, r, QStringLiteral("0"));
        } else {
            writeColumnSums(t, 1, t - 1, last, {});
        }
        return;
    }

    FindSubtotalColumns();
    const QList<int> subtotals{FirstHalfCol, AllMonthsCol, BonusTotalCol, YearTotalCol};
    // The first and last month columns before `before` whose month number lies in [1, upTo].
    const auto monthSpan = [this](int before, int upTo, int& a, int& z) {
        // Finds the outer ends of the months; the caller then adds all columns between them. With
        // all months present and upTo 6 this gives 1 and 6, and with March deleted 1 and 5. No
        // month at all gives the empty span 0 to -1.
        a = 0, z = -1;
        const auto isMonth = [&](int c) {
            const QString h = Cell(c, 0);
            // Headings such as "1～6月計" contain the mark too, so the number has to lie in the range
            // as well.
            if (!h.contains(MonthMark)) return false;
            const int m = ParseAmount(h);
            return m >= 1 && m <= upTo;
        };
        for (int c = 1; c < before; ++c)
            if (isMonth(c)) {
                a = c;
                break;
            }
        for (int c = before - 1; c >= 1; --c)
            if (isMonth(c)) {
                z = c;
                break;
            }
        if (a == 0) z = -1;
    };
    int a = 0, z = -1;
    if (FirstHalfCol != 0) {
        monthSpan(FirstHalfCol, 6, a, z);
        writeColumnSums(FirstHalfCol, a, z, last, {});
    }
    if (AllMonthsCol != 0) {
        monthSpan(AllMonthsCol, 12, a, z);
        writeColumnSums(AllMonthsCol, a, z, last, {});
    }
    if (BonusTotalCol != 0) {
        a = 0, z = -1;
        // Stops before the bonus sum, whose own heading contains the same word.
        for (int c = 1; c < BonusTotalCol; ++c)
            if (Cell(c, 0).contains(BonusText)) {
                if (a == 0) a = c;
                z = c;
            }
        writeColumnSums(BonusTotalCol, a, z, last, {});
    }
    // The other three sums are left out, because their months and bonuses would be counted twice.
    // A missing one is 0 in the list, which no column of the span equals.
    if (YearTotalCol >= 2) writeColumnSums(YearTotalCol, 1, YearTotalCol - 1, last, {FirstHalfCol, AllMonthsCol, BonusTotalCol});

    const auto isSubtotal = [&](int c) { return subtotals.contains(c); };
    if (HoursRow != 0) {
        int64_t hours = 0, minutes = 0;
        for (int c = 1; c < ColCount(); ++c) {
            if (isSubtotal(c)) continue;
            const QString d = DigitsOnly(Cell(c, HoursRow));
            if (d.isEmpty()) continue;
            // The last two digits are minutes, the rest hours. 160:30 and 155:45 give 315 hours
            // and 75 minutes, which the lines below turn into 316:15. A text of one or two digits
            // is minutes alone.
            const QString minuteDigits = d.right(2);
            const QString hourDigits = d.left(std::max<qsizetype>(0, d.size() - 2));
            minutes += minuteDigits.toLongLong();
            hours += hourDigits.toLongLong();
        }
        hours += minutes / 60;
        minutes %= 60;
        const QString text = QString::number(hours) + QLatin1Char(':') +
                             QString::number(minutes).rightJustified(2, QLatin1Char('0'));
        if (YearTotalCol >= 2) SetCell(YearTotalCol, HoursRow, text);
        if (AllMonthsCol != 0) SetCell(AllMonthsCol, HoursRow, text);
    }
    if (YearTotalCol >= 2 || AllMonthsCol != 0) {
        for (int row : {WorkDaysRow, AbsenceRow, PaidLeaveRow}) {
            if (row == 0) continue;
            double sum = 0;
            for (int c = 1; c < ColCount(); ++c)
                if (!isSubtotal(c)) sum += TextToFloat(Cell(c, row));
            // Fifteen significant digits drop trailing zeros and binary rounding noise, so 20.5
            // and 19 give "39.5". The yearly paid-leave row gets no sum here.
            const QString text = QString::number(sum, 'g', 15);
            if (YearTotalCol >= 2) SetCell(YearTotalCol, row, text);
            if (AllMonthsCol != 0) SetCell(AllMonthsCol, row, text);
        }
    }
}

void DataTableModel::SortColumnsDescending(int row) {
    if (IsPersonView()) {
        ShowInformation(U("月別表示にして下さい"));
        return;
    }
    if (ColCount() < 3 || row < 1 || row >= rowCount_) return;
    Batch b(*this);
    // Leaves the total column out, so it keeps its place at the right end.
    const int n = Cell(ColCount() - 1, 0) == TotalHeading ? ColCount() - 2 : ColCount() - 1;
    // Padding on the left makes text order follow the size of the amounts: "   98,000" sorts below
    // "  150,000", since a blank comes before a digit. The padded text stays in the cells, and
    // TotalAmount passes over the blanks.
    for (int c = 1; c <= n; ++c) cols_[c].set(row, cols_[c].get(row).rightJustified(9, QLatin1Char(' ')));
    std::stable_sort(cols_.begin() + 1, cols_.begin() + 1 + n,
                     [row](const Column& a, const Column& b) { return CompareText(a.get(row), b.get(row)) > 0; });
}

// ---- Selection boxes ---------------------------------------------------------------------------

void DataTableModel::YearChanged() {
    YearText = panel.year.left(4);
    ShowMonthView();
}

void DataTableModel::MonthChanged() {
    panel.bonusShown = panel.month.contains(BonusText);
    ShowMonthView();
}

void DataTableModel::CategoryChanged(bool itemSelected) {
    if (!itemSelected) return;
    Batch b(*this);
    // The ID and name belong to the category just left, so they go before anything is loaded for
    // the new one.
    panel.id.clear();
    panel.name.clear();
    LoadIdList();
    if (!panel.month.isEmpty()) ShowMonthView();
    CategoryKey = U("区分") + panel.category;
    panel.state = ReadIniString(U(Ini::Key::CategoryNamesSection), CategoryKey, CategoryKey);
}

void DataTableModel::LoadIdList() {
    // Emptied first, so that no IDs of an earlier choice remain when the category or year is
    // missing.
    panel.idList.clear();
    if (panel.category.isEmpty() || panel.year.isEmpty()) return;
    Batch b(*this);
    panel.idList = readIdsOfCategory(false);
    SetRowHeadings();
    CategoryKey = U("区分") + panel.category;
    panel.state = ReadIniString(U(Ini::Key::CategoryNamesSection), CategoryKey, CategoryKey);
}

bool DataTableModel::IdChanged() {
    panel.id = DigitsOnly(panel.id);
    if (panel.id.size() == 3) {
        SelectId();
    } else if (panel.id.size() > 3) {
        panel.id = panel.id.left(3);
        // True tells the caller that the text was cut: "0123" becomes "012". In that case no
        // employee is looked up yet; this happens for exactly three digits.
        return true;
    }
    return false;
}

void DataTableModel::SelectId() {
    Batch b(*this);
    const QString before = panel.category;
    // Category and name must be known before ShowPersonView, which checks both and builds the
    // corner text from the name. The ID list is read again just when the employee belongs to
    // another category.
    panel.category = LookupEmployeeCategory(panel.id);
    SelectedName = LookupEmployeeName(panel.id);
    panel.name = SelectedName;
    ShowPersonView();
    if (panel.category != before) LoadIdList();
}

void DataTableModel::MonthSpinDown() {
    const QStringList& items = MonthItems();
    if (panel.month == items.last()) {
        ShowInformation(U("最終項目") + U("：") + panel.month);
        return;
    }
    const qsizetype i = items.indexOf(panel.month);
    // The last item has been dealt with above, so i + 1 exists. A month text that is not in the
    // list stays as it is, and the view is rebuilt all the same.
    if (i >= 0) panel.month = items.at(i + 1);
    MonthChanged();
}

void DataTableModel::MonthSpinUp() {
    const QStringList& items = MonthItems();
    if (panel.month == items.first()) {
        ShowInformation(U("先頭項目") + U("：") + panel.month);
        return;
    }
    const qsizetype i = items.indexOf(panel.month);
    if (i > 0) panel.month = items.at(i - 1);
    MonthChanged();
}

void DataTableModel::IdSpinDown() {
    if (!panel.idList.isEmpty() && panel.id == panel.idList.last()) {
        QString padded;
        PadId3(panel.id, padded);
        ShowInformation(U("最終ID") + U("：") + padded);
        return;
    }
    const int32_t v = ParseAmount(panel.id);
    panel.id.clear();
    for (const QString& item : std::as_const(panel.idList))
        if (ParseAmount(item) > v) {
            panel.id = item;
            break;
        }
    IdChanged();
}

void DataTableModel::IdSpinUp() {
    if (!panel.idList.isEmpty() && panel.id == panel.idList.first()) {
        QString padded;
        PadId3(panel.id, padded);
        ShowInformation(U("先頭ID") + U("：") + padded);
        return;
    }
    const int32_t v = ParseAmount(panel.id);
    panel.id.clear();
    for (qsizetype i = 0; i < panel.idList.size(); ++i)
        if (ParseAmount(panel.idList.at(i)) == v) {
            if (i > 0) panel.id = panel.idList.at(i - 1);
            break;
        }
    IdChanged();
}

bool DataTableModel::CheckCategoryYear() {
    SelectionOk = true;
    if (panel.category.isEmpty() || panel.year.isEmpty()) {
        // Brings back the normal cursor before the message waits for the user. The result also
        // stays in SelectionOk.
        emit Busy(false);
        ShowInformation(U("区分･年を選択してね"));
        SelectionOk = false;
    }
    return SelectionOk;
}

bool DataTableModel::CheckMonth() {
    SelectionOk = true;
    if (panel.month.isEmpty()) {
        emit Busy(false);
        ShowInformation(U("月を選択してね"));
        SelectionOk = false;
    }
    return SelectionOk;
}

bool DataTableModel::CheckId() {
    SelectionOk = true;
    if (panel.id.isEmpty() || panel.name.isEmpty()) {
        emit Busy(false);
        ShowInformation(U("ID を選択してね"));
        // Sent after the message has been closed, so the list opens for the user to choose from.
        emit IdListDropDown();
        SelectionOk = false;
    }
    return SelectionOk;
}

// ---- Grid editing ------------------------------------------------------------------------------

void DataTableModel::DeleteColumns(int left, int right) {
    right = std::min(right, ColCount() - 1);
    if (left < 1 || left > right) return;
    Batch b(*this);
    const int n = right - left + 1;
    // From right to left, so the numbers of the columns still to go remain valid. The count does
    // not change until the empty columns at the end are cut off below.
    for (int c = right; c >= left; --c) RemoveColumnShift(c);
    // All columns beside the headings are gone, for example 1 to 4 of five. One blank column is
    // kept, so there is always a cell to stand on.
    if (ColCount() - n == 1) {
        SetColCount(2);
        cols_[1] = Column(rowCount_);
    } else {
        SetColCount(ColCount() - n);
    }
    // The remembered positions of the sum columns may have moved.
    FindSubtotalColumns();
    emit CurrentCellRequested(left > 1 ? left - 1 : 1, 1);
    emit EditMenusDisabled();
}

void DataTableModel::DeleteRows(int top, int bottom) {
    if (top < 1 || top >= rowCount_) return;  // row 0, or rows gone since they were selected
    if (IsProtectedHeading(Cell(0, top))) return;
    Batch b(*this);
    // The last row has nothing below it to move up, so shortening the grid is enough.
    if (top == rowCount_ - 1) {
        SetRowCount(rowCount_ - 1);
        return;
    }
    bottom = std::min(bottom, rowCount_ - 1);
    const int m = bottom - top + 1;
    // From the bottom up, for the same reason as in DeleteColumns; the empty rows this adds at the
    // end are cut off by the next line.
    for (int r = bottom; r >= top; --r) RemoveRowShift(r);
    SetRowCount(rowCount_ - m);
    FindSpecialRows();
    emit CurrentCellRequested(1, top);
    emit EditMenusDisabled();
}

QString DataTableModel::CopyText(int left, int top, int right, int bottom) const {
    QString out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left) out.append(QLatin1Char('\t'));
            out.append(Cell(c, r));
        }
        // The last row gets a line end too. PasteRange ignores text after the last line end, so a
        // copied block can be pasted back whole.
        out.append(QLatin1Char('\r'));
    }
    return out;
}

void DataTableModel::PasteRange(int col, int row, const QString& text) {
    if (text.isEmpty()) return;
    // Lines end with CR, CR LF or LF; text after the last line end is not pasted.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise count as an extra empty line and
        // leave a row blank.
        if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (lines.isEmpty()) return;
    Batch b(*this);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const int r = row + static_cast<int>(k);
        // What goes beyond the bottom or the right edge is dropped; pasting does not enlarge the
        // grid.
        if (r >= rowCount_) break;
        const QStringList fields = lines.at(k).split(QLatin1Char('\t'));
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const int c = col + static_cast<int>(f);
            if (c >= ColCount()) break;
            const QString& field = fields.at(f);
            bool digits = false;
            for (QChar ch : field)
                if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
                    digits = true;
                    break;
                }
            // A field without any digit empties its cell, so pasted words do not end up among the
            // amounts.
            SetCell(c, r, digits ? ReformatAmount(DigitsOnly(field)) : QString());
        }
    }
}

void DataTableModel::FillCells(int left, int top, int right, int bottom, const QString& text) {
    Batch b(*this);
    // Limits the range to the grid. Row 0 and column 0 are included when asked for, so headings
    // can be filled as well.
    for (int c = std::max(left, 0); c <= std::min(right, ColCount() - 1); ++c)
        for (int r = std::max(top, 0); r <= std::min(bottom, rowCount_ - 1); ++r) SetCell(c, r, text);
}

// ---- QAbstractTableModel -----------------------------------------------------------------------

int DataTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rowCount_ - 1; }

// A table has no child items, so a valid parent has no columns. The heading column is not counted.
int DataTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColCount() - 1; }

QVariant DataTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Cell(index.column() + 1, index.row() + 1);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

bool DataTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // The signal to the views comes from SetCell, and an unchanged text sends none although true
    // is returned.
    SetCell(index.column() + 1, index.row() + 1, value.toString());
    return true;
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Sections count from 0 without the heading row and column, so section 0 shows grid column 1
    // or row 1.
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace kestrow
