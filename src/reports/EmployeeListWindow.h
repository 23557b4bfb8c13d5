#pragma once
// The employee list: the register entries of one category as a table in ID order, printed landscape
// on B5 or A4 paper in two halves, and exported as CSV.
#include "WorkingWindow.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QTableView;

namespace kestrow {

class EmployeeListModel;
class PanelButton;

class EmployeeListWindow : public WorkingWindow {
    Q_OBJECT
public:
    explicit EmployeeListWindow(MainWindow* main);
    ~EmployeeListWindow() override;

    void FitToMainForm() override;
    void SetGridFontSize(int points) override;
    void SetGridFontName(const QString& name) override;

    EmployeeListModel* Model() const { return model_; }
    QTableView* Grid() const { return grid_; }
    QComboBox* CategoryBox() const { return categoryBox_; }
    QLineEdit* DisplayNameField() const { return displayName_; }
    QLabel* CountLabel() const { return countLabel_; }
    QPushButton* RowHeightDownButton() const { return rowDownButton_; }  // "△"
    QPushButton* RowHeightUpButton() const { return rowUpButton_; }      // "▽"
    QPushButton* DefaultsButton() const { return defaultsButton_; }      // "Ｄ"
    QRadioButton* B5Button() const { return b5Button_; }
    QRadioButton* A4Button() const { return a4Button_; }
    PanelButton* PrintButton() const { return printButton_; }
    PanelButton* PrinterButton() const { return printerButton_; }
    QMenu* PopupMenu() const { return popup_; }
    QMenu* WindowMenu() const { return menu_; }
    int RowHeightSetting() const { return infoRowHeight_; }

    // The commands.
    void OnCategoryChanged();
    void RemoveRowCommand();     // "行削除"
    void RowHeightDown();        // "△"
    void RowHeightUp();          // "▽"
    void RestoreDefaults();      // "Ｄ"
    void PrintList();            // "印刷"
    void ExportCsvCommand();
    void PrinterCommand();
    // The screen widths of columns 0 to 12 (column 0 the numbers).
    std::array<int, 13> ScreenColumnWidths() const;
    // Stores the column widths as they are on screen, unscaled ("ColWidths" "Info1" to "Info12").
    void StoreColumnWidths();
    // Draws page `page` of pass 1 or 2 onto a painter whose device is the printer (or a page image of
    // its resolution); rowsPerPage as the print run computed it.
    void PaintPage(QPainter& painter, int pass, int page, int rowsPerPage) const;

protected:
    bool FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void SetHeadings();
    void ApplyDataRowHeight();
    // The row heights for the grid's font: the stored [RowHeights] Info, or without one the default
    // grown with the font; the heading row grows with the font from its design height.
    void FollowRowHeights();
    void ApplyHeadingHeight(int designHeight);
    void ShowCount();

    EmployeeListModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QLineEdit* displayName_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QPushButton* rowDownButton_ = nullptr;
    QPushButton* rowUpButton_ = nullptr;
    QPushButton* defaultsButton_ = nullptr;
    QRadioButton* b5Button_ = nullptr;
    QRadioButton* a4Button_ = nullptr;
    PanelButton* printButton_ = nullptr;
    PanelButton* printerButton_ = nullptr;
    PanelButton* helpButton_ = nullptr;
    PanelButton* closeButton_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* menu_ = nullptr;

    int infoRowHeight_ = 18;  // data rows, before scaling
};

}  // namespace kestrow
