#pragma once
// A status line of panels side by side, each with its text and width; the last one takes the
// rest of the line.
#include <QFrame>
#include <QList>

class QLabel;

namespace kestrow {

class StatusPanels : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanels(int count, QWidget* parent = nullptr);

    int Count() const { return static_cast<int>(panels_.size()); }
    QString Text(int panel) const;
    void setText(int panel, const QString& text);
    int PanelWidth(int panel) const;
    void setPanelWidth(int panel, int width);
    // The colour of every panel's text.
    void setTextColor(const QColor& color);
    QColor TextColor() const;

private:
    QList<QLabel*> panels_;
};

}  // namespace kestrow
