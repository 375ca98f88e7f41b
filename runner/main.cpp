// Korvel Invert: opens the main window and runs the event loop until the
// last window closes; the process ends with the loop's result.
#include <QApplication>

#include "app_delegate.h"
#include "main_window.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  korvel::runner::AppDelegate delegate(app);
  korvel::runner::MainWindow window(app);
  window.show();
  return app.exec();
}
