#pragma once
// The working windows: MDI children of the main window, one of each kind at a time. A window's state
// word says whether it exists (0 none, 1 created, 2 activated once); its tool-bar button's caption is
// teal while it is open and blue again once it has closed.
#include "SettingsForm.h"

#include <QList>
#include <QWidget>

class QMdiSubWindow;
class QMenu;

namespace kestrow {

class MainWindow;
class PanelButton;

enum class WorkingKind {
    SalaryEntry,       // salaryButton, InputFormState
    EmployeeRegister,  // employeeButton, InfoFormState
    ItemSetup,         // itemButton, ItemFormState
    FixedPay,          // fixedPayButton, FixedPayFormState
    Totals,            // totalsButton, SumFormState
    EmployeeList,      // employeeListButton, InfoGridState
    DataTable,         // dataTableButton_; keeps its own count in DataFormOpen and its button colour itself
};
inline constexpr int WorkingKindCount = 6;  // the kinds with a state word, SalaryEntry to EmployeeList

// The shared state word of a kind; nullptr for the data table.
int* StateWordOf(WorkingKind kind);

class WorkingWindow : public QWidget {
    Q_OBJECT
public:
    // Creates the window inside its own sub-window of the main window's MDI area; the state word of
    // its kind becomes 1.
    WorkingWindow(WorkingKind kind, MainWindow* main);
    ~WorkingWindow() override;

    WorkingKind Kind() const { return kind_; }
    MainWindow* MainForm() const { return main_; }
    QMdiSubWindow* SubWindow() const { return sub_; }

    // Places the window in the main window's client area.
    virtual void FitToMainForm() {}
    // Applies the table font ("Font" "Name" and "Size") to the entry fields.
    virtual void ApplyFieldFont() {}
    // The grid takes the whole font, only its size, or only its name.
    virtual void SetGridFont(const QFont& font) { Q_UNUSED(font); }
    virtual void SetGridFontSize(int points) { Q_UNUSED(points); }
    virtual void SetGridFontName(const QString& name) { Q_UNUSED(name); }
    // The window's own menus, shown in the main window's menu bar (in this order, before its window
    // menu) while this window is the active one, and taken out again when another window becomes
    // active or this one closes. The menus stay the window's.
    void SetMergedMenu(QMenu* menu) { SetMergedMenus({menu}); }
    void SetMergedMenus(const QList<QMenu*>& menus);
    const QList<QMenu*>& MergedMenus() const { return mergedMenus_; }

    // Salary entry: sets the month box to the text and runs the month change.
    virtual void SetMonthText(const QString& month) { Q_UNUSED(month); }
    // The settings window has stored `settings`: MainWindow::ApplySettingsToWindows calls this on
    // every open working window after the calculation keys and ShowWorkData were written and before
    // the start-up keys are. The salary window overrides it: its labour-insurance check boxes
    // (accident insurance, elderly person) and labour-insurance save button are shown exactly when
    // settings.labourInsuranceData, its work-day save button when settings.workData and its work-day
    // panel when ShowWorkData; then its activation handling runs again. Other windows ignore it.
    virtual void ApplySettings(const SettingsForm& settings) { Q_UNUSED(settings); }

protected:
    // The window's own activation, each time it becomes the active child, before its state word
    // moves from 1 to 2; false keeps the word at 1.
    virtual bool FormActivate() { return true; }
    // Asked before the window closes; false keeps it open.
    virtual bool CloseQuery() { return true; }
    // The window's own closing, after the state word and the button colour (the data table keeps
    // its count and its button here).
    virtual void FormClose() {}
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Activated(QMdiSubWindow* window);
    void ShowMergedMenu(bool shown);
    void Closed();

    WorkingKind kind_;
    MainWindow* main_;
    QMdiSubWindow* sub_;  // the frame, which owns the window and outlives it
    bool closing_ = false;
    QList<QMenu*> mergedMenus_;
};

}  // namespace kestrow
