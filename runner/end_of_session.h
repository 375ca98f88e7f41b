// The ends of the program that no one is asked about: SIGTERM and SIGHUP (a
// logout, a shutdown, a closed terminal), SIGINT (Ctrl+C in the terminal the
// program was started from) and the loss of the display (the X server gone,
// or the connection to it broken). Each runs the one end of a session
// (Shell::end): the pending edit is saved without a question (there is no
// one to answer), the native library's calls in flight are waited for
// within a bound, the library is closed and the work folder removed
// (native::finish), and the program ends. A question open then gets no
// answer (question_box.h).
//
// The end runs once, to its finish, with the exit code of the way that
// asked first: a second request (the display's loss after a logout's
// SIGTERM, a second warning of it, the exit handler after an exit) finds it
// done, or, made on another thread while it runs (a platform that warns
// from a thread of its own), waits for it; then the program leaves with the
// first way's code. The end runs no event loop, so no request can come from
// inside it on its own thread.
//
// A signal is only noted by its handler, which writes its number to a socket
// (write(2) is safe in a handler; nothing else there is); the event loop
// reads it and ends there, as a quit would, with 128 and the signal's number.
// When the display goes, the next write to its socket raises SIGPIPE, whose
// own action would end the program on the spot; it is caught and does
// nothing, so that the write fails and the X11 platform sees the connection
// broken. Qt's X11 platform then warns and ends the process
// with exit(1) from inside the event loop (it has no recovery). Its warning
// is the last thing it does first, so the end runs there, on the interface
// thread, and the program leaves with _exit(1): the exit handlers and static
// destructors that exit(1) would run first include those of the library's
// thread pools, whose workers may still be inside it. An exit from inside
// the loop that says nothing first still saves from an exit handler: the
// window and its roll are still whole then, since exit() unwinds no stack.
#pragma once

#include <QObject>
#include <QtMessageHandler>
#include <functional>
#include <signal.h>

class QSocketNotifier;

namespace korvel::runner {

class EndOfSession : public QObject {
  Q_OBJECT

 public:
  // `end` is the session's one end for the exit code it is given, which
  // saves what no one is asked about and shows nothing (Shell::end).
  explicit EndOfSession(std::function<void(int exitCode)> end, QObject *parent = nullptr);
  ~EndOfSession() override;
  EndOfSession(const EndOfSession &) = delete;
  EndOfSession &operator=(const EndOfSession &) = delete;

  // The exit code after a signal: 128 and its number, as a shell reports a
  // program the signal ended.
  static int exitCode(int signal) { return 128 + signal; }
  // The exit code after the loss of the display, as Qt's own.
  static constexpr int kDisplayLostCode = 1;

 private:
  void onSignal();
  // The end's sequence, once; returns only when every call has left the
  // library, with the exit code of the end that ran.
  int end(int code);
  static void noteSignal(int signal);
  static void passOver(int signal);
  static void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
  static void atExit();

  std::function<void(int)> end_;
  int socket_[2] = {-1, -1};
  QSocketNotifier *notifier_ = nullptr;
  struct sigaction before_[3] {};  // one for each signal watched
  struct sigaction pipeBefore_ {};
  // The one watching before this one (a test's second window); restored when
  // this one goes.
  EndOfSession *previous_ = nullptr;
};

}  // namespace korvel::runner
