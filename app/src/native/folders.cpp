#include "native/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "native/korvel_error.h"

namespace korvel::native {

QString workDir() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                 QStringLiteral("/korvel-invert/work");
  QDir().mkpath(path);
  return path;
}

QString resourcesDir() {
  QStringList candidates;
  QString chosen = qEnvironmentVariable(kResourcesVariable);
  if (!chosen.isEmpty()) {
    candidates << chosen;
  } else {
    QString programDir = QCoreApplication::applicationDirPath();
    candidates << programDir + QStringLiteral("/assets/korvel")
               << QDir::cleanPath(programDir + QStringLiteral("/../share/korvel-invert/assets/korvel"));
  }
  for (const QString &candidate : candidates)
    if (QFileInfo(candidate + QStringLiteral("/oem")).isDir()) return candidate;
  // The build copies the resource folder beside the program; a program run
  // from elsewhere, or a build that did not finish, has none.
  throw KorvelError(QStringLiteral("The colour engine resources are missing from the app: %1 holds no oem "
                                   "folder. Run make build in the source folder, which copies them beside the "
                                   "program.")
                        .arg(candidates.front()));
}

void clearWork() {
  QDir dir(workDir());
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo &entry : entries) {
    if (entry.isDir()) continue;  // a link to a folder counts as a folder
    if (!QFile::remove(entry.filePath())) return;
  }
}

}  // namespace korvel::native
