#pragma once
// The memo editor's documents without a window: the list of month, employee and free memos, the
// current document, the reopen file "DARiru.txt", and the date and time texts that the memo editor,
// the calendar and the sticky notes insert.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace kestrow {

// One document of the list: display name, key (the file's base name), full path.
struct MemoEntry {
    QString caption;
    QString key;
    QString path;
    bool operator==(const MemoEntry&) const = default;
};

// The reopen file in the data folder.
inline const QString ReopenFileName = QStringLiteral("DARiru.txt");

// The document state of the memo editor. The window moves the box text and the editor text in
// before each command and shows what the state holds afterwards: box text, drop-down items, hint,
// caption, the employee name and, when TextRevision() has changed, the editor text.
class MemoFiles {
public:
    // Creation of the memo window: the working year and the date, the document list, the reopen
    // file (read and deleted), the first document loaded.
    void Create();

    const QList<MemoEntry>& Entries() const { return entries_; }
    QStringList DisplayNames() const;
    QString Caption() const { return caption_; }    // display name, at most 10 bytes
    QString Key() const { return key_; }            // at most 16 bytes
    QString FileName() const { return fileName_; }  // full path
    QString Date() const;                            // MemoDate
    QString BoxText() const { return boxText_; }
    QString BoxHint() const { return boxHint_; }
    QString WindowTitle() const { return key_ + QStringLiteral(".txt"); }
    // The employee name of the document and whether its button is shown.
    QString EmployeeName() const { return employeeName_; }
    bool EmployeeNameShown() const { return employeeNameShown_; }

    // The editor's text. SetText() takes what the user typed; the text differs from the document's
    // stored text (empty for a document without a file) after an edit until it is saved.
    QString Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    bool Modified() const { return text_ != storedText_; }
    // Counts every replacement of the text by the document state (load, empty).
    int TextRevision() const { return revision_; }
    // Replaces the text by the program (clear command); the user's change like any other.
    void ClearText() { replaceText(QString()); }

    // The box text was typed or picked (also on every activation): another document is chosen.
    // A changed text is offered for saving first. True when the document was chosen again.
    bool Choose(const QString& boxText);
    // Save: after "上書きしますか？" when the file exists. False when nothing was written.
    bool Save();
    // Open of a chosen path. False when refused (nothing changed then).
    bool Open(const QString& path);
    // Save as a chosen path. False when refused or cancelled.
    bool SaveAs(const QString& path);
    // The window is closing: a changed text is offered for saving. A failed save throws.
    void Close();
    // "終了（次回にこのファイルを開く）": saves without a question and writes the reopen file.
    void SaveAndRemember();
    // The calendar's month memo: the month file of the year and month texts becomes the document.
    // `month` and `day` are the calendar's date; sets YearText, PrintMonthText and MemoDate.
    void HandOverMonth(const QString& yearText, const QString& monthText, int month, int day);

    // True when a path names a memo document: it ends in ".txt" or ".TXT".
    static bool HasTextSuffix(const QString& path);
    // The key of a path: its file name without the last four characters, cut to 16 bytes.
    static QString KeyOfPath(const QString& path);
    // The file's text for the editor (code page 932, line ends as line feeds).
    static QString ReadMemoText(const QString& path);
    // Writes the editor's lines, each ending with CR LF.
    static void WriteMemoText(const QString& path, const QString& text);

private:
    void Load();
    void replaceText(const QString& text);
    // A changed text is offered for saving in the current file; afterwards it counts as settled.
    void SettleChanges();
    void SetKey(const QString& key);
    void SetCaption(const QString& caption);
    bool ReadReopenFile();

    QList<MemoEntry> entries_;
    QString caption_;
    QString key_;
    QString fileName_;
    QString boxText_;
    QString boxHint_;
    QString employeeName_;
    bool employeeNameShown_ = false;
    QString text_;
    QString storedText_;
    int revision_ = 0;
};

// Date and time texts of the insertions. Era: the era in force on the date (明治 from 1868/9/8,
// 大正 1912/7/30, 昭和 1926/12/25, 平成 1989/1/8, 令和 2019/5/1) and the year within it.
QString WeekdayText(const QDate& date);            // 土曜日
QString EraDateText(const QDate& date);            // 平成9年3月15日
QString EraDateWeekdayText(const QDate& date);     // 平成9年3月15日 土曜日
QString WesternDateText(const QDate& date);        // 1997/03/15
QString WesternDateWeekdayText(const QDate& date); // 1997/03/15 土曜日
QString Time12Text(const QTime& time);             // 12:05pm, 12:07am, 9:05am
QString Time24Text(const QTime& time);             // 9:05, 0:07
// The calendar's 12-hour time from its hour and minute box texts: a morning hour keeps the box's text
// ("09:05am", "00:07am"); from 12 o'clock on the hour less 12 ("0:05pm").
QString CalendarTime12Text(const QString& hourText, const QString& minuteText);
QString CalendarTime24Text(const QString& hourText, const QString& minuteText);

// The calendar's hint of the dated lines of a month memo file's content: the first 10 bytes of
// every dated line, joined by CR LF; `monthText` + "月：日付未登録" when there is none.
QString DatedLinesHint(const QByteArray& content, const QString& monthText);
// The month memo's path of a year and month box text (DataDir, year + "_" + two-digit month).
QString MonthMemoPath(const QString& yearText, const QString& monthText);
// The month box text with "0" in front when its number has one digit.
QString TwoDigitMonth(const QString& monthText);

// Lines of a text as the editor and the list files count them: CR LF, LF or CR end a line, and a
// line end at the very end does not begin another line. A NUL character is read as a blank. With
// `maxLines` at 0 or more, the reading stops after that many lines.
QStringList SplitLines(const QString& text, qsizetype maxLines = -1);
// The lines, each followed by CR LF, in code page 932.
QByteArray JoinLines(const QStringList& lines);

}  // namespace kestrow
