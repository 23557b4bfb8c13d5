/*
 * Paints a push button with a bevel, a caption and one cell of a glyph strip, and turns mouse,
 * hover, focus and key events into signals. The setters store a value and ask for a repaint;
 * paintEvent then draws from the stored state, with positions worked out by layoutParts. Most
 * event handlers also switch the inner bevel, which is how the button shows that it is pressed,
 * hovered or focused. A slot may delete the button during a signal, so handlers that go on to use
 * the button check a QPointer first.
 */
#include "PanelButton.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace kestrow {

namespace {

// One-pixel frame: light top and left, dark bottom and right (swapped when lowered).
void drawBevel(QPainter& p, const QRect& r, TBevel bevel, const QColor& light, const QColor& dark) {
    if (bevel == TBevel::bvNone || r.width() <= 0 || r.height() <= 0) return;
    const QColor topLeft = bevel == TBevel::bvRaised ? light : dark;
    const QColor bottomRight = bevel == TBevel::bvRaised ? dark : light;
    // The dark or light bottom and right strips are filled last, so they own the shared pixels at
    // the top right and bottom left corners.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// Focus that moves between the controls of a window enters or exits the control; focus that comes
// or goes with the activation of the whole window (or a popup) only changes the bevel.
bool movesWithinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

PanelButton::PanelButton(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::Button)), captionColor_(Qt::black) {
    // A click leaves the focus in the field where the user is working; the Tab key can still bring
    // it here.
    setFocusPolicy(Qt::TabFocus);
}

PanelButton::~PanelButton() = default;

// Sets the starting bevels once the properties are known. With bvCtrl_ on, the button starts flat
// and gets its frame from hover or focus; while designing it is raised regardless. setBvCtrl
// leaves the bevel alone, so a value set before this call takes effect here.
void PanelButton::Loaded(bool designing) {
    designing_ = designing;
    setBevelOuter(TBevel::bvNone);
    setBevelInner(designing || !bvCtrl_ ? TBevel::bvRaised : TBevel::bvNone);
}

// The new button belongs to its parent, which deletes it; without a parent the caller has to. The
// name is read as Latin-1.
PanelButton* PanelButton::Create(QWidget* parent, const char* name, const QColor& face, const QString& caption,
                                 const QString& hint, const QRect& geometry) {
    auto* b = new PanelButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setColor(face);
    b->setCaption(caption);
    if (!hint.isEmpty()) b->setHint(hint);
    b->Loaded();
    b->setGeometry(geometry);
    return b;
}

void PanelButton::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    updateGeometry();
    update();
}

void PanelButton::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void PanelButton::setCaptionColor(const QColor& color) {
    if (color == captionColor_) return;
    captionColor_ = color;
    update();
}

// Replaces the cell count, margin and spacing as well, so a caller with its own values has to set
// them after the glyph. A 48 x 24 strip counts as two cells. A width of 120 would make five, above
// the limit of four, and is taken as one cell.
void PanelButton::setGlyph(const QImage& glyph) {
    glyph_ = glyph;
    if (glyph.isNull() || glyph.height() <= 0) {
        spacing_ = 0;
    } else {
        // The bottom left pixel of the strip names the transparent colour.
        transparent_ = glyph.pixelColor(0, glyph.height() - 1);
        transparent_.setAlpha(255);
        // A width that is no multiple of the height cannot be split into square cells, so the
        // whole image is one cell.
        if (glyph.width() % glyph.height() != 0) {
            numGlyphs_ = 1;
            glyphPosition_ = 1;
        } else {
            const int cells = glyph.width() / glyph.height();
            numGlyphs_ = cells >= 1 && cells <= 4 ? cells : 1;
        }
        margin_ = -1;
        spacing_ = 4;
    }
    updateGeometry();
    update();
}

void PanelButton::setLayout(TButtonLayout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    update();
}

void PanelButton::setNumGlyphs(int n) {
    // Values outside 1 to 4 are ignored. This also keeps zero out of numGlyphs_, by which
    // layoutParts and sizeHint divide.
    if (n < 1 || n > 4 || n == numGlyphs_) return;
    numGlyphs_ = n;
    updateGeometry();
    update();
}

void PanelButton::setGlyphPosition(int position) {
    if (position < 1 || position > 4 || position == glyphPosition_) return;
    glyphPosition_ = position;
    update();
}

void PanelButton::setBvCtrl(bool on) {
    if (on == bvCtrl_) return;
    bvCtrl_ = on;
    update();
}

void PanelButton::setSpacing(int spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    updateGeometry();
    update();
}

void PanelButton::setMargin(int margin) {
    if (margin == margin_) return;
    margin_ = margin;
    update();
}

void PanelButton::setBevelInner(TBevel bevel) {
    if (bevel == bevelInner_) return;
    bevelInner_ = bevel;
    update();
}

void PanelButton::setBevelOuter(TBevel bevel) {
    if (bevel == bevelOuter_) return;
    bevelOuter_ = bevel;
    update();
}

// Works out the top left corners of the glyph cell and of the caption; either pointer may be null
// if the caller needs just the other. Painting and the two query methods share it, so they agree
// on the positions.
void PanelButton::layoutParts(QRect* glyph, QPoint* caption) const {
    const QFontMetrics fm(font());
    const int w = width();
    const int h = height();
    const int tw = fm.horizontalAdvance(caption_);
    const int th = fm.height();
    const int gw = glyph_.isNull() ? 0 : glyph_.width() / numGlyphs_;
    const int gh = glyph_.isNull() ? 0 : glyph_.height();

    // The caption starts out centred on both axes, and a case below moves it along one axis only.
    // With blGlyphCenter it stays in the middle, over the glyph.
    int x = (w - tw) / 2;
    int y = (h - th) / 2;
    int left = 0;
    int top = 0;
    switch (layout_) {
    case TButtonLayout::blGlyphLeft: {
        // A negative margin centres glyph, gap and caption as one group. With a width of 100, a
        // cell of 24, a caption of 40 and a spacing of 4, m is 16, the glyph starts at 16 and the
        // caption at 44.
        const int m = margin_ >= 0 ? margin_ : (w - gw - tw - spacing_) / 2;
        left = m;
        top = (h - gh) / 2;
        x = m + gw + spacing_;
        break;
    }
    case TButtonLayout::blGlyphRight: {
        const int m = margin_ >= 0 ? margin_ : (w - gw - tw - spacing_) / 2;
        // With the same numbers the caption starts at 16 and the glyph at 16 + 40 + 4 = 60.
        left = m + tw + spacing_;
        top = (h - gh) / 2;
        x = m;
        break;
    }
    case TButtonLayout::blGlyphTop: {
        // The same sum along the height: 60 with a cell of 24, a text height of 16 and a spacing
        // of 4 gives m = 8 and puts the caption at 36.
        const int m = margin_ >= 0 ? margin_ : (h - gh - th - spacing_) / 2;
        left = (w - gw) / 2;
        top = m;
        y = m + gh + spacing_;
        break;
    }
    case TButtonLayout::blGlyphBottom: {
        const int m = margin_ >= 0 ? margin_ : (h - gh - th - spacing_) / 2;
        left = (w - gw) / 2;
        top = m + th + spacing_;
        y = m;
        break;
    }
    case TButtonLayout::blGlyphCenter:
        left = (w - gw) / 2;
        top = (h - gh) / 2;
        break;
    }
    if (glyph) *glyph = QRect(left, top, gw, gh);
    if (caption) *caption = QPoint(x, y);
}

QRect PanelButton::glyphRect() const {
    QRect r;
    layoutParts(&r, nullptr);
    return r;
}

QPoint PanelButton::captionPos() const {
    QPoint p;
    layoutParts(nullptr, &p);
    return p;
}

QSize PanelButton::sizeHint() const {
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(caption_);
    const int th = caption_.isEmpty() ? 0 : fm.height();
    const int gw = glyph_.isNull() ? 0 : glyph_.width() / numGlyphs_;
    const int gh = glyph_.isNull() ? 0 : glyph_.height();
    // The spacing counts only when there are both a glyph and a caption. A cell of 24, a caption
    // of 40 and a spacing of 4 ask for 24 + 4 + 40 + 12 = 80 pixels when they stand side by side.
    const int gap = gw > 0 && tw > 0 ? spacing_ : 0;
    const int border = 2 * 6;
    switch (layout_) {
    case TButtonLayout::blGlyphTop:
    case TButtonLayout::blGlyphBottom:
        return {qMax(gw, tw) + border, gh + gap + th + border};
    case TButtonLayout::blGlyphCenter:
        return {qMax(gw, tw) + border, qMax(gh, th) + border};
    default:
        return {gw + gap + tw + border, qMax(gh, th) + border};
    }
}

void PanelButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);

    // The panel: its face and its outer and inner bevels.
    QRect r = rect();
    p.fillRect(r, color_);
    if (bevelOuter_ != TBevel::bvNone) {
        drawBevel(p, r, bevelOuter_, light, dark);
        // The inner bevel moves one pixel inwards so that it does not paint over the outer one.
        r.adjust(1, 1, -1, -1);
    }
    drawBevel(p, r, bevelInner_, light, dark);

    emit OnPaint(&p);

    // Repaints all but a rim of three pixels, so of what an OnPaint slot draws only the part on
    // the rim stays visible.
    p.fillRect(QRect(3, 3, width() - 6, height() - 6), color_);

    QRect glyphTarget;
    QPoint captionAt;
    layoutParts(&glyphTarget, &captionAt);

    // The font and pen are set after OnPaint, since its slots work on the same painter and may
    // have changed them.
    p.setFont(font());
    p.setPen(captionColor_);
    // layoutParts gives the top of the text, while drawText expects the baseline, hence the added
    // ascent.
    if (!caption_.isEmpty()) p.drawText(captionAt + QPoint(0, QFontMetrics(font()).ascent()), caption_);

    if (!glyph_.isNull() && glyphTarget.width() > 0 && glyphTarget.height() > 0) {
        // Positions count from 1: with cells of 24 pixels, position 2 starts at x = 24.
        const QRect source((glyphPosition_ - 1) * glyphTarget.width(), 0, glyphTarget.width(), glyphTarget.height());
        QImage cell = glyph_.copy(source).convertToFormat(QImage::Format_ARGB32);
        // Alpha is masked out, so the colour alone decides, and it has to match exactly. The key
        // pixels take the face colour in the copy only; glyph_ keeps them, so a later change of
        // colour still works.
        const QRgb key = transparent_.rgb() & RGB_MASK;
        const QRgb face = color_.rgb();
        for (int yy = 0; yy < cell.height(); ++yy) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(yy));
            for (int xx = 0; xx < cell.width(); ++xx)
                if ((line[xx] & RGB_MASK) == key) line[xx] = face;
        }
        p.drawImage(glyphTarget.topLeft(), cell);
    }
}

void PanelButton::mousePressEvent(QMouseEvent* event) {
    QPointer<PanelButton> self(this);
    emit OnMouseDown(event);
    if (!self) return;
    // Checked after the signal, so a slot that disables the button also keeps it from being
    // lowered.
    if (isEnabled()) setBevelInner(TBevel::bvLowered);
}

void PanelButton::mouseReleaseEvent(QMouseEvent* event) {
    QPointer<PanelButton> self(this);
    setBevelInner(TBevel::bvRaised);
    emit OnMouseUp(event);
    if (!self) return;
    // A click needs the left button released over the control; dragging off before the release
    // cancels it. A slot of OnMouseUp can still prevent it by disabling the button.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PanelButton::enterEvent(QEnterEvent*) {
    QPointer<PanelButton> self(this);
    emit OnMouseEnter();
    // Without bvCtrl_ hovering sends the signals but leaves the bevel as it is.
    if (self && bvCtrl_) setBevelInner(TBevel::bvRaised);
}

void PanelButton::leaveEvent(QEvent*) {
    QPointer<PanelButton> self(this);
    emit OnMouseExit();
    if (self && bvCtrl_) setBevelInner(TBevel::bvNone);
}

void PanelButton::focusInEvent(QFocusEvent* event) {
    QPointer<PanelButton> self(this);
    if (movesWithinWindow(event->reason())) {
        emit OnEnter();
        if (!self) return;
        if (bvCtrl_) setBevelInner(TBevel::bvRaised);
    }
    // Reached for activation and pop-up focus too, where OnEnter is not sent but the frame still
    // follows the focus. After the branch above it changes nothing, as the setter returns early on
    // an equal value.
    if (bvCtrl_ && !designing_) setBevelInner(TBevel::bvRaised);
}

void PanelButton::focusOutEvent(QFocusEvent* event) {
    QPointer<PanelButton> self(this);
    if (movesWithinWindow(event->reason())) {
        emit OnExit();
        if (!self) return;
        if (bvCtrl_) setBevelInner(TBevel::bvNone);
    }
    // The frame also goes when the whole window loses its activation, though OnExit is not sent
    // then.
    if (bvCtrl_ && !designing_) setBevelInner(TBevel::bvNone);
}

void PanelButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down clicks once, because its repeats are skipped. They are accepted all the
        // same, so they do not travel on to the parent widget. After the signal only the event is
        // used, no member of the button.
        if (!event->isAutoRepeat() && isEnabled()) emit clicked();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace kestrow
