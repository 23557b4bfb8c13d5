#include "MessageBoxes.h"

#include "DialogPlacement.h"
#include "Errors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTranslator>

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

// A message box sizes itself to its text: a short text ("登録完了") leaves too little room for the
// title beside the frame's icon and buttons, and the window system cuts it ("Ke…w"). The box is
// made at least as wide as its whole title needs.
void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// A message box whose lines break only where its text has a line break: Qt's box wraps a text wider
// than about half the screen at any space or between any two Japanese characters. The box grows to
// its longest line; only a line wider than the screen is wrapped, at the screen's width (its frame
// included).
class LineBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Qt's box takes its size when it is shown and when its layout changes; the fit follows it.
    bool event(QEvent* event) override {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) Fit();
        return done;
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        Fit();
    }

private:
    void Fit() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !isVisible() || !layout()) return;
        const bool wrapped = label->wordWrap();
        label->setWordWrap(false);
        layout()->activate();
        QSize size = layout()->totalMinimumSize();
        QSize frame = frameGeometry().size() - this->size();
        if (frame.isEmpty()) frame = FrameExtent();
        const int room = screen() ? screen()->availableGeometry().width() - frame.width() : size.width();
        if (size.width() > room) {
            label->setWordWrap(true);
            layout()->activate();
            size = QSize(room, layout()->totalHeightForWidth(room));
        }
        if (label->wordWrap() == wrapped && size == this->size()) return;  // as it was: nothing to redo
        setFixedSize(size);
    }
};

}  // namespace

int TitleBarWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);  // title bars draw their text in bold
    const QFontMetrics metrics(font);
    // The window menu icon on the left and minimise, maximise and close on the right, each about a
    // square of the title bar's height, and a margin at both ends.
    const int bar = metrics.height() + 10;
    return metrics.horizontalAdvance(title) + 4 * bar + 2 * metrics.height();
}

bool MessageBoxes::show(MsgType type, const QString& text, MsgButtons buttons) {
    LineBox box(IconOf(type), QString::fromUtf8(ApplicationTitle), text, QMessageBox::NoButton);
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
    MakeRoomForTitle(box);
    const int answer = ExecAboveProgram(box);
    return buttons == MsgButtons::Ok || answer == yes;
}

std::optional<QString> MessageBoxes::input(const QString& caption, const QString& prompt, const QString& defaultText,
                                         bool masked) {
    QInputDialog dialog;
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    if (ExecAboveProgram(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void MessageBoxes::beep() { QApplication::beep(); }

void InstallFontSubstitutions() {
    const QStringList families = QFontDatabase::families();
    // IPA Gothic and IPA Mincho first: a PDF printed in them reads back as the text printed. Noto
    // CJK shares the glyphs of common kanji with their Kangxi radicals, and the PDF's text map then
    // gives the radical (月 as U+2F49), so a printout could not be searched or copied.
    const struct { const char* name; const char* installed[2]; } map[] = {
        {"ＭＳ ゴシック", {"IPAGothic", "Noto Sans CJK JP"}},
        {"ＭＳ Ｐゴシック", {"IPAPGothic", "Noto Sans CJK JP"}},
        {"ＭＳ 明朝", {"IPAMincho", "Noto Serif CJK JP"}},
        {"ＭＳ Ｐ明朝", {"IPAPMincho", "Noto Serif CJK JP"}},
    };
    for (const auto& m : map) {
        QStringList installed;
        for (const char* family : m.installed)
            if (families.contains(QString::fromUtf8(family), Qt::CaseInsensitive)) installed << QString::fromUtf8(family);
        if (installed.isEmpty()) continue;
        QFont::removeSubstitutions(QString::fromUtf8(m.name));
        QFont::insertSubstitutions(QString::fromUtf8(m.name), installed);
    }
}

void InstallQtTranslations() {
    static QTranslator* installed = nullptr;
    if (installed || !qApp) return;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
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
