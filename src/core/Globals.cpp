#include "Globals.h"

#include "TimeCardImport.h"
#include "SettingKeys.h"

namespace kestrow {

QString ProgramDir;
QString DataDir;
double ScreenScale = 1.0;
QString CurrentYearText;
QString CurrentMonthText;
QString CurrentDayText;
QString YearText;
QString PrintMonthText;
QString PrintCategoryText;
QString CategoryKey;
std::array<QString, 22> ItemNames;
bool DataChanged = false;
bool DataFolderIsReference = false;
bool ShowWorkData = true;
int PrinterIndex = -1;
int PaperSize = 0;
int InputFormState = 0;
int InfoFormState = 0;
int ItemFormState = 0;
int FixedPayFormState = 0;
int SumFormState = 0;
int InfoGridState = 0;
int DataFormOpen = 0;
int DataFormSerial = 0;
bool EmployeeFound = false;
bool EmployeeRetired = false;
bool QlbRegistered = false;
int CategoryEmployeeCount = 0;
QString FontNameText;
QString FontSizeText;
QString FolderPrompt;
QString ChosenFolder;
QString StartupPassword;
FloatingMenu* MenuF = nullptr;
int PrintMode = 0;
int PayslipCopies = 0;
int PreviewOpen = 0;
int MemoFormOpen = 0;
QString MemoDate;
int PasteViaClipboard = 0;

void ResetSharedState() {
    ProgramDir.clear();
    DataDir.clear();
    ScreenScale = 1.0;
    CurrentYearText.clear();
    CurrentMonthText.clear();
    CurrentDayText.clear();
    YearText.clear();
    PrintMonthText.clear();
    PrintCategoryText.clear();
    CategoryKey.clear();
    ItemNames.fill(QString());
    DataChanged = false;
    DataFolderIsReference = false;
    ShowWorkData = true;
    PrinterIndex = -1;
    PaperSize = 0;
    InputFormState = InfoFormState = ItemFormState = FixedPayFormState = SumFormState = InfoGridState = 0;
    DataFormOpen = DataFormSerial = 0;
    EmployeeFound = EmployeeRetired = QlbRegistered = false;
    CategoryEmployeeCount = 0;
    FontNameText.clear();
    FontSizeText.clear();
    FolderPrompt.clear();
    ChosenFolder.clear();
    StartupPassword.clear();
    MenuF = nullptr;
    PrintMode = PayslipCopies = PreviewOpen = 0;
    MemoFormOpen = 0;
    MemoDate.clear();
    PasteViaClipboard = 0;
    QlbBuffer = QlbRecord();
    InfoColWidths = Ini::Key::InfoColWidthDefaults;
}

}  // namespace kestrow
