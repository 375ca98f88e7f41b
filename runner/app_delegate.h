// The application object's answers to the platform: the application ends
// when its last window closes.
#pragma once

class QApplication;

namespace korvel::runner {

class AppDelegate {
 public:
  explicit AppDelegate(QApplication &app);

  // Always true: closing the last window ends the application.
  static bool shouldTerminateAfterLastWindowClosed() { return true; }
  // Always true.
  static bool supportsSecureRestorableState() { return true; }
};

}  // namespace korvel::runner
