#include "StartupSequence.h"

#include "Errors.h"
#include "DialogPlacement.h"
#include "FixedPayWindow.h"
#include "Globals.h"
#include "ItemSetupWindow.h"
#include "SettingKeys.h"
#include "DataTableWindow.h"
#include "EmployeeRegisterWindow.h"
#include "MainWindow.h"
#include "MemoEditor.h"
#include "StickyNote.h"
#include "Messages.h"
#include "Settings.h"
#include "SplashWindow.h"
#include "TotalsWindow.h"
#include "EmployeeListWindow.h"
#include "LabourInsuranceDialog.h"
#include "PasswordDialog.h"
#include "PayslipSelectionDialog.h"
#include "SalaryWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace kestrow {

namespace {

// Ends the message loop once the main window has closed, whatever other windows are still open.
QPointer<MainWindow> createdMain;

}  // namespace

void RegisterWorkingWindows(MainWindow& main) {
    main.RegisterWorkingWindow(WorkingKind::EmployeeRegister,
                               [](MainWindow* m) -> WorkingWindow* { return new EmployeeRegisterWindow(m); });
    main.RegisterWorkingWindow(WorkingKind::ItemSetup, [](MainWindow* m) { return new ItemSetupWindow(m); });
    main.RegisterWorkingWindow(WorkingKind::FixedPay, [](MainWindow* m) { return new FixedPayWindow(m); });
    // Salary entry.
    main.RegisterWorkingWindow(WorkingKind::SalaryEntry, [](MainWindow* m) {
        auto* salary = new SalaryWindow(m);
        salary->OpenUserInfo = [m] { m->OpenUserInfo(); };
        return salary;
    });

    // Totals table and employee list.
    main.RegisterWorkingWindow(WorkingKind::Totals, [](MainWindow* m) { return new TotalsWindow(m); });
    main.RegisterWorkingWindow(WorkingKind::EmployeeList, [](MainWindow* m) { return new EmployeeListWindow(m); });

    // Data table, and the payslip selection its payslip command opens.
    RegisterPayslipSelection();
    main.RegisterDataTable([](MainWindow* m, int left, int top) { return new DataTableWindow(m, left, top); });

    // The desk accessories.
    main.RegisterAccessories({[] { MemoEditor::Open(); },
                              [](MainWindow* m) {
                                  Husen = new StickyNote(m);
                                  Husen->show();
                              },
                              []() -> QWidget* { return MemoF; }});

    // The labour-insurance list.
    main.RegisterLabourInsuranceList([](MainWindow* m) { return new LabourInsuranceDialog(m); });
}

bool StartProgram(const StartupSteps& steps) {
    SetProgramFolders(steps.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                    : steps.programFolder);
    // The data folder is the program folder until the start has ended: a copy of Kestrow.ini there
    // that cannot be read gives every key its default, and is named once.
    const UnreadableIniGivesDefaults defaults;

    const bool goOn = PassStartupPassword(steps.askPassword ? steps.askPassword : AskStartupPasswordDialog);
    EnteredPassword.clear();  // the typed text is not kept once it has been checked
    if (!goOn) return false;

    // The program's name for the window system (task-bar group). Window titles are exactly their
    // captions: Qt appends a display name that is not empty to every top-level title.
    QApplication::setApplicationName(QStringLiteral("Kestrow"));
    QApplication::setApplicationDisplayName(QString());

    MainF = new MainWindow;
    createdMain = MainF;
    RegisterWorkingWindows(*MainF);
    QObject::connect(MainF, &MainWindow::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    MainF->ShowFromSettings();

    {
        SplashWindow splash(steps.openDataFolder);
        ExecAboveProgram(splash);
    }

    if (Ini::MenuB()) {
        MainF->SetToolBarShown(true);
        MainF->OpenDataTable();
    } else {
        MainF->OpenFloatingMenu();
    }
    return true;
}

int RunProgram() {
    SingleInstance instance;
    if (!instance.Claim()) return 0;

    QApplication::setQuitOnLastWindowClosed(false);
    int code = 0;
    try {
        if (!StartProgram()) return 0;
        code = QApplication::exec();
    } catch (const KestrowError& e) {
        ShowError(e.message());
        code = 1;
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
        code = 1;
    }
    delete createdMain.data();
    MainF = nullptr;
    instance.Release();
    return code;
}

}  // namespace kestrow
