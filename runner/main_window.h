// The main window: the application's interface fills it; it opens at 1440 by
// 900 points, centred, and cannot be made smaller than 1100 by 720. While it
// exists, a logout, a signal to end or the loss of the display saves its
// roll's pending edit first.
#pragma once

#include <QMainWindow>
#include <memory>

#include "end_of_session.h"

class QApplication;

namespace korvel::ui {
class KorvelInvert;
}

namespace korvel::runner {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kWidth = 1440;
  static constexpr int kHeight = 900;
  static constexpr int kMinWidth = 1100;
  static constexpr int kMinHeight = 720;

  explicit MainWindow(QApplication &app);
  ~MainWindow() override;

  ui::KorvelInvert *content() const { return content_; }

 private:
  // The set-up once the window exists: content first, then the least size,
  // the size, and the centring on the screen.
  void setUp(QApplication &app);

  ui::KorvelInvert *content_ = nullptr;
  std::unique_ptr<EndOfSession> end_;
};

}  // namespace korvel::runner
