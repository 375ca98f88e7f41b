#include "end_of_session.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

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

// The one end of the process's session: whether it has started and ended,
// on which thread it runs, and the exit code of the way that asked first.
std::mutex endLock;
std::condition_variable endDone;
enum class Stage { waiting, running, done } stage = Stage::waiting;
std::thread::id endThread;
int endCode = 0;

bool tellsDisplayLost(const QString &message) {
  for (const char *start : kDisplayLost)
    if (message.startsWith(QLatin1String(start))) return true;
  return false;
}

}  // namespace

EndOfSession::EndOfSession(std::function<void(int)> end, QObject *parent) : QObject(parent), end_(std::move(end)) {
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

int EndOfSession::end(int code) {
  std::unique_lock guard(endLock);
  if (stage == Stage::waiting) {
    stage = Stage::running;
    endThread = std::this_thread::get_id();
    endCode = code;
    guard.unlock();
    end_(code);
    guard.lock();
    stage = Stage::done;
    endDone.notify_all();
  } else if (endThread != std::this_thread::get_id()) {
    endDone.wait(guard, [] { return stage == Stage::done; });
  }
  return endCode;
}

void EndOfSession::onSignal() {
  unsigned char number = 0;
  if (::read(socket_[1], &number, 1) != 1) return;
  // Ends the loop as a quit does (a question open then ends unanswered); no
  // window is asked whether it may close.
  QCoreApplication::exit(end(exitCode(number)));
}

void EndOfSession::onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (messagesBefore) messagesBefore(type, context, message);
  EndOfSession *self = watching;
  if (self == nullptr || type != QtWarningMsg || !tellsDisplayLost(message)) return;
  const int code = self->end(kDisplayLostCode);
  std::fflush(nullptr);
  ::_exit(code);
}

void EndOfSession::atExit() {
  // The program's own end has let the window go first; only an exit from
  // inside the loop finds one still watching.
  if (watching) watching->end(kDisplayLostCode);
}

}  // namespace korvel::runner
