#include "main_window.h"

#include <QApplication>
#include <QScreen>

#include "ui/shell/korvel_invert.h"
#include "ui/shell/shell.h"

namespace korvel::runner {

MainWindow::MainWindow(QApplication &app) { setUp(app); }

MainWindow::~MainWindow() = default;

void MainWindow::setUp(QApplication &app) {
  std::unique_ptr<ui::KorvelInvert> content = ui::startApplication(app);
  content_ = content.release();
  setCentralWidget(content_);
  ui::Shell *shell = content_->shell();
  end_ = std::make_unique<EndOfSession>([shell](int code) { shell->end(code, false); });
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
