/*
 * Drives a VersionDialog by hand and checks its layout, its OK button and the small sprite
 * animation on its canvas. Each test builds its own dialog, so position, direction and frame start
 * fresh. The animation tests call step() directly and read the state back after each call, so the
 * results don't depend on elapsed time.
 */
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "VersionDialog.h"

#include <tuple>

using namespace kestrow;

class VersionDialogTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void spriteTurnsAtTheEdges();
    void framesAlternateOverTheBackground();
};

void VersionDialogTest::layout() {
    VersionDialog box;
    QCOMPARE(box.windowTitle(), QStringLiteral("version"));
    QWidget* panel = box.Panel();
    QCOMPARE(panel->size(), QSize(200, 216));
    QCOMPARE(panel->x(), (box.width() - 200) / 2);
    QCOMPARE(panel->y(), 8);
    QCOMPARE(box.Picture()->size(), QSize(191, 211));
    // Holds only when the picture's rectangle lies wholly inside the panel's.
    QVERIFY(box.Picture()->geometry().intersected(panel->rect()) == box.Picture()->geometry());
    QCOMPARE(std::make_tuple(box.X(), box.Y(), box.DX(), box.DY(), box.F()), std::make_tuple(100, 50, 1, 1, 0));

    auto* ok = box.findChild<QPushButton*>(QStringLiteral("okButton"));
    // Shown first, since a dialog that was never shown would pass the visibility check below
    // without the click.
    box.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QVERIFY(!box.isVisible());
}

void VersionDialogTest::spriteTurnsAtTheEdges() {
    VersionDialog box;
    const int l = box.Picture()->x(), t = box.Picture()->y();
    const int w1 = box.Picture()->width(), h1 = box.Picture()->height();
    const int w2 = box.Frame(1).width(), h2 = box.Frame(1).height();
    // The sprite turns back once it has reached these positions.
    const int left = l - 5, right = l + w1 - 74 + w2, top = t - 1, bottom = t + h1 - h2 - 3;

    int minX = box.X(), maxX = box.X(), minY = box.Y(), maxY = box.Y();
    int turnsX = 0, turnsY = 0;
    for (int i = 0; i < 2000; ++i) {
        // Kept from before the step, because a turn is judged by the position the sprite leaves:
        // at right, DX becomes -1 and the same step already moves to right - 1.
        const int x = box.X(), y = box.Y(), dx = box.DX(), dy = box.DY();
        box.step();
        QCOMPARE(std::abs(box.X() - x), 1);
        QCOMPARE(std::abs(box.Y() - y), 1);
        if (box.DX() != dx) {
            ++turnsX;
            QCOMPARE(x, box.DX() < 0 ? right : left);
        }
        if (box.DY() != dy) {
            ++turnsY;
            QCOMPARE(y, box.DY() < 0 ? bottom : top);
        }
        minX = std::min(minX, box.X());
        maxX = std::max(maxX, box.X());
        minY = std::min(minY, box.Y());
        maxY = std::max(maxY, box.Y());
    }
    // Without enough turns, the edge checks inside the loop might never have run.
    QVERIFY(turnsX >= 4 && turnsY >= 4);
    QCOMPARE(std::make_tuple(minX, maxX, minY, maxY), std::make_tuple(left, right, top, bottom));
}

void VersionDialogTest::framesAlternateOverTheBackground() {
    VersionDialog box;
    // Taken before the first step, while no frame is drawn yet.
    const QImage background = box.Canvas();
    QVERIFY(box.Frame(1) != box.Frame(2));
    QImage previous;
    for (int i = 1; i <= 6; ++i) {
        box.step();
        // F() is 0 at first, then runs 1, 2, 1, 2 with the steps.
        QCOMPARE(box.F(), i % 2 == 1 ? 1 : 2);
        const QImage canvas = box.Canvas();
        const QRect sprite(box.X(), box.Y(), box.Frame(1).width(), box.Frame(1).height());
        // The frame drawn last is the only thing on the background: the previous one is wiped out.
        QImage expected = background;
        {
            // The inner block ends the painter before the image is compared.
            QPainter p(&expected);
            p.drawImage(sprite.topLeft(), box.Frame(box.F()));
        }
        QCOMPARE(canvas, expected);
        if (!previous.isNull()) QVERIFY(canvas != previous);
        previous = canvas;
    }
    // Saving doesn't create missing directories.
    QVERIFY(QDir().mkpath(QStringLiteral(KESTROW_TEST_OUTPUT)));
    QVERIFY(box.grab().save(QStringLiteral(KESTROW_TEST_OUTPUT "/version-box.png")));
}

QTEST_MAIN(VersionDialogTest)
#include "versiondialog_test.moc"
