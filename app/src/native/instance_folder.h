// The work folder of one running instance of the program. The native library
// writes a roll's scans, previews and ribbon into its work folder under fixed
// names, so two windows of one user (two processes on Linux: a second start
// is a second program) must each have a folder of their own, or the second
// one's start and open would change the first one's roll under it.
//
// Each instance's folder is <base>/<12 random letters and digits>, made with
// mode 0700 under a name of its making (".<12 letters>.making.<owner
// record>", owner_record.h) and given its own name only once its file "lock"
// is made, locked and holds the owner record: a folder under an instance's
// name always has its lock, and one that a killed start left half made
// names its maker. The lock is held for the life of the process.
//
// A start removes, reached without following a link and owned by the
// running user: the folders of instances that have ended (ended_owner.h:
// whose lock no process holds, or, on a file system without locks, whose
// recorded owner no longer runs), the half-made ones of ended starts, and
// the work files (work_file_names.h) that older versions of the program
// left in the base itself. A folder is made, and ended ones are removed, only
// while the file <base>/lock is locked, so that no start ever takes a folder
// that another start is making; where the file system has no locks, the
// owner record in a half-made folder's name tells a running maker's.
#pragma once

#include <QString>
#include <functional>

#include "file_lock.h"

namespace korvel::native {

// What a test puts in the place of the system's: the lock call (flock(2)
// otherwise), to stand for a file system without locks or a failing lock
// call, and a call made at
// each step of the making ("made", "locked", "named"), to stop a start there
// and kill it.
struct InstanceSeams {
  LockCall lock;
  std::function<void(const char *step)> reached;
};

class InstanceFolder {
 public:
  // Makes `base` (with its parents) when it is missing, removes what ended
  // instances and older versions left in it, then makes and locks this
  // instance's own folder. Throws KorvelError "<path>: <system error text>"
  // naming the folder or file that cannot be made, opened or locked (a lock
  // call that fails other than for a file system without locks).
  explicit InstanceFolder(const QString &base, InstanceSeams seams = {});
  // Removes the folder with whatever is still in it.
  ~InstanceFolder();
  InstanceFolder(const InstanceFolder &) = delete;
  InstanceFolder &operator=(const InstanceFolder &) = delete;

  QString path() const { return path_; }

  // Deletes every file directly in the folder but its lock; sub-folders stay.
  // Stops quietly at the first file that cannot be deleted.
  void empty() const;

  // Whether `name` has the form of an instance folder's name.
  static bool isInstanceName(const QByteArray &name);

 private:
  QString path_;
  int folder_ = -1;  // the folder, opened without following a link
  int lock_ = -1;    // its lock file, locked while the process runs
};

}  // namespace korvel::native
