/*
 * Puts the phone list on top of ListDialog, supplying the file name, loading and saving through
 * PhoneList, and the widths of a three-column grid. The constructor starts with the empty list;
 * showEvent then sets the window size and the first two columns again. resizeEvent refits the
 * grid, and the input method follows the grid's focus.
 */
#include "PhoneListDialog.h"

#include "CodePageTextEdit.h"
#include "Globals.h"
#include "PhoneList.h"
#include "TextFormats.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QShowEvent>

namespace kestrow {

PhoneListDialog::PhoneListDialog(QWidget* owner) : ListDialog(owner, QString::fromUtf8("データ保存"), "handOverAction") {
    setObjectName(QStringLiteral("PhoneListDialog"));
    setWindowTitle(QStringLiteral("Tel List"));
    SetRows(PhoneList::Empty());
    const double s = ScreenScale;
    grid_->setColumnWidth(0, Round(150 * s));
    grid_->setColumnWidth(1, Round(145 * s));
    grid_->setColumnWidth(2, Round(300 * s));
    resize(Round(650 * s), height());
    grid_->installEventFilter(this);
}

ListRows PhoneListDialog::LoadRows(bool* cut) { return PhoneList::Load(PhoneListFileName, cut); }

QString PhoneListDialog::FileName() const { return PhoneListFileName; }

void PhoneListDialog::SaveRows(const ListRows& rows) { PhoneList::Save(rows); }

void PhoneListDialog::showEvent(QShowEvent* event) {
    ListDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // must not reset the size the user chose.
    if (event->spontaneous()) return;
    const double s = ScreenScale;
    resize(Trunc(650 * s), Trunc(310 * s));
    grid_->verticalHeader()->setDefaultSectionSize(Trunc(20 * s));
    grid_->setColumnWidth(0, Trunc(150 * s));
    grid_->setColumnWidth(1, Trunc(145 * s));
}

void PhoneListDialog::resizeEvent(QResizeEvent* event) {
    ListDialog::resizeEvent(event);
    const double s = ScreenScale;
    grid_->setGeometry(Trunc(4 * s), Trunc(34 * s), width() - Trunc(8 * s), height() - Trunc(38 * s));
    // Only the third column stretches. With ScreenScale 1, a width of 650 and columns of 150 and
    // 145, it gets 650 - 150 - 145 - 60 = 295.
    if (grid_->columnCount() == 3)
        grid_->setColumnWidth(2, width() - grid_->columnWidth(0) - grid_->columnWidth(1) - Round(60 * s));
}

bool PhoneListDialog::eventFilter(QObject* watched, QEvent* event) {
    // Names and remarks are typed in Japanese: the input method is on while the grid has the focus.
    if (watched == grid_ && event->type() == QEvent::FocusIn) SetInputMethod(grid_, true);
    if (watched == grid_ && event->type() == QEvent::FocusOut) SetInputMethod(grid_, false);
    return ListDialog::eventFilter(watched, event);
}

}  // namespace kestrow
