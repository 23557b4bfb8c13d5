#pragma once
// The six-colour palette of the sticky notes on displays of 256 colours or fewer, and the colour
// values of the settings: 65536 × blue + 256 × green + red.
#include <QColor>
#include <QDialog>

#include <optional>

namespace kestrow {

QColor ColorOfValue(int value);
int ValueOfColor(const QColor& color);

class ColorPalette : public QDialog {
    Q_OBJECT
public:
    explicit ColorPalette(QWidget* owner);
    // The colour value of the button pressed; none when the palette was closed without a choice.
    std::optional<int> Chosen() const { return chosen_; }
    // The colour values of the six buttons: aqua, lime, yellow, white, fuchsia, red.
    static const int Values[6];

private:
    std::optional<int> chosen_;
};

}  // namespace kestrow
