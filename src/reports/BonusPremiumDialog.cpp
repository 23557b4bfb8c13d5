/*
 * Shows the special premium totals for health insurance and pension insurance in two panels of the
 * same build. The constructor creates the value labels empty and keeps pointers to them; each time
 * the dialog is shown, showEvent has FormShow fill them from sums_ and then sets the size. The
 * dialog only displays figures and changes none of them.
 */
#include "BonusPremiumDialog.h"

#include "DataTableModel.h"
#include "Globals.h"
#include "PanelButton.h"
#include "TextFormats.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrow {

namespace {

// The value labels of one panel, which the panel owns as their parent. The return statement of
// AddPanel fills the fields by position, so their order must match the order of the rows.
struct PanelLabels {
    QLabel* base;
    QLabel* premium;
    QLabel* count;
    QLabel* borne;
};

// One panel headed `heading`: four captions, each with its value label and unit.
PanelLabels AddPanel(QWidget* parent, QLayout* into, const char* heading, const char* premiumCaption,
                     const char* prefix) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Panel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(panel);
    auto* title = new QLabel(U(heading), panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    g->addWidget(title, 0, 0, 1, 3);
    const char* captions[4] = {"特別保険料算定基準額　：", premiumCaption, "被保険者数（支払い人数）：", "被保険者負担額　："};
    const char* units[4] = {"円", "円", "人", "円"};
    const char* names[4] = {"Base", "Premium", "Count", "Borne"};
    QLabel* values[4];
    // The caption, unit and name arrays run in parallel, and row 0 is taken by the heading. For
    // the prefix "health", k = 2 gives row 3, the unit for persons and the object name
    // healthCountLabel.
    for (int k = 0; k < 4; ++k) {
        g->addWidget(new QLabel(U(captions[k]), panel), k + 1, 0);
        values[k] = new QLabel(panel);
        values[k]->setObjectName(QString::fromLatin1(prefix) + QString::fromLatin1(names[k]) + QStringLiteral("Label"));
        values[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values[k]->setMinimumWidth(90);
        g->addWidget(values[k], k + 1, 1);
        g->addWidget(new QLabel(U(units[k]), panel), k + 1, 2);
    }
    into->addWidget(panel);
    return {values[0], values[1], values[2], values[3]};
}

}  // namespace

BonusPremiumDialog::BonusPremiumDialog(const BonusPremiumSums& sums, QWidget* parent) : QDialog(parent), sums_(sums) {
    setObjectName(QStringLiteral("BonusPremiumDialog"));
    setWindowTitle(U("特別保険料"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    const PanelLabels health = AddPanel(this, v, "健康保険", "健康保険特別保険料　：", "health");
    const PanelLabels pension = AddPanel(this, v, "厚生年金", "厚生年金特別保険料　：", "pension");
    healthBase_ = health.base;
    healthPremium_ = health.premium;
    healthCount_ = health.count;
    healthBorne_ = health.borne;
    pensionBase_ = pension.base;
    pensionPremium_ = pension.premium;
    pensionCount_ = pension.count;
    pensionBorne_ = pension.borne;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    closeButton_ = new PanelButton(this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setCaption(U("閉じる"));
    closeButton_->setHint(U("閉じる"));
    closeButton_->Loaded();
    closeButton_->setFixedSize(72, 26);
    buttons->addWidget(closeButton_);
    v->addLayout(buttons);
    connect(closeButton_, &PanelButton::clicked, this, &QDialog::accept);
}

// Design size times scale: at 1.5 the dialog becomes 537 x 507.
void BonusPremiumDialog::FitSize() { resize(Round(ScreenScale * 358), Round(ScreenScale * 338)); }

bool BonusPremiumDialog::event(QEvent* event) {
    // Each activation restores the computed size, so a size the user dragged lasts only until the
    // window is next activated.
    if (event->type() == QEvent::WindowActivate) FitSize();
    return QDialog::event(event);
}

void BonusPremiumDialog::showEvent(QShowEvent* event) {
    // The texts and the size are set before the base class handles the event, so the dialog does
    // not first appear with empty labels.
    FormShow();
    FitSize();
    QDialog::showEvent(event);
}

void BonusPremiumDialog::FormShow() {
    healthBase_->setText(FormatThousands64(sums_.healthBonusSum));
    // The premium is worked out here from the bonus total, whereas the borne amount further down
    // is a sum passed in ready made. The two rows therefore come from separate sources and need
    // not agree. The pension panel follows the same pattern with its own premium function.
    healthPremium_->setText(FormatThousands64(HealthSpecialPremium(sums_.healthBonusSum)));
    healthCount_->setText(FormatThousands(sums_.healthCount));
    healthBorne_->setText(FormatThousands64(sums_.healthPremiumSum));
    pensionBase_->setText(FormatThousands64(sums_.pensionBonusSum));
    pensionPremium_->setText(FormatThousands64(PensionSpecialPremium(sums_.pensionBonusSum)));
    pensionCount_->setText(FormatThousands(sums_.pensionCount));
    pensionBorne_->setText(FormatThousands64(sums_.pensionPremiumSum));
}

}  // namespace kestrow
