/*
 * Builds the calendar window and turns the chosen date or time into text. A change in the year or
 * month box moves the grid to it and renews the book picture's hint; the grid does not write back
 * to the boxes. The output buttons format the grid's date or the time boxes and pass the text to
 * Output(), which picks the memo editor or the clipboard. The constructor sets up the controls
 * before it connects the box signals, and showEvent() then brings year, hint and time up to date
 * when the window is opened.
 */
#include "CalendarDialog.h"

#include "PayrollFiles.h"
#include "AccessoryGlyphs.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Globals.h"
#include "MemoEditor.h"
#include "MemoFiles.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "TextFormats.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QBitmap>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>

#include <functional>

namespace kestrow {

namespace {

// A spin box of at most `chars` characters; the time boxes show their value with two digits.
class BoxSpinBox : public QSpinBox {
public:
    BoxSpinBox(QWidget* parent, int chars, bool twoDigits) : QSpinBox(parent), twoDigits_(twoDigits) {
        lineEdit()->setMaxLength(chars);
    }

protected:
    QString textFromValue(int value) const override {
        // The time outputs read the box text, so 7 reaches them as "07".
        return twoDigits_ ? QString::number(value).rightJustified(2, QLatin1Char('0')) : QSpinBox::textFromValue(value);
    }

private:
    bool twoDigits_;
};

// The digit value of a box text without a message (the boxes hold digits only).
int boxValue(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    // Nine digits always fit an int (999999999); a tenth could overflow and make toInt() return 0.
    // Text without digits gives 0, which SetGridYear() and SetGridMonth() ignore.
    return digits.left(9).toInt();
}

}  // namespace

CalendarDialog::CalendarDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CalendarDialog"));
    setWindowTitle(QStringLiteral("Calendar"));
    const double s = ScreenScale;

    yearBox_ = new BoxSpinBox(this, 4, false);
    yearBox_->setObjectName(QStringLiteral("yearBox"));
    yearBox_->setRange(1900, 9999);
    yearBox_->setGeometry(Trunc(6 * s), Trunc(6 * s), Trunc(62 * s), Trunc(24 * s));
    monthBox_ = new BoxSpinBox(this, 2, false);
    monthBox_->setObjectName(QStringLiteral("monthBox"));
    monthBox_->setRange(1, 12);
    monthBox_->setGeometry(Trunc(72 * s), Trunc(6 * s), Trunc(44 * s), Trunc(24 * s));

    grid_ = new QCalendarWidget(this);
    grid_->setObjectName(QStringLiteral("calendarGrid"));
    grid_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    grid_->setFirstDayOfWeek(Qt::Sunday);
    grid_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grid_->setNavigationBarVisible(false);
    grid_->setSelectedDate(QDate::currentDate());
    grid_->setGeometry(Trunc(6 * s), Trunc(34 * s), Trunc(250 * s), Trunc(200 * s));
    connect(grid_, &QCalendarWidget::activated, this, [this] { Guarded([&] { EraDateOutput(); }); });

    hourBox_ = new BoxSpinBox(this, 2, true);
    hourBox_->setObjectName(QStringLiteral("hourBox"));
    hourBox_->setRange(0, 23);
    hourBox_->setGeometry(Trunc(262 * s), Trunc(126 * s), Trunc(40 * s), Trunc(24 * s));
    minuteBox_ = new BoxSpinBox(this, 2, true);
    minuteBox_->setObjectName(QStringLiteral("minuteBox"));
    minuteBox_->setRange(0, 59);
    minuteBox_->setGeometry(Trunc(302 * s), Trunc(126 * s), Trunc(40 * s), Trunc(24 * s));

    book_ = new QLabel(this);
    book_->setObjectName(QStringLiteral("bookImage"));
    // scaled() without smoothing copies pixels unchanged, so the olive stays exact and the mask
    // below finds all of it.
    QPixmap bookPicture = QPixmap::fromImage(AccessoryGlyphImage(AccessoryGlyph::Book).scaled(Trunc(32 * s), Trunc(32 * s)));
    bookPicture.setMask(bookPicture.createMaskFromColor(QColor(128, 128, 0)));  // the olive ground is transparent
    book_->setPixmap(bookPicture);
    book_->setGeometry(Trunc(124 * s), Trunc(2 * s), Trunc(32 * s), Trunc(32 * s));

    // Builds a button from unscaled coordinates; a glyph of -1 means no picture. Loaded() comes
    // after the properties are set, and the command is copied into the connection because it is
    // needed long after this constructor ends.
    const auto button = [&](const char* name, const QString& caption, const QString& hint, int glyph, QRect at,
                            std::function<void()> command) {
        auto* b = new PanelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setHint(hint);
        if (glyph >= 0) b->setGlyph(AccessoryGlyphImage(static_cast<AccessoryGlyph>(glyph)));
        b->setGeometry(Trunc(at.x() * s), Trunc(at.y() * s), Trunc(at.width() * s), Trunc(at.height() * s));
        b->Loaded();
        connect(b, &PanelButton::clicked, this, [command] { Guarded(command); });
        return b;
    };
    // Takes the inner bevel off again when the mouse button is released.
    const auto flatAfterRelease = [](PanelButton* b) {
        connect(b, &PanelButton::OnMouseUp, b, [b] { b->setBevelInner(TBevel::bvNone); });
    };
    monthMemoButton_ = button("monthMemoButton", QString(), U("この月のファイルを開く"), int(AccessoryGlyph::MonthFile),
                              QRect(160, 4, 30, 28), [this] { OpenMonthMemo(); });
    flatAfterRelease(monthMemoButton_);
    flatAfterRelease(button("eraDateButton", U("和暦"), QString(), -1, QRect(262, 34, 80, 28), [this] { EraDateOutput(); }));
    flatAfterRelease(button("westernDateButton", U("西暦"), QString(), -1, QRect(262, 64, 80, 28), [this] { WesternDateOutput(); }));
    button("time12Button", QStringLiteral("12"), U("時刻"), -1, QRect(262, 154, 40, 28), [this] { Time12Output(); });
    button("time24Button", QStringLiteral("24"), U("時刻"), -1, QRect(302, 154, 40, 28), [this] { Time24Output(); });
    flatAfterRelease(button("hintHelpButton", QString(), U("日付の抽出"), int(AccessoryGlyph::Help), QRect(194, 4, 30, 28),
                            [this] { ShowHintHelp(); }));
    button("closeButton", QString(), U("閉じる"), int(AccessoryGlyph::Close), QRect(312, 4, 30, 28), [this] { close(); });

    // Creation: the month box shows this month.
    monthBox_->setValue(qBound(1, boxValue(CurrentMonthText), 12));
    connect(yearBox_, &QSpinBox::textChanged, this, [this](const QString& t) { Guarded([&] { OnYearChanged(t); }); });
    connect(monthBox_, &QSpinBox::textChanged, this, [this] { Guarded([&] { OnMonthChanged(); }); });
}

void CalendarDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window; the
    // user's choices are kept then.
    if (event->spontaneous()) return;
    Guarded([&] {
        const QString year = CurrentYearText.isEmpty() ? QString::number(QDate::currentDate().year()) : CurrentYearText;
        // Setting a value the box already has sends no signal, so the handler is called directly
        // in that case; otherwise the change made by setValue() triggers it.
        if (yearBox_->text() == year) OnYearChanged(year);
        else yearBox_->setValue(boxValue(year));
        OnMonthChanged();
    });
    resize(Trunc(346 * ScreenScale), Trunc(273 * ScreenScale));
    const QTime now = QTime::currentTime();
    hourBox_->setValue(now.hour());
    minuteBox_->setValue(now.minute());
    // Decided at each opening, because PasteViaClipboard is global and may differ from the last
    // time.
    monthMemoButton_->setVisible(PasteViaClipboard != 1);
}

void CalendarDialog::SetGridYear(int year) {
    const QDate d = grid_->selectedDate();
    if (year < 1 || year == d.year()) return;
    const QDate first(year, d.month(), 1);
    // The day is cut to the month's length, since an invalid date can't be selected: 29 February
    // 2024 moved to 2025 becomes the 28th.
    grid_->setSelectedDate(QDate(year, d.month(), qMin(d.day(), first.daysInMonth())));
    grid_->setCurrentPage(year, d.month());
}

// A cut day is not restored later: 31 January goes to 28 February in a common year, and from there
// to 28 March.
void CalendarDialog::SetGridMonth(int month) {
    const QDate d = grid_->selectedDate();
    if (month < 1 || month > 12 || month == d.month()) return;
    const QDate first(d.year(), month, 1);
    grid_->setSelectedDate(QDate(d.year(), month, qMin(d.day(), first.daysInMonth())));
    grid_->setCurrentPage(d.year(), month);
}

void CalendarDialog::OnYearChanged(const QString& text) {
    SetGridYear(boxValue(text));
    // Only a complete year becomes the working year of the payroll windows.
    if (IsYearText(text)) YearText = text;
    // The month memo's path is made from the year too, so the hint has to be renewed as well.
    OnMonthChanged();
}

void CalendarDialog::OnMonthChanged() {
    const QString monthText = monthBox_->text();
    SetGridMonth(boxValue(monthText));
    QString hint;
    try {
        // The path uses the box texts, not the grid. A missing file counts as empty, so the hint
        // is still set and no lines of the previous month remain.
        const QString path = MonthMemoPath(yearBox_->text(), monthText);
        hint = DatedLinesHint(QFileInfo::exists(path) ? FileUtil::readAll(path, FileUtil::MaxTextFileBytes) : QByteArray(),
                              monthText);
    } catch (const KestrowError&) {
        // A month file that cannot be read lists no dated lines; the memo editor reports it when opened.
        hint = DatedLinesHint(QByteArray(), monthText);
    }
    book_->setToolTip(hint);
}

void CalendarDialog::Output(const QString& text) {
    if (PasteViaClipboard == 0) {
        // Without a memo editor the text is dropped.
        if (MemoF) MemoF->InsertText(text);
    } else {
        QGuiApplication::clipboard()->setText(text);
    }
}

// The two spaces set the date off from what follows it; the time outputs add none.
void CalendarDialog::EraDateOutput() { Output(EraDateWeekdayText(grid_->selectedDate()) + QStringLiteral("  ")); }

void CalendarDialog::WesternDateOutput() { Output(WesternDateWeekdayText(grid_->selectedDate()) + QStringLiteral("  ")); }

void CalendarDialog::Time12Output() { Output(CalendarTime12Text(hourBox_->text(), minuteBox_->text())); }

void CalendarDialog::Time24Output() { Output(CalendarTime24Text(hourBox_->text(), minuteBox_->text())); }

void CalendarDialog::OpenMonthMemo() {
    if (!MemoF) return;
    const QDate d = grid_->selectedDate();
    // Year and month go over as the box texts, together with the grid's month and day, which can
    // differ from the boxes if the user has picked a day of a neighbouring month.
    MemoF->HandOverMonth(yearBox_->text(), monthBox_->text(), d.month(), d.day());
    close();
}

void CalendarDialog::ShowHintHelp() {
    ShowInformation(U("日付は yyyy/mm/dd 形式で\"月毎のメモ\"の行頭に") + QStringLiteral("\r\n") +
                    U("記入しておくと、BookImageのTipHelpに抽出できます"));
}

}  // namespace kestrow
