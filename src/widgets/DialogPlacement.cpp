#include "DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kestrow {

namespace {

// A shown, not minimised window of the program that a dialog can stand over.
bool IsOwnerWindow(const QWidget* w, const QWidget* except) {
    if (!w || w == except || !w->isWindow() || !w->isVisible() || w->isMinimized()) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::Desktop;
}

bool StaysOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The mark of a side window, a child of it.
class SideWindowMark : public QObject {
public:
    SideWindowMark(QWidget* window, QWidget* commandsOf) : QObject(window), commandsOf(commandsOf) {
        setObjectName(QStringLiteral("kestrowSideWindow"));
    }
    QPointer<QWidget> commandsOf;
};

SideWindowMark* SideMark(const QWidget* window) {
    return window ? window->findChild<SideWindowMark*>(QStringLiteral("kestrowSideWindow"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// The window activated last, the widget the user pressed a key or a mouse button in last, and the
// asker of the dialog that closed last (until the user presses a key or a mouse button).
QPointer<QWidget> lastActive;
QPointer<QWidget> lastPressed;
QPointer<QWidget> closedAsker;

// The windows last activated or pressed in, the latest first: the window system raises a window it
// activates or that is clicked, so the first shown one of them lies above the others.
QList<QPointer<QWidget>> raisedWindows;

void NoteRaised(QWidget* window) {
    raisedWindows.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    raisedWindows.prepend(window);
    if (raisedWindows.size() > 32) raisedWindows.removeLast();
}

QWidget* OutOfPopups(QWidget* w);

class ActivationWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        switch (event->type()) {
        case QEvent::WindowActivate: {
            auto* w = static_cast<QWidget*>(watched);
            if (IsOwnerWindow(w, nullptr)) {
                lastActive = w;
                NoteRaised(w);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
            lastPressed = static_cast<QWidget*>(watched);
            closedAsker = nullptr;
            if (QWidget* pressed = OutOfPopups(lastPressed)) NoteRaised(pressed->window());
            break;
        default:
            break;
        }
        return false;
    }
};

void WatchActivations() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ActivationWatch(app));
}
Q_COREAPP_STARTUP_FUNCTION(WatchActivations)

// The widget itself, or for a widget in a pop-up (a menu, a list that drops down) the widget the
// pop-up belongs to.
QWidget* OutOfPopups(QWidget* w) {
    while (w) {
        QWidget* window = w->window();
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Popup && type != Qt::ToolTip) return w;
        w = window->parentWidget();
    }
    return nullptr;
}

bool IsShownArea(const QWidget* w) { return w->isVisible() && !w->isMinimized(); }

// The sub-window of the main window's area that `w` lies in, else its window.
QWidget* AreaOf(QWidget* w) {
    for (QWidget* a = w; a && !a->isWindow(); a = a->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(a)) return IsShownArea(a) ? a : w->window();
    return w->window();
}

// The part of a window the user works in: the sub-window that holds its focus, else the window.
QWidget* FocusAreaOf(QWidget* window) {
    QWidget* focus = window->focusWidget();
    return focus ? AreaOf(focus) : window;
}

DialogAsker AskerAt(QWidget* area) { return {area->window(), area}; }

// For a side window whose commands are another shown window's: that window.
QWidget* StandIn(const QWidget* window, const QWidget* except) {
    SideWindowMark* mark = SideMark(window);
    return mark && IsOwnerWindow(mark->commandsOf, except) ? mark->commandsOf.data() : nullptr;
}

// A window for steps 1 to 4: `area` as it is, or the window a side window stands for.
DialogAsker Asking(QWidget* area, const QWidget* except) {
    if (QWidget* standIn = StandIn(area->window(), except)) return {standIn, standIn};
    return AskerAt(area);
}

DialogAsker AskerFor(const QWidget* except, QWidget* madeFor) {
    if (QWidget* modal = QApplication::activeModalWidget(); IsOwnerWindow(modal, except)) return AskerAt(modal);
    if (madeFor && IsOwnerWindow(madeFor->window(), except)) return Asking(AreaOf(madeFor), except);
    if (closedAsker && IsOwnerWindow(closedAsker->window(), except) && IsShownArea(closedAsker))
        return Asking(closedAsker, except);
    if (QWidget* pressed = OutOfPopups(lastPressed); pressed && IsOwnerWindow(pressed->window(), except))
        return Asking(AreaOf(pressed), except);
    for (QWidget* w : {QApplication::activeWindow(), lastActive.data()}) {
        if (!IsOwnerWindow(w, except)) continue;
        if (QWidget* standIn = StandIn(w, except)) return {standIn, standIn};
        if (!SideMark(w)) return AskerAt(FocusAreaOf(w));
    }
    QWidget* main = nullptr;
    QWidget* other = nullptr;
    QWidget* side = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!IsOwnerWindow(w, except)) continue;
        if (SideMark(w)) {
            if (!side) side = w;
        } else if (qobject_cast<QMainWindow*>(w)) {
            if (!main) main = w;
        } else if (!other) {
            other = w;
        }
    }
    if (QWidget* w = main ? main : other) return AskerAt(FocusAreaOf(w));
    if (side) return Asking(side, except);
    return {};
}

// The window a dialog is made a dialog of: the window system keeps a dialog above that window, and
// raises it with that window. The modal dialog in front; while a window of the program stays on top,
// the one of them raised last (the window system may raise a window clicked on only after the
// dialog the click asked for has appeared), else any of them; else the asker's window.
QWidget* StackingOwner(const DialogAsker& asker, const QWidget* except) {
    if (!asker.window || asker.window == QApplication::activeModalWidget()) return asker.window;
    if (!ProgramWindowStaysOnTop(except)) return asker.window;
    for (const QPointer<QWidget>& w : raisedWindows)
        if (IsOwnerWindow(w, except) && StaysOnTop(w)) return w;
    if (StaysOnTop(asker.window)) return asker.window;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOwnerWindow(w, except) && StaysOnTop(w)) return w;
    return asker.window;
}

// Keeps its dialog's asker; centres the dialog on it when it is shown, raises and activates it then
// and once more when the window system has mapped it (an activation asked for before that can be
// lost), and hands the asker on when the dialog closes.
class DialogWatch : public QObject {
public:
    explicit DialogWatch(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        setObjectName(QStringLiteral("kestrowDialogWatch"));
        dialog->installEventFilter(this);
    }
    QPointer<QWidget> asker;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_ || event->spontaneous() || showing_) return false;
        if (event->type() == QEvent::Show) {
            // The dialog's own show handling first (a message box takes its size there, a dialog may
            // place itself there), then the centring, before the window system maps it.
            const bool placed = PlacedByItself();
            showing_ = true;
            static_cast<QObject*>(dialog_.data())->event(event);
            showing_ = false;
            if (!dialog_) return true;
            if (!placed && !PlacedByItself()) centre();
            bringForward();
            QTimer::singleShot(0, this, [this] { bringForward(); });
            return true;
        }
        if (event->type() == QEvent::Hide && asker) closedAsker = asker;
        return false;
    }

private:
    // Moved by itself, or by the user since it was centred here.
    bool PlacedByItself() const { return dialog_->testAttribute(Qt::WA_Moved) && dialog_->pos() != placedAt_; }

    // Centres the dialog on its asker, within the asker's screen.
    void centre() {
        if (!dialog_ || !asker || !dialog_->isWindow()) return;
        if (dialog_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        const QRect target = asker->isWindow() ? asker->frameGeometry()
                                               : QRect(asker->mapToGlobal(QPoint(0, 0)), asker->size());
        QRect frame(QPoint(), dialog_->size() + FrameExtent(asker->window()));
        frame.moveCenter(target.center());
        QScreen* screen = QGuiApplication::screenAt(target.center());
        if (!screen) screen = asker->screen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            frame.moveLeft(qMax(room.left(), qMin(frame.left(), room.right() + 1 - frame.width())));
            frame.moveTop(qMax(room.top(), qMin(frame.top(), room.bottom() + 1 - frame.height())));
        }
        dialog_->move(frame.topLeft());
        placedAt_ = dialog_->pos();
    }

    void bringForward() {
        if (!dialog_ || !dialog_->isVisible()) return;
        dialog_->raise();
        dialog_->activateWindow();
    }

    QPointer<QWidget> dialog_;
    QPoint placedAt_{-1000000, -1000000};
    bool showing_ = false;
};

}  // namespace

QSize FrameExtent(const QWidget* like) {
    QList<const QWidget*> windows{like};
    for (const QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
    for (const QWidget* w : windows)
        if (IsOwnerWindow(w, nullptr) && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
            w->frameGeometry().size() != w->size())
            return w->frameGeometry().size() - w->size();
    return {};
}

DialogAsker AskerOfDialog(const QWidget* except) { return AskerFor(except, nullptr); }

QWidget* DialogOwner() { return AskerOfDialog().window; }

void MarkSideWindow(QWidget& window, QWidget* commandsOf) {
    if (SideWindowMark* mark = SideMark(&window)) {
        mark->commandsOf = commandsOf;
        return;
    }
    new SideWindowMark(&window, commandsOf);
}

bool ProgramWindowStaysOnTop(const QWidget* except) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOwnerWindow(w, except) && StaysOnTop(w)) return true;
    return false;
}

void PlaceAboveProgram(QWidget& dialog) {
    auto* watch = dialog.findChild<DialogWatch*>(QStringLiteral("kestrowDialogWatch"), Qt::FindDirectChildrenOnly);
    if (!watch) watch = new DialogWatch(&dialog);
    if (dialog.isVisible()) return;  // already placed; it is raised when shown again
    // The window it was made for: its parent, unless it was placed here before.
    QWidget* madeFor = dialog.parentWidget();
    if (watch->asker && madeFor == watch->asker->window()) madeFor = watch->asker;
    const DialogAsker asker = AskerFor(&dialog, madeFor);
    watch->asker = asker.area;
    Qt::WindowFlags flags = dialog.windowFlags();
    if (!dialog.isWindow()) flags |= Qt::Dialog;
    if (!asker.window || ProgramWindowStaysOnTop(&dialog)) flags |= Qt::WindowStaysOnTopHint;
    // Without a window to stand over, a dialog keeps the parent it was made with.
    QWidget* owner = StackingOwner(asker, &dialog);
    QWidget* parent = owner ? owner : dialog.parentWidget();
    if (parent != dialog.parentWidget() || flags != dialog.windowFlags()) dialog.setParent(parent, flags);
}

int ExecAboveProgram(QDialog& dialog) {
    PlaceAboveProgram(dialog);
    return dialog.exec();
}

}  // namespace kestrow
