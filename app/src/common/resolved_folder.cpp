/*
 * Asks the file system first; an empty canonical path, meaning nothing exists there, selects the
 * purely textual form.
 */
#include "common/resolved_folder.h"

#include <QDir>
#include <QFileInfo>

namespace korvel {

QString resolvedFolder(const QString &folder) {
  QString path = QFileInfo(folder).canonicalFilePath();
  return path.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : path;
}

}  // namespace korvel
