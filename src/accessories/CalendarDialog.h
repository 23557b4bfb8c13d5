#pragma once
// The calendar: year, month, hour and minute boxes and the month grid. Its dates and times go into
// the memo editor or, for a sticky note, to the clipboard (PasteViaClipboard); the book picture's
// hint lists the dated lines of the month memo, which the calendar also opens in the memo editor.
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QSpinBox;

namespace kestrow {

class PanelButton;

class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget* owner);

    QSpinBox* YearBox() const { return yearBox_; }
    QSpinBox* MonthBox() const { return monthBox_; }
    QSpinBox* HourBox() const { return hourBox_; }
    QSpinBox* MinuteBox() const { return minuteBox_; }
    QCalendarWidget* Grid() const { return grid_; }
    QLabel* Book() const { return book_; }

    // Outputs.
    void EraDateOutput();
    void WesternDateOutput();
    void Time12Output();
    void Time24Output();
    // Opens the month memo in the memo editor and closes.
    void OpenMonthMemo();
    void ShowHintHelp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnYearChanged(const QString& text);
    void OnMonthChanged();
    void Output(const QString& text);
    // The grid's date with the year and month written (a write below 1 or past 12 is ignored; the
    // day is kept within the month).
    void SetGridYear(int year);
    void SetGridMonth(int month);

    QSpinBox* yearBox_ = nullptr;
    QSpinBox* monthBox_ = nullptr;
    QSpinBox* hourBox_ = nullptr;
    QSpinBox* minuteBox_ = nullptr;
    QCalendarWidget* grid_ = nullptr;
    QLabel* book_ = nullptr;
    PanelButton* monthMemoButton_ = nullptr;
};

}  // namespace kestrow
