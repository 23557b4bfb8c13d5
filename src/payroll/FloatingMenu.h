#pragma once
// The floating menu: a small window on top of the others with the most used commands of the main
// window as large buttons, the table-font controls and the company name. While it is open the main
// window's tool bar is hidden.
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace kestrow {

class ShadowLabel;
class MainWindow;
class SpinButton;

class FloatingMenu : public QWidget {
    Q_OBJECT
public:
    // A top-level window of its own (with its task-bar button); hides the main tool bar.
    explicit FloatingMenu(MainWindow* main);
    ~FloatingMenu() override;

    ShadowLabel* CompanyLabel() const { return companyLabel_; }
    QComboBox* FontCombo() const { return fontCombo_; }
    QLineEdit* FontSizeBox() const { return fontSizeBox_; }
    SpinButton* FontSpin() const { return fontSpin_; }
    // Enables or disables the buttons of the commands that write payroll data (reference mode).
    void SetDataCommandsEnabled(bool enabled);

public slots:
    void OnFontNameChanged();
    void OnFontSizeUp();
    void OnFontSizeDown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the size on both size boxes and runs the main window's size change.
    void PassSizeOn(int n);

    MainWindow* main_;
    ShadowLabel* companyLabel_ = nullptr;
    QComboBox* fontCombo_ = nullptr;
    QLineEdit* fontSizeBox_ = nullptr;
    SpinButton* fontSpin_ = nullptr;
};

}  // namespace kestrow
