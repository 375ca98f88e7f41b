#include "main_window.h"

#include <QApplication>
#include <QScreen>

#include "roll/roll.h"
#include "ui/shell/korvel_invert.h"
#include "ui/shell/shell.h"

namespace korvel::runner {

MainWindow::MainWindow(QApplication &app) { setUp(app); }

MainWindow::~MainWindow() = default;

void MainWindow::setUp(QApplication &app) {
  std::unique_ptr<ui::KorvelInvert> content = ui::startApplication(app);
  content_ = content.release();
  setCentralWidget(content_);
  Roll &roll = content_->shell()->roll();
  end_ = std::make_unique<EndOfSession>([&roll] { roll.saveBeforeEnd(); });
  setWindowTitle(content_->windowTitle());
  setMinimumSize(kMinWidth, kMinHeight);
  resize(kWidth, kHeight);
  // Centred on the screen it opens on. The folder chooser needs no set-up:
  // the interface calls the platform's dialog itself.
  if (QScreen *screen = app.primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

}  // namespace korvel::runner
