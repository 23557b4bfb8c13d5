/*
 * Supplies the shared list dialog with the word list's file and sizes its single-column grid.
 * Pixel measures are multiplied by ScreenScale and truncated, and each handler runs the base class
 * first.
 */
#include "WordListDialog.h"

#include "Globals.h"
#include "TextFormats.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QShowEvent>

namespace kestrow {

WordListDialog::WordListDialog(QWidget* owner) : ListDialog(owner, QString::fromUtf8("データを保存"), "handOverAction") {
    setObjectName(QStringLiteral("WordListDialog"));
    setWindowTitle(QString::fromUtf8("文字列"));
    SetRows(WordList::Empty());
}

ListRows WordListDialog::LoadRows(bool* cut) { return WordList::Load(WordListFileName, cut); }

QString WordListDialog::FileName() const { return WordListFileName; }

void WordListDialog::SaveRows(const ListRows& rows) { WordList::Save(rows); }

void WordListDialog::showEvent(QShowEvent* event) {
    ListDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising; the
    // current size is then kept.
    if (event->spontaneous()) return;
    const double s = ScreenScale;
    resize(Trunc(350 * s), Trunc(340 * s));
    grid_->setColumnWidth(0, Trunc(287 * s));
}

void WordListDialog::changeEvent(QEvent* event) {
    ListDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation; only gaining it goes
    // further.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    grid_->verticalHeader()->setDefaultSectionSize(Trunc(20 * ScreenScale));
    grid_->setColumnCount(1);
}

void WordListDialog::resizeEvent(QResizeEvent* event) {
    ListDialog::resizeEvent(event);
    const double s = ScreenScale;
    // At scale 1, a 350 by 340 window gives a 342 by 302 grid with a 300 wide column.
    grid_->setGeometry(Trunc(4 * s), Trunc(34 * s), width() - Trunc(8 * s), height() - Trunc(38 * s));
    grid_->setColumnWidth(0, width() - Trunc(50 * s));
}

}  // namespace kestrow
