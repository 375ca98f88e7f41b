/*
 * Keeps recursive removal for real folders: isDir() follows links, so isSymLink() has to rule
 * those out.
 */
#include "common/remove_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvel {

void removeEntry(const QString &path) {
  const QFileInfo entry(path);
  if (entry.isDir() && !entry.isSymLink()) QDir(path).removeRecursively();
  else QFile::remove(path);
}

}  // namespace korvel
