#pragma once
// The main window: the MDI frame of the program with its menu, tool bar and table-font controls.
#include "QtMessages.h"
#include "WorkingWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMdiArea;
class QMenu;
class TPanelButton;
class TSpinButton;

class TMainF : public QMainWindow {
    Q_OBJECT
signals:
    // The exit was confirmed and the window has closed: the program ends.
    void Closed();

public:
    explicit TMainF(QWidget* parent = nullptr);
    ~TMainF() override;

    // Makes the folder that DataDir names current: conversions, caption, font texts, ShowWorkData.
    void OpenDataFolder();
    // Sizes and places the window from the settings ("User" "起動", "MainForm" keys) and shows it.
    void ShowFromSettings();
    // Tool bar shown (height Trunc(26 × ScreenScale)) or hidden (height 1).
    void SetToolBarShown(bool shown);
    bool ToolBarShown() const;
    // The table-font box, filled at start with the installed screen fonts.
    QComboBox* FontCombo() const;
    // The table-font size box and its spin buttons.
    QLineEdit* FontSizeBox() const { return Font_Size; }
    TSpinButton* FontSpin() const { return SpinButton1; }
    // Enables the two conversion menu items (decided once at start).
    void SetConvertMenuEnabled(bool idDat, bool employeeDat);
    // Commands the start-up and the floating menu call.
    void OpenFloatingMenu();   // "フロートメニュー"
    void BitBtn3Click();       // data table

    QMdiArea* MdiArea() const;

    // The working windows. A kind's factory creates its window (a TWorkingWindow, which puts itself
    // into the MDI area); a command whose kind has no factory yet does nothing.
    using WorkingFactory = std::function<TWorkingWindow*(TMainF* main)>;
    using DataTableFactory = std::function<TWorkingWindow*(TMainF* main, int left, int top)>;
    void RegisterWorkingWindow(WorkingKind kind, WorkingFactory factory);
    void RegisterDataTable(DataTableFactory factory);
    // The open window of a kind, or nullptr.
    TWorkingWindow* WorkingWindow(WorkingKind kind) const;
    // The tool-bar button of a kind (Bitbtn3 for the data table).
    TPanelButton* WorkingButton(WorkingKind kind) const;
    // Creates the window when its state word is 0 (caption of its button teal), then shows it at
    // normal size, places it and brings it to the front.
    void OpenWorkingWindow(WorkingKind kind);

    // The farewell question of the exit for r from 0 to 4.
    static QString FarewellText(int r);
    // The random whole number from 0 to 4 that picks the farewell text (seeded from the clock).
    std::function<int()> FarewellRandom;

    // Brings the yearly backup folder of the data folder up to date (no messages).
    void BackupToYearFolder();

public slots:
    // Working windows.
    void Button1Click();  // salary entry
    void Button2Click();  // employee register
    void Button3Click();  // item set-up
    void BitBtn7Click();  // fixed pay
    void BitBtn6Click();  // totals table
    void BitBtn8Click();  // employee list
    // Folders and backup.
    void K4Click();             // backup to a chosen folder
    void K6Click();             // restore
    void changeClick();         // change of the input folder
    void K5Click();             // reference folder
    void K16Click();            // back to the program folder
    void FolderInfoClick();     // "フォルダ情報"
    void KEmployeedat1Click();  // conversion of "Employee.Dat"
    void KIDdat1Click();        // conversion of "ID.Dat"
    void CloseChildClick();     // "閉じる(&C)"
    // Data.
    void RHoken1Click();  // labour-insurance list
    // Window menu.
    void CascadeClick();
    void TileClick();
    void ArrangeIconsClick();
    void MinimizeAllClick();
    // Settings and options.
    void K2Click();        // settings window
    void PasswordClick();  // "起動パスワード"
    void Quillobrasten1Click();  // time-card program from the menu and the floating menu
    void Bitbtn4Click();         // time-card program from the tool bar
    void BitBtn5Click();         // tax program
    void Calendar1Click();       // memo editor
    void K15Click();             // new sticky note
    void UserInfoClick();        // user information
    // Help.
    void HelpContentsClick();
    void HelpOnHelpClick();
    void VersionClick();
    // Exit.
    void BitBtn1Click();
    // Table font.
    void FontComboChange();
    void Font_SizeChange();
    void SpinButton1UpClick();
    void SpinButton1DownClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildSpeedPanel();
    void LayoutSpeedPanel();
    void UpdateWindowMenu();
    void ArrangeMinimised();
    // True when the exit may go on: the backup question and the farewell question.
    bool ConfirmExit();
    // Hands the help file to the desktop's opener for a help context, or says that it is missing.
    void OpenHelp(int context);
    // Starts a companion program of the program folder; false when it is not there.
    bool StartCompanion(const QString& fileName);
    // The size and name changes after the font of step 3, from the grid steps on.
    void ApplyTableFont(const QFont& font);

    QMdiArea* mdiArea_ = nullptr;
    QWidget* SpeedPanel = nullptr;
    QComboBox* FontCombo_ = nullptr;
    QLineEdit* Font_Size = nullptr;
    TSpinButton* SpinButton1 = nullptr;
    std::array<TPanelButton*, WorkingKindCount> workingButtons_{};
    TPanelButton* Bitbtn3 = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowFixed_;
    QAction* KIDdat1 = nullptr;
    QAction* KEmployeedat1 = nullptr;

    std::array<WorkingFactory, WorkingKindCount> factories_;
    std::array<QPointer<TWorkingWindow>, WorkingKindCount> windows_;
    DataTableFactory dataFactory_;
    QPointer<TWorkingWindow> data_;
};

extern TMainF* MainF;

// Connects a signal to a command that runs under the command guard: an error it throws is shown
// and goes no further.
template <class Sender, class Signal, class Fn>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, QObject* context, Fn fn) {
    return QObject::connect(sender, signal, context, [fn] { Guarded(fn); });
}
template <class Sender, class Signal, class Target>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, Target* target, void (Target::*handler)()) {
    return QObject::connect(sender, signal, target, [target, handler] { Guarded([&] { (target->*handler)(); }); });
}
