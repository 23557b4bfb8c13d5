#include "DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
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

// The window activated last. Between a dialog that has closed and the window system's activation of
// the window under it no window is active: a dialog opened then stands over the window the user
// worked in last.
QPointer<QWidget> lastActive;

class ActivationWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (IsOwnerWindow(w, nullptr)) lastActive = w;
        }
        return false;
    }
};

void WatchActivations() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ActivationWatch(app));
}
Q_COREAPP_STARTUP_FUNCTION(WatchActivations)

QWidget* OwnerFor(const QWidget* except) {
    if (QWidget* modal = QApplication::activeModalWidget(); IsOwnerWindow(modal, except)) return modal;
    if (QWidget* active = QApplication::activeWindow(); IsOwnerWindow(active, except)) return active;
    if (IsOwnerWindow(lastActive, except)) return lastActive;
    QWidget* onTop = nullptr;
    QWidget* other = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!IsOwnerWindow(w, except)) continue;
        if (StaysOnTop(w)) {
            if (!onTop) onTop = w;
        } else if (!other) {
            other = w;
        }
    }
    return onTop ? onTop : other;
}

// Raises and activates its dialog whenever the dialog is shown, and once more when the window system
// has mapped it (an activation asked for before that can be lost).
class RaiseWhenShown : public QObject {
public:
    explicit RaiseWhenShown(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        setObjectName(QStringLiteral("kestrowRaiseWhenShown"));
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            bringForward();
            QTimer::singleShot(0, this, [this] { bringForward(); });
        }
        return false;
    }

private:
    void bringForward() {
        if (!dialog_ || !dialog_->isVisible()) return;
        dialog_->raise();
        dialog_->activateWindow();
    }

    QPointer<QWidget> dialog_;
};

}  // namespace

QWidget* DialogOwner() { return OwnerFor(nullptr); }

bool ProgramWindowStaysOnTop(const QWidget* except) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOwnerWindow(w, except) && StaysOnTop(w)) return true;
    return false;
}

void PlaceAboveProgram(QWidget& dialog) {
    if (!dialog.findChild<RaiseWhenShown*>(QStringLiteral("kestrowRaiseWhenShown"), Qt::FindDirectChildrenOnly))
        new RaiseWhenShown(&dialog);
    if (dialog.isVisible()) return;  // already placed; it is raised when shown again
    QWidget* owner = OwnerFor(&dialog);
    Qt::WindowFlags flags = dialog.windowFlags();
    if (!dialog.isWindow()) flags |= Qt::Dialog;
    if (ProgramWindowStaysOnTop(&dialog)) flags |= Qt::WindowStaysOnTopHint;
    // Without a window to stand over, a dialog keeps the parent it was made with.
    QWidget* parent = owner ? owner : dialog.parentWidget();
    if (parent != dialog.parentWidget() || flags != dialog.windowFlags()) dialog.setParent(parent, flags);
}

int ExecAboveProgram(QDialog& dialog) {
    PlaceAboveProgram(dialog);
    return dialog.exec();
}

}  // namespace kestrow
