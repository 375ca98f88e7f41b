// A PATH that holds only a folder of stand-in launchers (shell scripts named
// as the desktop's), for as long as the object lives, so that the real
// folder opener runs them as it would run the desktop's.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "test_env.h"

namespace korvel::testing {

class LauncherPath {
 public:
  // Each script is the body of a /bin/sh script unless it names its own
  // interpreter; none leaves a PATH on which no launcher is found.
  explicit LauncherPath(const std::map<QString, QByteArray> &scripts) : saved_(qgetenv("PATH")) {
    for (const auto &[name, body] : scripts) {
      QString path = folder_.path() + '/' + name;
      writeFile(path, (body.startsWith("#!") ? QByteArray() : QByteArray("#!/bin/sh\n")) + body + '\n');
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(folder_.path()));
  }
  ~LauncherPath() { qputenv("PATH", saved_); }
  LauncherPath(const LauncherPath &) = delete;
  LauncherPath &operator=(const LauncherPath &) = delete;

  QString folder() const { return folder_.path(); }
  // What a script that ran `record` was given, one argument a line.
  QByteArray recorded() const { return readFile(folder_.path() + "/arguments"); }
  // A script line that keeps its arguments where recorded() reads them.
  static QByteArray record() { return R"(printf '%s\n' "$@" > "${0%/*}/arguments")"; }

 private:
  QTemporaryDir folder_;
  QByteArray saved_;
};

}  // namespace korvel::testing
