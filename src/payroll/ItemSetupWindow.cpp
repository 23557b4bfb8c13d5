/*
 * Shows and edits the pay and deduction item names of one category at a time, with the category's
 * display name and employment type. ShowItemNames fills the form from the stored names of the
 * category in the box, and SaveItems writes the form back after the digit check. The two radio
 * buttons keep no state of their own: they only write or reflect the name in pay item 2. Every
 * fill goes through the shared globals CategoryKey and ItemNames, so CategoryKey must match the
 * box before the names are loaded. Enter and the arrow keys are caught in eventFilter and move the
 * focus along focusOrder_.
 */
#include "ItemSetupWindow.h"

#include "Commands.h"
#include "ByteLimitedEdit.h"
#include "Globals.h"
#include "ItemSetup.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TextFormats.h"
#include "TitleStrip.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrow {

namespace {

// Navy is the save button's caption at rest, Red while the pointer is over it.
const QColor Navy(0, 0, 128);
const QColor Red(255, 0, 0);
constexpr int HelpContext = 5;

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// BuildForm comes first because FitToMainForm and ApplyFieldFont work on what it creates. The
// names are not loaded here but at the first activation.
ItemSetupWindow::ItemSetupWindow(MainWindow* main) : WorkingWindow(WorkingKind::ItemSetup, main) {
    setObjectName(QStringLiteral("ItemSetupWindow"));
    setWindowTitle(U("項目"));
    BuildForm();
    FitToMainForm();
    ApplyFieldFont();
}

void ItemSetupWindow::BuildForm() {
    const auto at = PlaceScaled;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const TitledCanvas form = AddTitledCanvas(this, outer, U("項目設定"), 441, 380, 32, HelpContext);
    QWidget* canvas = form.canvas;
    title_ = form.title;

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        QAction* help = menu.addAction(U("項目設定ヘルプ"));
        if (menu.exec(mapToGlobal(pos)) == help) Guarded([this] { MainForm()->OpenHelp(HelpContext); });
    });

    auto label = [&](const QString& caption, int x, int y, int w) {
        auto* l = new QLabel(caption, canvas);
        at(l, x, y, w, 22);
        return l;
    };

    label(U("区分"), 8, 40, 30);
    categoryBox_ = new QComboBox(canvas);
    categoryBox_->setObjectName(QStringLiteral("categoryBox"));
    // The item texts are more than labels: ShowItemNames appends the current one to "区分" to form
    // the settings key, so category 3 is stored under "区分3". Changing a text here would lose the
    // names already stored. The first item added becomes the current one, so the form starts at
    // category 1.
    for (int c = 1; c <= 5; ++c) categoryBox_->addItem(QString::number(c));
    categoryBox_->addItem(U(TotalsCategoryText));
    at(categoryBox_, 40, 40, 60, 22);
    // textActivated is sent for a choice by the user only; setting the box from code does not
    // reload the form.
    ConnectCommand(categoryBox_, &QComboBox::textActivated, this, &ItemSetupWindow::OnCategoryChanged);

    label(U("登録名"), 120, 40, 44);
    displayName_ = new ByteLimitedEdit(Ini::Key::ItemNameBytes, canvas);
    displayName_->setObjectName(QStringLiteral("displayNameField"));
    displayName_->setToolTip(U("7字までで登録して下さい"));
    at(displayName_, 166, 40, 150, 22);

    label(U("支給項目"), 30, 68, 100);
    label(U("控除項目"), 240, 68, 100);
    // Eleven rows, 22 design units apart: row 1 stands at y 90 and row 11 at y 310. The array
    // index is one less than the number shown.
    for (int i = 0; i < 11; ++i) {
        const int y = 90 + 22 * i;
        label(QString::number(i + 1), 8, y, 20)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label(QString::number(i + 1), 218, y, 20)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        payFields_[size_t(i)] = new ByteLimitedEdit(Ini::Key::ItemNameBytes, canvas);
        payFields_[size_t(i)]->setObjectName(QStringLiteral("payItem%1").arg(i + 1));
        at(payFields_[size_t(i)], 30, y, 150, 21);
        deductionFields_[size_t(i)] = new ByteLimitedEdit(Ini::Key::ItemNameBytes, canvas);
        deductionFields_[size_t(i)]->setObjectName(QStringLiteral("deductionItem%1").arg(i + 1));
        at(deductionFields_[size_t(i)], 240, y, 150, 21);
    }
    // The fixed items: shown, never typed.
    struct Fixed {
        QLineEdit* field;
        const char* text;
        const char* hint;
    };
    // Pay items 1 and 2 get a first text here that ShowItemNames replaces with the stored names.
    // Pay item 11 and deductions 1 to 4 are not filled there, so they keep these texts for the
    // life of the window.
    const Fixed fixed[] = {
        {payFields_[0], "基本給", "基本給：変更不可"},
        {payFields_[1], RegularItem2Name, "雇用形態で設定：変更不可"},
        {payFields_[10], "非課税通勤手当", "非課税通勤手当：変更不可"},
        {deductionFields_[0], "健康保険", "健康保険：変更不可"},
        {deductionFields_[1], "厚生年金", "厚生年金：変更不可"},
        {deductionFields_[2], "雇用保険", "雇用保険：変更不可"},
        {deductionFields_[3], "所得税", "所得税：変更不可"},
    };
    for (const Fixed& f : fixed) {
        f.field->setText(U(f.text));
        f.field->setToolTip(U(f.hint));
        f.field->setReadOnly(true);
        f.field->setEnabled(false);
    }

    employmentPanel_ = new QFrame(canvas);
    employmentPanel_->setObjectName(QStringLiteral("employmentPanel"));
    static_cast<QFrame*>(employmentPanel_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    employmentPanel_->setToolTip(U("雇用形態（区分毎に設定）"));
    at(employmentPanel_, 30, 338, 200, 34);
    regularButton_ = new QRadioButton(U("正規雇用"), employmentPanel_);
    regularButton_->setObjectName(QStringLiteral("regularButton"));
    partTimeButton_ = new QRadioButton(U("パート"), employmentPanel_);
    partTimeButton_->setObjectName(QStringLiteral("partTimeButton"));
    at(regularButton_, 10, 7, 90, 20);
    at(partTimeButton_, 110, 7, 80, 20);
    regularButton_->setChecked(true);
    // clicked is sent for the user's click and not for setChecked, so ShowItemNames can set the
    // buttons without rewriting the name of pay item 2.
    ConnectCommand(regularButton_, &QRadioButton::clicked, this, &ItemSetupWindow::OnEmploymentTypeChosen);
    ConnectCommand(partTimeButton_, &QRadioButton::clicked, this, &ItemSetupWindow::OnEmploymentTypeChosen);

    saveButton_ = new PanelButton(canvas);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setColor(palette().color(QPalette::Button));
    saveButton_->setCaption(U("登録"));
    saveButton_->setCaptionColor(Navy);
    saveButton_->setHint(U("区分毎に項目を登録"));
    saveButton_->setBvCtrl(false);
    saveButton_->Loaded();
    at(saveButton_, 300, 340, 90, 30);
    connect(saveButton_, &PanelButton::OnEnter, this, [this] { saveButton_->setCaptionColor(Red); });
    connect(saveButton_, &PanelButton::OnExit, this, [this] { saveButton_->setCaptionColor(Navy); });
    ConnectCommand(saveButton_, &PanelButton::clicked, this, &ItemSetupWindow::SaveItems);

    // The order is fixed: SaveItems copies this list by position, and ItemNames holds the
    // deductions from index 11 on. Pay item 3 is therefore entry 2, deduction 5 is entry 15, and
    // the display name comes last.
    for (QLineEdit* f : payFields_) itemEdits_.push_back(f);
    for (QLineEdit* f : deductionFields_) itemEdits_.push_back(f);
    itemEdits_.push_back(displayName_);

    // Only the widgets the user can change: pay items 3 to 10 and deductions 5 to 11, 20 stops in
    // all with the boxes and buttons. The same list gives the Tab order, the path of MoveFocus and
    // the widgets whose keys eventFilter sees, so a new field must be added here to take part.
    focusOrder_ = {categoryBox_, displayName_};
    for (int i = 2; i <= 9; ++i) focusOrder_.push_back(payFields_[size_t(i)]);
    for (int i = 4; i <= 10; ++i) focusOrder_.push_back(deductionFields_[size_t(i)]);
    focusOrder_.push_back(saveButton_);
    focusOrder_.push_back(regularButton_);
    focusOrder_.push_back(partTimeButton_);
    for (size_t i = 0; i + 1 < focusOrder_.size(); ++i) setTabOrder(focusOrder_[i], focusOrder_[i + 1]);
    for (QWidget* w : focusOrder_) w->installEventFilter(this);
}

void ItemSetupWindow::FitToMainForm() {
    const int w = Round(457 * ScreenScale);
    const int h = Round(421 * ScreenScale);
    // Centred across the main window and set at the top. With a scale of 1 and a main window 1000
    // wide, the left edge is (1000 - 457) / 2 = 271.
    SubWindow()->setGeometry((MainForm()->width() - w) / 2, 0, w, h);
}

void ItemSetupWindow::ApplyFieldFont() {
    const QString name = Ini::FontName();
    const int size = ParseAmount(Ini::FontSize());
    for (QLineEdit* f : itemEdits_) {
        QFont font = f->font();
        font.setFamily(name);
        // A point size must be above zero, so a size setting that gives no such number leaves the
        // field's size as it is.
        if (size > 0) font.setPointSize(size);
        f->setFont(font);
    }
}

void ItemSetupWindow::ShowItemNames() {
    // LoadItemNames takes no argument, so the key is set before the call. Pay items 1 to 10 come
    // from entries 0 to 9 and deductions 5 to 11 from entries 15 to 21. The employment type is
    // then read back from the name just shown in pay item 2.
    CategoryKey = QStringLiteral("区分") + categoryBox_->currentText();
    LoadItemNames();
    for (int i = 0; i < 10; ++i) payFields_[size_t(i)]->setText(ItemNames[size_t(i)]);
    for (int i = 4; i < 11; ++i) deductionFields_[size_t(i)]->setText(ItemNames[size_t(11 + i)]);
    displayName_->setText(Ini::CategoryDisplayName(CategoryKey));
    (IsRegularEmployment(payFields_[1]->text()) ? regularButton_ : partTimeButton_)->setChecked(true);
}

bool ItemSetupWindow::FormActivate() {
    // Only the first activation loads. Later ones leave the fields alone, so names typed but not
    // yet saved survive a change to another window and back.
    if (!loadOnActivation_) return true;
    ShowItemNames();
    loadOnActivation_ = false;
    payFields_[2]->setFocus();
    return true;
}

void ItemSetupWindow::OnCategoryChanged() {
    // The state is 1 while the fields are being filled and 2 once they show the new category.
    ItemFormState = 1;
    ShowItemNames();
    ItemFormState = 2;
    const bool totals = categoryBox_->currentText() == U(TotalsCategoryText);
    employmentPanel_->setVisible(!totals);
    // Must follow ShowItemNames, which has just put a stored name into pay item 2. The totals have
    // no employment type, so the panel is hidden and the item gets its fixed name.
    if (totals) payFields_[1]->setText(U(TotalsItem2Name));
}

// Changes the field only; the new type is stored when the user saves.
void ItemSetupWindow::OnEmploymentTypeChosen() {
    payFields_[1]->setText(U(regularButton_->isChecked() ? RegularItem2Name : PartTimeItem2Name));
}

void ItemSetupWindow::SaveItems() {
    ItemNameTexts names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = itemEdits_[i]->text();
    // The check gives the index of an offending name, with a negative result for none. It runs
    // before anything is written, so a refusal leaves the stored names as they were.
    if (FirstNameWithDigits(names) >= 0) {
        ShowInformation(U(ItemDigitsRefusedText));
        return;
    }
    SaveCategoryItems(categoryBox_->currentText(), names, displayName_->text());
    // Said once the names and the display name are both stored.
    ShowInformation(U(ItemsSavedText));
    // Makes the main window's exit update or offer the yearly backup. It is reached only when the
    // storing has not failed.
    DataChanged = true;
}

void ItemSetupWindow::MoveFocus(QWidget* from, int step) {
    const auto n = int(focusOrder_.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (focusOrder_[size_t(i)] == from) at = i;
    if (at < 0) return;
    // Tries the other stops in turn and wraps at both ends, passing over hidden or disabled
    // widgets and the radio button that is not checked. In the totals, Down on the save button
    // (index 17) passes the hidden radio buttons at 18 and 19 and reaches 20 % 20 = 0, the
    // category box. The added n keeps the index from going negative when stepping back.
    for (int k = 1; k < n; ++k) {
        QWidget* w = focusOrder_[size_t(((at + step * k) % n + n) % n)];
        auto* radio = qobject_cast<QRadioButton*>(w);
        if (w->isVisibleTo(this) && w->isEnabled() && (!radio || radio->isChecked())) {
            w->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool ItemSetupWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Entering a field selects its whole text, so typing replaces the name.
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->selectAll();
        return WorkingWindow::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return WorkingWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool enter = isEnter(key), up = key == Qt::Key_Up, down = key == Qt::Key_Down;

    if (watched == categoryBox_) {
        if (enter || down || key == Qt::Key_Right) {
            displayName_->setFocus();
            return true;
        }
        return up;  // Up moves nowhere and leaves the category as it is
    }
    if (watched == displayName_) {
        if (enter || down) {
            payFields_[2]->setFocus();
        } else if (up) {
            categoryBox_->setFocus();
        } else {
            return false;
        }
        return true;
    }
    if (watched == saveButton_) {
        if (enter) {
            // Guarded because the call comes from an event filter and not through ConnectCommand.
            // The focus goes back to the category box even when the names were refused, ready for
            // the next category.
            Guarded([this] { SaveItems(); });
            categoryBox_->setFocus();
        } else if (up || down) {
            MoveFocus(widget, up ? -1 : 1);
        } else {
            return false;
        }
        return true;
    }
    // Remaining fields: Enter acts like Down. Other keys fall through to the false below and reach
    // the field as normal typing.
    if (qobject_cast<QLineEdit*>(watched) && (enter || up || down)) {
        if (watched == payFields_[9] && up) {
            payFields_[8]->setFocus();
        } else if (watched == deductionFields_[4] && up) {
            payFields_[9]->setFocus();
        } else {
            MoveFocus(widget, up ? -1 : 1);  // SK10 and KK11 go on to KK5 and to the save button
        }
        return true;
    }
    return false;
}

}  // namespace kestrow
