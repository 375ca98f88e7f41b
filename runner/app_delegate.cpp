/*
 * Applies the delegate's last-window answer to Qt when it is constructed.
 */
#include "app_delegate.h"

#include <QApplication>

namespace korvel::runner {

AppDelegate::AppDelegate(QApplication &app) {
  app.setQuitOnLastWindowClosed(shouldTerminateAfterLastWindowClosed());
}

}  // namespace korvel::runner
