#pragma once
// The navy title strip of a working window: its title drawn with a shadow, and the help and close
// buttons at the right (flat again after a click).
#include <QLayout>
#include <QWidget>

namespace kestrow {

class PanelButton;
class ShadowLabel;
class WorkingWindow;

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

// The form of a working window laid out at design sizes: a canvas of the design size (times
// ScreenScale) that scrolls inside `layout`, with the title strip across its top; the strip's help
// button opens the help topic and its close button closes the window.
struct TitledCanvas {
    QWidget* canvas;
    TitleStrip* title;
};
TitledCanvas AddTitledCanvas(WorkingWindow* window, QLayout* layout, const QString& title, int designWidth,
                             int designHeight, int titleHeight, int helpContext);

}  // namespace kestrow
