#pragma once
// The data table: an MDI child of the main window (at most one) that shows the pay records of a month,
// the fixed pay, or one employee's year in a grid, with the selection boxes, layout commands and menus
// of its right-hand panel. Edits in the grid are for working out figures and are never saved.
#include "DataTableModel.h"
#include "WorkingWindow.h"

#include <QRect>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;

namespace kestrow {

class DataGrid;
class DataTableWindow;
class PanelButton;
class ShadowLabel;
class SpinButton;

// The payslip selection window, which another part of the reports provides (and tests replace):
// shown modally; fills the IDs to print in their order and sets PrintMode to 2 when the user
// confirms printing. Without it the selection prints nothing.
struct DataTableCommands {
    std::function<void(DataTableWindow&, QStringList& selectedIds)> payslipSelection;
};
DataTableCommands& DataTableHooks();

class DataTableWindow : public WorkingWindow {
    Q_OBJECT
public:
    // At (left, top) in the main window's work area; left -1 keeps the default position.
    DataTableWindow(MainWindow* main, int left = -1, int top = 0);
    ~DataTableWindow() override;

    DataTableModel& Model() { return model_; }
    DataGrid* Grid() const { return grid_; }

    // The mouse range of the last press and release, in grid coordinates (Left, Top, Right, Bottom).
    struct Range {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Range GridSelection;
    // Column of the cell last selected by mouse or keyboard.
    int SelCol = 1;
    // The column clip: the texts of the last column copied whole, each cut to 10 bytes.
    std::array<QString, 32> ColumnClip;
    // Unscaled width of the data columns and height of the rows.
    int GridColWidth = 73;
    int GridRowHeight = 15;

    void SetGridFont(const QFont& font) override;

    // ---- Views and selection boxes ----------------------------------------------------------
    void ShowMonthView();       // " 月別　", "月別表示"
    void ShowPersonView();      // "個人別", "個人別表示"
    void Recalculate();         // "再計算"
    void SortBy(int row);       // the sort commands
    void OnYearChanged();
    void OnMonthChanged();
    void OnCategoryChanged(bool itemSelected);
    void OnIdChanged();
    void OnAllCategoriesClicked();
    void MonthSpin(bool down);
    void IdSpin(bool down);

    // ---- Layout ---------------------------------------------------------------------------------
    void WidenColumns();        // "≫"
    void NarrowColumns();       // "≪"
    void DefaultColumnWidth();  // "D" of the column width
    void LowerRows();           // "▽"
    void RaiseRows();           // "△"
    void DefaultRowHeight();    // "D" of the row height
    void TogglePanel();         // "データ表メニュー" (F2)
    void ShowHelp();            // "データ一覧"
    bool PanelShown() const;

    // ---- Grid editing ---------------------------------------------------------------------------
    void DisableEditMenus();
    void OnCellPressed(int col, int row, Qt::MouseButton button);
    void OnCellReleased(Qt::MouseButton button);
    void OnGridExit();
    bool OnGridKey(QKeyEvent* event);
    bool OnGridChar(const QString& text);
    void SetEditMode(bool on);     // "セル編集"
    void CopyColumn();             // "列コピー(+ClipBoard)"
    void PasteColumn();            // "列貼り付け"
    void CopyRange();              // "範囲コピー"
    void CopyAllCells();           // "全セルコピー"
    void CopyHeadings();           // "項目コピー"
    void PasteRange();             // "貼り付け（範囲）"
    void ClearCells();             // "セル内容消去"
    void FillZero();               // "'0'を代入"
    void DeleteColumns();          // "列削除"
    void DeleteRows();             // "行削除"
    void ChangeItemName();         // "項目一時変更"

    // ---- Calculators, CSV export and hand-off to salary entry (DataTableCalculators.cpp) ---------
    void CashBreakdown();                // " 金種　"
    void BonusPremium();                 // "賞与特別保険料"
    void StandardRemunerationCommand();  // "標準月額＆等級"
    void AverageCells();                 // "平均値"
    void SumCells();                     // "合計値"
    void RoundDownSelection();           // "100円未満切り捨て"
    void ExportCsv();                    // "CSVファイルへ出力"
    void ReenterSalary();                // "給与再入力（変更）"

    // The menu items and buttons, by role, for the commands of the other parts and for tests.
    QAction* Action(const char* role) const;

    // ---- Printing, page file and preview (DataTablePrinting.cpp) ---------------------------------
    int ColumnsPerPage() const;   // data columns per page for the paper chosen and the column width
    int PageColumns() const;      // the number shown in the panel ("１ページ … 列")
    void PrintTableCommand();     // "表印刷"
    void PrintTable();
    void PrintPayslips();
    void PayslipCommand();        // "  明細"
    // Prints the payslips of the IDs chosen in the payslip selection, PayslipCopies times.
    void PrintSelectedPayslips(const QStringList& ids);
    void LoadSelectedPayslips(const QStringList& ids);
    void SavePrintPages();
    void RestorePrintPages();
    void PagePreview();           // "ページプレビュー"
    void PayslipPreview();        // "明細書プレビュー"
    void PrinterSetupCommand();   // "プリンター設定"
    // The header the preview draws above the page or payslip the grid holds.
    QString PreviewHeaderText() const;
    bool B5Chosen() const;
    // The page and payslip preview buttons.
    void PreviewButtonsEnabled(bool on);
    // Screen widths of the grid's columns, column 0 first, and the default width.
    QList<int> ColumnWidths() const;
    int GridDefaultWidth() const;
    // Pages written to the page file (1 for the payslip preview); the header last built.
    int PageCount = 0;
    QString PrintHeader;

protected:
    bool FormActivate() override;
    void FormClose() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(int left, int top);
    void BuildPanel();
    void BuildMenus();
    QAction* AddAction(QMenu* menu, const char* role, const char* caption, void (DataTableWindow::*handler)());
    // Runs a model handler with the panel's texts moved in before and shown again after.
    void RunPanel(const std::function<void()>& handler);
    void ReadPanel();
    void ShowPanel();
    void ApplyColumnWidths();
    void ApplyRowHeights();
    // GridRowHeight := the stored [RowHeights] Data, or without one the default grown with the
    // grid's font; then applied.
    void FollowRowHeight();
    void UpdateColumnsPerPage();
    void SetBusy(bool busy);
    void WriteFormHeight();
    QString MonthHeaderText() const;
    QString CategoryPrefix() const;
    bool CheckPageColumns(int k) const;
    void ShowPreview();

    DataTableModel model_;
    DataGrid* grid_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* panelContents_ = nullptr;
    QComboBox* yearBox_ = nullptr;
    QComboBox* monthBox_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QComboBox* idBox_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QLabel* categoryLabel_ = nullptr;
    QLabel* stateLabel_ = nullptr;
    SpinButton* monthSpin_ = nullptr;
    SpinButton* idSpin_ = nullptr;
    PanelButton* bonusButton_ = nullptr;
    QCheckBox* singleMonthBox_ = nullptr;
    QCheckBox* allCategoriesBox_ = nullptr;
    QCheckBox* refreshBox_ = nullptr;
    QCheckBox* editBox_ = nullptr;
    QCheckBox* idWindowBox_ = nullptr;
    QLineEdit* columnsPerPageBox_ = nullptr;
    QRadioButton* b5Button_ = nullptr;
    QRadioButton* a4Button_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QMenu* formMenu_ = nullptr;
    QMenu* tableMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMdiSubWindow* lastActive_ = nullptr;
    bool shown_ = false;
    bool busy_ = false;
    bool created_ = false;
    bool panelChecked_ = true;
    int pageFileColumns_ = 0;  // data columns a page of the page file holds, 0 without a file
};

}  // namespace kestrow
