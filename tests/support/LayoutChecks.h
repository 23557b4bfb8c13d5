#pragma once
// Window-test helper: what a look at a window would find wrong with its layout.
#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace kestrow {

// The faults of the visible children of `parent` and, below them, of the children of every plain
// container among them (a QWidget, QFrame, QGroupBox or QStackedWidget, not a compound control such
// as a combo box or a scroll area): a child that reaches outside its parent ("x outside p") or two
// siblings that lie over one another ("x over y"), each named by its object name (its class when it
// has none) and its text. The contents of a scroll area and the page shown by a tab widget are looked
// at as containers of their own;
// empty plain widgets (backdrops, lines) are left out. Empty when every control is in sight and
// apart; `checked`, when given, counts the controls looked at.
inline QStringList LayoutFaults(const QWidget* parent, int* checked = nullptr) {
    const auto nameOf = [](const QWidget* w) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        return text.isEmpty() ? name : name + QLatin1Char('"') + text + QLatin1Char('"');
    };
    QStringList faults;
    QList<const QWidget*> shown;
    for (const QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisibleTo(parent) || c->isWindow() || c->width() <= 0 || c->height() <= 0) continue;
        // An empty plain widget is a backdrop (a coloured strip behind controls) or a line.
        const QByteArray cls = c->metaObject()->className();
        if ((cls == "QWidget" || cls == "QFrame") && c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) continue;
        shown << c;
        if (checked) ++*checked;
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget* c = shown[i];
        if (!parent->rect().contains(c->geometry())) faults << nameOf(c) + QStringLiteral(" outside ") + nameOf(parent);
        for (int j = i + 1; j < shown.size(); ++j)
            if (c->geometry().intersects(shown[j]->geometry())) faults << nameOf(c) + QStringLiteral(" over ") + nameOf(shown[j]);
        const QByteArray cls = c->metaObject()->className();
        if (cls == "QWidget" || cls == "QFrame" || cls == "QGroupBox" || cls == "QStackedWidget") faults << LayoutFaults(c, checked);
        const QWidget* inner = c;
        if (auto* tabs = qobject_cast<const QTabWidget*>(inner)) inner = tabs->currentWidget();
        if (auto* scroll = qobject_cast<const QScrollArea*>(inner)) inner = scroll->widget();
        if (inner && inner != c) faults << LayoutFaults(inner, checked);
    }
    return faults;
}

}  // namespace kestrow
