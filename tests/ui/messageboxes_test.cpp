/*
 * Drives the program's message boxes, input box, command guard and font substitutions through real
 * Qt dialogs. Each dialog blocks its caller, so a handler is armed with WhenShown first; it reads
 * the dialog, answers it and lets the call return. What the handler saw goes into local variables
 * that the test compares afterwards. The MessageBoxes object installed in initTestCase is the one
 * the free functions reach for the whole run.
 */
#include "MessageBoxes.h"

#include "Errors.h"
#include "WhenShown.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace kestrow;

// QtTest stores table cells as QVariant, so both enums need a metatype before they can be columns.
Q_DECLARE_METATYPE(MsgType)
Q_DECLARE_METATYPE(MsgButtons)

namespace {

// The properties are copied out because the box is gone by the time the test compares them.
struct SeenBox {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message box with `press` (NoButton: closes it from its title bar) and records it.
void AnswerBox(SeenBox& seen, QMessageBox::StandardButton press) {
    // The handler runs after AnswerBox has returned, so press is captured by value. The caller's
    // seen is captured by reference and must outlive the box.
    WhenShown<QMessageBox>([&seen, press](QMessageBox* box) {
        // Recorded before the answer, while the box is still open.
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        // NoButton has no push button to click, so this case closes the window instead.
        if (press == QMessageBox::NoButton) box->close();
        else box->button(press)->click();
    });
}

}  // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetMessages(&messages_); }
    // Takes the pointer back while messages_, a member of this object, still exists.
    void cleanupTestCase() { SetMessages(nullptr); }

    void boxShowsTypeButtonsAndAnswer_data() {
        QTest::addColumn<MsgType>("type");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("result");
        // The flags are held as int because a value streamed into a row must have exactly its
        // column's type; an uncast enum value would not match addColumn<int>.
        const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes, no = QMessageBox::No;
        QTest::newRow("warning") << MsgType::Warning << MsgButtons::Ok << ok << int(QMessageBox::Warning) << ok << true;
        QTest::newRow("error") << MsgType::Error << MsgButtons::Ok << ok << int(QMessageBox::Critical) << ok << true;
        // Closing a box that has only OK still counts as true; the closed yes/no box further down
        // gives false.
        QTest::newRow("information closed") << MsgType::Information << MsgButtons::Ok << int(QMessageBox::NoButton)
                                            << int(QMessageBox::Information) << ok << true;
        QTest::newRow("ok") << MsgType::Confirmation << MsgButtons::OkCancel << ok << int(QMessageBox::Question)
                            << (ok | cancel) << true;
        QTest::newRow("cancel") << MsgType::Confirmation << MsgButtons::OkCancel << cancel
                                << int(QMessageBox::Question) << (ok | cancel) << false;
        QTest::newRow("yes") << MsgType::Confirmation << MsgButtons::YesNo << yes << int(QMessageBox::Question)
                             << (yes | no) << true;
        QTest::newRow("no") << MsgType::Warning << MsgButtons::YesNo << no << int(QMessageBox::Warning) << (yes | no)
                            << false;
        QTest::newRow("yes/no closed") << MsgType::Confirmation << MsgButtons::YesNo << int(QMessageBox::NoButton)
                                       << int(QMessageBox::Question) << (yes | no) << false;
    }
    void boxShowsTypeButtonsAndAnswer() {
        QFETCH(MsgType, type);
        QFETCH(MsgButtons, buttons);
        QFETCH(int, press);
        QFETCH(int, icon);
        QFETCH(int, shown);
        QFETCH(bool, result);
        SeenBox seen;
        AnswerBox(seen, QMessageBox::StandardButton(press));
        // show() returns only once the armed handler has answered, so seen is filled in from here
        // on.
        QCOMPARE(Msg().show(type, QStringLiteral("保存しますか？"), buttons), result);
        QCOMPARE(seen.caption, QStringLiteral("Kestrow"));
        QCOMPARE(seen.text, QStringLiteral("保存しますか？"));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(int(seen.buttons), shown);
    }

    // A line of a message breaks only where the text has a line break: the box grows to its longest
    // line; only a line wider than the screen wraps, in a box as wide as the screen.
    void linesBreakOnlyAtTheTextsLineBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("widerThanTheScreen");
        const QString longLine = QStringLiteral("社員情報を登録できません（同じIDの社員が既にあります）。IDを確かめて下さい");
        QTest::newRow("one long line") << longLine << false;
        QTest::newRow("a short line and a long one")
            << QStringLiteral("パスワードが一致しません\r\n") + longLine << false;
        // Eight copies with no break form a single line. The row holds only where that line is
        // wider than the screen's available area.
        QTest::newRow("a line wider than the screen") << longLine.repeated(8) << true;
    }
    void linesBreakOnlyAtTheTextsLineBreaks() {
        QFETCH(QString, text);
        QFETCH(bool, widerThanTheScreen);
        // Starts as true so that the rows expecting no wrapping fail if the handler did not run.
        bool wraps = true;
        int labelWidth = 0, boxWidth = 0, room = 0, longest = 0;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            // This is the object name Qt itself gives to the text label of a QMessageBox.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            wraps = label->wordWrap();
            labelWidth = label->contentsRect().width();
            for (const QString& line : text.split(QStringLiteral("\r\n")))
                longest = qMax(longest, label->fontMetrics().horizontalAdvance(line));
            // The frame is measured, not just the contents, because the window borders must fit on
            // the screen too.
            boxWidth = box->frameGeometry().width();
            room = box->screen()->availableGeometry().width();
            box->button(QMessageBox::Ok)->click();
        });
        ShowWarning(text);
        QCOMPARE(wraps, widerThanTheScreen);
        QVERIFY(boxWidth <= room);
        // Two pixels of slack are allowed. Narrower text is judged by the label instead: it must
        // hold the longest line measured in its own font.
        if (widerThanTheScreen) QVERIFY2(boxWidth >= room - 2, qPrintable(QStringLiteral("%1 %2").arg(boxWidth).arg(room)));
        else QVERIFY2(labelWidth >= longest, qPrintable(QStringLiteral("%1 < %2").arg(labelWidth).arg(longest)));
    }

    void inputBoxMasksAndAnswers() {
        for (const bool masked : {false, true}) {
            QLineEdit::EchoMode echo = QLineEdit::Normal;
            QString prompt, shownText;
            WhenShown<QInputDialog>([&](QInputDialog* d) {
                // The default text has to be read before setTextValue replaces it.
                echo = d->textEchoMode();
                prompt = d->labelText();
                shownText = d->textValue();
                d->setTextValue(QStringLiteral("pass123"));
                d->accept();
            });
            QCOMPARE(Msg().input(QStringLiteral("パスワード"), QStringLiteral("入力してください"),
                                 QStringLiteral("既定"), masked),
                     std::optional<QString>(QStringLiteral("pass123")));
            QCOMPARE(echo, masked ? QLineEdit::Password : QLineEdit::Normal);
            QCOMPARE(prompt, QStringLiteral("入力してください"));
            QCOMPARE(shownText, QStringLiteral("既定"));
        }
        WhenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
        // Cancelling gives an empty optional, neither the default "x" nor an empty string, so a
        // caller can tell it from an empty answer.
        QCOMPARE(Msg().input(QString(), QString(), QStringLiteral("x")), std::optional<QString>());
    }

    void guardShowsTheErrorThatStoppedACommand() {
        // One exception carries a QString and the other UTF-8 bytes; both must reach the box as
        // the same readable text.
        const std::function<void()> commands[] = {
            [] { throw IoError(QStringLiteral("Name.Dat に書き込めません")); },
            [] { throw std::runtime_error("Name.Dat に書き込めません"); },
        };
        for (const auto& command : commands) {
            SeenBox seen;
            AnswerBox(seen, QMessageBox::Ok);
            QVERIFY(!Guarded(command));
            QCOMPARE(seen.text, QStringLiteral("Name.Dat に書き込めません"));
            QCOMPARE(seen.icon, QMessageBox::Critical);
        }
        int runs = 0;
        // A command that does not throw runs exactly once and Guarded reports true.
        QVERIFY(Guarded([&] { ++runs; }));
        QCOMPARE(runs, 1);
    }

    // The program's font names find IPA Gothic and IPA Mincho, whose printed PDFs read back as the
    // text printed; Noto CJK where they are missing.
    void japaneseFontNamesFindAnInstalledFont() {
        InstallFontSubstitutions();
        const QStringList families = QFontDatabase::families();
        const struct { const char* name; const char* ipa; const char* noto; } cases[] = {
            {"ＭＳ ゴシック", "IPAGothic", "Noto Sans CJK JP"},
            {"ＭＳ Ｐゴシック", "IPAPGothic", "Noto Sans CJK JP"},
            {"ＭＳ 明朝", "IPAMincho", "Noto Serif CJK JP"},
        };
        for (const auto& c : cases) {
            const QString expected = families.contains(QString::fromUtf8(c.ipa)) ? QString::fromUtf8(c.ipa)
                                                                                   : QString::fromUtf8(c.noto);
            // QSKIP leaves the whole function, so the names after this one go unchecked as well.
            if (!families.contains(expected)) QSKIP("neither IPA nor Noto CJK fonts are installed");
            // Letter case is ignored because Qt may keep substitute names in lower case.
            QCOMPARE(QFont::substitute(QString::fromUtf8(c.name)).toLower(), expected.toLower());
            // The substitution table only names a family; QFontInfo tells which one the font
            // matching really picked.
            QCOMPARE(QFontInfo(QFont(QString::fromUtf8(c.name), 9)).family(), expected);
        }
    }

private:
    MessageBoxes messages_;
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(MessageBoxesTest)
#include "messageboxes_test.moc"
