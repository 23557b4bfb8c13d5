#pragma once
// The main window: the MDI frame of the program with its menu, tool bar and table-font controls.
#include "Commands.h"
#include "MessageBoxes.h"
#include "WorkingWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QLineEdit;
class QMdiArea;
class QMenu;

namespace kestrow {

class PanelButton;
class SpinButton;

class MainWindow : public QMainWindow {
    Q_OBJECT
signals:
    // The exit was confirmed and the window has closed: the program ends.
    void Closed();

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Makes the folder that DataDir names current: settles a change cut short there, converts old
    // files (a file that cannot be converted is left and named, and the opening goes on), caption,
    // font texts, ShowWorkData. True when a conversion changed files (DataChanged is then true).
    bool OpenDataFolder();
    // Sizes and places the window from the settings and shows it: with "User" "起動" its frame fills
    // the work area, otherwise it takes the "MainForm" keys (their defaults when that frame would lie
    // on no screen).
    void ShowFromSettings();
    // Tool bar shown (height Trunc(26 × ScreenScale)) or hidden (height 1).
    void SetToolBarShown(bool shown);
    bool ToolBarShown() const;
    // The table-font box, filled at start with the installed screen fonts.
    QComboBox* FontCombo() const;
    // The table-font size box and its spin buttons.
    QLineEdit* FontSizeBox() const { return fontSizeBox_; }
    SpinButton* FontSpin() const { return fontSpin_; }
    // Enables the two conversion menu items (decided once at start).
    void SetConvertMenuEnabled(bool idDat, bool employeeDat);
    // Commands the start-up and the floating menu call.
    void OpenFloatingMenu();   // "フロートメニュー"
    void OpenDataTable();       // data table

    QMdiArea* MdiArea() const;

    // The working windows. A kind's factory creates its window (a WorkingWindow, which puts itself
    // into the MDI area); a command whose kind has no factory yet does nothing.
    using WorkingFactory = std::function<WorkingWindow*(MainWindow* main)>;
    using DataTableFactory = std::function<WorkingWindow*(MainWindow* main, int left, int top)>;
    void RegisterWorkingWindow(WorkingKind kind, WorkingFactory factory);
    void RegisterDataTable(DataTableFactory factory);
    // The labour-insurance list: its factory creates the modal box, owned by the main window, which
    // the command shows and releases; without a factory the command does nothing.
    using DialogFactory = std::function<QDialog*(MainWindow* main)>;
    void RegisterLabourInsuranceList(DialogFactory factory);
    // The desk accessories: opening (or raising) the memo editor, making a new sticky note, and the
    // memo editor now open (nullptr when none), which the exit closes first so that it can ask
    // about a changed text.
    struct Accessories {
        std::function<void()> openMemoEditor;
        std::function<void(MainWindow* main)> newStickyNote;
        std::function<QWidget*()> memoEditor;
    };
    void RegisterAccessories(Accessories accessories) { accessories_ = std::move(accessories); }
    // The open window of a kind, or nullptr.
    WorkingWindow* WindowOf(WorkingKind kind) const;
    // The tool-bar button of a kind (dataTableButton_ for the data table).
    PanelButton* WorkingButton(WorkingKind kind) const;
    // Creates the window when its state word is 0 (caption of its button teal), then shows it at
    // normal size, places it and brings it to the front.
    void OpenWorkingWindow(WorkingKind kind);

    // The farewell question of the exit for r from 0 to 4.
    static QString FarewellText(int r);
    // The random whole number from 0 to 4 that picks the farewell text (seeded from the clock).
    std::function<int()> FarewellRandom;

    // Hands the help file to the desktop's opener for a help context, or says that it is missing.
    void OpenHelp(int context);

    // Brings the yearly backup folder of the data folder up to date without a question; a file that
    // could not be copied or a folder that could not be created is reported. True when all went well.
    bool BackupToYearFolder();

    // Shows the folder chooser under the prompt and gives the chosen folder (empty on cancel).
    std::function<QString(const QString& prompt)> ChooseFolder;
    // Reference mode: the commands that write payroll data are disabled (menu, tool bar and floating
    // menu) and refused, until the input folder is changed or the program folder is taken back.
    bool ReferenceMode() const;

    // The company name in the caption ("Kestrow - " and the name) and on the floating menu.
    void ShowCompanyName(const QString& name);
    // The settings window stored its settings: every open working window applies them
    // (WorkingWindow::ApplySettings; only the salary window acts on them).
    void ApplySettingsToWindows(const SettingsForm& settings);

public slots:
    // Working windows.
    void OpenSalaryEntry();  // salary entry
    void OpenEmployeeRegister();  // employee register
    void OpenItemSetup();  // item set-up
    void OpenFixedPay();  // fixed pay
    void OpenTotals();  // totals table
    void OpenEmployeeList();  // employee list
    // Folders and backup.
    void BackupToFolder();             // backup to a chosen folder
    // The same for a command that goes on only after a whole backup (the register's delete): true
    // when "バックアップ完了" was shown; false when it was refused, cancelled or failed.
    bool BackupBeforeChange();
    void RestoreFromFolder();             // restore
    void ChangeInputFolder();         // change of the input folder
    void ChangeReferenceFolder();             // reference folder
    void ReturnToProgramFolder();            // back to the program folder
    void ShowFolderInfo();     // "フォルダ情報"
    void ConvertEmployeeDat();  // conversion of "Employee.Dat"
    void ConvertIdDat();        // conversion of "ID.Dat"
    void CloseActiveWindow();     // "閉じる(&C)"
    // Data.
    void OpenLabourInsuranceList();  // labour-insurance list
    // Window menu.
    void CascadeWindows();
    void TileWindows();
    void ArrangeIcons();
    void MinimizeAll();
    // Settings and options.
    void OpenSettings();        // settings window, modal, released after it closes
    void ChangeStartupPassword();  // "起動パスワード"
    void StartTimeCardProgram();  // time-card program from the menu and the floating menu
    void StartTimeCardProgramFromToolBar();         // time-card program from the tool bar
    void StartTaxProgram();         // tax program
    void OpenMemoEditor();       // memo editor
    void NewStickyNote();             // new sticky note
    // The user-information dialog, modal, released after it closes. The salary window's command
    // (right mouse button on its picture) opens it through this: RegisterWorkingWindows sets
    // SalaryWindow::OpenUserInfo to call it.
    void OpenUserInfo();
    // Help.
    void ShowHelpContents();
    void ShowHelpOnHelp();
    void ShowVersion();
    // Exit.
    void ExitCommand();
    // Table font.
    void OnFontNameChanged();
    void OnFontSizeChanged();
    void OnFontSizeUp();
    void OnFontSizeDown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildToolBar();
    void LayoutToolBar();
    void UpdateWindowMenu();
    void ArrangeMinimised();
    // True when the exit may go on: the backup question and the farewell question; after Yes the
    // size is saved when it is kept.
    bool ConfirmExit();
    // Places the window so that its frame, title bar included, covers `area`.
    void FitFrameTo(const QRect& area);
    // Starts a companion program of the program folder; false when it is not there.
    bool StartCompanion(const QString& fileName);
    // Enables or disables the commands that write payroll data (EnableDataControls).
    void SetDataControlsEnabled(bool enabled);
    // True, after saying so, when the command is refused because of reference mode.
    bool RefusedInReferenceMode();
    // Closes every open working window, each by its own closing; DataFormOpen := 0.
    void CloseWorkingWindows();
    // The size and name changes after the font of step 3, from the grid steps on.
    void ApplyTableFont(const QFont& font);

    QMdiArea* mdiArea_ = nullptr;
    QWidget* toolBarPanel_ = nullptr;
    QComboBox* fontCombo_ = nullptr;
    QLineEdit* fontSizeBox_ = nullptr;
    SpinButton* fontSpin_ = nullptr;
    std::array<PanelButton*, WorkingKindCount> workingButtons_{};
    PanelButton* dataTableButton_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowFixed_;
    QAction* convertIdDatAction_ = nullptr;
    QAction* convertEmployeeDatAction_ = nullptr;
    bool convertIdDatEnabled_ = false;
    bool convertEmployeeDatEnabled_ = false;

    std::array<WorkingFactory, WorkingKindCount> factories_;
    std::array<QPointer<WorkingWindow>, WorkingKindCount> windows_;
    DataTableFactory dataFactory_;
    Accessories accessories_;
    DialogFactory labourInsuranceFactory_;
    QPointer<WorkingWindow> data_;
};

extern MainWindow* MainF;

}  // namespace kestrow
