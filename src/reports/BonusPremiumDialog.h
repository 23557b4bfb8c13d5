#pragma once
// The bonus special premiums ("特別保険料"): a modal box with, for health insurance and for the
// pension, the summed bonus bases, the special premium of that sum, the insured people paid and
// what they bear.
#include "DataTableCalculators.h"

#include <QDialog>

class QLabel;

namespace kestrow {

class PanelButton;

class BonusPremiumDialog : public QDialog {
    Q_OBJECT
public:
    explicit BonusPremiumDialog(const BonusPremiumSums& sums, QWidget* parent = nullptr);

    // The value labels of the health panel and of the pension panel.
    QLabel* HealthBaseLabel() const { return healthBase_; }
    QLabel* HealthPremiumLabel() const { return healthPremium_; }
    QLabel* HealthCountLabel() const { return healthCount_; }
    QLabel* HealthBorneLabel() const { return healthBorne_; }
    QLabel* PensionBaseLabel() const { return pensionBase_; }
    QLabel* PensionPremiumLabel() const { return pensionPremium_; }
    QLabel* PensionCountLabel() const { return pensionCount_; }
    QLabel* PensionBorneLabel() const { return pensionBorne_; }
    PanelButton* CloseButton() const { return closeButton_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitSize();
    void FormShow();

    BonusPremiumSums sums_;
    QLabel* healthBase_ = nullptr;
    QLabel* healthPremium_ = nullptr;
    QLabel* healthCount_ = nullptr;
    QLabel* healthBorne_ = nullptr;
    QLabel* pensionBase_ = nullptr;
    QLabel* pensionPremium_ = nullptr;
    QLabel* pensionCount_ = nullptr;
    QLabel* pensionBorne_ = nullptr;
    PanelButton* closeButton_ = nullptr;
};

}  // namespace kestrow
