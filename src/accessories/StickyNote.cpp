/*
 * Shows a frameless note whose text field fills all but a thin rim: a left drag in the field moves
 * the note, a left press on the rim resizes it. The menu appends dates and times as lines and
 * opens the word list, the phone list and the calendar, whose result comes back over the clipboard
 * in ThroughClipboard. Colour, font, input method and size come from the settings. The menu
 * commands store the first three when they change them, while the size is stored at closing.
 * mousePressEvent and resizeEvent must work out the same rim width.
 */
#include "StickyNote.h"

#include "CalendarDialog.h"
#include "CodePageTextEdit.h"
#include "ColorPalette.h"
#include "DialogPlacement.h"
#include "FontChoice.h"
#include "Globals.h"
#include "MemoFiles.h"
#include "MessageBoxes.h"
#include "PhoneListDialog.h"
#include "SettingKeys.h"
#include "TextFormats.h"
#include "WordListDialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWindow>

namespace kestrow {

// Becomes null by itself when the note it points to is destroyed, which happens at closing.
QPointer<StickyNote> Husen;

// A replaceable function, so the depth need not come from the real screen. Without a screen it
// answers 32, which leads ChooseColor to the full colour dialog.
std::function<int()> StickyNote::DisplayDepth = [] {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
};

namespace {

// The font dialog with the font's colour: the platform's font chooser and a colour button.
class FontColorDialog : public QDialog {
public:
    // Embeds the font chooser as an ordinary child. Qt::Widget takes away its window, NoButtons
    // leaves OK and Cancel to this dialog, and the native chooser is refused because it could not
    // be laid out inside the column.
    FontColorDialog(const QFont& font, const QColor& color, QWidget* owner) : QDialog(owner), color_(color) {
        setWindowTitle(U(FontDialogTitle));
        fonts_ = new QFontDialog(font, this);
        fonts_->setWindowFlags(Qt::Widget);
        fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        colorButton_ = new QPushButton(U("色"), this);
        colorButton_->setObjectName(QStringLiteral("fontColorButton"));
        ShowColor();
        connect(colorButton_, &QPushButton::clicked, this, [this] {
            QColorDialog colors(color_, this);
            colors.setWindowTitle(U(ColorDialogTitle));
            // Cancelling keeps the earlier colour, so color_ stays valid for the caller.
            if (ExecAboveProgram(colors) == QDialog::Accepted && colors.selectedColor().isValid())
                color_ = colors.selectedColor();
            ShowColor();
        });
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* column = new QVBoxLayout(this);
        column->addWidget(fonts_);
        column->addWidget(colorButton_, 0, Qt::AlignLeft);
        column->addWidget(buttons);
    }
    // The embedded chooser is never accepted itself, so its selectedFont would not be filled;
    // currentFont follows what is marked in it.
    QFont Font() const { return fonts_->currentFont(); }
    QColor Color() const { return color_; }

private:
    void ShowColor() { colorButton_->setStyleSheet(QStringLiteral("color: %1").arg(color_.name())); }
    QFontDialog* fonts_;
    QPushButton* colorButton_;
    QColor color_;
};

}  // namespace

StickyNote::StickyNote(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("StickyNote"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("DARiru"));
    MarkSideWindow(*this);  // dialogs stand over the note only when it asks
    const double s = ScreenScale;

    memo_ = new CodePageTextEdit(this);
    memo_->setObjectName(QStringLiteral("noteText"));
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->viewport()->setCursor(Qt::ArrowCursor);
    // Mouse events of a scrolling text field go to its viewport, so the drag has to be caught
    // there and not on memo_.
    memo_->viewport()->installEventFilter(this);
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu()->popup(memo_->viewport()->mapToGlobal(at)); });
    connect(memo_, &CodePageTextEdit::FocusComing, this, [this] { memo_->SetInputMethodOn(Ini::HusenIme()); });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("notePopup"));
    // Each command runs inside Guarded, as an exception must not leave a Qt slot.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, std::function<void()> command) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [command] { Guarded(command); });
        return a;
    };
    QMenu* texts = popup_->addMenu(U("文字列"));
    texts->setObjectName(QStringLiteral("textsMenu"));
    item(texts, "eraDateWeekdayAction", U("日付曜日"), [this] { AddEraDateWeekday(); });
    item(texts, "westernDateAction", U("西暦"), [this] { AddWesternDate(); });
    item(texts, "eraDateAction", U("和暦"), [this] { AddEraDate(); });
    item(texts, "weekdayAction", U("曜日"), [this] { AddWeekday(); });
    item(texts, "time12Action", U("時刻 (12時間制)"), [this] { AddTime12(); });
    item(texts, "time24Action", U("時刻 (24時間制)"), [this] { AddTime24(); });
    item(popup_, "wordListAction", U("文字列（ユーザー）"), [this] { OpenWordList(); });
    item(popup_, "phoneListAction", U("電話帳"), [this] { OpenPhoneList(); });
    item(popup_, "calendarAction", U("カレンダー"), [this] { OpenCalendar(); });
    popup_->addSeparator();
    QAction* paste = item(popup_, "pasteAction", U("貼り付け"), [this] { PasteClipboard(); });
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    item(popup_, "clearAction", U("クリア"), [this] { ClearNote(); });
    popup_->addSeparator();
    item(popup_, "colorAction", QStringLiteral("Color"), [this] { ChooseColor(); });
    item(popup_, "fontAction", QStringLiteral("Font"), [this] { ChooseFont(); });
    item(popup_, "imeAction", U("IME（ひらがな）"), [this] { ToggleInputMethod(); })->setCheckable(true);
    item(popup_, "defaultSizeAction", U("デフォルトサイズに戻す"), [this] { DefaultSize(); });
    popup_->addSeparator();
    QAction* minimise = item(popup_, "minimizeAction", U("最小化"), [this] { MinimiseNote(); });
    minimise->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    minimise->setShortcutContext(Qt::WindowShortcut);
    // The action belongs to the note as well as to the menu, so Ctrl+S works while the menu is
    // closed.
    addAction(minimise);
    item(popup_, "closeAction", U("付箋紙を閉じる"), [this] { close(); });

    // The settings of the notes: colour, font and size.
    Guarded([&] {
        SetNoteColor(Ini::HusenColor());
        QFont font = memo_->font();
        font.setFamily(Ini::HusenFontName());
        font.setPointSize(qMax(1, Ini::HusenFontSize()));
        memo_->setFont(font);
        QPalette palette = memo_->palette();
        palette.setColor(QPalette::Text, ColorOfValue(Ini::HusenFontColor()));
        memo_->setPalette(palette);
        // A stored size never hides the text field (a note without a frame could not be found again).
        const int rim = qMax(3, Trunc(4 * s));
        // With ScreenScale 1 the rim is 4, so the note may not be smaller than the field's minimum
        // plus 8 in either direction. With ScreenScale 0.5 the lower bound of 3 applies.
        const QSize lowest = memo_->minimumSizeHint() + QSize(2 * rim, 2 * rim);
        resize(QSize(Ini::HusenWidth(Trunc(258 * s)), Ini::HusenHeight(Trunc(70 * s))).expandedTo(lowest));
    });
    outline_.SetBounds(QRect(0, 0, width(), height()));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

StickyNote::~StickyNote() = default;

// Colours the field through Base and the rim through a darker Window shade, so the sizing frame
// can be told from the text. Nothing is stored here; ChooseColor writes noteColor_ to the
// settings.
void StickyNote::SetNoteColor(int value) {
    noteColor_ = value;
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Base, ColorOfValue(value));
    memo_->setPalette(palette);
    QPalette own = this->palette();
    own.setColor(QPalette::Window, ColorOfValue(value).darker(115));
    setPalette(own);
    setAutoFillBackground(true);
}

// Renews the captions and the tick, so it must be called for each showing. The chosen entry reads
// the clock again and may add a later time than its caption.
QMenu* StickyNote::PopupMenu() {
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    QMenu* texts = popup_->findChild<QMenu*>(QStringLiteral("textsMenu"));
    for (QAction* a : texts->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("eraDateAction")) a->setText(EraDateText(today));
        if (name == QLatin1String("westernDateAction")) a->setText(WesternDateText(today));
        if (name == QLatin1String("weekdayAction")) a->setText(WeekdayText(today));
        if (name == QLatin1String("time12Action")) a->setText(Time12Text(now));
        if (name == QLatin1String("time24Action")) a->setText(Time24Text(now));
        if (name == QLatin1String("eraDateWeekdayAction")) a->setText(EraDateWeekdayText(today));
    }
    for (QAction* a : popup_->actions())
        if (a->objectName() == QLatin1String("imeAction")) a->setChecked(Ini::HusenIme());
    return popup_;
}

// ---------------------------------------------------------------------------------------------
// Lines and hand-overs

void StickyNote::AddLine(const QString& text) { memo_->appendPlainText(text); }
// These commands append a new line at the end of the note, wherever the caret stands, unlike a
// hand-over, which goes in at the caret.
void StickyNote::AddEraDateWeekday() { AddLine(EraDateWeekdayText(QDate::currentDate())); }
void StickyNote::AddWesternDate() { AddLine(WesternDateText(QDate::currentDate())); }
void StickyNote::AddEraDate() { AddLine(EraDateText(QDate::currentDate())); }
void StickyNote::AddWeekday() { AddLine(WeekdayText(QDate::currentDate())); }
void StickyNote::AddTime12() { AddLine(Time12Text(QTime::currentTime())); }
void StickyNote::AddTime24() { AddLine(Time24Text(QTime::currentTime())); }

// Opens a dialog that hands over by clipboard and inserts the result. The clipboard is emptied
// first, or text left from an earlier copy would be taken for a hand-over; its former content is
// lost. run must return only when the dialog is done, because the text is read straight
// afterwards. The flag stays 1, so the memo editor sets it to 0 before its own dialogs.
void StickyNote::ThroughClipboard(const std::function<void()>& run) {
    PasteViaClipboard = 1;
    QGuiApplication::clipboard()->setText(QString());
    run();
    // Nothing handed over leaves the note, its selection included, as it was.
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty()) memo_->InsertAtCaret(text);
}

void StickyNote::OpenWordList() {
    ThroughClipboard([this] {
        WordListDialog words(this);
        ExecAboveProgram(words);
    });
}

void StickyNote::OpenPhoneList() {
    ThroughClipboard([this] {
        PhoneListDialog phones(this);
        ExecAboveProgram(phones);
    });
}

void StickyNote::OpenCalendar() {
    ThroughClipboard([this] {
        CalendarDialog calendar(this);
        ExecAboveProgram(calendar);
    });
}

void StickyNote::PasteClipboard() { memo_->paste(); }

void StickyNote::ClearNote() { memo_->clear(); }

void StickyNote::ChooseColor() {
    // Displays of 8 bits or fewer get the fixed palette. The colour is written even if none was
    // chosen, in which case noteColor_ still holds the present one.
    if (DisplayDepth() <= 8) {
        ColorPalette palette(this);
        ExecAboveProgram(palette);
        if (palette.Chosen()) SetNoteColor(*palette.Chosen());
        Ini::write(Ini::Key::HusenColor, noteColor_);
        return;
    }
    QColorDialog colors(ColorOfValue(noteColor_), this);
    colors.setWindowTitle(U(ColorDialogTitle));
    if (ExecAboveProgram(colors) != QDialog::Accepted) return;
    const QColor chosen = colors.selectedColor();
    if (!chosen.isValid()) return;
    // noteColor_ must be set before the write below, which stores that field and not the dialog's
    // colour.
    SetNoteColor(ValueOfColor(chosen));
    Ini::write(Ini::Key::HusenColor, noteColor_);
}

// Only OK changes anything. The three values are stored for notes built later, whose constructor
// reads them; this note gets the font and the colour directly.
void StickyNote::ChooseFont() {
    const QFont opened = FontToChoose(memo_->font());
    FontColorDialog dialog(opened, memo_->palette().color(QPalette::Text), this);
    if (ExecAboveProgram(dialog) != QDialog::Accepted) return;
    const QFont font = ChosenFont(memo_->font(), opened, dialog.Font());
    Ini::write(Ini::Key::HusenFontName, font.family());
    Ini::write(Ini::Key::HusenFontSize, font.pointSize());
    Ini::write(Ini::Key::HusenFontColor, ValueOfColor(dialog.Color()));
    memo_->setFont(font);
    QPalette palette = memo_->palette();
    palette.setColor(QPalette::Text, dialog.Color());
    memo_->setPalette(palette);
}

void StickyNote::ToggleInputMethod() {
    Ini::writeProg(Ini::Key::HusenIme, !Ini::HusenIme());
    memo_->SetInputMethodOn(Ini::HusenIme());
}

// Writes no setting itself; closeEvent stores whatever size the note has then.
void StickyNote::DefaultSize() { resize(Trunc(258 * ScreenScale), Trunc(70 * ScreenScale)); }

void StickyNote::MinimiseNote() {
    // A frameless note shows no title of its own, so its first paragraph names it while minimised.
    // An empty note gets an empty title.
    setWindowTitle(memo_->document()->firstBlock().text());
    showMinimized();
}

// ---------------------------------------------------------------------------------------------
// Dragging and sizing

bool StickyNote::eventFilter(QObject* watched, QEvent* event) {
    // The drag runs over three events: the press notes the start, moves shift only the outline,
    // and the release moves the note. Since the note stands still meanwhile, pos() and the
    // viewport's coordinates keep their meaning throughout.
    if (watched != memo_->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The press point in the viewport, from which each move is measured.
            dragOffset_ = mouse->position().toPoint();
            dragTarget_ = pos();
            outline_.BeginDrag(dragTarget_);
        } else if (outline_.Dragging()) {
            outline_.EndDrag(dragTarget_);  // the drag is given up; the note stays
        }
        // With the setting off, a press also switches off an input method that was turned on since
        // the field got the focus.
        Guarded([&] {
            if (!Ini::HusenIme()) memo_->SetInputMethodOn(false);
        });
        break;
    }
    case QEvent::MouseMove: {
        if (!outline_.Dragging()) break;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        outline_.DragTo(dragTarget_);
        // For a note at (100, 50) pressed at (10, 5), a mouse at (30, 15) gives the target (120,
        // 60).
        dragTarget_ = pos() + at - dragOffset_;
        outline_.DragTo(dragTarget_);
        break;
    }
    case QEvent::MouseButtonRelease: {
        // After another button has ended the drag, Dragging is false and this release moves
        // nothing.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !outline_.Dragging()) break;
        outline_.EndDrag(dragTarget_);
        // A plain click leaves the target at the note's own position, so no move follows.
        if (dragTarget_ != pos()) MoveTo(dragTarget_);
        break;
    }
    default:
        break;
    }
    // The events are passed on, so the field still places its caret and selects as usual.
    return QWidget::eventFilter(watched, event);
}

void StickyNote::MoveTo(const QPoint& target) {
    // The window system repaints what the note uncovers.
    move(target);
}

void StickyNote::mousePressEvent(QMouseEvent* event) {
    // The rim around the text is the note's sizing frame.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        // Presses in the field do not start a resize, so this concerns the rim left free by
        // resizeEvent. In a corner two edges combine: with a width of 258 and a rim of 4, x 254 to
        // 257 is the right edge, and y below 4 adds the top one.
        const QPoint p = event->position().toPoint();
        const int rim = qMax(3, Trunc(4 * ScreenScale));
        Qt::Edges edges;
        if (p.x() < rim) edges |= Qt::LeftEdge;
        if (p.x() >= width() - rim) edges |= Qt::RightEdge;
        if (p.y() < rim) edges |= Qt::TopEdge;
        if (p.y() >= height() - rim) edges |= Qt::BottomEdge;
        if (edges) windowHandle()->startSystemResize(edges);
    }
    QWidget::mousePressEvent(event);
}

void StickyNote::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int rim = qMax(3, Trunc(4 * ScreenScale));
    // Uses the same rim as mousePressEvent; a smaller one here would cover part of the sizing
    // frame. The lower bound of 0 keeps a tiny note from giving the field a negative size.
    memo_->setGeometry(rim, rim, qMax(0, width() - 2 * rim), qMax(0, height() - 2 * rim));
    outline_.SetBounds(QRect(0, 0, width(), height()));
}

void StickyNote::closeEvent(QCloseEvent* event) {
    // The size is stored only here, and the position is not stored. The result of Guarded is
    // ignored, so a failed write does not keep the note open.
    Guarded([&] {
        Ini::writeInteger(Ini::Key::HusenWidth, width());
        Ini::writeInteger(Ini::Key::HusenHeight, height());
    });
    event->accept();
}

}  // namespace kestrow
