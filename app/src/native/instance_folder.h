// The work folder of one running instance of the program. The native library
// writes a roll's scans, previews and ribbon into its work folder under fixed
// names, so two windows of one user (two processes on Linux: a second start
// is a second program) must each have a folder of their own, or the second
// one's start and open would change the first one's roll under it.
//
// Each instance's folder is <base>/<12 random letters and digits>, made
// anew with mode 0700 and held for the life of the process by a lock on its
// file "lock". A start removes the folders of instances that have ended: the
// ones whose lock no process holds, owned by the running user, reached
// without following a link. A folder is made, and ended ones are removed,
// only while the file <base>/lock is locked, so that no start ever takes a
// folder that another start has just made and not locked yet.
#pragma once

#include <QString>

namespace korvel::native {

class InstanceFolder {
 public:
  // Removes the folders of ended instances under `base` (made first, with
  // its parents), then makes and locks this instance's own. Throws
  // KorvelError "<path>: <system error text>" when a folder or lock file
  // cannot be made.
  explicit InstanceFolder(const QString &base);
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
