#include "roll/roll_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <utility>

#include "common/file_calls.h"
#include "file_lock.h"

namespace korvel {

RollHold RollHold::take(const QString &folder) {
  RollHold hold;
  // Not inherited by the programs the window starts (a file manager shown
  // the export), which would keep the roll held after the window ends.
  int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return hold;
  const Locked locked = lock_file(fd, LOCK_EX | LOCK_NB, fileCalls().lock);
  if (locked == Locked::taken) {
    hold.fd_ = fd;
    return hold;
  }
  hold.elsewhere_ = locked == Locked::held_elsewhere;
  hold.unlockable_ = locked == Locked::no_locks;
  if (locked == Locked::failed) hold.failure_ = errno;
  ::close(fd);
  return hold;
}

RollHold::RollHold(RollHold &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), elsewhere_(std::exchange(other.elsewhere_, false)),
      unlockable_(std::exchange(other.unlockable_, false)), failure_(std::exchange(other.failure_, 0)) {}

RollHold &RollHold::operator=(RollHold &&other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    elsewhere_ = std::exchange(other.elsewhere_, false);
    unlockable_ = std::exchange(other.unlockable_, false);
    failure_ = std::exchange(other.failure_, 0);
  }
  return *this;
}

RollHold::~RollHold() { release(); }

void RollHold::release() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
  elsewhere_ = false;
  unlockable_ = false;
  failure_ = 0;
}

}  // namespace korvel
