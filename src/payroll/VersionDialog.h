#pragma once
// The version box: a modal box with the program's version and a small animation, a sprite that
// bounces inside the picture and flaps between two frames.
#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QTimer;

namespace kestrow {

class VersionDialog : public QDialog {
    Q_OBJECT
public:
    explicit VersionDialog(QWidget* parent = nullptr);

    // One tick of the animation (the timer calls it every 10 ms).
    void step();

    // Animation state: sprite position, steps and frame counter (1 or 2 after the first tick).
    int X() const { return x_; }
    int Y() const { return y_; }
    int DX() const { return dx_; }
    int DY() const { return dy_; }
    int F() const { return f_; }

    QWidget* Panel() const { return panel_; }
    QLabel* Picture() const { return image1_; }
    // The picture the dialog shows, and the two sprite frames.
    QImage Canvas() const { return canvas_; }
    QImage Frame(int f) const { return f == 1 ? image2_ : image4_; }

private:
    QWidget* panel_;
    QLabel* image1_;
    QLabel* caption_;
    QPushButton* okButton_;
    QTimer* timer_;
    QImage canvas_;  // what the picture shows
    QImage image2_;  // sprite, first frame
    QImage image3_;  // background
    QImage image4_;  // sprite, second frame
    int x_ = 100;
    int y_ = 50;
    int dx_ = 1;
    int dy_ = 1;
    int f_ = 0;
};

}  // namespace kestrow
