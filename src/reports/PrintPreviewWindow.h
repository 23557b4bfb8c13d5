#pragma once
// The print preview of the data table: the page (or the payslip) that the data table's grid holds,
// drawn like its printout in an image at a zoom of 60 % to 100 %, paged through the page file,
// printed whole or page by page. Closing it puts the whole table back into the grid.
#include "PrintLayout.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QRadioButton;
class QScrollArea;

namespace kestrow {

class DataTableWindow;
class PanelButton;

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(DataTableWindow* data);
    ~PrintPreviewWindow() override;

    // Paging through the page file (nothing without one, before the first or after the last page).
    void NextPage();
    void PreviousPage();
    // "印刷": all pages or the page shown, then the window closes.
    void PrintPages();
    void ZoomOut();
    void ZoomIn();
    double Zoom() const { return zoom_.zoom(); }

    const QImage& Image() const { return image_; }
    QString PaperText() const;
    int ShownPage() const;
    PanelButton* ZoomOutButton() const { return zoomOut_; }
    PanelButton* ZoomInButton() const { return zoomIn_; }
    PanelButton* PreviousButton() const { return previous_; }
    PanelButton* NextButton() const { return next_; }
    PanelButton* PrintButton() const { return print_; }
    QRadioButton* AllPagesButton() const { return allPages_; }
    QRadioButton* ShownPageButton() const { return shownPage_; }
    QWidget* PrintOptions() const { return options_; }
    // The font the image draws the grid texts with at the zoom.
    QFont ImageFont() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void ShowPageOfFile(int page);
    void DrawPage();
    void DrawHeader();
    void Redraw();
    void Rezoom();
    void ResizeImage();
    void FormClose();
    PrintMetrics ImageMetrics(const QFont& font) const;

    DataTableWindow* data_;
    PreviewZoomSteps zoom_;
    QImage image_;
    QLabel* imageLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PanelButton* zoomOut_ = nullptr;
    PanelButton* zoomIn_ = nullptr;
    PanelButton* previous_ = nullptr;
    PanelButton* next_ = nullptr;
    PanelButton* print_ = nullptr;
    PanelButton* close_ = nullptr;
    QLabel* paper_ = nullptr;
    QLabel* page_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* options_ = nullptr;
    QRadioButton* allPages_ = nullptr;
    QRadioButton* shownPage_ = nullptr;
    bool payslip_ = false;
    bool closed_ = false;
};

// Shows the preview modally; tests replace it to drive the window and close it.
extern std::function<void(PrintPreviewWindow&)> ShowPreviewWindow;

}  // namespace kestrow
