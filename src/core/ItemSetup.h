#pragma once
// The item set-up of a category: the names of its pay and deduction items, its display name, and
// its employment type, which is kept only in the name of pay item 2.
#include <QString>
#include <array>

namespace kestrow {

// Pay item 2 after the employment type, and in the totals table.
inline constexpr const char* RegularItem2Name = "時間外手当";
inline constexpr const char* PartTimeItem2Name = "パート賃金";
inline constexpr const char* TotalsItem2Name = "時間手当";
// The category text of the totals table.
inline constexpr const char* TotalsCategoryText = "合計";
inline constexpr const char* ItemDigitsRefusedText = "項目名に半角数字は使用出来ません。";
inline constexpr const char* ItemsSavedText = "登録完了 d(^^)";

// Regular employment: the name of pay item 2 contains "時間".
bool IsRegularEmployment(const QString& item2Name);

// A name holding half-width digits that read as a positive number (ParseAmount above 0).
bool ItemNameHasDigits(const QString& name);

// The 22 names: pay items 1 to 11, then deduction items 1 to 11.
using ItemNameTexts = std::array<QString, 22>;

// The first of names 2 to 22 (index 1 to 21) that holds digits, or -1.
int FirstNameWithDigits(const ItemNameTexts& names);

// Stores the category's names (pay items 2 to 10, deductions 5 to 11, each cut to 14 bytes) and its
// display name, under CategoryKey := "区分" + category, in one write of "Kestrow.ini". The caller has
// checked the digits.
void SaveCategoryItems(const QString& category, const ItemNameTexts& names, const QString& displayName);

}  // namespace kestrow
