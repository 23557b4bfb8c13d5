#pragma once
// What the font and colour dialogs of the memo editor and the sticky notes share: their titles, and
// the font a font dialog opens on and the name stored after it.
#include <QFont>
#include <QString>

namespace kestrow {

// The titles of the font and colour dialogs, as Qt's Japanese texts name its own.
inline constexpr const char* FontDialogTitle = "フォントの選択";
inline constexpr const char* ColorDialogTitle = "色を選択";

// The font a font dialog opens on for the font in use: the same font under the name of the family
// that draws it. A stored name without a font of its own on this machine ("ＭＳ ゴシック", drawn by a
// substitute) is not in the dialog's list, which would open on its first family instead.
QFont FontToChoose(const QFont& inUse);

// The font to take and store once the dialog has closed on `chosen`: `chosen`, with the family name in
// use (`inUse`'s, as stored) while the user kept the family the dialog opened on (`opened`).
QFont ChosenFont(const QFont& inUse, const QFont& opened, const QFont& chosen);

}  // namespace kestrow
