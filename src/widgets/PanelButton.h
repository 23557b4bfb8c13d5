#pragma once
// A flat button on a panel face: a caption and one cell of a glyph strip laid out by layout, margin
// and spacing, with an inner bevel that rises when the mouse or the focus comes and sinks while the
// button is held down.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace kestrow {

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom, blGlyphCenter };
enum class TBevel { bvNone, bvLowered, bvRaised };

class PanelButton : public QWidget {
    Q_OBJECT
public:
    explicit PanelButton(QWidget* parent = nullptr);
    ~PanelButton() override;

    // Call once the button's design properties are set (as after loading a form layout): outer bevel
    // none, inner bevel raised when BvCtrl is false (or designing), else none.
    void Loaded(bool designing = false);

    // A loaded button of `parent` with its object name, face colour, caption and hint (none when
    // empty), at the given geometry.
    static PanelButton* Create(QWidget* parent, const char* name, const QColor& face, const QString& caption,
                               const QString& hint, const QRect& geometry);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor Color() const { return color_; }          // face colour
    void setColor(const QColor& color);
    QColor CaptionColor() const { return captionColor_; }
    void setCaptionColor(const QColor& color);
    QImage Glyph() const { return glyph_; }
    void setGlyph(const QImage& glyph);              // a strip of 1 to 4 equal cells
    TButtonLayout Layout() const { return layout_; }
    void setLayout(TButtonLayout layout);
    int NumGlyphs() const { return numGlyphs_; }
    void setNumGlyphs(int n);                        // 1 to 4; 0 is ignored
    int GlyphPosition() const { return glyphPosition_; }
    void setGlyphPosition(int position);             // 1 to 4; 0 is ignored
    bool BvCtrl() const { return bvCtrl_; }
    void setBvCtrl(bool on);
    int Spacing() const { return spacing_; }
    void setSpacing(int spacing);
    int Margin() const { return margin_; }
    void setMargin(int margin);                      // -1 centres glyph and caption together
    TBevel BevelInner() const { return bevelInner_; }
    void setBevelInner(TBevel bevel);
    TBevel BevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TBevel bevel);
    QColor TransparentColor() const { return transparent_; }
    void setHint(const QString& hint) { setToolTip(hint); }

    // Where Paint puts the glyph and the caption's top-left corner (for the layout tests).
    QRect glyphRect() const;
    QPoint captionPos() const;

    QSize sizeHint() const override;   // glyph and caption with a small border

signals:
    void clicked();
    void OnMouseEnter();
    void OnMouseExit();
    void OnEnter();
    void OnExit();
    void OnPaint(QPainter* painter);   // after the face, before caption and glyph
    void OnMouseDown(QMouseEvent* event);
    void OnMouseUp(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutParts(QRect* glyph, QPoint* caption) const;

    QString caption_;
    QColor color_;
    QColor captionColor_;
    QImage glyph_;
    TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
    int numGlyphs_ = 1;
    int glyphPosition_ = 1;
    bool bvCtrl_ = true;
    int spacing_ = 0;
    int margin_ = -1;
    TBevel bevelInner_ = TBevel::bvNone;
    TBevel bevelOuter_ = TBevel::bvNone;
    QColor transparent_ = QColor(128, 128, 0);  // olive
    bool designing_ = false;
};

}  // namespace kestrow
