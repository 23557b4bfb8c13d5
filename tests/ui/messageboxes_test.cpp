#include "MessageBoxes.h"

#include "Errors.h"
#include "WhenShown.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace kestrow;

Q_DECLARE_METATYPE(MsgType)
Q_DECLARE_METATYPE(MsgButtons)

namespace {

struct SeenBox {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers the next message box with `press` (NoButton: closes it from its title bar) and records it.
void AnswerBox(SeenBox& seen, QMessageBox::StandardButton press) {
    WhenShown<QMessageBox>([&seen, press](QMessageBox* box) {
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        if (press == QMessageBox::NoButton) box->close();
        else box->button(press)->click();
    });
}

}  // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetMessages(&messages_); }
    void cleanupTestCase() { SetMessages(nullptr); }

    void boxShowsTypeButtonsAndAnswer_data() {
        QTest::addColumn<MsgType>("type");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("result");
        const int ok = QMessageBox::Ok, cancel = QMessageBox::Cancel, yes = QMessageBox::Yes, no = QMessageBox::No;
        QTest::newRow("warning") << MsgType::Warning << MsgButtons::Ok << ok << int(QMessageBox::Warning) << ok << true;
        QTest::newRow("error") << MsgType::Error << MsgButtons::Ok << ok << int(QMessageBox::Critical) << ok << true;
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
        QCOMPARE(Msg().show(type, QStringLiteral("保存しますか？"), buttons), result);
        QCOMPARE(seen.caption, QStringLiteral("Kestrow"));
        QCOMPARE(seen.text, QStringLiteral("保存しますか？"));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(int(seen.buttons), shown);
    }

    void inputBoxMasksAndAnswers() {
        for (const bool masked : {false, true}) {
            QLineEdit::EchoMode echo = QLineEdit::Normal;
            QString prompt, shownText;
            WhenShown<QInputDialog>([&](QInputDialog* d) {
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
        QCOMPARE(Msg().input(QString(), QString(), QStringLiteral("x")), std::optional<QString>());
    }

    void guardShowsTheErrorThatStoppedACommand() {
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
            if (!families.contains(expected)) QSKIP("neither IPA nor Noto CJK fonts are installed");
            QCOMPARE(QFont::substitute(QString::fromUtf8(c.name)).toLower(), expected.toLower());
            QCOMPARE(QFontInfo(QFont(QString::fromUtf8(c.name), 9)).family(), expected);
        }
    }

private:
    MessageBoxes messages_;
};

QTEST_MAIN(MessageBoxesTest)
#include "messageboxes_test.moc"
