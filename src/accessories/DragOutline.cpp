/*
 * Turns the positions of a drag into a list of frames and shows the newest of them through one
 * window, made when first needed. BeginDrag(), DragTo() and EndDrag() all count a position; from
 * the fifth on, each goes to DrawFrame(), which toggles the frame at that point.
 */
#include "DragOutline.h"

#include "Globals.h"
#include "TextFormats.h"

#include <QPainter>
#include <QWidget>

namespace kestrow {

namespace {

// A frame of one silver line, with a dark line inside so that it shows on light and dark ground.
class OutlineFrame : public QWidget {
public:
    OutlineFrame()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
        setObjectName(QStringLiteral("dragOutline"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setBrush(Qt::NoBrush);
        p.setPen(QColor(192, 192, 192));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(QColor(64, 64, 64));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

}  // namespace

DragOutline::DragOutline() = default;
// Defined here, where QWidget is a complete type, as unique_ptr needs that to delete the window.
DragOutline::~DragOutline() = default;

QWidget* DragOutline::OutlineWindow() const { return window_ && window_->isVisible() ? window_.get() : nullptr; }

QRect DragOutline::FrameAt(const QPoint& at) const {
    const int inset = Trunc(ScreenScale);
    // Both corners belong to the QRect: a note of 200 x 100 at (10, 20) at scale 1 gives (11, 21)
    // to (209, 119).
    return QRect(at + QPoint(inset, inset), at + QPoint(bounds_.width() - 1, bounds_.height() - 1));
}

void DragOutline::BeginDrag(const QPoint& at) {
    dragging_ = true;
    count_ = 0;
    DragTo(at);
}

void DragOutline::DragTo(const QPoint& at) {
    ++count_;
    if (count_ > 4) DrawFrame(at);
}

void DragOutline::EndDrag(const QPoint& at) {
    // This toggles once more: past the first four positions, ending at the point of a shown frame
    // removes it.
    DragTo(at);
    dragging_ = false;
}

void DragOutline::DrawFrame(const QPoint& at) {
    const QRect frame = FrameAt(at);
    // A frame at a new point does not erase the old one; that takes another call with the old
    // point.
    if (frames_.contains(frame))
        frames_.removeOne(frame);
    else
        frames_.append(frame);
    ShowFrames();
}

void DragOutline::ShowFrames() {
    if (frames_.isEmpty()) {
        if (window_) window_->hide();
        return;
    }
    if (!window_) window_ = std::make_unique<OutlineFrame>();
    window_->setGeometry(frames_.last());
    window_->show();
    window_->update();
}

}  // namespace kestrow
