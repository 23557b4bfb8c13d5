/*
 * Shows the start-up picture with a progress bar while it resets the shared globals and opens the
 * data folder. The work is done inside the constructor, through SetUpSharedState; the bar follows
 * a timer and does not measure that work. Two timers then finish the job: one fills the bar, the
 * other closes the dialog when it finds the bar full.
 */
#include "SplashWindow.h"

#include "FileUtil.h"
#include "Globals.h"
#include "PayrollFiles.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "ui_SplashWindow.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace kestrow {

namespace {
std::optional<double> scaleOverride;
}

// The override is read when a splash is created, so a later change leaves ScreenScale alone until
// the next one.
void SetScreenScaleOverride(std::optional<double> scale) { scaleOverride = scale; }
std::optional<double> ScreenScaleOverride() { return scaleOverride; }

SplashWindow::SplashWindow(std::function<void()> openDataFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::SplashWindow>()),
      openDataFolder_(std::move(openDataFolder)) {
    ui_->setupUi(this);
    picture = ui_->picture;
    progressBar = ui_->progressBar;
    if (!openDataFolder_)
        openDataFolder_ = [] {
            // MainF is looked up when the folder is opened, not when the splash is created.
            if (MainF) MainF->OpenDataFolder();
        };

    progressTimer = new QTimer(this);
    progressTimer->setInterval(15);
    connect(progressTimer, &QTimer::timeout, this, &SplashWindow::AdvanceProgress);
    closeTimer = new QTimer(this);
    closeTimer->setInterval(1000);
    connect(closeTimer, &QTimer::timeout, this, &SplashWindow::CloseWhenFull);
    progressTimer->start();

    // Must precede the picture, which is drawn with the ScreenScale set here.
    SetUpSharedState();
    picture->setPixmap(Picture(ScreenScale));
    setFixedSize(sizeHint().expandedTo(size()));
    // Started last, so the splash cannot close while the folder is still being opened, even if
    // that runs an event loop.
    closeTimer->start();
}

// Defined here because unique_ptr needs the complete Ui::SplashWindow to delete it.
SplashWindow::~SplashWindow() = default;

void SplashWindow::SetUpSharedState() {
    // Without an override, 144 dots per inch give a scale of 1.5.
    ScreenScale = scaleOverride ? *scaleOverride : logicalDpiX() * (1.0 / 96);
    SetTodayTexts();
    DataChanged = false;
    DataFormSerial = 0;
    InputFormState = 0;
    InfoFormState = 0;
    ItemFormState = 0;
    DataFormOpen = 0;
    FixedPayFormState = 0;
    if (MainF) {
        if (QMdiArea* area = MainF->MdiArea()) {
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
    }
    PrinterIndex = -1;
    if (MainF) {
        if (QComboBox* combo = MainF->FontCombo()) {
            // Refilling the list would otherwise send index changes to whatever listens to the
            // combo box.
            const QSignalBlocker quiet(combo);
            combo->clear();
            combo->addItems(QFontDatabase::families());
        }
    }
    MemoDate.clear();
    if (MainF) {
        const bool idDat = FileUtil::existsIn(DataDir, QStringLiteral("ID.Dat"));
        // ID.Dat takes precedence: with both files present the flags are true and false.
        const bool employeeDat = !idDat && FileUtil::existsIn(DataDir, QStringLiteral("Employee.Dat"));
        MainF->SetConvertMenuEnabled(idDat, employeeDat);
    }
    // A failed opening shows its error; the splash still closes and the program goes on.
    Guarded([this] { openDataFolder_(); });
}

void SplashWindow::AdvanceProgress() {
    // With a range of 0 to 100, for example, 50 ticks of 15 ms fill the bar in about 750 ms.
    if (progressBar->value() < progressBar->maximum()) progressBar->setValue(progressBar->value() + 2);
}

void SplashWindow::CloseWhenFull() {
    if (progressBar->value() < progressBar->maximum()) return;
    progressTimer->stop();
    closeTimer->stop();
    done(QDialog::Accepted);
}

void SplashWindow::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

QPixmap SplashWindow::Picture(double scale) {
    // Shapes below use a 96-unit square that p.scale fits to the real side, at least 48 pixels.
    const int side = qMax(48, qRound(96 * scale));
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 96.0, side / 96.0);
    // A ledger sheet with a yen coin on it.
    QLinearGradient sky(0, 0, 0, 96);
    sky.setColorAt(0, QColor(0x2e, 0x75, 0xb6));
    sky.setColorAt(1, QColor(0x1f, 0x4e, 0x79));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(2, 2, 92, 92), 14, 14);
    p.setBrush(QColor(0xfa, 0xfa, 0xf5));
    p.drawRect(QRectF(16, 14, 50, 66));
    p.setPen(QPen(QColor(0x9d, 0xc3, 0xe6), 2));
    for (int y = 26; y <= 70; y += 9) p.drawLine(QPointF(22, y), QPointF(60, y));
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x00), 2));
    p.setBrush(QColor(0xf2, 0xc1, 0x1b));
    p.drawEllipse(QPointF(64, 64), 20, 20);
    QPainterPath yen;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(26);
    f.setBold(true);
    yen.addText(0, 0, f, QStringLiteral("¥"));
    const QRectF b = yen.boundingRect();
    // Centres the sign's outline on the coin's centre at (64, 64).
    yen.translate(64 - b.center().x(), 64 - b.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x4f, 0x00));
    p.drawPath(yen);
    return pm;
}

}  // namespace kestrow
