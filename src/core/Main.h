#pragma once
// The main window: the MDI frame of the program with its menu, tool bar and table-font controls.
#include <QMainWindow>

class QComboBox;
class QMdiArea;

class TMainF : public QMainWindow {
    Q_OBJECT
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
    // Enables the two conversion menu items (decided once at start).
    void SetConvertMenuEnabled(bool idDat, bool employeeDat);
    // Commands the start-up and the floating menu call.
    void OpenFloatingMenu();   // "フロートメニュー"
    void BitBtn3Click();       // data table

    QMdiArea* MdiArea() const;
};

extern TMainF* MainF;
