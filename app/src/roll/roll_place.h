// Where the roll folder a window has open is now. A folder renamed or moved
// in a file manager while the window has it open is followed: the window
// holds a descriptor of the very folder it opened, which the system keeps
// leading to it wherever it goes on its disk, and saves through it. A folder
// that cannot be followed (removed, moved to another disk, whose copy the
// system cannot name, or whose disk went away, leaving a bare mount point
// or another folder under the path) is lost: nothing is written in its
// place, least of all a folder made again under its old name.
#pragma once

#include <QString>
#include <sys/types.h>

#include "descriptor.h"

namespace korvel {

class RollPlace {
 public:
  // Follows nothing: every look says the folder is lost.
  RollPlace() = default;
  // The folder at `path`, as it is now.
  static RollPlace of(const QString &path);

  enum class State { Here, Moved, Lost };
  struct Where {
    State state = State::Lost;
    // Where it is now (Moved); where it was last seen otherwise.
    QString path;
  };
  // Where the folder is now. A move that is followed becomes the folder's
  // path from then on.
  Where now();
  // The folder itself, for calls relative to it (openat, mkdirat): valid
  // while the look before said it is here (or moved), -1 otherwise.
  int fd() const { return folder_.fd; }

 private:
  Descriptor folder_;
  QString path_;    // as the window opened it, or as last followed
  QString system_;  // the system's name of the folder when path_ was taken
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace korvel
