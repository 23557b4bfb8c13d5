/*
 * Makes one button picture per call, in one of two ways. Minimise and Close are cut from the main
 * window's glyph strips; the others are drawn with smooth edges on a transparent image and then
 * copied pixel by pixel onto olive, with each pixel either kept whole or dropped. Olive stands for
 * transparent in the result, so no shade blended with it may get in.
 */
#include "AccessoryGlyphs.h"

#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrow {

namespace {

// The transparent ground of the finished cell. CalendarDialog masks out exactly (128, 128, 0), so
// a change here alone would leave its book picture on a visible square.
const QColor Olive(128, 128, 0);
const QColor Line(50, 50, 60);
const QColor Paper(255, 255, 255);
const QColor Blue(42, 93, 176);
const QColor Red(200, 50, 45);
const QColor Yellow(242, 200, 75);
const QColor Green(46, 158, 62);
const QColor Brown(150, 90, 40);

void draw(QPainter& p, AccessoryGlyph glyph) {
    // Coordinates are pixels of a 24 x 24 cell. Later shapes cover earlier ones, so the order of
    // the calls in each case matters.
    p.setPen(QPen(Line, 1.2));
    switch (glyph) {
    case AccessoryGlyph::Open: {
        QPainterPath back;
        back.addRect(3, 6, 17, 13);
        p.setBrush(Yellow.darker(115));
        p.drawPath(back);
        QPainterPath front;
        front.moveTo(3, 19);
        front.lineTo(7, 10);
        front.lineTo(22, 10);
        front.lineTo(19, 19);
        front.closeSubpath();
        p.setBrush(Yellow);
        p.drawPath(front);
        break;
    }
    case AccessoryGlyph::SaveAs:
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(3, 3, 15, 16), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(6, 11, 9, 8));
        p.setPen(QPen(Red, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 20), QPointF(21, 12));
        break;
    case AccessoryGlyph::Phone: {
        p.setBrush(Red);
        p.drawRoundedRect(QRectF(3, 11, 18, 9), 2, 2);
        QPainterPath handset;
        handset.moveTo(2, 9);
        handset.cubicTo(6, 3, 18, 3, 22, 9);
        handset.lineTo(18, 10);
        handset.cubicTo(15, 7, 9, 7, 6, 10);
        handset.closeSubpath();
        p.setBrush(Red.darker(120));
        p.drawPath(handset);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(12, 15.5), 2.5, 2.5);
        break;
    }
    case AccessoryGlyph::Calendar:
    case AccessoryGlyph::MonthFile:
        // Both pictures share the page; the month file adds an arrow. The day cells run to x = 5 +
        // 3 * 4 + 2.2 = 19.2 and y = 10.5 + 2 * 3.3 + 2 = 19.1, inside the page's edges at 21.
        p.setBrush(Paper);
        p.drawRect(QRectF(3, 4, 18, 17));
        p.fillRect(QRectF(3.5, 4.5, 17, 4), Red);
        p.setPen(QPen(Line, 0.8));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) p.drawRect(QRectF(5 + c * 4, 10.5 + r * 3.3, 2.2, 2));
        if (glyph == AccessoryGlyph::MonthFile) {
            p.setPen(QPen(Line, 1.2));
            p.setBrush(Green);
            QPainterPath arrowHead;
            arrowHead.moveTo(14, 14);
            arrowHead.lineTo(23, 14);
            arrowHead.lineTo(18.5, 22);
            arrowHead.closeSubpath();
            p.drawPath(arrowHead);
        }
        break;
    case AccessoryGlyph::Words: {
        p.setBrush(Paper);
        p.drawRect(QRectF(3, 3, 18, 18));
        QFont font = p.font();
        // A pixel size keeps the letters fitted to the cell whatever the screen's resolution.
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Blue);
        p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("Ab"));
        break;
    }
    case AccessoryGlyph::Name:
        p.setBrush(QColor(240, 196, 160));
        p.drawEllipse(QPointF(12, 8), 4.5, 4.5);
        p.setBrush(Blue);
        p.drawRoundedRect(QRectF(4, 14, 16, 8), 4, 4);
        break;
    case AccessoryGlyph::Book:
        p.setBrush(Brown);
        p.drawRoundedRect(QRectF(4, 3, 16, 19), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 6, 11, 5));
        p.setPen(QPen(Yellow, 1.5));
        p.drawLine(QPointF(5.5, 4), QPointF(5.5, 21));
        break;
    case AccessoryGlyph::Help: {
        p.setBrush(Blue);
        p.drawEllipse(QRectF(3, 3, 18, 18));
        QFont font = p.font();
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Paper);
        p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    // Nothing to draw: AccessoryGlyphImage() returns before calling draw() for these two.
    case AccessoryGlyph::Minimise:
    case AccessoryGlyph::Close:
        break;
    }
}

}  // namespace

QImage AccessoryGlyphImage(AccessoryGlyph glyph) {
    if (glyph == AccessoryGlyph::Minimise || glyph == AccessoryGlyph::Close) {
        // The main window's pictures for the same commands, normal cell only.
        const QImage strip = Glyph(glyph == AccessoryGlyph::Minimise ? GlyphId::Minimise : GlyphId::Exit);
        return strip.copy(0, 0, GlyphCellSize, GlyphCellSize);
    }
    QImage drawn(GlyphCellSize, GlyphCellSize, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the pixels are read below.
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, glyph);
    }
    // Onto the transparent colour, edges either fully drawn or left transparent.
    QImage cell(GlyphCellSize, GlyphCellSize, QImage::Format_RGB32);
    cell.fill(Olive);
    for (int y = 0; y < GlyphCellSize; ++y)
        for (int x = 0; x < GlyphCellSize; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // Alpha 128 and above becomes the full colour, 127 and below stays olive. pixelColor()
            // has already undone the premultiplication, so a half-covered red edge gives about the
            // full red, not a darkened one.
            if (c.alpha() >= 128) cell.setPixel(x, y, QColor(c.red(), c.green(), c.blue()).rgb());
        }
    return cell;
}

}  // namespace kestrow
