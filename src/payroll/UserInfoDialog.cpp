/*
 * Edits four stored texts, one to a tab: the constructor fills the fields from LoadUserInfoForm,
 * and Save writes them back through Form. The footer's check box holds no setting of its own;
 * FollowFooter derives it from the footer text, and unticking it by hand empties that text.
 * Nothing is stored until Save runs, so closing the dialog drops unsaved edits.
 */
#include "UserInfoDialog.h"

#include "Commands.h"
#include "ByteLimitedEdit.h"
#include "Globals.h"
#include "IniFile.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "PanelButton.h"
#include "ShadowLabel.h"
#include "TextFormats.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrow {

namespace {

const QColor Navy(0, 0, 128);

}  // namespace

UserInfoDialog::UserInfoDialog(MainWindow* main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("UserInfoDialog"));
    setWindowTitle(U("ユーザー情報"));
    const double s = ScreenScale;
    // The strip and the tabs are placed once from this fixed size, as no code here handles a
    // resize. At scale 1 the size is 425 x 223 and the tabs take 413 x 175 at (6, 42), leaving a
    // margin of 6 at the left, right and bottom.
    setFixedSize(Round(425 * s), Round(223 * s));

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("titleStrip"));
    strip->setAutoFillBackground(true);
    QPalette navy = strip->palette();
    navy.setColor(QPalette::Window, Navy);
    strip->setPalette(navy);
    strip->setGeometry(0, 0, width(), Round(36 * s));
    title_ = new ShadowLabel(strip);
    title_->setObjectName(QStringLiteral("titleLabel"));
    title_->setColor(Navy);
    title_->setCaption(U("ユーザー情報設定"));
    QFont titleFont = title_->font();
    titleFont.setPixelSize(Round(18 * s));
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setGeometry(Round(8 * s), Round(4 * s), Round(260 * s), Round(30 * s));

    auto button = [&](const char* name, const QString& caption, const QString& hint, int x, int w) {
        return PanelButton::Create(strip, name, QColor(192, 192, 192), caption, hint, ScaledRect(x, 7, w, 22));
    };
    saveButton = button("saveButton", U("登録"), U("設定登録"), 330, 52);
    closeButton = button("closeButton", QStringLiteral("×"), U("閉じる"), 392, 24);
    ConnectCommand(saveButton, &PanelButton::clicked, this, &UserInfoDialog::Save);
    connect(closeButton, &PanelButton::clicked, this, &QDialog::close);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->setGeometry(Round(6 * s), Round(42 * s), width() - Round(12 * s), height() - Round(48 * s));

    // One page with a caption over its text field (and, for the footer, the check box).
    auto page = [&](const QString& tab, const QString& caption, const char* fieldName) {
        auto* w = new QWidget;
        auto* grid = new QGridLayout(w);
        grid->addWidget(new QLabel(caption, w), 0, 0);
        auto* field = new ByteLimitedEdit(IniFile::MaxValueBytes, w);
        field->setObjectName(QString::fromLatin1(fieldName));
        grid->addWidget(field, 1, 0, 1, 2);
        // Row 2 stays free for the footer's check box, and the stretching row 3 takes the spare
        // height so that the rows above stay together at the top.
        grid->setRowStretch(3, 1);
        grid->setColumnStretch(1, 1);
        pages->addTab(w, tab);
        return field;
    };
    companyField = page(U("会社情報"), U("社名"), "companyField");
    footerField = page(QStringLiteral("Footer"), U("明細書フッタ"), "footerField");
    footerBox = new QCheckBox(U("フッタ印刷"), footerField->parentWidget());
    footerBox->setObjectName(QStringLiteral("footerBox"));
    // The cast relies on the page lambda having given the field's parent a QGridLayout; another
    // layout type there would make it invalid.
    static_cast<QGridLayout*>(footerField->parentWidget()->layout())->addWidget(footerBox, 2, 0);
    farewell1Field = page(U("終了メッセージ１"), U("メッセージ"), "farewell1Field");
    farewell2Field = page(U("終了メッセージ２"), U("メッセージ"), "farewell2Field");

    const UserInfoForm form = LoadUserInfoForm();
    footerField->setText(form.footer);
    companyField->setText(form.companyName);
    farewell1Field->setText(form.farewell1);
    farewell2Field->setText(form.farewell2);
    // The texts are set before textChanged is connected, so the box has to be brought into line
    // once by hand here.
    FollowFooter();

    connect(footerField, &QLineEdit::textChanged, this, &UserInfoDialog::FollowFooter);
    footerField->installEventFilter(this);
    // Clearing the box by hand takes the footer away, so that none is printed.
    connect(footerBox, &QCheckBox::clicked, this, [this](bool ticked) {
        // FollowFooter's setChecked does not emit clicked, so only a user's click gets here and
        // the two handlers cannot chase each other. Ticking by hand changes no text: the tick
        // stands until the footer text changes or its field loses focus.
        if (!ticked) footerField->clear();
    });
}

void UserInfoDialog::FollowFooter() { footerBox->setChecked(FooterPrinted(footerField->text())); }

bool UserInfoDialog::eventFilter(QObject* watched, QEvent* event) {
    // Losing the focus recomputes the box even when the text did not change, which undoes a tick
    // that the text does not bear out. The event is then passed on, so the field still handles it.
    if (watched == footerField && event->type() == QEvent::FocusOut) FollowFooter();
    return QDialog::eventFilter(watched, event);
}

UserInfoForm UserInfoDialog::Form() const {
    UserInfoForm f;
    f.companyName = companyField->text();
    f.footer = footerField->text();
    f.farewell1 = farewell1Field->text();
    f.farewell2 = farewell2Field->text();
    return f;
}

void UserInfoDialog::Save() {
    // The fields are read once, so both store calls and the company name shown in the main window
    // work from the same texts.
    const UserInfoForm form = Form();
    SaveFooterAndCompany(form);
    if (main_) main_->ShowCompanyName(form.companyName);
    SaveFarewells(form);
}

}  // namespace kestrow
