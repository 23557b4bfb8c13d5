#pragma once
// Window-test helper: acts on a window once an event loop (a modal window's own included) shows it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kestrow {

// Calls `act` with the first visible top-level window of type T once an event loop runs; looks again
// every 10 ms, `tries` times, until there is one.
template <class T>
void WhenShown(std::function<void(T*)> act, int tries = 200) {
    QTimer::singleShot(10, [act, tries] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) return act(d);
        if (tries > 0) WhenShown<T>(act, tries - 1);
    });
}

}  // namespace kestrow
