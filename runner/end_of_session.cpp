#include "end_of_session.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace korvel::runner {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

EndOfSession *watching = nullptr;
// The socket's writing end, for the handler: a plain int it can read safely.
volatile sig_atomic_t signalSocket = -1;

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
  }
  static const bool registered = std::atexit(&EndOfSession::atExit) == 0;
  Q_UNUSED(registered);
  previous_ = watching;
  watching = this;
}

EndOfSession::~EndOfSession() {
  watching = previous_;
  if (notifier_ == nullptr) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &before_[i], nullptr);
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

void EndOfSession::onSignal() {
  unsigned char number = 0;
  if (::read(socket_[1], &number, 1) != 1) return;
  save_();
  // Ends the loop as a quit does, so the quit handler closes the native roll;
  // no window is asked whether it may close.
  QCoreApplication::exit(exitCode(number));
}

void EndOfSession::atExit() {
  // The program's own end has let the window go first; only an exit from
  // inside the loop finds one still watching.
  if (watching) watching->save_();
}

}  // namespace korvel::runner
