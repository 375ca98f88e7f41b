// A window's hold on the roll folder it has open, so that two windows (or two
// running programs) never both keep one roll's session: the first to open a
// roll holds it until it opens another or ends; a second one is told and
// saves nothing over the first one's work.
//
// The hold is an exclusive flock(2) on the roll folder itself, through a
// descriptor of its own. It needs no file: a roll the user only looks at
// stays as it was, a read-only folder or medium can be held all the same,
// no lock file is ever left behind to clean up (the system lets a lock go
// with its last descriptor, also when the program is killed), and no link in
// the place of "inversion" is followed for it. Locks of separate opens
// exclude each other also within one process, so two windows of one program
// are told apart. Where the file system has no such locks (some network
// shares), nothing is held and nothing is refused, and the window is told at
// its open, as it is, with the error, where the lock call fails otherwise;
// the session's check that roll.json did not change under the
// window still keeps one window's saved edits from being replaced unseen.
#pragma once

#include <QString>

namespace korvel {

class RollHold {
 public:
  // Holds nothing.
  RollHold() = default;
  // Takes the hold on `folder` when no one else has it.
  static RollHold take(const QString &folder);

  RollHold(RollHold &&other) noexcept;
  RollHold &operator=(RollHold &&other) noexcept;
  RollHold(const RollHold &) = delete;
  RollHold &operator=(const RollHold &) = delete;
  ~RollHold();

  bool held() const { return fd_ >= 0; }
  // Another window or program holds the folder.
  bool heldElsewhere() const { return elsewhere_; }
  // The folder's file system has no such locks: nothing is held, and another
  // window may open the roll unseen.
  bool unlockable() const { return unlockable_; }
  // The lock call failed otherwise (its error number; 0 when it did not):
  // nothing is held, as without locks, and the window is told why.
  int failure() const { return failure_; }
  // Lets the hold go.
  void release();

 private:
  int fd_ = -1;
  bool elsewhere_ = false;
  bool unlockable_ = false;
  int failure_ = 0;
};

}  // namespace korvel
