/*
 * Declares a widget whose look is held in five fields, read by paintEvent and changed through
 * setters that ask for a repaint.
 */
#pragma once
// A caption drawn twice, a shadow and the text, word-wrapped.
#include <QColor>
#include <QWidget>

namespace kestrow {

class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    explicit ShadowLabel(QWidget* parent = nullptr);

    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& color);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor Color() const { return color_; }
    void setColor(const QColor& color);
    int Diff() const { return diff_; }
    void setDiff(int diff);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Colour of the shadow; the fill behind both drawings is color_.
    QColor backColor_ = Qt::black;
    QColor foreColor_ = Qt::white;
    QColor color_;
    QString caption_;
    // In pixels, both the inset of the text from the edges and the shadow's offset to the right
    // and down.
    int diff_ = 2;
};

}  // namespace kestrow
