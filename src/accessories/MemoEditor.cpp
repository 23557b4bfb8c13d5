/*
 * Runs the one memo window: a row of buttons and a document box over a text field, with files_
 * holding the documents and deciding which one is open. Commands that touch a document follow one
 * path: SyncText copies the typed text into files_, files_ does the work, and Refresh copies its
 * state back to the box, the caption and, when the document was replaced, the text field. Skipping
 * the first step would make files_ work on stale text. Button and menu commands run inside
 * Guarded. Font, input method and window size live in the settings, which are read again on
 * activation, focus and show.
 */
#include "MemoEditor.h"

#include "AccessoryGlyphs.h"
#include "CalendarDialog.h"
#include "CodePageTextEdit.h"
#include "DialogPlacement.h"
#include "FontChoice.h"
#include "ByteLimitedEdit.h"
#include "EmployeeLookup.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PhoneListDialog.h"
#include "SettingKeys.h"
#include "TextFormats.h"
#include "WordListDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>

#include <climits>
#include <functional>

namespace kestrow {

// Null until Open has built an editor with its documents, and null again once that editor is
// destroyed.
MemoEditor* MemoF = nullptr;

// Reuses the editor while MemoFormOpen and MemoF both say that there is one. Closing destroys it,
// so the next call builds a new one and loads its documents again.
MemoEditor* MemoEditor::Open() {
    if (MemoFormOpen == 0 || !MemoF) {
        auto* editor = new MemoEditor;
        try {
            editor->files_.Create();
        } catch (...) {
            // Nothing else owns the half-built window, so it is deleted here. MemoF is not set
            // yet; the destructor therefore leaves both globals alone, and the next Open starts
            // afresh.
            delete editor;
            throw;
        }
        editor->Refresh();
        // Set only after Create and Refresh, so that other code reading MemoF finds an editor
        // whose documents are already loaded.
        MemoF = editor;
        MemoFormOpen = 1;
    }
    MemoF->showNormal();
    MemoF->raise();
    MemoF->activateWindow();
    return MemoF;
}

MemoEditor::MemoEditor()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MemoEditor"));
    // The window has no owner, so this is what frees the editor once closeEvent has accepted. A
    // pointer taken from MemoF must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildWindow();
    // F1 opens the memo editor's help topic.
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("helpAction"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    addAction(help);
    connect(help, &QAction::triggered, this, [] {
        Guarded([] {
            if (MainF) MainF->OpenHelp(40);
        });
    });
}

MemoEditor::~MemoEditor() {
    // An editor that Open gives up after a failed Create was never in MemoF, and its end must not
    // reset the globals.
    if (MemoF == this) {
        MemoF = nullptr;
        MemoFormOpen = 0;
    }
}

// Sets out the widgets by hand in pixels scaled by ScreenScale. All of them must exist before the
// first Refresh, and closeButton_ before MinimumWidth is asked at the end.
void MemoEditor::BuildWindow() {
    const double s = ScreenScale;
    const int size = Trunc(28 * s);
    const int top = Trunc(2 * s);

    documentBox_ = new QComboBox(this);
    documentBox_->setObjectName(QStringLiteral("documentBox"));
    documentBox_->setEditable(true);
    documentBox_->setLineEdit(new ByteLimitedEdit(INT_MAX, documentBox_));
    // Enter must not add the typed text to the list, which Refresh fills from files_ alone.
    documentBox_->setInsertPolicy(QComboBox::NoInsert);
    SetInputMethod(documentBox_->lineEdit(), false);
    documentBox_->setGeometry(Trunc(2 * s), top + Trunc(3 * s), Trunc(90 * s), Trunc(22 * s));
    // Comes for each typed character as well as for a pick from the list, so a half-typed name
    // also reaches files_.
    connect(documentBox_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        Guarded([&] { OnDocumentBoxChanged(text); });
    });

    int x = Trunc(96 * s);
    // Places one button at x and moves x on by its width and a gap, so the order of the calls is
    // the order in the window. With ScreenScale 1 the save button starts at 96 and is 40 wide, and
    // the next one starts at 137. A negative glyph leaves the button without a picture.
    const auto button = [&](const char* name, const QString& caption, const QString& hint, int glyph, int width,
                            std::function<void()> command) {
        auto* b = new PanelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setHint(hint);
        if (glyph >= 0) b->setGlyph(AccessoryGlyphImage(static_cast<AccessoryGlyph>(glyph)));
        b->setGeometry(x, top, width, size);
        b->Loaded();
        x += width + Trunc(1 * s);
        // The command is captured by value because the slot outlives this call and its parameters.
        connect(b, &PanelButton::clicked, this, [command] { Guarded(command); });
        connect(b, &PanelButton::OnMouseUp, b, [b] { b->setBevelInner(TBevel::bvNone); });
        return b;
    };
    const auto run = [this](void (MemoEditor::*command)()) { return [this, command] { (this->*command)(); }; };
    const int g = -1;
    button("saveButton", U("保存"), QString(), g, Trunc(40 * s), run(&MemoEditor::SaveCommand));
    button("openButton", QString(), U("開く"), int(AccessoryGlyph::Open), size, run(&MemoEditor::OpenCommand));
    button("saveAsButton", QString(), U("別名で保存"), int(AccessoryGlyph::SaveAs), size, run(&MemoEditor::SaveAsCommand));
    button("phoneButton", QString(), U("電話帳"), int(AccessoryGlyph::Phone), size, run(&MemoEditor::OpenPhoneList));
    button("calendarButton", QString(), U("カレンダー"), int(AccessoryGlyph::Calendar), size, run(&MemoEditor::OpenCalendar));
    button("wordsButton", QString(), U("文字列登録"), int(AccessoryGlyph::Words), size, run(&MemoEditor::OpenWordList));
    button("eraDateButton", U("和"), U("和暦"), g, size, run(&MemoEditor::InsertEraDateWeekday));
    button("westernDateButton", U("西"), U("西暦 (yyyy/mm/dd)"), g, size, run(&MemoEditor::InsertWesternDateWeekday));
    button("time12Button", QStringLiteral("12"), U("時刻（am/pm）"), g, size, run(&MemoEditor::InsertTime12));
    button("time24Button", QStringLiteral("24"), U("時刻（２４時間制）"), g, size, run(&MemoEditor::InsertTime24));
    nameButton_ = button("nameButton", QString(), U("氏名"), g, Trunc(64 * s), run(&MemoEditor::InsertEmployeeName));
    // Hidden until Refresh learns from files_ that a name is to be shown. Its place in the row
    // stays reserved, as x has already moved past it.
    nameButton_->hide();
    button("minimizeButton", QString(), U("タスクバーに収納"), int(AccessoryGlyph::Minimise), size,
           [this] { showMinimized(); });
    // Kept because MinimumWidth measures from it. It has to stay the last button of the row, or
    // the minimum width would no longer cover the others.
    closeButton_ = button("closeButton", QString(), U("閉じる"), int(AccessoryGlyph::Close), size, [this] { close(); });

    editor_ = new CodePageTextEdit(this);
    editor_->setObjectName(QStringLiteral("memoText"));
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu()->popup(editor_->viewport()->mapToGlobal(at)); });
    // Focus and mouse press both apply the stored setting again, so the field follows it even if
    // the input method was switched in between.
    connect(editor_, &CodePageTextEdit::FocusComing, this, [this] { Guarded([&] { ApplyInputMethod(); }); });
    connect(editor_, &CodePageTextEdit::MousePressed, this, [this] { Guarded([&] { ApplyInputMethod(); }); });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("memoPopup"));
    // The command is called with the editor as its argument, which lets std::mem_fn members and
    // plain lambdas share this helper.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, auto command) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, command] { Guarded([&] { command(this); }); });
        return a;
    };
    QMenu* texts = popup_->addMenu(U("文字列（メモ）"));
    texts->setObjectName(QStringLiteral("textsMenu"));
    // PopupMenu finds the entries of this submenu by object name and replaces their captions. An
    // entry renamed only here would keep its fixed caption.
    item(texts, "eraDateWeekdayAction", U("日付曜日"), std::mem_fn(&MemoEditor::InsertEraDateWeekday));
    item(texts, "westernDateAction", U("西暦 (yyyy/mm/dd)"), std::mem_fn(&MemoEditor::InsertWesternDate));
    item(texts, "eraDateAction", U("和暦"), std::mem_fn(&MemoEditor::InsertEraDate));
    item(texts, "weekdayAction", U("曜日"), std::mem_fn(&MemoEditor::InsertWeekday));
    item(texts, "time12Action", U("時刻 (12時間制)"), std::mem_fn(&MemoEditor::InsertTime12));
    item(texts, "time24Action", U("時刻 (24時間制)"), std::mem_fn(&MemoEditor::InsertTime24));
    popup_->addSeparator();
    item(popup_, "copyAction", U("コピー(&C)"), [](MemoEditor* m) { m->editor_->copy(); })->setShortcut(QKeySequence::Copy);
    item(popup_, "pasteAction", U("貼り付け(&P)"), [](MemoEditor* m) { m->editor_->paste(); })->setShortcut(QKeySequence::Paste);
    item(popup_, "cutAction", U("切り取り(&T)"), [](MemoEditor* m) { m->editor_->cut(); })->setShortcut(QKeySequence::Cut);
    item(popup_, "deleteAction", U("削除(&D)"), [](MemoEditor* m) { m->editor_->textCursor().removeSelectedText(); });
    popup_->addSeparator();
    item(popup_, "clearAction", U("メモをクリア"), [](MemoEditor* m) { m->editor_->clear(); });
    popup_->addSeparator();
    item(popup_, "openAction", U("開く"), std::mem_fn(&MemoEditor::OpenCommand));
    item(popup_, "saveAsAction", U("別名で保存（メモ）"), std::mem_fn(&MemoEditor::SaveAsCommand));
    popup_->addSeparator();
    item(popup_, "fontAction", QStringLiteral("Font"), std::mem_fn(&MemoEditor::ChooseFont));
    QAction* ime = item(popup_, "imeAction", U("IME（ひらがな）"), std::mem_fn(&MemoEditor::ToggleInputMethod));
    ime->setCheckable(true);
    popup_->addSeparator();
    item(popup_, "minimizeAction", U("最小化"), [](MemoEditor* m) { m->showMinimized(); });
    item(popup_, "saveAndRememberAction", U("終了（次回にこのファイルを開く）"), std::mem_fn(&MemoEditor::SaveAndRemember));
    item(popup_, "exitAction", U("終了"), [](MemoEditor* m) { m->close(); });
    // The editing shortcuts are the editor's own; the menu only shows them.
    for (QAction* a : popup_->actions()) a->setShortcutContext(Qt::WidgetShortcut);

    setMinimumWidth(MinimumWidth());
    resize(MinimumWidth(), Trunc(320 * s));
}

// With ScreenScale 1 the close button is placed at x 492, which gives a minimum of 552.
int MemoEditor::MinimumWidth() const { return closeButton_->geometry().left() + Trunc(60 * ScreenScale); }

// Has to be called for each showing, since it renews the captions and the input method tick. The
// insert commands read the clock again, so a menu left open for a while can insert a later time
// than it shows.
QMenu* MemoEditor::PopupMenu() {
    const QDateTime now = QDateTime::currentDateTime();
    QMenu* texts = popup_->findChild<QMenu*>(QStringLiteral("textsMenu"));
    for (QAction* a : texts->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("eraDateAction")) a->setText(EraDateText(now.date()));
        if (name == QLatin1String("westernDateAction")) a->setText(WesternDateText(now.date()));
        if (name == QLatin1String("weekdayAction")) a->setText(WeekdayText(now.date()));
        if (name == QLatin1String("time12Action")) a->setText(Time12Text(now.time()));
        if (name == QLatin1String("time24Action")) a->setText(Time24Text(now.time()));
        if (name == QLatin1String("eraDateWeekdayAction")) a->setText(EraDateWeekdayText(now.date()));
    }
    for (QAction* a : popup_->actions())
        if (a->objectName() == QLatin1String("imeAction")) a->setChecked(Ini::MemoIme());
    return popup_;
}

// ---------------------------------------------------------------------------------------------
// The documents

void MemoEditor::SyncText() { files_.SetText(editor_->toPlainText()); }

// Brings the widgets in line with files_ and is cheap to repeat: list, box text and memo text are
// written only where they differ. It runs after each change in the box, so it must not disturb
// typing there.
void MemoEditor::Refresh() {
    const QStringList names = files_.DisplayNames();
    QStringList shown;
    for (int i = 0; i < documentBox_->count(); ++i) shown.append(documentBox_->itemText(i));
    {
        // Without the blocker, clear and setEditText would raise editTextChanged and lead back
        // through OnDocumentBoxChanged into this method.
        const QSignalBlocker quiet(documentBox_);
        if (shown != names) {
            documentBox_->clear();
            documentBox_->addItems(names);
        }
        if (documentBox_->currentText() != files_.BoxText()) documentBox_->setEditText(files_.BoxText());
    }
    documentBox_->setToolTip(files_.BoxHint());
    setWindowTitle(files_.WindowTitle());
    nameButton_->setCaption(files_.EmployeeName());
    nameButton_->setVisible(files_.EmployeeNameShown());
    // Only another revision replaces the text. Doing it at each Refresh would throw the caret to
    // the end and pull the focus out of the box at every character typed there.
    if (files_.TextRevision() != shownRevision_) {
        shownRevision_ = files_.TextRevision();
        editor_->setPlainText(files_.Text());
        editor_->moveCursor(QTextCursor::End);
        editor_->setFocus();
    }
}

// The text is synced first because Choose may leave the document it belongs to. If Choose throws,
// Refresh puts the box back to what files_ holds, and the exception goes on to the caller.
void MemoEditor::OnDocumentBoxChanged(const QString& text) {
    SyncText();
    try {
        files_.Choose(text);
    } catch (...) {
        Refresh();
        throw;
    }
    Refresh();
}

void MemoEditor::FormActivate() {
    QFont font = editor_->font();
    font.setFamily(Ini::MemoFontName());
    // Qt accepts only point sizes above zero, so a stored 0 becomes 1.
    font.setPointSize(qMax(1, Ini::MemoFontSize()));
    editor_->setFont(font);
    setWindowTitle(files_.WindowTitle());
    // The box text is chosen again even when it has not changed, so files_ is asked at each return
    // to the window. Text typed so far is synced on the way.
    OnDocumentBoxChanged(documentBox_->currentText());
}

// The order matters: FormActivate chooses whatever the box holds, so Refresh must first have put
// the month document's name there.
void MemoEditor::HandOverMonth(const QString& yearText, const QString& monthText, int month, int day) {
    SyncText();
    files_.HandOverMonth(yearText, monthText, month, day);
    Refresh();
    FormActivate();
}

// With an empty box nothing is written and no message appears, though files_ has received the
// typed text.
void MemoEditor::SaveCommand() {
    SyncText();
    if (documentBox_->currentText().isEmpty()) return;
    files_.Save();
}

void MemoEditor::OpenCommand() {
    QFileDialog dialog(this, U("開く"), DataDir, U("テキストファイル (*.txt)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecAboveProgram(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    OpenPath(dialog.selectedFiles().first());
}

// The part of the command that needs no dialog. files_ gets the typed text before the open
// replaces the document it belongs to, and Refresh shows the new text by its revision.
void MemoEditor::OpenPath(const QString& path) {
    SyncText();
    files_.Open(path);
    Refresh();
}

void MemoEditor::SaveAsCommand() {
    QFileDialog dialog(this, U("別名で保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(U("テキストファイル (*.txt)"));
    // The dialog does not ask about an existing file, so SaveAsPath can receive the path of one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(QFileInfo(files_.FileName()).absolutePath());
    // A document with the key abc is offered as abc.txt, in the folder of its present file.
    dialog.selectFile(files_.Key() + QStringLiteral(".txt"));
    if (ExecAboveProgram(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SaveAsPath(dialog.selectedFiles().first());
}

void MemoEditor::SaveAsPath(const QString& path) {
    SyncText();
    files_.SaveAs(path);
    Refresh();
}

// If the save throws, close is not reached and the window stays open with its text. Otherwise
// closeEvent syncs and closes files_ as for any other close.
void MemoEditor::SaveAndRemember() {
    SyncText();
    files_.SaveAndRemember();
    close();
}

// A false result from Guarded means that the close did not go through; ignoring the event then
// keeps the window and its text. Accepting it destroys the editor.
void MemoEditor::closeEvent(QCloseEvent* event) {
    SyncText();
    if (!Guarded([&] { files_.Close(); })) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Insertions and the accessories

void MemoEditor::InsertText(const QString& text) { editor_->InsertAtCaret(text); }

// The lookup uses the text in the box at this moment, not the caption of the name button.
void MemoEditor::InsertEmployeeName() {
    const QString name = LookupEmployeeName(documentBox_->currentText());
    InsertText(name);
}

// The date and weekday insertions end in two spaces, which part them from what is typed next. The
// two time insertions add none.
void MemoEditor::InsertEraDateWeekday() { InsertText(EraDateWeekdayText(QDate::currentDate()) + QStringLiteral("  ")); }
void MemoEditor::InsertEraDate() { InsertText(EraDateText(QDate::currentDate()) + QStringLiteral("  ")); }
void MemoEditor::InsertWesternDateWeekday() { InsertText(WesternDateWeekdayText(QDate::currentDate()) + QStringLiteral("  ")); }
void MemoEditor::InsertWesternDate() { InsertText(WesternDateText(QDate::currentDate()) + QStringLiteral("  ")); }
void MemoEditor::InsertWeekday() { InsertText(WeekdayText(QDate::currentDate()) + QStringLiteral("  ")); }
void MemoEditor::InsertTime12() { InsertText(Time12Text(QTime::currentTime())); }
void MemoEditor::InsertTime24() { InsertText(Time24Text(QTime::currentTime())); }

// PasteViaClipboard is shared with the sticky notes, which set it to 1 and leave it so. Each
// opener here sets 0 before its dialog runs, or a hand-over would go to the clipboard instead of
// the memo.
void MemoEditor::OpenCalendar() {
    PasteViaClipboard = 0;
    CalendarDialog calendar(this);
    ExecAboveProgram(calendar);
}

void MemoEditor::OpenWordList() {
    PasteViaClipboard = 0;
    WordListDialog words(this);
    ExecAboveProgram(words);
}

void MemoEditor::OpenPhoneList() {
    PasteViaClipboard = 0;
    PhoneListDialog phones(this);
    ExecAboveProgram(phones);
}

// The family and the size are stored as well as shown, because FormActivate sets the stored values
// at the next activation and would otherwise undo the choice. Cancelling changes neither.
void MemoEditor::ChooseFont() {
    const QFont opened = FontToChoose(editor_->font());
    QFontDialog dialog(opened, this);
    dialog.setWindowTitle(U(FontDialogTitle));
    if (ExecAboveProgram(dialog) != QDialog::Accepted) return;
    const QFont font = ChosenFont(editor_->font(), opened, dialog.selectedFont());
    Ini::write(Ini::Key::MemoFontName, font.family());
    Ini::write(Ini::Key::MemoFontSize, font.pointSize());
    editor_->setFont(font);
}

// ApplyInputMethod reads the setting, so the new value must be written first.
void MemoEditor::ToggleInputMethod() {
    Ini::writeProg(Ini::Key::MemoIme, !Ini::MemoIme());
    ApplyInputMethod();
}

void MemoEditor::ApplyInputMethod() { editor_->SetInputMethodOn(Ini::MemoIme()); }

// ---------------------------------------------------------------------------------------------
// Window

void MemoEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The same event also comes when the window loses activation, hence the question to
    // isActiveWindow.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Guarded([&] { FormActivate(); });
}

void MemoEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (isMinimized()) return;
    Guarded([&] {
        const int minimum = MinimumWidth();
        setMinimumWidth(minimum);
        // A stored height never hides the row of buttons or the editor below it.
        const int lowest = Trunc(32 * ScreenScale) + editor_->minimumSizeHint().height();
        // With a minimum of 552, a stored width of 400 becomes 552 and one of 700 is kept.
        resize(qMax(Ini::MemoWidth(minimum), minimum), qMax(Ini::MemoHeight(Trunc(320 * ScreenScale)), lowest));
    });
    // Centred at the first show only, and after the resize so that rect() has the final size.
    // Later shows keep the place the user gave the window.
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = rect();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

void MemoEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double s = ScreenScale;
    editor_->setGeometry(0, Trunc(32 * s), width(), qMax(0, height() - Trunc(32 * s)));
    // The size set in BuildWindow arrives while the window is still hidden; storing it would
    // overwrite the user's size before showEvent has read it. Maximised and minimised sizes are
    // left out so that the normal one survives.
    if (!isVisible() || isMaximized() || isMinimized()) return;
    Guarded([&] {
        Ini::writeInteger(Ini::Key::MemoHeight, height());
        Ini::writeInteger(Ini::Key::MemoWidth, width());
    });
}

}  // namespace kestrow
