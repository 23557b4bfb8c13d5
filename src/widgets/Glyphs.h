#pragma once
// Glyph strips of the tool bar and the floating menu: two 24 x 24 cells side by side, the normal
// picture and a greyed one for a command that is not available, on the olive transparent colour.
#include <QImage>

namespace kestrow {

enum class GlyphId {
    Backup,
    Restore,
    FolderInput,      // change of the input folder
    FolderReference,  // reference folder
    Settings,
    Memo,
    FloatingMenu,
    DataTable,
    Salary,
    Employee,
    Items,
    EmployeeList,
    Totals,
    FixedPay,
    TaxProgram,
    TimeCard,
    Exit,
    Minimise,
    ShowMenuBar,
    StickyNote,
};

inline constexpr int GlyphCellSize = 24;
inline constexpr int GlyphIdCount = static_cast<int>(GlyphId::StickyNote) + 1;

// The strip (2 * GlyphCellSize wide, GlyphCellSize high).
QImage Glyph(GlyphId id);

}  // namespace kestrow
