#include "end_of_session.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "native/native.h"

namespace korvel::runner {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// How Qt's platforms begin the warning they give right before they end the
// process for a lost display.
constexpr const char *kDisplayLost[] = {"The X11 connection broke", "The Wayland connection broke"};

EndOfSession *watching = nullptr;
// The message handler in place before the first window's end was watched.
QtMessageHandler messagesBefore = nullptr;
// The socket's writing end, for the handler: a plain int it can read safely.
volatile sig_atomic_t signalSocket = -1;

bool tellsDisplayLost(const QString &message) {
  for (const char *start : kDisplayLost)
    if (message.startsWith(QLatin1String(start))) return true;
  return false;
}

}  // namespace

EndOfSession::EndOfSession(std::function<void()> save, QObject *parent) : QObject(parent), save_(std::move(save)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, socket_) == 0) {
    notifier_ = new QSocketNotifier(socket_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndOfSession::onSignal);
    signalSocket = socket_[0];
    struct sigaction action {};
    action.sa_handler = &EndOfSession::noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &before_[i]);
    // Caught rather than ignored: an ignored signal stays ignored in the
    // programs the window starts (a file manager), a caught one does not.
    action.sa_handler = &EndOfSession::passOver;
    ::sigaction(SIGPIPE, &action, &pipeBefore_);
  }
  if (watching == nullptr) messagesBefore = qInstallMessageHandler(&EndOfSession::onMessage);
  static const bool registered = std::atexit(&EndOfSession::atExit) == 0;
  Q_UNUSED(registered);
  previous_ = watching;
  watching = this;
}

EndOfSession::~EndOfSession() {
  watching = previous_;
  if (watching == nullptr) qInstallMessageHandler(messagesBefore);
  if (notifier_ == nullptr) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &before_[i], nullptr);
  ::sigaction(SIGPIPE, &pipeBefore_, nullptr);
  signalSocket = previous_ ? previous_->socket_[0] : -1;
  delete notifier_;
  ::close(socket_[0]);
  ::close(socket_[1]);
}

void EndOfSession::noteSignal(int signal) {
  int saved = errno;
  unsigned char number = static_cast<unsigned char>(signal);
  if (signalSocket >= 0) (void)!::write(signalSocket, &number, 1);
  errno = saved;
}

void EndOfSession::passOver(int) {}

void EndOfSession::end(int code) {
  // Once: a warning of the display's loss given again while the end runs,
  // or the exit handler after it, finds the end under way.
  static bool ending = false;
  if (std::exchange(ending, true)) return;
  save_();
  native::finish(code);
}

void EndOfSession::onSignal() {
  unsigned char number = 0;
  if (::read(socket_[1], &number, 1) != 1) return;
  end(exitCode(number));
  // Ends the loop as a quit does; no window is asked whether it may close.
  QCoreApplication::exit(exitCode(number));
}

void EndOfSession::onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (messagesBefore) messagesBefore(type, context, message);
  EndOfSession *self = watching;
  if (self == nullptr || type != QtWarningMsg || !tellsDisplayLost(message)) return;
  self->end(kDisplayLostCode);
  std::fflush(nullptr);
  ::_exit(kDisplayLostCode);
}

void EndOfSession::atExit() {
  // The program's own end has let the window go first; only an exit from
  // inside the loop finds one still watching.
  if (watching) watching->end(kDisplayLostCode);
}

}  // namespace korvel::runner
