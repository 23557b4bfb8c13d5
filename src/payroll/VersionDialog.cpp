/*
 * Paints a background and two bird frames once at construction, then animates them from a timer.
 * Each tick runs step, which picks the direction, moves the sprite, switches the frame, composes
 * background and sprite into canvas_ and gives the label a new pixmap. The source images are never
 * drawn on after construction, so every tick starts from a clean background.
 */
#include "VersionDialog.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace kestrow {

namespace {

// The picture is centred in the panel by integer division, at (200 - 191) / 2 = 4 and (216 - 211)
// / 2 = 2. step reads that position back from the label, so changing these sizes also moves the
// points where the sprite turns.
constexpr int PanelWidth = 200;
constexpr int PanelHeight = 216;
constexpr int ImageWidth = 191;
constexpr int ImageHeight = 211;
constexpr int SpriteSize = 32;
constexpr int ClientWidth = 240;
constexpr int ClientHeight = 300;

// Evening sky over a hill, with the program's name.
QImage Background() {
    QImage image(ImageWidth, ImageHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, ImageHeight);
    sky.setColorAt(0, QColor(20, 40, 110));
    sky.setColorAt(0.7, QColor(110, 150, 210));
    sky.setColorAt(1, QColor(240, 200, 140));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 180));
    for (const QPoint star : {QPoint(20, 18), QPoint(60, 30), QPoint(150, 14), QPoint(172, 46), QPoint(105, 22)})
        p.drawEllipse(star, 1, 1);
    QPainterPath hill;
    hill.moveTo(0, ImageHeight);
    hill.lineTo(0, 175);
    // The control point at y = 140 is not on the curve: the hill rises from 175 at the left to
    // about 159 in the middle and falls to 180 at the right.
    hill.quadTo(ImageWidth / 2.0, 140, ImageWidth, 180);
    hill.lineTo(ImageWidth, ImageHeight);
    hill.closeSubpath();
    p.setBrush(QColor(40, 90, 50));
    p.drawPath(hill);
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 120));
    // The dark, half-transparent copy is drawn first, 2 pixels right and down, so that the light
    // text drawn next lies over its own shadow.
    p.drawText(QRect(2, 92, ImageWidth, 40), Qt::AlignCenter, QStringLiteral("Kestrow"));
    p.setPen(QColor(255, 250, 230));
    p.drawText(QRect(0, 90, ImageWidth, 40), Qt::AlignCenter, QStringLiteral("Kestrow"));
    return image;
}

// A small bird, wings up (frame 1) or down (frame 2), on a transparent ground.
QImage Sprite(bool wingsUp) {
    QImage image(SpriteSize, SpriteSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Background covers its whole image with the sky, but
    // here the area around the bird must be cleared explicitly.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 30, 10), 1));
    p.setBrush(QColor(200, 110, 40));
    QPainterPath wing;
    wing.moveTo(14, 16);
    // Both shapes start at (14, 16) and end at (18, 17), points that the body drawn afterwards
    // covers. Only the wing tip moves between frames, from y = 4 to y = 28, so the bird does not
    // jump when they alternate.
    if (wingsUp) {
        wing.quadTo(10, 2, 2, 4);
        wing.quadTo(8, 12, 18, 17);
    } else {
        wing.quadTo(10, 28, 2, 28);
        wing.quadTo(8, 20, 18, 17);
    }
    p.drawPath(wing);
    p.setBrush(QColor(230, 140, 60));
    p.drawEllipse(QRectF(10, 12, 16, 10));   // body
    p.drawEllipse(QRectF(22, 9, 8, 8));      // head
    p.setBrush(QColor(250, 210, 60));
    QPolygonF beak{QPointF(29, 12), QPointF(32, 13.5), QPointF(29, 15)};
    p.drawPolygon(beak);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(26.5, 12), 1, 1);
    return image;
}

}  // namespace

VersionDialog::VersionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VersionDialog"));
    setWindowTitle(QStringLiteral("version"));
    setFixedSize(ClientWidth, ClientHeight);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("picturePanel"));
    panel_->setGeometry((ClientWidth - PanelWidth) / 2, 8, PanelWidth, PanelHeight);
    image1_ = new QLabel(panel_);
    image1_->setObjectName(QStringLiteral("picture"));
    image1_->setGeometry((PanelWidth - ImageWidth) / 2, (PanelHeight - ImageHeight) / 2, ImageWidth, ImageHeight);

    image3_ = Background();
    image2_ = Sprite(true);
    image4_ = Sprite(false);
    // The assignment shares the pixels only until step paints on canvas_, which then gets its own
    // copy and leaves image3_ unchanged.
    canvas_ = image3_;
    image1_->setPixmap(QPixmap::fromImage(canvas_));

    caption_ = new QLabel(QStringLiteral("Kestrow  Version 1.0"), this);
    caption_->setObjectName(QStringLiteral("versionText"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setGeometry(0, 8 + PanelHeight + 6, ClientWidth, 22);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setDefault(true);
    okButton_->setGeometry((ClientWidth - 80) / 2, ClientHeight - 38, 80, 28);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    timer_ = new QTimer(this);
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, &VersionDialog::step);
    timer_->start();
}

void VersionDialog::step() {
    const int l = image1_->x();
    const int t = image1_->y();
    const int w1 = image1_->width();
    const int h1 = image1_->height();
    const int w2 = image2_.width();
    const int h2 = image2_.height();
    // The direction is chosen before the move. With the picture at (4, 2) and a 32-pixel sprite, x
    // turns at -1 and at 153 (153 - 32 = 4 + 191 - 74), and y at 1 and at 178 (2 + 211 = 178 + 32
    // + 3). Between those limits the steps keep their sign.
    if (l >= x_ + 5)
        dx_ = 1;
    else if (x_ - w2 >= l + w1 - 74)
        dx_ = -1;
    if (t >= y_ + 1)
        dy_ = 1;
    else if (t + h1 <= y_ + h2 + 3)
        dy_ = -1;
    x_ += dx_;
    y_ += dy_;
    // Starting from 0 this gives 1, 2, 1, 2 and so on; frame 1 has the wings up.
    f_ = (f_ % 2) + 1;
    {
        // The inner block ends the painter before canvas_ is converted to a pixmap. Source mode
        // overwrites the previous sprite with the background, and SourceOver then keeps the new
        // sprite's transparent ground from hiding it.
        QPainter p(&canvas_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image3_);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(x_, y_, f_ == 1 ? image2_ : image4_);
    }
    image1_->setPixmap(QPixmap::fromImage(canvas_));
}

}  // namespace kestrow
