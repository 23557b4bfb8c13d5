#include "ItemSetup.h"

#include "Codec.h"
#include "Globals.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TextFormats.h"

namespace kestrow {

bool IsRegularEmployment(const QString& item2Name) { return item2Name.contains(QStringLiteral("時間")); }

bool ItemNameHasDigits(const QString& name) { return ParseAmount(name) > 0; }

int FirstNameWithDigits(const ItemNameTexts& names) {
    for (int i = 1; i < int(names.size()); ++i)
        if (ItemNameHasDigits(names[size_t(i)])) return i;
    return -1;
}

void SaveCategoryItems(const QString& category, const ItemNameTexts& names, const QString& displayName) {
    CategoryKey = QStringLiteral("区分") + category;
    for (size_t i = 0; i < names.size(); ++i)
        if (Ini::Key::ItemNameKeys[i].written)
            ItemNames[i] = Codec::decode(Codec::leftBytes(names[i], Ini::Key::ItemNameBytes));
    // The names and the display name in one write of "Kestrow.ini": all new or all as they were.
    WriteItemNames({{Ini::u8text(Ini::Key::CategoryNamesSection), CategoryKey, displayName}});
}

}  // namespace kestrow
