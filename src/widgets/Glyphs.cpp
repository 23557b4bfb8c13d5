/*
 * Paints small command pictures from vector shapes and hands each one back as an opaque strip of
 * two cells. Glyph lets draw paint the picture on a transparent cell, flatten puts it on the olive
 * key colour, and a second copy goes through greyed before it is flattened too. The greying has to
 * come before the flattening, because greyed tells picture from background by the alpha value,
 * which is lost afterwards. The shape helpers work in cell pixels with y growing downwards, and
 * later shapes cover earlier ones.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace kestrow {

namespace {

// The key colour that stands for transparent in the finished strip. PanelButton::setGlyph reads
// its key from the bottom left pixel of the image, so a picture has to leave that corner of the
// cell undrawn.
const QColor Olive(128, 128, 0);
const QColor Outline(60, 60, 60);
const QColor Paper(255, 255, 255);
const QColor Blue(42, 93, 176);
const QColor DarkBlue(27, 47, 94);
const QColor Green(46, 158, 62);
const QColor DarkGreen(24, 96, 36);
const QColor Orange(230, 130, 30);
const QColor Red(200, 50, 45);
const QColor Yellow(242, 200, 75);
const QColor DarkYellow(160, 122, 18);
const QColor Gold(232, 190, 50);
const QColor Steel(123, 133, 145);
const QColor Skin(240, 196, 160);

// Round caps reach half the pen width past both ends of a line, so end points near the edge of the
// cell need that much room.
QPen pen(const QColor& c, qreal w = 1.0) {
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A one pixel outline is centred on the edge of the rectangle. With an edge at 1.5 it covers 1 to
// 2, exactly one pixel column, so edges on .5 come out sharp under antialiasing. The pen and brush
// stay set afterwards, and a caller that draws on has to choose its own.
void box(QPainter& p, const QRectF& r, const QColor& fill, const QColor& line = Outline, qreal radius = 0) {
    p.setPen(pen(line));
    p.setBrush(fill);
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
}

// A thick arrow from `from` to `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& fill, qreal shaft = 3.0, qreal head = 4.5) {
    // The arrow is built along the x axis from the origin and then moved and turned into place.
    // head is half the width of the arrow head, whose length is head * 1.3. For the Backup arrow
    // the length is 12.5, so the head starts at 12.5 - 5.85 = 6.65. The two points have to lie
    // further apart than the head is long, or the shaft would run backwards.
    const QLineF l(from, to);
    const qreal len = l.length();
    QPainterPath path;
    path.moveTo(0, -shaft / 2);
    path.lineTo(len - head * 1.3, -shaft / 2);
    path.lineTo(len - head * 1.3, -head);
    path.lineTo(len, 0);
    path.lineTo(len - head * 1.3, head);
    path.lineTo(len - head * 1.3, shaft / 2);
    path.lineTo(0, shaft / 2);
    path.closeSubpath();
    // Saving and restoring keeps the shift, the turn, the pen and the brush from reaching the
    // shapes drawn next.
    p.save();
    p.translate(from);
    // QLineF counts angles counter-clockwise while the painter turns clockwise, hence the minus
    // sign. A downward arrow has the angle 270, and turning by -270 points the x axis down.
    p.rotate(-l.angle());
    p.setPen(pen(fill.darker(170)));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// The parts are mostly fractions of the rectangle, so the disk can be drawn at different sizes.
// The body goes first, since the upper plate, its slot and the label lie on top of it.
void floppy(QPainter& p, const QRectF& r) {
    box(p, r, Blue, DarkBlue, 1.5);
    const qreal w = r.width();
    const qreal h = r.height();
    box(p, QRectF(r.left() + w * 0.25, r.top(), w * 0.5, h * 0.35), QColor(200, 205, 212), DarkBlue);
    p.fillRect(QRectF(r.left() + w * 0.52, r.top() + 1.5, w * 0.12, h * 0.25), DarkBlue);
    box(p, QRectF(r.left() + w * 0.15, r.top() + h * 0.55, w * 0.7, h * 0.45 - 0.5), Paper, DarkBlue);
}

// The back with its tab is drawn first and the front flap over it. The flap reaches one pixel
// beyond the right edge of the rectangle, so the caller has to leave that room in the cell.
void folder(QPainter& p, const QRectF& r) {
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 2);
    back.lineTo(r.left() + 1, r.top());
    back.lineTo(r.left() + r.width() * 0.38, r.top());
    back.lineTo(r.left() + r.width() * 0.48, r.top() + 2);
    back.lineTo(r.right(), r.top() + 2);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.setPen(pen(DarkYellow));
    p.setBrush(Yellow.darker(115));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left() + 2, r.top() + 5);
    front.lineTo(r.right() + 1, r.top() + 5);
    front.lineTo(r.right(), r.bottom());
    front.closeSubpath();
    // Only the brush changes here; the flap keeps the dark yellow pen of the back.
    p.setBrush(Yellow);
    p.drawPath(front);
}

// The outline cuts off the top right corner by the fold of 4 pixels, and a darker triangle is then
// laid in as the turned-down paper.
void page(QPainter& p, const QRectF& r, const QColor& fill = Paper) {
    const qreal fold = 4;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(Outline));
    p.setBrush(fill);
    p.drawPath(path);
    QPainterPath corner;
    // This path stays open. Filling closes it by itself, while the pen draws just the two inner
    // sides; the slanted one is already there from the page outline.
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(fill.darker(120));
    p.drawPath(corner);
}

// head is the centre of the head and s scales the whole figure. The shoulders span 6 * s to both
// sides and end 12 * s below the centre: with s = 1.3 and the head at y = 7 they end at 22.6,
// still inside the cell. The curve peaks at 6 * s, below the head's lower edge at 3.5 * s, which
// leaves a neck-like gap.
void person(QPainter& p, QPointF head, qreal s, const QColor& body) {
    p.setPen(pen(Outline));
    p.setBrush(body);
    QPainterPath shoulders;
    shoulders.moveTo(head.x() - 6 * s, head.y() + 12 * s);
    shoulders.cubicTo(head.x() - 6 * s, head.y() + 4 * s, head.x() + 6 * s, head.y() + 4 * s, head.x() + 6 * s,
                      head.y() + 12 * s);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(Skin);
    p.drawEllipse(head, 3.5 * s, 3.5 * s);
}

// The title strip starts half a pixel inside the rectangle, next to the inner side of the frame
// line at the left and the top.
void window(QPainter& p, const QRectF& r) {
    box(p, r, Paper, DarkBlue);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 3.5), Blue);
}

// c is the point where the two arms meet the stem. The sign reaches 5 * s above and below it and
// 3.5 * s to the sides, so s = 0.9 gives a height of 9 pixels before the pen width.
void yen(QPainter& p, QPointF c, qreal s, const QColor& colour) {
    p.setPen(pen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(c.x() - 3.5 * s, c.y() - 5 * s), c);
    p.drawLine(QPointF(c.x() + 3.5 * s, c.y() - 5 * s), c);
    p.drawLine(c, QPointF(c.x(), c.y() + 5 * s));
    p.drawLine(QPointF(c.x() - 3 * s, c.y() + 0.5 * s), QPointF(c.x() + 3 * s, c.y() + 0.5 * s));
    p.drawLine(QPointF(c.x() - 3 * s, c.y() + 3 * s), QPointF(c.x() + 3 * s, c.y() + 3 * s));
}

// Coordinates are those of one 24 x 24 cell. There is no default branch: an id without a case of
// its own would leave the cell transparent, and both halves of its strip would come out plain
// olive.
void draw(QPainter& p, GlyphId id) {
    switch (id) {
    case GlyphId::Backup:
        floppy(p, QRectF(4.5, 8.5, 15, 14));
        arrow(p, QPointF(12, 0.5), QPointF(12, 13), Green);
        break;
    case GlyphId::Restore:
        floppy(p, QRectF(1.5, 8.5, 14, 14));
        // Drawn from the bottom to the top, so it points up and stands beside the disk; the arrow
        // of Backup points down into it.
        arrow(p, QPointF(18.5, 20), QPointF(18.5, 1), Orange);
        break;
    case GlyphId::FolderInput:
        folder(p, QRectF(1.5, 3.5, 18, 15));
        arrow(p, QPointF(8, 17.5), QPointF(23, 17.5), Green);
        break;
    case GlyphId::FolderReference:
        folder(p, QRectF(1.5, 3.5, 18, 15));
        // The handle is drawn before the lens, so the lens covers its rounded inner end.
        p.setPen(pen(Outline, 2.2));
        p.drawLine(QPointF(18, 18), QPointF(22, 22));
        p.setPen(pen(Outline, 1.5));
        p.setBrush(QColor(190, 225, 250));
        p.drawEllipse(QPointF(15, 15), 4.5, 4.5);
        break;
    case GlyphId::Settings: {
        QPainterPath gear;
        const QPointF c(12, 12);
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            // Sixteen steps of 22.5 degrees alternate between the radius 10.5 for a tooth and 7.5
            // for a gap. Step 0 runs from -11.25 to 11.25 degrees. A step begins at the angle
            // where the one before it ended, so the line to p0 is the straight flank between the
            // two radii.
            const qreal a0 = (i - 0.5) * M_PI / teeth;
            const qreal a1 = (i + 0.5) * M_PI / teeth;
            const qreal rad = i % 2 == 0 ? 10.5 : 7.5;
            const QPointF p0(c.x() + rad * qCos(a0), c.y() + rad * qSin(a0));
            const QPointF p1(c.x() + rad * qCos(a1), c.y() + rad * qSin(a1));
            if (i == 0)
                gear.moveTo(p0);
            else
                gear.lineTo(p0);
            gear.lineTo(p1);
        }
        gear.closeSubpath();
        // The path uses the odd-even fill rule, QPainterPath's default, so the inner circle
        // becomes a hole that shows the background.
        gear.addEllipse(c, 3, 3);
        p.setPen(pen(Outline));
        p.setBrush(Steel);
        p.drawPath(gear);
        break;
    }
    case GlyphId::Memo: {
        box(p, QRectF(3.5, 2.5, 14, 19), Paper);
        p.setPen(pen(QColor(120, 150, 210)));
        for (int y = 7; y <= 18; y += 3) p.drawLine(QPointF(5.5, y + 0.5), QPointF(15.5, y + 0.5));
        p.setPen(pen(Red, 1.5));
        for (qreal x = 6.5; x < 16; x += 4) p.drawLine(QPointF(x, 1), QPointF(x, 4));
        // The pencil is drawn upright around its own origin and then turned by 35 degrees. Its
        // point at (0.25, 8) lands at about (14.6, 19.7) in the cell.
        p.save();
        p.translate(19, 13);
        p.rotate(35);
        box(p, QRectF(-1.5, -9, 3.5, 13), Orange);
        p.setPen(pen(Outline));
        p.setBrush(Skin);
        QPolygonF tip;
        tip << QPointF(-1.5, 4) << QPointF(2, 4) << QPointF(0.25, 8);
        p.drawPolygon(tip);
        p.restore();
        break;
    }
    case GlyphId::FloatingMenu:
        window(p, QRectF(1.5, 2.5, 21, 19));
        // Two rows of three squares, at x = 4.5, 10 and 15.5; the first row is green and the
        // second orange.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                box(p, QRectF(4.5 + col * 5.5, 8.5 + row * 6, 4, 4), row == 0 ? Green : Orange);
        break;
    case GlyphId::DataTable:
        box(p, QRectF(1.5, 3.5, 21, 17), Paper);
        p.fillRect(QRectF(2, 4, 20, 4), QColor(120, 160, 220));
        p.setPen(pen(Steel));
        // The first rule at 8.5 lies directly under the heading strip, which ends at 8. The next
        // ones follow at 12.5 and 16.5.
        for (qreal y = 8.5; y < 20; y += 4) p.drawLine(QPointF(2, y), QPointF(22, y));
        for (qreal x = 7.5; x < 22; x += 5) p.drawLine(QPointF(x, 4), QPointF(x, 20));
        break;
    case GlyphId::Salary:
        box(p, QRectF(1.5, 4.5, 21, 15), QColor(170, 215, 160), DarkGreen, 1);
        p.setPen(pen(DarkGreen));
        p.setBrush(QColor(235, 245, 225));
        p.drawRect(QRectF(6.5, 6.5, 11, 11));
        yen(p, QPointF(12, 11), 0.9, DarkGreen);
        break;
    case GlyphId::Employee:
        person(p, QPointF(12, 7), 1.3, Blue);
        break;
    case GlyphId::Items:
        box(p, QRectF(3.5, 1.5, 17, 21), Paper);
        for (int i = 0; i < 4; ++i) {
            const qreal y = 5.5 + i * 4.5;
            p.setPen(Qt::NoPen);
            p.setBrush(i % 2 == 0 ? Green : Red);
            p.drawEllipse(QPointF(7, y), 1.6, 1.6);
            p.setPen(pen(Outline));
            p.drawLine(QPointF(10, y), QPointF(17.5, y));
        }
        break;
    case GlyphId::EmployeeList:
        box(p, QRectF(7.5, 1.5, 15, 21), Paper);
        p.setPen(pen(Outline));
        // The lines start at x = 12, clear of the figure drawn next, whose shoulders end at 6 +
        // 5.4 = 11.4.
        for (int i = 0; i < 5; ++i) p.drawLine(QPointF(12, 5.5 + i * 3.5), QPointF(20, 5.5 + i * 3.5));
        person(p, QPointF(6, 11), 0.9, Green);
        break;
    case GlyphId::Totals: {
        QPolygonF sigma;
        sigma << QPointF(18.5, 3.5) << QPointF(5.5, 3.5) << QPointF(12.5, 12) << QPointF(5.5, 20.5)
              << QPointF(18.5, 20.5);
        p.setPen(pen(Red, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(sigma);
        break;
    }
    case GlyphId::FixedPay:
        p.setPen(pen(DarkYellow));
        p.setBrush(Gold);
        p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
        yen(p, QPointF(10, 9.5), 0.9, DarkYellow.darker(130));
        box(p, QRectF(14.5, 15.5, 8, 7), Steel, Outline, 1);
        p.setPen(pen(Outline, 1.5));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, so this
        // is the upper half of the oval. It ends at y = 15, just above the box at 15.5.
        p.drawArc(QRectF(16, 11, 5, 8), 0, 180 * 16);
        break;
    case GlyphId::TaxProgram:
        box(p, QRectF(4.5, 1.5, 15, 21), QColor(70, 80, 95), Outline, 2);
        box(p, QRectF(6.5, 3.5, 11, 5), QColor(200, 230, 190));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                box(p, QRectF(6.5 + col * 4, 10.5 + row * 4, 2.5, 2.5), col == 2 && row == 2 ? Orange : Paper);
        break;
    case GlyphId::TimeCard:
        p.setPen(pen(Outline, 1.5));
        p.setBrush(Paper);
        p.drawEllipse(QPointF(12, 12), 10, 10);
        p.setPen(pen(Outline));
        for (int i = 0; i < 12; ++i) {
            // One mark every 30 degrees, from radius 8 to 9 and so inside the rim at 10.
            const qreal a = i * M_PI / 6;
            p.drawLine(QPointF(12 + 8 * qCos(a), 12 + 8 * qSin(a)), QPointF(12 + 9 * qCos(a), 12 + 9 * qSin(a)));
        }
        p.setPen(pen(Outline, 2));
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.setPen(pen(Red, 1.5));
        p.drawLine(QPointF(12, 12), QPointF(17, 14));
        break;
    case GlyphId::Exit:
        box(p, QRectF(3.5, 1.5, 11, 21), QColor(150, 100, 60), QColor(90, 55, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(Gold);
        p.drawEllipse(QPointF(12, 12), 1.3, 1.3);
        arrow(p, QPointF(9, 12), QPointF(23, 12), Green);
        break;
    case GlyphId::Minimise:
        window(p, QRectF(1.5, 2.5, 21, 17));
        p.fillRect(QRectF(6, 14, 12, 3), DarkBlue);
        break;
    case GlyphId::ShowMenuBar:
        window(p, QRectF(1.5, 2.5, 21, 19));
        p.fillRect(QRectF(2, 7, 20, 4), QColor(220, 225, 235));
        p.setPen(pen(Outline));
        // Three dashes start at 4, 9.5 and 15, on the middle line of the strip that runs from 7 to
        // 11.
        for (qreal x = 4; x < 20; x += 5.5) p.drawLine(QPointF(x, 9), QPointF(x + 3, 9));
        p.setPen(pen(Steel));
        p.drawLine(QPointF(2, 11.5), QPointF(22, 11.5));
        break;
    case GlyphId::StickyNote:
        page(p, QRectF(2.5, 3.5, 19, 18), QColor(250, 235, 110));
        p.setPen(pen(DarkYellow));
        for (qreal y = 10.5; y < 20; y += 3.5) p.drawLine(QPointF(5, y), QPointF(18, y));
        p.setPen(pen(Outline));
        p.setBrush(Red);
        p.drawEllipse(QPointF(12, 4), 2.5, 2.5);
        break;
    }
}

// A drawn cell on a transparent image turned into one on the olive transparent colour: nearly
// transparent pixels become olive, the others are blended over a light face grey.
QImage flatten(const QImage& drawn) {
    // The result has no alpha channel; from here on only the key colour marks what is transparent.
    QImage out(drawn.size(), QImage::Format_RGB32);
    // The blend below needs plain colour values. In the premultiplied format they are already
    // scaled by alpha and would be weakened twice.
    const QImage src = drawn.convertToFormat(QImage::Format_ARGB32);
    const int faceGrey = 240;
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // An edge pixel covered by less than about 38 per cent (96 of 255) counts as
            // background. One with alpha 128 and the tone 60 is kept and becomes (60 * 128 + 240 *
            // 127) / 255 = 149.
            if (a < 96) {
                line[x] = Olive.rgb();
                continue;
            }
            auto mix = [a, faceGrey](int c) { return (c * a + faceGrey * (255 - a)) / 255; };
            QRgb c = qRgb(mix(qRed(in[x])), mix(qGreen(in[x])), mix(qBlue(in[x])));
            // A drawn pixel that happens to match the key colour would vanish, so its blue value
            // is raised by one.
            if (c == Olive.rgb()) c = qRgb(128, 128, 1);
            line[x] = c;
        }
    }
    return out;
}

// The greyed look: the picture in grey tones over a white copy moved one pixel right and down.
QImage greyed(const QImage& drawn) {
    // Pixels here are either fully transparent or fully opaque, so flatten passes the grey and
    // white tones on unchanged.
    QImage out(drawn.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QImage src = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb s = src.pixel(x, y);
            // The white copy of the last column and row would fall outside the image and is
            // dropped. White stays visible only where the second loop draws no grey over it.
            if (qAlpha(s) >= 96 && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, qRgba(255, 255, 255, 255));
        }
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb s = src.pixel(x, y);
            const int a = qAlpha(s);
            if (a < 96) continue;
            const int lum = qGray(s);
            // Squeezes the brightness 0 to 255 into 100 to 170, so even white parts turn grey and
            // stand out from the white copy. A brightness of 128 gives 100 + 35 = 135.
            const int g = 100 + lum * 70 / 255;
            out.setPixel(x, y, qRgba(g, g, g, 255));
        }
    return out;
}

}  // namespace

QImage Glyph(GlyphId id) {
    QImage drawn(GlyphCellSize, GlyphCellSize, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        // The inner block ends this painter before the finished cell is read below.
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, id);
    }
    // A new QImage holds undefined pixels; the two cells drawn below cover the full width of 48
    // and so set all of them.
    QImage strip(2 * GlyphCellSize, GlyphCellSize, QImage::Format_RGB32);
    QPainter p(&strip);
    p.drawImage(0, 0, flatten(drawn));
    p.drawImage(GlyphCellSize, 0, flatten(greyed(drawn)));
    // Ends the painting before the strip is returned, as p would otherwise still be active on it.
    p.end();
    return strip;
}

}  // namespace kestrow
