/*
 * Fills a modal box with nine rows of name, count and amount and a total below them, from a copy
 * of the counts taken at construction. The constructor builds and wires the widgets and sets the
 * field font, but leaves the counts, amounts and total blank; FormActivate writes them whenever
 * the box is shown or its window becomes active. The fields are read-only, so nothing flows back
 * to the caller. Enlarge and Shrink, reached from the size spin or the pop-up menu, change only
 * the window's size, and the font size box only the fields' font.
 */
#include "CashBreakdownDialog.h"

#include "Commands.h"
#include "DataTableModel.h"
#include "Globals.h"
#include "SpinButton.h"
#include "TextFormats.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrow {

namespace {

// The order is shared with counts_ and the three field arrays: index k names the row that shows
// counts_[k]. Reordering the names alone would put them beside the wrong counts.
const char* const DenominationNames[9] = {"一万", "五千", "千", "五百", "百", "五十", "十", "五", "一"};

// `align` gives the horizontal side only; vertical centring is added here. The object name lets
// the field be found from outside with findChild.
QLineEdit* Field(QWidget* parent, const QString& name, Qt::Alignment align) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(align | Qt::AlignVCenter);
    return e;
}

// Round(size × factor) with the factor in extended precision.
int Scaled(int size, long double factor) { return Round(static_cast<double>(size * factor)); }

}  // namespace

CashBreakdownDialog::CashBreakdownDialog(const DenomCounts& counts, const QString& categoryText, QWidget* parent)
    : QDialog(parent), counts_(counts), categoryText_(categoryText) {
    setObjectName(QStringLiteral("CashBreakdownDialog"));
    setWindowTitle(U("金種"));
    setModal(true);

    // Shrink sets no lower limit of its own, so the contents sit in a scroll area and stay
    // reachable in a small window. Being resizable, they also widen with a larger one.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* contents = new QWidget(scroll);
    scroll->setWidget(contents);
    auto* v = new QVBoxLayout(contents);
    v->setContentsMargins(8, 8, 8, 8);

    auto* top = new QHBoxLayout;
    categoryCaption_ = new QLabel(U("区分"), contents);
    categoryCaption_->setObjectName(QStringLiteral("categoryCaption"));
    categoryLabel_ = new QLabel(contents);
    categoryLabel_->setObjectName(QStringLiteral("categoryLabel"));
    top->addWidget(categoryCaption_);
    top->addWidget(categoryLabel_);
    top->addStretch();
    fontSizeBox_ = new QSpinBox(contents);
    fontSizeBox_->setObjectName(QStringLiteral("fontSizeBox"));
    // The value is set before valueChanged is connected further down, so it triggers nothing; the
    // constructor therefore calls SetFieldFont itself at the end.
    fontSizeBox_->setRange(7, 13);
    fontSizeBox_->setValue(11);
    fontSizeBox_->setToolTip(U("フォントサイズ変更"));
    top->addWidget(fontSizeBox_);
    sizeSpin_ = new SpinButton(contents);
    sizeSpin_->setObjectName(QStringLiteral("sizeSpin"));
    sizeSpin_->setFixedSize(16, 22);
    sizeSpin_->setToolTip(U("ウィンドウサイズの変更"));
    top->addWidget(sizeSpin_);
    v->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    for (int k = 0; k < 9; ++k) {
        const auto i = static_cast<size_t>(k);
        nameFields_[i] = Field(contents, QStringLiteral("nameField%1").arg(k), Qt::AlignHCenter);
        nameFields_[i]->setText(U(DenominationNames[k]));
        countFields_[i] = Field(contents, QStringLiteral("countField%1").arg(k), Qt::AlignRight);
        amountFields_[i] = Field(contents, QStringLiteral("amountField%1").arg(k), Qt::AlignRight);
        grid->addWidget(nameFields_[i], k, 0);
        grid->addWidget(countFields_[i], k, 1);
        grid->addWidget(amountFields_[i], k, 2);
    }
    // The spare width is shared 2:3:4, so 360 pixels give about 80 for the name, 120 for the count
    // and 160 for the amount.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 4);
    v->addLayout(grid);

    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(U("支給額合計"), contents));
    totalField_ = Field(contents, QStringLiteral("totalField"), Qt::AlignRight);
    total->addWidget(totalField_, 1);
    total->addWidget(new QLabel(U("円"), contents));
    v->addLayout(total);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    closeButton_ = new QPushButton(U("閉じる"), contents);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(closeButton_);
    v->addLayout(buttons);
    v->addStretch();

    sizeMenu_ = new QMenu(this);
    sizeMenu_->setObjectName(QStringLiteral("sizeMenu"));
    AddCommand(sizeMenu_, "enlargeAction", U("ｳｨﾝﾄﾞｳ拡大"), this, &CashBreakdownDialog::Enlarge);
    AddCommand(sizeMenu_, "shrinkAction", U("ｳｨﾝﾄﾞｳ縮小"), this, &CashBreakdownDialog::Shrink);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { sizeMenu_->popup(mapToGlobal(at)); });
    ConnectCommand(sizeSpin_, &SpinButton::DownClick, this, &CashBreakdownDialog::Enlarge);
    ConnectCommand(sizeSpin_, &SpinButton::UpClick, this, &CashBreakdownDialog::Shrink);
    connect(fontSizeBox_, &QSpinBox::valueChanged, this, &CashBreakdownDialog::SetFieldFont);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Creation: the size, the counts, amounts and total empty until the activation fills them.
    SetFieldFont(fontSizeBox_->value());
    resize(Round(ScreenScale * 368), Round(ScreenScale * 380));
}

// Copies each field's own font and changes just the point size, so family and weight survive. The
// captions and buttons are not in the list and keep their size.
void CashBreakdownDialog::SetFieldFont(int points) {
    QList<QLineEdit*> fields;
    for (size_t k = 0; k < 9; ++k) fields << nameFields_[k] << countFields_[k] << amountFields_[k];
    fields << totalField_;
    for (QLineEdit* e : fields) {
        QFont f = e->font();
        f.setPointSize(points);
        e->setFont(f);
    }
}

// Dividing by 0.95 mirrors Shrink's factor: a width of 368 becomes 387.4, so 387, and shrinking
// that gives 367.7, so 368 again.
void CashBreakdownDialog::Enlarge() { resize(Scaled(width(), 1.0L / 0.95L), Scaled(height(), 1.0L / 0.95L)); }

void CashBreakdownDialog::Shrink() { resize(Scaled(width(), 0.95L), Scaled(height(), 0.95L)); }

bool CashBreakdownDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

// Fills the box on showing as well, so the values do not depend on the window being activated.
// Running FormActivate twice is harmless, as it just rewrites the same stored data.
void CashBreakdownDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void CashBreakdownDialog::FormActivate() {
    categoryCaption_->setText(categoryText_.isEmpty() ? U("全区分") : U("区分"));
    categoryLabel_->setText(categoryText_);
    for (int k = 0; k < 9; ++k) {
        const auto i = static_cast<size_t>(k);
        // With counts_[1] at 3, row 1 shows 3 beside the amount of three 五千 notes, 15000 yen.
        countFields_[i]->setText(QString::number(counts_[i]));
        amountFields_[i]->setText(FormatThousands64(DenominationAmount(counts_, k)));
    }
    totalField_->setText(FormatThousands64(DenominationTotal(counts_)));
}

}  // namespace kestrow
