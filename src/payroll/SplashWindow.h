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
class SplashWindow;
}

namespace kestrow {

// A scale that replaces the screen's own (logical dots per inch / 96) when set; nullopt removes it.
void SetScreenScaleOverride(std::optional<double> scale);
std::optional<double> ScreenScaleOverride();

class SplashWindow : public QDialog {
    Q_OBJECT
public:
    // `openDataFolder` opens the folder DataDir names; by default the main window's OpenDataFolder.
    explicit SplashWindow(std::function<void()> openDataFolder = {}, QWidget* parent = nullptr);
    ~SplashWindow() override;

    QLabel* picture;
    QProgressBar* progressBar;
    QTimer* progressTimer;  // 15 ms, running from creation
    QTimer* closeTimer;  // 1,000 ms, started when creation has finished

    // The picture of the splash, drawn for the given scale.
    static QPixmap Picture(double scale);

public slots:
    void AdvanceProgress();  // advances the bar by 2 until it is full
    void CloseWhenFull();  // closes the splash once the bar is full

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpSharedState();

    std::unique_ptr<Ui::SplashWindow> ui_;
    std::function<void()> openDataFolder_;
};

}  // namespace kestrow
