#pragma once
// The program's shared state: one instance of each, all on the user-interface thread.
// Initial values are those the program has at start; ResetSharedState() puts them back.
#include <QString>
#include <array>

namespace kestrow {

class FloatingMenu;

// Program folder and current data folder, each ending with the folder separator "/".
extern QString ProgramDir;
extern QString DataDir;
// Screen pixels per inch divided by 96; every design size is multiplied by it.
extern double ScreenScale;
// Today: four-digit year, two-digit month and day.
extern QString CurrentYearText;
extern QString CurrentMonthText;
extern QString CurrentDayText;
// Working year of the payroll windows.
extern QString YearText;
// Month and category handed to the payslip selection ("全区分" for all categories).
extern QString PrintMonthText;
extern QString PrintCategoryText;
// "区分" followed by the category number or "合計", and the 22 item names of that category:
// ItemNames[0..10] the pay items 1 to 11, ItemNames[11..21] the deduction items 1 to 11.
extern QString CategoryKey;
extern std::array<QString, 22> ItemNames;
// Data stored, deleted or converted since start or since the last change of the input folder.
extern bool DataChanged;
// The data folder is a reference folder: nothing is written into it, its settings file included.
extern bool DataFolderIsReference;
// Work-day records are stored and shown.
extern bool ShowWorkData;
// Chosen printer (-1 the default printer) and its paper code (9 A4, 13 B5).
extern int PrinterIndex;
extern int PaperSize;
// State words of the working windows: 0 none, 1 created, 2 activated once.
extern int InputFormState;
extern int InfoFormState;
extern int ItemFormState;
extern int FixedPayFormState;
extern int SumFormState;
extern int InfoGridState;
// Data tables open (0 or 1) and the number in the data table's caption.
extern int DataFormOpen;
extern int DataFormSerial;
// Results of the last employee look-ups.
extern bool EmployeeFound;
extern bool EmployeeRetired;
extern bool QlbRegistered;
// Employees of the category last listed.
extern int CategoryEmployeeCount;
// Table font last chosen on the main window or the floating menu (at most 30 characters).
extern QString FontNameText;
extern QString FontSizeText;
// Label of the folder chooser and its result (empty on cancel).
extern QString FolderPrompt;
extern QString ChosenFolder;
// Stored start-up password as read at start (at most 20 characters).
extern QString StartupPassword;
// The floating menu while it exists.
extern FloatingMenu* MenuF;
// What the data table prints, payslip print runs, 1 while the print preview exists.
extern int PrintMode;
extern int PayslipCopies;
extern int PreviewOpen;
// Memo editor exists; date of the memo document; 0 = picked texts go to the memo editor, 1 = clipboard.
extern int MemoFormOpen;
extern QString MemoDate;
extern int PasteViaClipboard;

// The text a stored password holds when none is set.
inline constexpr const char* NoPasswordText = "Rodidod";

void ResetSharedState();

}  // namespace kestrow
