#pragma once
// Commands of the windows: signals connected to handlers that run under the command guard, menu
// items made in one line, and controls placed at their design geometry times ScreenScale.
#include "Globals.h"
#include "MessageBoxes.h"
#include "TextFormats.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <type_traits>

namespace kestrow {

// Connects a signal to a command that runs under the command guard: an error it throws is shown
// and goes no further.
template <class Sender, class Signal, class Fn>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, QObject* context, Fn fn) {
    return QObject::connect(sender, signal, context, [fn] { Guarded(fn); });
}
template <class Sender, class Signal, class Target>
QMetaObject::Connection ConnectCommand(Sender* sender, Signal signal, Target* target, void (Target::*handler)()) {
    return QObject::connect(sender, signal, target, [target, handler] { Guarded([&] { (target->*handler)(); }); });
}

// A menu item with its object name and caption whose command runs under the guard: a handler of
// `target`, or any callable; a null handler adds the item without a command.
template <class Target>
QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, Target* target,
                    void (Target::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (handler) ConnectCommand(action, &QAction::triggered, target, handler);
    return action;
}
template <class Fn, class = std::enable_if_t<std::is_invocable_v<Fn>>>
QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, QObject* context, Fn command) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    ConnectCommand(action, &QAction::triggered, context, command);
    return action;
}

// A design rectangle in screen pixels: every value times ScreenScale, rounded.
inline QRect ScaledRect(int x, int y, int width, int height) {
    const double s = ScreenScale;
    return QRect(Round(x * s), Round(y * s), Round(width * s), Round(height * s));
}
// Places a control at its design geometry.
inline void PlaceScaled(QWidget* widget, int x, int y, int width, int height) {
    widget->setGeometry(ScaledRect(x, y, width, height));
}

}  // namespace kestrow
