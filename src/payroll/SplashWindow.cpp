#include "PayOpen.h"

#include "FileUtil.h"
#include "Globals.h"
#include "MF_File.h"
#include "Main.h"
#include "QtMessages.h"
#include "ui_Splash.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace {
std::optional<double> scaleOverride;
}

void SetScreenScaleOverride(std::optional<double> scale) { scaleOverride = scale; }
std::optional<double> ScreenScaleOverride() { return scaleOverride; }

TSplash::TSplash(std::function<void()> openDataFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::Splash>()),
      openDataFolder_(std::move(openDataFolder)) {
    ui_->setupUi(this);
    Image1 = ui_->Image1;
    ProgressBar1 = ui_->ProgressBar1;
    if (!openDataFolder_)
        openDataFolder_ = [] {
            if (MainF) MainF->OpenDataFolder();
        };

    Timer1 = new QTimer(this);
    Timer1->setInterval(15);
    connect(Timer1, &QTimer::timeout, this, &TSplash::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TSplash::Timer2Timer);
    Timer1->start();

    SetUpSharedState();
    Image1->setPixmap(Picture(ScreenScale));
    setFixedSize(sizeHint().expandedTo(size()));
    Timer2->start();
}

TSplash::~TSplash() = default;

void TSplash::SetUpSharedState() {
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
            const QSignalBlocker quiet(combo);
            combo->clear();
            combo->addItems(QFontDatabase::families());
        }
    }
    MemoDate.clear();
    if (MainF) {
        const bool idDat = FileUtil::existsIn(DataDir, QStringLiteral("ID.Dat"));
        const bool employeeDat = !idDat && FileUtil::existsIn(DataDir, QStringLiteral("Employee.Dat"));
        MainF->SetConvertMenuEnabled(idDat, employeeDat);
    }
    // A failed opening shows its error; the splash still closes and the program goes on.
    Guarded([this] { openDataFolder_(); });
}

void TSplash::Timer1Timer() {
    if (ProgressBar1->value() < ProgressBar1->maximum()) ProgressBar1->setValue(ProgressBar1->value() + 2);
}

void TSplash::Timer2Timer() {
    if (ProgressBar1->value() < ProgressBar1->maximum()) return;
    Timer1->stop();
    Timer2->stop();
    done(QDialog::Accepted);
}

void TSplash::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

QPixmap TSplash::Picture(double scale) {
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
    yen.translate(64 - b.center().x(), 64 - b.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x4f, 0x00));
    p.drawPath(yen);
    return pm;
}
