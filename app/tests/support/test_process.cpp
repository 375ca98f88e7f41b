/*
 * Prepares the environment before the application object exists: it takes the library option out
 * of the arguments, then points the home, state and resource variables into one temporary folder
 * that the path helpers read from.
 */
#include "test_process.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>

#include "test_env.h"

namespace {
// Null until prepareTestProcess has run, so testHome and resourcesFolder may be called only after
// it.
QTemporaryDir *home = nullptr;
}

namespace korvel::testing {

QString testHome() { return home->path(); }
QString resourcesFolder() { return home->path() + QStringLiteral("/resources/assets/korvel"); }

std::vector<char *> prepareTestProcess(int argc, char **argv) {
  std::vector<char *> args;
  const char *prefix = "--native-library=";
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
      // "--native-library=/tmp/x.so" sets the variable to "/tmp/x.so" and is not passed on.
      qputenv("KORVEL_NATIVE_LIBRARY", QByteArray(argv[i] + std::strlen(prefix)));
      continue;
    }
    args.push_back(argv[i]);
  }
  args.push_back(nullptr);

  qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("KORVEL_TELEMETRY");
  static QTemporaryDir folder;  // removed with its contents when the process ends
  home = &folder;
  qputenv("HOME", home->path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home->path() + "/.config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home->path() + "/.cache").toUtf8());
  qputenv("XDG_STATE_HOME", (home->path() + "/.local/state").toUtf8());
  // Needs `home` set above, since resourcesFolder builds its path from it.
  QDir().mkpath(resourcesFolder() + "/oem");
  qputenv("KORVEL_RESOURCES", resourcesFolder().toUtf8());
  return args;
}

}  // namespace korvel::testing
