/*
 * Trades the stored family name for the drawn one and back around a font dialog.
 */
#include "FontChoice.h"

#include <QFontInfo>

namespace kestrow {

QFont FontToChoose(const QFont& inUse) {
    QFont font = inUse;
    font.setFamily(QFontInfo(inUse).family());
    return font;
}

QFont ChosenFont(const QFont& inUse, const QFont& opened, const QFont& chosen) {
    QFont font = chosen;
    // Only the family reverts; a newly chosen size or style stays.
    if (chosen.family().compare(opened.family(), Qt::CaseInsensitive) == 0) font.setFamily(inUse.family());
    return font;
}

}  // namespace kestrow
