#include "native/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <memory>
#include <mutex>

#include "native/instance_folder.h"
#include "native/korvel_error.h"

namespace korvel::native {
namespace {

std::mutex instanceLock;
std::unique_ptr<InstanceFolder> instanceFolder;

// Made on first use and kept until the session ends; a making that failed
// is tried again by the next use.
const InstanceFolder &instance() {
  std::lock_guard guard(instanceLock);
  if (!instanceFolder) {
    try {
      instanceFolder = std::make_unique<InstanceFolder>(workBase());
    } catch (const KorvelError &failure) {
      throw KorvelError(QStringLiteral("The program's cache folder %1 cannot be made or used: %2 (it is "
                                       "$XDG_CACHE_HOME/korvel-invert, or ~/.cache/korvel-invert when "
                                       "XDG_CACHE_HOME is not set; korvel-invert-<user id> beside it when that "
                                       "one is another user's)")
                            .arg(programCache(), failure.message()));
    }
  }
  return *instanceFolder;
}

}  // namespace

QString programCache() {
  const QString shared =
      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/korvel-invert");
  // A link counts as the user's own when the user made it: one that another
  // user of a shared base put there is not followed.
  struct stat status {};
  if (::lstat(QFile::encodeName(shared).constData(), &status) != 0 ||
      ((S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode)) && status.st_uid == ::geteuid()))
    return shared;
  return shared + '-' + QString::number(::geteuid());
}

QString workBase() { return programCache() + QStringLiteral("/work"); }

QString workDir() { return instance().path(); }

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

void releaseWorkFolder() {
  std::lock_guard guard(instanceLock);
  instanceFolder.reset();
}

void clearWork() {
  try {
    instance().empty();
  } catch (const KorvelError &) {
    // The open that needs the folder tells the reason.
  }
}

}  // namespace korvel::native
