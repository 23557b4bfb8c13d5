#pragma once
// The splash window: shown modally at start, it sets up the shared state, opens the data folder and
// closes itself once its progress bar is full.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QTimer;
namespace Ui {
class Splash;
}

// A scale that replaces the screen's own (logical dots per inch / 96) when set; nullopt removes it.
void SetScreenScaleOverride(std::optional<double> scale);
std::optional<double> ScreenScaleOverride();

class TSplash : public QDialog {
    Q_OBJECT
public:
    // `openDataFolder` opens the folder DataDir names; by default the main window's OpenDataFolder.
    explicit TSplash(std::function<void()> openDataFolder = {}, QWidget* parent = nullptr);
    ~TSplash() override;

    QLabel* Image1;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;  // 15 ms, running from creation
    QTimer* Timer2;  // 1,000 ms, started when creation has finished

    // The picture of the splash, drawn for the given scale.
    static QPixmap Picture(double scale);

public slots:
    void Timer1Timer();  // advances the bar by 2 until it is full
    void Timer2Timer();  // closes the splash once the bar is full

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpSharedState();

    std::unique_ptr<Ui::Splash> ui_;
    std::function<void()> openDataFolder_;
};
