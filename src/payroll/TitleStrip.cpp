/*
 * Builds the navy bar that a working window carries inside its own canvas, and wires the two
 * buttons to that window. AddTitledCanvas creates scroll area, canvas and strip in that order and
 * returns the last two, so that the caller can put its fields on the canvas. The strip's
 * constructor only creates and styles its children; resizeEvent places them, using ScreenScale.
 */
#include "TitleStrip.h"

#include "Commands.h"
#include "Globals.h"
#include "MainWindow.h"
#include "PanelButton.h"
#include "ShadowLabel.h"
#include "WorkingWindow.h"
#include "TextFormats.h"

#include <QScrollArea>
#include <QMouseEvent>

namespace kestrow {

namespace {

const QColor Navy(0, 0, 128);

}  // namespace

TitleStrip::TitleStrip(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("titleStrip"));
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, Navy);
    setPalette(strip);

    title_ = new ShadowLabel(this);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->setColor(Navy);
    title_->setCaption(title);
    QFont font = title_->font();
    font.setPixelSize(Round(18 * ScreenScale));
    font.setBold(true);
    title_->setFont(font);

    auto make = [&](const char* name, const QString& caption, const QString& hint) {
        auto* button = new PanelButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setColor(QColor(192, 192, 192));
        button->setCaption(caption);
        button->setHint(hint);
        button->Loaded();
        connect(button, &PanelButton::OnMouseUp, button, [button](QMouseEvent*) { button->setBevelInner(TBevel::bvNone); });
        return button;
    };
    help_ = make("helpButton", QStringLiteral("?"), QStringLiteral("ヘルプ"));
    close_ = make("closeButton", QStringLiteral("×"), QStringLiteral("閉じる"));
    
}

void TitleStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double s = ScreenScale;
    // The right-hand buttons are placed from the right edge. At scale 1 and width 600 the close
    // button starts at 600 - 22 - 6 = 572 and the help button at 600 - 44 - 10 = 546, which leaves
    // a gap of 4 between them.
    const int side = Round(22 * s);
    const int top = (height() - side) / 2;
    title_->setGeometry(Round(8 * s), Round(2 * s), Round(200 * s), height() - Round(2 * s));
    close_->setGeometry(width() - side - Round(6 * s), top, side, side);
    help_->setGeometry(width() - 2 * side - Round(10 * s), top, side, side);
}

TitledCanvas AddTitledCanvas(WorkingWindow* window, QLayout* layout, const QString& title, int designWidth,
                             int designHeight, int titleHeight, int helpContext) {
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("canvas"));
    // The scroll area does not resize its widget by default, so the canvas keeps this size and
    // scroll bars appear when the window is smaller.
    canvas->resize(ScaledRect(0, 0, designWidth, designHeight).size());
    scroll->setWidget(canvas);
    auto* strip = new TitleStrip(title, canvas);
    strip->setGeometry(0, 0, canvas->width(), ScaledRect(0, 0, 0, titleHeight).height());
    ConnectCommand(strip->HelpButton(), &PanelButton::clicked, window,
                   [window, helpContext] { window->MainForm()->OpenHelp(helpContext); });
    // QWidget::close reaches WorkingWindow::closeEvent, which hands the request to the MDI frame,
    // so CloseQuery can still refuse it.
    QObject::connect(strip->CloseButton(), &PanelButton::clicked, window, &QWidget::close);
    return {canvas, strip};
}

}  // namespace kestrow
