// The desktop's folder opener as it runs without a stand-in: the launcher it
// finds on the PATH, what it gives it, and its answer from how it ended.
#include <gtest/gtest.h>

#include <QObject>
#include <optional>

#include "launcher_path.h"
#include "ui/common/desktop.h"
#include "ui_fixture.h"

using namespace korvel;
using namespace korvel::testing;
using namespace korvel::ui;

namespace {

class DesktopTest : public UiFixture {};

std::optional<bool> answerOf(const QString &folder, QObject *context) {
  std::optional<bool> answer;
  openFolder(folder, context, [&](bool opened) { answer = opened; });
  EXPECT_TRUE(waitUntil([&] { return answer.has_value(); })) << folder.toStdString();
  return answer;
}

TEST_F(DesktopTest, TheOpenerAnswersWithHowTheLauncherEnded) {
  const QByteArray record = LauncherPath::record();
  struct Case {
    const char *what;
    std::map<QString, QByteArray> launchers;
    bool opened;
    QByteArray given;  // the arguments the launcher got, one a line
  } cases[] = {
      {"no launcher", {}, false, {}},
      // What xdg-open does where no program opens folders.
      {"xdg-open without a file manager", {{"xdg-open", record + "\nexit 3"}}, false, "file:///tmp/out%20put\n"},
      {"xdg-open opening it", {{"xdg-open", record}}, true, "file:///tmp/out%20put\n"},
      {"xdg-open killed", {{"xdg-open", record + "\nkill -9 $$"}}, false, "file:///tmp/out%20put\n"},
      {"xdg-open that cannot start", {{"xdg-open", "#!/nonexistent/interpreter"}}, false, {}},
      {"gio alone, opening it", {{"gio", record}}, true, "open\nfile:///tmp/out%20put\n"},
      {"gio alone, without a file manager", {{"gio", record + "\nexit 2"}}, false, "open\nfile:///tmp/out%20put\n"},
      {"xdg-open before gio", {{"xdg-open", record}, {"gio", "exit 1"}}, true, "file:///tmp/out%20put\n"},
  };
  for (const Case &c : cases) {
    LauncherPath path(c.launchers);
    QObject context;
    EXPECT_EQ(answerOf("/tmp/out put", &context), c.opened) << c.what;
    if (!c.given.isEmpty()) {
      EXPECT_EQ(path.recorded(), c.given) << c.what;
    }
  }
}

// An answer that comes after the screen that asked has gone is dropped.
TEST_F(DesktopTest, NoAnswerReachesAContextThatHasGone) {
  FolderAnswer late;
  setFolderOpener([&](const QString &, FolderAnswer answer) { late = std::move(answer); });
  int answers = 0;
  auto context = std::make_unique<QObject>();
  openFolder("/tmp", context.get(), [&](bool) { ++answers; });
  ASSERT_TRUE(late);
  late(false);
  EXPECT_EQ(answers, 1);
  context.reset();
  late(false);
  EXPECT_EQ(answers, 1);
  setFolderOpener({});
}

}  // namespace
