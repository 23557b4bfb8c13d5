/*
 * Lays out a row of sunken labels and reaches them by index from 0 through panels_, which is
 * filled once in the constructor. The labels are children of the frame, which deletes them. An
 * index must be below Count(), and TextColor needs at least one panel.
 */
#include "StatusPanels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kestrow {

StatusPanels::StatusPanels(int count, QWidget* parent) : QFrame(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    for (int i = 0; i < count; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
        // Text that looks like markup is shown as it is.
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(0);
        // Only the last panel has a stretch factor, so it takes the spare width.
        row->addWidget(panel, i == count - 1 ? 1 : 0);
        panels_.append(panel);
    }
    setFixedHeight(fontMetrics().height() + 8);
}

QString StatusPanels::Text(int panel) const { return panels_.at(panel)->text(); }

void StatusPanels::setText(int panel, const QString& text) { panels_.at(panel)->setText(text); }

// A fixed width sets the minimum too, so this reads back either kind; it is 0 until a width is
// set.
int StatusPanels::PanelWidth(int panel) const { return panels_.at(panel)->minimumWidth(); }

void StatusPanels::setPanelWidth(int panel, int width) {
    QLabel* label = panels_.at(panel);
    // The last panel gets only a lower limit, as a fixed width would stop it from growing.
    if (panel == Count() - 1) {
        label->setMinimumWidth(width);
    } else {
        label->setFixedWidth(width);
    }
}

void StatusPanels::setTextColor(const QColor& color) {
    for (QLabel* label : panels_) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
}

QColor StatusPanels::TextColor() const { return panels_.first()->palette().color(QPalette::WindowText); }

}  // namespace kestrow
