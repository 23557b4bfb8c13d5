/*
 * Paints a caption over its own shadow on a plain background. The setters store a value and call
 * update(), which queues a repaint, and skip both when the value is unchanged; paintEvent then
 * draws everything from the stored fields.
 */
#include "ShadowLabel.h"

#include <QPainter>

namespace kestrow {

// The background starts as the window colour of the inherited palette.
ShadowLabel::ShadowLabel(QWidget* parent) : QWidget(parent), color_(palette().color(QPalette::Window)) {
    resize(96, 24);
    QFont f = font();
    f.setPixelSize(22);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

void ShadowLabel::setBackColor(const QColor& color) {
    if (color == backColor_) return;
    backColor_ = color;
    update();
}

void ShadowLabel::setForeColor(const QColor& color) {
    if (color == foreColor_) return;
    foreColor_ = color;
    update();
}

void ShadowLabel::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void ShadowLabel::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void ShadowLabel::setDiff(int diff) {
    if (diff == diff_) return;
    diff_ = diff;
    update();
}

void ShadowLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    // With diff 2 a 96 x 24 label gives a 92 x 20 rectangle at (2, 2). The shadow's copy starts at
    // (4, 4) and ends exactly at the label's right and bottom edges. Both have the same size, so
    // their lines wrap alike.
    const QRect r = rect().adjusted(diff_, diff_, -diff_, -diff_);
    // Lines taller than the rectangle (fonts with a large line height) are not cut off at its edge.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip;
    p.setFont(font());
    p.setPen(backColor_);
    p.drawText(r.translated(diff_, diff_), flags, caption_);
    // The text comes second so that it lies over the shadow.
    p.setPen(foreColor_);
    p.drawText(r, flags, caption_);
}

}  // namespace kestrow
