// The root of the interface: the window content titled "Korvel Invert", with
// the shell as its home, and the start of the application code.
#pragma once

#include <QWidget>
#include <memory>

class QApplication;

namespace korvel::ui {

class Shell;

class KorvelInvert : public QWidget {
  Q_OBJECT

 public:
  explicit KorvelInvert(QWidget *parent = nullptr);
  Shell *shell() const { return shell_; }

 private:
  Shell *shell_;
};

// The application's start: the theme, this instance's own emptied work
// folder (with what ended instances left removed), telemetry
// (which reports "app_open" when allowed), then the root element on the Open
// step. The caller shows it.
std::unique_ptr<KorvelInvert> startApplication(QApplication &app);

}  // namespace korvel::ui
