/*
 * Ties a working window to its MDI frame, so that its state word, its menus and its tool-bar
 * button follow its life. The constructor sets the word to 1, Activated may raise it to 2 after
 * FormActivate, and Closed puts it back to 0. A close request, from the frame or from the window
 * itself, ends in eventFilter, which asks CloseQuery before it runs Closed.
 */
#include "WorkingWindow.h"

#include "Globals.h"
#include "MainWindow.h"
#include "PanelButton.h"
#include "MessageBoxes.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace kestrow {

int* StateWordOf(WorkingKind kind) {
    switch (kind) {
    case WorkingKind::SalaryEntry: return &InputFormState;
    case WorkingKind::EmployeeRegister: return &InfoFormState;
    case WorkingKind::ItemSetup: return &ItemFormState;
    case WorkingKind::FixedPay: return &FixedPayFormState;
    case WorkingKind::Totals: return &SumFormState;
    case WorkingKind::EmployeeList: return &InfoGridState;
    case WorkingKind::DataTable: return nullptr;
    }
    return nullptr;
}

WorkingWindow::WorkingWindow(WorkingKind kind, MainWindow* main)
    : kind_(kind), main_(main), sub_(main->MdiArea()->addSubWindow(this)) {
    sub_->setAttribute(Qt::WA_DeleteOnClose);
    sub_->installEventFilter(this);
    connect(main->MdiArea(), &QMdiArea::subWindowActivated, this, &WorkingWindow::Activated);
    if (int* state = StateWordOf(kind_)) *state = 1;
}

WorkingWindow::~WorkingWindow() {
    // A window destroyed with its frame, without closing, leaves no state behind.
    if (!closing_)
        if (int* state = StateWordOf(kind_)) *state = 0;
}

void WorkingWindow::SetMergedMenus(const QList<QMenu*>& menus) {
    // The old menus must leave the bar while mergedMenus_ still lists them; afterwards nothing
    // here could find them to remove.
    ShowMergedMenu(false);
    mergedMenus_ = menus;
    if (main_->MdiArea()->activeSubWindow() == sub_) ShowMergedMenu(true);
}

void WorkingWindow::ShowMergedMenu(bool shown) {
    QMenuBar* bar = main_->menuBar();
    for (QMenu* menu : std::as_const(mergedMenus_)) {
        if (!menu) continue;
        QAction* mine = menu->menuAction();
        const bool present = bar->actions().contains(mine);
        if (!shown) {
            if (present) bar->removeAction(mine);
            continue;
        }
        if (present) continue;
        QAction* before = nullptr;
        for (QAction* a : bar->actions())
            if (a->menu() && a->menu()->objectName() == QLatin1String("WindowMenu")) before = a;
        // Inserting each menu directly before the window menu keeps the list's order: A, then B,
        // gives A, B, window menu. Without a window menu, before is null and the action goes to
        // the end.
        bar->insertAction(before, mine);
    }
}

void WorkingWindow::Activated(QMdiSubWindow* window) {
    if (window != sub_ || closing_) {
        if (window) ShowMergedMenu(false);  // another window's menu takes the place
        return;
    }
    ShowMergedMenu(true);
    // Starts as true, so a FormActivate that fails inside Guarded does not hold the word at 1;
    // only a returned false does.
    bool advance = true;
    Guarded([&] { advance = FormActivate(); });
    int* state = StateWordOf(kind_);
    if (advance && state && *state == 1) *state = 2;
}

void WorkingWindow::Closed() {
    // Set first, so that later activations bring no menus back, a repeated close is not asked
    // about again, and the destructor leaves the state word alone, which a new window of this kind
    // may already have set.
    closing_ = true;
    if (int* state = StateWordOf(kind_)) *state = 0;
    ShowMergedMenu(false);
    if (kind_ != WorkingKind::DataTable)
        if (PanelButton* button = main_->WorkingButton(kind_)) button->setCaptionColor(QColor(0, 0, 255));
    Guarded([this] { FormClose(); });
}

bool WorkingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == static_cast<QObject*>(sub_) && !closing_) {
        bool allowed = false;
        Guarded([&] { allowed = CloseQuery(); });  // a question that fails keeps the window open
        if (!allowed) {
            event->ignore();
            return true;
        }
        Closed();
    }
    return QWidget::eventFilter(watched, event);
}

void WorkingWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // Closed by itself: the frame closes, which asks, runs the closing and releases both.
    event->ignore();
    sub_->close();
}

}  // namespace kestrow
