#pragma once
// The outline that follows a sticky note while it is dragged. It works like a frame drawn in
// exclusive-or on the screen: drawing a frame shows it, drawing the same frame again removes it, and
// the first four positions of a drag draw nothing. The frames shown are put on the screen by a
// translucent frameless window that lets the mouse through.
#include <QList>
#include <QPoint>
#include <QRect>

#include <memory>

class QWidget;

namespace kestrow {

class DragOutline {
public:
    DragOutline();
    ~DragOutline();
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    // (0, 0, width, height) of the note.
    void SetBounds(const QRect& bounds) { bounds_ = bounds; }
    QRect Bounds() const { return bounds_; }
    bool Dragging() const { return dragging_; }
    int Count() const { return count_; }

    // Points are the note's position on the screen.
    void BeginDrag(const QPoint& at);
    void DragTo(const QPoint& at);
    void EndDrag(const QPoint& at);

    // The frames on the screen now, in screen coordinates (at most one during a drag).
    QList<QRect> Frames() const { return frames_; }
    // The frame of a note at a point: from the point moved by Trunc(ScreenScale) to the note's far corner.
    QRect FrameAt(const QPoint& at) const;
    // The window that shows the frame, while one is shown.
    QWidget* OutlineWindow() const;

private:
    void DrawFrame(const QPoint& at);
    void ShowFrames();

    QRect bounds_;
    int count_ = 0;
    bool dragging_ = false;
    QList<QRect> frames_;
    std::unique_ptr<QWidget> window_;
};

}  // namespace kestrow
