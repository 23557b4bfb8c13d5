#include "EmployeeRegisterWindow.h"

#include "Codec.h"
#include "EntryField.h"
#include "FileUtil.h"
#include "Globals.h"
#include "Glyphs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "SettingKeys.h"
#include "ShadowLabel.h"
#include "StatusPanels.h"
#include "TextFormats.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestrow {

namespace {

// Positions and sizes in this window are given in design units and pass through here, so they
// follow the screen scale: at a scale of 1.5 a field row of 22 units becomes 33 pixels high.
int Px(double design) { return Round(design * ScreenScale); }

const QColor Navy(0, 0, 128);
const QColor Red(255, 0, 0);

// The required-fields texts: the first at creation, the second after every category or ID change.
const char* const RequiredAtStart = "ＩＤ・区分・氏名・扶養家族　は入力必修項目です";
const char* const Required = "ＩＤ・区分・氏名・扶養人数　は入力必修項目です";

// The hourglass while a command works; the default cursor again however it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The type is tested first because the cast holds only for key events. Return on the main block
// and Enter on the keypad count alike.
bool isEnterKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The palette is copied, changed in one role and set back, so the button's other colours stay as
// they are.
void setCaptionColor(QPushButton* button, const QColor& color) {
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, color);
    button->setPalette(p);
}

// Compares the whole text and its case, so "1" does not match an entry "100".
constexpr Qt::MatchFlags EntryMatch = Qt::MatchFixedString | Qt::MatchCaseSensitive;

// Makes an editable box that offers its entries but accepts other text up to the byte limit. Typed
// text is not added to the list, and without a completer a typed "0" is not extended to "001".
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& items, int bytes) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems(items);
    // Adding entries to an empty box selects the first one; -1 undoes that, so the box starts out
    // blank.
    box->setCurrentIndex(-1);
    LimitComboBytes(box, bytes);
    // The current entry follows the text whenever the text is one of the entries, so that leaving
    // the box never picks an entry on its own (the combo box activates the entry matching its text).
    QObject::connect(box, &QComboBox::editTextChanged, box, [box](const QString& text) {
        const int i = box->findText(text, EntryMatch);
        if (i >= 0 && i != box->currentIndex()) {
            // Moving the index writes the entry's text into the edit part again. With the box's
            // signals blocked, that does not lead back into this handler. Text that matches no
            // entry leaves the index where it was.
            const QSignalBlocker quiet(box);
            box->setCurrentIndex(i);
        }
    });
    return box;
}

}  // namespace

EmployeeRegisterWindow::EmployeeRegisterWindow(MainWindow* main) : WorkingWindow(WorkingKind::EmployeeRegister, main) {
    setObjectName(QStringLiteral("EmployeeRegisterWindow"));
    setWindowTitle(U("社員情報"));
    BuildForm();
    BuildMenus();

    // Creation: placement, the fields emptied, category 1 with its IDs, the table font.
    FitToMainForm();
    EmptyFields(FieldCount);
    // Setting the text from code does not run OnCategoryChanged, so the ID list is loaded by the
    // call that follows, which reads this box. The category key and the category name are set
    // later, in FormActivate.
    categoryBox_->setEditText(QStringLiteral("1"));
    LoadIdList();
    ApplyFieldFont();
    messageStatus_->setPanelWidth(0, Px(400));
    registrationStatus_->setPanelWidth(0, Px(90));
    registrationStatus_->setPanelWidth(1, Px(80));
    registrationStatus_->setPanelWidth(2, Px(230));
}

// The menu goes with the window (its action leaves the main menu bar when it is destroyed).
EmployeeRegisterWindow::~EmployeeRegisterWindow() = default;

// ---------------------------------------------------------------------------------------------
// The form

void EmployeeRegisterWindow::BuildForm() {
    // Stacks the title strip, the scrolled entry and two status lines from top to bottom.
    // Handlers, tab order and event filters come last because they use the pointers stored while
    // the widgets are made.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Title strip: the window's name and the employee-list, help and close buttons.
    const QColor strip(0, 0, 128);
    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("titlePanel"));
    title->setAutoFillBackground(true);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, strip);
    title->setPalette(titlePalette);
    title->setFixedHeight(Px(38));
    titleLabel_ = new ShadowLabel(title);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setColor(strip);
    titleLabel_->setCaption(U("社員情報入力"));
    titleLabel_->setGeometry(Px(8), Px(2), Px(220), Px(36));
    const QColor face = palette().color(QPalette::Button);
    // `right` is the x of the button's left edge: 522, 552 and 582 with a width of 28 leave gaps
    // of 2 units between the three buttons.
    auto titleButton = [&](const char* name, const QString& caption, const char* hint, int right) {
        auto* button = new PanelButton(title);
        button->setObjectName(QString::fromLatin1(name));
        button->setColor(face);
        button->setCaption(caption);
        button->setHint(U(hint));
        button->setBvCtrl(false);
        button->Loaded();
        button->setGeometry(Px(right), Px(6), Px(28), Px(26));
        return button;
    };
    PanelButton* listButton = titleButton("employeeListButton", QString(), "社員一覧ウィンドウへ", 522);
    listButton->setGlyph(Glyph(GlyphId::EmployeeList));
    PanelButton* helpButton = titleButton("helpButton", QStringLiteral("?"), "ヘルプ", 552);
    PanelButton* closeButton = titleButton("closeButton", U("×"), "閉じる", 582);
    ConnectCommand(listButton, &PanelButton::clicked, MainForm(), &MainWindow::OpenEmployeeList);
    ConnectCommand(helpButton, &PanelButton::clicked, this, &EmployeeRegisterWindow::ShowHelp);
    connect(closeButton, &PanelButton::clicked, this, &QWidget::close);
    column->addWidget(title);

    // The entry, scrolled when the window is smaller than it.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The form keeps its fixed size instead of following the window, since its children are placed
    // by coordinates and no layout would move them. A smaller window gets scroll bars.
    scroll->setWidgetResizable(false);
    form_ = new QWidget(scroll);
    form_->setObjectName(QStringLiteral("form"));
    form_->setFixedSize(Px(618), Px(272));
    scroll->setWidget(form_);
    column->addWidget(scroll, 1);

    const int h = 22;  // design height of a field row
    auto label = [&](const char* text, int x, int y, int w) {
        auto* l = new QLabel(U(text), form_);
        l->setGeometry(Px(x), Px(y), Px(w), Px(h));
        return l;
    };
    // Stores the new field in fields_ under its role. The loops over FieldCount dereference every
    // slot, so a role added to the enum needs a field made here before the handlers are connected.
    auto field = [&](Field role, const char* name, int x, int y, int w, int bytes, bool ime, const char* hint) {
        auto* f = new EntryField(form_, bytes);
        f->setObjectName(QString::fromLatin1(name));
        f->setGeometry(Px(x), Px(y), Px(w), Px(h));
        f->setInputMethodOn(ime);
        if (hint) f->setToolTip(U(hint));
        fields_[role] = f;
        return f;
    };
    auto place = [&](QWidget* w, int x, int y, int width, int height = 22) {
        w->setGeometry(Px(x), Px(y), Px(width), Px(height));
    };
    auto button = [&](const char* name, const char* caption, const char* hint, int x, int y, int w) {
        auto* b = new QPushButton(U(caption), form_);
        b->setObjectName(QString::fromLatin1(name));
        if (hint) b->setToolTip(U(hint));
        place(b, x, y, w, 26);
        setCaptionColor(b, Navy);
        b->setAutoDefault(false);
        return b;
    };
    auto elapsedButton = [&](const char* name, const char* caption, const char* hint, int x, int y) {
        auto* b = new PanelButton(form_);
        b->setObjectName(QString::fromLatin1(name));
        b->setColor(face);
        b->setCaption(U(caption));
        b->setHint(U(hint));
        b->setBvCtrl(false);
        b->Loaded();
        place(b, x, y, 22);
        return b;
    };

    // Row 1: category, its change, its name, the ID and its buttons.
    int y = 8;
    label("区分", 8, y, 30);
    QStringList categories;
    for (int c = 1; c <= 5; ++c) categories << QString::number(c);
    categoryBox_ = makeCombo(form_, "categoryBox", categories, 1);
    // Typing accepts a single digit from 1 to 5 or nothing. The empty box has to be allowed, or
    // the digit could not be deleted to type another; the handlers treat it as no category chosen.
    categoryBox_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-5]?")), categoryBox_));
    categoryBox_->setToolTip(U("１～５までの数字です"));
    place(categoryBox_, 40, y, 44);
    moveCategoryBox_ = new QCheckBox(U("登録区分変更"), form_);
    moveCategoryBox_->setObjectName(QStringLiteral("moveCategoryBox"));
    moveCategoryBox_->setToolTip(U("登録済みＩＤの区分変更"));
    place(moveCategoryBox_, 92, y, 110);
    categoryNameLabel_ = new QLabel(form_);
    categoryNameLabel_->setObjectName(QStringLiteral("categoryNameLabel"));
    categoryNameLabel_->setFrameShape(QFrame::Panel);
    categoryNameLabel_->setFrameShadow(QFrame::Sunken);
    categoryNameLabel_->setAlignment(Qt::AlignCenter);
    categoryNameLabel_->setTextFormat(Qt::PlainText);
    place(categoryNameLabel_, 206, y, 150);
    label("ID", 372, y, 20);
    idBox_ = makeCombo(form_, "idBox", {}, 3);
    idBox_->lineEdit()->setMaxLength(3);
    idBox_->setToolTip(U("半角３桁までの数字で入力して下さい"));
    idBox_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    place(idBox_, 392, y, 64);
    // These buttons are 26 units high in a row of 22, so they start 2 units higher to sit centred
    // on it.
    showButton_ = button("showButton", "表示", "選択ＩＤのデータを表示", 466, y - 2, 70);
    nextButton_ = button("nextButton", "NEXT", "次のIDに移動", 542, y - 2, 70);

    // Row 2: name, dependants, telephone.
    y = 40;
    label("氏名", 8, y, 70);
    field(Name, "nameField", 84, y, 190, 20, true, "全角１０字までで入力して下さい");
    label("扶養", 290, y, 32);
    field(Dependants, "dependantsField", 324, y, 32, 2, false, nullptr);
    label("人", 360, y, 16);
    label("電話番号", 392, y, 60);
    field(Telephone, "telephoneField", 456, y, 156, 14, false, nullptr);

    // Row 3: postal code, birth date.
    y = 72;
    label("〒", 8, y, 70);
    field(PostalCode, "postalCodeField", 84, y, 90, 7, false, nullptr);
    label("生年月日", 290, y, 62);
    // The empty last entry stands for a date without an era, which is typed with a four-digit
    // year. The entry and leaving boxes below offer the same choice.
    birthEraBox_ = makeCombo(form_, "birthEraBox", {U("大正"), U("昭和"), U("平成"), QString()}, 4);
    place(birthEraBox_, 356, y, 64);
    field(BirthDate, "birthDateField", 424, y, 100, 10, false, nullptr);
    ageButton_ = elapsedButton("ageButton", "A", "現在の年齢", 528, y);

    // Row 4: address.
    y = 104;
    label("住所", 8, y, 70);
    field(Address, "addressField", 84, y, 528, 60, true, nullptr);

    // Row 5: year-end adjustment, entry and leaving dates.
    y = 136;
    label("年末調整", 8, y, 70);
    yearEndBox_ = makeCombo(form_, "yearEndBox", {U("有"), U("無")}, 12);
    yearEndBox_->setToolTip(U("年末調整する・しない"));
    place(yearEndBox_, 84, y, 56);
    label("入社", 152, y, 30);
    entryEraBox_ = makeCombo(form_, "entryEraBox", {U("昭和"), U("平成"), QString()}, 4);
    place(entryEraBox_, 184, y, 64);
    field(EntryDate, "entryDateField", 252, y, 96, 10, false, nullptr);
    serviceButton_ = elapsedButton("serviceButton", "Z", "現在までの在職年数", 352, y);
    label("退社", 388, y, 30);
    leavingEraBox_ = makeCombo(form_, "leavingEraBox", {U("昭和"), U("平成"), QString()}, 4);
    place(leavingEraBox_, 420, y, 64);
    field(LeavingDate, "leavingDateField", 488, y, 96, 10, false, nullptr);
    serviceUntilLeavingButton_ = elapsedButton("serviceUntilLeavingButton", "Z", "入社日から退社日までの在職年数", 590, y);

    // Rows 6 and 7: names of the dependants, remarks.
    y = 168;
    label("扶養家族名", 8, y, 76);
    field(DependantNames, "dependantNamesField", 84, y, 528, 60, true, "３０字までで入力");
    y = 200;
    label("備考", 8, y, 70);
    field(Remarks, "remarksField", 84, y, 528, 60, true, "３０字までで入力");

    // Row 8: the commands.
    y = 236;
    saveButton_ = button("saveButton", "登録", nullptr, 84, y, 96);
    clearButton_ = button("clearButton", "CLEAR", "記入欄の初期化", 188, y, 96);
    deleteButton_ = button("deleteButton", "削除", "選択されたIDに関わるすべてのデータを削除します", 292, y, 96);

    // Status lines: messages, then the registration state.
    messageStatus_ = new StatusPanels(2, this);
    messageStatus_->setObjectName(QStringLiteral("messageStatus"));
    messageStatus_->setText(0, U(RequiredAtStart));
    messageStatus_->setText(1, U("区分別登録人数"));
    column->addWidget(messageStatus_);
    registrationStatus_ = new StatusPanels(4, this);
    registrationStatus_->setObjectName(QStringLiteral("registrationStatus"));
    registrationStatus_->setText(0, U("登録状況"));
    registrationStatus_->setText(1, QStringLiteral("ID"));
    registrationStatus_->setText(2, QStringLiteral("Kestrow"));
    registrationStatus_->setText(3, QStringLiteral("QLBCard"));
    registrationStatus_->setPanelWidth(3, Px(150));
    column->addWidget(registrationStatus_);

    // Ties each era box to its date field and to the message for a bad date. The order birth,
    // entry, leaving is relied on by ShowEmployee, which fills the three by index.
    dates_ = {{{birthEraBox_, fields_[BirthDate], "生年月日：不正な値です"},
               {entryEraBox_, fields_[EntryDate], "入社年月日：不正な値です"},
               {leavingEraBox_, fields_[LeavingDate], "退社年月日：不正な値です"}}};
    birthEraBox_->setEditText(U("昭和"));
    entryEraBox_->setEditText(U("平成"));
    leavingEraBox_->setEditText(U("平成"));

    // Handlers.
    ConnectCommand(categoryBox_->lineEdit(), &QLineEdit::textEdited, this, &EmployeeRegisterWindow::OnCategoryChanged);
    ConnectCommand(categoryBox_, &QComboBox::textActivated, this, &EmployeeRegisterWindow::OnCategoryChanged);
    ConnectCommand(idBox_->lineEdit(), &QLineEdit::textEdited, this, &EmployeeRegisterWindow::OnIdChanged);
    ConnectCommand(idBox_, &QComboBox::textActivated, this, &EmployeeRegisterWindow::OnIdChanged);
    ConnectCommand(showButton_, &QPushButton::clicked, this, &EmployeeRegisterWindow::ShowSelectedId);
    ConnectCommand(nextButton_, &QPushButton::clicked, this, &EmployeeRegisterWindow::NextId);
    ConnectCommand(saveButton_, &QPushButton::clicked, this, &EmployeeRegisterWindow::Save);
    ConnectCommand(deleteButton_, &QPushButton::clicked, this, &EmployeeRegisterWindow::Delete);
    ConnectCommand(clearButton_, &QPushButton::clicked, this, &EmployeeRegisterWindow::ClearEntry);
    ConnectCommand(ageButton_, &PanelButton::clicked, this, &EmployeeRegisterWindow::ShowAge);
    ConnectCommand(serviceButton_, &PanelButton::clicked, this, &EmployeeRegisterWindow::ShowService);
    ConnectCommand(serviceUntilLeavingButton_, &PanelButton::clicked, this,
                   &EmployeeRegisterWindow::ShowServiceUntilLeaving);
    // textChanged also fires for text set by code, so counts loaded from the file pass through the
    // digit filter as well. The date fields below are connected in the same way.
    ConnectCommand(fields_[Dependants], &QLineEdit::textChanged, this, &EmployeeRegisterWindow::OnDependantsChanged);
    for (DateField& d : dates_) {
        // The lambdas keep the address of the element in dates_, so the elements must stay where
        // they are for as long as the window lives.
        DateField* date = &d;
        ConnectCommand(d.era->lineEdit(), &QLineEdit::textEdited, this, [this, date] { OnEraChanged(*date); });
        ConnectCommand(d.era, &QComboBox::textActivated, this, [this, date] { OnEraChanged(*date); });
        ConnectCommand(d.date, &QLineEdit::textChanged, this, [this, date] { OnDateChanged(*date); });
        ConnectCommand(d.date, &EntryField::Entered, this, [this, date] { OnDateEntered(*date); });
        ConnectCommand(d.date, &EntryField::Exited, this, [this, date] { OnDateExit(*date); });
    }
    // Date fields answer Entered with two handlers: OnDateEntered sets the length limit, and
    // FieldEntered selects the text or turns the user back to the name.
    for (int i = 0; i < FieldCount; ++i) {
        const auto role = static_cast<Field>(i);
        ConnectCommand(fields_[i], &EntryField::Entered, this, [this, role] { FieldEntered(role); });
    }

    // Keyboard: Enter moves along the entry in this order, and the tab order follows it.
    enterChain_ = {categoryBox_, idBox_, fields_[Name], fields_[Dependants], fields_[Telephone],
                   fields_[PostalCode], birthEraBox_, fields_[BirthDate], fields_[Address], yearEndBox_,
                   entryEraBox_, fields_[EntryDate], leavingEraBox_, fields_[LeavingDate],
                   fields_[DependantNames], fields_[Remarks], saveButton_};
    // Each widget is linked to its successor, so the loop stops one short of the end. The three
    // buttons that end the tab order follow from the save button, which closes the Enter chain.
    for (qsizetype i = 0; i + 1 < enterChain_.size(); ++i) setTabOrder(enterChain_[i], enterChain_[i + 1]);
    setTabOrder(saveButton_, clearButton_);
    setTabOrder(clearButton_, deleteButton_);
    for (QWidget* w : enterChain_) w->installEventFilter(this);
    // The edit parts are watched as well as the boxes, because a key may be delivered to either;
    // eventFilter treats both as the same box.
    for (QComboBox* box : {categoryBox_, idBox_, birthEraBox_, yearEndBox_, entryEraBox_, leavingEraBox_})
        box->lineEdit()->installEventFilter(this);
    // These buttons are not part of the Enter chain, but eventFilter gives most of them their own
    // action for Enter and colours some captions on focus.
    for (QPushButton* b : {showButton_, nextButton_, clearButton_, deleteButton_}) b->installEventFilter(this);
}

// Saving and deleting can be started from the form, from the right-click menu and from the menu
// merged into the main window. All three run the same methods, so checks and questions belong in
// those and not in the menu code.
void EmployeeRegisterWindow::BuildMenus() {
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("popupMenu"));
    AddCommand(popupMenu_, "popupSaveAction", U("登録"), this, &EmployeeRegisterWindow::Save);
    AddCommand(popupMenu_, "popupDeleteAction", U("削除"), this, &EmployeeRegisterWindow::Delete);
    QMenu* help = popupMenu_->addMenu(U("ヘルプ"));
    help->setObjectName(QStringLiteral("popupHelpMenu"));
    AddCommand(help, "helpContentsAction", U("目次"), this, &EmployeeRegisterWindow::ShowHelpContents);
    AddCommand(help, "registerHelpAction", U("社員情報"), this, &EmployeeRegisterWindow::ShowHelp);

    windowMenu_ = new QMenu(U("社員情報(&J)"), this);
    windowMenu_->setObjectName(QStringLiteral("employeeMenu"));
    AddCommand(windowMenu_, "menuSaveAction", U("登録"), this, &EmployeeRegisterWindow::Save);
    AddCommand(windowMenu_, "menuDeleteAction", U("削除"), this, &EmployeeRegisterWindow::Delete);
    SetMergedMenu(windowMenu_);
}

bool EmployeeRegisterWindow::event(QEvent* event) {
    // F1 in the window opens its own help topic, not the main window's.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // Accepting the override asks Qt to deliver F1 as an ordinary key press instead of
        // matching it against shortcuts. The key press that follows is then handled below; without
        // this step a shortcut of the main window could take the key first.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        Guarded([this] { ShowHelp(); });
        return true;
    }
    return WorkingWindow::event(event);
}

void EmployeeRegisterWindow::contextMenuEvent(QContextMenuEvent* event) {
    // popup returns at once and the chosen action runs later, so nothing here may depend on the
    // choice.
    popupMenu_->popup(event->globalPos());
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Placement, font, activation

void EmployeeRegisterWindow::FitToMainForm() {
    const int height = Px(420);
    const int width = Px(646);
    // Centres the window across the main window, then shifts it 10 pixels to the left. With a main
    // window 1000 wide and a scale of 1 this gives (1000 - 646) / 2 - 10 = 167.
    const int left = (MainForm()->width() - width) / 2 - 10;
    SubWindow()->setGeometry(left, 0, width, height);
}

void EmployeeRegisterWindow::ApplyFieldFont() {
    QFont font(Ini::FontName());
    const int size = ParseAmount(Ini::FontSize());
    // A point size has to be positive. When the setting gives no such number, the font keeps its
    // default size. The font goes to the entry fields alone, not to the combo boxes or labels.
    if (size > 0) font.setPointSize(size);
    for (EntryField* f : fields_) f->setFont(font);
}

// Answers false when the window opens in state 1 without a category: the user is asked for one and
// the key stays as it was. Otherwise the key is set again from the box, so that it matches this
// window's category.
bool EmployeeRegisterWindow::FormActivate() {
    if (InfoFormState == 1) {
        SubWindow()->move(SubWindow()->x(), 0);
        idBox_->setFocus();
        if (FilterIntegerText(categoryBox_->currentText()).isEmpty()) {
            messageStatus_->setText(0, U("区分を選択して下さい"));
            return false;
        }
    }
    // A tick left from earlier work would turn the next save into a move to another category.
    moveCategoryBox_->setChecked(false);
    if (!categoryBox_->currentText().isEmpty()) SetCategoryKey();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Helpers

void EmployeeRegisterWindow::EmptyFields(int count) {
    // Fields are emptied in the order of the Field enum, so a count below FieldCount means its
    // first entries. The second bound keeps a larger count inside the array. Clearing a field runs
    // its textChanged handler, which has to cope with empty text.
    for (int i = 0; i < count && i < FieldCount; ++i) fields_[i]->clear();
}

void EmployeeRegisterWindow::ResetRegistrationStatus() {
    registrationStatus_->setText(1, QStringLiteral("ID"));
    registrationStatus_->setText(2, QStringLiteral("Kestrow"));
    registrationStatus_->setText(3, QStringLiteral("Quillobrasten"));
}

void EmployeeRegisterWindow::SetCategoryKey() {
    // The key is fitted to 14 bytes and must be set before the next line, which looks up the
    // display name with it.
    CategoryKey = Codec::fitBytes(U("区分") + categoryBox_->currentText(), 14);
    categoryNameLabel_->setText(Ini::CategoryDisplayName(CategoryKey));
}

// The text of the ID box stays, and the current entry is the one it names (if any): an entry left
// out of step would be picked (and shown again) when the focus leaves the box.
void EmployeeRegisterWindow::SetIdList(const QStringList& ids) {
    const QString text = idBox_->currentText();
    const QSignalBlocker quiet(idBox_);
    idBox_->clear();
    idBox_->addItems(ids);
    const int entry = idBox_->findText(text, EntryMatch);
    idBox_->setCurrentIndex(entry);
    if (entry < 0) idBox_->setEditText(text);
}

// Takes the texts as they stand, without checking or converting them. Save calls this twice,
// because it changes some fields between the check and the writing.
EmployeeEntry EmployeeRegisterWindow::EntryFromFields() const {
    EmployeeEntry e;
    e.id = idBox_->currentText();
    e.category = categoryBox_->currentText();
    e.name = fields_[Name]->text();
    e.dependants = fields_[Dependants]->text();
    e.telephone = fields_[Telephone]->text();
    e.postalCode = fields_[PostalCode]->text();
    e.birthEra = birthEraBox_->currentText();
    e.birthDate = fields_[BirthDate]->text();
    e.address = fields_[Address]->text();
    e.yearEndAdjustment = yearEndBox_->currentText();
    e.entryEra = entryEraBox_->currentText();
    e.entryDate = fields_[EntryDate]->text();
    e.leavingEra = leavingEraBox_->currentText();
    e.leavingDate = fields_[LeavingDate]->text();
    e.dependantNames = fields_[DependantNames]->text();
    e.remarks = fields_[Remarks]->text();
    return e;
}

void EmployeeRegisterWindow::CloseDataTables() {
    // The list is a copy in creation order, so closing windows does not disturb the walk. Going
    // backwards closes the newest window first. Data windows are recognised by the start of their
    // title, so a changed title would keep them open.
    const QList<QMdiSubWindow*> children = MainForm()->MdiArea()->subWindowList();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if ((*it)->windowTitle().startsWith(QLatin1String("Data"))) (*it)->close();
    DataFormOpen = 0;
}

// ---------------------------------------------------------------------------------------------
// Category and ID

void EmployeeRegisterWindow::LoadIdList() {
    // The count is reset first, so it reads 0 when no list comes back. In that case the box keeps
    // the entries it had.
    CategoryEmployeeCount = 0;
    if (const std::optional<QStringList> ids = EmployeeRegister::CategoryIds(categoryBox_->currentText())) {
        SetIdList(*ids);
        CategoryEmployeeCount = static_cast<int>(ids->size());
    }
    messageStatus_->setText(1, U("区分別登録人数 : ") + QString::number(CategoryEmployeeCount) + U("名"));
}

void EmployeeRegisterWindow::RefreshIdList() {
    if (!FilterIntegerText(categoryBox_->currentText()).isEmpty()) LoadIdList();
}

void EmployeeRegisterWindow::OnCategoryChanged() {
    // While the move box is ticked, the typed category is the target for the employee on screen,
    // so the entry must stay as it is. An empty box is just a digit being replaced.
    if (moveCategoryBox_->isChecked() || categoryBox_->currentText().isEmpty()) return;
    ResetRegistrationStatus();
    idBox_->setEditText(QString());
    // Only the first seven fields of the enum are emptied here. The others follow when an ID is
    // typed, since OnIdChanged empties the whole set.
    EmptyFields(7);
    const WaitCursor wait;
    CategoryKey = Codec::fitBytes(U("区分") + categoryBox_->currentText(), 14);
    LoadIdList();
    messageStatus_->setText(0, U(Required));
    categoryNameLabel_->setText(Ini::CategoryDisplayName(CategoryKey));
}

// Each change of the ID empties the entry at once, so one employee's data does not stand beside
// another's ID. The third character starts the look-up without a button: "00" waits, "005" is
// shown.
void EmployeeRegisterWindow::OnIdChanged() {
    ResetRegistrationStatus();
    messageStatus_->setText(0, U(Required));
    fields_[Name]->setEnabled(true);
    EmptyFields(FieldCount);
    yearEndBox_->setEditText(QString());
    const QString text = idBox_->currentText();
    if (text.size() == 3) {
        ShowSelectedId();
    } else if (text.size() > 3) {
        messageStatus_->setText(0, U("IDは半角３桁の数字です"));
        idBox_->setEditText(text.left(3));
        idBox_->lineEdit()->selectAll();
    }
}

void EmployeeRegisterWindow::OnIdExit() {
    if (!isVisible()) return;
    // One or two digits mean the user left before the look-up started, so "7" is completed to
    // "007" and shown now. Three digits were already looked up while typing, and with none there
    // is nothing to show.
    const qsizetype n = DigitsOnly(idBox_->currentText()).size();
    if (n == 1 || n == 2) ShowEmployee();
}

void EmployeeRegisterWindow::ShowSelectedId() {
    if (idBox_->currentText().size() == 3) {
        ShowEmployee();
        // An empty name after the look-up means nobody is registered under the ID, so the focus
        // goes to the name for a new entry. For a known employee it stays on the ID, selected so
        // that the next one can be typed over it.
        if (!fields_[Name]->text().isEmpty()) {
            idBox_->setFocus();
            idBox_->lineEdit()->selectAll();
        } else {
            fields_[Name]->setFocus();
        }
    } else {
        messageStatus_->setText(0, U("IDは半角３桁の数字です"));
        idBox_->setFocus();
    }
}

void EmployeeRegisterWindow::NextId() {
    const int count = idBox_->count();
    if (count == 0) return;
    const QString text = idBox_->currentText();
    // On the last entry there is nothing to move to, so the user is told and the entry stays. This
    // return also keeps the index worked out below inside the list.
    if (text == idBox_->itemText(count - 1)) {
        QString shown = text;
        PadId3(text, shown);
        ShowInformation(shown + U("： 区分") + categoryBox_->currentText() + U("の最終ID"));
        return;
    }
    EmptyFields(FieldCount);
    // The current index cannot be used, as it can be -1 or lag behind the text. With the entries
    // 001, 005 and 009, the text "005" is found at 1 and leads to "009"; "003" is not found and
    // leads to "001".
    const int selected = idBox_->findText(text, EntryMatch);  // the entry the box shows, if any
    const int next = selected < 0 ? 0 : selected + 1;
    {
        const QSignalBlocker quiet(idBox_);
        // Changing the index also puts the entry's text into the edit part, where OnIdChanged
        // reads it. With the signals blocked, the look-up is started once, by the direct call
        // below.
        idBox_->setCurrentIndex(next);
    }
    OnIdChanged();
    // OnIdChanged may have moved the focus to the name of an unregistered ID; it is brought back
    // so that NEXT ends on the ID.
    idBox_->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Showing an employee

void EmployeeRegisterWindow::ShowEmployee() {
    // Looks up the ID in two stored files, one with names and one with the other details. Either
    // file, or the employee's record in it, can be absent; the status panels start from "not
    // registered" and are corrected as records turn up.
    fields_[Name]->setEnabled(true);
    EmptyFields(FieldCount);
    if (!idBox_->currentText().isEmpty()) {
        QString padded = idBox_->currentText();
        PadId3(padded, padded);
        idBox_->setEditText(padded);
        // Padding only helps short numbers, so the result is checked for three digits. A bad ID
        // ends here with a message and the emptied form, before any file is read.
        if (FilterIntegerText(padded).size() != 3) {
            messageStatus_->setText(0, U("IDは半角３桁の数字です"));
            return;
        }
        if (ParseAmount(padded) == 0) {
            messageStatus_->setText(0, U("ID:000 は登録出来ません"));
            return;
        }
    }
    const QString id = idBox_->currentText();
    fields_[Name]->clear();
    registrationStatus_->setText(1, QStringLiteral("ID : ") + id);
    registrationStatus_->setText(2, QString());
    registrationStatus_->setText(3, U("Quillobrasten未登録"));

    const StoredEmployee stored = EmployeeRegister::LoadEmployee(id);
    // Without the name file the details are not shown either, even if their file exists.
    if (!stored.nameFileExists) {
        registrationStatus_->setText(2, U("Kestrow未登録"));
        return;
    }
    if (stored.name) {
        fields_[Name]->setText(stored.name->name.text());
        EmployeeFound = true;
        if (stored.name->timeCardRegistered != 0) registrationStatus_->setText(3, U("Quillobrasten登録済み"));
    }
    if (!stored.infoFileExists) {
        registrationStatus_->setText(2, U("Kestrow未登録"));
        return;
    }
    if (stored.info) {
        EmployeeEntry shown;
        // Besides filling the texts, this returns the byte limits for the three dates in the order
        // birth, entry, leaving, the same order as dates_ and the two arrays below.
        const std::array<int, 3> lengths = EmployeeRegister::FillFromInfo(shown, *stored.info);
        fields_[PostalCode]->setText(shown.postalCode);
        fields_[Address]->setText(shown.address);
        fields_[Telephone]->setText(shown.telephone);
        yearEndBox_->setEditText(shown.yearEndAdjustment);
        fields_[Dependants]->setText(shown.dependants);
        fields_[DependantNames]->setText(shown.dependantNames);
        fields_[Remarks]->setText(shown.remarks);
        const QString* eras[3] = {&shown.birthEra, &shown.entryEra, &shown.leavingEra};
        const QString* texts[3] = {&shown.birthDate, &shown.entryDate, &shown.leavingDate};
        for (int k = 0; k < 3; ++k) {
            // The era has to be set before the date: setting the date text runs OnDateChanged,
            // which picks the date form from the era box.
            dates_[k].era->setEditText(*eras[k]);
            dates_[k].date->setByteLimit(lengths[k]);
            dates_[k].date->setText(*texts[k]);
        }
    }
    fields_[Name]->selectAll();

    if (stored.info) {
        registrationStatus_->setText(2, U("Kestrow登録済み"));
        const QString category = stored.info->category.text();
        // The stored category wins over the one in the box: with 1 chosen and an employee stored
        // under 3, the box changes to 3. OnCategoryChanged does not run for this, or it would
        // empty the data just loaded. The text is set first because the next two calls read it.
        if (category != categoryBox_->currentText()) {
            categoryBox_->setEditText(category);
            RefreshIdList();
            SetCategoryKey();
            registrationStatus_->setTextColor(Red);
            registrationStatus_->setText(2, U("区分 ") + category + U("に 登録済み"));
        }
    } else {
        // The details file exists but has no record for this ID, so at most the name is on the
        // form.
        QString padded = idBox_->currentText();
        PadId3(padded, padded);
        registrationStatus_->setText(1, QStringLiteral("ID : ") + padded);
        registrationStatus_->setText(2, U("Kestrow未登録"));
    }
}

// ---------------------------------------------------------------------------------------------
// Saving, moving, deleting

void EmployeeRegisterWindow::Save() {
    const EmployeeEntry checked = EntryFromFields();
    // The check comes before anything is changed or written. A fault shows its text and leaves the
    // entry in place for correction.
    const EntryFault fault = EmployeeRegister::InputInvalid(checked);
    if (fault != EntryFault::None) {
        if (fault == EntryFault::IdNotThreeDigits) idBox_->setFocus();
        if (fault == EntryFault::IdZero) Msg().beep();
        messageStatus_->setText(0, EmployeeRegister::FaultText(fault));
        return;
    }
    // Saving by Enter or from a menu need not go through leaving a date field, so the dates are
    // checked again here. An invalid one is reported and emptied, and the save goes on without it.
    for (DateField& d : dates_) OnDateExit(d);
    // A count that amounts to nothing is stored as a single digit, so "00" becomes "0".
    if (ParseAmount(fields_[Dependants]->text()) == 0) fields_[Dependants]->setText(QStringLiteral("0"));

    // The fields are read again because the two steps above may have changed them. When saving
    // fails, the method stops before the list, the change flag and the success message.
    if (!EmployeeRegister::SaveEmployee(EntryFromFields())) return;
    LoadIdList();
    // The move comes after the save, so it works on the record just written. The tick is then
    // removed, so the next save is an ordinary one.
    if (moveCategoryBox_->isChecked()) {
        MoveEmployeeToCategory();
        moveCategoryBox_->setChecked(false);
    }
    DataChanged = true;
    messageStatus_->setText(0, U("登録完了 d(^^)"));
    registrationStatus_->setText(2, U("Kestrow登録完了"));
    idBox_->setFocus();
}

void EmployeeRegisterWindow::MoveEmployeeToCategory() {
    // The data windows are closed before the employee's data changes category.
    CloseDataTables();
    const WaitCursor wait;
    EmployeeRegister::MoveEmployeeToCategory(idBox_->currentText(), categoryBox_->currentText());
}

void EmployeeRegisterWindow::Delete() {
    if (DigitsOnly(idBox_->currentText()).isEmpty()) return;
    if (fields_[Name]->text().isEmpty()) ShowEmployee();
    if (fields_[Name]->text().isEmpty()) {
        ShowInformation(QStringLiteral("ID : ") + idBox_->currentText() + U(" のデータは登録されていません "));
        return;
    }
    // A backup asked for and not made whole ends the delete with nothing removed.
    if (ConfirmYesNo(U("バックアップデータを作成しますか？")) && !MainForm()->BackupBeforeChange()) return;
    if (!ConfirmOkCancel(QStringLiteral("ID : ") + idBox_->currentText() + U(" ・") + fields_[Name]->text() +
                         U("殿  の個人情報・給与データを削除します ")))
        return;

    const WaitCursor wait;
    if (DeleteEmployeeData(idBox_->currentText())) {
        EmptyFields(FieldCount);
        idBox_->setEditText(QString());
        ResetRegistrationStatus();
        messageStatus_->setText(0, U("削除完了 "));
        DataChanged = true;
    } else {
        messageStatus_->setText(0, U("削除するデータがありません"));
    }
    if (FileUtil::existsIn(DataDir, NameFileName)) {
        if (EmployeeRegister::EraseNameFileWhenEmpty()) {
            SetIdList({});
        } else {
            LoadIdList();
            idBox_->setFocus();
            fields_[Dependants]->clear();
        }
    }
    CloseDataTables();
}

// Category and ID are kept, so the same employee can be entered afresh. Emptying the era boxes
// also means that dates are typed with a four-digit year until an era is chosen.
void EmployeeRegisterWindow::ClearEntry() {
    EmptyFields(FieldCount);
    for (QComboBox* box : {yearEndBox_, birthEraBox_, entryEraBox_, leavingEraBox_}) box->setEditText(QString());
    idBox_->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Fields

void EmployeeRegisterWindow::OnDependantsChanged() {
    EntryField* f = fields_[Dependants];
    const QString digits = DigitsOnly(f->text());
    // Setting the text calls this handler again. The second pass finds nothing but digits and
    // stops there, so "2a" settles at "2". The cursor goes to the end so that typing can continue.
    if (digits != f->text()) f->setText(digits);
    f->setCursorPosition(static_cast<int>(f->text().size()));
}

void EmployeeRegisterWindow::OnEraChanged(DateField& field) {
    // The same digits mean another date under another era, so the old date is dropped. The focus
    // then enters the date field, where OnDateEntered sets the matching length.
    field.date->clear();
    field.date->setFocus();
    field.date->setToolTip(field.era->currentText().isEmpty() ? U("yyyy/mm/dd形式で入力") : U("yy/mm/dd形式で入力"));
}

void EmployeeRegisterWindow::OnDateChanged(DateField& field) {
    EntryField* f = field.date;
    // Text without digits is left alone, so the field can be emptied without separators being put
    // back.
    if (DigitsOnly(f->text()).isEmpty()) return;
    const QString formatted = FormatDateDigits(f->text(), field.era->currentText().isEmpty() ? 1 : 0);
    // This runs the handler again through textChanged. It ends because formatted text should
    // format to itself; a change to FormatDateDigits has to keep that property, or the calls would
    // not stop.
    if (formatted != f->text()) f->setText(formatted);
    f->setCursorPosition(static_cast<int>(f->text().size()));
}

void EmployeeRegisterWindow::OnDateEntered(DateField& field) {
    // A date with an era is yy/mm/dd, 8 characters; without one it is yyyy/mm/dd, 10 characters.
    field.date->setByteLimit(field.era->currentText().isEmpty() ? 10 : 8);
    field.date->selectAll();
}

void EmployeeRegisterWindow::OnDateExit(DateField& field) {
    // Also called by Save for all three dates, so it must work without the field having the focus.
    // The message appears before the field is emptied, while the bad date can still be seen.
    if (EmployeeRegister::DateValid(field.era->currentText(), field.date->text())) return;
    ShowInformation(U(field.invalidMessage));
    field.date->clear();
}

void EmployeeRegisterWindow::FieldEntered(Field field) {
    EntryField* name = fields_[Name];
    // The name comes first: entering one of the first four fields without a name sends the focus
    // back to it. Dependants and entry date are milder; they only select within the name field and
    // let the user stay. The remaining fields simply select their text.
    switch (field) {
    case Telephone:
    case PostalCode:
    case BirthDate:
    case Address:
        if (name->text().isEmpty()) {
            name->setFocus();
            return;
        }
        fields_[field]->selectAll();
        return;
    case Dependants:
    case EntryDate:
        if (name->text().isEmpty())
            name->selectAll();
        else
            fields_[field]->selectAll();
        return;
    default: fields_[field]->selectAll(); return;
    }
}

// ---------------------------------------------------------------------------------------------
// Elapsed time and help

void EmployeeRegisterWindow::ShowAge() {
    // No text comes back when there is nothing to tell, and then no message appears. The two
    // service commands work the same way; the last one counts to the leaving date instead of
    // today.
    if (auto text = EmployeeRegister::AgeMessage(birthEraBox_->currentText(), fields_[BirthDate]->text(),
                                                 QDate::currentDate()))
        ShowInformation(*text);
}

void EmployeeRegisterWindow::ShowService() {
    if (auto text = EmployeeRegister::ServiceMessage(entryEraBox_->currentText(), fields_[EntryDate]->text(),
                                                     QDate::currentDate()))
        ShowInformation(*text);
}

void EmployeeRegisterWindow::ShowServiceUntilLeaving() {
    if (auto text = EmployeeRegister::ServiceUntilLeavingMessage(entryEraBox_->currentText(), fields_[EntryDate]->text(),
                                                                 leavingEraBox_->currentText(), fields_[LeavingDate]->text()))
        ShowInformation(*text);
}

void EmployeeRegisterWindow::ShowHelp() { MainForm()->OpenHelp(9); }

void EmployeeRegisterWindow::ShowHelpContents() {
    const QString name = QStringLiteral("K_Stro16.hlp");
    // The contents page is opened only when the help file is in the data folder; otherwise the
    // user is told its name.
    if (!FileUtil::existsIn(DataDir, name)) {
        ShowInformation(name + U(" が同じフォルダにありません"));
        return;
    }
    MainForm()->OpenHelp(30);
}

// ---------------------------------------------------------------------------------------------
// Keyboard and focus

void EmployeeRegisterWindow::MoveFocusOn(QObject* from) {
    // The last widget of the chain has no successor, so the loop leaves it out. A widget that is
    // not in the chain keeps the focus.
    for (qsizetype i = 0; i + 1 < enterChain_.size(); ++i)
        if (enterChain_[i] == from) {
            enterChain_[i + 1]->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool EmployeeRegisterWindow::eventFilter(QObject* watched, QEvent* event) {
    // The edit part of a combo box stands for its box.
    QObject* target = watched;
    for (QComboBox* box : {categoryBox_, idBox_, birthEraBox_, yearEndBox_, entryEraBox_, leavingEraBox_})
        if (box && watched == box->lineEdit()) target = box;

    // On the buttons Enter runs the command and then places the focus, which overrides the focus
    // the command itself set. From the save button it goes to NEXT and from there to the name, so
    // pressing Enter twice saves and brings up the next ID.
    if (isEnterKey(event)) {
        if (target == saveButton_) {
            Guarded([this] { Save(); });
            nextButton_->setFocus();
        } else if (target == nextButton_) {
            Guarded([this] { NextId(); });
            fields_[Name]->setFocus();
        } else if (target == clearButton_) {
            Guarded([this] { ClearEntry(); });
        } else if (target == deleteButton_) {
            Guarded([this] { Delete(); });
        } else if (target == showButton_) {
            // Here the key is passed on to the button's own handling.
            return false;
        } else {
            MoveFocusOn(target);
        }
        // The key is used up, so a combo box does not also activate an entry and a button does not
        // react a second time.
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Focus events are only observed and still go on to the base class at the end. The save,
        // show and NEXT captions turn red while focused, to show where Enter will act.
        const bool in = event->type() == QEvent::FocusIn;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (target == saveButton_ || target == showButton_ || target == nextButton_)
            setCaptionColor(static_cast<QPushButton*>(target), in ? Red : Navy);
        // The window losing or regaining the activation is no entering or leaving.
        const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // Both the box and its edit part are watched, so only the event of the box itself counts;
        // otherwise one change of focus could start the look-up twice.
        if (target == idBox_ && watched == idBox_ && moved) {
            if (in)
                idBox_->lineEdit()->selectAll();
            else
                Guarded([this] { OnIdExit(); });
        }
    }
    return WorkingWindow::eventFilter(watched, event);
}

}  // namespace kestrow
