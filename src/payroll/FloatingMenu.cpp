#include "MenuP.h"

#include "Globals.h"
#include "Glyphs.h"
#include "IniKeys.h"
#include "Label3D.h"
#include "Main.h"
#include "Pbutton.h"
#include "Public_r.h"
#include "SpinButton.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <cmath>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TMenuF::TMenuF(TMainF* main)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      main_(main) {
    setObjectName(QStringLiteral("MenuF"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(U("メニュー"));
    const double s = ScreenScale;
    resize(Round(371 * s), Round(280 * s));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    main_->SetToolBarShown(false);

    // Title strip: the company name and the two window buttons.
    const QColor strip(0, 0, 128);
    Label1 = new TLabel3D(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setColor(strip);
    Label1->setGeometry(Round(4 * s), Round(4 * s), Round(300 * s), Round(28 * s));
    Label1->setCaption(Ini::CompanyName());
    setAutoFillBackground(true);

    auto* title = new QWidget(this);
    title->setAutoFillBackground(true);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, strip);
    title->setPalette(titlePalette);
    title->setGeometry(0, 0, width(), Round(36 * s));
    title->lower();

    const QColor face = palette().color(QPalette::Button);
    auto make = [&](const char* name, const char* caption, const char* hint, GlyphId glyph) {
        auto* button = new TPanelButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setColor(face);
        button->setCaption(U(caption));
        button->setHint(U(hint));
        button->setGlyph(Glyph(glyph));
        button->setLayout(TButtonLayout::blGlyphTop);
        button->setBvCtrl(false);
        button->Loaded();
        return button;
    };

    TPanelButton* minimise = make("PanelButton17", "", "最小化（タスクバーに収納）", GlyphId::Minimise);
    TPanelButton* toMenuBar = make("PanelButton18", "", "メニューバーを表示", GlyphId::ShowMenuBar);
    const int small = Round(28 * s);
    minimise->setGeometry(width() - 2 * small - Round(8 * s), Round(4 * s), small, small);
    toMenuBar->setGeometry(width() - small - Round(4 * s), Round(4 * s), small, small);
    for (TPanelButton* b : {minimise, toMenuBar})
        connect(b, &TPanelButton::OnMouseUp, b, [b](QMouseEvent*) { b->setBevelInner(TBevel::bvNone); });
    connect(minimise, &TPanelButton::clicked, this, &QWidget::showMinimized);
    connect(toMenuBar, &TPanelButton::clicked, this, &QWidget::close);

    // Font strip.
    FontCombo_ = new QComboBox(this);
    FontCombo_->setObjectName(QStringLiteral("FontCombo"));
    FontCombo_->setEditable(true);
    FontCombo_->setInsertPolicy(QComboBox::NoInsert);
    FontCombo_->setCompleter(nullptr);
    FontCombo_->setToolTip(U("表のフォント変更"));
    FontCombo_->setGeometry(Round(4 * s), Round(40 * s), Round(220 * s), Round(24 * s));
    QComboBox* mainCombo = main_->FontCombo();
    for (int i = 0; i < mainCombo->count(); ++i) FontCombo_->addItem(mainCombo->itemText(i));
    FontCombo_->setCurrentText(mainCombo->currentText());
    ConnectCommand(FontCombo_, &QComboBox::textActivated, this, &TMenuF::FontComboChange);
    ConnectCommand(FontCombo_->lineEdit(), &QLineEdit::textEdited, this, &TMenuF::FontComboChange);

    Font_Size = new QLineEdit(this);
    Font_Size->setObjectName(QStringLiteral("Font_Size"));
    Font_Size->setAlignment(Qt::AlignRight);
    Font_Size->setToolTip(U("表のフォントサイズ変更"));
    Font_Size->setGeometry(Round(228 * s), Round(40 * s), Round(34 * s), Round(24 * s));
    Font_Size->setText(main_->FontSizeBox()->text());

    SpinButton1 = new TSpinButton(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    SpinButton1->setGeometry(Round(262 * s), Round(40 * s), Round(16 * s), Round(24 * s));
    ConnectCommand(SpinButton1, &TSpinButton::UpClick, this, &TMenuF::SpinButton1UpClick);
    ConnectCommand(SpinButton1, &TSpinButton::DownClick, this, &TMenuF::SpinButton1DownClick);

    // The command buttons, four by four.
    struct ButtonRow {
        const char* name;
        const char* caption;
        const char* hint;
        GlyphId glyph;
        void (TMainF::*handler)();
    };
    const ButtonRow commands[] = {
        {"PanelButton1", "給与入力", "給与入力ウィンドウへ", GlyphId::Salary, &TMainF::Button1Click},
        {"PanelButton2", "データ表", "データ表ウィンドウへ", GlyphId::DataTable, &TMainF::BitBtn3Click},
        {"PanelButton3", "社員情報", "社員情報入力ウィンドウへ", GlyphId::Employee, &TMainF::Button2Click},
        {"PanelButton4", "社員一覧", "社員一覧ウィンドウへ", GlyphId::EmployeeList, &TMainF::BitBtn8Click},
        {"PanelButton5", "給与項目", "給与項目設定ウィンドウへ", GlyphId::Items, &TMainF::Button3Click},
        {"PanelButton6", "合計表", "合計表ウィンドウへ", GlyphId::Totals, &TMainF::BitBtn6Click},
        {"PanelButton7", "固定給", "固定給入力ウィンドウへ", GlyphId::FixedPay, &TMainF::BitBtn7Click},
        {"PanelButton8", "Vorlaim", "Vorlaimを起動", GlyphId::TaxProgram, &TMainF::BitBtn5Click},
        {"PanelButton9", "QLBCard", "QLBCard２を起動", GlyphId::TimeCard, &TMainF::Quillobrasten1Click},
        {"PanelButton10", "保存", "データのバックアップ", GlyphId::Backup, &TMainF::K4Click},
        {"PanelButton11", "リストア", "リストア(データの復元)", GlyphId::Restore, &TMainF::K6Click},
        {"PanelButton13", "移動", "フォルダ変更（入力）", GlyphId::FolderInput, &TMainF::changeClick},
        {"PanelButton14", "設定", "設定ウィンドウへ", GlyphId::Settings, &TMainF::K2Click},
        {"PanelButton15", "メモ", "メモを開く", GlyphId::Memo, &TMainF::Calendar1Click},
        {"PBH", "付箋紙", "付箋紙を開く", GlyphId::StickyNote, &TMainF::K15Click},
        {"PanelButton16", "終了", "Kestrowの終了", GlyphId::Exit, &TMainF::BitBtn1Click},
    };
    const int top = Round(70 * s);
    const int cellW = (width() - Round(8 * s)) / 4;
    const int cellH = (height() - top - Round(4 * s)) / 4;
    int index = 0;
    for (const ButtonRow& row : commands) {
        TPanelButton* button = make(row.name, row.caption, row.hint, row.glyph);
        if (QLatin1String(row.name) == QLatin1String("PBH")) button->setColor(QColor(0, 255, 255));
        button->setGeometry(Round(4 * s) + (index % 4) * cellW, top + (index / 4) * cellH, cellW - 2, cellH - 2);
        ConnectCommand(button, &TPanelButton::clicked, main_, row.handler);
        ++index;
    }
}

TMenuF::~TMenuF() {
    if (MenuF == this) MenuF = nullptr;
}

void TMenuF::closeEvent(QCloseEvent* event) {
    if (MenuF == this) MenuF = nullptr;
    main_->SetToolBarShown(true);
    event->accept();
}

void TMenuF::FontComboChange() {
    main_->FontCombo()->setCurrentText(FontCombo_->currentText());
    main_->FontComboChange();
}

void TMenuF::PassSizeOn(int n) {
    const QString text = QString::number(n);
    Font_Size->setText(text);
    {
        const QSignalBlocker quiet(main_->FontSizeBox());
        main_->FontSizeBox()->setText(text);
    }
    main_->Font_SizeChange();
}

void TMenuF::SpinButton1DownClick() {
    const int n = ParseAmount(Font_Size->text());
    if (n <= 8) return;
    PassSizeOn(n - 1);
}

void TMenuF::SpinButton1UpClick() {
    const int n = ParseAmount(Font_Size->text());
    if (n > 13) return;
    PassSizeOn(n + 1);
}
