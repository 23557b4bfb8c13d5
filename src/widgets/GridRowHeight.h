#pragma once
// Row heights of the grids that show the table font ("Font" "Name" and "Size"): the employee list and
// the data table. A height the user stored with the row-height buttons holds as it is; where none is
// stored, the design height grows by as many pixels as the font's lines are taller than those of the
// default table font ("ＭＳ ゴシック" 9), so that a larger table font is not cut.
#include "SettingKeys.h"

class QFont;

namespace kestrow {

// The pixels the font's lines are taller than the default table font's; 0 for a font no taller.
int FontLineGrowth(const QFont& font);

// The unscaled row height: the value stored under `key`; without one, the key's default plus the
// font's growth (scaled back by ScreenScale).
int RowHeightForFont(const Ini::IntKey& key, const QFont& font);

}  // namespace kestrow
