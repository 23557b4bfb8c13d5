/*
 * Builds a fixed-size box with year, month and category fields, three kind buttons and two
 * parallel lists, and fills the lists through list_. The constructor sets the starting texts
 * without listing; the first window activation then starts the listing. User changes and
 * activations go through RelistCommand, which runs Relist under Guarded and records the outcome in
 * failed_. Relist reads the texts and the checked kind, has list_ do the reading and copies the
 * result to the screen. The event handler uses failed_ to skip one activation after an error.
 */
#include "LabourInsuranceDialog.h"

#include "Commands.h"
#include "Globals.h"
#include "Glyphs.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "ShadowLabel.h"
#include "TextFormats.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>

namespace kestrow {

namespace {

// Size in design units, multiplied by ScreenScale in the constructor: at a scale of 1.25 the box
// becomes 485 by 500.
constexpr int DesignWidth = 388;
constexpr int DesignHeight = 400;

// An editable box whose text is typed with the input method switched off.
QComboBox* makeBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // NoInsert keeps typed text from being added to the choices, and without a completer a typed
    // "1" is not extended to a longer entry while each keystroke already starts a listing.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // Enough for the longest fixed list, the month box: 12 months, 5 bonuses and one blank make 18
    // rows.
    box->setMaxVisibleItems(18);
    QLineEdit* edit = box->lineEdit();
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    return box;
}

}  // namespace

LabourInsuranceDialog::LabourInsuranceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RHokenF"));
    setWindowTitle(U("労働保険"));
    BuildForm();

    const QSize size(Round(DesignWidth * ScreenScale), Round(DesignHeight * ScreenScale));
    setFixedSize(size);
    // Centred on the screen of the parent, not on the parent window itself; without a parent the
    // primary screen is used.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }

    // Texts set here list nothing; the activation that shows the box lists.
    QString month = CurrentMonthText;
    // The list entries have no leading zero, so "03" must become "3" to be found; "10" stays as it
    // is.
    if (month.startsWith(QLatin1Char('0'))) month.remove(0, 1);
    monthBox_->setCurrentIndex(monthBox_->findText(month, Qt::MatchExactly));
    // findText gives -1 for a text that is not among the entries, which leaves the box without a
    // choice; the text is then put in as if typed, so it still shows. The year below is handled
    // the same way.
    if (monthBox_->currentIndex() < 0) monthBox_->setEditText(month);
    for (int year = FirstDataYear; year <= LastDataYear(); ++year) yearBox_->addItem(QString::number(year));
    yearBox_->setCurrentIndex(yearBox_->findText(CurrentYearText, Qt::MatchExactly));
    if (yearBox_->currentIndex() < 0) yearBox_->setEditText(CurrentYearText);
    categoryBox_->setCurrentIndex(categoryBox_->findText(QStringLiteral("1"), Qt::MatchExactly));
}

void LabourInsuranceDialog::BuildForm() {
    const auto at = PlaceScaled;
    auto label = [&](QWidget* parent, const char* text, int x, int y, int width) {
        auto* l = new QLabel(U(text), parent);
        at(l, x, y, width, 16);
        return l;
    };

    title_ = new ShadowLabel(this);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->setCaption(U("労働保険データ"));
    at(title_, 12, 8, 200, 30);

    closeButton_ = new PanelButton(this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setColor(palette().color(QPalette::Button));
    closeButton_->setHint(U("閉じる"));
    closeButton_->setGlyph(Glyph(GlyphId::Exit));
    closeButton_->Loaded();
    at(closeButton_, 330, 8, 40, 30);
    connect(closeButton_, &PanelButton::clicked, this, &QDialog::close);

    label(this, "年", 12, 48, 60);
    yearBox_ = makeBox(this, "yearBox");
    at(yearBox_, 12, 64, 76, 22);
    label(this, "月", 96, 48, 60);
    monthBox_ = makeBox(this, "monthBox");
    for (int m = 1; m <= 12; ++m) monthBox_->addItem(QString::number(m));
    for (int b = 1; b <= 5; ++b) monthBox_->addItem(U("賞与") + QString::number(b));
    monthBox_->addItem(QString());
    at(monthBox_, 96, 64, 76, 22);
    label(this, "区分", 180, 48, 60);
    categoryBox_ = makeBox(this, "categoryBox");
    for (int c = 1; c <= 5; ++c) categoryBox_->addItem(QString::number(c));
    at(categoryBox_, 180, 64, 52, 22);

    // The three buttons share this panel as parent, which makes them mutually exclusive;
    // CheckedKind relies on that. Their coordinates count from the panel's corner.
    auto* kinds = new QFrame(this);
    kinds->setObjectName(QStringLiteral("kindPanel"));
    kinds->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    at(kinds, 246, 44, 124, 70);
    auto radio = [&](const char* name, const char* caption, int y) {
        auto* b = new QRadioButton(U(caption), kinds);
        b->setObjectName(QString::fromLatin1(name));
        at(b, 8, y, 110, 20);
        return b;
    };
    employmentButton_ = radio("employmentButton", "雇用保険", 4);
    accidentButton_ = radio("accidentButton", "労災保険", 24);
    elderlyButton_ = radio("elderlyButton", "高年齢者", 44);
    employmentButton_->setChecked(true);

    label(this, "登録済み ID・氏名", 12, 118, 200);
    idList_ = new QListWidget(this);
    idList_->setObjectName(QStringLiteral("idList"));
    at(idList_, 12, 136, 64, 196);
    nameList_ = new QListWidget(this);
    nameList_->setObjectName(QStringLiteral("nameList"));
    at(nameList_, 80, 136, 290, 196);

    auto* countPanel = new QFrame(this);
    countPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    at(countPanel, 206, 340, 164, 24);
    label(countPanel, "登録人数：", 6, 4, 80);
    countLabel_ = new QLabel(QStringLiteral("0"), countPanel);
    countLabel_->setObjectName(QStringLiteral("countLabel"));
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    at(countLabel_, 84, 4, 50, 16);
    label(countPanel, "人", 140, 4, 18);

    setTabOrder(yearBox_, monthBox_);
    setTabOrder(monthBox_, categoryBox_);
    setTabOrder(categoryBox_, employmentButton_);

    // A choice from a list or a typed change of a box, and a click on a kind, list again.
    for (QComboBox* box : {yearBox_, monthBox_, categoryBox_}) {
        // Both signals come from user action alone, so setCurrentIndex and setEditText in the
        // constructor do not start a listing.
        connect(box, &QComboBox::activated, this, &LabourInsuranceDialog::RelistCommand);
        connect(box->lineEdit(), &QLineEdit::textEdited, this, &LabourInsuranceDialog::RelistCommand);
    }
    for (QRadioButton* b : {employmentButton_, accidentButton_, elderlyButton_})
        connect(b, &QRadioButton::clicked, this, &LabourInsuranceDialog::RelistCommand);
}

// Employment is the fallback, so it needs no test of its own.
LabourInsuranceKind LabourInsuranceDialog::CheckedKind() const {
    if (accidentButton_->isChecked()) return LabourInsuranceKind::Accident;
    if (elderlyButton_->isChecked()) return LabourInsuranceKind::Elderly;
    return LabourInsuranceKind::Employment;
}

void LabourInsuranceDialog::Relist() {
    const QString year = yearBox_->currentText();
    const QString month = monthBox_->currentText();
    const QString category = categoryBox_->currentText();
    // Texts that CanList refuses leave the lists and the count as they were, because the guard
    // that redraws is not yet set up.
    if (!LabourInsuranceList::CanList(year, month, category)) return;
    // The lists show what the list holds, emptied also when reading fails; the count only changes
    // when the listing ran to its end.
    const auto show = qScopeGuard([this] { ShowEntries(); });
    // If this throws, the count line is skipped, the scope guard still redraws the lists, and the
    // exception goes on to the caller.
    list_.Relist(year, month, category, CheckedKind());
    countLabel_->setText(QString::number(list_.Count()));
}

// Both lists are filled in one pass, so a row number means the same employee in each.
void LabourInsuranceDialog::ShowEntries() {
    idList_->clear();
    nameList_->clear();
    for (const LabourInsuranceList::Entry& e : list_.Entries()) {
        idList_->addItem(e.id);
        nameList_->addItem(e.name);
    }
}

// Each run overwrites failed_, so a successful listing also clears an earlier failure.
void LabourInsuranceDialog::RelistCommand() { failed_ = !Guarded([this] { Relist(); }); }

bool LabourInsuranceDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (failed_) {
            // Uses up the flag: after a failed listing the next activation lists nothing, and the
            // one after it lists again.
            failed_ = false;
        } else {
            RelistCommand();
        }
    }
    return QDialog::event(event);
}

}  // namespace kestrow
