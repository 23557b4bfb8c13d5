#pragma once
// The navy title strip of a working window: its title drawn with a shadow, and the help and close
// buttons at the right (flat again after a click).
#include <QWidget>

namespace kestrow {

class PanelButton;
class ShadowLabel;

class TitleStrip : public QWidget {
    Q_OBJECT
public:
    TitleStrip(const QString& title, QWidget* parent);

    ShadowLabel* Title() const { return title_; }
    PanelButton* HelpButton() const { return help_; }
    PanelButton* CloseButton() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ShadowLabel* title_;
    PanelButton* help_;
    PanelButton* close_;
};

}  // namespace kestrow
