/*
 * Checks PanelButton from its property rules up to the pixels it draws. The functions ending in
 * _data supply rows to the test of the same name, and strip() makes artificial glyphs whose cells
 * can be told apart by colour. Tests of focus and bevel put the button in an active window beside
 * a line edit that can take the focus away, while the layout and rendering tests work on a button
 * that is not shown. The last test lays out the program's own glyphs and captions on one sheet,
 * checks what was drawn and saves it as a picture.
 */
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "Glyphs.h"
#include "ShadowLabel.h"
#include "PanelButton.h"

using namespace kestrow;

// Needed so that both enums can be stored in the QVariant cells of a test table.
Q_DECLARE_METATYPE(TButtonLayout)
Q_DECLARE_METATYPE(TBevel)

namespace {

// The background of the artificial strips, and also the transparent colour the button reports
// after it is given an empty glyph.
const QColor Olive(128, 128, 0);

// A strip of `cells` cells of size h x h (or any width), olive, with a coloured block in each cell.
QImage strip(int width, int height, const QList<QColor>& blocks = {}) {
    // Format_RGB32 carries no alpha, so any transparency must come from a key colour in the
    // picture.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Olive);
    QPainter p(&img);
    // Each block leaves a border a quarter of a cell wide. With height 16, block 1 covers x 20 to
    // 27 and y 4 to 11, so the corners of each cell stay olive, among them the bottom left pixel
    // that setGlyph reads.
    for (int i = 0; i < blocks.size(); ++i)
        p.fillRect(i * height + height / 4, height / 4, height / 2, height / 2, blocks[i]);
    return img;
}

}  // namespace

class PanelButtonTest : public QObject {
    Q_OBJECT
private slots:
    void glyphSetter_data();
    void glyphSetter();
    void ignoresOutOfRangeCounts();
    void layout_data();
    void layout();
    void bevel_data();
    void bevel();
    void focusAndMouseSignals();
    void rendering();
    void clicks_data();
    void clicks();
    void glyphStrips();
    void programGlyphsAndCaptionsAsDrawn();
};

// The cell count comes from width / height, but only for a whole number from 1 to 4. 64 / 16 gives
// 4, while 80 / 16 = 5 falls back to 1. A width that is no multiple of the height, such as 30 or
// 10 against 16, also gives 1 and moves GlyphPosition back to 1; the other rows keep position 2.
void PanelButtonTest::glyphSetter_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("numGlyphs");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("margin");
    // Before each row: NumGlyphs 3, GlyphPosition 2, Margin 5, Spacing 7.
    QTest::newRow("two cells") << QSize(32, 16) << 2 << 2 << 4 << -1;
    QTest::newRow("four cells") << QSize(64, 16) << 4 << 2 << 4 << -1;
    QTest::newRow("five cells exceed the limit") << QSize(80, 16) << 1 << 2 << 4 << -1;
    QTest::newRow("one cell") << QSize(16, 16) << 1 << 2 << 4 << -1;
    QTest::newRow("not a multiple") << QSize(30, 16) << 1 << 1 << 4 << -1;
    QTest::newRow("narrower than high") << QSize(10, 16) << 1 << 1 << 4 << -1;
    // An empty glyph leaves count, position and margin as they were; only Spacing drops to 0.
    QTest::newRow("empty") << QSize(0, 0) << 3 << 2 << 0 << 5;
}

void PanelButtonTest::glyphSetter() {
    QFETCH(QSize, size);
    QFETCH(int, numGlyphs);
    QFETCH(int, position);
    QFETCH(int, spacing);
    QFETCH(int, margin);
    PanelButton b;
    // The starting values differ from what a filled glyph sets (Spacing 4, Margin -1), so a
    // property that setGlyph failed to touch would show.
    b.setNumGlyphs(3);
    b.setGlyphPosition(2);
    b.setMargin(5);
    b.setSpacing(7);
    QImage img;
    // For the empty size img stays a null image, which is what setGlyph then receives.
    if (!size.isEmpty()) {
        img = QImage(size, QImage::Format_RGB32);
        img.fill(QColor(10, 20, 30));
        // Only the bottom left pixel differs from the fill, so TransparentColor can match only if
        // it was read from that place.
        img.setPixelColor(0, size.height() - 1, QColor(200, 0, 100));
    }
    b.setGlyph(img);
    QCOMPARE(b.NumGlyphs(), numGlyphs);
    QCOMPARE(b.GlyphPosition(), position);
    QCOMPARE(b.Spacing(), spacing);
    QCOMPARE(b.Margin(), margin);
    QCOMPARE(b.TransparentColor(), size.isEmpty() ? Olive : QColor(200, 0, 100));
}

void PanelButtonTest::ignoresOutOfRangeCounts() {
    PanelButton b;
    b.setNumGlyphs(2);
    b.setGlyphPosition(2);
    // Values outside 1 to 4 are dropped, not clamped: clamping would leave 4 after the 5, or 1
    // after the 0 and the -1, instead of 2.
    for (int bad : {0, 5, -1}) {
        b.setNumGlyphs(bad);
        b.setGlyphPosition(bad);
    }
    QCOMPARE(b.NumGlyphs(), 2);
    QCOMPARE(b.GlyphPosition(), 2);
}

void PanelButtonTest::layout_data() {
    QTest::addColumn<TButtonLayout>("layout");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("glyph");
    QTest::addColumn<QPoint>("caption");

    // A two-cell strip of 16 x 16 cells (so gw = gh = 16 and Spacing 4) and the caption "Pay".
    const QFontMetrics fm(PanelButton().font());
    const int tw = fm.horizontalAdvance(QStringLiteral("Pay"));
    const int th = fm.height();
    // The odd sizes make the halving round: (101 - 16) / 2 is 42 and (41 - 16) / 2 is 12.
    const int W = 101, H = 41, g = 16, s = 4;
    const QSize size(W, H);
    const int cx = (W - tw) / 2, cy = (H - th) / 2;
    using L = TButtonLayout;

    // Glyph, spacing and caption are centred as one block. With a caption 24 wide, m = (101 - 16 -
    // 24 - 4) / 2 = 28, so the glyph starts at 28 and the caption at 28 + 16 + 4 = 48.
    int m = (W - g - tw - s) / 2;
    QTest::newRow("left, centred") << L::blGlyphLeft << -1 << size << QRect(m, (H - g) / 2, g, g)
                                   << QPoint(m + g + s, cy);
    QTest::newRow("left, margin 5") << L::blGlyphLeft << 5 << size << QRect(5, (H - g) / 2, g, g)
                                    << QPoint(5 + g + s, cy);
    // Here the caption comes first, at m, and the glyph follows it. With a margin set, the margin
    // takes the place of m.
    QTest::newRow("right, centred") << L::blGlyphRight << -1 << size << QRect(m + tw + s, (H - g) / 2, g, g)
                                    << QPoint(m, cy);
    QTest::newRow("right, margin 5") << L::blGlyphRight << 5 << size << QRect(5 + tw + s, (H - g) / 2, g, g)
                                     << QPoint(5, cy);
    // From here m is the vertical start of the block. With a caption 15 high it is (41 - 16 - 15 -
    // 4) / 2 = 3, which puts the caption at 23 below a glyph on top.
    m = (H - g - th - s) / 2;
    QTest::newRow("top, centred") << L::blGlyphTop << -1 << size << QRect((W - g) / 2, m, g, g)
                                  << QPoint(cx, m + g + s);
    QTest::newRow("top, margin 5") << L::blGlyphTop << 5 << size << QRect((W - g) / 2, 5, g, g)
                                   << QPoint(cx, 5 + g + s);
    QTest::newRow("bottom, centred") << L::blGlyphBottom << -1 << size << QRect((W - g) / 2, m + th + s, g, g)
                                     << QPoint(cx, m);
    QTest::newRow("bottom, margin 5") << L::blGlyphBottom << 5 << size << QRect((W - g) / 2, 5 + th + s, g, g)
                                      << QPoint(cx, 5);
    // Glyph and caption are each centred on their own and may overlap.
    QTest::newRow("centre ignores the margin") << L::blGlyphCenter << 5 << size
                                               << QRect((W - g) / 2, (H - g) / 2, g, g) << QPoint(cx, cy);

    // Too small for glyph and caption: the centring value is negative and odd, cut toward zero.
    const QSize narrow(g + tw + s - 5, H);
    QTest::newRow("left, wider than the button") << L::blGlyphLeft << -1 << narrow
                                                 << QRect(-2, (H - g) / 2, g, g) << QPoint(-2 + g + s, cy);
    // The same in height: -3 / 2 is -1, where rounding down would give -2.
    const QSize low(W, g + th + s - 3);
    QTest::newRow("top, higher than the button") << L::blGlyphTop << -1 << low << QRect((W - g) / 2, -1, g, g)
                                                 << QPoint(cx, -1 + g + s);
}

void PanelButtonTest::layout() {
    QFETCH(TButtonLayout, layout);
    QFETCH(int, margin);
    QFETCH(QSize, size);
    QFETCH(QRect, glyph);
    QFETCH(QPoint, caption);
    PanelButton b;
    b.resize(size);
    b.setCaption(QStringLiteral("Pay"));
    // Besides the two cells, this sets Spacing to 4, the s that the table counts with.
    b.setGlyph(strip(32, 16));
    b.setLayout(layout);
    // Must come after setGlyph, which resets Margin to -1 for a glyph that is not empty.
    b.setMargin(margin);
    QCOMPARE(b.glyphRect(), glyph);
    QCOMPARE(b.captionPos(), caption);
}

void PanelButtonTest::bevel_data() {
    QTest::addColumn<bool>("bvCtrl");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("bevels");  // after Loaded and after each step: N none, R raised, L lowered
    const auto steps = [](const char* s) { return QString::fromLatin1(s).split(u' '); };
    // Each string of bevels has one letter more than there are steps, the first being the state
    // after Loaded. "enter press release leave" gives N, then R, L, R, N: the release raises the
    // bevel again because the pointer is still inside, and only leaving flattens it.
    QTest::newRow("follows the mouse") << true << steps("enter leave") << "NRN";
    QTest::newRow("follows the focus") << true << steps("focus blur") << "NRN";
    QTest::newRow("sinks while held") << true << steps("enter press release leave") << "NRLRN";
    // With BvCtrl off the bevel stays raised whatever the mouse or focus does; only a held button
    // lowers it.
    QTest::newRow("fixed: mouse") << false << steps("enter leave") << "RRR";
    QTest::newRow("fixed: focus") << false << steps("focus blur") << "RRR";
    QTest::newRow("fixed: sinks while held") << false << steps("enter press release leave") << "RRLRR";
}

void PanelButtonTest::bevel() {
    QFETCH(bool, bvCtrl);
    QFETCH(QStringList, steps);
    QFETCH(QString, bevels);
    QWidget window;
    auto* box = new QGridLayout(&window);
    // Created without a parent; adding it to the window's layout makes the window its owner, which
    // deletes it at the end of the test.
    auto* b = new PanelButton;
    b->setFixedSize(60, 30);
    auto* other = new QLineEdit;
    box->addWidget(b, 0, 0);
    box->addWidget(other, 0, 1);
    window.show();
    window.activateWindow();
    // Focus events only reach the widgets of an active window, so the steps must not start
    // earlier.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The button must begin without the focus, or a bevel that follows the focus could start out
    // raised.
    other->setFocus(Qt::TabFocusReason);

    b->setBvCtrl(bvCtrl);
    b->Loaded();
    // Whatever is neither none nor raised is written as L.
    const auto letter = [](TBevel v) { return v == TBevel::bvNone ? u'N' : v == TBevel::bvRaised ? u'R' : u'L'; };
    QString seen(letter(b->BevelInner()));
    const QPoint centre(30, 15);
    for (const QString& step : steps) {
        if (step == u"enter") {
            // Enter and leave are sent as events made by hand, so the result does not hang on
            // where the real pointer is.
            QEnterEvent e(centre, b->mapTo(&window, centre), b->mapToGlobal(centre));
            QApplication::sendEvent(b, &e);
        } else if (step == u"leave") {
            QEvent e(QEvent::Leave);
            QApplication::sendEvent(b, &e);
        } else if (step == u"press") {
            QTest::mousePress(b, Qt::LeftButton, {}, centre);
        } else if (step == u"release") {
            QTest::mouseRelease(b, Qt::LeftButton, {}, centre);
        } else if (step == u"focus") {
            b->setFocus(Qt::TabFocusReason);
            QVERIFY(b->hasFocus());
        } else if (step == u"blur") {
            other->setFocus(Qt::TabFocusReason);
            QVERIFY(!b->hasFocus());
        }
        seen += letter(b->BevelInner());
    }
    QCOMPARE(seen, bevels);
    // Only the inner bevel takes part in all this; the outer one is still none after the last
    // step.
    QCOMPARE(b->BevelOuter(), TBevel::bvNone);
}

void PanelButtonTest::focusAndMouseSignals() {
    QWidget window;
    auto* box = new QGridLayout(&window);
    auto* b = new PanelButton;
    b->setFixedSize(60, 30);
    auto* other = new QLineEdit;
    box->addWidget(b, 0, 0);
    box->addWidget(other, 0, 1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus(Qt::TabFocusReason);
    b->Loaded();

    // Every handler appends to this one list, so comparing it checks the order of the signals as
    // well as their presence.
    QStringList log;
    connect(b, &PanelButton::OnEnter, [&] { log << "enter"; });
    connect(b, &PanelButton::OnExit, [&] { log << "exit"; });
    connect(b, &PanelButton::OnMouseEnter, [&] { log << "mouse enter"; });
    connect(b, &PanelButton::OnMouseExit, [&] { log << "mouse exit"; });
    connect(b, &PanelButton::OnMouseDown, [&] { log << "down"; });
    connect(b, &PanelButton::clicked, [&] { log << "clicked"; });
    // The mouse-up handler sees the bevel raised and may flatten it, as the tool bar does.
    connect(b, &PanelButton::OnMouseUp, [&] {
        // "up raised" proves that the bevel was already raised again when OnMouseUp was emitted.
        log << (b->BevelInner() == TBevel::bvRaised ? "up raised" : "up");
        b->setBevelInner(TBevel::bvNone);
    });

    b->setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(log, QStringList({"enter", "exit"}));

    // Focus that goes and comes with the whole window changes the bevel only.
    log.clear();
    b->setFocus(Qt::TabFocusReason);
    // Sent by hand with ActiveWindowFocusReason, the reason Qt gives when the whole window loses
    // or gains activation.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(b, &out);
    QCOMPARE(b->BevelInner(), TBevel::bvNone);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(b, &in);
    QCOMPARE(b->BevelInner(), TBevel::bvRaised);
    // The one entry comes from the setFocus call above; neither of the two window events was
    // reported as enter or exit.
    QCOMPARE(log, QStringList({"enter"}));

    log.clear();
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(b, &e);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 15));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 15));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    log.removeAll("mouse enter");  // the test library may also announce the pointer itself
    log.removeAll("mouse exit");
    // clicked comes last, so a click handler runs after the mouse-up handler has changed the
    // bevel.
    QCOMPARE(log, QStringList({"down", "up raised", "clicked"}));
    QCOMPARE(b->BevelInner(), TBevel::bvNone);
}

void PanelButtonTest::rendering() {
    // A face colour that matches neither the olive nor the two blocks, so each pixel read below
    // has one explanation.
    const QColor face(10, 200, 30);
    PanelButton b;
    b.resize(60, 30);
    b.setColor(face);
    b.setLayout(TButtonLayout::blGlyphCenter);
    b.setGlyph(strip(32, 16, {Qt::red, Qt::blue}));
    // With BvCtrl off, Loaded gives a raised bevel without any mouse or focus.
    b.setBvCtrl(false);
    b.Loaded();
    const QRect g = b.glyphRect();
    // The 16 x 16 cell is centred in 60 x 30: (60 - 16) / 2 = 22 and (30 - 16) / 2 = 7.
    QCOMPARE(g, QRect(22, 7, 16, 16));

    // grab() renders the widget into a picture even though it is not shown.
    QImage shot = b.grab().toImage();
    QCOMPARE(shot.pixelColor(g.topLeft()), face);              // olive replaced by the face
    QCOMPARE(shot.pixelColor(g.center()), QColor(Qt::red));    // first cell
    // The edge colours are taken from the palette because they vary with the style and platform.
    const QRgb light = b.palette().color(QPalette::Light).rgb();
    const QRgb dark = b.palette().color(QPalette::Dark).rgb();
    QCOMPARE(shot.pixel(0, 0), light);
    QCOMPARE(shot.pixel(59, 29), dark);
    // The pixel next to the corner is already face, so the bevel is one pixel wide.
    QCOMPARE(shot.pixelColor(1, 1), face);

    // Positions count from 1, so 2 picks the blue cell. Lowering the bevel swaps the light and
    // dark edges.
    b.setGlyphPosition(2);
    b.setBevelInner(TBevel::bvLowered);
    shot = b.grab().toImage();
    QCOMPARE(shot.pixelColor(g.center()), QColor(Qt::blue));  // second cell
    QCOMPARE(shot.pixel(0, 0), dark);
    QCOMPARE(shot.pixel(59, 29), light);

    // What a paint handler draws stays visible only outside the rectangle (3, 3) - (W - 3, H - 3).
    connect(&b, &PanelButton::OnPaint, [&](QPainter* p) { p->fillRect(b.rect(), Qt::magenta); });
    // The handler fills the whole button, yet the face is back from (3, 3) on. The right and lower
    // limits are exclusive: with W = 60 and H = 30, (56, 26) is still face and (57, 27) keeps the
    // magenta.
    shot = b.grab().toImage();
    QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(3, 3), face);
    QCOMPARE(shot.pixelColor(56, 26), face);
    QCOMPARE(shot.pixelColor(57, 27), QColor(Qt::magenta));
}

// An action is a list of steps parted by blanks, run in order; clicks is the number of clicked
// signals expected from all of them together.
void PanelButtonTest::clicks_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click") << "click" << 1;
    QTest::newRow("two clicks") << "click click" << 2;
    QTest::newRow("released outside") << "drag-out" << 0;
    QTest::newRow("right button") << "right" << 0;
    QTest::newRow("disabled") << "disable click" << 0;
    QTest::newRow("space") << "space" << 1;
    QTest::newRow("return") << "return" << 1;
    QTest::newRow("other key") << "letter" << 0;
}

void PanelButtonTest::clicks() {
    QFETCH(QString, action);
    QFETCH(int, clicks);
    QWidget window;
    auto* box = new QGridLayout(&window);
    auto* b = new PanelButton;
    b->setFixedSize(60, 30);
    box->addWidget(b, 0, 0);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    b->setFocus(Qt::TabFocusReason);
    // Created after the window is active and focused, so it counts only what the steps cause.
    QSignalSpy spy(b, &PanelButton::clicked);
    const QPoint centre(30, 15);
    for (const QString& step : action.split(u' ')) {
        if (step == u"click") {
            QTest::mouseClick(b, Qt::LeftButton, {}, centre);
        } else if (step == u"drag-out") {
            QTest::mousePress(b, Qt::LeftButton, {}, centre);
            // x = 90 lies to the right of the 60 pixel wide button. A press counts as a click only
            // if it is released inside.
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(90, 15));
        } else if (step == u"right") {
            QTest::mouseClick(b, Qt::RightButton, {}, centre);
        } else if (step == u"disable") {
            b->setEnabled(false);
        } else if (step == u"space") {
            QTest::keyClick(b, Qt::Key_Space);
        } else if (step == u"return") {
            QTest::keyClick(b, Qt::Key_Return);
        } else if (step == u"letter") {
            QTest::keyClick(b, Qt::Key_A);
        }
    }
    QCOMPARE(spy.count(), clicks);
}

void PanelButtonTest::glyphStrips() {
    // Every strip is two square cells on the transparent colour, and its two cells differ.
    for (int i = 0; i < GlyphIdCount; ++i) {
        // The cast relies on the glyph ids running from 0 to GlyphIdCount - 1 without gaps.
        const QImage g = Glyph(static_cast<GlyphId>(i));
        QCOMPARE(g.size(), QSize(2 * GlyphCellSize, GlyphCellSize));
        // setGlyph takes the bottom left pixel as the transparent colour, so a strip with another
        // colour there would show its olive background.
        QCOMPARE(g.pixelColor(0, g.height() - 1), Olive);
        QVERIFY(g.copy(0, 0, GlyphCellSize, GlyphCellSize) != g.copy(GlyphCellSize, 0, GlyphCellSize, GlyphCellSize));
        PanelButton b;
        b.setGlyph(g);
        // The count follows from the shape alone: twice as wide as high gives 2.
        QCOMPARE(b.NumGlyphs(), 2);
    }
}

// The sheet of the program's glyphs (each in both cells, the second the disabled look) and of the
// caption styles, checked on what is drawn: each glyph shows in its button with the transparent
// olive replaced, its two cells differ, captions are drawn in their colour, the aqua face and the
// shadow label's colour show.
void PanelButtonTest::programGlyphsAndCaptionsAsDrawn() {
    // Pixels of the colour, or near it (text is drawn with smoothed edges) when `near` is given.
    const auto count = [](const QImage& image, const QColor& colour, int near = 0) {
        // A pixel's distance is the sum of its differences in red, green and blue. Against (0, 0,
        // 255) a pixel (40, 40, 245) is 40 + 40 + 10 = 90 away and just counts when near is 90;
        // with near 0 only the exact colour does.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The comparison binds tighter than +=, so this adds 1 or 0 for each pixel.
                n += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <= near;
            }
        return n;
    };
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    auto* grid = new QGridLayout(&sheet);
    // List 0 holds the buttons showing the first cell and list 1 those showing the second, both
    // indexed by glyph id, so equal indexes form a pair.
    QList<PanelButton*> glyphButtons[2];
    for (int i = 0; i < GlyphIdCount; ++i) {
        for (int cell = 1; cell <= 2; ++cell) {
            auto* b = new PanelButton;
            b->setFixedSize(32, 32);
            b->setGlyph(Glyph(static_cast<GlyphId>(i)));
            b->setGlyphPosition(cell);
            // Glyphs 0, 3, 6 and so on get the fixed raised bevel, the others the flat one. Both
            // buttons of a pair get the same setting, so the bevel cannot account for a difference
            // between them.
            b->setBvCtrl(i % 3 != 0);
            b->Loaded();
            grid->addWidget(b, cell - 1, i);
            glyphButtons[cell - 1] << b;
        }
    }
    // Each sample pairs another glyph side with a bevel, covering the four sides and all three
    // bevels.
    const struct {
        const char* caption;
        GlyphId glyph;
        TButtonLayout layout;
        TBevel bevel;
    } samples[] = {
        {"給与入力", GlyphId::Salary, TButtonLayout::blGlyphTop, TBevel::bvRaised},
        {"データ表", GlyphId::DataTable, TButtonLayout::blGlyphLeft, TBevel::bvRaised},
        {"社員一覧", GlyphId::EmployeeList, TButtonLayout::blGlyphRight, TBevel::bvLowered},
        {"終了", GlyphId::Exit, TButtonLayout::blGlyphBottom, TBevel::bvNone},
    };
    int column = 0;
    QList<PanelButton*> captioned;
    for (const auto& s : samples) {
        auto* b = new PanelButton;
        captioned << b;
        b->setFixedSize(120, 60);
        b->setCaption(QString::fromUtf8(s.caption));
        b->setCaptionColor(QColor(0, 0, 255));
        b->setGlyph(Glyph(s.glyph));
        b->setLayout(s.layout);
        // Loaded, which sets the starting bevel in the tests above, is not called on these
        // buttons; the bevel comes straight from the sample.
        b->setBevelInner(s.bevel);
        // Each sample spans five columns of the glyph grid, so the four of them fill columns 0 to
        // 19.
        grid->addWidget(b, 2, column, 1, 5);
        column += 5;
    }
    auto* label = new ShadowLabel;
    label->setFixedSize(360, 40);
    label->setColor(QColor(0, 128, 128));
    label->setCaption(QString::fromUtf8("株式会社 見本"));
    grid->addWidget(label, 3, 0, 1, 12);
    auto* plain = new PanelButton;
    plain->setFixedSize(60, 30);
    plain->setCaption(QString::fromUtf8("給与"));
    plain->setCaptionColor(QColor(0, 0, 255));
    plain->setBvCtrl(false);
    plain->Loaded();
    grid->addWidget(plain, 3, 12, 1, 3);
    auto* aqua = new PanelButton;
    aqua->setFixedSize(60, 30);
    aqua->setColor(QColor(0, 255, 255));
    aqua->setCaption(QString::fromUtf8("付箋紙"));
    aqua->setBvCtrl(false);
    aqua->Loaded();
    grid->addWidget(aqua, 3, 15, 1, 3);

    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    for (int i = 0; i < GlyphIdCount; ++i) {
        const QImage enabled = glyphButtons[0][i]->grab().toImage();
        const QImage disabled = glyphButtons[1][i]->grab().toImage();
        const QColor face = glyphButtons[0][i]->Color();
        // The glyph's index is the failure message, since the loop would not tell which glyph
        // failed.
        QVERIFY2(enabled != disabled, qPrintable(QString::number(i)));
        // The match is exact, so a single olive pixel left over fails the glyph. In the check
        // below, a 32 x 32 picture has 1024 pixels, of which fewer than 1024 * 9 / 10 = 921 may be
        // plain face.
        QVERIFY2(count(enabled, Olive) == 0 && count(disabled, Olive) == 0, qPrintable(QString::number(i)));
        // Much of the button is glyph, not face.
        QVERIFY2(count(enabled, face) < enabled.width() * enabled.height() * 9 / 10, qPrintable(QString::number(i)));
    }
    for (PanelButton* b : captioned) {
        // The caption's blue, not the glyph's: it goes with the caption.
        const QString caption = b->Caption();
        const int blue = count(b->grab().toImage(), QColor(0, 0, 255), 90);
        // The glyph may contain blue of its own, so the blue is counted with and without the
        // caption. The caption must account for more than 10 pixels.
        b->setCaption(QString());
        QVERIFY2(count(b->grab().toImage(), QColor(0, 0, 255), 90) + 10 < blue, qPrintable(caption));
        // Put back because the whole sheet is saved at the end.
        b->setCaption(caption);
    }
    // This button has no glyph, so its blue pixels can be counted directly.
    QVERIFY(count(plain->grab().toImage(), QColor(0, 0, 255), 90) > 10);
    const QImage aquaShot = aqua->grab().toImage();
    // (4, 4) lies inside the bevel and away from the centred caption, so it shows plain face.
    QCOMPARE(aquaShot.pixelColor(4, 4), QColor(0, 255, 255));
    QVERIFY(count(label->grab().toImage(), QColor(0, 128, 128), 60) > 10);

    // KESTROW_TEST_OUTPUT must be defined by the build as a string literal, as it is joined to
    // another literal below. mkpath also succeeds when the folder already exists.
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    const QString file = QStringLiteral(KESTROW_TEST_OUTPUT "/panel-buttons.png");
    QVERIFY(sheet.grab().save(file));
}

QTEST_MAIN(PanelButtonTest)
#include "panelbutton_test.moc"
