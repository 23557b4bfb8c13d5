/*
 * Takes a grid's row height from the settings, else from measured font heights.
 */
#include "GridRowHeight.h"

#include "Globals.h"
#include "Settings.h"
#include "TextFormats.h"

#include <QFont>
#include <QFontMetrics>
#include <limits>

namespace kestrow {

int FontLineGrowth(const QFont& font) {
    QFont standard(Ini::u8text(Ini::Key::FontName.def));
    standard.setPointSize(ParseAmount(Ini::u8text(Ini::Key::FontSize.def)));
    return qMax(0, QFontMetrics(font).height() - QFontMetrics(standard).height());
}

int RowHeightForFont(const Ini::IntKey& key, const QFont& font) {
    // The lowest int marks a missing key, so a stored 0 still counts.
    constexpr int none = std::numeric_limits<int>::min();
    const int stored = ReadIniInteger(Ini::u8text(key.section), Ini::u8text(key.key), none);
    if (stored != none) return stored;
    // Growth of 6 pixels at ScreenScale 1.5 adds 4 to the default.
    return key.def + Round(FontLineGrowth(font) / (ScreenScale > 0 ? ScreenScale : 1.0));
}

}  // namespace kestrow
