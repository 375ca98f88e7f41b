// The ends of the program that no one is asked about: SIGTERM and SIGHUP (a
// logout, a shutdown, a closed terminal) and the loss of the display (the X
// server gone, or the connection to it broken). Each saves the pending edit
// before the program ends, without a question: there is no one to answer.
//
// A signal is only noted by its handler, which writes its number to a socket
// (write(2) is safe in a handler; nothing else there is); the event loop
// reads it and saves and ends there, as a quit would. When the display goes,
// Qt's X11 platform ends the process with exit(1) from inside the event loop
// (it has no recovery), so the save runs from an exit handler: the window
// and its roll are still whole then, since exit() unwinds no stack.
#pragma once

#include <QObject>
#include <functional>
#include <signal.h>

class QSocketNotifier;

namespace korvel::runner {

class EndOfSession : public QObject {
  Q_OBJECT

 public:
  // `save` writes the pending edit and shows nothing.
  explicit EndOfSession(std::function<void()> save, QObject *parent = nullptr);
  ~EndOfSession() override;
  EndOfSession(const EndOfSession &) = delete;
  EndOfSession &operator=(const EndOfSession &) = delete;

  // The exit code after a signal: 128 and its number, as a shell reports a
  // program the signal ended.
  static int exitCode(int signal) { return 128 + signal; }

 private:
  void onSignal();
  static void noteSignal(int signal);
  static void atExit();

  std::function<void()> save_;
  int socket_[2] = {-1, -1};
  QSocketNotifier *notifier_ = nullptr;
  struct sigaction before_[2] {};
  // The one watching before this one (a test's second window); restored when
  // this one goes.
  EndOfSession *previous_ = nullptr;
};

}  // namespace korvel::runner
