/*
 * Builds the settings window in code, fills its controls from a SettingsForm and hands them back
 * as one when the user stores. The constructor runs BuildForm first, because ShowForm and
 * ShowCompanyName write to controls created there. Form and ShowForm mirror each other, so a new
 * setting needs a line in both. Edits, clicks and the font size arrows set dirty_; Save and the
 * end of the constructor clear it. Closing runs through reject, which offers to store while dirty_
 * is set and keeps the window open if that fails.
 */
#include "SettingsDialog.h"

#include "Commands.h"
#include "ByteLimitedEdit.h"
#include "DialogPlacement.h"
#include "Globals.h"
#include "Glyphs.h"
#include "IniFile.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "PanelButton.h"
#include "SettingKeys.h"
#include "ShadowLabel.h"
#include "SpinButton.h"
#include "TextFormats.h"
#include "UserInfoDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrow {

namespace {

const QColor Navy(0, 0, 128);
constexpr int HelpContext = 45;

// The picture at the top: the settings glyph on a light face, twice its size.
QPixmap UserInfoPicture(int side) {
    // The face shows as a 2-pixel border around the glyph: with a side of 32 the glyph is
    // stretched to 28 by 28 pixels.
    QPixmap picture(side, side);
    picture.fill(QColor(192, 192, 192));
    // Takes the cell at the left end of the glyph image. The ARGB32 format matters below: there
    // the pixel value 0 is fully transparent, so olive pixels let the grey face show through. The
    // comparison masks out alpha because qRgb sets it to 255.
    QImage cell = Glyph(GlyphId::Settings).copy(0, 0, GlyphCellSize, GlyphCellSize).convertToFormat(QImage::Format_ARGB32);
    const QRgb olive = qRgb(128, 128, 0);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if ((cell.pixel(x, y) & 0xffffff) == (olive & 0xffffff)) cell.setPixel(x, y, 0);
    QPainter painter(&picture);
    painter.drawImage(QRect(2, 2, side - 4, side - 4), cell);
    return picture;
}

}  // namespace

SettingsDialog::SettingsDialog(MainWindow* main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(U("設定"));
    const double s = ScreenScale;
    // Sizes and positions in this class are written for a scale of 1 and multiplied by
    // ScreenScale; at a scale of 2 the window is 906 by 648 pixels. BuildForm reads width() and
    // height(), so the size must be fixed before it runs.
    setFixedSize(Round(453 * s), Round(324 * s));
    BuildForm();
    ShowForm(LoadSettingsForm());
    ShowCompanyName();
    dirty_ = false;  // the changes that loading made count for nothing
}

void SettingsDialog::BuildForm() {
    const double s = ScreenScale;

    // The top: the picture, the company name and the window's buttons on a navy strip.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("titleStrip"));
    strip->setAutoFillBackground(true);
    QPalette navy = strip->palette();
    navy.setColor(QPalette::Window, Navy);
    strip->setPalette(navy);
    // The strip takes the top 40 units. Its children are placed by hand with setGeometry, as it
    // has no layout.
    strip->setGeometry(0, 0, width(), Round(40 * s));

    userInfoPicture = new QLabel(strip);
    userInfoPicture->setObjectName(QStringLiteral("userInfoPicture"));
    userInfoPicture->setPixmap(UserInfoPicture(Round(32 * s)));
    userInfoPicture->setToolTip(U("社名・フッタ登録"));
    userInfoPicture->setCursor(Qt::PointingHandCursor);
    userInfoPicture->setGeometry(Round(6 * s), Round(4 * s), Round(32 * s), Round(32 * s));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse press and opens the
    // user-information dialog.
    userInfoPicture->installEventFilter(this);

    companyLabel = new ShadowLabel(strip);
    companyLabel->setObjectName(QStringLiteral("companyLabel"));
    companyLabel->setColor(Navy);
    QFont titleFont = companyLabel->font();
    titleFont.setPixelSize(Round(16 * s));
    titleFont.setBold(true);
    companyLabel->setFont(titleFont);
    // The name ends at 46 + 260 = 306 units, which leaves a gap before the first button at 334.
    companyLabel->setGeometry(Round(46 * s), Round(6 * s), Round(260 * s), Round(30 * s));

    // Makes one button of the strip; x and w are unscaled units, while the top (9) and the height
    // (22) are the same for the three buttons. They cover 334 to 386, 392 to 416 and 422 to 446 of
    // the window's 453 units, with gaps of 6.
    auto stripButton = [&](const char* name, const QString& caption, const QString& hint, int x, int w) {
        return PanelButton::Create(strip, name, QColor(192, 192, 192), caption, hint, ScaledRect(x, 9, w, 22));
    };
    saveButton = stripButton("saveButton", U("登録"), U("設定登録"), 334, 52);
    helpButton = stripButton("helpButton", QStringLiteral("?"), U("ヘルプ"), 392, 24);
    closeButton = stripButton("closeButton", QStringLiteral("×"), U("閉じる"), 422, 24);
    ConnectCommand(saveButton, &PanelButton::clicked, this, &SettingsDialog::Save);
    // The dialog can be created without a main window, so main_ is tested before use here and in
    // Save.
    ConnectCommand(helpButton, &PanelButton::clicked, this, [this] {
        if (main_) main_->OpenHelp(HelpContext);
    });
    // QDialog turns the closing of a visible dialog into a call of reject, so this button asks the
    // same question about unsaved changes as the Escape key does.
    connect(closeButton, &PanelButton::clicked, this, &QDialog::close);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // At a scale of 1 the pages start at (4, 44), just under the strip, and measure 445 by 276,
    // which leaves a margin of 4 at the left, right and bottom.
    pages->setGeometry(Round(4 * s), Round(44 * s), width() - Round(8 * s), height() - Round(48 * s));
    // Seven tabs side by side within the window's width.
    pages->setUsesScrollButtons(false);
    pages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: %1px %2px; }"
                                        "QTabBar::tab:selected { background: palette(base); font-weight: bold; }")
                             .arg(Round(3 * s))
                             .arg(Round(5 * s)));

    // Builders of the pages' parts. Every part is named after its member.
    auto newPage = [&](const QString& tab) {
        // The page starts without a parent and addTab hands it to the tab widget, which then owns
        // it. Tabs appear in the order of these calls. The grid is returned, and callers get the
        // page back through parentWidget().
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        pages->addTab(page, tab);
        return grid;
    };
    // The box gets a vertical layout at once because radio adds its button to the parent's layout
    // without testing for one.
    auto group = [&](QWidget* parent, const QString& title) {
        auto* box = new QGroupBox(title, parent);
        new QVBoxLayout(box);
        return box;
    };
    auto radio = [&](QWidget* parent, const char* name, const QString& caption) {
        // Qt makes radio buttons with the same parent exclude one another, so the parent passed
        // here decides which buttons form one choice. Two independent choices need two parents.
        auto* button = new QRadioButton(caption, parent);
        button->setObjectName(QString::fromLatin1(name));
        parent->layout()->addWidget(button);
        return button;
    };
    auto check = [&](QWidget* parent, const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, parent);
        box->setObjectName(QString::fromLatin1(name));
        // The box joins whatever layout the parent has at this moment, so a row widget must get
        // its layout before check is called on it.
        if (parent->layout()) parent->layout()->addWidget(box);
        return box;
    };
    auto textField = [&](QWidget* parent, const char* name) {
        // The field is created with the limit IniFile::MaxValueBytes, the same for the three
        // company fields. It is not put into a layout here; the caller sets its place in the grid.
        auto* field = new ByteLimitedEdit(IniFile::MaxValueBytes, parent);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };
    auto helpFor = [&](QWidget* parent, const char* name) {
        auto* b = new PanelButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setColor(QColor(192, 192, 192));
        b->setCaption(QStringLiteral("?"));
        b->setHint(U("ヘルプ"));
        b->Loaded();
        b->setFixedSize(Round(22 * s), Round(22 * s));
        return b;
    };
    // Puts the box into the grid and returns it, so that a group can be made, placed and kept in
    // one expression.
    auto placed = [&](QGridLayout* grid, QGroupBox* box, int row, int column) {
        grid->addWidget(box, row, column);
        return box;
    };

    // "会社情報"
    {
        QGridLayout* grid = newPage(U("会社情報"));
        QWidget* page = grid->parentWidget();
        addressField = textField(page, "addressField");
        telField = textField(page, "telField");
        faxField = textField(page, "faxField");
        grid->addWidget(new QLabel(U("住所"), page), 0, 0);
        grid->addWidget(addressField, 0, 1);
        grid->addWidget(new QLabel(U("電話番号"), page), 1, 0);
        grid->addWidget(telField, 1, 1);
        grid->addWidget(new QLabel(U("FAX番号"), page), 2, 0);
        grid->addWidget(faxField, 2, 1);
        // The empty row below takes the spare height, which keeps the fields together at the top.
        // The other pages end with a stretched row for the same reason.
        grid->setRowStretch(3, 1);
    }
    // "労働保険"
    {
        QGridLayout* grid = newPage(U("労働保険"));
        QWidget* page = grid->parentWidget();
        QGroupBox* record = placed(grid, group(page, U("労働保険データの記録")), 0, 0);
        // The check box and its help button share a row widget with a horizontal layout. The check
        // box is added first, then the stretch, so the button ends up at the right edge.
        auto* recordRow = new QWidget(record);
        auto* recordLine = new QHBoxLayout(recordRow);
        recordLine->setContentsMargins(0, 0, 0, 0);
        labourInsuranceBox = check(recordRow, "labourInsuranceBox", U("記録する"));
        labourHelpButton = helpFor(recordRow, "labourHelpButton");
        recordLine->addStretch(1);
        recordLine->addWidget(labourHelpButton);
        record->layout()->addWidget(recordRow);

        // "税率" with the rate beside it, "税額" below: one pair, the rates a pair of their own.
        auto* employment = new QGroupBox(U("雇用保険"), page);
        grid->addWidget(employment, 1, 0);
        auto* employmentGrid = new QGridLayout(employment);
        employmentFromRateButton = new QRadioButton(U("税率"), employment);
        employmentFromRateButton->setObjectName(QStringLiteral("employmentFromRateButton"));
        employmentFromTableButton = new QRadioButton(U("税額"), employment);
        employmentFromTableButton->setObjectName(QStringLiteral("employmentFromTableButton"));
        // The two rates need a parent of their own. As siblings of the two buttons above, the four
        // would form a single choice, and picking a rate would clear the choice between rate and
        // table.
        auto* rates = new QGroupBox(employment);
        rates->setObjectName(QStringLiteral("employmentRates"));
        new QHBoxLayout(rates);
        employmentRate4Button = radio(rates, "employmentRate4Button", U("０．４％"));
        employmentRate5Button = radio(rates, "employmentRate5Button", U("０．５％"));
        employmentGrid->addWidget(employmentFromRateButton, 0, 0);
        employmentGrid->addWidget(rates, 0, 1);
        employmentGrid->addWidget(employmentFromTableButton, 1, 0);
        employmentGrid->setColumnStretch(2, 1);
        grid->setRowStretch(2, 1);

        ConnectCommand(labourHelpButton, &PanelButton::clicked, this, [this] {
            labourHelpButton->setBevelInner(TBevel::bvNone);
            ShowInformation(U("雇用保険・労災保険・高年齢者の") + QLatin1Char('\n') +
                            U("各月　被保険者人数・支給総額・負担額を記録します"));
        });
    }
    // "社会保険"
    {
        QGridLayout* grid = newPage(U("社会保険"));
        QWidget* page = grid->parentWidget();
        socialInsuranceBox = check(page, "socialInsuranceBox", U("社会保険加入"));
        // check has already put the box into the page's grid at a position Qt chose. Adding it
        // again moves it to row 0, across both columns, above the two groups.
        grid->addWidget(socialInsuranceBox, 0, 0, 1, 2);
        QGroupBox* health = placed(grid, group(page, U("健康保険")), 1, 0);
        health82Button = radio(health, "health82Button", QStringLiteral("82/1000"));
        health85Button = radio(health, "health85Button", QStringLiteral("85/1000"));
        QGroupBox* pension = placed(grid, group(page, U("厚生年金")), 1, 1);
        pension1735Button = radio(pension, "pension1735Button", QStringLiteral("173.5/1000"));
        pension1915Button = radio(pension, "pension1915Button", QStringLiteral("191.5/1000"));
        grid->setRowStretch(2, 1);
    }
    // "賞与"
    {
        QGridLayout* grid = newPage(U("賞与"));
        QWidget* page = grid->parentWidget();
        QGroupBox* count = placed(grid, group(page, U("賞与回数")), 0, 0);
        // A widget can have just one layout, and Qt refuses a second while the first is in place.
        // The vertical one from group is still empty, so it is deleted to let the six buttons
        // stand side by side.
        delete count->layout();
        new QHBoxLayout(count);
        for (int i = 0; i <= 5; ++i) {
            // The buttons are named bonus0Button to bonus5Button. The byte array has to be a
            // variable here so that the pointer from constData stays valid during the call.
            const QByteArray name = "bonus" + QByteArray::number(i) + "Button";
            bonusButtons[size_t(i)] = radio(count, name.constData(), QString::number(i));
        }
        bonusButtons[5]->setChecked(true);  // its initial state, kept when the stored count has no button
        grid->setRowStretch(1, 1);
        grid->setColumnStretch(1, 1);
    }
    // "データ設定"
    {
        QGridLayout* grid = newPage(U("データ設定"));
        QWidget* page = grid->parentWidget();
        QGroupBox* record = placed(grid, group(page, U("勤務データ記録")), 0, 0);
        auto* recordRow = new QWidget(record);
        auto* recordLine = new QHBoxLayout(recordRow);
        recordLine->setContentsMargins(0, 0, 0, 0);
        workDataBox = check(recordRow, "workDataBox", U("記録する"));
        workDataHelpButton = helpFor(recordRow, "workDataHelpButton");
        recordLine->addStretch(1);
        recordLine->addWidget(workDataHelpButton);
        record->layout()->addWidget(recordRow);
        QGroupBox* columns = group(page, U("表示設定"));
        // The box spans rows 0 and 1 of the right column, beside the two groups stacked in the
        // left one.
        grid->addWidget(columns, 0, 1, 2, 1);
        halfYearBox = check(columns, "halfYearBox", U("1～6月合計"));
        yearBox = check(columns, "yearBox", U("1～12月合計"));
        yearEndBox = check(columns, "yearEndBox", U("年調"));
        QGroupBox* retired = placed(grid, group(page, U("入力ウィンドウでの退職者ID表示")), 1, 0);
        showRetiredButton = radio(retired, "showRetiredButton", U("表示する"));
        hideRetiredButton = radio(retired, "hideRetiredButton", U("表示しない"));
        grid->setRowStretch(2, 1);

        ConnectCommand(workDataHelpButton, &PanelButton::clicked, this, [this] {
            workDataHelpButton->setBevelInner(TBevel::bvNone);
            ShowInformation(U("各月の勤務日数・欠勤日数・有給消化日数・") + QLatin1Char('\n') + U("有給累計日数を記録します"));
        });
    }
    // "印刷"
    {
        QGridLayout* grid = newPage(U("印刷"));
        QWidget* page = grid->parentWidget();
        QGroupBox* paper = placed(grid, group(page, U("デフォルト印刷用紙")), 0, 0);
        paperB5Button = radio(paper, "paperB5Button", U("Ｂ５横置き"));
        paperA4Button = radio(paper, "paperA4Button", U("Ａ４横置き"));
        QGroupBox* header = placed(grid, group(page, U("ヘッダ設定")), 0, 1);
        auto* sizeRow = new QWidget(header);
        auto* sizeLine = new QHBoxLayout(sizeRow);
        sizeLine->setContentsMargins(0, 0, 0, 0);
        sizeLine->setSpacing(0);
        sizeLine->addWidget(new QLabel(U("フォントサイズ"), sizeRow));
        sizeLine->addSpacing(Round(6 * s));
        headerFontSizeField = new QLineEdit(sizeRow);
        headerFontSizeField->setObjectName(QStringLiteral("headerFontSizeField"));
        headerFontSizeField->setAlignment(Qt::AlignRight);
        headerFontSizeField->setFixedWidth(Round(40 * s));
        // Lets eventFilter see when the field gains the focus.
        headerFontSizeField->installEventFilter(this);
        sizeLine->addWidget(headerFontSizeField);
        headerFontSpin = new SpinButton(sizeRow);
        headerFontSpin->setObjectName(QStringLiteral("headerFontSpin"));
        // The spinner copies the height the field asks for, so the arrows line up with it; the
        // layout spacing of 0 makes the two touch.
        headerFontSpin->setFixedSize(Round(15 * s), headerFontSizeField->sizeHint().height());
        sizeLine->addWidget(headerFontSpin);
        sizeLine->addStretch(1);
        header->layout()->addWidget(sizeRow);
        headerCategoryBox = check(header, "headerCategoryBox", U("区分名印字"));
        headerCategoryBox->setToolTip(U("データ表印刷での区分名印字"));
        grid->setRowStretch(1, 1);

        // Connected before the constructor calls ShowForm, so a font size loaded from the settings
        // passes through the same reformatting as a typed one.
        ConnectCommand(headerFontSizeField, &QLineEdit::textChanged, this, &SettingsDialog::OnHeaderFontSizeChanged);
        ConnectCommand(headerFontSpin, &SpinButton::UpClick, this, [this] { StepHeaderFontSize(true); });
        ConnectCommand(headerFontSpin, &SpinButton::DownClick, this, [this] { StepHeaderFontSize(false); });
    }
    // "その他"
    {
        QGridLayout* grid = newPage(U("その他"));
        QWidget* page = grid->parentWidget();
        QGroupBox* backup = placed(grid, group(page, U("データ更新時のバックアップ")), 0, 0);
        confirmBackupButton = radio(backup, "confirmBackupButton", U("確認"));
        autoBackupButton = radio(backup, "autoBackupButton", U("自動"));
        QGroupBox* size = placed(grid, group(page, U("起動サイズ")), 0, 1);
        maximisedButton = radio(size, "maximisedButton", U("最大化"));
        lastSizeButton = radio(size, "lastSizeButton", U("前回のサイズ"));
        QGroupBox* password = placed(grid, group(page, U("パスワード")), 1, 0);
        passwordOnButton = radio(password, "passwordOnButton", U("使う"));
        passwordOffButton = radio(password, "passwordOffButton", U("使わない"));
        QGroupBox* menu = placed(grid, group(page, U("起動時メニュー")), 1, 1);
        menuBarButton = radio(menu, "menuBarButton", U("バー"));
        floatingMenuButton = radio(menu, "floatingMenuButton", U("フロート"));
        grid->setRowStretch(2, 1);
    }

    // Any change of a text and any click on a check box or radio button counts as a change.
    for (QLineEdit* field : {addressField, telField, faxField, headerFontSizeField})
        connect(field, &QLineEdit::textChanged, this, &SettingsDialog::MarkDirty);
    // This must come after the pages are built, since findChildren sees just the buttons that
    // exist now. The casts leave out other kinds of button. clicked is used rather than toggled
    // because setChecked does not emit it, so filling the buttons from code does not count as a
    // change.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
            connect(button, &QAbstractButton::clicked, this, &SettingsDialog::MarkDirty);
}

// Reads the controls as they stand, stored or not. For a pair of radio buttons just one is asked
// and the other is implied: employmentRate4 false stands for the 0.5 % button.
SettingsForm SettingsDialog::Form() const {
    SettingsForm f;
    f.address = addressField->text();
    f.tel = telField->text();
    f.fax = faxField->text();
    f.labourInsuranceData = labourInsuranceBox->isChecked();
    f.employmentInsuranceFromTable = employmentFromTableButton->isChecked();
    f.employmentRate4 = employmentRate4Button->isChecked();
    f.socialInsurance = socialInsuranceBox->isChecked();
    f.health82 = health82Button->isChecked();
    f.pension1735 = pension1735Button->isChecked();
    f.bonusCount = 5;  // when none is selected
    for (int i = 0; i <= 5; ++i)
        if (bonusButtons[size_t(i)]->isChecked()) f.bonusCount = i;
    f.workData = workDataBox->isChecked();
    f.halfYearColumn = halfYearBox->isChecked();
    f.yearColumn = yearBox->isChecked();
    f.yearEndColumn = yearEndBox->isChecked();
    f.showRetired = showRetiredButton->isChecked();
    f.paperB5 = paperB5Button->isChecked();
    // The font size travels as text and is not converted to a number here.
    f.headerFontSize = headerFontSizeField->text();
    f.headerWithCategory = headerCategoryBox->isChecked();
    f.confirmBackup = confirmBackupButton->isChecked();
    f.fillWorkArea = maximisedButton->isChecked();
    f.passwordOn = passwordOnButton->isChecked();
    f.menuBar = menuBarButton->isChecked();
    return f;
}

// Fills the controls from the form. Setting a text that differs from the present one sets dirty_
// through textChanged, so a caller that merely loads values has to clear the flag afterwards, as
// the constructor does.
void SettingsDialog::ShowForm(const SettingsForm& f) {
    // Checks the wanted button and leaves it to Qt to clear its partner. Unchecking the other
    // would not work, since Qt ignores that for the checked button of an exclusive group.
    auto pair = [](QRadioButton* first, QRadioButton* second, bool isFirst) {
        (isFirst ? first : second)->setChecked(true);
    };
    addressField->setText(f.address);
    telField->setText(f.tel);
    faxField->setText(f.fax);
    labourInsuranceBox->setChecked(f.labourInsuranceData);
    pair(employmentFromTableButton, employmentFromRateButton, f.employmentInsuranceFromTable);
    pair(employmentRate4Button, employmentRate5Button, f.employmentRate4);
    socialInsuranceBox->setChecked(f.socialInsurance);
    pair(health82Button, health85Button, f.health82);
    pair(pension1735Button, pension1915Button, f.pension1735);
    // The range test protects the array index. A stored count of 7, for instance, changes nothing,
    // and a new dialog keeps "5" selected.
    if (f.bonusCount >= 0 && f.bonusCount <= 5) bonusButtons[size_t(f.bonusCount)]->setChecked(true);
    workDataBox->setChecked(f.workData);
    halfYearBox->setChecked(f.halfYearColumn);
    yearBox->setChecked(f.yearColumn);
    yearEndBox->setChecked(f.yearEndColumn);
    pair(showRetiredButton, hideRetiredButton, f.showRetired);
    pair(paperB5Button, paperA4Button, f.paperB5);
    headerFontSizeField->setText(f.headerFontSize);
    headerCategoryBox->setChecked(f.headerWithCategory);
    pair(confirmBackupButton, autoBackupButton, f.confirmBackup);
    pair(maximisedButton, lastSizeButton, f.fillWorkArea);
    pair(passwordOnButton, passwordOffButton, f.passwordOn);
    pair(menuBarButton, floatingMenuButton, f.menuBar);
}

// The controls are read once, so the three steps work from the same values. dirty_ is cleared
// last: if a step throws, the flag stays set and closing the window asks again.
void SettingsDialog::Save() {
    const SettingsForm form = Form();
    SaveCalculationSettings(form);
    if (main_) main_->ApplySettingsToWindows(form);
    SaveStartupSettings(form);
    ShowInformation(U("設定完了 "));
    dirty_ = false;
}

void SettingsDialog::reject() {
    if (dirty_) {
        // Starts as true so that the answer No, which stores nothing, still lets the window close
        // and drops the changes.
        bool stored = true;
        bool yes = false;
        // If the question itself fails, the window stays open, because no answer was given.
        if (!Guarded([&] { yes = ConfirmYesNo(U("設定を更新しますか？")); })) return;
        if (yes) stored = Guarded([this] { Save(); });
        if (!stored) return;  // the error was shown; the changes stay on screen
    }
    QDialog::reject();
}

void SettingsDialog::OpenUserInfo() {
    {
        UserInfoDialog dialog(main_, this);
        ExecAboveProgram(dialog);
    }
    ShowCompanyName();
}

// Reads the name afresh through Ini::CompanyName each time rather than keeping a copy, so calling
// it again is enough to bring the title up to date.
void SettingsDialog::ShowCompanyName() { companyLabel->setCaption(Ini::CompanyName()); }

// Setting the text emits textChanged and enters this method a second time. The comparison ends
// that: the inner call finds the text already in its final form and sets nothing. Afterwards the
// cursor stands at the end of the text.
void SettingsDialog::OnHeaderFontSizeChanged() {
    const QString text = ReformatAmount(headerFontSizeField->text());
    if (text != headerFontSizeField->text()) headerFontSizeField->setText(text);
    headerFontSizeField->setCursorPosition(int(headerFontSizeField->text().size()));
}

void SettingsDialog::StepHeaderFontSize(bool up) {
    const QString text = headerFontSizeField->text();
    const std::optional<QString> next = up ? HeaderFontSizeUp(text) : HeaderFontSizeDown(text);
    // No next value means the text stays as it is, and the step does not count as a change.
    if (!next) return;
    headerFontSizeField->setText(*next);
    // Set here directly as well, because setText emits no textChanged when the new text equals the
    // old one.
    dirty_ = true;
}

bool SettingsDialog::event(QEvent* event) {
    // At every activation the title shows the company name as stored now.
    if (event->type() == QEvent::WindowActivate) Guarded([this] { ShowCompanyName(); });
    return QDialog::event(event);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == userInfoPicture && event->type() == QEvent::MouseButtonPress) {
        Guarded([this] { OpenUserInfo(); });
        // The press is used up here and does not reach the label. Any mouse button opens the
        // dialog.
        return true;
    }
    // Entering the field counts as a change even before anything is typed, so closing afterwards
    // asks whether to store. The event itself goes on to the field.
    if (watched == headerFontSizeField && event->type() == QEvent::FocusIn) dirty_ = true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace kestrow
