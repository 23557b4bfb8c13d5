/*
 * The salary entry window owns the controls and leaves the payroll work to free routines that take
 * a mirror of them, form_. A step is usually a round trip: ToForm copies the controls into form_,
 * a routine changes form_, and FromForm writes it back and moves the focus. RunEntry packs this
 * trip for the selections, while the commands and several field handlers spell it out. Box and
 * field signals reach their handlers through Guarded; keys and focus changes come in through
 * eventFilter. The flags routineFocus_ and bouncing_ tell that filter which focus moves are the
 * program's own, so they have to be set before the focus moves.
 */
#include "SalaryWindow.h"

#include "Codec.h"
#include "DataTableCalculators.h"  // the hand-off
#include "FileUtil.h"
#include "Globals.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "PanelButton.h"
#include "PayrollFiles.h"  // the years of the year box
#include "SalaryEntry.h"
#include "SalaryRecords.h"
#include "Settings.h"
#include "ShadowLabel.h"
#include "TextFormats.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QValidator>

namespace kestrow {

using namespace SalaryField;

namespace {

// Caption colours of the command buttons. UpdateButtonCaption picks Gray for a disabled button,
// Red for the focused one and Navy or Teal otherwise; Red also marks the status line and the label
// for missing labour data.
const QColor Navy(0, 0, 128);
const QColor Teal(0, 128, 128);
const QColor Red(255, 0, 0);
const QColor Gray(128, 128, 128);

// Amount fields: their text is regrouped on every change.
bool IsAmountField(int k) { return (k >= 1 && k <= TaxableAmount) || k == PreviousTaxable; }

// Refuses typing that would make the text longer than the field's limit; texts the program sets
// are not checked (a regrouped amount may be longer), and a longer text can still be shortened.
class LengthLimit : public QValidator {
public:
    // The edit is the parent of its validator as well as its subject. setValidator does not take
    // ownership, so the parent is what deletes the validator, and edit_ stays valid for as long as
    // the validator is in use.
    LengthLimit(int limit, QLineEdit* edit) : QValidator(edit), limit_(limit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        return input.size() <= limit_ || input.size() < edit_->text().size() ? Acceptable : Invalid;
    }

private:
    int limit_;
    QLineEdit* edit_;
};

// The picture of the window: a yen sign on a coin.
QPixmap PicturePixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 215, 0));
    p.setPen(QPen(QColor(160, 120, 0), 2));
    // The circle is inset by 2 because the pen is 2 wide and draws 1 pixel outside the rectangle.
    // At size 34 the rectangle runs from 2 to 32 and the outline reaches from 1 to 33, so nothing
    // is cut off at the edge.
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    QFont f = p.font();
    f.setBold(true);
    // Integer arithmetic: a size of 34 gives 34 * 6 / 10 = 20 pixels. Dividing first would give 34
    // / 10 * 6 = 18.
    f.setPixelSize(size * 6 / 10);
    p.setFont(f);
    p.setPen(QColor(120, 80, 0));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, U("¥"));
    return pm;
}

}  // namespace

// The order of the build steps matters: menus, tab order and handlers all use the control pointers
// that BuildControls sets. The boxes are filled after the handlers are connected, which starts no
// handler, since activated and textEdited are sent for the user's actions and not for the
// program's. No month is loaded here; that is left to FormActivate.
SalaryWindow::SalaryWindow(MainWindow* main) : WorkingWindow(WorkingKind::SalaryEntry, main) {
    setObjectName(QStringLiteral("SalaryWindow"));
    setWindowTitle(U("給与入力"));
    setAttribute(Qt::WA_AlwaysShowToolTips);  // hints are shown application-wide
    // A settings file that cannot be read gives every read of the opening (up to the end of the
    // first activation) its default and is named once.
    openingDefaults_ = std::make_unique<UnreadableIniGivesDefaults>();

    BuildControls();
    BuildMenus();
    SetTabOrder();
    ConnectHandlers();
    FitToMainForm();

    // Both ends are included. The list is also the check of a typed year: ChosenYear accepts a
    // text that is found in it and nothing else.
    for (int year = FirstDataYear; year <= LastDataYear(); ++year) yearBox_->addItem(QString::number(year));
    ApplyFieldFont();
    SetSaveEnabled(false);
    {
        const QSignalBlocker quietYear(yearBox_);
        const QSignalBlocker quietMonth(monthBox_);
        // findText gives -1 for a year that is not in the list, and an index of -1 empties the
        // box, so the text is then put in by hand. Such a year is shown, but ChosenYear still
        // reports it as not chosen.
        yearBox_->setCurrentIndex(yearBox_->findText(CurrentYearText));
        if (yearBox_->currentIndex() < 0) yearBox_->setEditText(CurrentYearText);
        // The conversion to a number and back drops a leading zero, because the list holds "3" and
        // not "03". A text that is not a number becomes 0, which is not in the list, and leaves
        // the month box without an entry.
        const QString month = QString::number(CurrentMonthText.toInt());
        monthBox_->setCurrentIndex(monthBox_->findText(month));
    }
    YearText = yearBox_->currentText().left(4);
    form_.panelMonthKind = monthBox_->currentText();
    // While a question is open over a loaded month, the window shows it.
    form_.showWhileAsking = [this](const SalaryEntryForm&) { ShowForm(); };
    {
        const QSignalBlocker quiet(categoryBox_);
        categoryBox_->setCurrentIndex(categoryBox_->findText(QStringLiteral("1")));
    }
    overtimeAutoBox->setToolTip(U("時間外手当の自動計算"));
    SetWorkData(WorkDataSetting(), /*opening=*/true);
    SetMergedMenu(windowMenu_);
}

SalaryWindow::~SalaryWindow() = default;  // the merged menu goes with its action

// ---------------------------------------------------------------------------------------------
// Controls

void SalaryWindow::BuildControls() {
    // Positions are written in design units, and "at" scales each of the four numbers by itself.
    // With a scale of 1.5, at(8, 60, 62, 22) becomes 12, 90, 93, 33. Children of a panel use the
    // same units, counted from the panel's own corner.
    const double s = ScreenScale;
    auto at = [s](int x, int y, int w, int h) { return QRect(Round(x * s), Round(y * s), Round(w * s), Round(h * s)); };
    auto label = [&](QWidget* parent, const QString& text, const QRect& r, const char* name = nullptr) {
        auto* l = new QLabel(text, parent);
        if (name) l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        return l;
    };
    auto combo = [&](const char* name, const QRect& r, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        if (editable) {
            // With the default policy Enter would add the typed text to the list, and ChosenYear
            // would then take it for a valid year. The default completer would fill in the rest of
            // an entry during typing, so that the box would hold characters the user has not
            // typed.
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
        }
        c->setGeometry(r);
        return c;
    };
    auto check = [&](QWidget* parent, const char* name, const QString& caption, const QString& hint, bool ticked,
                     const QRect& r) {
        auto* b = new QCheckBox(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setChecked(ticked);
        b->setGeometry(r);
        return b;
    };
    auto button = [&](const char* name, const QString& caption, const QString& hint, const QColor& color,
                      const QRect& r) {
        auto* b = new PanelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setHint(hint);
        b->setCaptionColor(color);
        b->setBvCtrl(false);
        b->Loaded();
        b->setGeometry(r);
        return b;
    };
    // The number k ties a field together: the edit is stored in fields_ under it, and Field(k),
    // form_.field(k) and KeyPressed go by the same number. BuildMenus, ConnectHandlers and ToForm
    // run through the numbers from 1 to Count, so a new number needs its edit made in
    // BuildControls before they run. at() throws for a number that fields_ has no place for.
    auto field = [&](QWidget* parent, int k, const char* name, const QRect& r) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(r);
        if (IsAmountField(k)) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if ((k >= 1 && k <= Overtime) || k == PreviousTaxable) e->setValidator(new LengthLimit(10, e));
        // This turns off the edit's own cut and paste menu and makes it send
        // customContextMenuRequested, which BuildMenus answers with the window's menu.
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        fields_.at(static_cast<size_t>(k)) = e;
        return e;
    };

    // Title and selections.
    title_ = new ShadowLabel(this);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->setCaption(U("給与入力"));
    title_->setGeometry(at(8, 8, 112, 30));
    label(this, U("年"), at(128, 4, 60, 14));
    yearBox_ = combo("yearBox", at(128, 18, 62, 22), true);
    label(this, U("月"), at(196, 4, 60, 14));
    monthBox_ = combo("monthBox", at(196, 18, 70, 22), true);
    // The texts of this list are used as values, not just shown. IsYearEnd compares the box with
    // the last entry added here, and IsBonusMonth looks for the first character of the five bonus
    // entries, so a change of wording has to be made in those two methods as well.
    for (int m = 1; m <= 12; ++m) monthBox_->addItem(QString::number(m));
    for (int b = 1; b <= 5; ++b) monthBox_->addItem(U("賞与") + QString::number(b));
    monthBox_->addItem(U("年調"));
    label(this, U("区分"), at(272, 4, 40, 14));
    categoryBox_ = combo("categoryBox", at(272, 18, 42, 22), true);
    for (int c = 1; c <= 5; ++c) categoryBox_->addItem(QString::number(c));
    label(this, U("ID"), at(320, 4, 40, 14));
    idBox_ = combo("idBox", at(320, 18, 60, 22), true);
    idBox_->setToolTip(U("登録済みのIDを入力して下さい"));
    label(this, U("区分登録名"), at(388, 4, 120, 14), "categoryNameLabel");
    field(this, CategoryName, "categoryNameField", at(388, 18, 124, 22));
    label(this, U("氏名"), at(518, 4, 150, 14), "employeeNameLabel");
    field(this, EmployeeName, "employeeNameField", at(518, 18, 158, 22));
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setPixmap(PicturePixmap(Round(34 * s)));
    picture_->setGeometry(at(688, 6, 36, 36));
    // A QLabel has no click signal, so the picture's mouse events are caught in eventFilter, where
    // the right button opens the user information.
    picture_->installEventFilter(this);

    // Overtime, hourly wage, dependants and the automatic calculations.
    label(this, U("時間外労働"), at(8, 46, 80, 14), "overtimeLabel");
    field(this, Overtime, "overtimeField", at(8, 60, 62, 22));
    overtimeAutoBox = check(this, "overtimeAutoBox", QString(), QString(), true, at(74, 63, 18, 16));
    label(this, U("時間給"), at(100, 46, 64, 14), "hourlyWageLabel");
    field(this, HourlyWage, "hourlyWageField", at(100, 60, 64, 22))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(this, U("扶養家族"), at(170, 46, 60, 14), "dependantsLabel");
    field(this, Dependants, "dependantsField", at(170, 60, 44, 22))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    autoPanel_ = new QFrame(this);
    autoPanel_->setObjectName(QStringLiteral("autoPanel"));
    autoPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    autoPanel_->setToolTip(U("チェックを入れておくと計算時に自動で値が入ります"));
    autoPanel_->setGeometry(at(222, 42, 170, 36));
    label(autoPanel_, U("自動計算　"), at(6, 2, 100, 14), "autoLabel");
    employmentAutoBox = check(autoPanel_, "employmentAutoBox", U("雇用保険"), QString(), true, at(6, 16, 80, 18));
    taxAutoBox = check(autoPanel_, "taxAutoBox", U("所得税"), QString(), true, at(90, 16, 74, 18));

    fixedPayBoxPanel_ = new QFrame(this);
    fixedPayBoxPanel_->setObjectName(QStringLiteral("fixedPayBoxPanel"));
    fixedPayBoxPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fixedPayBoxPanel_->setToolTip(U("固定給を使用"));
    fixedPayBoxPanel_->setGeometry(at(398, 42, 80, 36));
    fixedPayBox = check(fixedPayBoxPanel_, "fixedPayBox", U("固定給"), U("固定給データを使う"), true, at(6, 9, 70, 18));
    timeCardBox = check(this, "timeCardBox", U("QLB"), U("Quillobrastenのデータを取り込みます"), false, at(486, 51, 56, 20));
    workDataBox = check(this, "workDataBox", U("勤務データ"), U("勤務データの採用"), false, at(546, 54, 90, 20));
    // The box stays out of sight, but SetWorkData still keeps its tick equal to the setting.
    workDataBox->hide();

    // Pay items and deductions.
    const int top = 94;
    const int pitch = 24;
    // Each pass builds one row with two fields: number i + 1 on the left and HealthInsurance + i
    // on the right. Row 0 lies at y = 94 and holds fields 1 and HealthInsurance; row 11 lies at 94
    // + 11 * 24 = 358 and holds the two totals, which is why its object names differ. Other parts
    // rely on this numbering, such as SetTabOrder, which takes the first eleven of each column and
    // leaves the totals out.
    for (int i = 0; i < 12; ++i) {
        const int y = top + i * pitch;
        const int payField = i + 1;
        const int deductionField = HealthInsurance + i;
        payLabels_.at(size_t(i)) = label(this, QString(), at(8, y + 3, 104, 16), nullptr);
        payLabels_.at(size_t(i))->setObjectName(QStringLiteral("payLabel%1").arg(i + 1));
        payLabels_.at(size_t(i))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field(this, payField, "", at(116, y, 104, 22))
            ->setObjectName(i < 11 ? QStringLiteral("payField%1").arg(i + 1) : QStringLiteral("payTotalField"));
        deductionLabels_.at(size_t(i)) = label(this, QString(), at(228, y + 3, 104, 16), nullptr);
        deductionLabels_.at(size_t(i))->setObjectName(QStringLiteral("deductionLabel%1").arg(i + 1));
        deductionLabels_.at(size_t(i))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field(this, deductionField, "", at(336, y, 104, 22))
            ->setObjectName(i < 11 ? QStringLiteral("deductionField%1").arg(i + 1) : QStringLiteral("deductionTotalField"));
    }
    // Just the rows with a fixed meaning get their caption here. The others are filled by ShowForm
    // from the item names in form_, starting at row 2 on the pay side and at row 4 on the
    // deduction side. Moving a fixed row means changing those offsets in both ToForm and ShowForm.
    payLabels_[0]->setText(U("基本給"));
    payLabels_[1]->setText(U("時間手当"));
    payLabels_[10]->setText(U("非課税通勤手当"));
    payLabels_[10]->setToolTip(U("通勤手当：課税控除対象です"));
    payLabels_[11]->setText(U("《支給額合計》"));
    deductionLabels_[0]->setText(U("健康保険"));
    deductionLabels_[1]->setText(U("厚生年金"));
    deductionLabels_[2]->setText(U("雇用保険"));
    deductionLabels_[3]->setText(U("所得税"));
    deductionLabels_[11]->setText(U("《控除額合計》"));

    // The insured boxes beside the premiums, the bonus premiums and the labour-insurance controls.
    auto* social = label(this, U("社会保険"), at(444, top - 15, 60, 14), "socialInsuranceLabel");
    social->setToolTip(U("チェックを入れると非課税になります"));
    // The boxes line up with the deduction rows they belong to: health insurance with row 0,
    // pension with row 1 and employment insurance with row 2. They are placed from the same top
    // and pitch as the rows, so they move along when either is changed.
    healthInsuredBox = check(this, "healthInsuredBox", QString(), U("健康保険被保険者（チェックを入れると非課税）"), true,
                             at(446, top + 3, 18, 16));
    pensionInsuredBox = check(this, "pensionInsuredBox", QString(), U("厚生年金被保険者（チェックを入れると非課税）"), true,
                              at(446, top + pitch + 3, 18, 16));
    employmentInsuredBox = check(this, "employmentInsuredBox", QString(), U("雇用保険被保険者（チェックを入れると非課税）"), true,
                                 at(446, top + 2 * pitch + 3, 18, 16));
    bonusHealthBox = check(this, "bonusHealthBox", QString(), U("賞与特別保険料自動計算"), true, at(468, top + 3, 18, 16));
    bonusPensionBox = check(this, "bonusPensionBox", QString(), U("賞与特別保険料自動計算"), true, at(468, top + pitch + 3, 18, 16));
    bonusHealthBox->hide();
    bonusPensionBox->hide();
    accidentInsuredBox = check(this, "accidentInsuredBox", QString(), U("労災保険被保険者"), true, at(468, top + 2 * pitch + 3, 18, 16));
    elderlyBox = check(this, "elderlyBox", QString(), U("雇用保険の内高年齢者"), false, at(490, top + 2 * pitch + 3, 18, 16));
    labourMissingLabel_ = label(this, U("未登録"), at(468, top + 3 * pitch + 3, 44, 16), "labourMissingLabel");
    labourMissingLabel_->setToolTip(U("労働保険データ登録状況"));
    {
        QPalette p = labourMissingLabel_->palette();
        p.setColor(QPalette::WindowText, Red);
        labourMissingLabel_->setPalette(p);
    }
    labourMissingLabel_->hide();

    // Net pay and taxable amount.
    label(this, U("《差引支給額》"), at(516, top + 3, 100, 16), "netPayLabel");
    field(this, NetPay, "netPayField", at(618, top, 106, 22));
    label(this, U("課税所得"), at(516, top + pitch + 3, 100, 16), "taxableLabel");
    field(this, TaxableAmount, "taxableField", at(618, top + pitch, 106, 22));

    // Bonus panel.
    bonusPanel_ = new QFrame(this);
    bonusPanel_->setObjectName(QStringLiteral("bonusPanel"));
    bonusPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bonusPanel_->setGeometry(at(516, top + 2 * pitch + 6, 208, 80));
    label(bonusPanel_, U("賞与の前月"), at(6, 6, 96, 16), "previousMonthLabel");
    previousMonthBox_ = new QComboBox(bonusPanel_);
    previousMonthBox_->setObjectName(QStringLiteral("previousMonthBox"));
    for (int m = 1; m <= 12; ++m) previousMonthBox_->addItem(QString::number(m));
    // Adding the first entry has made it the current one, so the choice is taken back. An index of
    // -1 stands for "no month chosen": ToForm hands it on as an empty text, and ShowSelections
    // turns an empty text into -1 again.
    previousMonthBox_->setCurrentIndex(-1);
    previousMonthBox_->setGeometry(at(102, 4, 60, 22));
    bonusHelpButton = button("bonusHelpButton", QStringLiteral("?"), U("ヘルプ"), Navy, at(170, 4, 30, 22));
    label(bonusPanel_, U("前月課税対象"), at(6, 30, 96, 16), "previousTaxableLabel");
    field(bonusPanel_, PreviousTaxable, "previousTaxableField", at(102, 28, 98, 22));
    label(bonusPanel_, U("課税率"), at(6, 54, 96, 16), "bonusRateLabel");
    field(bonusPanel_, BonusRate, "bonusRateField", at(102, 52, 80, 22))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(bonusPanel_, U("%"), at(186, 54, 16, 16), "percentLabel");
    // button() makes its buttons children of the window. This one is moved into the panel so that
    // it is hidden and shown together with it. setParent puts a widget at (0, 0) of its new
    // parent, so the geometry has to be set again afterwards, now counted from the panel's corner.
    bonusHelpButton->setParent(bonusPanel_);
    bonusHelpButton->setGeometry(at(170, 4, 30, 22));
    bonusPanel_->hide();

    // Work-day panel.
    workDayPanel_ = new QFrame(this);
    workDayPanel_->setObjectName(QStringLiteral("workDayPanel"));
    workDayPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    workDayPanel_->setGeometry(at(516, top + 6 * pitch - 2, 208, 46));
    label(workDayPanel_, U("勤務"), at(6, 4, 48, 14), "daysWorkedLabel");
    label(workDayPanel_, U("欠勤"), at(56, 4, 48, 14), "daysAbsentLabel");
    label(workDayPanel_, U("有給"), at(106, 4, 48, 14), "paidLeaveTakenLabel");
    paidLeaveLabel_ = label(workDayPanel_, PaidLeaveLastMonthCaption, at(156, 4, 50, 14), "paidLeaveYearLabel");
    field(workDayPanel_, DaysWorked, "daysWorkedField", at(6, 18, 46, 22));
    field(workDayPanel_, DaysAbsent, "daysAbsentField", at(56, 18, 46, 22));
    field(workDayPanel_, PaidLeaveTaken, "paidLeaveTakenField", at(106, 18, 46, 22));
    field(workDayPanel_, PaidLeaveYear, "paidLeaveYearField", at(156, 18, 46, 22));

    // Status line and the fixed-pay note.
    status_ = new QLabel(U("ＩＤを入力して下さい"), this);
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setAlignment(Qt::AlignCenter);
    status_->setAutoFillBackground(true);
    status_->setGeometry(at(516, top + 8 * pitch - 4, 208, 26));
    fixedPayPanel_ = new QLabel(U("ID : 001 固定給未登録"), this);
    fixedPayPanel_->setObjectName(QStringLiteral("fixedPayPanel"));
    fixedPayPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fixedPayPanel_->setAlignment(Qt::AlignCenter);
    fixedPayPanel_->setGeometry(at(516, top + 9 * pitch, 208, 24));
    fixedPayPanel_->hide();

    // Commands.
    const int by = top + 12 * pitch + 10;
    // The buttons lie at 94 + 12 * 24 + 10 = 392, below the twelve rows, and end at 422, inside
    // the height of 475 that FitToMainForm gives the window. More rows or a larger pitch push them
    // down, and that height then has to grow too.
    calculateButton = button("calculateButton", U("計算"), QString(), Navy, at(8, by, 84, 30));
    saveButton = button("saveButton", U("データ登録"), QString(), Navy, at(98, by, 100, 30));
    nextButton = button("nextButton", U("NEXT"), U("次のIDに移動"), Navy, at(204, by, 74, 30));
    deleteButton = button("deleteButton", U("データ削除"), U("表示のデータを削除"), Teal, at(284, by, 100, 30));
    checkSaveButton = button("checkSaveButton", U("チェック"), U("チェックボックスの状態を保存"), Teal, at(390, by, 80, 30));
    labourSaveButton = button("labourSaveButton", U("R"), U("労働保険データのみ登録"), Navy, at(476, by, 30, 30));
    workSaveButton = button("workSaveButton", U("W"), U("勤務データのみ登録"), Navy, at(510, by, 30, 30));
    helpButton = button("helpButton", QStringLiteral("?"), U("ヘルプ"), Navy, at(650, by, 34, 30));
    closeButton = button("closeButton", U("×"), U("閉じる"), Navy, at(690, by, 34, 30));
    for (PanelButton* b : {calculateButton, saveButton, nextButton, deleteButton, checkSaveButton, labourSaveButton,
                           workSaveButton}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }

    // Read-only fields are no tab stops; neither are the automatic check boxes.
    for (int k : {PayTotal, DeductionTotal, NetPay, TaxableAmount, CategoryName, EmployeeName}) {
        // Read-only still lets the user click into the field and copy its text, which a disabled
        // field would not.
        Field(k)->setReadOnly(true);
        Field(k)->setFocusPolicy(Qt::ClickFocus);
    }
    employmentAutoBox->setFocusPolicy(Qt::ClickFocus);
    taxAutoBox->setFocusPolicy(Qt::ClickFocus);
    overtimeAutoBox->setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void SalaryWindow::BuildMenus() {
    fieldMenu_ = new QMenu(this);
    fieldMenu_->setObjectName(QStringLiteral("fieldMenu"));
    AddCommand(fieldMenu_, "calculateAction", U("計算"), this, &SalaryWindow::Calculate);
    AddCommand(fieldMenu_, "saveAction", U("データ登録"), this, &SalaryWindow::SaveMonth);
    AddCommand(fieldMenu_, "nextAction", U("NEXT"), this, &SalaryWindow::NextId);
    AddCommand(fieldMenu_, "deleteAction", U("データ削除"), this, &SalaryWindow::DeleteMonth);
    AddCommand(fieldMenu_, "clearAction", U("消去"), this, &SalaryWindow::ClearAmounts);
    QMenu* help = fieldMenu_->addMenu(U("ヘルプ"));
    help->setObjectName(QStringLiteral("helpMenu"));
    AddCommand<SalaryWindow>(help, "contentsAction", U("目次"), this, nullptr);
    // Each caption is paired with the help context it opens. Context 7, listed under this window's
    // own title, is also the one that helpButton opens.
    const std::array<std::pair<const char*, int>, 5> topics{{{"環境設定", 4}, {"項目設定", 5}, {"固定給登録", 6},
                                                             {"給与入力", 7}, {"雇用保険・所得税", 8}}};
    for (const auto& [caption, context] : topics) {
        QAction* a = help->addAction(U(caption));
        // The lambda captures a plain copy, because a structured binding cannot be captured before
        // C++20.
        const int c = context;
        ConnectCommand(a, &QAction::triggered, this, [this, c] { ShowHelp(c); });
    }
    // The signal gives the position in the coordinates of the widget that was clicked, so it has
    // to be mapped by that same widget. One menu serves the window's background and the fields
    // alike.
    auto popUp = [this](QWidget* w) {
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { fieldMenu_->popup(w->mapToGlobal(pos)); });
    };
    popUp(this);
    for (int k = 1; k <= Count; ++k) popUp(Field(k));

    windowMenu_ = new QMenu(U("給与入力(&P)"), this);
    windowMenu_->setObjectName(QStringLiteral("salaryMenu"));
    AddCommand(windowMenu_, "menuCalculateAction", U("計算"), this, &SalaryWindow::Calculate);
    AddCommand(windowMenu_, "menuSaveAction", U("データ登録"), this, &SalaryWindow::SaveMonth);
    AddCommand(windowMenu_, "menuDeleteAction", U("データ削除"), this, &SalaryWindow::DeleteMonth);
    windowMenu_->addSeparator();
    AddCommand(windowMenu_, "menuCheckSaveAction", U("チェック記憶"), this, &SalaryWindow::SaveCheckStates);
}

void SalaryWindow::SetTabOrder() {
    // route_ is the path that Enter and the arrow keys follow through FocusNext, and it also forms
    // the middle of the tab order. The ID box has index 0, Overtime index 1, pay fields 1 to 11
    // have indexes 2 to 12, and HealthInsurance follows at 13. The totals are left out because
    // nothing is typed into them.
    route_ = {idBox_, Field(Overtime)};
    for (int k = 1; k <= 11; ++k) route_.append(Field(k));
    for (int k = HealthInsurance; k <= HealthInsurance + 10; ++k) route_.append(Field(k));
    route_ += {calculateButton, saveButton, nextButton, deleteButton, checkSaveButton};
    for (int k = DaysWorked; k <= PaidLeaveYear; ++k) route_.append(Field(k));

    QList<QWidget*> order{yearBox_, monthBox_, categoryBox_};
    order += route_;
    order += {Field(HourlyWage), Field(Dependants), previousMonthBox_, Field(PreviousTaxable), Field(BonusRate),
              labourSaveButton, workSaveButton, fixedPayBox, timeCardBox, healthInsuredBox, pensionInsuredBox,
              employmentInsuredBox, accidentInsuredBox, elderlyBox, bonusHealthBox, bonusPensionBox, bonusHelpButton,
              helpButton, closeButton};
    // setTabOrder puts its second widget directly behind its first, so the pairs have to be linked
    // from front to back. Linking them in another order would tear apart pairs already made.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
}

void SalaryWindow::ConnectHandlers() {
    // The wrapper turns a pointer to a member into a callable without parameters. Qt drops the
    // arguments a slot does not take, so the same handler can serve activated, which sends an
    // index, and textEdited, which sends a text. The handlers read what they need from the
    // controls instead.
    auto guard = [this](auto handler) { return [this, handler] { Guarded([&] { (this->*handler)(); }); }; };

    connect(yearBox_, &QComboBox::activated, this, guard(&SalaryWindow::OnYearChanged));
    connect(yearBox_->lineEdit(), &QLineEdit::textEdited, this, guard(&SalaryWindow::OnYearChanged));
    connect(monthBox_, &QComboBox::activated, this, guard(&SalaryWindow::OnMonthKindChanged));
    connect(monthBox_->lineEdit(), &QLineEdit::textEdited, this, guard(&SalaryWindow::OnMonthTyped));
    connect(categoryBox_, &QComboBox::activated, this, guard(&SalaryWindow::OnCategoryChanged));
    connect(categoryBox_->lineEdit(), &QLineEdit::textEdited, this, guard(&SalaryWindow::OnCategoryChanged));
    connect(idBox_, &QComboBox::activated, this, guard(&SalaryWindow::OnIdChanged));
    connect(idBox_->lineEdit(), &QLineEdit::textEdited, this, guard(&SalaryWindow::OnIdChanged));
    connect(previousMonthBox_, &QComboBox::activated, this, guard(&SalaryWindow::OnPreviousMonthChanged));

    for (int k = 1; k <= Count; ++k) {
        QLineEdit* e = Field(k);
        e->installEventFilter(this);
        // textChanged is also sent when the program sets a text, unlike the textEdited of the
        // boxes, so code that writes fields has to block signals, as ShowForm does. The two
        // special fields are tested first: PreviousTaxable is an amount field as well and would
        // otherwise get the plain regrouping handler.
        if (k == Overtime) {
            connect(e, &QLineEdit::textChanged, this, guard(&SalaryWindow::OnOvertimeChanged));
        } else if (k == PreviousTaxable) {
            connect(e, &QLineEdit::textChanged, this, guard(&SalaryWindow::OnPreviousTaxableChanged));
        } else if (IsAmountField(k)) {
            connect(e, &QLineEdit::textChanged, this, [this, k] { Guarded([&] { OnAmountChanged(k); }); });
        }
    }
    // An editable combo box is the focus proxy of its line edit, so keys and focus changes arrive
    // at the box itself. The filter is therefore set on the box and not on the edit inside it.
    for (QWidget* w : std::initializer_list<QWidget*>{yearBox_, monthBox_, categoryBox_, idBox_, previousMonthBox_})
        w->installEventFilter(this);

    // clicked is sent for the user's clicks and not for setChecked, so ShowForm can set the ticks
    // without starting these handlers.
    connect(timeCardBox, &QCheckBox::clicked, this, guard(&SalaryWindow::OnTimeCardClicked));
    connect(overtimeAutoBox, &QCheckBox::clicked, this, guard(&SalaryWindow::OnOvertimeAutoClicked));
    connect(employmentInsuredBox, &QCheckBox::clicked, this, guard(&SalaryWindow::OnEmploymentInsuredClicked));
    connect(workDataBox, &QCheckBox::clicked, this, [this](bool on) { Guarded([&] { SetWorkData(on); }); });

    ConnectCommand(calculateButton, &PanelButton::clicked, this, &SalaryWindow::Calculate);
    ConnectCommand(saveButton, &PanelButton::clicked, this, &SalaryWindow::SaveMonth);
    ConnectCommand(nextButton, &PanelButton::clicked, this, &SalaryWindow::NextId);
    ConnectCommand(deleteButton, &PanelButton::clicked, this, &SalaryWindow::DeleteMonth);
    ConnectCommand(checkSaveButton, &PanelButton::clicked, this, &SalaryWindow::SaveCheckStates);
    ConnectCommand(labourSaveButton, &PanelButton::clicked, this, &SalaryWindow::SaveRHRecordAlone);
    ConnectCommand(workSaveButton, &PanelButton::clicked, this, &SalaryWindow::SaveWorkRecordAlone);
    ConnectCommand(helpButton, &PanelButton::clicked, this, [this] { ShowHelp(7); });
    ConnectCommand(closeButton, &PanelButton::clicked, this, [this] { close(); });
    ConnectCommand(bonusHelpButton, &PanelButton::clicked, this, &SalaryWindow::OnBonusHelp);
    connect(bonusHelpButton, &PanelButton::OnMouseUp, this, [this] { bonusHelpButton->setBevelInner(TBevel::bvNone); });

    for (PanelButton* b : {calculateButton, saveButton, nextButton, deleteButton, checkSaveButton, labourSaveButton,
                           workSaveButton}) {
        // The filter brings the keys of these seven buttons to KeyPressed and KeyReleased. Their
        // caption colour depends on the focus, so it is worked out again on entering and on
        // leaving.
        b->installEventFilter(this);
        connect(b, &PanelButton::OnEnter, this, [this, b] { UpdateButtonCaption(b); });
        connect(b, &PanelButton::OnExit, this, [this, b] { UpdateButtonCaption(b); });
    }
}

// ---------------------------------------------------------------------------------------------
// Placement, font, activation, closing

void SalaryWindow::FitToMainForm() {
    // The size goes to the frame window in the MDI area. With a scale of 1 and a main window 1024
    // wide, left is (1024 - 738) / 2 - 10 = 133, that is, 10 pixels left of centre.
    const int height = Round(475 * ScreenScale);
    const int width = Round(738 * ScreenScale);
    const int left = (MainForm()->width() - width) / 2 - 10;
    SubWindow()->setGeometry(left, 0, width, height);
}

void SalaryWindow::ApplyFieldFont() {
    const SalaryFieldFont setting = FieldFontSetting();
    QFont font(setting.name);
    // A size of 0 or less means that none is set. The font then keeps the default size, as QFont
    // does not accept a point size that is not positive.
    if (setting.pointSize > 0) font.setPointSize(setting.pointSize);
    for (int k = 1; k <= Count; ++k) Field(k)->setFont(font);
}

void SalaryWindow::SetMonthText(const QString& month) {
    // The handed-over month has to be in form_ before the handler runs, because ToForm passes it
    // to ChosenMonthText to work out the month. A month that is not in the list gives index -1 and
    // is shown as typed text. Setting the box sends no activated signal, so the handler is called
    // by hand.
    form_.handedOverMonth = month;
    {
        const QSignalBlocker quiet(monthBox_);
        const int index = monthBox_->findText(month);
        monthBox_->setCurrentIndex(index);
        if (index < 0) monthBox_->setEditText(month);
    }
    Guarded([this] { OnMonthKindChanged(); });
}

void SalaryWindow::TakeHandOff(const SalaryHandOff& to) {
    // The boxes are set without their change handling; the category's list and names are loaded
    // here, since loading the month loads them only for an employee of another category.
    const auto setBox = [](QComboBox* box, const QString& text) {
        const QSignalBlocker quiet(box);
        const int index = box->findText(text);
        box->setCurrentIndex(index);
        if (index < 0) box->setEditText(text);
    };
    // LoadIdList starts with ToForm, which reads the boxes, so category and year have to be in
    // place before it runs.
    setBox(categoryBox_, to.category);
    setBox(yearBox_, to.year);
    LoadIdList();
    // The month kind's controls, with the ID box empty so that nothing is loaded before the ID is in.
    setBox(idBox_, QString());
    SetMonthText(to.month);
    // The ID goes in last, when category, year and month are already in the boxes. setBox starts
    // no handler, so OnIdChanged is called directly and its routine sees the four selections
    // together.
    setBox(idBox_, to.id);
    OnIdChanged();
}

// The pointer is moved into a local, so the object it holds lives through ActivateEntry and is
// released on return, also when an exception is thrown. Later calls move an empty pointer, which
// does nothing. The flag is set before the routine runs, so an activation that fails still counts
// as the first.
bool SalaryWindow::FormActivate() {
    // The opening's settings reads end with the first activation.
    const std::unique_ptr<UnreadableIniGivesDefaults> opening = std::move(openingDefaults_);
    const bool first = !activatedOnce_;
    activatedOnce_ = true;
    RunEntry([first](SalaryEntryForm& form) { ActivateEntry(form, first); });
    return true;
}

void SalaryWindow::ApplySettings(const SettingsForm&) {
    // The settings are stored: the activation shows the controls by them, for the month kind chosen
    // last.
    FormActivate();
}

// ---------------------------------------------------------------------------------------------
// The form mirror

void SalaryWindow::ToForm() {
    // The controls hold the truth between two steps, so the mirror is taken from them anew before
    // a routine runs. A value changed in form_ alone is lost at the next ToForm unless ShowForm
    // has brought it to its control. A new control that routines are to see needs a line here and
    // its counterpart in ShowForm.
    form_.yearBoxText = yearBox_->currentText();
    form_.yearText = ChosenYear();
    form_.monthBoxText = monthBox_->currentText();
    // During the typing of a month no month counts as chosen, and the routines get an empty text
    // for it. The typed characters are still there in monthBoxText.
    form_.monthText = form_.monthTyping ? QString() : ChosenMonthText(form_.monthBoxText, form_.handedOverMonth);
    form_.categoryText = categoryBox_->currentText();
    form_.idText = idBox_->currentText();
    form_.idList.clear();
    for (int i = 0; i < idBox_->count(); ++i) form_.idList.append(idBox_->itemText(i));
    form_.idIndex = idBox_->currentIndex();
    // idSelected, like focus at the end of this method, is a wish that a routine expresses for the
    // way back and not a state of a control. Both are reset here so that a wish from an earlier
    // step is not carried out again.
    form_.idSelected = false;
    form_.previousMonthText = previousMonthBox_->currentIndex() >= 0 ? previousMonthBox_->currentText() : QString();
    for (int k = 1; k <= Count; ++k) form_.field(k) = Field(k)->text();
    for (size_t i = 0; i < form_.payItemNames.size(); ++i) form_.payItemNames.at(i) = payLabels_.at(i + 2)->text();
    for (size_t i = 0; i < form_.deductionItemNames.size(); ++i)
        form_.deductionItemNames.at(i) = deductionLabels_.at(i + 4)->text();
    SalaryChecks& c = form_.checks;
    c.employmentInsuranceAuto = employmentAutoBox->isChecked();
    c.incomeTaxAuto = taxAutoBox->isChecked();
    c.employmentInsured = employmentInsuredBox->isChecked();
    c.healthInsured = healthInsuredBox->isChecked();
    c.pensionInsured = pensionInsuredBox->isChecked();
    c.timeCardImport = timeCardBox->isChecked();
    c.useFixedPay = fixedPayBox->isChecked();
    c.overtimeAuto = overtimeAutoBox->isChecked();
    c.accidentInsured = accidentInsuredBox->isChecked();
    c.elderly = elderlyBox->isChecked();
    c.bonusHealthPremium = bonusHealthBox->isChecked();
    c.bonusPensionPremium = bonusPensionBox->isChecked();
    // isHidden tells whether the control itself has been hidden. isVisible would also be false
    // while the whole window is not on screen yet, and ShowForm would then hide controls that
    // belong to the month.
    form_.bonusHealthPremiumVisible = !bonusHealthBox->isHidden();
    form_.bonusPensionPremiumVisible = !bonusPensionBox->isHidden();
    form_.workDayVisible = !workDayPanel_->isHidden();
    form_.accidentInsuredVisible = !accidentInsuredBox->isHidden();
    form_.labourButtonVisible = !labourSaveButton->isHidden();
    form_.bonusPanelVisible = !bonusPanel_->isHidden();
    form_.workButtonVisible = !workSaveButton->isHidden();
    form_.fixedPayNoteVisible = !fixedPayPanel_->isHidden();
    form_.fixedPayNoteText = fixedPayPanel_->text();
    // BasicPay stands for the whole group: ShowForm disables it exactly when yearEndFieldsOnly is
    // set, so its state gives the flag back. It must not join the exceptions in ShowForm, or the
    // flag would be lost on the next round trip.
    form_.yearEndFieldsOnly = !Field(BasicPay)->isEnabled();
    form_.paidLeaveCaption = paidLeaveLabel_->text();
    form_.paidLeaveEnabled = Field(PaidLeaveTaken)->isEnabled();
    form_.labourDataMissing = !labourMissingLabel_->isHidden();
    form_.saveEnabled = saveButton->isEnabled();
    form_.statusText = status_->text();
    form_.statusRed = statusRed_;
    form_.focus = SalaryFocus::None;
}

// Writes the mirror to the controls without touching the focus. It also runs in the middle of a
// routine, through showWhileAsking, when routineFocus_ may already be set; the old value is
// therefore kept and put back at the end instead of simply clearing the flag.
void SalaryWindow::ShowForm() {
    // A focus that moves because a control is hidden or disabled runs no handler of the window.
    const bool wasQuiet = routineFocus_;
    routineFocus_ = true;
    for (int k = 1; k <= Count; ++k) {
        QLineEdit* e = Field(k);
        // An unchanged field is skipped because setText would move its cursor to the end and drop
        // its selection and undo history.
        if (e->text() == form_.field(k)) continue;
        // Without the blocker, setting the Overtime text would run OnOvertimeChanged, whose ToForm
        // would overwrite form_ from controls that are only half written.
        const QSignalBlocker quiet(e);
        e->setText(form_.field(k));
    }
    const SalaryChecks& c = form_.checks;
    const std::array<std::pair<QCheckBox*, bool>, 12> boxes{{
        {employmentAutoBox, c.employmentInsuranceAuto},
        {taxAutoBox, c.incomeTaxAuto},
        {employmentInsuredBox, c.employmentInsured},
        {healthInsuredBox, c.healthInsured},
        {pensionInsuredBox, c.pensionInsured},
        {timeCardBox, c.timeCardImport},
        {fixedPayBox, c.useFixedPay},
        {overtimeAutoBox, c.overtimeAuto},
        {accidentInsuredBox, c.accidentInsured},
        {elderlyBox, c.elderly},
        {bonusHealthBox, c.bonusHealthPremium},
        {bonusPensionBox, c.bonusPensionPremium},
    }};
    for (const auto& [box, ticked] : boxes) {
        const QSignalBlocker quiet(box);
        box->setChecked(ticked);
    }
    ShowSelections();
    for (size_t i = 0; i < form_.payItemNames.size(); ++i) payLabels_.at(i + 2)->setText(form_.payItemNames.at(i));
    for (size_t i = 0; i < form_.deductionItemNames.size(); ++i)
        deductionLabels_.at(i + 4)->setText(form_.deductionItemNames.at(i));
    const std::array<std::pair<QWidget*, bool>, 9> shown{{
        {bonusPanel_, form_.bonusPanelVisible},
        {workDayPanel_, form_.workDayVisible},
        {bonusHealthBox, form_.bonusHealthPremiumVisible},
        {bonusPensionBox, form_.bonusPensionPremiumVisible},
        {accidentInsuredBox, form_.accidentInsuredVisible},
        {elderlyBox, form_.accidentInsuredVisible},
        {labourSaveButton, form_.labourButtonVisible},
        {workSaveButton, form_.workButtonVisible},
        {fixedPayPanel_, form_.fixedPayNoteVisible},
    }};
    // The two values are equal exactly when something has to change: hidden but wanted (true,
    // true), or shown but not wanted (false, false). In the other two cases the control is already
    // right and is left alone. elderlyBox has no flag of its own and follows the one of
    // accidentInsuredBox.
    for (const auto& [widget, visible] : shown)
        if (widget->isHidden() == visible) widget->setVisible(visible);
    fixedPayPanel_->setText(form_.fixedPayNoteText);
    // In the year-end mode three fields of this range stay usable: IncomeTax, DeductionTotal and
    // NetPay. KeyPressed fits this by leading from IncomeTax straight to the ID box or the
    // calculate button.
    for (int k = 1; k <= Overtime; ++k)
        Field(k)->setEnabled(!form_.yearEndFieldsOnly || k == IncomeTax || k == DeductionTotal || k == NetPay);
    // An empty hint means "leave it as it is". ToForm does not read the hint back, so form_ keeps
    // the last one a routine has set.
    if (!form_.saveHint.isEmpty()) saveButton->setHint(form_.saveHint);
    paidLeaveLabel_->setText(form_.paidLeaveCaption);
    Field(PaidLeaveTaken)->setEnabled(form_.paidLeaveEnabled);
    Field(PaidLeaveYear)->setEnabled(form_.paidLeaveEnabled);
    labourMissingLabel_->setVisible(form_.labourDataMissing);
    SetSaveEnabled(form_.saveEnabled);
    SetStatus(form_.statusText);
    SetStatusRed(form_.statusRed);
    routineFocus_ = wasQuiet;
}

// The category, month, previous month and ID boxes are written here. The year box is not among
// them: ToForm reads it, but a routine's change to its text would not be shown.
void SalaryWindow::ShowSelections() {
    // A box shows the text, with its list entry as the current one (so that the box does not choose
    // the entry again when the typing in it ends).
    const auto setBox = [](QComboBox* box, const QString& text) {
        const int index = text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly);
        // Typing in a box changes its text but not its current entry. If entry 1 was current and
        // the user types "3" in the month box, the text already matches, but the index has to move
        // from 0 to 2. The shortcut therefore compares both, and a text without an entry needs to
        // match by text alone.
        if (box->currentText() == text && (index < 0 || box->currentIndex() == index)) return;
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
        if (index < 0) box->setEditText(text);
    };
    setBox(categoryBox_, form_.categoryText);
    setBox(monthBox_, form_.monthBoxText);
    if (form_.previousMonthText.isEmpty() != (previousMonthBox_->currentIndex() < 0) ||
        (!form_.previousMonthText.isEmpty() && previousMonthBox_->currentText() != form_.previousMonthText)) {
        const QSignalBlocker quiet(previousMonthBox_);
        previousMonthBox_->setCurrentIndex(previousMonthBox_->findText(form_.previousMonthText, Qt::MatchExactly));
    }
    // The ID box: its list, the entry chosen last, its text.
    const QSignalBlocker quiet(idBox_);
    // The list is compared as a whole and refilled only when it differs, since clearing the box
    // also clears its text and its current entry.
    QStringList items;
    for (int i = 0; i < idBox_->count(); ++i) items.append(idBox_->itemText(i));
    const QString text = idBox_->currentText();
    if (items != form_.idList) {
        idBox_->clear();
        idBox_->addItems(form_.idList);
        // Adding entries to an empty box makes the first one current and puts it in the edit, so
        // the choice is taken back and the earlier text restored. The lines below then apply the
        // index and the text of the form.
        idBox_->setCurrentIndex(-1);
        idBox_->setEditText(text);
    }
    // Index and text are kept apart here: the current entry may be the one chosen last while the
    // text is something being typed. Setting the index replaces the text with that of the entry,
    // so the text is put back after it.
    if (idBox_->currentIndex() != form_.idIndex) {
        idBox_->setCurrentIndex(form_.idIndex);
        idBox_->setEditText(text);
    }
    if (idBox_->currentText() != form_.idText) idBox_->setEditText(form_.idText);
    if (form_.idSelected) idBox_->lineEdit()->selectAll();
}

void SalaryWindow::FromForm(bool routineFocus) {
    ShowForm();
    // The wish is taken out and cleared before it is carried out. Moving the focus can run
    // handlers that go through ToForm and another routine, and these use the same form_.
    const SalaryFocus focus = form_.focus;
    form_.focus = SalaryFocus::None;
    // An entry routine has applied what entering the control does; the window's own entering and
    // leaving handlers do not run again.
    const bool wasQuiet = routineFocus_;
    // A call nested in a quiet one stays quiet even if it does not ask for it, and the earlier
    // value comes back afterwards.
    routineFocus_ = routineFocus || wasQuiet;
    ApplyFocus(focus);
    routineFocus_ = wasQuiet;
}

template <class Routine>
void SalaryWindow::RunEntry(Routine routine) {
    // The routine works on a fresh mirror. When it throws, the controls still get what it has
    // written so far, together with the focus it has asked for, and the exception goes on to the
    // caller.
    ToForm();
    try {
        routine(form_);
    } catch (...) {
        FromForm(true);  // what was loaded before the stop stays shown
        throw;
    }
    FromForm(true);
}

// Carries out the focus wish of a routine. The List variants also open the box's list, and
// IdListOnly opens it without asking for the focus first. Focus and DropDown do nothing when the
// target cannot take part, so a routine may name a control that is disabled at that moment.
void SalaryWindow::ApplyFocus(SalaryFocus focus) {
    switch (focus) {
    case SalaryFocus::None: return;
    case SalaryFocus::YearBox: Focus(yearBox_); return;
    case SalaryFocus::MonthList: Focus(monthBox_); DropDown(monthBox_); return;
    case SalaryFocus::MonthBox: Focus(monthBox_); return;
    case SalaryFocus::CategoryBox: Focus(categoryBox_); return;
    case SalaryFocus::IdBox: Focus(idBox_); return;
    case SalaryFocus::IdList: Focus(idBox_); DropDown(idBox_); return;
    case SalaryFocus::IdListOnly: DropDown(idBox_); return;
    case SalaryFocus::Overtime: Focus(Field(Overtime)); return;
    case SalaryFocus::BasicPay: Focus(Field(BasicPay)); return;
    case SalaryFocus::IncomeTax: Focus(Field(IncomeTax)); return;
    case SalaryFocus::PreviousMonthBox: Focus(previousMonthBox_); return;
    // The caption turns red for a focused button, so the colour is worked out after the focus has
    // moved.
    case SalaryFocus::SaveButton: Focus(saveButton); UpdateButtonCaption(saveButton); return;
    case SalaryFocus::NextButton: Focus(nextButton); return;
    }
}

// ---------------------------------------------------------------------------------------------
// Status line and buttons

QString SalaryWindow::StatusText() const { return status_->text(); }

void SalaryWindow::SetStatus(const QString& text) { status_->setText(text); }

void SalaryWindow::SetStatusRed(bool red) {
    // The state is kept beside the palette so that ToForm can hand it back to the form; the colour
    // itself is never read.
    statusRed_ = red;
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, red ? Red : QColor(Qt::black));
    status_->setPalette(p);
}

void SalaryWindow::SetSaveEnabled(bool enabled) {
    saveButton->setEnabled(enabled);
    UpdateButtonCaption(saveButton);
}

void SalaryWindow::UpdateButtonCaption(PanelButton* button) {
    // The order of the tests is the order of precedence: a disabled button is gray even if it
    // still has the focus, and a focused one is red whatever its own colour is. Without either,
    // the delete and check buttons are teal and the others navy.
    if (!button->isEnabled()) {
        button->setCaptionColor(Gray);
        return;
    }
    if (button->hasFocus()) {
        button->setCaptionColor(Red);
        return;
    }
    button->setCaptionColor(button == deleteButton || button == checkSaveButton ? Teal : Navy);
}

bool SalaryWindow::IsYearEnd() const { return monthBox_->currentText() == U("年調"); }
// One character is enough to recognise the five bonus entries, and a bonus name that is only
// partly typed counts as well. IsYearEnd, in contrast, needs the full text.
bool SalaryWindow::IsBonusMonth() const { return monthBox_->currentText().contains(U("賞")); }
QString SalaryWindow::IdText() const { return idBox_->currentText(); }

QString SalaryWindow::ChosenYear() const {
    const QString text = yearBox_->currentText();
    // A year counts when it has four characters and is in the list. A half-typed "202" gives an
    // empty text, as does a four-digit year outside the list, so the routines see "no year" while
    // one is being typed.
    if (text.size() != 4 || yearBox_->findText(text, Qt::MatchExactly) < 0) return {};
    return text;
}

void SalaryWindow::Focus(QWidget* w) {
    // A null or disabled target leaves the focus where it is. The reason matters: eventFilter
    // passes over focus changes from window activation and popups, while a move with this reason
    // is handled as entering or leaving.
    if (w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void SalaryWindow::DropDown(QComboBox* box) {
    // An empty list is not opened, and neither is one whose box is not on screen, as during the
    // construction of the window.
    if (box->isVisible() && box->count() > 0) box->showPopup();
}

// ---------------------------------------------------------------------------------------------
// Selections: each runs its routine over the form

void SalaryWindow::LoadIdList() { RunEntry([](SalaryEntryForm& form) { kestrow::LoadIdList(form); }); }
void SalaryWindow::OnCategoryChanged() { RunEntry(ChooseCategory); }
void SalaryWindow::OnYearChanged() { RunEntry(ChooseYear); }
void SalaryWindow::OnMonthTyped() { RunEntry(TypeMonth); }
void SalaryWindow::OnMonthKindChanged() { RunEntry(ChooseMonthKind); }
void SalaryWindow::OnIdChanged() { RunEntry(ChangeId); }
void SalaryWindow::OnIdExit() { RunEntry(LeaveId); }
void SalaryWindow::OnIdEnter() { RunEntry(EnterId); }
// Inside the class the member's name hides the free routine of the same name, so the routine is
// called with its namespace. Without it the name would stand for the member. Routines whose names
// differ from the members can be passed to RunEntry directly.
void SalaryWindow::SelectEmployee() { RunEntry([](SalaryEntryForm& form) { kestrow::SelectEmployee(form); }); }
void SalaryWindow::LoadMonth() { RunEntry([](SalaryEntryForm& form) { kestrow::LoadMonth(form); }); }
void SalaryWindow::ClearFields() { RunEntry([](SalaryEntryForm& form) { kestrow::ClearFields(form); }); }
void SalaryWindow::ClearAmounts() { RunEntry([](SalaryEntryForm& form) { kestrow::ClearAmounts(form); }); }
void SalaryWindow::NextId() { RunEntry([](SalaryEntryForm& form) { kestrow::NextId(form); }); }

void SalaryWindow::OnMonthExit() {
    // The typing is done: a month typed is chosen, and the focus goes where choosing sends it; or the
    // focus goes back to the month box. Either way it is taken while it is on its way to another
    // control, which therefore neither gets it nor runs its leaving.
    const auto done = qScopeGuard([this] { bouncing_ = false; });
    // The flag is set inside the routine's call, after LeaveMonth has decided and before FromForm
    // moves the focus. The control that was about to get the focus loses it in that move, and
    // eventFilter then skips its FocusOut. The scope guard clears the flag also when the routine
    // throws.
    RunEntry([this](SalaryEntryForm& form) { bouncing_ = LeaveMonth(form); });
}

// ---------------------------------------------------------------------------------------------
// Field handlers

void SalaryWindow::OnAmountChanged(int k) {
    QLineEdit* e = Field(k);
    // setText sends textChanged and so enters this handler again before it returns. This ends
    // because ReformatAmount leaves a text alone that it has already regrouped; a change to it has
    // to keep that property.
    const QString regrouped = ReformatAmount(e->text());
    if (regrouped != e->text()) e->setText(regrouped);  // runs this handler once more, which finds it done
    // After each change the cursor goes to the end, also when the user has typed in the middle of
    // the amount.
    e->end(false);
}

void SalaryWindow::OnOvertimeChanged() {
    // Runs on each change of the text. ShowForm blocks the field's signals, so a text rewritten by
    // the routine does not start the handler again. The cursor is put at the end afterwards, as a
    // rewritten text may have another length.
    ToForm();
    kestrow::OnOvertimeChanged(form_);
    FromForm();
    Field(Overtime)->end(false);
}

void SalaryWindow::OnPreviousTaxableChanged() {
    ToForm();
    kestrow::OnPreviousTaxableChanged(form_);
    FromForm();
    Field(PreviousTaxable)->end(false);
}

void SalaryWindow::OnOvertimeExit() {
    ToForm();
    kestrow::OnOvertimeExit(form_);
    FromForm();
}

void SalaryWindow::OnOvertimeEnter() {
    ToForm();
    EnterOvertime(form_);
    // Read before FromForm, which resets the wish to None. The selection is made by a zero timer,
    // after the current event is done: with a mouse click the press follows the focus change and
    // would otherwise clear it. The field is the timer's context, so nothing runs if it has been
    // deleted by then.
    const bool stays = form_.focus == SalaryFocus::Overtime;
    FromForm(true);
    if (stays) QTimer::singleShot(0, Field(Overtime), &QLineEdit::selectAll);
}

void SalaryWindow::OnPreviousMonthChanged() {
    FileUtil::ReadScope once;
    ToForm();
    kestrow::OnPreviousMonthChosen(form_);
    FromForm();
}

void SalaryWindow::OnPreviousMonthEnter() { RunEntry(EnterPreviousMonth); }

void SalaryWindow::OnTimeCardClicked() {
    ToForm();
    ClickTimeCard(form_);
    FromForm();
}

void SalaryWindow::OnOvertimeAutoClicked() {
    ToForm();
    ClickOvertimeAuto(form_);
    FromForm();
    Field(Overtime)->end(false);
}

void SalaryWindow::OnEmploymentInsuredClicked() {
    ToForm();
    ClickEmploymentInsured(form_);
    FromForm();
}

void SalaryWindow::SetWorkData(bool on, bool opening) {
    {
        // The tick is set without signals, since this method is also called from the constructor
        // and not just from the box's click.
        const QSignalBlocker quiet(workDataBox);
        workDataBox->setChecked(on);
    }
    // The panel's state is what ToForm reports as workDayVisible, and KeyPressed uses it to decide
    // whether Enter leads through the work-day fields. The setting is stored last, with the
    // opening flag handed on to the store routine.
    workDayPanel_->setVisible(on);
    workSaveButton->setVisible(on);
    StoreWorkDataSetting(on, opening);
}

void SalaryWindow::OnBonusHelp() {
    // A bonus without a rate is not taxed as a month's pay: only where the previous month's taxable
    // amount is 0 or less, or the bonus is more than ten times it, is the tax worked out without one.
    ShowInformation(U("課税率が入力されていない時は") + QStringLiteral("\n\r") + U("賞与の税額を計算できません") +
                    QStringLiteral("\n\r") + U("（前月の課税対象額が0以下か、賞与がその10倍を超える時を除く）"));
}

// ---------------------------------------------------------------------------------------------
// Commands

void SalaryWindow::Calculate() {
    // The same round trip as in RunEntry, except that FromForm is not asked to keep the focus
    // handlers quiet. SaveMonth and DeleteMonth follow the same pattern.
    ToForm();
    try {
        kestrow::Calculate(form_);
    } catch (...) {
        FromForm();  // the fields written before the stop stay written
        throw;
    }
    FromForm();
}

void SalaryWindow::SaveMonth() {
    ToForm();
    try {
        kestrow::SaveMonth(form_);
    } catch (...) {
        FromForm();
        throw;
    }
    FromForm();
}

void SalaryWindow::DeleteMonth() {
    ToForm();
    try {
        kestrow::DeleteMonth(form_);
    } catch (...) {
        FromForm();
        throw;
    }
    FromForm();
}

void SalaryWindow::SaveCheckStates() {
    // No FromForm follows: the routine gets the present ticks, and whatever it may change in form_
    // does not reach the controls.
    ToForm();
    kestrow::SaveCheckStates(form_);
}

void SalaryWindow::SaveRHRecordAlone() {
    // There is no catch here, so an exception leaves the controls as they were before the call.
    // SaveWorkRecordAlone works the same way.
    ToForm();
    kestrow::SaveRHRecordAlone(form_);
    FromForm();
}

void SalaryWindow::SaveWorkRecordAlone() {
    ToForm();
    kestrow::SaveWorkRecordAlone(form_);
    FromForm();
}

void SalaryWindow::ShowHelp(int context) { MainForm()->OpenHelp(context); }

// ---------------------------------------------------------------------------------------------
// Keys, focus and mouse

void SalaryWindow::FocusNext(QWidget* from, bool forward) {
    qsizetype i = route_.indexOf(from);
    if (i < 0) return;
    for (qsizetype step = 0; step < route_.size(); ++step) {
        i = forward ? i + 1 : i - 1;
        if (i < 0 || i >= route_.size()) return;
        QWidget* w = route_.at(i);
        if (w->isEnabled() && w->isVisibleTo(this) && !route_.isEmpty()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Returns true when the key has been used up, and eventFilter then keeps it from the control.
// False lets the control treat it as usual, for example to move the cursor or type a digit. Return
// and the keypad's Enter count as the same key.
bool SalaryWindow::KeyPressed(QWidget* w, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool up = key == Qt::Key_Up;
    const bool down = key == Qt::Key_Down;
    const bool yearEnd = IsYearEnd();
    auto field = [this](int k) { return Field(k); };

    if (w == monthBox_) {
        // Enter ends the typing of a month that a longer month kind begins with ("1").
        if (!enter || !form_.monthTyping) return false;
        Guarded([this] { RunEntry(EndMonthTyping); });
        return true;
    }
    if (w == idBox_) {
        if (!enter) return false;
        // A bonus month starts at BasicPay, any other at Overtime. With an empty ID the focus
        // stays in the box, but Enter is still used up.
        if (!IdText().isEmpty()) Focus(IsBonusMonth() ? field(BasicPay) : field(Overtime));
        return true;
    }
    if (w == field(Overtime)) {
        if (enter) {
            // The zero time is put in before the focus leaves, so that OnOvertimeExit already
            // finds it. Setting it also runs OnOvertimeChanged.
            if (field(Overtime)->text().isEmpty()) field(Overtime)->setText(QStringLiteral("00:00"));
            Focus(field(BasicPay));
        } else if (up) {
            Focus(idBox_);
        } else if (down) {
            Focus(field(BasicPay));
        } else {
            return false;
        }
        return true;
    }
    // Finds the field number of the control, or 0 for a button. Field numbers start at 1, so 0
    // falls through the field ranges below and reaches the button branches.
    const int k = [&] {
        for (int i = 1; i <= Count; ++i)
            if (field(i) == w) return i;
        return 0;
    }();
    if ((k >= 1 && k <= Commuting) || (k >= HealthInsurance && k <= HealthInsurance + 10)) {
        if (!enter && !up && !down) return false;
        if (up) {
            // The cast gives both branches a common type, since a combo box pointer and a line
            // edit pointer have none by themselves. In the year-end month the fields between
            // IncomeTax and the ID box are disabled, so Up goes straight to the box.
            if (k == IncomeTax) Focus(yearEnd ? static_cast<QWidget*>(idBox_) : field(EmploymentInsurance));
            else FocusNext(w, false);
            return true;
        }
        // Up has returned already, so this serves Enter and Down alike: on to the next deduction,
        // or to the calculate button in the year-end month.
        if (k == IncomeTax) {
            Focus(yearEnd ? static_cast<QWidget*>(calculateButton) : field(IncomeTax + 1));
            return true;
        }
        if (down) {
            FocusNext(w, true);
            return true;
        }
        // Enter skips the fields that are worked out automatically, while Down visits them. From
        // Pension, with both automatic boxes ticked, it goes to IncomeTax + 1; with just
        // employment insurance ticked it goes to IncomeTax; with that box unticked it goes to
        // EmploymentInsurance, from where the tax box alone decides.
        if (k == Pension) {
            if (!employmentAutoBox->isChecked()) Focus(field(EmploymentInsurance));
            else Focus(field(taxAutoBox->isChecked() ? IncomeTax + 1 : IncomeTax));
        } else if (k == EmploymentInsurance) {
            Focus(field(taxAutoBox->isChecked() ? IncomeTax + 1 : IncomeTax));
        } else if (k == HealthInsurance + 10 && !workDayPanel_->isHidden()) {
            // From the last deduction Enter enters the work-day fields if their panel is shown;
            // PaidLeaveTaken later leads on to the calculate button. Without the panel the branch
            // below gets there directly, as that button is next in route_.
            Focus(field(DaysWorked));
        } else {
            FocusNext(w, true);
        }
        return true;
    }
    if (k == DaysWorked || k == DaysAbsent || k == PaidLeaveTaken) {
        if (!enter) return false;
        if (k == PaidLeaveTaken) Focus(calculateButton);
        else FocusNext(w, true);
        return true;
    }
    if (w == calculateButton) {
        if (enter) {
            Guarded([this] { Calculate(); });
            // Tested after the calculation, because its FromForm sets the button's state. If
            // saving is not possible, the focus goes on to the next button instead, since Focus
            // would ignore a disabled one.
            if (saveButton->isEnabled()) {
                Focus(saveButton);
                UpdateButtonCaption(saveButton);
            } else {
                Focus(nextButton);
            }
        } else if (up) {
            Focus(yearEnd ? field(IncomeTax) : field(HealthInsurance + 10));
        } else if (down) {
            Focus(saveButton);
        } else {
            return false;
        }
        return true;
    }
    if (w == saveButton && enter) {
        Guarded([this] { SaveMonth(); });
        Focus(nextButton);
        return true;
    }
    if (w == nextButton) {
        if (enter) {
            Guarded([this] { NextId(); });
            Focus(field(Overtime));
            return true;
        }
        // Both presses are used up here so that the button does not act on them itself;
        // KeyReleased does the work. Enter, in contrast, acts at once and ends in Overtime, while
        // Down ends in the ID box.
        return up || down;  // acted on when the key is released
    }
    if (w == deleteButton && enter) {
        Guarded([this] { DeleteMonth(); });
        Focus(idBox_);
        return true;
    }
    return false;
}

// Handles the arrow keys of the next button. eventFilter leaves out releases made by auto-repeat,
// so holding Down moves on by one ID and not by many.
bool SalaryWindow::KeyReleased(QWidget* w, int key) {
    if (w != nextButton) return false;
    if (key == Qt::Key_Up) {
        Focus(calculateButton);
        return true;
    }
    if (key == Qt::Key_Down) {
        Guarded([this] { NextId(); });
        Focus(idBox_);
        return true;
    }
    return false;
}

// The entry point for keys, focus changes and the picture's mouse button. Returning true stops the
// event; leaving the switch with break passes it on to the base class and then to the control.
// Events of the MDI frame go to the base class untouched.
bool SalaryWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || watched == SubWindow()) return WorkingWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl or Alt are left to shortcuts and menus. The next test leaves the
        // keys to an open list, where Up, Down and Enter choose an entry.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->view()->isVisible()) break;
        if (KeyPressed(w, key->key())) return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && KeyReleased(w, key->key())) return true;
        break;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from another program or from a closed menu is not an entering: the user was
        // in the control already, and running the routine again would repeat its effects. FocusOut
        // leaves out the same two reasons, so entering and leaving stay in step.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        if (routineFocus_) {
            // The routine has applied the entering; the field's text is selected as entering does.
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                for (int k = 1; k <= Overtime; ++k)
                    if (Field(k) == e && (k <= DeductionTotal || k == Overtime))
                        QTimer::singleShot(0, e, &QLineEdit::selectAll);
            }
            break;
        }
        if (w == Field(Overtime)) {
            Guarded([this] { OnOvertimeEnter(); });
        } else if (w == idBox_) {
            OnIdEnter();
        } else if (w == previousMonthBox_) {
            OnPreviousMonthEnter();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // These fields select their text on entering, so that typing replaces the amount. As
            // in OnOvertimeEnter, a zero timer makes the selection after a mouse press has been
            // handled.
            for (int k = 1; k <= DeductionTotal; ++k)
                if (Field(k) == e) QTimer::singleShot(0, e, &QLineEdit::selectAll);
        }
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Besides the two window and popup reasons, this passes over moves made by the program:
        // bouncing_ covers the month box taking the focus back, and routineFocus_ covers moves by
        // a routine and controls that ShowForm hides or disables.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || bouncing_ || routineFocus_) break;
        // A box whose list drops down keeps the focus in the box.
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->view()->isVisible()) break;
        // An open popup, such as the field menu, means that the user is not done with the control
        // yet.
        if (QApplication::activePopupWidget()) break;
        // None of these moves the focus on, except the month box taking it back.
        if (w == Field(Overtime)) Guarded([this] { OnOvertimeExit(); });
        else if (w == idBox_) Guarded([this] { OnIdExit(); });
        else if (w == monthBox_) Guarded([this] { OnMonthExit(); });
        break;
    }
    case QEvent::MouseButtonPress:
        if (w == picture_ && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // OpenUserInfo may be unset, in which case nothing opens; the click is used up either
            // way.
            if (OpenUserInfo) Guarded([this] { OpenUserInfo(); });
            return true;
        }
        break;
    default:
        break;
    }
    return WorkingWindow::eventFilter(watched, event);
}

}  // namespace kestrow
