#pragma once
// The totals table: one year's pay records added up per category for a chosen period, shown item by
// item, recalculated after typed corrections, printed on one landscape page and exported as CSV.
#include "WorkingWindow.h"

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPainter;
class QRadioButton;
class QScrollBar;
class QTableView;

namespace kestrow {

class PanelButton;
class SpinButton;
class TotalsModel;

class TotalsWindow : public WorkingWindow {
    Q_OBJECT
public:
    explicit TotalsWindow(MainWindow* main);
    ~TotalsWindow() override;

    void FitToMainForm() override;
    void SetGridFontSize(int points) override;
    void SetGridFontName(const QString& name) override;

    TotalsModel* Model() const { return model_; }
    QTableView* Grid() const { return grid_; }
    QComboBox* YearBox() const { return yearBox_; }
    QComboBox* PeriodBox() const { return periodBox_; }
    QCheckBox* DisplayNamesBox() const { return displayNamesBox_; }
    QCheckBox* EditBox() const { return editBox_; }
    QRadioButton* B5Button() const { return b5Button_; }
    QRadioButton* A4Button() const { return a4Button_; }
    QScrollBar* WidthBar() const { return widthBar_; }
    SpinButton* RowHeightSpin() const { return rowHeightSpin_; }
    PanelButton* PrintButton() const { return printButton_; }
    PanelButton* PrinterButton() const { return printerButton_; }
    PanelButton* CloseButton() const { return closeButton_; }
    QMenu* PopupMenu() const { return popup_; }
    QMenu* WindowMenu() const { return menu_; }
    QAction* RenameAction() const { return renameAction_; }
    int RowHeightSetting() const { return sumRowHeight_; }

    // The commands.
    void OnYearChanged();
    void OnPeriodChanged();
    void RecalculateCommand();
    void RenameRowCommand();        // "項目一時変更"
    void ClearSelectionCommand();   // "消去" / "削除"
    void ZeroSelectionCommand();    // "'0'を代入"
    void RowHeightDown();           // row height − 1
    void RowHeightUp();             // row height + 1
    void PrintCommand();            // the question, then PrintTable
    void ExportCsvCommand();
    void PrinterCommand();
    // Prints the whole grid on one landscape page of the chosen paper.
    void PrintTable();
    // Draws the page onto a painter whose device is the printer (or a page image of its resolution).
    void PaintTable(QPainter& painter) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool FormActivate() override;
    void FormClose() override;

private:
    void BuildForm();
    void ApplyRowHeight(int unscaled);
    void ApplyColumnWidths();
    void OnWidthChanged(int position);
    void FitGridToContent();
    void ReportOutOfRange();
    void OnGridPress(const QPoint& pos);
    void OnGridRelease(const QPoint& pos);
    void OnGridKey(int key);
    std::array<int, 7> ScreenColumnWidths() const;

    TotalsModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* topPanel_ = nullptr;
    QWidget* canvas_ = nullptr;
    QComboBox* yearBox_ = nullptr;
    QComboBox* periodBox_ = nullptr;
    QCheckBox* displayNamesBox_ = nullptr;
    QCheckBox* editBox_ = nullptr;
    QRadioButton* b5Button_ = nullptr;
    QRadioButton* a4Button_ = nullptr;
    QScrollBar* widthBar_ = nullptr;
    SpinButton* rowHeightSpin_ = nullptr;
    PanelButton* printButton_ = nullptr;
    PanelButton* printerButton_ = nullptr;
    PanelButton* closeButton_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* renameAction_ = nullptr;

    int sumColWidth_ = 95;   // data columns 1 to 6, before scaling
    int sumRowHeight_ = 15;  // every row, before scaling
    // The cell under the last press (left = column, top = row) and under the last left release.
    int rangeLeft_ = 0, rangeTop_ = 0, rangeRight_ = 0, rangeBottom_ = 0;
    bool fitted_ = false;  // the width is written on resizes once the window has been placed
};

}  // namespace kestrow
