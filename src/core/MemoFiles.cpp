/*
 * Keeps the memo editor's current document and the list it is picked from, and builds the date,
 * time and hint texts used around it. Create() fills the list and loads a first document;
 * Choose(), Open() and HandOverMonth() move to another one, and the save methods write the text
 * out. caption_, key_, fileName_ and text_ together describe the current document, and storedText_
 * holds the text that Modified() compares with. SettleChanges() writes to fileName_, so a move to
 * another document has to call it before that path changes.
 */
#include "MemoFiles.h"

#include "Codec.h"
#include "EmployeeLookup.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Messages.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "Records.h"
#include "TextFormats.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace kestrow {

namespace {

const QString SaveQuestion = QStringLiteral("このテキストを保存しますか？");
const QString OverwriteQuestion = QStringLiteral("上書きしますか？");
const QString NeedTxt = QStringLiteral("txtファイルを指定して下さい");
const QString BadName = QStringLiteral("ファイル名が不正です");

// The memo state's short texts keep at most their bytes; a cut may fall inside a double-byte
// character, which then goes.
QString cutCaption(const QString& text) { return Codec::fitBytes(text, 10); }
QString cutKey(const QString& text) { return Codec::fitBytes(text, 16); }

bool isPlainFile(const QString& path) { return QFileInfo(FileUtil::resolvePath(path)).isFile(); }

QString NameOfId(const QString& idText) { return LookupEmployeeName(idText); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lines

QStringList SplitLines(const QString& text, qsizetype maxLines) {
    // The default maxLines of -1 never equals the size, so nothing stops the loop early.
    // "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives three lines, the middle one empty.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (lines.size() == maxLines) return lines;
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            // The LF of a CR LF pair is skipped; counted by itself it would add an empty line
            // after each line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            line += c.isNull() ? QLatin1Char(' ') : c;  // a NUL read from a file is a blank
        }
    }
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

QByteArray JoinLines(const QStringList& lines) {
    QString content;
    for (const QString& line : lines) content += line + QStringLiteral("\r\n");
    return Codec::encode(content);
}

// ---------------------------------------------------------------------------------------------
// Memo documents

bool MemoFiles::HasTextSuffix(const QString& path) {
    // Other spellings such as ".Txt" do not count. Open() and SaveAs() test this before they call
    // KeyOfPath(), which relies on a four-character ending.
    return path.endsWith(QStringLiteral(".txt")) || path.endsWith(QStringLiteral(".TXT"));
}

QString MemoFiles::KeyOfPath(const QString& path) {
    // Without a slash lastIndexOf() gives -1, so the whole name is kept. "D:/memo/2024_05.txt"
    // ends as "2024_05".
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name.chop(4);
    return cutKey(name);
}

QString MemoFiles::ReadMemoText(const QString& path) {
    // Splitting and joining turns CR LF and CR into LF and drops a final line end: "a\r\nb\r\n"
    // reaches the editor as "a\nb".
    return SplitLines(Codec::decode(FileUtil::readAll(FileUtil::resolvePath(path), FileUtil::MaxTextFileBytes)))
        .join(QLatin1Char('\n'));
}

void MemoFiles::WriteMemoText(const QString& path, const QString& text) {
    FileUtil::writeAtomic(FileUtil::resolvePath(path), JoinLines(SplitLines(text)));
}

QStringList MemoFiles::DisplayNames() const {
    QStringList names;
    for (const MemoEntry& e : entries_) names.append(e.caption);
    return names;
}

QString MemoFiles::Date() const { return MemoDate; }

void MemoFiles::SetKey(const QString& key) { key_ = cutKey(key); }
void MemoFiles::SetCaption(const QString& caption) { caption_ = cutCaption(caption); }

void MemoFiles::replaceText(const QString& text) {
    // The revision tells the window to fetch the text again; SetText() leaves it alone because the
    // editor already shows what was typed. storedText_ is not touched, so a caller that loads a
    // file sets it afterwards.
    text_ = text;
    ++revision_;
}

void MemoFiles::Create() {
    YearText = CurrentYearText.left(4);
    // Set before ReadReopenFile(), which may put the remembered date in its place.
    MemoDate = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));

    entries_.clear();
    for (int m = 1; m <= 12; ++m) {
        const QString key = CurrentYearText + QLatin1Char('_') + QString::number(m).rightJustified(2, QLatin1Char('0'));
        entries_.append({QString::number(m) + U("月"), key, DataDir + key + QStringLiteral(".txt")});
    }
    for (const NameRecord& r : RecordFile::readAll<NameRecord>(NameFilePath())) {
        const QString id = r.id.text();
        // Choose() and Open() look for this prefix when they take the employee's id back out of a
        // key.
        const QString key = QStringLiteral("ID_") + id;
        entries_.append({id, key, DataDir + key + QStringLiteral(".txt")});
    }
    entries_.append({QStringLiteral("MyMemo"), QStringLiteral("MyMemo"), DataDir + QStringLiteral("MyMemo.txt")});

    employeeName_.clear();
    employeeNameShown_ = false;
    if (!ReadReopenFile()) {
        key_ = caption_ = QStringLiteral("MyMemo");
        fileName_ = DataDir + QStringLiteral("MyMemo.txt");
    }
    text_.clear();
    // A document without a file starts empty; storedText_ gets the same text, so it counts as
    // unmodified.
    if (QFileInfo::exists(FileUtil::resolvePath(fileName_))) text_ = ReadMemoText(fileName_);
    storedText_ = text_;
    ++revision_;
    boxText_ = caption_;
    boxHint_ = fileName_;
}

bool MemoFiles::ReadReopenFile() {
    const QString path = FileUtil::resolve(DataDir, ReopenFileName);
    if (!QFileInfo::exists(path)) return false;
    const QStringList lines = SplitLines(Codec::decode(FileUtil::readAll(path, FileUtil::MaxTextFileBytes)));
    // Removed before its lines are checked, so the file serves one start only and an unusable one
    // does not come back.
    QFile::remove(path);
    // Only a document that is a text file of its own is taken again; anything else starts with MyMemo.
    if (lines.size() < 3 || !HasTextSuffix(lines.at(2)) || !isPlainFile(lines.at(2))) return false;
    SetCaption(lines.at(0));
    SetKey(lines.at(1));
    fileName_ = lines.at(2);
    // The lines come in the order SaveAndRemember() writes them: caption, key, path, date. With
    // only three there is no date, and MemoDate keeps today's from Create().
    if (lines.size() >= 4) {
        MemoDate = lines.at(3);
    } else {
        employeeName_ = NameOfId(caption_);
    }
    return true;
}

void MemoFiles::Load() {
    boxHint_ = fileName_;
    const QString path = FileUtil::resolvePath(fileName_);
    // Without a file the text stays as the caller left it: Choose() has already emptied it, and
    // Open() has already checked that the file is there.
    if (QFileInfo::exists(path)) {
        replaceText(ReadMemoText(path));
        storedText_ = text_;
    }
}

void MemoFiles::SettleChanges() {
    if (!Modified()) return;
    // Yes writes to fileName_, No leaves the file as it is; both then count as settled, so a
    // second call asks nothing. If the write throws, storedText_ is not reached and the text still
    // counts as changed.
    if (ConfirmYesNo(SaveQuestion)) WriteMemoText(fileName_, text_);
    storedText_ = text_;
}

bool MemoFiles::Choose(const QString& boxText) {
    boxText_ = boxText;
    // An unchanged caption ends here, which keeps a mere activation of the box from reloading the
    // file over the typed text.
    if (boxText.isEmpty() || boxText == caption_) return false;
    // Has to come before the loop below changes fileName_, or the old text would be saved into the
    // new document's file.
    SettleChanges();
    SetCaption(boxText);
    replaceText(QString());
    storedText_.clear();
    employeeName_.clear();
    for (const MemoEntry& e : entries_) {
        if (e.caption != boxText) continue;
        SetCaption(e.caption);
        SetKey(e.key);
        fileName_ = e.path;
    }
    // A key such as "ID_012" gives the id "012"; for other documents the caption itself is looked
    // up. The button shows only when a name comes back.
    employeeName_ = NameOfId(key_.startsWith(QStringLiteral("ID_")) ? key_.mid(3, 3) : caption_);
    employeeNameShown_ = !employeeName_.isEmpty();
    Load();
    return true;
}

bool MemoFiles::Save() {
    if (boxText_.isEmpty()) return false;
    if (QFileInfo::exists(FileUtil::resolvePath(fileName_)) && !ConfirmOkCancel(OverwriteQuestion)) return false;
    WriteMemoText(fileName_, text_);
    storedText_ = text_;
    return true;
}

bool MemoFiles::Open(const QString& path) {
    if (!HasTextSuffix(path)) {
        ShowInformation(NeedTxt);
        return false;
    }
    if (!isPlainFile(path)) {
        ShowInformation(BadName);
        return false;
    }
    const QString key = KeyOfPath(path);
    // Saves into the previous document's file, so it runs before fileName_ is replaced. The
    // refusals above come earlier still and leave the state unchanged.
    SettleChanges();
    key_ = key;
    boxText_ = key;
    fileName_ = path;
    bool found = false;
    for (MemoEntry& e : entries_) {
        // Matching by key without regard to case lets a file from another folder take over an
        // entry: opening "D:/x/mymemo.txt" points the "MyMemo" entry there and shows it as
        // "mymemo".
        if (e.key.compare(key, Qt::CaseInsensitive) != 0) continue;
        e.caption = key;
        e.path = path;
        if (key.startsWith(QStringLiteral("ID_"))) employeeName_ = NameOfId(key.mid(3, 3));
        found = true;
        break;
    }
    if (!found) entries_.append({key, key, path});
    SetCaption(key);
    boxText_ = key;
    Load();
    return true;
}

bool MemoFiles::SaveAs(const QString& path) {
    if (!HasTextSuffix(path)) {
        ShowInformation(NeedTxt);
        return false;
    }
    if (QFileInfo::exists(FileUtil::resolvePath(path)) && !ConfirmOkCancel(OverwriteQuestion)) return false;
    const QString key = KeyOfPath(path);
    // Written first, so that a failed write leaves the document as it was.
    WriteMemoText(path, text_);
    storedText_ = text_;
    key_ = key;
    boxText_ = key;
    fileName_ = path;
    bool found = false;
    for (MemoEntry& e : entries_) {
        if (e.caption != boxText_) continue;
        e.path = path;
        found = true;
        break;
    }
    if (!found) entries_.append({key, key, path});
    // Load() sets the hint for Choose() and Open(). It is not called here, because the editor
    // already shows the text that was written.
    boxHint_ = path;
    SetCaption(key);
    return true;
}

void MemoFiles::Close() { SettleChanges(); }

void MemoFiles::SaveAndRemember() {
    const QString caption = cutCaption(boxText_);
    WriteMemoText(fileName_, text_);
    storedText_ = text_;
    caption_ = caption;
    FileUtil::writeAtomic(FileUtil::resolve(DataDir, ReopenFileName),
                          JoinLines({caption_, key_, fileName_, MemoDate}));
}

void MemoFiles::HandOverMonth(const QString& yearText, const QString& monthText, int month, int day) {
    // A month text "5" becomes "05"; with year "2024" and day 7 the key is "2024_05" and MemoDate
    // "2024/05/07".
    const QString mm = monthText.size() == 1 ? QLatin1Char('0') + monthText
                       : monthText.size() == 2 ? monthText
                                               : QString();
    const QString key = cutKey(yearText + QLatin1Char('_') + mm);
    // The text in the editor belongs to the current document: it is offered for saving there
    // before the month file takes its place.
    if (!key.isEmpty() && key != caption_) SettleChanges();

    if (IsYearText(yearText)) YearText = yearText;
    PrintMonthText = QString::number(month).left(8);
    MemoDate = yearText + QLatin1Char('/') + mm + QLatin1Char('/') + QString::number(day).rightJustified(2, QLatin1Char('0'));
    key_ = key;
    fileName_ = DataDir + key_ + QStringLiteral(".txt");
    bool found = false;
    for (MemoEntry& e : entries_) {
        if (e.key.compare(key_, Qt::CaseInsensitive) != 0) continue;
        // The caption becomes the key so that the Choose() below finds this entry, which Create()
        // may have listed as "5月".
        e.caption = key_;
        e.path = fileName_;
        found = true;
        break;
    }
    if (!found) entries_.append({key_, key_, fileName_});
    boxHint_ = fileName_;
    // When caption_ already equals the key, Choose() returns at once and the editor keeps its
    // text. Otherwise it loads the month file, and its own SettleChanges() has nothing left to
    // ask.
    Choose(key_);
}

// ---------------------------------------------------------------------------------------------
// Date and time texts

namespace {

struct Era {
    QDate start;
    const char* name;
};

const std::array<Era, 5>& Eras() {
    // Newest first, since EraYearText() takes the first era that has begun by the date.
    static const std::array<Era, 5> eras{{
        {QDate(2019, 5, 1), "令和"},
        {QDate(1989, 1, 8), "平成"},
        {QDate(1926, 12, 25), "昭和"},
        {QDate(1912, 7, 30), "大正"},
        {QDate(1868, 9, 8), "明治"},
    }};
    return eras;
}

QString EraYearText(const QDate& date) {
    for (const Era& era : Eras()) {
        // The start year counts as 1: 1997/03/15 gives 1997 - 1989 + 1 = 9, so 平成9. The switch is
        // by day: 2019/04/30 is still 平成31, the next day 令和1.
        if (date >= era.start) return U(era.name) + QString::number(date.year() - era.start.year() + 1);
    }
    return QString::number(date.year());  // before the first era: the western year
}

QString minutes(int m) { return QString::number(m).rightJustified(2, QLatin1Char('0')); }

}  // namespace

QString WeekdayText(const QDate& date) {
    static const char* const names[] = {"月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日", "日曜日"};
    // The date must be valid: dayOfWeek() runs from 1 for Monday to 7 for Sunday, but gives 0 for
    // an invalid date.
    return U(names[date.dayOfWeek() - 1]);
}

QString EraDateText(const QDate& date) {
    return EraYearText(date) + U("年") + QString::number(date.month()) + U("月") + QString::number(date.day()) + U("日");
}

QString EraDateWeekdayText(const QDate& date) { return EraDateText(date) + QLatin1Char(' ') + WeekdayText(date); }

QString WesternDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

QString WesternDateWeekdayText(const QDate& date) { return WesternDateText(date) + QLatin1Char(' ') + WeekdayText(date); }

QString Time12Text(const QTime& time) {
    const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(h) + QLatin1Char(':') + minutes(time.minute()) +
           (time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString Time24Text(const QTime& time) { return QString::number(time.hour()) + QLatin1Char(':') + minutes(time.minute()); }

QString CalendarTime12Text(const QString& hourText, const QString& minuteText) {
    // The calendar's own 12-hour form: noon reads 0:MMpm and a morning hour keeps the box's text.
    bool ok = false;
    const int hour = hourText.toInt(&ok);
    if (ok && hour >= 12) return QString::number(hour - 12) + QLatin1Char(':') + minuteText + QStringLiteral("pm");
    return hourText + QLatin1Char(':') + minuteText + QStringLiteral("am");
}

QString CalendarTime24Text(const QString& hourText, const QString& minuteText) {
    return hourText + QLatin1Char(':') + minuteText;
}

// ---------------------------------------------------------------------------------------------
// The calendar's hint

namespace {

// The digit value of n bytes from position p (from 1) of a line: its ASCII digits, negated when the
// part begins with "-"; 0 without a digit. No message: a part that is only "-" is 0.
qint64 digitValue(const QByteArray& line, int p, int n) {
    // Past the end of a short line mid() gives an empty part, hence 0. Digits on both sides of
    // another character run together: "03/15" reads 315.
    const QByteArray part = line.mid(p - 1, n);
    qint64 value = 0;
    bool any = false;
    for (char c : part) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    }
    if (!any) return 0;
    return part.startsWith('-') ? -value : value;
}

bool isDated(const QByteArray& line) {
    // Western form: "1997/03/15" has 19 in bytes 1 to 2, 1997 in bytes 1 to 4 and the day 15 in
    // bytes 9 to 10. "1997/03" has no day and does not count.
    const qint64 century = digitValue(line, 1, 2);
    if ((century == 20 || century == 19) && digitValue(line, 1, 4) >= 1900 && digitValue(line, 9, 2) != 0) return true;
    static const QList<QByteArray> eraMarks = [] {
        QList<QByteArray> marks;
        for (const char* c : {"平", "昭", "大", "明", "令"}) marks.append(Codec::encode(U(c)));
        return marks;
    }();
    // Era form: "平09/03/15" has the two-byte mark, the year 09 in bytes 3 to 4 and "03/15" from
    // byte 6, which reads 315 and passes the limit of 10.
    return eraMarks.contains(line.left(2)) && digitValue(line, 3, 2) > 0 && digitValue(line, 6, 6) > 10;
}

}  // namespace

QString DatedLinesHint(const QByteArray& content, const QString& monthText) {
    // The content is scanned as bytes, because the positions isDated() tests and the cut to 10
    // count bytes of code page 932. It is decoded once, at the end.
    QByteArray hint;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = start;
        while (end < content.size() && content.at(end) != '\r' && content.at(end) != '\n') ++end;
        const QByteArray line = content.mid(start, end - start);
        if (isDated(line)) hint += line.left(10) + "\r\n";
        if (end < content.size() && content.at(end) == '\r' && end + 1 < content.size() && content.at(end + 1) == '\n') ++end;
        start = end + 1;
    }
    if (hint.isEmpty()) return monthText + U("月：日付未登録");
    hint.chop(2);
    return Codec::decode(hint.replace('\0', ' '));
}


QString TwoDigitMonth(const QString& monthText) {
    bool ok = false;
    const int value = monthText.toInt(&ok);
    // "5" becomes "05", while "12" and a text that is not a number come back unchanged.
    return ok && QString::number(value).size() == 1 ? QLatin1Char('0') + monthText : monthText;
}

QString MonthMemoPath(const QString& yearText, const QString& monthText) {
    return FileUtil::resolve(DataDir, yearText + QLatin1Char('_') + TwoDigitMonth(monthText) + QStringLiteral(".txt"));
}

}  // namespace kestrow
