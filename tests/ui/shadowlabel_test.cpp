/*
 * Checks the label's defaults and then its painting, by grabbing it into an image and looking for
 * pixels of exact colours. In the shadow test text, shadow and background each have their own
 * colour, so the boxes around text and shadow can be compared; they must lie Diff pixels apart.
 */
#include <QTest>

#include "ShadowLabel.h"

using namespace kestrow;

namespace {

struct Box {
    int count = 0;
    QRect bounds;
};

// Pixels of exactly `colour` and their bounding box.
Box pixelsOf(const QImage& img, const QColor& colour) {
    Box b;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == colour) {
                ++b.count;
                // Uniting an empty rectangle with a pixel gives that pixel, so the first hit
                // starts the box. With no hit it stays empty.
                b.bounds = b.bounds.united(QRect(x, y, 1, 1));
            }
    return b;
}

}  // namespace

class ShadowLabelTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void shadow_data();
    void shadow();
    void wrapsWords();
};

void ShadowLabelTest::defaults() {
    ShadowLabel label;
    QCOMPARE(label.size(), QSize(96, 24));
    QCOMPARE(label.Diff(), 2);
    QCOMPARE(label.font().pixelSize(), 22);
    QCOMPARE(label.ForeColor(), QColor(Qt::white));
    QCOMPARE(label.BackColor(), QColor(Qt::black));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(label.Caption().isEmpty());
}

void ShadowLabelTest::shadow_data() {
    QTest::addColumn<int>("diff");
    QTest::newRow("diff 0") << 0;
    QTest::newRow("diff 2") << 2;
    QTest::newRow("diff 5") << 5;
}

void ShadowLabelTest::shadow() {
    QFETCH(int, diff);
    const QColor fore(255, 0, 0), back(0, 0, 255);
    ShadowLabel label;
    label.resize(120, 40);
    label.setColor(QColor(0, 255, 0));
    label.setForeColor(fore);
    label.setBackColor(back);
    label.setDiff(diff);
    label.setCaption(QStringLiteral("HIM"));
    const QImage shot = label.grab().toImage();
    const Box text = pixelsOf(shot, fore);
    const Box shade = pixelsOf(shot, back);
    QVERIFY(text.count > 0);
    QVERIFY(text.bounds.left() >= diff && text.bounds.top() >= diff);
    if (diff == 0) {
        QCOMPARE(shade.count, 0);  // the text covers its own shadow
        return;
    }
    QVERIFY(shade.count > 0);
    // With a Diff of 2, text ending at column 60 needs a shadow ending at column 62.
    QCOMPARE(shade.bounds.right(), text.bounds.right() + diff);
    QCOMPARE(shade.bounds.bottom(), text.bounds.bottom() + diff);
    // Every visible shadow pixel is a text pixel moved by Diff.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == back) QCOMPARE(shot.pixelColor(x - diff, y - diff), fore);
}

void ShadowLabelTest::wrapsWords() {
    ShadowLabel label;
    label.resize(60, 80);
    label.setColor(Qt::black);
    // Without an offset the text covers the shadow, so white pixels can only be text.
    label.setDiff(0);
    label.setCaption(QStringLiteral("HHH HHH"));
    const QImage shot = label.grab().toImage();
    const QFontMetrics fm(label.font());
    bool secondLine = false;
    // Scans one row through the middle of the second line: with a height of 26 and an ascent of 20
    // that is row 36. White there means the second word was wrapped.
    for (int x = 0; x < shot.width() && !secondLine; ++x)
        secondLine = shot.pixelColor(x, fm.height() + fm.ascent() / 2) == QColor(Qt::white);
    QVERIFY(secondLine);
}

QTEST_MAIN(ShadowLabelTest)
#include "shadowlabel_test.moc"
