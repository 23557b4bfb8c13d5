/*
 * Builds two arrow buttons as children, passes their clicks on as the widget's own signals and
 * splits the height between them on each resize.
 */
#include "SpinButton.h"

#include <QToolButton>

namespace kestrow {

SpinButton::SpinButton(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setObjectName(QStringLiteral("UpButton"));
    down_->setObjectName(QStringLiteral("DownButton"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // Clicking an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        // Holding a button down repeats its click, and so UpClick or DownClick.
        b->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, &SpinButton::UpClick);
    connect(down_, &QToolButton::clicked, this, &SpinButton::DownClick);
    resize(16, 24);
}

void SpinButton::resizeEvent(QResizeEvent*) {
    // The lower button takes the odd pixel: a height of 25 gives 12 and 13.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace kestrow
