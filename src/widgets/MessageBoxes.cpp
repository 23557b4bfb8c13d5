/*
 * Shows messages and text prompts as modal Qt dialogs over the active window and reduces the
 * answers to a bool or an optional text. It also redirects font names to installed fonts and turns
 * a caught exception into an error box, the last step for a command run through Guarded.
 */
#include "MessageBoxes.h"

#include "Errors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kestrow {

namespace {

QMessageBox::Icon IconOf(MsgType type) {
    switch (type) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

bool MessageBoxes::show(MsgType type, const QString& text, MsgButtons buttons) {
    QMessageBox box(IconOf(type), QString::fromUtf8(ApplicationTitle), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // With a single OK button both roles stay on Ok, and yes | no below is then just that one
    // button.
    QMessageBox::StandardButton yes = QMessageBox::Ok;
    QMessageBox::StandardButton no = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::OkCancel: no = QMessageBox::Cancel; break;
    case MsgButtons::YesNo:
        yes = QMessageBox::Yes;
        no = QMessageBox::No;
        break;
    }
    box.setStandardButtons(yes | no);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    const int answer = box.exec();
    // A box with only OK gives true however it is closed. In the others Escape counts as the no
    // button and gives false.
    return buttons == MsgButtons::Ok || answer == yes;
}

std::optional<QString> MessageBoxes::input(const QString& caption, const QString& prompt, const QString& defaultText,
                                         bool masked) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // A cancelled prompt gives nullopt, while an accepted empty entry gives an empty string, so
    // callers can tell the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void MessageBoxes::beep() { QApplication::beep(); }

void InstallFontSubstitutions() {
    const QStringList families = QFontDatabase::families();
    const struct { const char* name; const char* installed; } map[] = {
        {"ＭＳ ゴシック", "Noto Sans CJK JP"},
        {"ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
        {"ＭＳ 明朝", "Noto Serif CJK JP"},
    };
    for (const auto& m : map) {
        const QString installed = QString::fromUtf8(m.installed);
        // Without the target font the name stays unmapped and Qt picks its own fallback. The font
        // list needs the application object to exist already.
        if (families.contains(installed, Qt::CaseInsensitive))
            QFont::insertSubstitution(QString::fromUtf8(m.name), installed);
    }
}

void ShowCommandError(const std::exception_ptr& error) {
    QString text;
    try {
        // Rethrowing lets the handlers sort the error by type. The pointer must not be null, which
        // holds for Guarded, as it calls from inside its catch block.
        std::rethrow_exception(error);
    } catch (const KestrowError& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("不明なエラーが発生しました");
    }
    // An exception escaping from here would also leave Guarded, whose catch block makes this call.
    try {
        ShowError(text);
    } catch (...) {
        // The message itself could not be shown; the command has stopped all the same.
    }
}

}  // namespace kestrow
