/*
 * Lets the user enter, load, store and delete the fixed monthly pay and deductions of one
 * employee. A category fills the ID list, a three-digit ID loads the name and the stored record,
 * and saving and deleting first check both. The field texts are the working data: records are
 * built from them and put back into them by field index. A changed amount regroups itself, and a
 * changed remuneration is graded by the insurance table, which fills the grades, the standard
 * amounts and, where ticked, the premiums. The flag grading_ keeps those texts from starting
 * another grading.
 */
#include "FixedPayWindow.h"

#include "Commands.h"
#include "FileUtil.h"

#include "ByteLimitedEdit.h"
#include "Codec.h"
#include "EmployeeLookup.h"
#include "FixedPayData.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "PayrollFiles.h"
#include "RecordFile.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "TextFormats.h"
#include "TitleStrip.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestrow {

namespace {

// Navy and Teal are the resting caption colours of the buttons. Red marks the button under the
// pointer, a warning in the status line and, while one of its fields has the focus, the label of
// the remuneration panel.
const QColor Navy(0, 0, 128);
const QColor Teal(0, 128, 128);
const QColor Red(255, 0, 0);
constexpr int HelpContext = 28;

// Captions by row. Rows 1 to 9 are only starting texts, which ShowItemNames replaces with the
// names of the category; rows 0 and 10 keep the text given here.
const char* const PayCaptions[11] = {"基本給", "時間手当", "家族手当", "手当１", "手当２", "手当３",
                                     "手当４", "手当５", "手当６", "手当７", "非課税通勤手当"};
// Rows 0 to 3 keep these captions, rows 4 to 10 take the names of the category in ShowItemNames.
const char* const DeductionCaptions[11] = {"健康保険", "厚生年金", "雇用保険", "所得税", "控除１", "控除２",
                                           "控除３", "控除４", "控除５", "控除６", "控除７"};

// Qt reports the main Enter key and the one on the keypad as two different keys, so both are
// tested.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// The form has to be built first, because each later step works on its widgets. The two rates are
// read here and held for OnRemunerationChanged, which computes the premiums from them.
FixedPayWindow::FixedPayWindow(MainWindow* main) : WorkingWindow(WorkingKind::FixedPay, main) {
    setObjectName(QStringLiteral("FixedPayWindow"));
    setWindowTitle(U("固定給"));
    BuildForm();
    FitToMainForm();
    ClearFields();
    ApplyFieldFont();
    {
        const QSignalBlocker quiet(categoryBox_);
        categoryBox_->setCurrentIndex(0);
    }
    healthRatePermille_ = Ini::HealthInsuranceRate();
    pensionRatePermille10_ = Ini::PensionRate();
}

// ---------------------------------------------------------------------------------------------
// Form

void FixedPayWindow::BuildForm() {
    const auto at = PlaceScaled;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* menu = new QMenu(U("固定給(&K)"), this);
    menu->setObjectName(QStringLiteral("fixedPayMenu"));
    saveAction_ = menu->addAction(U("固定給登録"));
    saveAction_->setObjectName(QStringLiteral("saveAction"));
    ConnectCommand(saveAction_, &QAction::triggered, this, &FixedPayWindow::SaveFixedPay);
    SetMergedMenu(menu);

    const TitledCanvas form = AddTitledCanvas(this, outer, U("固定給入力"), 548, 380, 28, HelpContext);
    QWidget* canvas = form.canvas;
    title_ = form.title;

    auto label = [&](QWidget* parent, const QString& caption, int x, int y, int w, int h = 21) {
        auto* l = new QLabel(caption, parent);
        at(l, x, y, w, h);
        return l;
    };

    // The employee row.
    label(canvas, U("区分"), 8, 32, 30);
    categoryBox_ = new QComboBox(canvas);
    categoryBox_->setObjectName(QStringLiteral("categoryBox"));
    categoryBox_->setEditable(true);
    categoryBox_->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer a typed category stays exactly as typed, and NoInsert keeps Enter from
    // adding it to the five entries.
    categoryBox_->setCompleter(nullptr);
    categoryBox_->lineEdit()->setMaxLength(1);
    for (int c = 1; c <= 5; ++c) categoryBox_->addItem(QString::number(c));
    at(categoryBox_, 38, 32, 44, 22);
    ConnectCommand(categoryBox_, &QComboBox::textActivated, this, &FixedPayWindow::OnCategoryChanged);
    ConnectCommand(categoryBox_->lineEdit(), &QLineEdit::textEdited, this, &FixedPayWindow::OnCategoryChanged);

    label(canvas, U("ID"), 90, 32, 20);
    idBox_ = new QComboBox(canvas);
    idBox_->setObjectName(QStringLiteral("idBox"));
    idBox_->setEditable(true);
    idBox_->setInsertPolicy(QComboBox::NoInsert);
    idBox_->setCompleter(nullptr);
    idBox_->setToolTip(U("登録済みのIDを入力して下さい"));
    at(idBox_, 110, 32, 64, 22);
    // Emitted for a choice by the user only, not for setCurrentIndex from the code. The row is
    // noted before OnIdChanged runs, so that NextEmployee can go on from it.
    connect(idBox_, &QComboBox::activated, this, [this](int index) {
        selectedId_ = index;
        Guarded([this] { OnIdChanged(); });
    });
    // A typed ID belongs to no chosen row, hence -1. The signal is silent when the code sets the
    // text, so the corrections made in OnIdChanged do not come back here.
    connect(idBox_->lineEdit(), &QLineEdit::textEdited, this, [this] {
        selectedId_ = -1;
        Guarded([this] { OnIdChanged(); });
    });

    // The byte limit is taken from the record's own name field, so it follows if the record's size
    // changes.
    fields_[EmployeeName] = new ByteLimitedEdit(NameRecord{}.name.Capacity, canvas);
    label(canvas, U("氏名"), 182, 32, 32);
    at(fields_[EmployeeName], 214, 32, 150, 22);
    fields_[EmployeeName]->setReadOnly(true);
    // Tab passes over the name, but a click still reaches it, and so does the Enter key of the ID
    // box through setFocus.
    fields_[EmployeeName]->setFocusPolicy(Qt::ClickFocus);

    label(canvas, U("時間給"), 372, 32, 46);
    fields_[HourlyWage] = new QLineEdit(canvas);
    fields_[HourlyWage]->setMaxLength(11);
    at(fields_[HourlyWage], 418, 32, 80, 22);

    state_ = new QLabel(canvas);
    state_->setObjectName(QStringLiteral("statusLine"));
    state_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    state_->setText(U("ID を入力して下さい"));
    at(state_, 8, 57, 532, 20);

    // Pay items at the left, deductions at the right.
    for (int i = 0; i < 11; ++i) {
        // One row takes 20 design pixels: row 0 lies at 80, row 1 at 100 and row 10 at 280, which
        // ends at 299, just above the buttons at 304. The two check boxes below use 80 and 100 to
        // stand beside the health and pension premiums.
        const int y = 80 + 20 * i;
        payLabels_[size_t(i)] = label(canvas, U(PayCaptions[i]), 8, y, 100, 19);
        fields_[size_t(FirstPay + i)] = new QLineEdit(canvas);
        at(fields_[size_t(FirstPay + i)], 108, y, 120, 19);
        deductionLabels_[size_t(i)] = label(canvas, U(DeductionCaptions[i]), 282, y, 100, 19);
        fields_[size_t(HealthPremium + i)] = new QLineEdit(canvas);
        at(fields_[size_t(HealthPremium + i)], 382, y, 120, 19);
    }
    healthFromTableBox_ = new QCheckBox(canvas);
    healthFromTableBox_->setObjectName(QStringLiteral("healthFromTableBox"));
    pensionFromTableBox_ = new QCheckBox(canvas);
    pensionFromTableBox_->setObjectName(QStringLiteral("pensionFromTableBox"));
    for (QCheckBox* box : {healthFromTableBox_, pensionFromTableBox_}) box->setToolTip(U("報酬月額から算定"));
    at(healthFromTableBox_, 508, 80, 20, 19);
    at(pensionFromTableBox_, 508, 100, 20, 19);
    ConnectCommand(healthFromTableBox_, &QCheckBox::clicked, this, &FixedPayWindow::OnHealthFromTableClicked);
    ConnectCommand(pensionFromTableBox_, &QCheckBox::clicked, this, &FixedPayWindow::OnPensionFromTableClicked);

    // Commands.
    auto button = [&](const char* name, const char* caption, const char* hint, const QColor& rest) {
        auto* b = new PanelButton(canvas);
        b->setObjectName(QString::fromLatin1(name));
        b->setColor(palette().color(QPalette::Button));
        b->setCaption(U(caption));
        b->setCaptionColor(rest);
        b->setHint(U(hint));
        b->setBvCtrl(false);
        b->Loaded();
        // The button and its resting colour are captured by value, because the locals and the
        // reference parameter are gone by the time the pointer arrives.
        connect(b, &PanelButton::OnEnter, b, [b] { b->setCaptionColor(Red); });
        connect(b, &PanelButton::OnExit, b, [b, rest] { b->setCaptionColor(rest); });
        return b;
    };
    saveButton_ = button("saveButton", "固定給登録", "毎月一定の固定給を登録しておきます", Navy);
    nextButton_ = button("nextButton", " NEXT ", "次のIDに移動", Navy);
    deleteButton_ = button("deleteButton", "データ削除", "表示のデータを削除", Teal);
    averageButton_ = button("averageButton", "報酬月額", "5～7月のデータから社会保険料算定", Teal);
    at(saveButton_, 8, 304, 96, 24);
    at(nextButton_, 108, 304, 72, 24);
    at(deleteButton_, 184, 304, 96, 24);
    at(averageButton_, 410, 304, 96, 24);
    ConnectCommand(saveButton_, &PanelButton::clicked, this, &FixedPayWindow::SaveFixedPay);
    ConnectCommand(nextButton_, &PanelButton::clicked, this, &FixedPayWindow::NextEmployee);
    ConnectCommand(deleteButton_, &PanelButton::clicked, this, &FixedPayWindow::DeleteFixedPay);
    ConnectCommand(averageButton_, &PanelButton::clicked, this, &FixedPayWindow::AverageMayToJuly);

    calculationBox_ = new QCheckBox(U("算定基礎計算"), canvas);
    calculationBox_->setObjectName(QStringLiteral("calculationBox"));
    at(calculationBox_, 292, 306, 112, 20);
    ConnectCommand(calculationBox_, &QCheckBox::clicked, this, &FixedPayWindow::OnCalculationToggled);

    // The standard-remuneration panel.
    remunerationPanel_ = new QFrame(canvas);
    remunerationPanel_->setObjectName(QStringLiteral("remunerationPanel"));
    static_cast<QFrame*>(remunerationPanel_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    at(remunerationPanel_, 8, 332, 532, 46);
    remunerationLabel_ = label(remunerationPanel_, U("報酬月額"), 6, 3, 60, 20);
    fields_[Remuneration] = new QLineEdit(remunerationPanel_);
    at(fields_[Remuneration], 66, 3, 96, 20);
    label(remunerationPanel_, U("標準月額（健保）"), 176, 3, 110, 20);
    fields_[HealthStandard] = new QLineEdit(remunerationPanel_);
    at(fields_[HealthStandard], 286, 3, 96, 20);
    fields_[HealthGrade] = new QLineEdit(remunerationPanel_);
    at(fields_[HealthGrade], 386, 3, 30, 20);
    label(remunerationPanel_, U("標準月額（厚年）"), 176, 24, 110, 20);
    fields_[PensionStandard] = new QLineEdit(remunerationPanel_);
    at(fields_[PensionStandard], 286, 24, 96, 20);
    fields_[PensionGrade] = new QLineEdit(remunerationPanel_);
    at(fields_[PensionGrade], 386, 24, 30, 20);
    // The standard amounts are results of the grading and cannot be typed. The grades can be
    // typed, but a change to them starts OnRemunerationChanged, which puts the grades of the table
    // back when a remuneration is present.
    fields_[HealthStandard]->setReadOnly(true);
    fields_[PensionStandard]->setReadOnly(true);
    for (int g : {HealthGrade, PensionGrade}) {
        fields_[size_t(g)]->setMaxLength(2);
        fields_[size_t(g)]->setToolTip(U("等級"));
    }
    QPalette navyText = remunerationLabel_->palette();
    navyText.setColor(QPalette::WindowText, Navy);
    remunerationLabel_->setPalette(navyText);

    // Names are given by position, so this list must keep the order of the field enumeration:
    // indexes 0 to 10 are pay, 11 to 21 deductions, and 22 is the remuneration. A field inserted
    // in one place only would shift the names of those after it.
    static const char* const fieldNames[FieldCount] = {
        "payField1", "payField2", "payField3", "payField4", "payField5", "payField6", "payField7", "payField8",
        "payField9", "payField10", "payField11", "deductionField1", "deductionField2", "deductionField3",
        "deductionField4", "deductionField5", "deductionField6", "deductionField7", "deductionField8",
        "deductionField9", "deductionField10", "deductionField11", "remunerationField", "healthStandardField",
        "pensionStandardField", "healthGradeField", "pensionGradeField", "nameField", "hourlyWageField"};
    for (int i = 0; i < FieldCount; ++i) {
        QLineEdit* f = fields_[size_t(i)];
        f->setObjectName(QString::fromLatin1(fieldNames[i]));
        // Fields before the name hold figures and are aligned right. The hourly wage comes after
        // the name and is therefore aligned separately below.
        if (i < EmployeeName) f->setAlignment(Qt::AlignRight);
        f->installEventFilter(this);
    }
    fields_[HourlyWage]->setAlignment(Qt::AlignRight);

    // Amount fields regroup their own text on every change; the remuneration and the grades grade.
    for (int i = 0; i < Remuneration; ++i) {
        // The pointer is captured by value, since each connection must keep its own field after
        // the loop has moved on. The remuneration is left out here because its own handler
        // regroups it as well.
        QLineEdit* f = fields_[size_t(i)];
        connect(f, &QLineEdit::textChanged, this, [this, f] { Guarded([&] { OnAmountChanged(f); }); });
    }
    QLineEdit* wage = fields_[HourlyWage];
    connect(wage, &QLineEdit::textChanged, this, [this, wage] { Guarded([&] { OnAmountChanged(wage); }); });
    for (int i : {Remuneration, HealthGrade, PensionGrade})
        ConnectCommand(fields_[size_t(i)], &QLineEdit::textChanged, this, &FixedPayWindow::OnRemunerationChanged);

    for (QWidget* w : std::initializer_list<QWidget*>{categoryBox_, idBox_, saveButton_, nextButton_, deleteButton_,
                                                       averageButton_, calculationBox_, healthFromTableBox_,
                                                       pensionFromTableBox_})
        w->installEventFilter(this);

    // The focus order of the window.
    focusOrder_ = {idBox_, fields_[HourlyWage]};
    // The 22 pay and deduction fields, pay first, follow the hourly wage. MoveFocus uses this same
    // list for the arrow keys and Enter, so Tab and those keys agree on the order.
    for (int i = 0; i < 22; ++i) focusOrder_.push_back(fields_[size_t(i)]);
    for (QWidget* w : std::initializer_list<QWidget*>{saveButton_, nextButton_, deleteButton_, averageButton_,
                                                       fields_[Remuneration], fields_[HealthGrade],
                                                       fields_[HealthStandard], fields_[PensionGrade],
                                                       fields_[PensionStandard], calculationBox_, categoryBox_,
                                                       healthFromTableBox_, pensionFromTableBox_})
        focusOrder_.push_back(w);
    // The order is chained in pairs from front to back, as Qt expects: each call places the second
    // widget directly after the first.
    for (size_t i = 0; i + 1 < focusOrder_.size(); ++i) setTabOrder(focusOrder_[i], focusOrder_[i + 1]);

    for (QWidget* w : std::initializer_list<QWidget*>{averageButton_, remunerationPanel_, healthFromTableBox_,
                                                       pensionFromTableBox_})
        w->setVisible(false);
}

// Width and height are scaled from 564 × 445 design pixels, and the window stands 10 pixels left
// of the centre. At scale 1 in a main window 1024 wide, left is (1024 - 564) / 2 - 10 = 220.
void FixedPayWindow::FitToMainForm() {
    const int w = Round(ScreenScale * 564);
    const int h = Round(ScreenScale * 445);
    const int left = (MainForm()->width() - w) / 2 - 10;
    SubWindow()->setGeometry(left, 0, w, h);
}

// Covers the fields up to the pension grade; the name and the hourly wage keep the font of the
// form. An empty font name likewise leaves the family as it is.
void FixedPayWindow::ApplyFieldFont() {
    for (int i = 0; i <= PensionGrade; ++i) {
        QLineEdit* f = fields_[size_t(i)];
        QFont font = f->font();
        if (!FontNameText.isEmpty()) font.setFamily(FontNameText);
        const int size = ParseAmount(FontSizeText);
        if (size > 0) font.setPointSize(size);  // an empty size text keeps the form's size
        f->setFont(font);
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

bool FixedPayWindow::FormActivate() {
    // The category goes back to the first entry on the first activation only, so later ones keep
    // the user's choice. The ID list is reloaded on each activation, while the text in the ID box
    // stays.
    if (firstActivation_) {
        firstActivation_ = false;
        const QSignalBlocker quiet(categoryBox_);
        categoryBox_->setCurrentIndex(0);
    }
    LoadIdList();
    return true;
}

// Clears from the lowest index up, and that order matters: the remuneration is emptied before the
// grades. When a grade then reports its change, OnRemunerationChanged finds no remuneration and
// returns. The other way round, clearing a grade would grade the old remuneration and fill the
// fields again.
void FixedPayWindow::ClearFields() {
    for (QLineEdit* f : fields_) f->clear();
}

// Text and colour are set together, black unless red is asked for. Callers that pass the text
// already shown use this to turn a red warning black without losing the message.
void FixedPayWindow::SetStatus(const QString& text, bool red) {
    QPalette p = state_->palette();
    p.setColor(QPalette::WindowText, red ? Red : QColor(Qt::black));
    state_->setPalette(p);
    state_->setText(text);
}

// A text that is already there is not set again, because setText would move the cursor and drop
// the selection.
void FixedPayWindow::SetFieldText(int index, const QString& text) {
    QLineEdit* f = fields_[size_t(index)];
    if (f->text() != text) f->setText(text);
}

// ---------------------------------------------------------------------------------------------
// ID list and employee

void FixedPayWindow::ShowItemNames() {
    // The key is set before the names are loaded, since LoadItemNames is given no category of its
    // own.
    CategoryKey = Codec::decode(Codec::leftBytes(QStringLiteral("区分") + categoryBox_->currentText(), 14));
    LoadItemNames();
    auto cut = [](const QString& name) { return Codec::decode(Codec::leftBytes(name, 14)); };
    for (int i = 1; i <= 9; ++i) payLabels_[size_t(i)]->setText(cut(ItemNames[size_t(i)]));
    // The deductions follow the pay items in ItemNames at an offset of 11, so deduction row 4
    // takes entry 15 and row 10 takes entry 21.
    for (int i = 4; i <= 10; ++i) deductionLabels_[size_t(i)]->setText(cut(ItemNames[size_t(11 + i)]));
}

// Rebuilds the list for the category in the box and may be given records already read, which saves
// SelectEmployee another read. An empty category leaves the list unchanged.
void FixedPayWindow::LoadIdList(const QList<InfoRecord>* infos) {
    const QString category = categoryBox_->currentText();
    if (category.isEmpty()) return;
    ShowItemNames();
    const bool leaveOut = Ini::RetiredDisplay() == QLatin1String("1");
    const QStringList ids = infos ? CategoryIdList(*infos, category, leaveOut) : CategoryIdList(category, leaveOut);
    const QSignalBlocker quiet(idBox_);
    // Clearing the box and setting index -1 both wipe the edit text, so it is kept here and put
    // back last. selectedId_ is reset because the old row number may now stand for another ID.
    const QString text = idBox_->currentText();
    idBox_->clear();
    idBox_->addItems(ids);
    idBox_->setCurrentIndex(-1);
    idBox_->setEditText(text);
    selectedId_ = -1;
}

// LoadIdList keeps the ID text, so the ID has to be emptied after it. Otherwise an ID from the
// former category would stand beside cleared fields.
void FixedPayWindow::OnCategoryChanged() {
    FileUtil::ReadScope once;  // each file the switch needs is read once
    LoadIdList();
    SetStatus(U("ID を入力して下さい"));
    {
        const QSignalBlocker quiet(idBox_);
        idBox_->setEditText(QString());
    }
    ClearFields();
    if (idBox_->isVisible() && idBox_->count() > 0) idBox_->showPopup();
}

// Runs after each edit of the ID and acts on the digits alone. Exactly three load the employee;
// with fewer, the fields stay as they are and SelectionInvalid refuses to save. A longer entry
// such as 1234 is cut to 123 and selected, so that the next key replaces it.
void FixedPayWindow::OnIdChanged() {
    state_->clear();
    QString text = DigitsOnly(idBox_->currentText());
    {
        const QSignalBlocker quiet(idBox_);
        if (idBox_->currentText() != text) idBox_->setEditText(text);
    }
    if (text.size() == 3) {
        SetStatus(QString());
        SelectEmployee();
    } else if (text.size() > 3) {
        SetStatus(U("IDは半角３桁の数字です"));
        const QSignalBlocker quiet(idBox_);
        idBox_->setEditText(text.left(3));
        idBox_->lineEdit()->selectAll();
    }
}

// Loads in a fixed order: clear, look up the name, switch to the employee's category, then read
// the pay record. Clearing first means that an unknown ID leaves no amounts of the former employee
// on the form.
void FixedPayWindow::SelectEmployee() {
    FileUtil::ReadScope once;  // each file the selection needs is read once
    SetStatus(state_->text());
    ClearFields();
    QString id = idBox_->currentText();
    if (!id.isEmpty()) {
        const QString typed = id;
        PadId3(typed, id);
        const QSignalBlocker quiet(idBox_);
        idBox_->setEditText(id);
        if (FilterIntegerText(id).size() != 3) {
            SetStatus(U("IDは半角３桁の数字です"));
            return;
        }
    }
    const QString name = LookupEmployeeName(id);
    fields_[EmployeeName]->setText(name);
    if (name.isEmpty()) {
        SetStatus(U(" ID : ") + id + U(" 社員未登録"), true);
        return;
    }
    // "Info.dat" is read once: the employee's category and, when it differs, the ID list.
    const QList<InfoRecord> infos = RecordFile::readAll<InfoRecord>(InfoFilePath());
    // The category stays empty when no record has this ID. The box is then emptied too, LoadIdList
    // returns at once, and SelectionInvalid below stops the loading and asks for a category.
    QString category;
    for (const InfoRecord& r : infos)
        if (r.id.text() == id) {
            category = r.category.text();
            break;
        }
    if (category != categoryBox_->currentText()) {
        {
            // The text is set first because a category may be missing from the five entries. When
            // it is among them, the index is moved as well, so that text and row agree.
            const QSignalBlocker quiet(categoryBox_);
            categoryBox_->setEditText(category);
            const int index = categoryBox_->findText(category);
            if (index >= 0) categoryBox_->setCurrentIndex(index);
        }
        LoadIdList(&infos);
    }
    if (SelectionInvalid()) return;
    SetStatus(QString());
    const std::optional<FixedPayRecord> record = FindFixedPayRecord(IdNumber(id));
    if (record) {
        // The values come in the order of the field enumeration, so one index serves both arrays.
        // Each setText also runs the change handler of its field.
        const FixedPayValues values = FixedPayFieldTexts(*record);
        for (int i = 0; i < FixedPayValueCount; ++i) fields_[size_t(i)]->setText(values[size_t(i)]);
        // The hourly wage is held in the record member called year.
        fields_[HourlyWage]->setText(record->year.text());
        SetStatus(U("ID  :  ") + id + U(" 固定給登録済み"));
    } else {
        SetStatus(U("ID  : ") + id + U(" 固定給未登録"));
    }
}

// Checks the category first, then the ID, and moves the focus to the box that fails. An ID needs
// three characters and a value other than zero, so 12 and 000 are both refused.
bool FixedPayWindow::SelectionInvalid() {
    SetStatus(state_->text());
    if (FilterIntegerText(categoryBox_->currentText()).isEmpty()) {
        SetStatus(U("区分を選択して下さい"));
        categoryBox_->setFocus();
        return true;
    }
    const QString id = idBox_->currentText();
    if (id.size() != 3 || ParseAmount(id) == 0) {
        SetStatus(U("ID を入力して下さい"));
        idBox_->setFocus();
        return true;
    }
    return false;
}

// An ID without a name means that SelectEmployee found no employee, so the name field serves as
// the sign of registration. An empty ID passes here, as SelectionInvalid already refuses it.
bool FixedPayWindow::EmployeeNotRegistered() {
    if (!idBox_->currentText().isEmpty() && fields_[EmployeeName]->text().isEmpty()) {
        SetStatus(U(" ID : ") + idBox_->currentText() + U(" 従業員未登録"), true);
        return true;
    }
    return false;
}

// Both checks run every time, so the red message about an unregistered employee can replace that
// of the first check.
void FixedPayWindow::OnIdEntered() {
    const bool invalid = SelectionInvalid();
    const bool unregistered = EmployeeNotRegistered();
    if (!invalid && !unregistered) SetStatus(state_->text());
}

// With the list 001, 002, 005 and 002 chosen, row 1 becomes row 2 and 005 is loaded; the next call
// stops with the message that this is the last ID. That end is found by comparing texts, so it
// also holds for a typed ID.
void FixedPayWindow::NextEmployee() {
    const int count = idBox_->count();
    if (count == 0) return;
    const QString text = idBox_->currentText();
    if (text == idBox_->itemText(count - 1)) {
        QString id = text;
        PadId3(text, id);
        SetStatus(id + U("： 区分") + categoryBox_->currentText() + U("の最終ID"), true);
        return;
    }
    SetStatus(state_->text());
    ClearFields();
    // No chosen row counts as standing before the list, so the first entry comes next.
    const int next = selectedId_ < 0 ? 0 : selectedId_ + 1;
    if (next >= count) return;
    {
        const QSignalBlocker quiet(idBox_);
        idBox_->setCurrentIndex(next);
    }
    // Setting the index from the code emits no activated signal, so the row is noted and
    // OnIdChanged called by hand. The row must be set before the call, because a change of
    // category in it resets selectedId_ to -1.
    selectedId_ = next;
    OnIdChanged();
    fields_[HourlyWage]->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Saving and deleting

void FixedPayWindow::SaveFixedPay() {
    const bool invalid = SelectionInvalid();
    const bool unregistered = EmployeeNotRegistered();
    if (invalid || unregistered) return;
    // The record holds four digits of the wage: a longer one is refused instead of being cut.
    if (!HourlyWageFits(fields_[HourlyWage]->text())) {
        ShowInformation(U(HourlyWageTooLongText));
        fields_[HourlyWage]->setFocus();
        return;
    }
    SetStatus(state_->text());
    FixedPayValues values;
    for (int i = 0; i < FixedPayValueCount; ++i) {
        // A lone 0 is emptied on the form and stored as an empty value, so zero and nothing
        // entered look the same when the record is loaded again.
        if (fields_[size_t(i)]->text() == QLatin1String("0")) fields_[size_t(i)]->clear();
        values[size_t(i)] = fields_[size_t(i)]->text();
    }
    const FixedPayRecord record =
        BuildFixedPayRecord(categoryBox_->currentText(), idBox_->currentText(), values, fields_[HourlyWage]->text());
    // When the record is not written, the method ends without the success message and DataChanged
    // keeps its value.
    if (!SaveFixedPayRecord(record)) return;
    SetStatus(U("固定給登録完了"));
    idBox_->setFocus();
    DataChanged = true;
}

void FixedPayWindow::DeleteFixedPay() {
    const bool invalid = SelectionInvalid();
    const bool unregistered = EmployeeNotRegistered();
    if (invalid || unregistered) return;
    SetStatus(state_->text());
    // Cancelling leaves both the stored record and the fields as they are.
    if (!ConfirmOkCancel(fields_[EmployeeName]->text() + U("殿 の固定給データを削除してもよろしいですか？"))) return;
    if (DeleteFixedPayRecord(IdNumber(idBox_->currentText()))) {
        for (int i = 0; i < FixedPayValueCount; ++i) fields_[size_t(i)]->clear();
        SetStatus(U("削除完了"));
        DataChanged = true;
    } else {
        ShowInformation(U("削除するデータはありません"));
    }
}

// ---------------------------------------------------------------------------------------------
// Amounts and the standard monthly remuneration

void FixedPayWindow::OnAmountChanged(QLineEdit* field) {
    // Setting the regrouped text calls this method again through textChanged; the calls end once
    // ReformatAmount returns the text unchanged. The cursor goes to the end, because added
    // separators move the position it had.
    const QString text = ReformatAmount(field->text());
    if (text != field->text()) field->setText(text);
    field->setCursorPosition(int(field->text().size()));
}

// Grades an amount, keeps the factors and the standard amount for the premium calculations, and
// writes both grades. Returns nothing when there is no table.
std::optional<Grading> FixedPayWindow::StandardRemuneration(int32_t remuneration) {
    // The outer level tells whether loading was tried, the inner one whether it succeeded. A
    // missing file is thus reported once per window and not looked for again at each key press.
    if (!table_) {
        table_ = InsuranceTable::Load(InsuranceFilePath());
        if (!*table_) ShowInformation(InsuranceFileName + U(" がありません"));
    }
    if (!*table_) return std::nullopt;
    const Grading g = kestrow::StandardRemuneration(**table_, remuneration);
    // A grading that brings no factor leaves the former one in place, whereas the standard amount
    // is replaced every time.
    if (g.healthFactor) healthFactor_ = *g.healthFactor;
    if (g.pensionFactor) pensionFactor_ = *g.pensionFactor;
    standardAmount_ = g.standardAmount;
    // The former state is kept because this runs both inside a remuneration change, with the flag
    // set, and from the check boxes, with it clear. Restoring it, instead of clearing it, keeps
    // the outer run protected.
    const bool wasGrading = grading_;
    grading_ = true;
    // The comparison must come before the grades are written, as afterwards they would always be
    // equal.
    const bool changed = fields_[HealthGrade]->text() != QString::number(g.grade) ||
                         fields_[PensionGrade]->text() != g.pensionGrade;
    SetFieldText(HealthGrade, QString::number(g.grade));
    SetFieldText(PensionGrade, g.pensionGrade);
    grading_ = wasGrading;
    // Outside a remuneration change, new grade texts bring the premiums of the rates up to date.
    if (changed && !grading_) OnRemunerationChanged();
    return g;
}

void FixedPayWindow::OnRemunerationChanged() {
    if (grading_) return;  // the texts set by this run change nothing further
    QLineEdit* field = fields_[Remuneration];
    if (field->text().isEmpty()) return;
    grading_ = true;
    // Clears the flag on each way out, early returns and exceptions included. If it stayed set,
    // later changes would no longer be graded.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{grading_};
    SetFieldText(Remuneration, ReformatAmount(field->text()));
    field->setCursorPosition(int(field->text().size()));
    const int32_t r = ParseAmount(field->text());
    // A zero amount is not graded, so the grades, standard amounts and premiums stay as they were.
    if (r == 0) return;
    const std::optional<Grading> g = StandardRemuneration(r);
    if (!g) return;  // without the table the premium fields stay as they are
    const int32_t h = g->healthStandard();
    // Only a ticked premium is overwritten, which keeps amounts entered by hand. Health takes the
    // standard from the grading just returned, pension the standardAmount_ that
    // StandardRemuneration stored above.
    if (healthFromTableBox_->isChecked())
        SetFieldText(HealthPremium, FormatThousands(HealthPremiumFromRate(h, healthRatePermille_)));
    if (pensionFromTableBox_->isChecked())
        SetFieldText(PensionPremium, FormatThousands(PensionPremiumFromRate(standardAmount_, pensionRatePermille10_)));
    SetFieldText(PensionStandard, FormatThousands(Round(double(standardAmount_))));
    SetFieldText(HealthStandard, FormatThousands(h));
}

// Here the premium comes from the factor of the table, not from the rate. If the grades are new,
// StandardRemuneration first runs OnRemunerationChanged, which writes the premium of the rate, and
// the last line then replaces it. Unticking returns early and leaves the premium alone.
void FixedPayWindow::OnHealthFromTableClicked() {
    const QString text = fields_[Remuneration]->text();
    if (text.isEmpty()) return;
    const int32_t r = ParseAmount(text);
    if (r == 0 || !healthFromTableBox_->isChecked()) return;
    const std::optional<Grading> g = StandardRemuneration(r);
    if (!g) return;
    SetFieldText(HealthPremium, FormatThousands(PremiumFromFactor(g->healthStandard(), healthFactor_)));
}

void FixedPayWindow::OnPensionFromTableClicked() {
    const QString text = fields_[Remuneration]->text();
    if (text.isEmpty()) return;
    const int32_t r = ParseAmount(text);
    if (r == 0) return;
    const std::optional<Grading> g = StandardRemuneration(r);
    // The box is tested after the grading, so unticking it still brings the grades up to date and
    // only leaves the pension premium as it is.
    if (!g || !pensionFromTableBox_->isChecked()) return;
    SetFieldText(PensionPremium, FormatThousands(PremiumFromFactor(standardAmount_, pensionFactor_)));
}

// Shows or hides the same four widgets that BuildForm hides at the start. Hiding changes neither
// the ticks nor the texts, so they are still there when the panel is shown again.
void FixedPayWindow::OnCalculationToggled() {
    const bool shown = calculationBox_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{averageButton_, remunerationPanel_, healthFromTableBox_,
                                                       pensionFromTableBox_})
        w->setVisible(shown);
}

void FixedPayWindow::AverageMayToJuly() {
    const QString id = idBox_->currentText();
    if (id.isEmpty()) return;
    const std::optional<int32_t> average = MayToJulyAverage(YearText, ParseAmount(id));
    if (!average) {
        ShowInformation(U("データがありません"));
        return;
    }
    // The new text sets off OnRemunerationChanged, which does the grading, so nothing more is
    // called here.
    fields_[Remuneration]->setText(FormatThousands(*average));
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

void FixedPayWindow::MoveFocus(QWidget* from, int step) {
    const auto n = int(focusOrder_.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (focusOrder_[size_t(i)] == from) at = i;
    if (at < 0) return;
    for (int k = 1; k < n; ++k) {
        // The remainder of a negative number is negative in C++, so the length is added before the
        // second remainder. With 37 entries, -1 becomes 36 and the walk goes round to the end.
        QWidget* w = focusOrder_[size_t(((at + step * k) % n + n) % n)];
        if (w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Focus events are acted on but still passed to the base class. Key presses are settled here: true
// swallows the key, false leaves it to the widget.
bool FixedPayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == idBox_) Guarded([this] { OnIdEntered(); });
        for (int i = 0; i < FieldCount; ++i) {
            if (watched != fields_[size_t(i)]) continue;
            // Entering any field of the panel regroups the remuneration and turns its label red
            // until the focus leaves. The other fields are selected whole, so typing replaces
            // them; the name is excepted.
            if (i >= Remuneration && i <= PensionGrade) {
                Guarded([this] {
                    SetFieldText(Remuneration, ReformatAmount(fields_[Remuneration]->text()));
                    fields_[Remuneration]->setCursorPosition(int(fields_[Remuneration]->text().size()));
                });
                QPalette p = remunerationLabel_->palette();
                p.setColor(QPalette::WindowText, Red);
                remunerationLabel_->setPalette(p);
            } else if (i != EmployeeName) {
                fields_[size_t(i)]->selectAll();
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = Remuneration; i <= PensionGrade; ++i)
            if (watched == fields_[size_t(i)]) {
                QPalette p = remunerationLabel_->palette();
                p.setColor(QPalette::WindowText, Navy);
                remunerationLabel_->setPalette(p);
            }
    }
    if (event->type() != QEvent::KeyPress) return WorkingWindow::eventFilter(watched, event);

    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool up = key == Qt::Key_Up, down = key == Qt::Key_Down, enter = isEnter(key);

    if (watched == categoryBox_) {
        if (key == Qt::Key_Right) {
            idBox_->setFocus();
            return true;
        }
        return false;
    }
    if (watched == idBox_) {
        if (enter && !idBox_->currentText().isEmpty()) {
            fields_[EmployeeName]->setFocus();
            return true;
        }
        // Left and Right leave the ID box, so they do not move the cursor within the ID.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            (key == Qt::Key_Left ? static_cast<QWidget*>(categoryBox_) : fields_[HourlyWage])->setFocus();
            return true;
        }
        return false;
    }
    if (watched == fields_[HourlyWage]) {
        if (enter || down) {
            fields_[FirstPay]->setFocus();
            return true;
        }
        if (up) {
            idBox_->setFocus();
            return true;
        }
        return false;
    }
    if (watched == fields_[EmployeeName]) {
        if (enter) {
            fields_[HourlyWage]->setFocus();
            return true;
        }
        return false;
    }
    // The name and the hourly wage were dealt with above because they are not reached by this
    // range. Enter and Down go forward, Up goes back.
    for (int i = 0; i <= PensionGrade; ++i) {
        if (watched != fields_[size_t(i)]) continue;
        if (enter || down || up) {
            MoveFocus(widget, up ? -1 : 1);
            return true;
        }
        return false;
    }
    if (watched == saveButton_) {
        if (enter) {
            Guarded([this] { SaveFixedPay(); });
            // Replaces the focus set inside SaveFixedPay. Enter therefore leads from saving to
            // NEXT and from there to the ID box, so one employee after another can be handled from
            // the keyboard.
            nextButton_->setFocus();
        } else if (up) {
            fields_[size_t(HealthPremium + 6)]->setFocus();
        } else if (down) {
            nextButton_->setFocus();
        } else {
            return false;
        }
        return true;
    }
    if (watched == nextButton_) {
        if (enter) {
            Guarded([this] { NextEmployee(); });
            idBox_->setFocus();
        } else if (up) {
            saveButton_->setFocus();
        } else if (down) {
            // The key is swallowed even when the button is hidden, and the focus then stays where
            // it is.
            if (averageButton_->isVisibleTo(this)) averageButton_->setFocus();
        } else {
            return false;
        }
        return true;
    }
    if (watched == deleteButton_) {
        if (enter) {
            Guarded([this] { DeleteFixedPay(); });
            idBox_->setFocus();
        } else if (up) {
            if (remunerationPanel_->isVisibleTo(this)) fields_[Remuneration]->setFocus();
        } else if (down) {
            categoryBox_->setFocus();
        } else {
            return false;
        }
        return true;
    }
    if (watched == averageButton_) {
        if (enter) {
            Guarded([this] { AverageMayToJuly(); });
            // Goes on to the tenth deduction field, whatever the calculation gave.
            fields_[size_t(HealthPremium + 9)]->setFocus();
            return true;
        }
        if (up || down) {
            MoveFocus(widget, up ? -1 : 1);
            return true;
        }
    }
    return false;
}

}  // namespace kestrow
