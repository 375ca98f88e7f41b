// The main of the interface suites: a widget application on the offscreen
// platform, a private HOME with its configuration and cache folders, a
// resource folder, and the native library named on the command line
// (--native-library=<path>).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "test_env.h"
#include "ui/common/theme.h"

namespace {
QTemporaryDir *home = nullptr;
}

namespace korvel::testing {
QString testHome() { return home->path(); }
QString resourcesFolder() { return home->path() + QStringLiteral("/resources/assets/korvel"); }
}  // namespace korvel::testing

int main(int argc, char **argv) {
  std::vector<char *> args;
  for (int i = 0; i < argc; ++i) {
    const char *prefix = "--native-library=";
    if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
      qputenv("KORVEL_NATIVE_LIBRARY", QByteArray(argv[i] + std::strlen(prefix)));
      continue;
    }
    args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);

  qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("KORVEL_TELEMETRY");
  QTemporaryDir folder;
  home = &folder;
  qputenv("HOME", folder.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (folder.path() + "/.config").toUtf8());
  qputenv("XDG_CACHE_HOME", (folder.path() + "/.cache").toUtf8());
  QDir().mkpath(korvel::testing::resourcesFolder() + "/oem");
  qputenv("KORVEL_RESOURCES", korvel::testing::resourcesFolder().toUtf8());

  QApplication app(count, args.data());
  korvel::ui::theme::apply(app);
  ::testing::InitGoogleTest(&count, args.data());
  return RUN_ALL_TESTS();
}
