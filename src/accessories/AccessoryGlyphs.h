#pragma once
// The pictures on the desk accessories' buttons: one 24 x 24 cell on the panel buttons'
// transparent olive.
#include <QImage>

namespace kestrow {

enum class AccessoryGlyph { Open, SaveAs, Phone, Calendar, Words, Name, Minimise, Close, Book, MonthFile, Help };

QImage AccessoryGlyphImage(AccessoryGlyph glyph);

}  // namespace kestrow
