#pragma once
// The notes and coins ("金種"): a modal box with the count and amount of each denomination needed to
// pay the data table's net pays in cash, and their total. Its font size and its size can be changed.
#include "DataTableCalculators.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace kestrow {

class SpinButton;

class CashBreakdownDialog : public QDialog {
    Q_OBJECT
public:
    // `categoryText` is the data table's category, empty when all categories are shown.
    CashBreakdownDialog(const DenomCounts& counts, const QString& categoryText, QWidget* parent = nullptr);

    // Denomination k from 0 (10,000 yen) to 8 (1 yen).
    QLineEdit* NameField(int k) const { return nameFields_.at(static_cast<size_t>(k)); }
    QLineEdit* CountField(int k) const { return countFields_.at(static_cast<size_t>(k)); }
    QLineEdit* AmountField(int k) const { return amountFields_.at(static_cast<size_t>(k)); }
    QLineEdit* TotalField() const { return totalField_; }
    QLabel* CategoryCaption() const { return categoryCaption_; }  // "区分", or "全区分"
    QLabel* CategoryLabel() const { return categoryLabel_; }
    QSpinBox* FontSizeBox() const { return fontSizeBox_; }
    SpinButton* SizeSpin() const { return sizeSpin_; }
    QMenu* SizeMenu() const { return sizeMenu_; }
    QPushButton* CloseButton() const { return closeButton_; }

    void Enlarge();  // "ｳｨﾝﾄﾞｳ拡大", the size spin's down arrow
    void Shrink();   // "ｳｨﾝﾄﾞｳ縮小", the size spin's up arrow

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Every activation: the category, the counts, the amounts and the total.
    void FormActivate();
    void SetFieldFont(int points);

    DenomCounts counts_;
    QString categoryText_;
    std::array<QLineEdit*, 9> nameFields_{};
    std::array<QLineEdit*, 9> countFields_{};
    std::array<QLineEdit*, 9> amountFields_{};
    QLineEdit* totalField_ = nullptr;
    QLabel* categoryCaption_ = nullptr;
    QLabel* categoryLabel_ = nullptr;
    QSpinBox* fontSizeBox_ = nullptr;
    SpinButton* sizeSpin_ = nullptr;
    QMenu* sizeMenu_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace kestrow
