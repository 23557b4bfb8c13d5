/*
 * Lays out six colour buttons and a help button in one row; pressing a colour stores its value and
 * accepts the dialog, so the caller reads Chosen() afterwards. Two functions convert between such
 * values and QColor.
 */
#include "ColorPalette.h"

#include "Globals.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "TextFormats.h"

namespace kestrow {

const int ColorPalette::Values[6] = {16776960, 65280, 65535, 16777215, 16711935, 255};

// Red is the lowest byte: 16776960 is 0xFFFF00, giving red 0, green 255 and blue 255.
QColor ColorOfValue(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

int ValueOfColor(const QColor& color) { return color.blue() * 65536 + color.green() * 256 + color.red(); }

ColorPalette::ColorPalette(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("ColorPalette"));
    setWindowTitle(QStringLiteral("Color"));
    const double s = ScreenScale;
    const int cell = Trunc(32 * s);
    for (int i = 0; i < 6; ++i) {
        auto* b = new PanelButton(this);
        b->setObjectName(QStringLiteral("colorButton%1").arg(i + 1));
        b->setBvCtrl(false);
        b->setColor(ColorOfValue(Values[i]));
        b->setGeometry(Trunc(6 * s) + i * (cell + Trunc(4 * s)), Trunc(6 * s), cell, cell);
        b->Loaded();
        const int value = Values[i];
        connect(b, &PanelButton::clicked, this, [this, value] {
            chosen_ = value;
            accept();
        });
    }
    auto* info = new PanelButton(this);
    info->setObjectName(QStringLiteral("paletteInfoButton"));
    info->setCaption(QStringLiteral("?"));
    info->setGeometry(Trunc(6 * s) + 6 * (cell + Trunc(4 * s)), Trunc(6 * s), cell, cell);
    info->Loaded();
    connect(info, &PanelButton::clicked, this, [] {
        ShowInformation(QString::fromUtf8("ハイカラー以上の環境ではカラー") + QStringLiteral("\n\r") +
                        QString::fromUtf8("ダイアログでの色指定ができます"));
    });
    // Seven cells, six gaps and the margins: at scale 1 the width is 12 + 224 + 24 = 260, so the
    // last button, ending at 254, keeps a margin of 6.
    setFixedSize(Trunc(12 * s) + 7 * cell + 6 * Trunc(4 * s), cell + Trunc(12 * s));
}

}  // namespace kestrow
