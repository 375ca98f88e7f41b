// What tells one state of a file from another without reading it: whether a
// file has the name at all, and its device, inode, size and times. Every save
// puts a new file (a new inode) in place, and an editor that writes a file
// where it is changes its size or times.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QtGlobal>

namespace korvel {

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  qint64 modifiedNs = 0;
  qint64 changedNs = 0;

  // The entry `name` of the open folder `folder`, a link as itself.
  static FileStamp of(int folder, const char *name);
  static FileStamp of(const struct stat &status);
  bool operator==(const FileStamp &) const = default;
};

}  // namespace korvel
