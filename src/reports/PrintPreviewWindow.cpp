/*
 * Draws what the data table's grid currently holds into image_ and shows that image in a scroll
 * area. The grid is shared state: paging overwrites its cells with a page read from the page file,
 * and Redraw then lays out those cells. For that reason printing and closing call
 * RestorePrintPages to bring the whole table back. A zoom change first rebuilds the image with
 * ResizeImage and then redraws it. FormClose runs once, from done or from the destructor, and also
 * resets the global PreviewOpen.
 */
#include "PrintPreviewWindow.h"

#include "DataGrid.h"
#include "DataTableWindow.h"
#include "DialogPlacement.h"
#include "Globals.h"
#include "MessageBoxes.h"
#include "PageFile.h"
#include "PanelButton.h"
#include "PrinterSetup.h"
#include "ReportOutput.h"
#include "SettingKeys.h"
#include "TextFormats.h"

#include <QFile>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kestrow {

namespace {

// A magnifier with a minus or a plus, in a normal and a greyed cell.
QImage ZoomGlyph(bool plus) {
    const int n = 24;
    // The strip is 48 by 24 pixels: the normal cell starts at x = 0, the grey one at x = 24. The
    // buttons are told to expect two glyphs, so the two must be changed together.
    QImage strip(2 * n, n, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int cell = 0; cell < 2; ++cell) {
        const QColor ink = cell == 0 ? QColor(0, 0, 128) : QColor(128, 128, 128);
        const int x = cell * n;
        p.setPen(QPen(ink, 2));
        p.setBrush(cell == 0 ? QColor(224, 240, 255) : QColor(224, 224, 224));
        p.drawEllipse(QRectF(x + 3, 3, 13, 13));
        p.setPen(QPen(ink, 3));
        p.drawLine(QPointF(x + 14.5, 14.5), QPointF(x + 21, 21));
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(x + 6.5, 9.5), QPointF(x + 12.5, 9.5));
        if (plus) p.drawLine(QPointF(x + 9.5, 6.5), QPointF(x + 9.5, 12.5));
    }
    return strip;
}

}  // namespace

std::function<void(PrintPreviewWindow&)> ShowPreviewWindow = [](PrintPreviewWindow& w) { ExecAboveProgram(w); };

// The data table must not be null and must still be usable when this window is destroyed, since
// FormClose calls it.
PrintPreviewWindow::PrintPreviewWindow(DataTableWindow* data) : QDialog(data), data_(data) {
    setObjectName(QStringLiteral("PrintPreviewWindow"));
    setWindowTitle(QStringLiteral("PreView"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    const auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new PanelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(U(caption));
        b->setHint(U(hint));
        b->Loaded();
        b->setMinimumSize(32, 28);
        return b;
    };
    zoomOut_ = button("zoomOutButton", "", "縮小");
    zoomIn_ = button("zoomInButton", "", "拡大");
    for (PanelButton* b : {zoomOut_, zoomIn_}) b->setNumGlyphs(2);
    zoomOut_->setGlyph(ZoomGlyph(false));
    zoomIn_->setGlyph(ZoomGlyph(true));
    // The same position that Rezoom sets at the largest step. The button stays enabled here;
    // ZoomIn returns without redrawing when zoom_ cannot go further.
    zoomIn_->setGlyphPosition(2);
    previous_ = button("previousButton", "◀", "前ページ");
    next_ = button("nextButton", "▶", "次ページ");
    print_ = button("printButton", "印刷", "印刷");
    close_ = button("closeButton", "閉じる", "閉じる");

    paper_ = new QLabel(this);
    paper_->setObjectName(QStringLiteral("paperLabel"));
    page_ = new QLabel(QStringLiteral("1"), this);
    page_->setObjectName(QStringLiteral("pageLabel"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("pageCountLabel"));
    options_ = new QWidget(this);
    options_->setObjectName(QStringLiteral("printOptions"));
    options_->setToolTip(U("印刷オプション"));
    // The two radio buttons exclude each other because they share the parent options_. Printing
    // all pages is the default.
    allPages_ = new QRadioButton(U("全ページ"), options_);
    allPages_->setObjectName(QStringLiteral("allPagesButton"));
    allPages_->setChecked(true);
    shownPage_ = new QRadioButton(U("選択ページ"), options_);
    shownPage_->setObjectName(QStringLiteral("shownPageButton"));
    auto* ol = new QHBoxLayout(options_);
    ol->setContentsMargins(4, 0, 4, 0);
    ol->addWidget(allPages_);
    ol->addWidget(shownPage_);

    auto* bar = new QHBoxLayout;
    bar->addWidget(zoomOut_);
    bar->addWidget(zoomIn_);
    bar->addSpacing(8);
    bar->addWidget(new QLabel(U("用紙 ："), this));
    bar->addWidget(paper_);
    bar->addSpacing(8);
    bar->addWidget(new QLabel(QStringLiteral("Page ："), this));
    bar->addWidget(page_);
    bar->addWidget(new QLabel(QStringLiteral("/"), this));
    bar->addWidget(count_);
    bar->addWidget(previous_);
    bar->addWidget(next_);
    bar->addWidget(options_);
    bar->addWidget(print_);
    bar->addWidget(close_);
    bar->addStretch();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pageScroll"));
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->horizontalScrollBar()->setSingleStep(4);
    scroll_->verticalScrollBar()->setSingleStep(4);
    auto* content = new QWidget;
    imageLabel_ = new QLabel(content);
    imageLabel_->setObjectName(QStringLiteral("pageImage"));
    scroll_->setWidget(content);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bar);
    v->addWidget(scroll_, 1);

    connect(zoomOut_, &PanelButton::clicked, this, [this] { Guarded([this] { ZoomOut(); }); });
    connect(zoomIn_, &PanelButton::clicked, this, [this] { Guarded([this] { ZoomIn(); }); });
    connect(previous_, &PanelButton::clicked, this, [this] { Guarded([this] { PreviousPage(); }); });
    connect(next_, &PanelButton::clicked, this, [this] { Guarded([this] { NextPage(); }); });
    connect(print_, &PanelButton::clicked, this, [this] { PrintPages(); });
    connect(close_, &PanelButton::clicked, this, &QDialog::close);

    // Creation.
    PreviewOpen = 1;
    // Read once at creation, so a later change of PrintMode does not affect an open preview. The
    // payslip selection sets 2 when the user confirms printing.
    payslip_ = PrintMode == 2;
    // PrintPages later compares this label with the full-width "Ｂ６", so the text is more than
    // decoration. A payslip leaves the printer setup alone; the other two papers set landscape,
    // each under a guard so that a setup error does not stop the preview from opening.
    if (payslip_) {
        paper_->setText(U("Ｂ６"));
    } else if (data_->B5Chosen()) {
        paper_->setText(U("Ｂ５"));
        Guarded([] { SetupPrinterB5Landscape(); });
    } else {
        paper_->setText(U("Ａ４"));
        Guarded([] { SetupPrinterA4Landscape(); });
    }
    ResizeImage();
    const QSize first = image_.size();
    // Fixed from the first image plus a margin and not changed by zooming, which resizes only the
    // label inside. At a screen scale of 1 an image 1000 pixels wide gets an area 1050 wide.
    content->setFixedSize(first.width() + Round(50 * ScreenScale), first.height() + Round(50 * ScreenScale));
    // With one page there is nothing to turn or choose. The hidden "all pages" button stays
    // checked, which does no harm because PrintPages also tests the page count.
    if (data_->PageCount == 1) {
        options_->hide();
        previous_->hide();
        next_->hide();
    }
    // PrintPages reads the page count back from this label.
    count_->setText(QString::number(data_->PageCount));
    Redraw();
}

// Covers a window that is destroyed without having been closed through done, so the table and the
// global flags are still put back.
PrintPreviewWindow::~PrintPreviewWindow() {
    if (!closed_) FormClose();
}

QString PrintPreviewWindow::PaperText() const { return paper_->text(); }

// The label is the only place where the current page number is kept; paging counts from it.
int PrintPreviewWindow::ShownPage() const { return page_->text().toInt(); }

void PrintPreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    // The whole work area: the screen without the task bar.
    if (QScreen* s = data_->screen() ? data_->screen() : QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
}

// Redraws when the window becomes active, not when it loses activation, so changes made to the
// grid in the meantime show up.
void PrintPreviewWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Guarded([this] { Redraw(); });
}

// Closing a visible dialog and rejecting it both end here. The table is restored before the base
// class ends the modal loop, so the code after that loop finds the whole table again.
void PrintPreviewWindow::done(int result) {
    if (!closed_) FormClose();
    QDialog::done(result);
}

void PrintPreviewWindow::FormClose() {
    // Set first, so that neither an error below nor the destructor leads to a second run.
    closed_ = true;
    Guarded([this] {
        // Paging does nothing without the page file, so when the file is missing no page has
        // replaced the table. The guard lets the flags below be reset even if restoring fails.
        if (QFile::exists(PageFile::Path())) data_->RestorePrintPages();
    });
    PreviewOpen = 0;
    if (DataFormOpen != 0) data_->PreviewButtonsEnabled(true);
    zoom_.reset();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void PrintPreviewWindow::ResizeImage() {
    const QSize size = PreviewImageSize(payslip_, data_->B5Chosen(), ScreenScale, zoom_.zoom());
    // At least one pixel each way, because a QImage of size zero cannot be painted on.
    image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The image has the grid's resolution, so the grid's sizes carry over one to one.
    const QWidget* grid = data_->Grid();
    // Converts dots per inch to dots per metre, one inch being 0.0254 m: 96 dpi gives 3779.5,
    // rounded to 3780.
    image_.setDotsPerMeterX(Round(grid->logicalDpiX() / 0.0254));
    image_.setDotsPerMeterY(Round(grid->logicalDpiY() / 0.0254));
    image_.fill(Qt::white);
    imageLabel_->resize(image_.size());
}

// Takes one point off the grid's size and then applies the zoom, cutting off fractions: 10 points
// give 9 at full zoom and 7 at 0.8. The result is at least 1, as Qt rejects smaller sizes. A font
// set in pixels reports -1 points and is returned unscaled.
QFont PrintPreviewWindow::ImageFont() const {
    QFont font = data_->Grid()->font();
    const int size = font.pointSize();
    if (size > 0) font.setPointSize(std::max(1, Trunc((size - 1) * zoom_.zoom())));
    return font;
}

PrintMetrics PrintPreviewWindow::ImageMetrics(const QFont& font) const {
    PrintMetrics m;
    const QWidget* grid = data_->Grid();
    // Ratio of image to grid resolution. It comes out at about 1, since ResizeImage copies the
    // grid's dpi into the image.
    m.x = double(image_.logicalDpiX()) / grid->logicalDpiX();
    m.y = double(image_.logicalDpiY()) / grid->logicalDpiY();
    m.scale = ScreenScale;
    // Measures against the image, not the screen, so the layout uses the widths that will be
    // drawn. The lambda below holds its own copy and stays valid after this method returns.
    const QFontMetrics fm(font, &image_);
    m.textWidth = [fm](const QString& t) { return fm.horizontalAdvance(t); };
    m.textHeight = fm.height();
    m.columnWidths = data_->ColumnWidths();
    m.defaultWidth = data_->GridDefaultWidth();
    return m;
}

// The special rows are looked up again on every draw because paging may have put different rows
// into the grid. The painter ends with the method, which matters because DrawHeader opens its own
// on the same image and Qt allows only one at a time.
void PrintPreviewWindow::DrawPage() {
    DataTableModel& grid = data_->Model();
    grid.FindSpecialRows();
    const QFont font = ImageFont();
    const PrintPage page = LayoutPreviewPage(grid, payslip_, Ini::Footer(), zoom_.zoom(), ImageMetrics(font));
    QPainter painter(&image_);
    PlayPrintPage(painter, page, font, font);
}

void PrintPreviewWindow::DrawHeader() {
    // Also stores the header text in the data table, so drawing the preview changes that shared
    // field.
    data_->PrintHeader = data_->PreviewHeaderText();
    const double z = zoom_.zoom();
    QPainter painter(&image_);
    // Wipes the strip that the header occupies, for example 32 pixels at a zoom of 0.8. The header
    // therefore has to be drawn after the page, or the page would print into it.
    painter.fillRect(QRect(0, 0, image_.width(), Trunc(40 * z)), Qt::white);
    QFont font = data_->Grid()->font();
    font.setPointSize(std::max(1, Trunc(Ini::HeaderFontSize() * z)));
    PrintPage page;
    page.texts.append(PreviewHeader(data_->Model(), data_->PrintHeader, z, ImageMetrics(font)));
    PlayPrintPage(painter, page, font, font);
}

void PrintPreviewWindow::Redraw() {
    image_.fill(Qt::white);
    DrawPage();
    DrawHeader();
    // The label gets a pixmap made from the image, so later painting on image_ is not visible
    // until this line runs again.
    imageLabel_->setPixmap(QPixmap::fromImage(image_));
}

// ---------------------------------------------------------------------------------------------
// Paging, printing, zoom

void PrintPreviewWindow::NextPage() { ShowPageOfFile(ShownPage() + 1); }

void PrintPreviewWindow::PreviousPage() { ShowPageOfFile(ShownPage() - 1); }

// Without a page file or a record for that page, the grid, the label and the image all stay as
// they are. That is how Previous on page 1, which asks for page 0, ends without effect.
void PrintPreviewWindow::ShowPageOfFile(int page) {
    const QString path = PageFile::Path();
    if (!QFile::exists(path)) return;
    const std::optional<PrintPageRecord> record = PageFile::ReadPage(path, page);
    if (!record) return;
    DataTableModel& grid = data_->Model();
    {
        // The inner block ends the batch before Redraw reads the grid.
        DataTableModel::Batch batch(grid);
        // Column 0 is left alone: columns count from 1 and rows from 0. A grid with 10 columns
        // takes at most columns 1 to 9. Cells beyond the record's size keep their contents.
        const int cols = std::min(grid.ColCount() - 1, PrintPageRecord::Columns);
        const int rows = std::min(grid.RowCount(), PrintPageRecord::Rows);
        for (int c = 1; c <= cols; ++c)
            for (int r = 0; r < rows; ++r) grid.SetCell(c, r, record->text(c, r));
    }
    // Must be updated, since the next step forward or back starts from this number.
    page_->setText(QString::number(record->page));
    Redraw();
}

void PrintPreviewWindow::PrintPages() {
    DataTableModel& grid = data_->Model();
    if (paper_->text() == U("Ｂ６")) grid.SetCell(1, 0, grid.ShownName);
    Guarded([this] {
        // The order differs on purpose. For all pages the whole table is restored first and then
        // printed; for the shown page the grid is printed while it still holds that page, and
        // restored afterwards. Swapping the calls would print the wrong extent.
        if (count_->text().toInt() > 1 && allPages_->isChecked()) {
            data_->RestorePrintPages();
            data_->PrintTableCommand();
        } else {
            data_->PrintTableCommand();
            data_->RestorePrintPages();
        }
    });
    // Outside the guard, so the window closes even when printing reported an error.
    close();
}

// When no smaller step is left, out() returns false and nothing is redrawn.
void PrintPreviewWindow::ZoomOut() {
    if (!zoom_.out()) return;
    Rezoom();
}

void PrintPreviewWindow::ZoomIn() {
    if (!zoom_.in()) return;
    Rezoom();
}

// The image must get its new size before it is redrawn. At either end only the button for that
// direction is disabled; the middle branch is the one that enables both again. This relies on at
// least one step lying between Max and Min, so that leaving one end passes through the middle.
void PrintPreviewWindow::Rezoom() {
    ResizeImage();
    Redraw();
    if (zoom_.step() >= PreviewZoomSteps::Max) {
        zoomIn_->setGlyphPosition(2);
        zoomIn_->setEnabled(false);
    } else if (zoom_.step() <= PreviewZoomSteps::Min) {
        zoomOut_->setGlyphPosition(2);
        zoomOut_->setEnabled(false);
    } else {
        for (PanelButton* b : {zoomOut_, zoomIn_}) {
            b->setGlyphPosition(1);
            b->setEnabled(true);
        }
    }
}

}  // namespace kestrow
