#pragma once
// The floating menu: a small window on top of the others with the most used commands of the main
// window as large buttons, the table-font controls and the company name. While it is open the main
// window's tool bar is hidden.
#include <QWidget>

class QComboBox;
class QLineEdit;
class TLabel3D;
class TMainF;
class TSpinButton;

class TMenuF : public QWidget {
    Q_OBJECT
public:
    // A top-level window of its own (with its task-bar button); hides the main tool bar.
    explicit TMenuF(TMainF* main);
    ~TMenuF() override;

    TLabel3D* CompanyLabel() const { return Label1; }
    QComboBox* FontCombo() const { return FontCombo_; }
    QLineEdit* FontSizeBox() const { return Font_Size; }
    TSpinButton* FontSpin() const { return SpinButton1; }

public slots:
    void FontComboChange();
    void SpinButton1UpClick();
    void SpinButton1DownClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the size on both size boxes and runs the main window's size change.
    void PassSizeOn(int n);

    TMainF* main_;
    TLabel3D* Label1 = nullptr;
    QComboBox* FontCombo_ = nullptr;
    QLineEdit* Font_Size = nullptr;
    TSpinButton* SpinButton1 = nullptr;
};
